// Transfers between two stacks: the batches coins leave in, the wait for a giver's own coins to
// land, refusals, and final transfers into a chain of one stack.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "support/MergeFixture.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;

// Frames a wait of `seconds` takes at the fixture's frame time.
int Frames(double seconds) { return static_cast<int>(std::ceil(seconds / BoardFixture::kDt - 1e-6)); }

// The merge record is new and empty and is not entered in the manager's lists, so the transfer
// runs without a group around it. Coins move only as the host steps.
void StartTransfer(MergeFixture& f, Container& giver, Container& receiver)
{
    f.gm->StartRoutine(giver.ActivateTransfer(&receiver, false, &receiver, std::make_shared<PossibleListData>()));
}

TEST(Transfer, CoinsLeaveInBatchesSizedByTheTransfer)
{
    struct Case {
        int coins;
        int batch;
    };
    // The cases sit on both sides of each change in batch size: five coins still leave singly, six
    // to nine in threes, and from ten on in fours.
    for (const Case c : {Case{3, 1}, Case{5, 1}, Case{6, 3}, Case{9, 3}, Case{10, 4}, Case{12, 4}}) {
        MergeFixture f;
        Container* giver = f.Place(0, 5, kRed, c.coins);
        Container* receiver = f.Place(3, 5, kRed, 1);
        StartTransfer(f, *giver, *receiver);

        std::vector<int> launchFrames; // one entry per coin
        int left = c.coins;
        for (int frame = 1; frame <= 120 && left > 0; ++frame) {
            f.host.Step();
            const int now = static_cast<int>(giver->CoinsList.size());
            // A fall from 6 to 3 in one frame records that frame three times, once per coin.
            for (int k = now; k < left; ++k) launchFrames.push_back(frame);
            left = now;
        }
        ASSERT_EQ(launchFrames.size(), static_cast<size_t>(c.coins)) << c.coins;
        for (size_t i = 1; i < launchFrames.size(); ++i) {
            const int gap = launchFrames[i] - launchFrames[i - 1];
            // A gap belongs only before the first coin of a new batch. With six coins in threes
            // that is coin 3, two frames after coin 2, as 0.015 s is 1.8 frames rounded up. Ten
            // coins in fours pause before coins 4 and 8, and the last batch holds just two.
            EXPECT_EQ(gap, i % static_cast<size_t>(c.batch) == 0 ? Frames(0.015) : 0)
                << c.coins << " coins, coin " << i;
        }
        // The giver's list is already empty here, but its last coins are still in the air, so
        // neither stack may be free yet.
        EXPECT_TRUE(giver->is_Sorting && receiver->is_Sorting) << "both locked while coins fly";
        ASSERT_TRUE(f.host.RunUntil([&] { return !receiver->is_Sorting; }, 2));
        EXPECT_FALSE(giver->is_Sorting);
        EXPECT_TRUE(giver->isEmpty);
        EXPECT_EQ(receiver->CoinData.Coin_Amount, c.coins + 1);
        EXPECT_TRUE(receiver->checkCoinStatus());
    }
}

TEST(Transfer, AGiverStillReceivingWaitsForItsCoinsToLand)
{
    MergeFixture f;
    Container* first = f.Place(0, 5, kRed, 2);
    Container* middle = f.Place(2, 5, kRed, 3);
    Container* last = f.Place(4, 5, kRed, 1);
    StartTransfer(f, *first, *middle);
    // Started while the middle stack is about to receive, so this transfer has to hold back its
    // own launch.
    StartTransfer(f, *middle, *last);

    f.host.Step();
    // A coin counts for its receiver from launch, not from landing: three coins plus the one in
    // flight.
    EXPECT_EQ(middle->CoinData.Coin_Amount, 4) << "the first coin is on its way to the middle stack";
    ASSERT_TRUE(f.host.RunUntil([&] { return first->isEmpty && !middle->is_Sorting; }, 2));
    EXPECT_EQ(last->CoinData.Coin_Amount, 1) << "nothing left the middle stack while coins flew into it";
    ASSERT_TRUE(f.host.RunUntil([&] { return middle->isEmpty && !last->is_Sorting; }, 2));
    // One coin of its own, the middle stack's three and the two that came through it.
    EXPECT_EQ(last->CoinData.Coin_Amount, 6);
}

// A stack of the tree that is receiving another merge's excess coins is waited for, giver or
// receiver: the transfer goes once those coins have landed, rather than being refused.
TEST(Transfer, AStackReceivingExcessCoinsIsWaitedForNotRefused)
{
    for (const bool receiving : {true, false}) {
        SCOPED_TRACE(receiving ? "the receiver takes excess coins" : "the giver takes excess coins");
        MergeFixture f;
        Container* giver = f.Place(0, 5, kRed, 3);
        Container* receiver = f.Place(3, 5, kRed, 1);
        Container* busy = receiving ? receiver : giver;
        busy->is_Sorting = true;
        ++busy->excessHandOnsInbound;
        StartTransfer(f, *giver, *receiver);
        f.host.RunFor(0.3);
        EXPECT_EQ(giver->CoinData.Coin_Amount, 3) << "nothing leaves while the excess flies";
        --busy->excessHandOnsInbound;
        busy->is_Sorting = false;
        ASSERT_TRUE(f.host.RunUntil([&] { return giver->isEmpty && !receiver->is_Sorting; }, 2));
        EXPECT_EQ(receiver->CoinData.Coin_Amount, 4);
    }
}

TEST(Transfer, AReceiverBusyWithAnotherStackRefusesAndNothingMoves)
{
    MergeFixture f;
    Container* giver = f.Place(0, 5, kRed, 3);
    Container* receiver = f.Place(3, 5, kRed, 1);
    // Set by hand, as if another stack were already exchanging coins with the receiver.
    receiver->is_Sorting = true;
    StartTransfer(f, *giver, *receiver);
    f.host.RunFor(0.1);
    // Freeing the receiver must not revive the transfer: a refusal is final, not a wait, so the
    // next second still moves nothing.
    receiver->is_Sorting = false;
    f.host.RunFor(1);
    EXPECT_EQ(giver->CoinData.Coin_Amount, 3);
    EXPECT_EQ(receiver->CoinData.Coin_Amount, 1);
    EXPECT_FALSE(giver->is_Sorting) << "a refused transfer changes no flag";
}

TEST(Transfer, EachChildOfAOneStackChainGivesAFinalTransfer)
{
    // B's chain is B alone, with A on its left and C on its right: both transfers into B end the
    // merge, so each starts a settle test; B still completes only once.
    MergeFixture f;
    Container* a = f.Place(0, 5, kRed, 4);
    Container* b = f.Place(1, 5, kRed, 3);
    Container* c = f.Place(2, 5, kRed, 3);
    const tf::Ref<Container> B(b);
    auto P = std::make_shared<PossibleListData>();
    P->P_Con_List = {b, a, c};
    f.gm->merges().Record({P});
    f.gm->CallTransfer(P);
    ASSERT_EQ(b->Left_P_List.size(), 1u);
    ASSERT_EQ(b->Right_P_List.size(), 1u);

    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_TRUE(a->isEmpty && c->isEmpty);
    ASSERT_TRUE(B);
    EXPECT_TRUE(B->isEmpty) << "ten coins completed and the stack went";
    EXPECT_EQ(*f.smokeMade, 1) << "completed once, in smoke: no counter asks for red";
    EXPECT_FALSE(f.log().Contains("Giving Excess error"));
    EXPECT_TRUE(f.gm->All_Containers_inPlayArea.empty());
}

} // namespace
} // namespace tenfold::boardtest
