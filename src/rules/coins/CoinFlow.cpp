/*
 * Moves coins out of completing stacks and keeps account of them. A giveaway has two stages:
 * GiveawaySpecialCoins picks the receivers and makes their coins at once, then GiveawayRoutine
 * launches them one after another, testing each receiver again because the board may have changed.
 * Excess coins can go to a matching stack, to a new stack on a claimed cell, or the way of the
 * completed ten, and the caller picks among these. Coins made here enter the tally in GetCoin, so
 * a new path that removes coins must count them out.
 */
#include "rules/coins/CoinFlow.h"

#include <algorithm>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/RefList.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenEngine.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {

constexpr float kGiftJumpPower = 6.0f;
// Each later gift of a giveaway hops lower: 6.0, 5.15, 4.3 and so on. With eight receivers the
// last gets 6.0 - 0.85 * 7 = 0.05, so a larger step or more receivers would turn the power
// negative.
constexpr float kGiftJumpStep = 0.85f;
constexpr float kGiftFlight = 0.2f;
// Far shorter than the 0.2 flight, so neighbouring gifts are in the air together.
constexpr double kGiftGap = 0.01;
constexpr float kExcessFlight = 0.4f;

bool InColumn(const ColumnData& column, const CellBase* cell)
{
    return cell && std::find(column.allCellsinColumn.begin(), column.allCellsinColumn.end(), cell) !=
                       column.allCellsinColumn.end();
}

} // namespace

// Only a resting stack of 1 to 9 coins qualifies. One holding 9 still does, and the gift takes it
// to ten.
bool CoinFlow::EligibleForGift(const CellBase* cell) const
{
    if (!cell || !cell->itemAdded || !cell->ObjPlaced) return false;
    const Container& c = *cell->ObjPlaced;
    if (c.Travelling() || c.is_InSorting || c.isMerging || c.iscompleted_Container) return false;
    return c.CoinData.Coin_Amount >= 1 && c.CoinData.Coin_Amount <= 9;
}

std::vector<tf::Ref<Container>> CoinFlow::CollectGiftReceivers(const Container* from) const
{
    std::vector<tf::Ref<Container>> receivers;
    if (!from || !from->CurrentCellbase) return receivers;
    for (const tf::Ref<CellBase>& cell : from->CurrentCellbase->GiveAwayNeighboursList)
        if (EligibleForGift(cell.get())) receivers.emplace_back(cell->ObjPlaced.get());
    return receivers;
}

void CoinFlow::GiveawaySpecialCoins(Container* _fromContainer)
{
    const std::vector<tf::Ref<Container>> receivers = CollectGiftReceivers(_fromContainer);
    gm_.merges().Inspect(receivers);
    if (receivers.empty()) return;
    // Every gift coin is made before the first one jumps, all at the completing stack's top coin.
    tf::Transform* top = nullptr;
    // Searches from the top down for the first coin that still exists, since the list can hold
    // absent references.
    for (size_t k = _fromContainer->CoinsList.size(); k-- > 0 && !top;)
        if (Coin* coin = _fromContainer->CoinsList[k].get()) top = &coin->transform();
    if (!top) top = _fromContainer->ItemHoldPos ? _fromContainer->ItemHoldPos : &_fromContainer->transform();
    std::vector<tf::Ref<Coin>> gifts;
    for (const tf::Ref<Container>& receiver : receivers) {
        Coin* gift = GetCoin(top, _fromContainer, receiver->CoinData.Coin_Color_Id);
        // A failed coin still gets its slot, so that gifts[i] belongs to receivers[i] in the
        // routine; only real coins go on the pending list.
        gifts.emplace_back(gift);
        if (gift) pendingGiftCoins.emplace_back(gift);
    }
    gm_.StartRoutine(GiveawayRoutine(receivers, gifts));
}

// Both lists are taken by value because the routine goes on after GiveawaySpecialCoins has
// returned and its locals are gone. A receiver or coin destroyed during a pause reads absent on
// its turn, which then ends in DiscardGiftCoin.
tf::Routine CoinFlow::GiveawayRoutine(std::vector<tf::Ref<Container>> receivers, std::vector<tf::Ref<Coin>> gifts)
{
    for (size_t i = 0; i < receivers.size(); ++i) {
        Container* receiver = receivers[i].get();
        const tf::Ref<Coin> gift = gifts[i];
        if (gift && receiver && receiver->CoinData.Coin_Amount >= 1) {
            haptic::Light();
            sound::Gift();
            const float power = kGiftJumpPower - kGiftJumpStep * static_cast<float>(i);
            // Each gift is the last coin of its own flight, so both flags are true: its landing
            // clears the receiver's is_InSorting, refreshes the count label and starts the merge
            // test.
            gift->SplJumpCoin(receiver, power, kGiftFlight, true, true, [] {});
            pendingGiftCoins.erase(std::remove(pendingGiftCoins.begin(), pendingGiftCoins.end(), gift.get()),
                                   pendingGiftCoins.end());
            // A coin that refused the jump belongs to no stack; it must not linger on the board.
            if (!tf::Contains(receiver->CoinsList, gift.get())) DiscardGiftCoin(gift);
        } else {
            // Its receiver vanished or was emptied meanwhile: the coin has nowhere to go.
            DiscardGiftCoin(gift);
        }
        co_await tf::Seconds(kGiftGap);
    }
}

// The argument must not be an element of pendingGiftCoins, because the erase would change what the
// reference points to. The erase runs before the null test, so absent entries are cleared from the
// list even when the coin itself is already gone.
void CoinFlow::DiscardGiftCoin(const tf::Ref<Coin>& coin)
{
    pendingGiftCoins.erase(std::remove(pendingGiftCoins.begin(), pendingGiftCoins.end(), coin.get()),
                           pendingGiftCoins.end());
    if (!coin) return;
    CountCoinsDestroyed(1);
    tf::Destroy(&coin->gameObject());
}

int CoinFlow::GetNeighboursWithItems(Container* _fromContainer) const
{
    return static_cast<int>(CollectGiftReceivers(_fromContainer).size());
}

Coin* CoinFlow::GetCoin(tf::Transform* Transform, Container* startContainer, int ColorID)
{
    if (!gm_.CoinPrefab) {
        tf::GameLog().Error("GridManager: no coin template set");
        return nullptr;
    }
    // Starts two coin gaps above the given transform: with a gap of 0.3 the coin appears 0.6 over
    // the top coin.
    const tf::Vec3 at =
        (Transform ? Transform->position() : tf::Vec3{}) + tf::Vec3{0, 2 * gm_.GameData.CoinHeightgap, 0};
    tf::GameObject* obj = tf::Instantiate(gm_.CoinPrefab, at, {});
    Coin* coin = obj->GetComponent<Coin>();
    if (!coin) {
        tf::GameLog().Error("GridManager: the coin template makes no Coin");
        tf::Destroy(obj);
        return nullptr;
    }
    CountCoinCreated();
    ContainerCoinData data;
    data.Coin_Color_Id = ColorID;
    data.Coin_Amount = 1;
    // Set before InitCoin, which asks the manager for the colour's material and would otherwise
    // fall back on the container's own manager.
    coin->_gridManager = &gm_;
    coin->InitCoin(data, startContainer);
    return coin;
}

// Finds a stack to take from_c's spare coins. With from_c at 13, q is 3: a stack inside a running
// merge may hold at most 6, as 7 + 3 would make ten, while one outside any merge may hold up to 9.
Container* CoinFlow::GetMatchingContainer(Container* from_c) const
{
    if (!from_c) return nullptr;
    // What goes is what stands above the last full ten (all of it on a stack already used up).
    const int q = from_c->CoinData.Coin_Amount % 10;
    Container* best = nullptr;
    for (const tf::Ref<Container>& ref : gm_.All_Containers_inPlayArea) {
        Container* c = ref.get();
        if (!c || c == from_c || c->isOutofGrid || c->CoinData.Coin_Amount > 9) continue;
        if (c->Travelling() || c->is_Sorting || c->iscompleted_Container || c->isMerging || c->isEmpty) continue;
        // An idle member of a running merge may take them and pass them on up its chain, unless
        // it is the chain's top or they would take it to ten: it would then complete by itself,
        // inside the tree, and the merge's last transfer into it would be refused.
        if ((c->is_InSorting || c->is_Internal_Sorting) &&
            (gm_.merges().IsRunningChainTop(c) || c->CoinData.Coin_Amount + q >= 10))
            continue;
        if (c->CoinData.Coin_Color_Id != from_c->CoinData.Coin_Color_Id) continue;
        // On equal counts the later stack wins.
        if (!best || c->CoinData.Coin_Amount >= best->CoinData.Coin_Amount) best = c;
    }
    return best;
}

// The second try can succeed where the first failed, because GetEmptyCellbase may end in a random
// draw that hits a full column. Null comes back when no cell was found or the stack could not be
// made.
Container* CoinFlow::GetNewContainerData(Container* from_c)
{
    CellBase* cell = GetEmptyCellbase(from_c);
    if (!cell) cell = GetEmptyCellbase(from_c);
    // Both tries may land on full columns while others still have room: take one of those, next
    // to the giver if need be, rather than lose the coins.
    if (!cell) cell = ClaimAnyLandingCell();
    if (!cell) return nullptr;
    return Get_New_Container(cell, from_c);
}

CellBase* CoinFlow::ClaimAnyLandingCell()
{
    std::vector<ColumnData*> open;
    for (ColumnData& column : gm_.Allcolumns)
        if (column.GetemptyCellDummy()) open.push_back(&column);
    if (open.empty()) return nullptr;
    const int pick = tf::GameRandom().Range(0, static_cast<int>(open.size()));
    return open[static_cast<size_t>(pick)]->GetemptyCell();
}

// Prefers columns that have room, do not hold the giver and hold none of its neighbours. If none
// qualifies it draws from all columns untested, so the result can lie in the giver's own column or
// be null.
CellBase* CoinFlow::GetEmptyCellbase(Container* from_c)
{
    const CellBase* F = from_c ? from_c->CurrentCellbase.get() : nullptr;
    std::vector<ColumnData*> candidates;
    for (ColumnData& column : gm_.Allcolumns) {
        if (!column.GetemptyCellDummy()) continue;
        if (InColumn(column, F)) continue;
        bool besideGiver = false;
        if (F)
            for (const tf::Ref<CellBase>& n : F->NeighboursList)
                if (InColumn(column, n.get())) besideGiver = true;
        if (!besideGiver) candidates.push_back(&column);
    }
    if (!candidates.empty()) {
        const int pick = tf::GameRandom().Range(0, static_cast<int>(candidates.size()));
        return candidates[static_cast<size_t>(pick)]->GetemptyCell();
    }
    if (gm_.Allcolumns.empty()) return nullptr;
    const int pick = tf::GameRandom().Range(0, static_cast<int>(gm_.Allcolumns.size()));
    return gm_.Allcolumns[static_cast<size_t>(pick)].GetemptyCell();
}

Container* CoinFlow::Get_New_Container(CellBase* c, Container* from_c)
{
    if (!c || !gm_.ContainerPrefab) {
        tf::GameLog().Error("GridManager: no cell or no stack template for a new stack");
        return nullptr;
    }
    tf::GameObject* obj = tf::Instantiate(gm_.ContainerPrefab, c->transform().position(), {});
    Container* stack = obj->GetComponent<Container>();
    if (!stack) {
        tf::GameLog().Error("GridManager: the stack template makes no Container");
        tf::Destroy(obj);
        return nullptr;
    }
    stack->_GridManager = &gm_;
    // An empty stack of the giver's colour: the excess coins that fly to it fill it.
    stack->Coins.Begin({from_c ? from_c->CoinData.Coin_Color_Id : 0, 0});
    stack->CurrentCellbase = c;
    stack->TargetCellColumn = c;
    stack->Target_Grid_MovePos = c->transform().position();
    gm_.All_Containers_inPlayArea.emplace_back(stack);
    tf::ChangeMarks::Note(); // the checkers' cue
    c->isPosLocked = true;
    c->AddItem(stack);
    return stack;
}

void CoinFlow::SendExcessWithCompletedTen(Container* from_c, int q)
{
    if (!from_c || q <= 0) return;
    const int counter = gm_.play.CounterFor(from_c->CoinData.Coin_Color_Id);
    const std::vector<tf::Ref<Coin>> leaving = from_c->Coins.TakeTop(q);
    // Counts the coins TakeTop handed over, not q, so the tally stays right if the stack gave
    // fewer.
    CountCoinsGoneWithTen(static_cast<int>(leaving.size()));
    from_c->SetCoinText();
    if (leaving.empty()) return;

    if (counter < 0) {
        // The smoke comes first, because PlaySmoke reads the position and material of coins that
        // the loop below destroys.
        PlaySmoke(leaving, from_c->transform().position());
        for (const tf::Ref<Coin>& coin : leaving)
            if (coin) tf::Destroy(&coin->gameObject());
        return;
    }
    const tf::Vec3 to = gm_.CounterPosition(counter, from_c->transform().position());
    tf::TweenEngine& tweens = gm_.engine().tweens();
    for (const tf::Ref<Coin>& coin : leaving) {
        if (!coin) continue;
        coin->TurnOffCoinText();
        coin->transform().SetParent(nullptr, true);
        tf::GameObject* obj = &coin->gameObject();
        // Move and Scale share one duration, so the coin has shrunk to nothing as it arrives, and
        // the end of the Move destroys it.
        tweens.Move(coin->transform(), to, kExcessFlight).SetEase(tf::Ease::OutQuart).OnComplete([obj] {
            tf::Destroy(obj);
        });
        tweens.Scale(coin->transform(), 0.0f, kExcessFlight).SetEase(tf::Ease::Linear);
    }
}

// ---- Completed tens ----

namespace {
constexpr double kSmokeLife = 5.0;
const tf::Vec3 kSmokeOffset{0, 2, -1};
} // namespace

void CoinFlow::PlaySmoke(const std::vector<tf::Ref<Coin>>& coins, tf::Vec3 fallback) const
{
    if (!gm_.smokeEffect || coins.empty()) return;
    // Index size / 2 picks the second of three coins, the sixth of ten, and a single coin itself.
    const Coin* middle = coins[coins.size() / 2].get();
    const tf::Vec3 at = (middle ? middle->transform().position() : fallback) + kSmokeOffset;
    tf::GameObject* smoke = tf::Instantiate(gm_.smokeEffect, at);
    if (auto* effect = smoke->GetComponentInChildren<tf::ParticleEffect>()) {
        if (const Coin* last = coins.back().get(); last && last->_CoinMesh)
            effect->SetStartColor(last->_CoinMesh->material);
        effect->Play();
    }
    tf::Destroy(smoke, kSmokeLife);
}

void CoinFlow::CountStackLeaving(const Container& c)
{
    int held = 0;
    // Absent references are skipped, so only coins that still exist are counted as destroyed with
    // the stack.
    for (const tf::Ref<Coin>& coin : c.CoinsList)
        if (coin) ++held;
    CountCoinsDestroyed(held);
}

} // namespace tenfold
