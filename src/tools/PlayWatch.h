// Watches one game frame by frame for the two ways a level can die without being won or lost:
// the whole board freezing with the outcome open, and single stacks left marked busy with
// nothing in flight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tenfold {

class GridManager;
class InputControl;

// Where a board stands in its changes: the change marks (make-up and motion) its stacks, coins
// and cells set, the engine's count of destroyed objects (a reference that was live may have
// gone), the coin tally and the gift coins waiting. While two stamps of one board are equal, nothing the invariant
// checks and the watch read through its lists has changed, so what they found then still holds.
struct BoardStamp {
    const GridManager* board = nullptr;
    std::uint64_t marks = ~std::uint64_t{0};
    std::uint64_t makeUp = ~std::uint64_t{0};
    std::uint64_t destroyed = ~std::uint64_t{0};
    std::uint64_t gifts = 0;
    long created = -1, goneWithTens = -1, destroyedWithStacks = -1, tens = -1;

    static BoardStamp Of(const GridManager& gm);
    bool operator==(const BoardStamp&) const = default;
    // Equal in the make-up alone: for a check that reads no flag of motion, nothing of what is
    // shown but the pieces, and references only to stacks, coins, cells and pieces, whose
    // showing, hiding and destruction mark the make-up.
    bool SameMakeUp(const BoardStamp& o) const
    {
        BoardStamp a = *this;
        a.marks = o.marks;
        a.destroyed = o.destroyed;
        return a == o;
    }
};

class PlayWatch {
public:
    // Open outcome, nothing moving and no piece to shoot for this long: the level has frozen.
    static constexpr double kStuckSeconds = 8;
    // Busy marks with nothing in flight for this long belong to no running exchange.
    static constexpr double kDeadAfterSeconds = 1;

    // A coin flying, a stack travelling, a ten on its way to the HUD or a gift coin about to jump.
    static bool InFlight(const GridManager& gm);
    // Board stacks marked sorting, in a merge tree, or completing.
    static int MarkedStacks(const GridManager& gm, std::string* report = nullptr);

    void Frame(const GridManager& gm, const InputControl* input, double now);

    bool stuck = false;
    double stuckAt = 0; // game time at which the freeze began
    // Marked stacks at the latest frame, when nothing had been in flight for kDeadAfterSeconds.
    int deadStacks = 0;
    // Those stacks in words, at the latest frame they were counted.
    std::string deadReport;

private:
    // The stacks' part of the fingerprint and the marked count, found again only when the board's
    // stamp moves.
    BoardStamp seen_;
    std::size_t stacksPrint_ = 0;
    int marked_ = 0;
    std::size_t fingerprint_ = 0;
    double quietSince_ = -1;
    double stillSince_ = -1;
};

} // namespace tenfold
