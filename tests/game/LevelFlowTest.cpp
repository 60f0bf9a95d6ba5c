// A level from its start to its end in the game scene: the goal panel that starts play, running
// out of pieces and the fail panel it opens, a last piece that wins instead, five more pieces
// bought with Play on, Retry, and the win panel's Next pressed through the interface.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/DebugKeys.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"
#include "ui/CanvasManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/GameHudLayout.h"
#include "ui/GoalIndicator.h"
#include "ui/PanelControl.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeColor;
using testing::PreBoard;
using testing::Target;
using testing::Weight;

constexpr double kFrame = 1.0 / 120;

class LevelFlowTest : public GameSceneFixture {
protected:
    CanvasManager& hud() { return *engine().FindObjectOfType<CanvasManager>(); }
    GoalIndicator& goal() { return *engine().FindObjectOfType<GoalIndicator>(); }

    // Loads the scene and runs its first frame only, in which the goal panel starts; returns the
    // time before that frame, from which the panel's first tween counts.
    double LoadFirstFrame()
    {
        engine().random().Seed(kSeed);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
        tf::AssetRegistry::Int(kLevelNoAsset).Set(1);
        RegisterGameScenes(engine(), content);
        engine().LoadSceneNow(kGameSceneIndex);
        const double before = engine().time();
        host.Step();
        return before;
    }

    tf::Button* Pressable(const char* name)
    {
        tf::GameObject* obj = engine().FindObject(name);
        tf::Button* button = obj ? obj->GetComponent<tf::Button>() : nullptr;
        return button && button->IsInteractable() ? button : nullptr;
    }
    bool RunUntilPressable(const char* name, double limit = 8)
    {
        return host.RunUntil([this, name] { return Pressable(name) != nullptr; }, limit);
    }

    // Picks up the waiting piece, drags it over column x and lets go.
    void ShootInto(int x)
    {
        ASSERT_TRUE(RunUntilWaiting());
        Press(540);
        DragTo(ColumnX(x));
        Release();
    }

    // One level of one piece whose target a single piece cannot meet.
    void OnePieceUnmetTarget()
    {
        LevelData& level = content.Game.All_Level_Targets[0];
        level.Total_No_Puzzles_Allowed = 1;
        level.TargetCoins = {Target(0, 1)};
    }
};

TEST_F(LevelFlowTest, TheGoalPanelShowsTheTargetsAndPlayBeginsWhenItHasGone)
{
    for (size_t targets : {0u, 2u}) {
        SCOPED_TRACE(std::to_string(targets) + " targets");
        LevelData& level = content.Game.All_Level_Targets[0];
        level.TargetCoins.assign(targets, Target(2, 3));
        level.AllPreBoardDatas = {PreBoard(4, 5, 1, 2)};
        const double started = LoadFirstFrame();
        EXPECT_EQ(goal().ItemIndi_Holder->childCount(), static_cast<int>(targets));
        EXPECT_EQ(goal().MOves_Left->text, "3");
        EXPECT_FALSE(dealer().NextShape);
        EXPECT_FALSE(hud().BasicItems_Container->activeSelf());
        EXPECT_FALSE(Cell(4, 5)->ObjPlaced);

        ASSERT_TRUE(host.RunUntil([this] { return static_cast<bool>(dealer().NextShape); }, 5));
        const double waited = engine().time() - started;
        EXPECT_GE(waited, 2.75 - 2 * kFrame);
        EXPECT_LE(waited, 2.75 + 8 * kFrame);
        EXPECT_TRUE(hud().BasicItems_Container->activeSelf());
        EXPECT_TRUE(dealer().ShapeinHold) << "the next piece is dealt with the first";
        EXPECT_EQ(gm().Puzzles_remaining, 2);
        EXPECT_EQ(hud().PuzzlePiece_Count_Text->text, goal().MOves_Left->text)
            << "the HUD counts the piece in hand, as the goal panel did";
        ASSERT_TRUE(Cell(4, 5)->ObjPlaced) << "the level's stacks are placed with the deal";
        EXPECT_EQ(Cell(4, 5)->ObjPlaced->CoinData.Coin_Amount, 2);

        host.RunFor(1);
        EXPECT_TRUE(tf::NearlyEqual(goal().Container->transform().localScale(), tf::Vec3::Zero()));
        EXPECT_NEAR(goal().Bg->alpha(), 0.0f, 1e-6);
    }
}

TEST_F(LevelFlowTest, RunningOutOfPiecesWithATargetOpenFailsOnceTheBoardHasSettled)
{
    OnePieceUnmetTarget();
    Load();
    const tf::Ref<GridManager> board(&gm());
    Tap();
    ASSERT_TRUE(host.RunUntil([this] { return log().Contains("No Pieces left"); }, 10));
    const double ranOut = engine().time();
    EXPECT_FALSE(gm().isGameFail);
    ASSERT_TRUE(host.RunUntil([this] { return gm().isGameFail; }, 5));
    // The board had settled when the dealer found no piece: three pauses of 0.5 s.
    EXPECT_GE(engine().time() - ranOut, 1.5 - kFrame);
    EXPECT_LE(engine().time() - ranOut, 1.5 + 8 * kFrame);
    EXPECT_EQ(hud().FailID, 1);
    EXPECT_TRUE(hud().FailPanel->is_PanelActive);
    EXPECT_FALSE(log().Contains("fail Condition Met"));
    const auto& played = static_cast<tf::LoggingHaptics&>(engine().haptics()).played();
    EXPECT_NE(std::find(played.begin(), played.end(), tf::HapticKind::Failure), played.end());

    // Retry reloads the game scene; without the scene loader, directly.
    ASSERT_TRUE(RunUntilPressable(kRetryButtonName));
    EXPECT_EQ(Pressable(kPlayOnButtonName), nullptr) << "no coins for five more pieces";
    Pressable(kRetryButtonName)->Click();
    host.Step();
    EXPECT_FALSE(board);
    EXPECT_EQ(engine().activeSceneIndex(), kGameSceneIndex);
    EXPECT_EQ(gm().Puzzles_remaining, 1) << "the level starts again from nothing";
}

TEST_F(LevelFlowTest, ALastPieceThatMeetsTheLastTargetWinsInstead)
{
    // Red stacks of 5 and 4 at the far end of column 2 and a red piece: the shot completes a ten.
    LevelData& level = content.Game.All_Level_Targets[0];
    level.Total_No_Puzzles_Allowed = 1;
    level.AllowedColors = {Weight(1, 1)};
    level.AllPreBoardDatas = {PreBoard(2, 5, 1, 5), PreBoard(2, 4, 1, 4)};
    level.TargetCoins = {Target(1, 1)};
    Load();
    ShootInto(2);
    ASSERT_TRUE(host.RunUntil([this] { return hud().Winpanel->is_PanelActive; }, 10));
    host.RunFor(3);
    EXPECT_TRUE(log().Contains("No Pieces left")) << "the dealer is asked for a next piece all the same";
    EXPECT_FALSE(gm().isGameFail);
    EXPECT_FALSE(hud().FailPanel->is_PanelActive);
    EXPECT_TRUE(gm().isGameWin);
}

// A level of three pieces whose first shot, into column 2, completes its only target.
void OneShotWins(GameContent& content)
{
    LevelData& level = content.Game.All_Level_Targets[0];
    level.Total_No_Puzzles_Allowed = 3;
    level.Reward_Amound = 20;
    level.AllowedColors = {Weight(1, 1)};
    level.AllPreBoardDatas = {PreBoard(2, 5, 1, 5), PreBoard(2, 4, 1, 4)};
    level.TargetCoins = {Target(1, 1)};
}

TEST_F(LevelFlowTest, AWinningShotDealsNoFurtherPieceAndPaysEveryPieceNeverShot)
{
    OneShotWins(content);
    Load();
    ShootInto(2);
    bool offered = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            offered = offered || waiting() != nullptr;
            return hud().Winpanel->is_PanelActive;
        },
        10));
    EXPECT_FALSE(offered) << "no piece can be picked up once the last target's ten is on its way";
    EXPECT_EQ(gm().Puzzles_remaining, 2);
    EXPECT_EQ(hud().RewardToPay(), 20 + 2) << "the two pieces never shot are paid";
}

TEST_F(LevelFlowTest, NextStoresTheWholeRewardWithTheNextLevelBeforeTheCountUp)
{
    OneShotWins(content);
    content.Game.All_Level_Targets.push_back(content.Game.All_Level_Targets[0]);
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(7);
    Load();
    ShootInto(2);
    ASSERT_TRUE(RunUntilPressable(kNextButtonName, 12));
    Pressable(kNextButtonName)->Click();
    // One frame holds the whole win: a game ended during the count-up keeps all of it.
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 7 + 22);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 2);
    host.Step();
    EXPECT_EQ(hud().totalCoinsText->text, "7") << "the count-up starts from the old total";
    ASSERT_TRUE(host.RunUntil([this] { return hud().totalCoinsText->text != "7"; }, 3));
    const int shown = std::stoi(hud().totalCoinsText->text);
    EXPECT_GT(shown, 7);
    EXPECT_LT(shown, 7 + 22) << "the coins are counted up one by one";
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 7 + 22);
    ASSERT_TRUE(host.RunUntil([this] { return log().Contains("Scene 1 is not registered"); }, 5));
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 7 + 22);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 2) << "advanced once";
}

TEST_F(LevelFlowTest, PlayOnAfterRunningOutChargesAndDealsFiveMorePieces)
{
    OnePieceUnmetTarget();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(600);
    Load();
    EXPECT_EQ(hud().PuzzlePiece_Count_Text->text, "1");
    Tap();
    ASSERT_TRUE(RunUntilPressable(kPlayOnButtonName, 10));
    EXPECT_EQ(hud().PuzzlePiece_Count_Text->text, "0") << "the last piece was shot";
    EXPECT_EQ(hud().FailPanel->playOnCostText->text, "500");
    Pressable(kPlayOnButtonName)->Click();
    // Asked once, with the price, before anything is spent; cancelling spends nothing.
    ASSERT_TRUE(hud().confirm && hud().confirm->IsOpen());
    EXPECT_NE(hud().confirm->question->text.find("500"), std::string::npos) << hud().confirm->question->text;
    engine().FindObject(kConfirmNoButtonObject)->GetComponent<tf::Button>()->Click();
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 600);
    EXPECT_TRUE(gm().isGameFail);
    Pressable(kPlayOnButtonName)->Click();
    engine().FindObject(kConfirmYesButtonObject)->GetComponent<tf::Button>()->Click();
    EXPECT_FALSE(hud().confirm->IsOpen());
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 100);
    EXPECT_FALSE(gm().isGameFail);
    EXPECT_EQ(gm().Puzzles_remaining, 4) << "five more, one of them now in play";
    ASSERT_NE(waiting(), nullptr);
    EXPECT_TRUE(dealer().ShapeinHold);
    EXPECT_TRUE(input().canMoveShape);
    EXPECT_EQ(input().currentObjectInMovement.get(), nullptr);
    EXPECT_FALSE(hud().FailPanel->is_PanelActive);
    EXPECT_TRUE(hud().ingamepanel->activeSelf());
    host.Step(); // the HUD draws the play state on its next frame
    EXPECT_EQ(hud().PuzzlePiece_Count_Text->text, "5");

    Tap();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(gm().Puzzles_remaining, 3);
    EXPECT_EQ(hud().PuzzlePiece_Count_Text->text, "4");
}

TEST_F(LevelFlowTest, KeyCOpensTheWinPanelWhoseNextButtonTakesATapAndLeavesForTheMap)
{
    content.Game.All_Level_Targets.push_back(content.Game.All_Level_Targets[0]);
    content.Game.All_Level_Targets[0].Reward_Amound = 20;
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(7);
    Load();
    auto& haptics = static_cast<tf::LoggingHaptics&>(engine().haptics());
    haptics.Clear();
    // The key is a debug key: on in every build for this test, whatever the build's default.
    const bool keysBefore = debug_keys::Enabled();
    debug_keys::Set(true);
    host.Key('C');
    host.Step();
    debug_keys::Set(keysBefore);
    EXPECT_TRUE(gm().isGameWin);
    EXPECT_TRUE(hud().Winpanel->is_PanelActive);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0], tf::HapticKind::HeavyImpact);

    ASSERT_TRUE(RunUntilPressable(kNextButtonName));
    const tf::Vec2 at = engine().FindObject(kNextButtonName)->GetComponent<tf::RectTransform>()->ScreenPosition();
    host.PointerPress(at);
    host.Step();
    host.PointerRelease(at);
    host.Step();
    EXPECT_TRUE(hud().nextused);
    // 20 for the level and one for each piece never shot: the one in play and the 22 to come.
    ASSERT_TRUE(host.RunUntil([this] { return log().Contains("Scene 1 is not registered"); }, 5));
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 7 + 23);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 2);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelShowNoAsset).Get(), 2);
}

} // namespace
} // namespace tenfold
