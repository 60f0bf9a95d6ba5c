// The first-level tutorial: the first hint and the scripted deal at the start, the first hint ending
// with the first shot, the second hint over a dimmed screen with the controls locked once the first
// completed stack has reached its counter, and the continue button that unlocks and ends it for good.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/GameSignal.h"
#include "platform/assets/SharedBool.h"
#include "platform/core/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "support/GameSceneFixture.h"
#include "ui/CanvasManager.h"
#include "ui/OnboardingManager.h"
#include "ui/OnboardingOverlay.h"
#include "ui/SettingUIHolder.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {
namespace {

using testing::PreBoard;

constexpr int kPieces = 5;

// A tutorial whose first piece completes a ten: red 3 shot into column 2 lands under red 4 at
// (2, 5), beside red 3 at (3, 5). The level wants two red tens, so the first does not win it.
GameContent TutorialContent()
{
    GameContent content = testing::MakeTestContent();
    LevelData& level = content.Game.All_Level_Targets[0];
    level.Total_No_Puzzles_Allowed = kPieces;
    TargetCoinData red;
    red.CoinTypeNeeded = testing::MakeColor(0);
    red.Count = 2;
    level.TargetCoins = {red};

    OnboardingData first;
    first.ShapeToSpawn = testing::MakeShape("TutorialFirst", 0, 1, 0);
    first.CoinsData = {{0, 3}};
    OnboardingData second;
    second.ShapeToSpawn = testing::MakeShape("TutorialSecond", 0, 1, 0);
    second.CoinsData = {{4, 1}};
    content.Tutorial.AllShapes = {first, second};
    content.Tutorial.AllPreBoardDatas = {PreBoard(2, 5, 0, 4), PreBoard(3, 5, 0, 3)};
    return content;
}

// The game scene as the game assembles it: with the tutorial overlay while the tutorial is not done.
void BuildTutorialScene(tf::Engine& engine, const GameContent& content) { BuildGameScene(engine, content); }

class OnboardingTest : public testing::GameSceneFixture {
protected:
    OnboardingTest() { content = TutorialContent(); }

    void Start(bool tutorialDone = false)
    {
        engine().random().Seed(kSeed);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(tutorialDone);
        tf::AssetRegistry::Int(kLevelNoAsset).Set(1);
        const auto shared = std::make_shared<const GameContent>(content);
        engine().RegisterScene(kGameSceneIndex, kGameSceneName,
                               [shared](tf::Engine& e) { BuildTutorialScene(e, *shared); });
        engine().LoadSceneNow(kGameSceneIndex);
        host.Step();
    }

    OnboardingManager& tutorial() { return *engine().FindObjectOfType<OnboardingManager>(); }
    bool Shown(const tf::Ref<tf::GameObject>& obj) { return obj && obj->activeSelf(); }
    float Dim() { return tutorial().Target_black_BG->color.a; }
    bool Done() { return tf::AssetRegistry::Bool(kOnboardingStatusAsset).Get(); }
    tf::GameSignal& MergeComplete() { return tf::AssetRegistry::Signal(kMergeCompleteSignal); }
    tf::GameObject& Basics() { return *engine().FindObjectOfType<CanvasManager>()->BasicItems_Container; }

    // Shoots the piece in play into column x.
    void Shoot(int x)
    {
        Press(540);
        DragTo(ColumnX(x));
        Release();
    }

    // Taps the continue button where it shows on screen.
    void TapContinue()
    {
        const tf::Vec2 at = tutorial().Button->GetComponent<tf::RectTransform>()->ScreenPosition();
        host.PointerPress(at);
        host.Step();
        host.PointerRelease(at);
        host.Step();
    }

    // From the start to the second hint fully shown.
    void PlayToSecondHint()
    {
        Shoot(2);
        ASSERT_TRUE(host.RunUntil([this] { return MergeComplete().raiseCount() > 0; }, 10));
        ASSERT_TRUE(host.RunUntil([this] { return Shown(tutorial().Button); }, 1));
    }
};

TEST_F(OnboardingTest, TheFirstHintShowsAndTheScriptedDealStarts)
{
    Start();
    OnboardingManager& t = tutorial();
    EXPECT_TRUE(Shown(t.Info_1));
    EXPECT_TRUE(Shown(t.Hand_Animation));
    EXPECT_FALSE(Shown(t.Info_2));
    EXPECT_FALSE(Shown(t.text));
    EXPECT_FALSE(Shown(t.Button));
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
    EXPECT_FALSE(Basics().activeSelf()) << "the HUD's basic items wait for the first shot";

    EXPECT_EQ(log().Count("Onboarding Items"), 1) << "dealt once";
    ASSERT_NE(waiting(), nullptr);
    EXPECT_EQ(waiting()->allContainers[0]->CoinData.Coin_Color_Id, 0);
    EXPECT_EQ(waiting()->allContainers[0]->CoinData.Coin_Amount, 3);
    ASSERT_TRUE(dealer().ShapeinHold);
    EXPECT_EQ(dealer().ShapeinHold->allContainers[0]->CoinData.Coin_Color_Id, 4);
    EXPECT_EQ(gm().Puzzles_remaining, kPieces - 1) << "the piece in hold is not counted off before it is in play";
    ASSERT_TRUE(Cell(2, 5)->ObjPlaced);
    EXPECT_EQ(Cell(2, 5)->ObjPlaced->CoinData.Coin_Amount, 4);
}

TEST_F(OnboardingTest, OpenSettingsStandOverTheTutorialCardAndAnswerTouchesThere)
{
    Start();
    tf::Button& settings = *engine().FindObject(kSettingsButtonObject)->GetComponent<tf::Button>();
    tf::GameObject& haptic = *engine().FindObject(kHapticButtonObject);
    const tf::Canvas* hud = tf::Canvas::RootOf(haptic);
    const tf::Canvas* overlay = tf::Canvas::RootOf(*tutorial().Info_1);
    ASSERT_NE(hud, overlay);
    const auto drawnAfter = [this](const tf::Canvas* top, const tf::Canvas* below) {
        const std::vector<tf::Canvas*> order = tf::Canvas::InDrawOrder(engine());
        return std::find(order.begin(), order.end(), top) > std::find(order.begin(), order.end(), below);
    };
    ASSERT_TRUE(drawnAfter(overlay, hud));

    settings.Click();
    host.Step();
    EXPECT_TRUE(drawnAfter(hud, overlay)) << "the open settings are drawn over the tutorial's card";
    const tf::Vec2 at = haptic.GetComponent<tf::RectTransform>()->ScreenPosition();
    EXPECT_EQ(tf::UIEventSystem::current()->Raycast(at).button, haptic.GetComponent<tf::Button>());

    settings.Click();
    host.Step();
    EXPECT_TRUE(drawnAfter(overlay, hud)) << "shut, they go back under it";
}

TEST_F(OnboardingTest, TheHintsTeachTheRuleInTheContentsWordsAndLightTheTargets)
{
    content.Tutorial.DropHint = "Drop it by the reds: touching stacks of one colour merge";
    content.Tutorial.TargetsHint = "Tens count down the targets";
    content.Tutorial.DropColumn = 2;
    Start();
    OnboardingManager& t = tutorial();
    const auto says = [](const tf::Ref<tf::GameObject>& root, const std::string& words) {
        std::vector<tf::Text*> labels;
        root->GetComponentsInChildren<tf::Text>(labels, true);
        for (const tf::Text* label : labels)
            if (label->text == words) return true;
        return false;
    };
    EXPECT_TRUE(says(t.Info_1, content.Tutorial.DropHint));
    EXPECT_TRUE(says(t.text, content.Tutorial.TargetsHint));

    // The marker stands over the column where the first piece joins the reds, above its landing cell.
    host.Step();
    ASSERT_TRUE(Shown(t.DropMarker));
    const tf::Vec3 cell = tf::Camera::main()->WorldToScreenPoint(Cell(2, 4)->transform().position());
    const tf::Vec2 marker = t.DropMarker->GetComponent<tf::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(marker.x, cell.x, 2.0f);
    EXPECT_GT(marker.y, cell.y);
    EXPECT_LT(marker.y, cell.y + 0.06f * static_cast<float>(screenHeight()));

    // The second hint dims the board, not the target counters.
    PlayToSecondHint();
    const tf::Rect dimmed = t.Target_black_BG->gameObject().GetComponent<tf::RectTransform>()->ScreenRect();
    for (const TargetCoinStack* counter : engine().FindObjectsOfType<TargetCoinStack>()) {
        const tf::Rect r = counter->gameObject().GetComponent<tf::RectTransform>()->ScreenRect();
        EXPECT_GE(r.yMin(), dimmed.yMax()) << "a counter under the dimming";
    }
}

TEST_F(OnboardingTest, TheTutorialRunsItsTwoStepsAndEndsForGood)
{
    Start();
    OnboardingManager& t = tutorial();
    PieceController* second = dealer().ShapeinHold.get();

    // 1. The first shot ends the first hint and brings the HUD in.
    Shoot(2);
    EXPECT_FALSE(Shown(t.Info_1));
    EXPECT_FALSE(Shown(t.Hand_Animation));
    EXPECT_TRUE(Basics().activeSelf());
    EXPECT_FALSE(gm().LockControlsFor_Tutorial) << "the first shot alone does not lock";
    EXPECT_EQ(Dim(), 0);

    // 2. The ten reaches its counter; when the counter's punch ends the second hint starts.
    ASSERT_TRUE(host.RunUntil([this] { return MergeComplete().raiseCount() > 0; }, 10));
    EXPECT_EQ(engine().FindObjectOfType<CanvasManager>()->allTargets[0]->CountRemaining, 1);
    EXPECT_TRUE(gm().LockControlsFor_Tutorial);
    EXPECT_FALSE(Shown(t.Button)) << "the second hint waits for the screen to dim";
    host.RunFor(OnboardingManager::kDimSeconds);
    EXPECT_FLOAT_EQ(Dim(), OnboardingManager::kDimAlpha);
    EXPECT_TRUE(Shown(t.Info_2));
    EXPECT_TRUE(Shown(t.text));
    EXPECT_TRUE(Shown(t.Button));
    EXPECT_FALSE(Done());

    // The scripted next piece came into play, counted off once, but cannot be picked up.
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(waiting(), second);
    EXPECT_EQ(gm().Puzzles_remaining, kPieces - 2);
    Press(540);
    EXPECT_EQ(waiting(), second) << "locked: the touch picks nothing up";
    EXPECT_FALSE(input().isDragging);
    Release();

    // 3. Continue: unlocked, done, and the screen clears over half a second.
    TapContinue();
    EXPECT_TRUE(Done());
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
    EXPECT_FALSE(Shown(t.Info_2));
    EXPECT_FALSE(Shown(t.text));
    EXPECT_FALSE(Shown(t.Button));
    EXPECT_GT(Dim(), 0);
    host.RunFor(OnboardingManager::kClearSeconds);
    EXPECT_EQ(Dim(), 0);

    Press(540);
    EXPECT_TRUE(input().isDragging) << "the player has the piece again";
    EXPECT_EQ(input().currentObjectInMovement.get(), second);
    Release();

    // A later ten at the counter starts nothing once the tutorial is done.
    MergeComplete().Raise();
    host.RunFor(0.5);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(Shown(t.Button));
}

TEST_F(OnboardingTest, AfterTheTutorialTheStepsDoNothingAndContinueTwiceLeavesItClear)
{
    Start();
    PlayToSecondHint();
    OnboardingManager& t = tutorial();
    t.TapTo_Continue_Button();
    t.TapTo_Continue_Button();
    host.RunFor(OnboardingManager::kClearSeconds);
    EXPECT_TRUE(Done());
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);

    t.Info_1->SetActive(true);
    t.TurnOffSet_1();
    EXPECT_TRUE(Shown(t.Info_1)) << "the first step does nothing once the tutorial is done";
    t.TurnOnSet_2();
    host.RunFor(OnboardingManager::kDimSeconds);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(Shown(t.Button));
}

TEST_F(OnboardingTest, ContinueDuringTheDimmingKeepsTheSecondHintAway)
{
    Start();
    OnboardingManager& t = tutorial();
    t.TurnOnSet_2();
    host.StepFrames(10);
    t.TapTo_Continue_Button();
    host.RunFor(1);
    EXPECT_FALSE(Shown(t.Button));
    EXPECT_FALSE(Shown(t.Info_2));
    EXPECT_EQ(Dim(), 0);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
}

TEST_F(OnboardingTest, WithTheTutorialDoneTheOverlayShowsNothingAndDealsNothing)
{
    Start(true);
    OnboardingManager& t = tutorial();
    EXPECT_FALSE(Shown(t.Info_1));
    EXPECT_FALSE(Shown(t.Hand_Animation));
    EXPECT_FALSE(log().Contains("Onboarding Items"));
    t.TurnOnSet_2();
    host.RunFor(OnboardingManager::kDimSeconds);
    EXPECT_FALSE(gm().LockControlsFor_Tutorial);
    EXPECT_EQ(Dim(), 0);
}

TEST_F(OnboardingTest, AReloadedSceneLeavesNoListenerOfTheOldOverlayBehind)
{
    Start();
    tf::GameSignal& shoot = tf::AssetRegistry::Signal(kShootShapeSignal);
    const size_t listening = shoot.listenerCount();
    const size_t listeningToMerges = MergeComplete().listenerCount();
    engine().LoadSceneNow(kGameSceneIndex);
    host.Step();
    EXPECT_EQ(shoot.listenerCount(), listening);
    EXPECT_EQ(MergeComplete().listenerCount(), listeningToMerges);

    // The new overlay hears the shot.
    Shoot(2);
    EXPECT_FALSE(Shown(tutorial().Info_1));
}

} // namespace
} // namespace tenfold
