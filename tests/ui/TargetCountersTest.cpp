// The HUD target counters: one per level target in the level's order, the counter a completed
// stack goes to, the count-down with its tick and punch, and the win check it triggers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/HudFixture.h"

namespace tenfold::boardtest {
namespace {

// Each test builds its own HudFixture from a list of targets, so nothing carries over between
// tests, and counters are then addressed by their index in that list. Some tests call ReduceCount
// on a counter directly, first telling the play state through CounterReached where the number
// matters; others go through Land or a real merge. RunFor and RunUntilQuiet play out punches,
// waits and flights, so a check before such a call sees the immediate state and one after it sees
// the outcome. kAny marks a target that takes stacks of any colour.
constexpr int kAny = -1;

TEST(TargetCounters, OneCounterPerTargetInTheLevelsOrder)
{
    HudFixture f({Target(1, 2), Target(2, 1), Target(kAny, 3)});
    // Asserted rather than expected, because the loop below indexes three counters and must not
    // run with fewer.
    ASSERT_EQ(f.hud->allTargets.size(), 3u);
    const int colours[] = {1, 2, kAny};
    const int counts[] = {2, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        TargetCoinStack& c = f.Counter(i);
        EXPECT_EQ(c.ColorTypeNeeded, colours[i]);
        EXPECT_EQ(c.CountRemaining, counts[i]);
        EXPECT_EQ(c.T.Count, counts[i]);
        EXPECT_EQ(c.countText->text, std::to_string(counts[i]));
        EXPECT_EQ(c.StackImage->sprite, "stack-" + std::to_string(colours[i]));
        EXPECT_FALSE(c.TickMark->activeSelf());
        EXPECT_FALSE(c.isCompleted);
        EXPECT_EQ(c.transform().parent(), f.hud->Target_UI_HoldPos);
    }
    EXPECT_FALSE(f.hud->checkTargets());
}

TEST(TargetCounters, AStackGoesToItsOwnColourFirstThenToAnyColourThenNowhere)
{
    // The any-colour target comes first, so a search that took the first fitting counter would
    // fail the first check. Two targets share colour 1 to show the move from a met counter to the
    // next one.
    HudFixture f({Target(kAny, 1), Target(1, 1), Target(1, 1)});
    TargetCoinStack* any = &f.Counter(0);
    TargetCoinStack* red1 = &f.Counter(1);
    TargetCoinStack* red2 = &f.Counter(2);
    EXPECT_EQ(f.hud->GetTargetDatainUI(1), red1) << "an exact counter wins over an earlier any-colour one";
    EXPECT_EQ(f.hud->GetTargetDatainUI(2), any);
    // Land takes a counter's index, not a colour: this meets red1, whose count of 1 drops to zero.
    f.Land(1);
    EXPECT_EQ(f.hud->GetTargetDatainUI(1), red2) << "a met counter takes no more";
    f.Land(2);
    EXPECT_EQ(f.hud->GetTargetDatainUI(1), any);
    f.Land(0);
    EXPECT_EQ(f.hud->GetTargetDatainUI(1), nullptr);
    EXPECT_EQ(f.hud->GetTargetDatainUI(2), nullptr);
}

TEST(TargetCounters, CountingDownShowsTheTickAndNeverGoesBelowZero)
{
    // The second target stays unmet at 5, so meeting the first does not complete the level in the
    // middle of the test.
    HudFixture f({Target(1, 2), Target(2, 5)});
    TargetCoinStack& red = f.Counter(0);
    // A ten lands: the play state counts it, the counter shows what the play state says.
    f.gm->play.CounterReached(0);
    // ReduceCount is given no number, so CounterReached has to come first: 2 becomes 1 there and
    // is shown here.
    red.ReduceCount();
    EXPECT_EQ(red.CountRemaining, 1);
    EXPECT_EQ(red.countText->text, "1");
    EXPECT_FALSE(red.isCompleted);
    f.gm->play.CounterReached(0);
    red.ReduceCount();
    EXPECT_EQ(red.CountRemaining, 0);
    EXPECT_TRUE(red.isCompleted);
    EXPECT_TRUE(red.TickMark->activeSelf());
    EXPECT_FALSE(red.countText->gameObject().activeSelf());
    // A third landing on a target of 2 must leave the count at zero, not -1.
    f.gm->play.CounterReached(0);
    red.ReduceCount();
    EXPECT_EQ(red.CountRemaining, 0);
    EXPECT_EQ(red.T.Count, 0);
    EXPECT_EQ(f.gm->CurrentLevelTargetData.TargetCoins[0].Count, 2) << "the level's record is never changed";
}

TEST(TargetCounters, ReductionsWithinOnePunchRaiseOneSignal)
{
    HudFixture f({Target(1, 5)});
    TargetCoinStack& red = f.Counter(0);
    red.ReduceCount();
    // Only 0.05 s in, the first punch is still running when the second reduction arrives; 0.2 s
    // later it is over, with one signal raised for both.
    f.host.RunFor(0.05);
    red.ReduceCount();
    EXPECT_TRUE(red.punchRunning());
    f.host.RunFor(0.2);
    EXPECT_EQ(f.mergeComplete.raiseCount(), 1);
    EXPECT_FALSE(red.punchRunning());
    // The punch has to end at the normal scale, or repeated punches would leave the counter
    // resized.
    EXPECT_TRUE(tf::NearlyEqual(red.transform().localScale(), tf::Vec3::One()));
    // With no punch running, this reduction starts a new one, so the total goes from 1 to 2.
    red.ReduceCount();
    f.host.RunFor(0.2);
    EXPECT_EQ(f.mergeComplete.raiseCount(), 2);
}

TEST(TargetCounters, MeetingEveryTargetWinsOnceTheBoardIsAtRest)
{
    HudFixture f({Target(1, 1), Target(2, 1)});
    f.Land(0);
    EXPECT_FALSE(f.gm->isGameWin);
    f.gm->CarrierStarted(); // another completed stack still flying
    f.Land(1);
    EXPECT_TRUE(f.hud->checkTargets());
    EXPECT_TRUE(f.gm->isGameWin) << "declared at once, before the wait";
    // Half a second is not enough while a carrier is in flight, yet 0.1 s is once it has landed,
    // so the panel waits on the carrier and not just on time.
    f.host.RunFor(0.5);
    EXPECT_FALSE(f.Win().is_PanelActive);
    f.gm->CarrierLanded(-1);
    f.host.RunFor(0.1);
    EXPECT_TRUE(f.Win().is_PanelActive);
    f.Land(1);
    f.host.RunFor(0.1);
    EXPECT_TRUE(f.Win().is_PanelActive) << "a stack reaching a met counter wins nothing more";
    EXPECT_TRUE(f.gm->isGameWin);
}

TEST(TargetCounters, MeetingTheLastTargetWhileTheFailPanelIsOpenWinsAtOnce)
{
    HudFixture f({Target(1, 1)});
    // The failed state is set up by hand, flag and panel both, since the win has to undo both.
    f.gm->isGameFail = true;
    f.hud->Activate_FailPanel(0);
    f.Land(0);
    EXPECT_TRUE(f.gm->isGameWin);
    EXPECT_FALSE(f.gm->isGameFail);
    f.host.RunFor(0.5);
    EXPECT_TRUE(f.Win().is_PanelActive);
    EXPECT_FALSE(f.Fail().gameObject().activeSelf());
}

TEST(TargetCounters, ALevelWithoutTargetsHasNoCountersAndAllAreMet)
{
    HudFixture f({});
    EXPECT_TRUE(f.hud->allTargets.empty());
    // With no counter left unmet, the check holds for an empty list.
    EXPECT_TRUE(f.hud->checkTargets());
    EXPECT_EQ(f.hud->GetTargetDatainUI(1), nullptr);
}

// A completed red ten flies on its carrier to the red counter and counts it down by one.
TEST(TargetCounters, ACompletedTenFliesToItsCounter)
{
    // The red target is second, so a stack sent to the first counter regardless of colour would be
    // caught: red goes from 2 to 1 and the other stays at 1.
    HudFixture f({Target(2, 1), Target(1, 2)});
    Container* ten = f.Place(2, 5, 1, 10);
    ten->CheckMerge();
    // The counts are read only after everything has settled; during the flight the red counter
    // would still show 2.
    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_EQ(f.Counter(1).CountRemaining, 1);
    EXPECT_EQ(f.Counter(0).CountRemaining, 1);
    EXPECT_EQ(*f.smokeMade, 0);
    EXPECT_EQ(*f.starsMade, 1);
}

} // namespace
} // namespace tenfold::boardtest
