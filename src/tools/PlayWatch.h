// Watches one game frame by frame for the two ways a level can die without being won or lost:
// the whole board freezing with the outcome open, and single stacks left marked busy with
// nothing in flight.
#pragma once

#include <cstddef>
#include <string>

namespace tenfold {

class GridManager;
class InputControl;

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
    std::size_t fingerprint_ = 0;
    double quietSince_ = -1;
    double stillSince_ = -1;
};

} // namespace tenfold
