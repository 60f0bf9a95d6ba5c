// The board controller's side of winning and losing: the board-fail check on a quiet board with a
// stack waiting outside a full column, the level advance after a win with its loop past the last
// level, the coin balance, and the second chance that clears the two rows nearest the shooter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/assets/AssetRegistry.h"
#include "rules/coins/Coin.h"
#include "scenes/FlowScenes.h"
#include "tools/InvariantChecker.h"
#include "ui/HudFixture.h"

namespace tenfold::boardtest {
namespace {

constexpr double kFrame = 1.0 / 120;
constexpr double kFourPauses = 0.8;
constexpr const char* kFailLine = "fail Condition Met";

// Column x filled from row 0 to the far end with single coins of two alternating colours, so that
// no three of a colour touch.
void FillColumn(BoardFixture& f, int x)
{
    for (int y = 0; y < 6; ++y) f.Place(x, y, (x + y) % 2 ? 2 : 3, 1);
}

// Runs until the stack has reached its waiting place outside the full column; returns that time.
double ArriveOutside(HudFixture& f, const Container& stack)
{
    EXPECT_TRUE(f.host.RunUntil([&] { return !stack.MovetowardsTargetCell; }, 5));
    EXPECT_TRUE(stack.isOutofGrid);
    return f.engine().time();
}

TEST(BoardFail, AStackWaitingOnAQuietBoardLosesAfterFourPausesAndLogsOnce)
{
    HudFixture f({Target(1, 1)});
    FillColumn(f, 2);
    FillColumn(f, 3);
    // Two stacks wait, each running its own check; only one declares the loss.
    Container* first = f.Fire(2, 1, 1);
    f.Fire(3, 1, 1);
    const double quiet = ArriveOutside(f, *first);
    EXPECT_TRUE(f.gm->checkgridFail());
    ASSERT_TRUE(f.host.RunUntil([&] { return f.gm->isGameFail; }, 3));
    const double lost = f.engine().time() - quiet;
    EXPECT_GE(lost, kFourPauses - 1e-6);
    EXPECT_LE(lost, kFourPauses + 6 * kFrame);
    EXPECT_EQ(f.hud->FailID, 0);
    EXPECT_TRUE(f.Fail().is_PanelActive);
    EXPECT_EQ(f.Fail().FailID, 0);
    f.host.RunFor(2);
    EXPECT_EQ(f.log().Count(kFailLine), 1);
}

TEST(BoardFail, TheCheckWaitsForTheBoardToBeReadyAndCountsFromThere)
{
    HudFixture f({Target(1, 1)});
    FillColumn(f, 2);
    // A completed stack still flying to its counter holds the check up.
    f.gm->CarrierStarted();
    const Container* stack = f.Fire(2, 1, 1);
    ArriveOutside(f, *stack);
    f.host.RunFor(1.5);
    EXPECT_FALSE(f.gm->isGameFail);
    f.gm->CarrierLanded(-1);
    const double ready = f.engine().time();
    ASSERT_TRUE(f.host.RunUntil([&] { return f.gm->isGameFail; }, 3));
    EXPECT_GE(f.engine().time() - ready, kFourPauses - 1e-6);
    EXPECT_LE(f.engine().time() - ready, kFourPauses + 6 * kFrame);
}

TEST(BoardFail, EveryTenInFlightHoldsTheCheckNotOnlyTheFirst)
{
    HudFixture f({Target(1, 2)});
    FillColumn(f, 2);
    f.gm->CarrierStarted();
    f.gm->CarrierStarted();
    const Container* stack = f.Fire(2, 1, 1);
    ArriveOutside(f, *stack);
    f.gm->CarrierLanded(-1);
    f.host.RunFor(2);
    EXPECT_FALSE(f.gm->isGameFail) << "a second ten still flies";
    f.gm->CarrierLanded(-1);
    EXPECT_TRUE(f.host.RunUntil([&] { return f.gm->isGameFail; }, 3));
}

TEST(BoardFail, TheCheckWaitsWhileAMergeOrAStackOnTheBoardIsBusy)
{
    // Each hold-up is set before the stack arrives outside and kept for longer than four pauses.
    const struct {
        const char* name;
        void (*hold)(GridManager&, Container& busy, bool on);
    } cases[] = {
        {"a merge group started and not finished",
         [](GridManager& gm, Container& busy, bool on) {
             if (on)
                 gm.merges().MarkStarted(std::make_shared<PossibleListData>(PossibleListData{{&busy}}));
             else
                 while (!gm.CurrentlyMerging.empty()) gm.merges().EndGroup(gm.CurrentlyMerging.front());
         }},
        {"the board being packed", [](GridManager& gm, Container&, bool on) { gm.merges().HoldPackingStart(on); }},
        {"a stack exchanging coins", [](GridManager&, Container& busy, bool on) { busy.is_Sorting = on; }},
        {"a stack in a merge", [](GridManager&, Container& busy, bool on) { busy.isMerging = on; }},
        {"a stack completing", [](GridManager&, Container& busy, bool on) { busy.iscompleted_Container = on; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HudFixture f({Target(1, 1)});
        FillColumn(f, 2);
        Container* busy = f.Place(0, 5, 1, 2);
        c.hold(*f.gm, *busy, true);
        const Container* stack = f.Fire(2, 1, 1);
        ArriveOutside(f, *stack);
        f.host.RunFor(1.5);
        EXPECT_FALSE(f.gm->isGameFail);
        c.hold(*f.gm, *busy, false);
        const double ready = f.engine().time();
        ASSERT_TRUE(f.host.RunUntil([&] { return f.gm->isGameFail; }, 3));
        EXPECT_GE(f.engine().time() - ready, kFourPauses - 1e-6);
        EXPECT_LE(f.engine().time() - ready, kFourPauses + 6 * kFrame);
        EXPECT_EQ(f.log().Count(kFailLine), 1);
    }
}

TEST(BoardFail, AWonLevelIsNeverLost)
{
    HudFixture f({Target(1, 1)});
    FillColumn(f, 2);
    const Container* stack = f.Fire(2, 1, 1);
    ArriveOutside(f, *stack);
    // The last target is met while the stack still waits.
    f.Land(0);
    EXPECT_TRUE(f.gm->isGameWin);
    f.host.RunFor(2);
    EXPECT_FALSE(f.gm->isGameFail);
    EXPECT_EQ(f.log().Count(kFailLine), 0);
    EXPECT_FALSE(f.Fail().is_PanelActive);
    EXPECT_TRUE(f.Win().is_PanelActive);
}

TEST(BoardFail, NoStackWaitingMeansNoLoss)
{
    HudFixture f({Target(1, 1)});
    for (int y = 1; y < 6; ++y) f.Place(2, y, y % 2 ? 2 : 3, 1);
    const Container* stack = f.Fire(2, 1, 1);
    ASSERT_TRUE(f.host.RunUntil([&] { return !stack->MovetowardsTargetCell; }, 5));
    EXPECT_FALSE(stack->isOutofGrid) << "the last cell took it";
    f.host.RunFor(2);
    EXPECT_FALSE(f.gm->isGameFail);
}

// Clearing two rows takes the twelve first cells of the board, the stacks standing on them and
// the stacks queued outside them; the stacks beyond stay where they are.
// The cleared stacks do not vanish in one frame: their coins shrink away where they stood.
TEST(SecondChance, TheClearedStacksShrinkAwayInsteadOfVanishing)
{
    HudFixture f({Target(1, 1)});
    for (int x = 0; x < 6; ++x) f.Place(x, 0, x % 2 ? 2 : 3, 3);
    f.gm->CleanUp2Rows();
    f.host.Step();
    EXPECT_FALSE(f.Cell(0, 0)->ObjPlaced) << "the cell is free at once";
    const auto shrinking = [&] {
        int coins = 0;
        float scale = 0;
        for (const Coin* coin : f.engine().FindObjectsOfType<Coin>()) {
            const tf::Transform* parent = coin->transform().parent();
            if (!parent || parent->gameObject().name != "ClearedStack") continue;
            ++coins;
            scale = std::max(scale, parent->localScale().x);
        }
        return std::pair{coins, scale};
    };
    const auto [shownCoins, shownScale] = shrinking();
    EXPECT_EQ(shownCoins, 18) << "six stacks of three coins";
    EXPECT_GT(shownScale, 0.5f);
    f.host.RunFor(0.3);
    EXPECT_LT(shrinking().second, 0.8f * shownScale);
    f.host.RunFor(0.15);
    EXPECT_EQ(shrinking().first, 0) << "gone once the shrinking has played";
}

TEST(SecondChance, CleanUp2RowsClearsTwelveCellsAndTheWaitingStacks)
{
    HudFixture f({Target(1, 1)});
    // Rows 0 to 2 taken in every column and column 4 full, in a checkerboard of two colours.
    for (int x = 0; x < 6; ++x)
        if (x == 4)
            FillColumn(f, x);
        else
            for (int y = 0; y < 3; ++y) f.Place(x, y, (x + y) % 2 ? 2 : 3, 1);
    const tf::Ref<Container> waiting(f.Fire(4, 1, 1));
    ArriveOutside(f, *waiting);
    ASSERT_TRUE(f.host.RunUntil([&] { return f.gm->isGameFail; }, 3));
    f.host.RunFor(1);
    ASSERT_FALSE(f.hud->ingamepanel->activeSelf()) << "the fail panel hides the HUD";

    f.gm->CleanUp2Rows();
    f.host.Step();
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 2; ++y) {
            EXPECT_FALSE(f.Cell(x, y)->ObjPlaced) << x << ", " << y;
            EXPECT_FALSE(f.Cell(x, y)->isPosLocked) << x << ", " << y;
        }
        EXPECT_TRUE(f.Cell(x, 2)->ObjPlaced) << "row 2 of column " << x << " stays";
    }
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(f.Cell(4, 0)->NextInWaiting.empty());
    EXPECT_FALSE(f.gm->checkgridFail());
    EXPECT_FALSE(f.gm->isGameFail);
    EXPECT_FALSE(f.gm->isGameWin);
    EXPECT_TRUE(f.hud->ingamepanel->activeSelf());
    EXPECT_TRUE(f.Win().gameObject().activeSelf());
    EXPECT_TRUE(f.Fail().gameObject().activeSelf());
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 6u + 3u) << "row 2 and column 4 beyond it";
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");

    // The next stack shot into the column lands on the freed cells, below those left standing.
    const Container* next = f.Fire(4, 1, 1);
    ASSERT_TRUE(f.host.RunUntil([&] { return !next->MovetowardsTargetCell; }, 5));
    EXPECT_EQ(next->CurrentCellbase.get(), f.Cell(4, 1));
}

TEST(LevelAdvance, TheLevelNumbersGoUpAndLoopPastTheLast)
{
    struct Case {
        int levels, loopFrom, levelNo, expected;
    };
    // A loop start outside the level list (refused in shipped content) loops within it.
    const Case cases[] = {{3, 2, 1, 2}, {3, 2, 2, 3}, {3, 2, 3, 2}, {6, 5, 6, 5},
                          {1, 1, 1, 1}, {3, 0, 3, 1}, {3, 7, 3, 3}, {3, 1, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelNo) + " of " + std::to_string(c.levels));
        BoardSetup setup;
        setup.levels.assign(static_cast<size_t>(c.levels), LevelData{12, 100, {}, {}, {}});
        setup.levelNo = c.levelNo;
        HudFixture f({}, setup);
        f.gm->GameData.Loop_Level_From = c.loopFrom;
        f.levelShowNo.Set(c.levelNo + 10);
        tf::SharedInt& home = tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus);
        home.Set(2);
        f.gm->LevelCompleted();
        EXPECT_EQ(f.levelNo.Get(), c.expected);
        EXPECT_EQ(f.levelShowNo.Get(), c.levelNo + 11) << "the shown number never loops";
        EXPECT_EQ(home.Get(), 0);
        // Without the scene loader the map is asked of the engine directly; it has none here.
        EXPECT_EQ(f.log().Count("Scene 1 is not registered"), 1);
    }
}

TEST(LevelAdvance, AddCoinsAddsWhatItIsGiven)
{
    HudFixture f({});
    f.coins.Set(120);
    for (int amount : {0, 30, -50}) f.gm->AddCoins(amount);
    EXPECT_EQ(f.coins.Get(), 100);
}

} // namespace
} // namespace tenfold::boardtest
