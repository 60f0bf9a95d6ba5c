// The game scene's HUD and completion set-up: the target counters built at scene start, the
// effects completion uses, and a level played through the real input path to its win, with the
// invariant checker watching every frame.
#include <gtest/gtest.h>

#include "platform/assets/SharedInt.h"
#include "platform/core/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"
#include "tools/InvariantChecker.h"
#include "ui/BoardFraming.h"
#include "ui/CanvasManager.h"
#include "ui/PanelControl.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeColor;
using testing::PreBoard;
using testing::Target;
using testing::Weight;

class GameHudTest : public GameSceneFixture {
protected:
    CanvasManager& hud() { return *engine().FindObjectOfType<CanvasManager>(); }
    InvariantChecker& checker() { return *engine().FindObjectOfType<InvariantChecker>(); }

    // Picks up the waiting piece, drags it over column x and lets go.
    void ShootInto(int x)
    {
        ASSERT_TRUE(RunUntilWaiting());
        Press(540);
        DragTo(ColumnX(x));
        Release();
    }
};

// The caption is placed again only when the preview moves: every change of the screen's shape
// must still bring it over the preview.
TEST_F(GameHudTest, TheNextPieceCaptionFollowsThePreviewAsTheScreenChanges)
{
    Load();
    const tf::GameObject* caption = engine().FindObject("NextCaption");
    ASSERT_NE(caption, nullptr);
    const struct {
        int width, height;
    } screens[] = {{1080, 1920}, {1920, 1080}, {720, 1600}, {1080, 1920}};
    for (const auto& s : screens) {
        engine().input().SetScreenSize(s.width, s.height);
        host.RunFor(0.1);
        const BoardFraming* framing = engine().FindObjectOfType<BoardFraming>();
        const tf::Canvas* canvas = tf::Canvas::RootOf(*caption);
        ASSERT_TRUE(framing && canvas);
        const float scale = canvas->scaleFactor();
        const tf::Vec2 at = caption->GetComponent<tf::RectTransform>()->anchoredPosition();
        EXPECT_NEAR(at.x, framing->nextTop.x / scale, 0.01f) << s.width << "x" << s.height;
        EXPECT_NEAR(at.y, framing->nextTop.y / scale + 4, 0.01f) << s.width << "x" << s.height;
    }
}

TEST_F(GameHudTest, TheHudShowsOneCounterPerTargetAndTheCoinTotal)
{
    content.Game.All_Level_Targets[0].TargetCoins = {Target(3, 2), Target(-1, 1)};
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(250);
    Load();
    GridManager& board = gm();
    ASSERT_TRUE(board.CanvasManager);
    EXPECT_EQ(board.CanvasManager.get(), &hud());
    EXPECT_EQ(hud()._GridManager.get(), &board);
    ASSERT_EQ(hud().allTargets.size(), 2u);
    EXPECT_EQ(hud().allTargets[0]->ColorTypeNeeded, 3);
    EXPECT_EQ(hud().allTargets[0]->CountRemaining, 2);
    EXPECT_EQ(hud().allTargets[1]->ColorTypeNeeded, -1);
    EXPECT_EQ(hud().levelNoText->text, "Level 1");
    host.Step();
    EXPECT_EQ(hud().totalCoinsText->text, "250");
    EXPECT_TRUE(hud().BasicItems_Container->activeSelf()) << "shown when play begins";
    EXPECT_TRUE(board.smokeEffect);
    EXPECT_TRUE(board.StarTrail);
    EXPECT_EQ(checker()._gridManager.get(), &board);
    EXPECT_EQ(checker().checkEveryFrame, kCheckInvariantsEveryFrame);
    EXPECT_EQ(InvariantChecker::Check(board), "") << "the dealt pieces' coins are counted";

    // Completed stacks fly to a point in the world that the camera shows on the counter.
    const TargetCoinStack& counter = *hud().allTargets[0];
    const tf::Vec3 goal = counter.FlyToPosition();
    const tf::Vec3 onScreen = tf::Camera::main()->WorldToScreenPoint(goal);
    const tf::Vec2 pivot = counter.gameObject().GetComponent<tf::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(onScreen.x, pivot.x, 1.0f);
    EXPECT_NEAR(onScreen.y, pivot.y, 1.0f);
    EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";
    EXPECT_GT(pivot.y, static_cast<float>(screenHeight()) * 0.75f) << "the counters stand along the top";
}

// Red stacks of 5 and 4 wait at the far end of column 2; every dealt stack is red (1 to 3 coins),
// so the first shot into column 2 makes a chain of three, which gathers ten or more on the top
// stack; its ten fly to the red counter and the level is won.
TEST_F(GameHudTest, AShotThatCompletesATenCountsItsTargetDownAndWins)
{
    LevelData& level = content.Game.All_Level_Targets[0];
    level.AllowedColors = {Weight(1, 1)};
    level.AllPreBoardDatas = {PreBoard(2, 5, 1, 5), PreBoard(2, 4, 1, 4)};
    level.TargetCoins = {Target(1, 1)};
    Load();
    checker().checkEveryFrame = true;
    ShootInto(2);
    ASSERT_TRUE(host.RunUntil([this] { return hud().Winpanel->is_PanelActive; }, 10));
    EXPECT_TRUE(gm().isGameWin);
    EXPECT_TRUE(hud().allTargets[0]->isCompleted);
    EXPECT_TRUE(hud().checkTargets());
    EXPECT_EQ(gm().coinTally.goneWithTens, 10);
    EXPECT_TRUE(BoardStill());
    EXPECT_FALSE(gm().TargetsMoving());
    EXPECT_EQ(checker().violation, "");
    EXPECT_EQ(InvariantChecker::Check(gm()), "");
}

} // namespace
} // namespace tenfold
