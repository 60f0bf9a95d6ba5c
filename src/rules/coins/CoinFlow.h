// The coin flow: gifts a completing stack gives its neighbours, the excess coins above a full ten
// and where they go, and the tally of every coin made and gone. It alone writes the pending gifts
// and the tally; the dealer and the stacks report coins made, tens taken and stacks leaving.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tf {
class Transform;
}

namespace tenfold {

class CellBase;
class Coin;
class Container;
class GridManager;

class CoinFlow {
public:
    explicit CoinFlow(GridManager& board) : gm_(board) {}

    // Coin tally read by the invariant checker: every coin made, every coin that left with a
    // completed ten (flown or vanished), every coin destroyed with its stack or otherwise removed.
    struct CoinTally {
        long created = 0;
        long goneWithTens = 0;
        long destroyedWithStacks = 0;
        long tens = 0; // completed tens that left the board, to a counter or in smoke
    };
    const CoinTally& tally() const { return coinTally; }
    // The dealer and the gift maker count each coin they make.
    void CountCoinCreated() { ++coinTally.created; }
    // A completion took a ten off a stack (its coins leave the stack's list now).
    void CountTenTaken(int coins)
    {
        CountCoinsGoneWithTen(coins);
        ++coinTally.tens;
    }
    void CountCoinsGoneWithTen(int n) { coinTally.goneWithTens += n; }
    void CountCoinsDestroyed(int n) { coinTally.destroyedWithStacks += n; }
    // A stack leaves the board with the coins it still holds.
    void CountStackLeaving(const Container& c);

    // ---- Gifts ----
    // Every eligible neighbour (all eight) of the completing stack gets one coin of its own colour.
    void GiveawaySpecialCoins(Container* _fromContainer);
    int GetNeighboursWithItems(Container* _fromContainer) const;
    // Gift coins made by a giveaway that have not yet jumped to their receivers.
    const std::vector<tf::Ref<Coin>>& PendingGiftCoins() const { return pendingGiftCoins; }

    // ---- Excess coins ----
    // The fullest idle stack of from_c's colour, or null.
    Container* GetMatchingContainer(Container* from_c) const;
    // A fresh empty stack of from_c's colour on a landing cell away from from_c's column.
    Container* GetNewContainerData(Container* from_c);
    // A claimed landing cell away from from_c's column, or null.
    CellBase* GetEmptyCellbase(Container* from_c);
    Container* Get_New_Container(CellBase* c, Container* from_c);
    // When the whole board is full GetNewContainerData gives null: the caller hands its q excess
    // coins here instead, and they go where the completed ten goes (toward the colour's HUD
    // counter, without counting it down, or away in smoke). The coins leave from_c's list and
    // count at once; the caller then carries on as after a give-away (from_c now holds a multiple
    // of ten).
    void SendExcessWithCompletedTen(Container* from_c, int q);
    // Coins that leave with no counter to go to go up in smoke of their colour, over the middle
    // coin (or `fallback`).
    void PlaySmoke(const std::vector<tf::Ref<Coin>>& coins, tf::Vec3 fallback) const;

private:
    friend class GridManager; // its reference under the established name

    Coin* GetCoin(tf::Transform* Transform, Container* startContainer, int ColorID);
    bool EligibleForGift(const CellBase* cell) const;
    std::vector<tf::Ref<Container>> CollectGiftReceivers(const Container* from) const;
    tf::Routine GiveawayRoutine(std::vector<tf::Ref<Container>> receivers, std::vector<tf::Ref<Coin>> gifts);
    void DiscardGiftCoin(const tf::Ref<Coin>& coin);
    CellBase* ClaimAnyLandingCell();

    GridManager& gm_;
    std::vector<tf::Ref<Coin>> pendingGiftCoins;
    CoinTally coinTally;
};

} // namespace tenfold
