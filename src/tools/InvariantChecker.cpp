#include "tools/InvariantChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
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

// A set of addresses that empties in constant time: each entry carries the round it was put in.
class AddressSet {
public:
    void Clear(size_t expected)
    {
        size_t want = 16;
        while (want < expected * 2) want *= 2;
        if (want > slots_.size()) {
            slots_.assign(want, Slot{});
            round_ = 0;
        }
        if (++round_ == 0) { // the rounds wrapped: start the table afresh
            std::fill(slots_.begin(), slots_.end(), Slot{});
            round_ = 1;
        }
        used_ = 0;
    }
    // True when the address was not in the set yet.
    bool Insert(const void* p)
    {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.round != round_) {
                s = {p, round_};
                ++used_;
                return true;
            }
            if (s.key == p) return false;
        }
    }
    bool Contains(const void* p) const
    {
        if (slots_.empty()) return false;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.round != round_) return false;
            if (s.key == p) return true;
        }
    }

private:
    struct Slot {
        const void* key = nullptr;
        std::uint32_t round = 0;
    };
    static size_t Hash(const void* p)
    {
        auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<size_t>(v);
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::uint32_t was = round_;
        slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
        round_ = 1;
        used_ = 0;
        for (const Slot& s : old)
            if (s.round == was) Insert(s.key);
    }
    std::vector<Slot> slots_;
    std::uint32_t round_ = 0;
    size_t used_ = 0;
};

// Buffers kept from one check to the next, so that checking every frame allocates nothing once
// they have grown to the board's size.
struct Scratch {
    std::vector<const Container*> stacks;
    std::vector<char> repeated; // per coin listed: seen earlier in the order visited
    AddressSet seen;
    AddressSet listed; // every coin listed, for the conservation count
    // The last board checked whole, what it read then, and whether it was sound.
    const GridManager* board = nullptr;
    BoardStamp stamp;
    bool sound = false;
    std::uint64_t wholeChecks = 0;
};

Scratch& Buffers()
{
    thread_local Scratch s;
    return s;
}

std::string CheckStructure(const GridManager& gm, Scratch& s)
{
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
    // Each stack once, in the order first met.
    s.seen.Clear(stacks.size());
    size_t kept = 0;
    for (const Container* c : stacks)
        if (s.seen.Insert(c)) stacks[kept++] = c;
    stacks.resize(kept);

    // Every coin listed, in the order visited, so that a coin listed twice is named at its second
    // listing.
    size_t coins = 0;
    for (const Container* c : stacks) coins += c->CoinsList.size();
    s.listed.Clear(coins);
    s.repeated.assign(coins, 0);
    size_t at = 0;
    for (const Container* c : stacks)
        for (const tf::Ref<Coin>& coin : c->CoinsList) {
            const Coin* p = coin.get();
            if (p && !s.listed.Insert(p)) s.repeated[at] = 1;
            ++at;
        }

    long inStacks = 0;
    at = 0;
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
        if (coin && !s.listed.Contains(coin.get())) ++pending;
    const GridManager::CoinTally& t = gm.coinTally;
    if (t.created != inStacks + pending + t.goneWithTens + t.destroyedWithStacks)
        return "coins not conserved: " + std::to_string(t.created) + " made, " + std::to_string(inStacks) +
               " in stacks, " + std::to_string(pending) + " gift coins waiting, " + std::to_string(t.goneWithTens) +
               " gone with tens, " + std::to_string(t.destroyedWithStacks) + " removed with their stacks";
    return {};
}

} // namespace

std::string InvariantChecker::Check(const GridManager& gm)
{
    Scratch& s = Buffers();
    const BoardStamp stamp = BoardStamp::Of(gm);
    // The make-up is read, never a flag of motion: coins flying alone change nothing found here.
    if (!(s.board == &gm && s.sound && s.stamp.SameMakeUp(stamp))) {
        ++s.wholeChecks;
        std::string found = CheckStructure(gm, s);
        s.board = &gm;
        s.stamp = stamp;
        s.sound = found.empty();
        if (!found.empty()) return found;
    }
    return CheckOverTime(gm);
}

std::uint64_t InvariantChecker::WholeChecks() { return Buffers().wholeChecks; }

namespace {

// A condition that breaks a rule once it has lasted too long: on which stack, since when, and
// where the stack came in the play area's order (the first one over its limit is named).
struct Held {
    const Container* stack = nullptr;
    double since = 0;
    size_t order = 0;
};

double SinceOf(const std::vector<Held>& before, const Container* c, double now)
{
    for (const Held& h : before)
        if (h.stack == c) return h.since;
    return now;
}

// What one board has looked like in the frames seen so far. The conditions are found again only
// when the board's stamp or what is in flight changed; in between only their clocks run.
struct TimeWatch {
    tf::Ref<GridManager> board;
    std::uint64_t frame = 0;
    std::string verdict;
    BoardStamp stamp;
    bool flying = false;
    std::vector<Held> tens;
    // Stacks keeping a sorting or tree mark with nothing of their own moving; whether a running
    // merge owns them is asked every frame, since the merges' lists are not marked.
    std::vector<Held> markCandidates;
    std::vector<Held> marks;
    double idleGroupSince = -1;
    // Kept so that a frame allocates nothing once they have grown.
    std::vector<Held> scratch;
    AddressSet owned;
    std::vector<const Container*> open;
};

TimeWatch& WatchOf(const GridManager& gm)
{
    thread_local TimeWatch watch;
    if (watch.board.get() != &gm) {
        watch.board = tf::Ref<GridManager>(const_cast<GridManager*>(&gm));
        watch.frame = ~std::uint64_t{0};
        watch.verdict.clear();
        watch.stamp = BoardStamp{};
        watch.tens.clear();
        watch.markCandidates.clear();
        watch.marks.clear();
        watch.idleGroupSince = -1;
    }
    return watch;
}

std::string Seconds(double s)
{
    std::string text = std::to_string(std::round(s * 10) / 10);
    return text.substr(0, text.find('.') + 2) + " s";
}

// The stacks of every running merge: the chains and everything hanging from them.
void InRunningMerges(const GridManager& gm, TimeWatch& w)
{
    w.owned.Clear(gm.All_Containers_inPlayArea.size());
    w.open.clear();
    for (const std::shared_ptr<PossibleListData>& group : gm.CurrentlyMerging) {
        if (!group) continue;
        for (const std::vector<tf::Ref<Container>>* list : {&group->chain, &group->P_Con_List})
            for (const tf::Ref<Container>& c : *list)
                if (c) w.open.push_back(c.get());
    }
    while (!w.open.empty()) {
        const Container* c = w.open.back();
        w.open.pop_back();
        if (!w.owned.Insert(c)) continue;
        for (const auto* list : {&c->Left_P_List, &c->Right_P_List, &c->Up_P_List, &c->Down_P_List})
            for (const tf::Ref<Container>& child : *list)
                if (child) w.open.push_back(child.get());
    }
}

bool OwnCoinsFlying(const Container& c)
{
    if (c.MovetowardsTargetCell) return true;
    for (const tf::Ref<Coin>& coin : c.CoinsList)
        if (coin && (coin->is_moving || !coin->is_reachePos)) return true;
    return false;
}

// Finds the stacks holding ten or more and those keeping a mark, carrying each one's clock over.
void FindConditions(const GridManager& gm, TimeWatch& w, double now)
{
    w.scratch.clear();
    w.markCandidates.clear();
    size_t order = 0;
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        const Container* c = ref.get();
        ++order;
        if (!c || c->isEmpty) continue;
        // A merge's stacks may hold ten or more while the group gathers, as long as coins move.
        if (c->CoinData.Coin_Amount >= 10 && (!c->is_InSorting || !w.flying))
            w.scratch.push_back({c, SinceOf(w.tens, c, now), 2 * order});
        if ((c->is_Sorting || c->is_InSorting) && !c->isMerging && !OwnCoinsFlying(*c))
            w.markCandidates.push_back({c, 0, 2 * order + 1});
    }
    w.tens.swap(w.scratch);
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
    const BoardStamp stamp = BoardStamp::Of(gm);
    if (!(stamp == w.stamp) || flying != w.flying) {
        w.stamp = stamp;
        w.flying = flying;
        FindConditions(gm, w, now);
    }

    // Of the marked stacks, those outside every running merge and not completing.
    w.scratch.clear();
    if (!w.markCandidates.empty()) {
        InRunningMerges(gm, w);
        for (const Held& h : w.markCandidates) {
            const bool completing = std::find(gm.Currently_Merging_List.begin(), gm.Currently_Merging_List.end(),
                                              h.stack) != gm.Currently_Merging_List.end();
            if (!w.owned.Contains(h.stack) && !completing)
                w.scratch.push_back({h.stack, SinceOf(w.marks, h.stack, now), h.order});
        }
    }
    w.marks.swap(w.scratch);

    // The first condition over its limit, in the play area's order.
    const Held* first = nullptr;
    for (const Held& h : w.tens)
        if (now - h.since > kTenHeldLimit) {
            first = &h;
            break;
        }
    for (const Held& h : w.marks)
        if (now - h.since > kIdleMarkLimit && (!first || h.order < first->order)) {
            first = &h;
            break;
        }
    std::string verdict;
    if (first && first->order % 2 == 0) {
        const Container& c = *first->stack;
        verdict = Describe(c) + " has held " + std::to_string(c.CoinData.Coin_Amount) + " coins for " +
                  Seconds(now - first->since) + " without completing";
    } else if (first) {
        const Container& c = *first->stack;
        verdict = Describe(c) + " has kept its " + (c.is_Sorting ? "sorting" : "merge-tree") + " mark for " +
                  Seconds(now - first->since) + " outside every running merge";
    }

    if (gm.CurrentlyMerging.empty() || flying) {
        w.idleGroupSince = -1;
    } else {
        if (w.idleGroupSince < 0) w.idleGroupSince = now;
        if (verdict.empty() && now - w.idleGroupSince > kIdleGroupLimit)
            verdict = std::to_string(gm.CurrentlyMerging.size()) + " started merge group(s) still running after " +
                      Seconds(now - w.idleGroupSince) + " with nothing in flight";
    }
    if (verdict != w.verdict) w.verdict = verdict;
    return w.verdict;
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
