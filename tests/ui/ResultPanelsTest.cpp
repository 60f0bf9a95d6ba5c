// The win and fail panels: what the fail panel offers for each reason and coin total, Play on
// charging its price and closing the panel so that a later loss opens it again, and the win
// panel's Next paying the reward coin by coin, once, before the level advances.
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "ui/HudFixture.h"

namespace tenfold::boardtest {
namespace {

// These tests open the win and fail panels over a fresh board and check what the player is
// offered, charged and paid. Some set the result flag and coin total by hand and call the panel's
// entry point, while one plays shots until the rules declare the loss. Each then steps the host
// until a button takes presses and clicks it. A part counts as hidden at zero scale and as shown
// at full scale, so the timing of the pop-in matters. Moving on to the map is seen only through
// this log text, since a request for scene 1 ends there.
constexpr const char* kMapRequested = "Scene 1 is not registered";

// A null reference fails here and in Hidden alike, so a missing part cannot pass as hidden. A part
// halfway through its pop is neither.
bool Popped(const tf::Ref<tf::GameObject>& obj)
{
    return obj && tf::NearlyEqual(obj->transform().localScale(), tf::Vec3::One());
}
bool Hidden(const tf::Ref<tf::GameObject>& obj)
{
    return obj && tf::NearlyEqual(obj->transform().localScale(), tf::Vec3::Zero());
}

// Column x filled to the far end in two alternating colours, so that nothing merges.
void FillColumn(BoardFixture& f, int x)
{
    // In column 2 this gives colours 3, 2, 3, 2, 3, 2 from y = 0 to 5, one coin each.
    for (int y = 0; y < 6; ++y) f.Place(x, y, (x + y) % 2 ? 2 : 3, 1);
}

// The coin totals sit on both sides of each price, and 100 and 500 themselves must be enough.
// Every case gets its own fixture, so no coins or counters carry over.
TEST(FailPanel, PlayOnIsOfferedWhenTheTotalCoversThePrice)
{
    struct Case {
        int failId;
        int coins;
        bool offered;
    };
    // Prices: 100 for a full board, 500 for running out of pieces.
    const Case cases[] = {{0, 99, false}, {0, 100, true}, {0, 101, true}, {1, 499, false}, {1, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fail " + std::to_string(c.failId) + " with " + std::to_string(c.coins) + " coins");
        HudFixture f({Target(1, 3), Target(2, 1)});
        // The two landings take the counters from 3 and 1 to 2 and 0. Just one target is left
        // unmet, which is why a refused offer must list a single copy of colour 1 showing 2.
        f.Land(0);
        f.Land(1);
        f.coins.Set(c.coins);
        f.gm->isGameFail = true; // the rules declare the loss, the panel shows it
        f.hud->Activate_FailPanel(c.failId);
        EXPECT_EQ(f.hud->FailID, c.failId);
        EXPECT_EQ(f.Fail().FailID, c.failId);
        EXPECT_FALSE(f.Win().gameObject().activeSelf());
        EXPECT_EQ(f.Pressable(kRetryButtonName), nullptr) << "nothing can be pressed before it has popped in";
        // An ASSERT leaves the whole test, so a panel that never pops in also skips the remaining
        // cases.
        ASSERT_TRUE(f.RunUntilPressable(kRetryButtonName));
        EXPECT_FALSE(f.hud->ingamepanel->activeSelf());
        EXPECT_NEAR(f.Fail().Bg->alpha(), 1.0f, 1e-6);
        EXPECT_TRUE(Popped(f.Fail().Container2));
        EXPECT_TRUE(Popped(f.Fail().Ribbon2));

        PanelControl& panel = f.Fail();
        // The reason picks which info block may appear. The other one must stay hidden whether or
        // not the offer is made.
        const tf::Ref<tf::GameObject> offer = c.failId == 0 ? panel.Grid_Info : panel.Piece_info;
        const tf::Ref<tf::GameObject> other = c.failId == 0 ? panel.Piece_info : panel.Grid_Info;
        EXPECT_TRUE(Hidden(other));
        EXPECT_TRUE(panel.RetryButtonDummy->activeSelf());
        if (c.offered) {
            EXPECT_NE(f.Pressable(kPlayOnButtonName), nullptr);
            EXPECT_TRUE(Popped(offer));
            const std::string reason = c.failId == 0 ? "No room left" : "Out of pieces";
            EXPECT_EQ(offer->transform().GetChild(0)->gameObject().GetComponent<tf::Text>()->text, reason);
            EXPECT_TRUE(Hidden(panel.FailedInfo_Common));
            EXPECT_TRUE(panel.playOnButtonDummy->activeSelf());
            EXPECT_EQ(panel.playOnCostText->text, c.failId == 0 ? "100" : "500");
            // The list of missing targets belongs to the refused offer only, so here it stays
            // empty.
            EXPECT_EQ(panel.TargetFailHolder->childCount(), 0);
        } else {
            EXPECT_EQ(f.Pressable(kPlayOnButtonName), nullptr);
            EXPECT_TRUE(Hidden(offer));
            EXPECT_TRUE(Popped(panel.FailedInfo_Common));
            EXPECT_FALSE(panel.playOnButtonDummy->activeSelf());
            // The panel says why the level was lost and what the second chance would have cost.
            EXPECT_EQ(panel.failReasonText->text, c.failId == 0 ? "No room left" : "Out of pieces");
            EXPECT_EQ(panel.secondChanceText->text, std::string("Play on costs ") + (c.failId == 0 ? "100" : "500") +
                                                        " coins, you have " + std::to_string(c.coins));
            // What was still missing: one copy per unmet counter, with its remaining count.
            ASSERT_EQ(panel.TargetFailHolder->childCount(), 1);
            const TargetCoinStack* copy =
                panel.TargetFailHolder->GetChild(0)->gameObject().GetComponent<TargetCoinStack>();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->ColorTypeNeeded, 1);
            EXPECT_EQ(copy->countText->text, "2");
            EXPECT_EQ(f.hud->allTargets.size(), 2u) << "the copies are not counters of the level";
        }
    }
}

// The loss comes from the shots themselves, not from a flag set by hand, so the path from the
// rules to the panel is covered too. The total is exactly one price, which leaves nothing for a
// second Play on.
TEST(FailPanel, PlayOnChargesClearsTwoRowsAndALaterLossOpensThePanelAgain)
{
    HudFixture f({Target(1, 1)});
    FillColumn(f, 2);
    f.coins.Set(100);
    f.Fire(2, 1, 1);
    ASSERT_TRUE(f.RunUntilPressable(kPlayOnButtonName, 6));
    f.Pressable(kPlayOnButtonName)->Click();
    EXPECT_EQ(f.coins.Get(), 0);
    EXPECT_FALSE(f.gm->isGameFail);
    // Called directly, because the panel's own button is no longer there to press. The cleared
    // fail flag is what must stop a second charge.
    f.hud->PlayOnButton();
    EXPECT_EQ(f.coins.Get(), 0) << "a second press finds the level no longer lost";
    f.host.Step();
    // Only y = 0 and y = 1 are emptied. The stack at y = 2 must survive, and the two free cells
    // are enough for the grid check to pass.
    EXPECT_FALSE(f.Cell(2, 0)->ObjPlaced);
    EXPECT_FALSE(f.Cell(2, 1)->ObjPlaced);
    EXPECT_TRUE(f.Cell(2, 2)->ObjPlaced);
    EXPECT_FALSE(f.gm->checkgridFail());
    PanelControl& panel = f.Fail();
    EXPECT_FALSE(panel.is_PanelActive);
    EXPECT_NEAR(panel.Bg->alpha(), 0.0f, 1e-6);
    // Every popped part has to return to zero scale, or the next loss would open a panel that is
    // already partly showing.
    for (const auto& part : {panel.Container2, panel.Ribbon2, panel.Grid_Info, panel.playOnButton, panel.retryButton})
        EXPECT_TRUE(Hidden(part)) << part->name;
    EXPECT_FALSE(panel.playOnButtonDummy->activeSelf());
    EXPECT_EQ(f.Pressable(kRetryButtonName), nullptr);
    EXPECT_TRUE(f.hud->ingamepanel->activeSelf());

    // Two stacks fill the freed cells and a third waits: lost again, now without the coins.
    for (int i = 0; i < 3; ++i) f.Fire(2, 1, 1);
    // With 0 coins against a price of 100, the second loss offers Retry alone.
    ASSERT_TRUE(f.RunUntilPressable(kRetryButtonName, 6));
    EXPECT_TRUE(panel.is_PanelActive);
    EXPECT_EQ(f.Pressable(kPlayOnButtonName), nullptr);
    EXPECT_TRUE(Popped(panel.FailedInfo_Common));
    // One log entry for each loss: a loss reported twice, or missed the second time, changes the
    // count.
    EXPECT_EQ(f.log().Count("fail Condition Met"), 2);
}

// Holds only the level setup, because each test builds its own HudFixture with its own reward.
class WinPanelTest : public ::testing::Test {
protected:
    static BoardSetup ThreeLevels(int reward)
    {
        BoardSetup setup;
        // Three equal levels leave a next one to advance to. The targets are filled in later, and
        // only for the first level.
        setup.levels.assign(3, LevelData{12, reward, {}, {}, {}});
        return setup;
    }
};

// The reward is 100 plus 3 unused pieces, so the panel shows 103 and the total must go from 40 to
// 143.
TEST_F(WinPanelTest, NextPaysTheRewardPlusOneCoinPerPieceOnceThenTheLevelAdvances)
{
    HudFixture f({Target(1, 1)}, ThreeLevels(100));
    f.gm->Puzzles_remaining = 3;
    f.coins.Set(40);
    f.gm->isGameWin = true; // the rules declare the win, the panel shows it
    f.hud->Actiavate_WinPanel();
    EXPECT_FALSE(f.Fail().gameObject().activeSelf());
    f.host.RunFor(2.5);
    EXPECT_EQ(f.Pressable(kNextButtonName), nullptr) << "Next is fully shown 3.15 s after the panel opens";
    // With 2.5 s already run, the extra second reaches 3.5 s, just past the 3.15 s at which Next
    // is ready.
    ASSERT_TRUE(f.RunUntilPressable(kNextButtonName, 1));
    PanelControl& panel = f.Win();
    EXPECT_EQ(panel.rewardAmountText->text, "103");
    EXPECT_EQ(f.hud->Coin_Holder->parent(), &panel.transform()) << "the coin counter is drawn on the panel";
    EXPECT_FALSE(f.hud->ingamepanel->activeSelf());
    // Measured as a difference, so the turning done while the panel opened does not count.
    const float turned = panel.Glow->transform().localEulerAngles().z;
    f.host.RunFor(1);
    EXPECT_NEAR(panel.Glow->transform().localEulerAngles().z - turned, 10.0f, 0.5f) << "ten degrees a second";

    tf::Button* next = f.Pressable(kNextButtonName);
    next->Click();
    // The second click comes before any frame has run, so the guard must already be set by the
    // first.
    next->Click();
    EXPECT_TRUE(f.hud->nextused);
    EXPECT_EQ(f.hud->LastRecorded_Value, 40);
    int shown = 40;
    bool flew = false;
    // The condition also watches the payout on the way: the total may never fall or pass 143. The
    // flag latches once a coin is seen, because the coins are gone by the end. The run stops at
    // the map request, and the total is read straight after, so the payment must be complete
    // before the level advances.
    const bool done = f.host.RunUntil(
        [&] {
            const int now = f.coins.Get();
            EXPECT_GE(now, shown) << "the total only rises while the coins land";
            EXPECT_LE(now, 143);
            shown = now;
            flew = flew || f.engine().FindObject("RewardCoin");
            return f.log().Count(kMapRequested) > 0;
        },
        10);
    ASSERT_TRUE(done);
    EXPECT_TRUE(flew);
    EXPECT_EQ(f.coins.Get(), 143);
    EXPECT_EQ(f.levelNo.Get(), 2);
    EXPECT_EQ(f.levelShowNo.Get(), 2);
    f.hud->NextButton();
    // The extra second gives a wrongly accepted press time to pay again or ask for the map again.
    f.host.RunFor(1);
    EXPECT_EQ(f.log().Count(kMapRequested), 1) << "Next counts once";
    EXPECT_EQ(f.coins.Get(), 143);
    EXPECT_EQ(f.levelNo.Get(), 2);
    EXPECT_EQ(f.engine().FindObject("RewardCoin"), nullptr) << "every coin went when it landed";
}

// With no reward and no pieces left there are no coins whose landing could trigger the advance.
// The level number and the map request are checked right after the click, without a frame in
// between, so the click itself must complete the level.
TEST_F(WinPanelTest, ARewardOfNothingStillCompletesTheLevel)
{
    HudFixture f({Target(1, 1)}, ThreeLevels(0));
    f.gm->Puzzles_remaining = 0;
    f.coins.Set(40);
    f.hud->Actiavate_WinPanel();
    ASSERT_TRUE(f.RunUntilPressable(kNextButtonName, 4));
    EXPECT_EQ(f.Win().rewardAmountText->text, "0");
    f.Pressable(kNextButtonName)->Click();
    EXPECT_EQ(f.levelNo.Get(), 2);
    EXPECT_EQ(f.log().Count(kMapRequested), 1);
    EXPECT_EQ(f.coins.Get(), 40);
    EXPECT_EQ(f.engine().FindObject("RewardCoin"), nullptr);
}

} // namespace
} // namespace tenfold::boardtest
