// A stack's coins as one value: the coins bottom to top, the next free slot and the count the
// stack stands for. It alone writes the three. They agree at rest; in play the rules let them
// part for a moment (a hopping coin takes its slot before it lands, its count moves with it
// when the hop begins).
#pragma once

#include <cstdint>
#include <vector>

#include "config/ContainerCoinData.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"

namespace tenfold {

class Coin;

class CoinStack {
public:
    const std::vector<tf::Ref<Coin>>& list() const { return coins_; }
    const ContainerCoinData& data() const { return data_; }
    int count() const { return data_.Coin_Amount; }
    std::int32_t slots() const { return slots_; }
    const std::int32_t& slotCounter() const { return slots_; }
    bool Holds(const Coin* coin) const;

    // A fresh record: no coins listed yet, the count and colour as given (the coins that make it
    // up are placed next). The slot counter runs on.
    void Begin(const ContainerCoinData& data);
    // A coin made for the stack's record: listed in the next slot, the count already holds it.
    void PlaceMade(Coin* coin);
    // The next slot, taken.
    std::int32_t TakeSlot() { return slots_++; }
    // A coin joins (its slot was taken when its hop began): listed once, counted once.
    void Add(Coin* coin);
    // A coin leaves: unlisted, its slot and count given back. False when it was not listed.
    bool Remove(const Coin* coin);
    // The top n coins leave with their slots and count, top first.
    std::vector<tf::Ref<Coin>> TakeTop(int n);
    // The coins of a ten leave with their slots and count; returns how many were listed.
    int TakeAll(const std::vector<tf::Ref<Coin>>& coins);
    // A coin already counted out leaves the list too (it is on its way elsewhere).
    void Unlist(const Coin* coin);

    // Tests that break the books on purpose reach the three directly (marked as changed).
    std::vector<tf::Ref<Coin>>& RawList()
    {
        tf::ChangeMarks::Note();
        return coins_;
    }
    ContainerCoinData& RawData()
    {
        tf::ChangeMarks::Note();
        return data_;
    }

private:
    std::vector<tf::Ref<Coin>> coins_;
    std::int32_t slots_ = 0;
    ContainerCoinData data_;
};

} // namespace tenfold
