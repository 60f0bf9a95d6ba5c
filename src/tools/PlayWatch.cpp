/*
 * Tells frame by frame whether a board is still alive by comparing its present state with what was
 * seen before. Frame drives it: it asks InFlight whether anything moves, takes a BoardStamp and
 * walks the stacks again only when that stamp differs from the last one. Two clocks hang on the
 * result, one for stacks that keep a mark while nothing flies, the other for a whole board that
 * neither changes nor accepts a shot. Both run on the time the caller passes in, which must not go
 * backwards.
 */
#include "tools/PlayWatch.h"

#include <cstdint>
#include <functional>

#include "platform/core/Watched.h"

#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/InputControl.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {

bool Marked(const Container& c) { return c.is_Sorting || c.is_InSorting || c.is_Internal_Sorting || c.isMerging; }

// Folds v into h so that order counts: the same values mixed in another sequence are expected to
// give another hash.
void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// Changes whenever anything on the board's stacks changes hands, place or mark.
std::size_t StacksPrint(const GridManager& gm)
{
    std::size_t h = 0;
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        if (!c) continue;
        Mix(h, std::hash<const void*>{}(c));
        Mix(h, std::hash<const void*>{}(c->CurrentCellbase.get()));
        Mix(h, static_cast<std::size_t>(c->CoinData.Coin_Amount));
        Mix(h, (c->is_Sorting ? 1u : 0u) | (c->is_InSorting ? 2u : 0u) | (c->isMerging ? 4u : 0u) |
                   (c->iscompleted_Container ? 8u : 0u) | (c->isOutofGrid ? 16u : 0u));
    }
    return h;
}

// With the play state's counts: changes whenever anything on the board changes.
std::size_t Fingerprint(const GridManager& gm, std::size_t stacks)
{
    // The stacks' hash comes in ready made because it costs a walk over the board; the counts
    // added here are cheap enough to mix on every frame.
    std::size_t h = stacks;
    Mix(h, static_cast<std::size_t>(gm.Puzzles_remaining));
    Mix(h, static_cast<std::size_t>(gm.coinTally.created));
    Mix(h, static_cast<std::size_t>(gm.coinTally.tens));
    Mix(h, gm.CurrentlyMerging.size());
    Mix(h, gm.Currently_Merging_List.size());
    return h;
}

bool PieceCanBeShot(const GridManager& gm, const InputControl* input)
{
    // A null input counts as no shot possible, so the freeze clock can run without one.
    return input && input->ObjectToMove && input->canMoveShape && input->CanMoveRelese &&
           !gm.LockControlsFor_Tutorial && gm.CheckallContainerStatus();
}

} // namespace

namespace {

bool StacksInFlight(const GridManager& gm)
{
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        if (!c) continue;
        if (c->MovetowardsTargetCell) return true;
        // A coin counts as flying until is_reachePos is set, even when is_moving is already off.
        for (const tf::Ref<Coin>& coin : c->CoinsList)
            if (coin && (coin->is_moving || !coin->is_reachePos)) return true;
    }
    return false;
}

} // namespace

BoardStamp BoardStamp::Of(const GridManager& gm)
{
    BoardStamp s;
    s.board = &gm;
    s.marks = tf::ChangeMarks::Count();
    s.makeUp = tf::ChangeMarks::MakeUpCount();
    s.destroyed = gm.engine().DestroyedCount();
    const GridManager::CoinTally& t = gm.coinTally;
    s.created = t.created;
    s.goneWithTens = t.goneWithTens;
    s.destroyedWithStacks = t.destroyedWithStacks;
    s.tens = t.tens;
    // The waiting gift coins are a short list the gift maker edits unmarked: read it whole.
    std::uint64_t h = gm.PendingGiftCoins().size();
    // Starting from the list's length and mixing in order makes the value depend on which coins
    // wait and in what sequence. Only their addresses go in.
    for (const tf::Ref<Coin>& coin : gm.PendingGiftCoins()) {
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(coin.address())) + 0x9e3779b97f4a7c15ULL +
             (h << 6) + (h >> 2);
    }
    s.gifts = h;
    return s;
}

bool PlayWatch::InFlight(const GridManager& gm)
{
    if (gm.TargetsMoving() || !gm.PendingGiftCoins().empty()) return true;
    // One cache per thread, not per board: the stamp holds the board's address, so asking about
    // another board walks the stacks afresh. The first call finds a stamp with a null board and
    // walks too.
    thread_local BoardStamp seen;
    thread_local bool flying = false;
    const BoardStamp now = BoardStamp::Of(gm);
    if (!(now == seen)) {
        seen = now;
        flying = StacksInFlight(gm);
    }
    return flying;
}

int PlayWatch::MarkedStacks(const GridManager& gm, std::string* report)
{
    int n = 0;
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        if (!c || c->isEmpty || !Marked(*c)) continue;
        ++n;
        if (!report) continue;
        if (!report->empty()) *report += "; ";
        const CellBase* cell = c->CurrentCellbase.get();
        *report += std::to_string(c->CoinData.Coin_Amount) + " of colour " + std::to_string(c->CoinData.Coin_Color_Id);
        if (cell)
            *report += " at (" + std::to_string(cell->_cellCoordinates.x) + ", " +
                       std::to_string(cell->_cellCoordinates.y) + ")";
        if (c->is_Sorting) *report += " sorting";
        if (c->is_InSorting) *report += " in-tree";
        if (c->is_Internal_Sorting) *report += " internal";
        if (c->isMerging) *report += " completing";
        if (c->Main_Parent_Container) *report += " with-parent";
    }
    return n;
}

void PlayWatch::Frame(const GridManager& gm, const InputControl* input, double now)
{
    const bool flying = InFlight(gm);
    const BoardStamp stamp = BoardStamp::Of(gm);
    if (!(stamp == seen_)) {
        seen_ = stamp;
        marked_ = MarkedStacks(gm);
        stacksPrint_ = StacksPrint(gm);
    }
    const int marked = marked_;
    if (flying || marked == 0) {
        quietSince_ = -1;
        deadStacks = 0;
    } else {
        if (quietSince_ < 0) quietSince_ = now;
        // Quiet since 12.0 with 2 marked stacks, this gives 0 until 13.0 and 2 from then on.
        deadStacks = now - quietSince_ >= kDeadAfterSeconds ? marked : 0;
        if (deadStacks > 0) {
            deadReport.clear();
            MarkedStacks(gm, &deadReport);
        }
    }

    // A freeze is recorded once and its start time kept, while the dead stacks above are still
    // counted on later frames.
    if (stuck) return;
    const std::size_t print = Fingerprint(gm, stacksPrint_);
    const bool open = !gm.isGameWin && !gm.isGameFail;
    // Any one of these restarts the freeze clock. If the last of them held at 20 s, stuck is set
    // at 28 s and stuckAt is 20, not 28.
    if (!open || flying || print != fingerprint_ || PieceCanBeShot(gm, input)) {
        fingerprint_ = print;
        stillSince_ = now;
        return;
    }
    if (now - stillSince_ >= kStuckSeconds) {
        stuck = true;
        stuckAt = stillSince_;
    }
}

} // namespace tenfold
