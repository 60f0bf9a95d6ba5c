// The special coin giveaway: who is eligible, the order and jump heights of the gift coins, and a
// receiver that completes in turn or vanishes before its coin leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/MergeFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

// Checks the gift coins that a stack of ten hands to its neighbours. The tests lay out a centre
// stack and its neighbours, then call GiveawaySpecialCoins directly or let CheckMerge lead to it.
// GetNeighboursWithItems gives the number of eligible neighbours, TempList_View the receivers in
// order, and PendingGiftCoins the coins still waiting to jump. A receiver's amount grows when its
// coin leaves, not when it lands, so amounts and pending coins have to be read together.
BoardSetup FiveColours()
{
    BoardSetup setup;
    setup.colours = {Colour(1, 1, 0, 0), Colour(2, 0, 0, 1), Colour(3, 0, 1, 0), Colour(4, 1, 1, 0),
                     Colour(5, 1, 0, 1)};
    return setup;
}

// Returns the coins with no parent transform. Once the giveaways are over a coin found here would
// be a gift that reached no stack and was not removed.
std::vector<Coin*> LooseCoins(tf::Engine& engine)
{
    std::vector<Coin*> out;
    for (Coin* c : engine.FindObjectsOfType<Coin>())
        if (!c->transform().parent()) out.push_back(c);
    return out;
}

// The centre (2, 2) holds ten red coins; its eight neighbours, in giveaway order, hold 1 to 8
// coins of colours chosen so that no two touching stacks share one.
TEST(Giveaway, EightNeighboursGetACoinEachInListOrderWithFallingJumpHeights)
{
    MergeFixture f(FiveColours());
    Container* centre = f.Place(2, 2, 1, 10);
    struct Neighbour {
        int x, y, colour;
    };
    const Neighbour order[] = {{1, 2, 2}, {3, 2, 2}, {2, 3, 2}, {2, 1, 2}, {1, 3, 3}, {3, 3, 4}, {1, 1, 4}, {3, 1, 3}};
    std::vector<Container*> receivers;
    // Receiver i starts with i + 1 coins, so even the last has only 9 after its gift and none
    // completes during the test.
    for (int i = 0; i < 8; ++i) receivers.push_back(f.Place(order[i].x, order[i].y, order[i].colour, i + 1));
    EXPECT_EQ(f.gm->GetNeighboursWithItems(centre), 8);

    // Where each gift coin starts, in its receiver's coin space, and where it peaks above the
    // straight line to its slot.
    struct Flight {
        Coin* coin = nullptr;
        tf::Vec3 start{}, end{};
        float peak = -1;
        std::vector<tf::Vec3> samples;
    };
    std::vector<Flight> flights(8);
    const long madeBefore = f.gm->coinTally.created;
    f.gm->GiveawaySpecialCoins(centre);
    EXPECT_EQ(f.gm->coinTally.created - madeBefore, 8);
    ASSERT_EQ(f.gm->TempList_View.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.gm->TempList_View[static_cast<size_t>(i)], receivers[static_cast<size_t>(i)]);

    const float gap = f.gm->GameData.CoinHeightgap;
    // The gifts start two coin gaps above the centre's top coin. The point is then turned into
    // each receiver's own space, because the samples are local positions.
    const tf::Vec3 madeAt = centre->CoinsList.back()->transform().position() + tf::Vec3{0, 2 * gap, 0};
    for (int i = 0; i < 8; ++i) {
        Container* r = receivers[static_cast<size_t>(i)];
        flights[static_cast<size_t>(i)].start = r->ItemHoldPos->InverseTransformPoint(madeAt);
        // Slots count from 0, so a receiver of i + 1 coins takes the gift at height i + 1: with
        // three coins, at three gaps.
        flights[static_cast<size_t>(i)].end = {0, gap * static_cast<float>(i + 1), 0};
    }
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "") << "gift coins waiting to jump are counted";
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 8; ++i) {
            Flight& fl = flights[static_cast<size_t>(i)];
            Container* r = receivers[static_cast<size_t>(i)];
            // The gift joins the list when it leaves. Receiver 0 goes from one coin to two, and
            // the top one is then the gift; it is kept from the first frame in which the list has
            // grown.
            if (!fl.coin && static_cast<int>(r->CoinsList.size()) == i + 2) fl.coin = r->CoinsList.back().get();
            // Only positions in flight are kept, and they are read before the step so that the
            // state right after the giveaway is seen too.
            if (fl.coin && fl.coin->is_moving) fl.samples.push_back(fl.coin->transform().localPosition());
        }
        f.host.Step();
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("receiver " + std::to_string(i));
        Flight& fl = flights[static_cast<size_t>(i)];
        Container* r = receivers[static_cast<size_t>(i)];
        ASSERT_NE(fl.coin, nullptr);
        EXPECT_EQ(r->CoinData.Coin_Amount, i + 2);
        EXPECT_EQ(fl.coin->CoinID(), order[i].colour) << "a gift takes its receiver's colour";
        EXPECT_TRUE(tf::NearlyEqual(fl.coin->transform().localPosition(), fl.end));
        // The hop is linear, so its horizontal progress gives the fraction of the flight.
        const float run = std::hypot(fl.end.x - fl.start.x, fl.end.z - fl.start.z);
        // The fraction below divides by this distance, so a flight without sideways travel has to
        // stop the test here.
        ASSERT_GT(run, 0.1f);
        for (const tf::Vec3& p : fl.samples) {
            // Halfway across, e is 0.5 and the straight line is midway between the start and end
            // heights; whatever the coin has above that is the hop.
            const float e = std::hypot(p.x - fl.start.x, p.z - fl.start.z) / run;
            fl.peak = std::max(fl.peak, p.y - (fl.start.y + (fl.end.y - fl.start.y) * e));
        }
        // The first hop peaks at 6.0 and each later one 0.85 lower, down to 6.0 - 5.95 = 0.05 for
        // the eighth. The tolerance is needed because samples come once a frame and can miss the
        // exact top.
        EXPECT_NEAR(fl.peak, 6.0f - 0.85f * static_cast<float>(i), 0.03f);
    }
    EXPECT_TRUE(LooseCoins(f.engine()).empty());
    EXPECT_TRUE(f.gm->PendingGiftCoins().empty());
}

TEST(Giveaway, OnlyIdleNeighboursHoldingOneToNineCoinsQualify)
{
    struct Case {
        const char* name;
        int coins;
        tf::Watched<bool> Container::*flag;
        bool eligible;
    };
    const Case cases[] = {
        {"one coin", 1, nullptr, true},
        {"nine coins", 9, nullptr, true},
        {"ten coins", 10, nullptr, false},
        {"travelling", 3, &Container::MovetowardsTargetCell, false},
        {"in a merge tree", 3, &Container::is_InSorting, false},
        {"completing", 3, &Container::isMerging, false},
        {"completed", 3, &Container::iscompleted_Container, false},
        {"exchanging coins (not tested)", 3, &Container::is_Sorting, true},
        {"emptied out (not tested)", 3, &Container::isEmpty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* centre = f.Place(2, 5, 1, 10);
        Container* neighbour = f.Place(1, 5, 2, c.coins);
        // A null flag marks the cases that turn on the coin count alone.
        if (c.flag) neighbour->*c.flag = true;
        EXPECT_EQ(f.gm->GetNeighboursWithItems(centre), c.eligible ? 1 : 0);
        f.gm->GiveawaySpecialCoins(centre);
        EXPECT_EQ(f.gm->TempList_View.size(), c.eligible ? 1u : 0u);
        // No frame has run since the giveaway, so the amount already includes a coin that is still
        // in the air.
        EXPECT_EQ(neighbour->CoinData.Coin_Amount, c.coins + (c.eligible ? 1 : 0));
    }

    MergeFixture f;
    // A newly made stack has no coins yet, which tests the lower limit of one coin from below.
    Container* empty = f.gm->Get_New_Container(f.Cell(1, 5), f.Place(2, 5, 1, 10));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(f.gm->GetNeighboursWithItems(f.Cell(2, 5)->ObjPlaced.get()), 0) << "a stack of no coins gets nothing";
}

TEST(Giveaway, ACornerServesAtMostThreeNeighbours)
{
    MergeFixture f;
    Container* corner = f.Place(0, 5, 1, 10);
    f.Place(1, 5, 2, 1);
    f.Place(0, 4, 2, 1);
    f.Place(1, 4, 3, 1);
    // This stack is two columns from the corner, so it must not raise the count above three.
    f.Place(2, 5, 3, 1);
    EXPECT_EQ(f.gm->GetNeighboursWithItems(corner), 3);
}

TEST(Giveaway, ANeighbourOfNineCompletesInTurnAndGivesItsOwnGifts)
{
    MergeFixture f;
    Container* centre = f.Place(2, 5, 1, 10);
    Container* nine = f.Place(1, 5, 2, 9);
    Container* far = f.Place(0, 5, 3, 1);
    // The reference shows whether the stack object still exists after the run; it does, but marked
    // empty.
    const tf::Ref<Container> nineRef(nine);
    // The gifts chain: red completes and gives one coin to the nine, which becomes ten, completes
    // and gives one to the far stack, taking it from 1 to 2.
    centre->CheckMerge();
    ASSERT_TRUE(f.RunUntilQuiet());
    ASSERT_TRUE(nineRef);
    EXPECT_TRUE(nineRef->isEmpty) << "the gift made it ten, and it completed";
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    EXPECT_EQ(*f.smokeMade, 2) << "no counter wants either colour";
    EXPECT_EQ(far->CoinData.Coin_Amount, 2) << "the second completion gave a gift too";
    // Ten red coins, plus the nine and the gift that filled them up.
    EXPECT_EQ(f.gm->coinTally.goneWithTens, 20);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

TEST(Giveaway, AGiftWhoseReceiverVanishedOrEmptiedIsRemoved)
{
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "receiver destroyed" : "receiver emptied");
        MergeFixture f;
        Container* centre = f.Place(2, 5, 1, 10);
        Container* first = f.Place(1, 5, 2, 2);
        Container* second = f.Place(3, 5, 3, 2);
        f.gm->GiveawaySpecialCoins(centre);
        EXPECT_EQ(first->CoinData.Coin_Amount, 3) << "the first coin leaves at once";
        // The second coin is still waiting its turn, so its receiver can be taken away before it
        // leaves.
        ASSERT_EQ(f.gm->PendingGiftCoins().size(), 1u);
        if (destroyed)
            second->DestroyByCommand();
        else {
            // The test's own removal, outside play: told to the tally so that the books balance.
            BoardFixture::Empty(*second);
            // Only the two coins that the stack held are reported; the waiting gift is left for
            // the giveaway to remove and count, or the final check would not balance.
            f.gm->coins().CountCoinsDestroyed(2);
        }
        // Runs past the second coin's turn to leave, when the loss of its receiver has to be
        // noticed.
        f.host.RunFor(0.5);
        EXPECT_TRUE(f.gm->PendingGiftCoins().empty());
        EXPECT_TRUE(LooseCoins(f.engine()).empty()) << "the second gift coin is gone";
        EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
    }
}

} // namespace
} // namespace tenfold::boardtest
