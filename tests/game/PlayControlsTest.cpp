// The player's controls over a level: the settings pause it, a restart asks first and deals
// afresh, an undo goes back to the rest before the last shot, and a won level cannot be left
// around its win.
#include <gtest/gtest.h>

#include "config/AssetNames.h"
#include "game/LevelKeeper.h"
#include "platform/assets/SharedInt.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rules/stacks/Container.h"
#include "save/PlayerRecord.h"
#include "support/GameSceneFixture.h"
#include "ui/BackKey.h"
#include "ui/CanvasManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/PanelControl.h"
#include "ui/RecordPanel.h"
#include "ui/SettingUI.h"
#include "ui/SettingUIHolder.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::PreBoard;
using testing::Target;

// Plays whole levels in the game scene by clicking named buttons, sending keys and dragging
// pieces, then compares the board, the coin total and the saved record with worked values. A test
// first edits the level in `content`, then calls Load, waits for a piece in hand and shoots. The
// coin total lives in the asset registry and the player record in the save store, both outside the
// scene, so they carry over when a restart, an undo or a second Load rebuilds it. Time moves on
// only through the host's steps and runs.
class PlayControlsTest : public GameSceneFixture {
protected:
    // Runs before the test body, so the keeper is switched on before any Load builds the scene.
    PlayControlsTest() { LevelKeeper::SetEnabled(true); }

    // These accessors search the scene anew at every call, so they still find the right object
    // after a restart or an undo has replaced it. They dereference the result unchecked, so Load
    // has to come first.
    CanvasManager& hud() { return *engine().FindObjectOfType<CanvasManager>(); }
    SettingUI& settings() { return *engine().FindObjectOfType<SettingUI>(); }
    LevelKeeper& keeper() { return *engine().FindObjectOfType<LevelKeeper>(); }
    // Presses the button component directly, without a pointer position. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Click(const char* name)
    {
        tf::GameObject* obj = engine().FindObject(name);
        ASSERT_NE(obj, nullptr) << name;
        obj->GetComponent<tf::Button>()->Click();
    }
    // Returns right after the release, with the shot still in flight; a test that needs the board
    // at rest calls RunUntilWaiting next.
    void ShootInto(int x)
    {
        ASSERT_TRUE(RunUntilWaiting());
        Press(540);
        DragTo(ColumnX(x));
        Release();
    }
    // Comparing two of these lists covers the number of stacks and their order as well as the
    // positions, so a stack that appears or vanishes shows up too.
    std::vector<tf::Vec3> StackPositions()
    {
        std::vector<tf::Vec3> at;
        for (const Container* c : engine().FindObjectsOfType<Container>()) at.push_back(c->transform().position());
        return at;
    }
    // A shot into column 2 lands beside the two red stacks and completes the only target.
    void OneShotWins()
    {
        // The board holds 4 + 4 = 8 coins of colour 0, and pieces come in that colour only, so the
        // shot supplies what is missing for the one ten. One of five pieces is shot, which leaves
        // four and makes the payout 100 + 4.
        LevelData& level = content.Game.All_Level_Targets[0];
        level.Total_No_Puzzles_Allowed = 5;
        level.Reward_Amound = 100;
        level.TargetCoins = {Target(0, 1)};
        level.AllowedColors = {testing::Weight(0, 1)};
        level.AllPreBoardDatas = {PreBoard(2, 5, 0, 4), PreBoard(3, 5, 0, 4)};
    }
};

TEST_F(PlayControlsTest, OpenSettingsPauseTheLevelAndADragFiresNothing)
{
    Load();
    ShootInto(1);
    // A shot in flight: nothing of it moves while the settings are open.
    host.StepFrames(3);
    Click(kSettingsButtonObject);
    ASSERT_TRUE(engine().playPaused());
    const std::vector<tf::Vec3> before = StackPositions();
    // Remembered now, so that after the drag the test can tell that no other piece was offered
    // meanwhile.
    const PieceController* offered = waiting();
    host.RunFor(2);
    EXPECT_EQ(StackPositions(), before) << "the board changed under the open settings";

    // A drag under the open settings fires nothing.
    Press(540);
    MoveBy(200);
    MoveBy(200);
    Release();
    host.RunFor(1);
    EXPECT_EQ(waiting(), offered);
    EXPECT_FALSE(input().isDragging);

    // The same button closes the settings again.
    Click(kSettingsButtonObject);
    EXPECT_FALSE(engine().playPaused());
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_NE(StackPositions(), before) << "play goes on once they close";
}

TEST_F(PlayControlsTest, RestartAsksFirstThenDealsAfreshForNothing)
{
    Load();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(40);
    ShootInto(1);
    ASSERT_TRUE(RunUntilWaiting());
    // Read after one shot, so it lies below the level's full count and the reset further down can
    // be told from no change.
    const int left = gm().Puzzles_remaining;
    // The Ref turns false once its GridManager is destroyed, so it shows whether the scene was
    // rebuilt.
    const tf::Ref<GridManager> board(&gm());

    Click(kSettingsButtonObject);
    Click(kRestartButtonObject);
    ConfirmDialog& dialog = *hud().confirm;
    ASSERT_TRUE(dialog.IsOpen());
    Click(kConfirmNoButtonObject);
    host.Step();
    EXPECT_TRUE(board) << "cancelled: the level goes on";
    EXPECT_EQ(gm().Puzzles_remaining, left);

    Click(kRestartButtonObject);
    Click(kConfirmYesButtonObject);
    host.Step();
    EXPECT_FALSE(board);
    EXPECT_FALSE(engine().playPaused());
    // One frame after the reload no piece has been dealt yet, so the count is still the full one;
    // dealing the first piece would lower it by one.
    EXPECT_EQ(gm().Puzzles_remaining, content.Game.All_Level_Targets[0].Total_No_Puzzles_Allowed);
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 40) << "a restart costs nothing";
}

TEST_F(PlayControlsTest, UndoRestoresTheExactRestBeforeTheLastShot)
{
    Load();
    ASSERT_TRUE(RunUntilWaiting());
    // The same extra frame runs before the later Capture, so both snapshots are taken at the same
    // point of the rest.
    host.Step();
    const std::optional<LevelState> start = gm().Capture();
    ASSERT_TRUE(start);
    EXPECT_FALSE(keeper().CanUndo()) << "no shot yet";

    ShootInto(2);
    EXPECT_FALSE(keeper().CanUndo()) << "none while the shot plays";
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    ASSERT_TRUE(keeper().CanUndo());
    ASSERT_TRUE(keeper().Undo());
    host.Step();
    // The goal panel holds back the first piece for more than two seconds, so a limit of one
    // second passes only if it is skipped.
    ASSERT_TRUE(RunUntilWaiting(1)) << "an undo goes on at once, without the goal panel";
    host.Step();
    std::optional<LevelState> back = gm().Capture();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->undosUsed, 1);
    EXPECT_EQ(keeper().UndosLeft(), LevelData::kDefaultUndos - 1);
    // The count of undos used is meant to survive the undo, 1 against 0 at the start. It is
    // cleared so that the dumps compare everything else.
    back->undosUsed = 0;
    EXPECT_EQ(back->ToJson().dump(), start->ToJson().dump()) << "the same board, piece in hand and pieces to come";

    // Spent, they are gone for this level.
    for (int i = 1; i < LevelData::kDefaultUndos; ++i) {
        ShootInto(3);
        ASSERT_TRUE(RunUntilWaiting());
        host.Step();
        ASSERT_TRUE(keeper().Undo());
        host.Step();
        ASSERT_TRUE(RunUntilWaiting(1));
    }
    // One more shot gives the keeper something to take back, so the refusal comes from the spent
    // count and not from a missing shot.
    ShootInto(3);
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_EQ(keeper().UndosLeft(), 0);
    EXPECT_FALSE(keeper().Undo());
}

TEST_F(PlayControlsTest, ALevelMayAllowAnotherNumberOfUndos)
{
    content.Game.All_Level_Targets[0].Undos = 1;
    Load();
    EXPECT_EQ(keeper().UndosLeft(), 1);
    ShootInto(2);
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    ASSERT_TRUE(keeper().Undo());
    host.Step();
    ASSERT_TRUE(RunUntilWaiting(1));
    // Shoots again for the same reason: without a shot CanUndo would be false anyway.
    ShootInto(2);
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_EQ(keeper().UndosLeft(), 0);
    EXPECT_FALSE(keeper().CanUndo());
}

TEST_F(PlayControlsTest, TheWinIsStoredWhenDecidedAndBackDuringTheFlightLeadsThroughIt)
{
    OneShotWins();
    Load();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(10);
    ShootInto(2);
    // This turns true before isGameWin does, which opens the window in which the back key is
    // pressed.
    ASSERT_TRUE(host.RunUntil([this] { return gm().TargetsAllOnTheirWay(); }, 10));
    ASSERT_FALSE(hud().Winpanel->is_PanelActive) << "the ten is still flying";
    // The back gesture while the winning ten flies: not around the win.
    host.Key(BackKey::kEscape);
    host.Step();
    EXPECT_EQ(engine().activeSceneIndex(), kGameSceneIndex);
    ASSERT_TRUE(host.RunUntil([this] { return gm().isGameWin; }, 5));
    // Stored the moment it was decided: the whole reward and the next level, before any panel.
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 10 + 100 + 4);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 1) << "one level: play loops back to it";
    EXPECT_EQ(hud().ShownCoins(), 10) << "the count-up shows the reward coming in";
    // The back gesture was kept: the panel goes on to the map by itself, paying nothing twice.
    ASSERT_TRUE(host.RunUntil([this] { return log().Contains("Scene 1 is not registered"); }, 15));
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 10 + 100 + 4);
}

TEST_F(PlayControlsTest, TapsSkipTheWinPanelAndTheCountUpPayingTheWholeRewardOnce)
{
    OneShotWins();
    Load();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(10);
    ShootInto(2);
    ASSERT_TRUE(host.RunUntil([this] { return hud().Winpanel->is_PanelActive; }, 10));
    const double opened = engine().time();
    Tap();
    EXPECT_TRUE(hud().nextused) << "the first tap goes on as Next";
    EXPECT_TRUE(hud().CountingUp());
    Tap();
    EXPECT_FALSE(hud().CountingUp()) << "the second shows the whole reward at once";
    EXPECT_EQ(hud().ShownCoins(), 10 + 100 + 4);
    ASSERT_TRUE(host.RunUntil([this] { return log().Contains("Scene 1 is not registered"); }, 5));
    // Timed from the panel's opening, so waiting out the panel or the count-up would overrun the
    // limit.
    EXPECT_LT(engine().time() - opened, 0.5) << "two taps, and the map is on its way";
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 10 + 100 + 4);
}

TEST_F(PlayControlsTest, TheRecordCountsAWinOnceAndALossBreaksTheRun)
{
    OneShotWins();
    content.Game.All_Level_Targets[0].stars = {2, 4};
    // Saved before Load. The streak equals the best one, so a single win has to raise both from 2
    // to 3.
    PlayerRecord before;
    before.played = 4;
    before.won = 3;
    before.streak = 2;
    before.bestStreak = 2;
    before.Save(engine().saveStore());
    Load();
    ShootInto(2);
    ASSERT_TRUE(host.RunUntil([this] { return hud().Winpanel->is_PanelActive; }, 10));
    host.RunFor(1);
    PlayerRecord r = PlayerRecord::Load(engine().saveStore());
    EXPECT_EQ(r.played, 5);
    EXPECT_EQ(r.won, 4);
    EXPECT_EQ(r.tens, 1);
    EXPECT_EQ(r.streak, 3);
    EXPECT_EQ(r.bestStreak, 3);
    EXPECT_EQ(PlayerRecord::BestStars(engine().saveStore(), 1), 3) << "four pieces left: three stars";
    // Gives the panel time to light its stars before their colours are read.
    host.RunFor(3);
    ASSERT_EQ(hud().Winpanel->Stars.size(), 3u);
    for (const tf::Ref<tf::Image>& star : hud().Winpanel->Stars)
        EXPECT_EQ(star->color, PanelControl::kStarLit) << "the win panel lights the three";
    EXPECT_EQ(r.stars, 3);
    // A later, poorer win never lowers the best, and adds nothing to the stars collected.
    EXPECT_EQ(PlayerRecord::RaiseBestStars(engine().saveStore(), 1, 1), 0);
    EXPECT_EQ(PlayerRecord::BestStars(engine().saveStore(), 1), 3);

    // A level of one piece whose target it cannot meet: lost once, and the run is over.
    LevelData& level = content.Game.All_Level_Targets[0];
    level.Total_No_Puzzles_Allowed = 1;
    // OneShotWins left colour 0 as the only one allowed, so a target of colour 5 stays open and
    // the single piece runs the level out.
    level.TargetCoins = {Target(5, 1)};
    level.AllPreBoardDatas = {};
    Load();
    ShootInto(0);
    ASSERT_TRUE(host.RunUntil([this] { return gm().isGameFail; }, 10));
    host.RunFor(1);
    r = PlayerRecord::Load(engine().saveStore());
    EXPECT_EQ(r.played, 6);
    EXPECT_EQ(r.won, 4);
    // The loss adds to the games played and clears the streak, while the wins and the best streak
    // stay as they were.
    EXPECT_EQ(r.streak, 0);
    EXPECT_EQ(r.bestStreak, 3);
    EXPECT_NEAR(r.WinRate(), 4.0 / 6, 1e-9);

    // The settings of the next level show it.
    Load();
    Click(kSettingsButtonObject);
    Click(kRecordButtonObject);
    const RecordPanel& panel = *engine().FindObjectOfType<RecordPanel>();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_NE(panel.lines->text.find("6"), std::string::npos) << panel.lines->text;
    // Four wins in six games are 66.7 percent, which the panel shows rounded to 67.
    EXPECT_NE(panel.lines->text.find("67"), std::string::npos) << "the win rate, " << panel.lines->text;
    Click(kRecordCloseButtonObject);
    EXPECT_FALSE(panel.IsOpen());
}

} // namespace
} // namespace tenfold
