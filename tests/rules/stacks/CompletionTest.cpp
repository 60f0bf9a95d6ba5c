// Completion of a stack of ten or more: the hand-on of excess coins, each full ten vanishing in
// smoke when no counter wants the colour, and stacks that stay below ten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/services/Haptics.h"
#include "support/MergeFixture.h"

namespace tenfold::boardtest {
namespace {

// Runs stacks of ten or more coins through completion and follows where the coins go. CheckMerge
// starts the work and later frames carry it out: coins beyond a multiple of ten are handed on
// first, then a ten leaves, on a carrier to a counter that wants its colour or in smoke. Tests
// step frame by frame where timing matters and use RunUntilQuiet where the end state does. The
// fixture's smokeMade and starsMade totals still count effects that have already gone. Red is the
// colour under test; other colours stand in as bystanders.
constexpr int kRed = 1;

// Gives -1 when the engine's haptics are not the logging kind, so that an expected count of one
// fails instead of passing for silence.
int Played(MergeFixture& f, tf::HapticKind kind)
{
    auto* haptics = dynamic_cast<tf::LoggingHaptics*>(&f.engine().haptics());
    if (!haptics) return -1;
    int n = 0;
    for (tf::HapticKind k : haptics->played()) n += k == kind;
    return n;
}

TEST(Completion, ExactlyTenVanishesInSmokeWhenNoCounterWantsTheColour)
{
    MergeFixture f;
    Container* stack = f.Place(2, 4, kRed, 10);
    Container* below = f.Place(2, 1, 2, 1); // no neighbour of the stack: no gift coin, no test of it
    // Read before completion, because the coins are gone when the smoke is checked. Index 4 of ten
    // is taken as the middle.
    const tf::Vec3 middleCoin = stack->CoinsList[4]->transform().position();

    stack->CheckMerge();
    // Both marks and the merging list are set within the call, before a frame has run.
    EXPECT_TRUE(stack->isMerging);
    EXPECT_TRUE(stack->iscompleted_Container);
    ASSERT_EQ(f.gm->Currently_Merging_List.size(), 1u);

    ASSERT_TRUE(f.host.RunUntil([&] { return *f.smokeMade > 0; }, 1));
    const std::vector<tf::ParticleEffect*> smokes = f.Smokes();
    ASSERT_EQ(smokes.size(), 1u);
    // The smoke appears 2 units above that coin and 1 unit nearer along z.
    EXPECT_TRUE(tf::NearlyEqual(smokes[0]->transform().position(), middleCoin + tf::Vec3{0, 2, -1}));
    EXPECT_EQ(smokes[0]->startColor.name, "coin-1");
    EXPECT_TRUE(smokes[0]->playing);
    EXPECT_TRUE(stack->isEmpty);
    EXPECT_FALSE(stack->gameObject().activeSelf());
    EXPECT_FALSE(f.Cell(2, 4)->itemAdded);
    EXPECT_TRUE(f.gm->Currently_Merging_List.empty());
    EXPECT_TRUE(f.Carriers().empty());
    EXPECT_EQ(*f.starsMade, 0);
    EXPECT_EQ(Played(f, tf::HapticKind::MediumImpact), 1);

    f.host.RunFor(1);
    // With the stack gone, rows 2 to 5 above it are empty, so any packing would have taken it from
    // row 1 to row 5.
    EXPECT_EQ(below->CurrentCellbase, f.Cell(2, 1)) << "the smoke path asks for no packing of the board";
    // With the second before it this makes 5.1 s, just past the smoke's life.
    f.host.RunFor(4.1);
    EXPECT_TRUE(f.Smokes().empty()) << "the smoke goes after 5 s";
}

TEST(Completion, ThirteenHandsThreeCoinsOnOneEveryTenthOfASecondThenCompletes)
{
    MergeFixture f;
    Container* stack = f.Place(0, 2, kRed, 13);
    // Two coins against one make this the fuller of the two red stacks, so it is the expected
    // receiver although both could take the coins.
    Container* receiver = f.Place(4, 5, kRed, 2);
    Container* smaller = f.Place(5, 0, kRed, 1);
    stack->CheckMerge();

    std::vector<std::string> labels{MergeFixture::Label(*stack)};
    std::vector<int> changeFrames;
    std::vector<int> receiverCounts{receiver->CoinData.Coin_Amount};
    // Notes the frame of each label change, so that the gaps can be measured afterwards. The limit
    // of 240 frames is 2 s.
    for (int frame = 1; frame <= 240 && !stack->isEmpty; ++frame) {
        f.host.Step();
        const std::string now = MergeFixture::Label(*stack);
        if (now != labels.back()) {
            labels.push_back(now);
            changeFrames.push_back(frame);
        }
        if (receiver->CoinData.Coin_Amount != receiverCounts.back())
            receiverCounts.push_back(receiver->CoinData.Coin_Amount);
    }
    // Guards the lines below: four labels mean three changes, which makes changeFrames[0] to
    // changeFrames[2] valid.
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4),
              (std::vector<std::string>{"13", "12", "11", "10"}));
    // At 120 frames a second, 0.1 s is 12 frames.
    EXPECT_EQ(changeFrames[1] - changeFrames[0], 12) << "0.1 s apart";
    EXPECT_EQ(changeFrames[2] - changeFrames[1], 12);
    // The receiver's count goes up before the coin lands, from 2 by three coins to 5.
    EXPECT_EQ(receiverCounts, (std::vector<int>{2, 3, 4, 5})) << "counted as each coin sets off";
    EXPECT_EQ(smaller->CoinData.Coin_Amount, 1) << "the fullest idle stack of the colour takes the excess";

    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_TRUE(stack->isEmpty);
    EXPECT_EQ(*f.smokeMade, 1);
    EXPECT_EQ(receiver->CoinData.Coin_Amount, 5);
    EXPECT_EQ(MergeFixture::Label(*receiver), "5");
    // The trail is a child object of its coin, so the children of the receiver's coins are
    // searched by name.
    int longTrails = 0;
    for (const auto& c : receiver->CoinsList)
        for (int k = 0; k < c->transform().childCount(); ++k)
            longTrails += c->transform().GetChild(k)->gameObject().name == "LongTrail";
    EXPECT_EQ(longTrails, 1) << "only the first excess coin flies with the long trail";
    EXPECT_FALSE(f.log().Contains("Giving Excess error"));
}

TEST(Completion, TwentyCompletesOncePerTen)
{
    MergeFixture f;
    Container* stack = f.Place(3, 3, kRed, 20);
    stack->CheckMerge();
    ASSERT_TRUE(f.RunUntilQuiet());
    // Twenty leaves no remainder, so nothing is handed on and the stack goes as two tens, each
    // with its own smoke.
    EXPECT_EQ(*f.smokeMade, 2);
    EXPECT_TRUE(stack->isEmpty);
    EXPECT_FALSE(f.log().Contains("Giving Excess error"));
}

TEST(Completion, AnExcessReceiverReachingTenCompletesInTurn)
{
    MergeFixture f;
    Container* stack = f.Place(0, 2, kRed, 13);
    // Three of the 13 coins are excess, and 7 + 3 makes exactly ten, so receiving coins must
    // itself lead to a completion check.
    Container* receiver = f.Place(4, 5, kRed, 7);
    stack->CheckMerge();
    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_TRUE(stack->isEmpty);
    EXPECT_TRUE(receiver->isEmpty);
    EXPECT_EQ(*f.smokeMade, 2);
    EXPECT_TRUE(f.gm->All_Containers_inPlayArea.empty());
}

TEST(Completion, NineCoinsDoNotCompleteAndTheBoardIsPacked)
{
    MergeFixture f;
    Container* stack = f.Place(3, 1, kRed, 9);
    stack->CheckMerge();
    EXPECT_FALSE(stack->isMerging);
    EXPECT_FALSE(stack->iscompleted_Container);
    EXPECT_TRUE(f.gm->Currently_Merging_List.empty());
    ASSERT_TRUE(f.RunUntilQuiet());
    // One coin short, the check leads to packing instead: the stack goes from row 1 to the far end
    // with its nine coins.
    EXPECT_EQ(stack->CurrentCellbase, f.Cell(3, 5));
    EXPECT_EQ(stack->CoinData.Coin_Amount, 9);
    EXPECT_EQ(*f.smokeMade, 0);
}

// Whole frames needed to cover a time, rounded up. The small subtraction keeps a quotient that
// lands a hair above a whole number from gaining a frame: 0.2 s is 24 frames, not 25, and 0.4 s is
// 48.
int Frames(double seconds) { return static_cast<int>(std::ceil(seconds / BoardFixture::kDt - 1e-6)); }

TEST(Completion, ExactlyTenFliesToItsCounterOnACarrierLabelledTen)
{
    MergeFixture f;
    const tf::Vec3 counterAt{-4, 12, 6};
    TargetCoinStack* counter = f.AddCounter(kRed, 2, counterAt);
    Container* stack = f.Place(2, 2, kRed, 10);
    Container* elsewhere = f.Place(5, 1, 2, 1); // no neighbour: packed by the rescan only
    const tf::Vec3 stackAt = stack->transform().position();
    stack->CheckMerge();

    ASSERT_TRUE(f.host.RunUntil([&] { return !f.Carriers().empty(); }, 1));
    // The carrier is made in this frame's routine phase and its rise plays from this frame on.
    int alive = 1;
    tf::GameObject* carrier = f.Carriers().front();
    // The raw pointer cannot tell when the carrier is destroyed; the Ref can, and it ends the
    // flight loop below.
    const tf::Ref<tf::GameObject> carrierRef(carrier);
    EXPECT_TRUE(f.gm->TargetsMoving());
    EXPECT_TRUE(stack->CoinsList.empty());
    EXPECT_TRUE(stack->isEmpty) << "used up as its rise begins";
    std::vector<Coin*> riders;
    // The carrier's children include more than coins, so those without a Coin are passed over.
    for (int k = 0; k < carrier->transform().childCount(); ++k)
        if (auto* coin = carrier->transform().GetChild(k)->gameObject().GetComponent<Coin>()) riders.push_back(coin);
    ASSERT_EQ(riders.size(), 10u);
    for (size_t i = 0; i < riders.size(); ++i)
        EXPECT_NEAR(riders[i]->transform().localPosition().y, 0.35f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(riders.back()->CoinNo_Text->label, "10");
    EXPECT_TRUE(riders.back()->CoinNo_Text->labelVisible);
    const auto* star = carrier->GetComponentInChildren<tf::ParticleEffect>();
    ASSERT_TRUE(star);
    EXPECT_EQ(star->startColor.name, "coin-1");

    // One frame of the rise has already played, so 23 more complete its 24.
    f.host.StepFrames(Frames(0.2) - 1);
    alive += Frames(0.2) - 1;
    const tf::Vec3 risen = carrier->transform().position();
    EXPECT_TRUE(tf::NearlyEqual(risen, stackAt + tf::Vec3{0, 5, -0.86f}));
    EXPECT_TRUE(tf::NearlyEqual(carrier->transform().localScale(), {1.6f, 1.6f, 1.6f}));

    float lastScale = 0;
    tf::Vec3 lastPosition{}, lastTop{};
    const tf::Ref<Coin> topRider(riders.back());
    while (carrierRef && alive < 240) {
        // Sampled before each step, because after the last step there is no carrier left to read.
        // The values kept are thus from one frame before the end, which the tolerances below allow
        // for.
        lastScale = carrierRef->transform().localScale().x;
        lastPosition = carrierRef->transform().position();
        if (topRider) lastTop = topRider->transform().position();
        EXPECT_TRUE(f.gm->TargetsMoving());
        // The counter does not go down while the carrier is in the air, only when it arrives.
        EXPECT_EQ(counter->CountRemaining, 2);
        f.host.Step();
        ++alive;
    }
    // Frames the carrier plays in, its last included: the rise, then the path after its delay.
    EXPECT_EQ(alive, Frames(0.2) + Frames(0.05 + 0.35)) << "gone at the end of its path";
    // It lands with its top coin at the counter, so that a counter at the top of the screen keeps
    // the column on it: the base a shrunken column's height below.
    const tf::Vec3 end = counterAt + tf::Vec3{-0.5f, 0, 0};
    // Nine gaps of 0.35 at scale 1.6 are 5.04 high. After 0.35 s of a 0.5 s shrink 0.3 of that is
    // left, about 1.51, which is how far the base ends below the counter.
    const float column = 9 * 0.35f * 1.6f * (1 - 0.35f / 0.5f);
    EXPECT_LT(tf::Distance(lastPosition, end - tf::Vec3{0, column, 0}), 0.05f * tf::Distance(risen, end))
        << "bound for the counter";
    EXPECT_LT(tf::Distance(lastTop, end), 0.1f * tf::Distance(risen, end)) << "the top coin reaches the counter";
    // At the end of the path the scale is about 1.6 * 0.3 = 0.48; a finished shrink would have
    // brought it lower.
    EXPECT_GT(lastScale, 0.3f) << "gone before its half-second shrink has finished";
    EXPECT_EQ(counter->CountRemaining, 1);
    EXPECT_FALSE(f.gm->TargetsMoving());
    EXPECT_EQ(*f.smokeMade, 0);

    ASSERT_TRUE(f.RunUntilQuiet());
    // Standing alone in column 5, it has no part in the ten's flight, so its move from row 1 to
    // row 5 can come only from the packing.
    EXPECT_EQ(elsewhere->CurrentCellbase, f.Cell(5, 5)) << "a ten flown to the HUD packs and rescans the board";
}

TEST(Completion, TwentySendsTwoCarriersTheSecondAsTheFirstRises)
{
    MergeFixture f;
    TargetCoinStack* counter = f.AddCounter(kRed, 3);
    Container* stack = f.Place(3, 3, kRed, 20);
    stack->CheckMerge();
    size_t most = 0;
    ASSERT_TRUE(f.host.RunUntil(
        [&] {
            // The condition is evaluated as the run goes on, so it doubles as a probe for the
            // largest number of carriers in flight together.
            most = std::max(most, f.Carriers().size());
            // Waits for the carriers as well as for quiet, so that both arrivals are in the count:
            // 3 - 2 = 1.
            return f.Quiet() && f.Carriers().empty();
        },
        3));
    EXPECT_EQ(most, 2u) << "the second ten leaves while the first is still in the air";
    EXPECT_EQ(*f.starsMade, 2);
    EXPECT_EQ(counter->CountRemaining, 1);
    EXPECT_TRUE(stack->isEmpty);
}

TEST(Completion, ATenGoesToTheCounterOfItsColourOrOfAnyColourElseVanishes)
{
    struct Case {
        int counterColour;
        bool flies;
    };
    // A counter colour of -1 accepts red too, while a counter for colour 2 does not, and its count
    // stays at 1. Each case gets a fresh board, so the totals start again.
    for (const Case c : {Case{kRed, true}, Case{-1, true}, Case{2, false}}) {
        MergeFixture f;
        TargetCoinStack* counter = f.AddCounter(c.counterColour, 1);
        Container* stack = f.Place(1, 1, kRed, 10);
        stack->CheckMerge();
        ASSERT_TRUE(f.RunUntilQuiet()) << c.counterColour;
        EXPECT_EQ(*f.starsMade, c.flies ? 1 : 0) << c.counterColour;
        EXPECT_EQ(*f.smokeMade, c.flies ? 0 : 1) << c.counterColour;
        EXPECT_EQ(counter->CountRemaining, c.flies ? 0 : 1) << c.counterColour;
        EXPECT_TRUE(stack->isEmpty);
    }
}

TEST(Completion, WithNoStackToTakeTheExcessAFreshOneIsMadeAwayFromTheGiver)
{
    MergeFixture f;
    Container* stack = f.Place(2, 2, kRed, 13);
    stack->CheckMerge();
    ASSERT_TRUE(f.RunUntilQuiet());
    ASSERT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    const Container* fresh = f.gm->All_Containers_inPlayArea[0].get();
    EXPECT_EQ(fresh->CoinData.Coin_Color_Id, kRed);
    // Of 13 coins ten complete and three go on, so the new stack holds 3.
    EXPECT_EQ(fresh->CoinData.Coin_Amount, 3);
    const int column = fresh->CurrentCellbase->_cellCoordinates.x;
    // The giver is in column 2. Its own column and both neighbours, 1 and 3, are ruled out, which
    // leaves 0, 4 and 5.
    EXPECT_TRUE(column == 0 || column == 4 || column == 5) << column;
    EXPECT_EQ(*f.smokeMade, 1);
}

TEST(Completion, OnAFullBoardTheExcessLeavesWithTheTen)
{
    // Every other cell holds a stack of another colour, so no stack can take the red excess and
    // no column has room for a fresh one.
    MergeFixture f;
    // Colours 2 and 3 alternate like a chessboard over the other 35 cells, so no neighbours match
    // and no merge frees a cell.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (x != 2 || y != 2) f.Place(x, y, 2 + (x + y) % 2, 1);
    Container* stack = f.Place(2, 2, kRed, 13);
    stack->CheckMerge();
    // A longer limit than the default call gives, since the point is that the board comes to rest
    // at all.
    ASSERT_TRUE(f.RunUntilQuiet(20)) << "the board does not stall on a stack that cannot hand on its excess";
    EXPECT_TRUE(stack->isEmpty);
    for (const tf::Ref<Container>& c : f.gm->All_Containers_inPlayArea) EXPECT_NE(c->CoinData.Coin_Color_Id, kRed);
    // The three excess coins have nowhere to go and leave in one puff, the ten in the other.
    EXPECT_EQ(*f.smokeMade, 2) << "the excess and the ten, each in its own puff";
}

} // namespace
} // namespace tenfold::boardtest
