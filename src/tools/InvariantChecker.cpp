#include "tools/InvariantChecker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "rules/stacks/PossibleListData.h"
#include "tools/PlayWatch.h"

namespace tenfold {

namespace {

std::string At(const CellBase* cell)
{
    if (!cell) return "(no cell)";
    return "(" + std::to_string(cell->_cellCoordinates.x) + ", " + std::to_string(cell->_cellCoordinates.y) + ")";
}

std::string Describe(const Container& c)
{
    std::string where;
    if (c.isDraggable || c._pc)
        where = "in a piece";
    else if (c.isOutofGrid)
        where =
            "waiting at column " + (c.CurrentCellbase ? std::to_string(c.CurrentCellbase->_cellCoordinates.x) : "?");
    else
        where = "at " + At(c.CurrentCellbase.get());
    return "stack of colour " + std::to_string(c.CoinData.Coin_Color_Id) + " " + where;
}

// A reference that once named something and now compares absent.
template <class T>
bool Destroyed(const tf::Ref<T>& ref)
{
    return !ref && ref.life();
}

// Buffers kept from one check to the next, so that checking every frame allocates nothing once
// they have grown to the board's size.
struct Scratch {
    std::vector<const Container*> stacks;
    std::vector<std::pair<const void*, size_t>> byAddress; // address, place in the order visited
    std::vector<char> repeated;                            // per place: seen earlier in the order
    std::vector<const Coin*> listed;                       // sorted, for the conservation count
};

Scratch& Buffers()
{
    thread_local Scratch s;
    return s;
}

// Marks every entry of `items` that repeats an earlier one; sorting by address keeps the cost at
// n log n without a hash set built per call.
template <class T>
void MarkRepeats(const std::vector<const T*>& items, Scratch& s)
{
    s.byAddress.clear();
    for (size_t i = 0; i < items.size(); ++i) s.byAddress.emplace_back(items[i], i);
    std::sort(s.byAddress.begin(), s.byAddress.end());
    s.repeated.assign(items.size(), 0);
    for (size_t i = 1; i < s.byAddress.size(); ++i)
        if (s.byAddress[i].first && s.byAddress[i].first == s.byAddress[i - 1].first)
            s.repeated[s.byAddress[i].second] = 1;
}

} // namespace

std::string InvariantChecker::Check(const GridManager& gm)
{
    Scratch& s = Buffers();
    // Every stack that holds coins: the board's, those on their way in or waiting, and the
    // pieces' (dealt stacks join the play area only when they are shot).
    std::vector<const Container*>& stacks = s.stacks;
    stacks.clear();
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        if (Destroyed(ref)) return "the play area lists a destroyed stack";
        if (ref) stacks.push_back(ref.get());
    }
    gm.engine().ForEachObjectOfType<PieceController>([&](const PieceController& piece) {
        for (const tf::Ref<Container>& ref : piece.allContainers)
            if (ref) stacks.push_back(ref.get());
    });
    MarkRepeats(stacks, s);
    size_t kept = 0;
    for (size_t i = 0; i < stacks.size(); ++i)
        if (!s.repeated[i]) stacks[kept++] = stacks[i];
    stacks.resize(kept);

    // Every coin listed, in the order visited, so that a coin listed twice is named at its second
    // listing.
    std::vector<const Coin*>& listed = s.listed;
    listed.clear();
    for (const Container* c : stacks)
        for (const tf::Ref<Coin>& coin : c->CoinsList) listed.push_back(coin.get());
    MarkRepeats(listed, s);

    long inStacks = 0;
    size_t at = 0;
    for (const Container* c : stacks) {
        int live = 0;
        for (const tf::Ref<Coin>& coin : c->CoinsList) {
            const bool repeated = s.repeated[at++] != 0;
            if (!coin) return Describe(*c) + " lists a destroyed coin";
            if (repeated) return Describe(*c) + " lists a coin another stack lists too";
            if (coin->CoinID() != c->CoinData.Coin_Color_Id)
                return Describe(*c) + " holds a coin of colour " + std::to_string(coin->CoinID());
            ++live;
        }
        if (live != c->CoinData.Coin_Amount)
            return Describe(*c) + " lists " + std::to_string(live) + " coins but counts " +
                   std::to_string(c->CoinData.Coin_Amount);
        inStacks += live;
    }
    std::sort(listed.begin(), listed.end());

    // Cells and the stacks on them agree both ways. A stack stands on one cell, so two cells never
    // name one stack without one of them failing the first test.
    for (const tf::Ref<CellBase>& ref : gm.All_Tiles) {
        const CellBase* cell = ref.get();
        if (!cell) continue;
        const Container* placed = cell->ObjPlaced.get();
        if (cell->itemAdded && !placed) return "cell " + At(cell) + " is marked holding but names no live stack";
        if (!placed) continue;
        if (!cell->itemAdded) return "cell " + At(cell) + " names a stack but is not marked holding";
        if (placed->CurrentCellbase.get() != cell)
            return "cell " + At(cell) + " holds a " + Describe(*placed) + " that stands elsewhere";
    }
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        if (!c || c->isOutofGrid || c->isEmpty) continue;
        const CellBase* cell = c->CurrentCellbase.get();
        if (!cell) return Describe(*c) + " is on the board without a cell";
        if (cell->isSourceCell) continue;
        const Container* placed = cell->ObjPlaced.get();
        if (placed == c) continue;
        if (placed) return "cell " + At(cell) + " holds two stacks: a " + Describe(*placed) + " and a " + Describe(*c);
        return "a " + Describe(*c) + " is not placed on its cell";
    }

    // Coins are made, then live in a stack (flying ones already count for their receiver) or
    // wait as gift coins about to jump, until they leave with a ten or go with their stack.
    long pending = 0;
    for (const tf::Ref<Coin>& coin : gm.PendingGiftCoins())
        if (coin && !std::binary_search(listed.begin(), listed.end(), coin.get())) ++pending;
    const GridManager::CoinTally& t = gm.coinTally;
    if (t.created != inStacks + pending + t.goneWithTens + t.destroyedWithStacks)
        return "coins not conserved: " + std::to_string(t.created) + " made, " + std::to_string(inStacks) +
               " in stacks, " + std::to_string(pending) + " gift coins waiting, " + std::to_string(t.goneWithTens) +
               " gone with tens, " + std::to_string(t.destroyedWithStacks) + " removed with their stacks";
    return CheckOverTime(gm);
}

namespace {

// What one board has looked like in the frames seen so far.
struct TimeWatch {
    tf::Ref<GridManager> board;
    std::uint64_t frame = 0;
    std::string verdict;
    std::unordered_map<const Container*, double> tenSince;
    std::unordered_map<const Container*, double> markSince;
    double idleGroupSince = -1;
};

TimeWatch& WatchOf(const GridManager& gm)
{
    static TimeWatch watch;
    if (watch.board.get() != &gm) {
        watch = TimeWatch{};
        watch.board = tf::Ref<GridManager>(const_cast<GridManager*>(&gm));
        watch.frame = ~std::uint64_t{0};
    }
    return watch;
}

std::string Seconds(double s)
{
    std::string text = std::to_string(std::round(s * 10) / 10);
    return text.substr(0, text.find('.') + 2) + " s";
}

// The stacks of every running merge: the chains and everything hanging from them.
std::unordered_set<const Container*> InRunningMerges(const GridManager& gm)
{
    std::unordered_set<const Container*> owned;
    std::vector<const Container*> open;
    for (const std::shared_ptr<PossibleListData>& group : gm.CurrentlyMerging) {
        if (!group) continue;
        for (const std::vector<tf::Ref<Container>>* list : {&group->chain, &group->P_Con_List})
            for (const tf::Ref<Container>& c : *list)
                if (c) open.push_back(c.get());
    }
    while (!open.empty()) {
        const Container* c = open.back();
        open.pop_back();
        if (!owned.insert(c).second) continue;
        for (const auto* list : {&c->Left_P_List, &c->Right_P_List, &c->Up_P_List, &c->Down_P_List})
            for (const tf::Ref<Container>& child : *list)
                if (child) open.push_back(child.get());
    }
    return owned;
}

bool OwnCoinsFlying(const Container& c)
{
    if (c.MovetowardsTargetCell) return true;
    for (const tf::Ref<Coin>& coin : c.CoinsList)
        if (coin && (coin->is_moving || !coin->is_reachePos)) return true;
    return false;
}

} // namespace

std::string InvariantChecker::CheckOverTime(const GridManager& gm)
{
    TimeWatch& w = WatchOf(gm);
    const std::uint64_t frame = gm.engine().frameCount();
    if (w.frame == frame) return w.verdict;
    w.frame = frame;
    const double now = gm.engine().time();
    const bool flying = PlayWatch::InFlight(gm);

    std::unordered_map<const Container*, double> tens, marks;
    std::unordered_set<const Container*> owned;
    bool ownedKnown = false;
    std::string verdict;
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        if (!c || c->isEmpty) continue;
        // A merge's stacks may hold ten or more while the group gathers, as long as coins move.
        if (c->CoinData.Coin_Amount >= 10 && (!c->is_InSorting || !flying)) {
            const auto seen = w.tenSince.find(c);
            const double since = seen == w.tenSince.end() ? now : seen->second;
            tens[c] = since;
            if (verdict.empty() && now - since > kTenHeldLimit)
                verdict = Describe(*c) + " has held " + std::to_string(c->CoinData.Coin_Amount) + " coins for " +
                          Seconds(now - since) + " without completing";
        }
        if ((c->is_Sorting || c->is_InSorting) && !c->isMerging && !OwnCoinsFlying(*c)) {
            if (!ownedKnown) {
                owned = InRunningMerges(gm);
                ownedKnown = true;
            }
            const bool completing = std::find(gm.Currently_Merging_List.begin(), gm.Currently_Merging_List.end(), c) !=
                                    gm.Currently_Merging_List.end();
            if (!owned.count(c) && !completing) {
                const auto seen = w.markSince.find(c);
                const double since = seen == w.markSince.end() ? now : seen->second;
                marks[c] = since;
                if (verdict.empty() && now - since > kIdleMarkLimit)
                    verdict = Describe(*c) + " has kept its " + (c->is_Sorting ? "sorting" : "merge-tree") +
                              " mark for " + Seconds(now - since) + " outside every running merge";
            }
        }
    }
    w.tenSince = std::move(tens);
    w.markSince = std::move(marks);

    if (gm.CurrentlyMerging.empty() || flying) {
        w.idleGroupSince = -1;
    } else {
        if (w.idleGroupSince < 0) w.idleGroupSince = now;
        if (verdict.empty() && now - w.idleGroupSince > kIdleGroupLimit)
            verdict = std::to_string(gm.CurrentlyMerging.size()) + " started merge group(s) still running after " +
                      Seconds(now - w.idleGroupSince) + " with nothing in flight";
    }
    w.verdict = verdict;
    return verdict;
}

void InvariantChecker::OnUpdate()
{
    if (checkEveryFrame && violation.empty()) CheckNow();
}

bool InvariantChecker::CheckNow()
{
    if (!violation.empty()) return false;
    const GridManager* gm = _gridManager.get();
    if (!gm) return true;
    std::string found = Check(*gm);
    if (found.empty()) return true;
    violation = std::move(found);
    violationFrame = engine().frameCount();
    violationTime = engine().time();
    tf::GameLog().Error("Invariant violated: " + violation);
    return false;
}

} // namespace tenfold

namespace tenfold {

void InstallInvariantChecks()
{
    SetGameSceneHook([](tf::Engine& engine, GridManager& gm) {
        engine.CreateObject("InvariantChecker")->AddComponent<InvariantChecker>()->_gridManager = &gm;
    });
}

} // namespace tenfold
