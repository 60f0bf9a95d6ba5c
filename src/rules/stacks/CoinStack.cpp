/*
 * Keeps a stack's coin list, slot counter and count in step: PlaceMade raises the slot against a
 * count Begin has set, Add raises the count against a slot TakeSlot gave out, and Remove, TakeTop
 * and TakeAll lower both.
 */
#include "rules/stacks/CoinStack.h"

#include <algorithm>

#include "platform/core/Watched.h"
#include "rules/coins/Coin.h"

namespace tenfold {

bool CoinStack::Holds(const Coin* coin) const { return std::find(coins_.begin(), coins_.end(), coin) != coins_.end(); }

void CoinStack::Begin(const ContainerCoinData& data)
{
    tf::ChangeMarks::Note();
    coins_.clear();
    data_ = data;
}

void CoinStack::PlaceMade(Coin* coin)
{
    tf::ChangeMarks::Note();
    // Room for a stack past its ten at once, rather than growing coin by coin as they land.
    if (coins_.size() == coins_.capacity()) coins_.reserve(std::max<size_t>(16, 2 * coins_.size()));
    coins_.emplace_back(coin);
    ++slots_;
}

void CoinStack::Add(Coin* coin)
{
    // A second Add of a listed coin would count it twice, so it changes nothing.
    if (!coin || Holds(coin)) return;
    tf::ChangeMarks::Note();
    // Room for a stack past its ten at once, rather than growing coin by coin as they land.
    if (coins_.size() == coins_.capacity()) coins_.reserve(std::max<size_t>(16, 2 * coins_.size()));
    coins_.emplace_back(coin);
    ++data_.Coin_Amount;
}

bool CoinStack::Remove(const Coin* coin)
{
    const auto it = std::find(coins_.begin(), coins_.end(), coin);
    if (!coin || it == coins_.end()) return false;
    tf::ChangeMarks::Note();
    coins_.erase(it);
    --slots_;
    --data_.Coin_Amount;
    return true;
}

std::vector<tf::Ref<Coin>> CoinStack::TakeTop(int n)
{
    std::vector<tf::Ref<Coin>> taken;
    tf::ChangeMarks::Note();
    // Asking for 5 when 3 are listed hands back 3 and lowers slot and count by 3, not 5.
    for (int i = 0; i < n && !coins_.empty(); ++i) {
        taken.push_back(coins_.back());
        coins_.pop_back();
        --slots_;
        --data_.Coin_Amount;
    }
    return taken;
}

int CoinStack::TakeAll(const std::vector<tf::Ref<Coin>>& coins)
{
    int taken = 0;
    tf::ChangeMarks::Note();
    for (const tf::Ref<Coin>& c : coins) {
        const auto at = std::find(coins_.begin(), coins_.end(), c);
        // A coin named twice was erased on its first turn, so the second ends here and the count
        // drops once.
        if (at == coins_.end()) continue;
        coins_.erase(at);
        --slots_;
        --data_.Coin_Amount;
        ++taken;
    }
    return taken;
}

void CoinStack::Unlist(const Coin* coin)
{
    tf::ChangeMarks::Note();
    // Slot and count stay untouched, so a coin already taken by TakeAll can pass through here
    // harmlessly.
    coins_.erase(std::remove(coins_.begin(), coins_.end(), coin), coins_.end());
}

} // namespace tenfold
