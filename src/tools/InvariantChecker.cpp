#include "tools/InvariantChecker.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/PieceController.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "rules/stacks/Container.h"
#include "game/GameScene.h"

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

} // namespace

std::string InvariantChecker::Check(const GridManager& gm)
{
    // Every stack that holds coins: the board's, those on their way in or waiting, and the
    // pieces' (dealt stacks join the play area only when they are shot).
    std::vector<const Container*> stacks;
    std::unordered_set<const Container*> seen;
    for (const tf::Ref<Container>& ref : gm.All_Containers_inPlayArea) {
        if (Destroyed(ref)) return "the play area lists a destroyed stack";
        if (ref && seen.insert(ref.get()).second) stacks.push_back(ref.get());
    }
    for (const PieceController* piece : gm.engine().FindObjectsOfType<PieceController>())
        for (const tf::Ref<Container>& ref : piece->allContainers)
            if (ref && seen.insert(ref.get()).second) stacks.push_back(ref.get());

    long inStacks = 0;
    std::unordered_set<const Coin*> listed;
    for (const Container* c : stacks) {
        int live = 0;
        for (const tf::Ref<Coin>& coin : c->CoinsList) {
            if (!coin) return Describe(*c) + " lists a destroyed coin";
            if (!listed.insert(coin.get()).second) return Describe(*c) + " lists a coin another stack lists too";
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
        if (coin && !listed.count(coin.get())) ++pending;
    const GridManager::CoinTally& t = gm.coinTally;
    if (t.created != inStacks + pending + t.goneWithTens + t.destroyedWithStacks)
        return "coins not conserved: " + std::to_string(t.created) + " made, " + std::to_string(inStacks) +
               " in stacks, " + std::to_string(pending) + " gift coins waiting, " + std::to_string(t.goneWithTens) +
               " gone with tens, " + std::to_string(t.destroyedWithStacks) + " removed with their stacks";
    return {};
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
