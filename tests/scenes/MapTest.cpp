// The level map: its icons and their looks, the first jump and the scrolls, the won-level
// sequence, the labels and the Play button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scenes/MapIcon.h"
#include "scenes/MapManager.h"

namespace tenfold::flowtest {
namespace {

// Opens the map scene without the boot flow and gives the tests ways to look at it. Tests with
// several cases build their own host for each case instead, and reset the asset registry each time
// because shared values outlive an engine.
class MapTest : public FlowFixture {
protected:
    // Opens the map on its own with the shared values set as a level end leaves them.
    void OpenMap(int levelNo, int homeStatus, int levels = 6, int loopFrom = 5)
    {
        // The content and the shared values must be in place before the load, since the map builds
        // its icons from them. The shown level number is not set here; a test that needs one sets
        // it before calling this.
        content = FlowContent(levels, loopFrom);
        Int(kLevelNoAsset).Set(levelNo);
        Int(kHomeStatusAsset).Set(homeStatus);
        RegisterFlowScenes(engine(), content);
        engine().LoadSceneNow(kMapSceneIndex);
        map = engine().FindObjectOfType<MapManager>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(map, nullptr);
    }

    MapIcon& Icon(int levelNo)
    {
        // Empty references are skipped. For a missing level the test is marked as failed and the
        // first icon is returned just to have a valid reference, so this must not be called on a
        // map without icons.
        for (const tf::Ref<MapIcon>& icon : map->IconsList)
            if (icon && icon->LevelNo == levelNo) return *icon;
        ADD_FAILURE() << "no icon for level " << levelNo;
        return *map->IconsList.front();
    }

    // Screen y of the icon's centre below the top of the map's viewport.
    float DepthBelowViewportTop(MapIcon& icon)
    {
        // World y grows upwards, so the depth is the viewport's top minus the icon's centre, and a
        // larger result means lower on the screen.
        const tf::Rect port = map->scrollview->viewport->WorldRect();
        return port.yMax() - icon.gameObject().GetComponent<tf::RectTransform>()->WorldRect().center().y;
    }

    int Logged(const char* text) { return log().Count(text); }
    int MediumHaptics()
    {
        // Only medium pulses are counted, so the light taps of button presses do not disturb the
        // result.
        int n = 0;
        for (tf::HapticKind k : haptics().played()) n += k == tf::HapticKind::MediumImpact ? 1 : 0;
        return n;
    }

    MapManager* map = nullptr;
};

TEST_F(MapTest, ShowsEveryLevelAndFourMoreRunsOfTheLoopedLevels)
{
    // A run goes from Loop_Level_From, counted from 1, to the last level; a loop start outside
    // the list loops within it.
    const struct {
        // The expected count is levels + 4 * (levels - loopFrom + 1), with loopFrom first brought
        // into the list. For 20 levels from 5 that is 20 + 4 * 16 = 84; for 3 levels from 5 the
        // start becomes 3, giving 3 + 4 * 1 = 7.
        int levels, loopFrom, icons;
    } cases[] = {{20, 5, 84}, {3, 2, 11}, {3, 3, 7}, {3, 1, 15}, {3, 5, 7}, {1, 0, 5}};
    for (const auto& c : cases) {
        tf::HeadlessHost own;
        // Shared values live in the registry and not in the engine, so without this reset one case
        // would see the numbers of the case before.
        tf::AssetRegistry::ResetAll();
        tf::AssetRegistry::Int(kLevelNoAsset).Set(1);
        RegisterFlowScenes(own.engine(), FlowContent(c.levels, c.loopFrom));
        own.engine().LoadSceneNow(kMapSceneIndex);
        const MapManager* m = own.engine().FindObjectOfType<MapManager>();
        ASSERT_NE(m, nullptr);
        SCOPED_TRACE(std::to_string(c.levels) + " levels looping from " + std::to_string(c.loopFrom));
        EXPECT_EQ(m->LevelInfosList.size(), static_cast<size_t>(c.icons));
        // This stops the test on a wrong count, because the loop below indexes the list up to the
        // expected number.
        ASSERT_EQ(m->IconsList.size(), static_cast<size_t>(c.icons));
        // Highest level first, in the list and in the content's column, so level 1 is at the bottom.
        const tf::Transform& column = *m->IconSpawnPos;
        for (int k = 0; k < c.icons; ++k) {
            // With 7 icons, index 0 holds level 7 and index 6 holds level 1. The next check ties
            // the same order to the children of the content, which decides where each icon is
            // placed.
            EXPECT_EQ(m->IconsList[static_cast<size_t>(k)]->LevelNo, c.icons - k);
            EXPECT_EQ(&column.GetChild(k)->gameObject(), &m->IconsList[static_cast<size_t>(k)]->gameObject());
        }
        EXPECT_EQ(m->IconsList.back()->Leveltext->text, "1");
    }
}

TEST_F(MapTest, IconsStartCompletedLockedOrSettledOnTheCurrentLevel)
{
    const struct {
        int home;
        // No frame is run after the load, so these are the starting looks. Only home status 1
        // shows the current level already lit; with 0 and 2 it starts locked and waits for the
        // sequence to light it.
        const char* currentLook;
    } cases[] = {{0, "locked"}, {1, "current"}, {2, "locked"}};
    for (const auto& c : cases) {
        tf::HeadlessHost own;
        tf::AssetRegistry::ResetAll();
        tf::AssetRegistry::Int(kLevelNoAsset).Set(3);
        tf::AssetRegistry::Int(kHomeStatusAsset).Set(c.home);
        RegisterFlowScenes(own.engine(), FlowContent(6, 5));
        own.engine().LoadSceneNow(kMapSceneIndex);
        const MapManager& m = *own.engine().FindObjectOfType<MapManager>();
        SCOPED_TRACE("home status " + std::to_string(c.home));
        for (const tf::Ref<MapIcon>& icon : m.IconsList) {
            const int n = icon->LevelNo;
            const std::string look = n < 3 ? "completed" : (n == 3 ? c.currentLook : "locked");
            EXPECT_EQ(icon->look(), look) << "level " << n;
            EXPECT_EQ(icon->IconData.isCompleted, n < 3);
            // The data marks level 3 as current even while its look is still locked: the flag says
            // where the player is, the look says what has been played so far.
            EXPECT_EQ(icon->IconData.isCurrent, n == 3);
            EXPECT_EQ(icon->Lock_Icon->activeSelf(), look == "locked") << "level " << n;
            EXPECT_EQ(icon->GlowEffect->activeSelf(), look == "current") << "level " << n;
            const char* sprite = look == "completed" ? kCompletedCircleSprite
                                 : look == "current" ? kCurrentCircleSprite
                                                     : kLockedCircleSprite;
            EXPECT_EQ(icon->Circle->sprite, sprite) << "level " << n;
            const char* font = look == "completed" ? kCompletedFont : look == "current" ? kCurrentFont : kLockedFont;
            EXPECT_EQ(icon->Leveltext->font, font) << "level " << n;
        }
        // With level 3 current, levels 1 and 2 are completed, so both the last completed number
        // and the count are 2.
        EXPECT_EQ(m.GetLastCompletedICon()->LevelNo, 2) << "the highest completed level";
        EXPECT_EQ(m.GetLastCompletedLevelsCount(), 2);
        EXPECT_EQ(m.GetCurrentICon()->LevelNo, 3);
    }
}

TEST_F(MapTest, AfterAWinTheFinishedIconCompletesTheViewScrollsAndTheNextLightsUpOnce)
{
    // Home status 0 is the arrival from a win: level 2 was just finished and level 3 is next.
    OpenMap(3, 0);
    MapIcon& done = Icon(2);
    MapIcon& next = Icon(3);
    // Before the start-up wait of 0.25 s and the 0.5 s punch nothing lights up.
    host.RunFor(0.7);
    EXPECT_EQ(Logged("Completed Level"), 1);
    EXPECT_EQ(next.look(), "locked");
    EXPECT_EQ(Logged("Showing Bar Fill"), 0);
    // The punch ends at 0.75 s and the 0.5 s scroll starts; the next icon lights up when it ends.
    host.RunFor(0.3);
    // One second has passed, which is halfway through the scroll that runs from 0.75 s to 1.25 s.
    EXPECT_EQ(done.look(), "completed");
    EXPECT_EQ(Logged("Showing Bar Fill"), 1);
    EXPECT_EQ(next.look(), "locked") << "the bar fill does not light the icon up ahead of the scroll";
    EXPECT_EQ(MediumHaptics(), 0);
    // This brings the time to 1.4 s, a little past the end of the scroll at 1.25 s.
    host.RunFor(0.4);
    EXPECT_EQ(next.look(), "current");
    EXPECT_TRUE(next.GlowEffect->activeSelf());
    // Two more seconds give a repeated update, confetti or pulse the time to show up in the counts
    // below.
    host.RunFor(2);
    EXPECT_EQ(Logged("Current Visual - Update"), 1);
    EXPECT_EQ(next.ConfettiEffect->playCount, 1) << "confetti once";
    EXPECT_EQ(MediumHaptics(), 1) << "one haptic pulse";
    EXPECT_TRUE(tf::NearlyEqual(next.CircleObject->transform().localScale(), tf::Vec3::One()))
        << "the punch ends where it started";
    EXPECT_EQ(done.ConfettiEffect->playCount, 0);
}

TEST_F(MapTest, WithoutAWinTheSameSequencePlaysWithoutConfettiOrHaptic)
{
    // Home status 2 plays the same steps as 0 and ends with the same looks; only the celebration
    // is left out.
    OpenMap(3, 2);
    host.RunFor(3);
    EXPECT_EQ(Icon(2).look(), "completed");
    EXPECT_EQ(Icon(3).look(), "current");
    EXPECT_EQ(Logged("Completed Level"), 1);
    EXPECT_EQ(Logged("Current Visual - Update"), 1);
    EXPECT_EQ(Icon(3).ConfettiEffect->playCount, 0);
    EXPECT_EQ(MediumHaptics(), 0);
}

TEST_F(MapTest, AfterTheLoopEveryWonLevelIsWonAndTheShownLevelIsCurrent)
{
    const struct {
        // The level number says which level is played and the shown number how far the player has
        // come. With 6 levels looping from 5, shown levels 7, 8 and 9 play 5, 6 and 5, so shown 9
        // goes with level 5.
        int levels, loopFrom, levelNo, shown, icons;
        const char* what;
    } cases[] = {
        {3, 2, 2, 4, 11, "the first level of the first looped run"},
        {3, 2, 3, 5, 11, "the last level of the first looped run"},
        {3, 2, 2, 6, 11, "the second looped run"},
        {6, 5, 5, 9, 14, "the shipped loop start"},
        {3, 1, 1, 4, 15, "level 1 again, but not a first visit"},
        {3, 3, 3, 12, 12, "past four runs the map grows to hold the player"},
        {6, 5, 4, 4, 14, "before the loop both numbers agree"},
        {6, 5, 3, 1, 14, "a shown number the level disagrees with: the level places the player"},
    };
    for (const auto& c : cases) {
        tf::HeadlessHost own;
        tf::AssetRegistry::ResetAll();
        tf::AssetRegistry::Int(kLevelNoAsset).Set(c.levelNo);
        tf::AssetRegistry::Int(kLevelShowNoAsset).Set(c.shown);
        tf::AssetRegistry::Int(kHomeStatusAsset).Set(0);
        RegisterFlowScenes(own.engine(), FlowContent(c.levels, c.loopFrom));
        own.engine().LoadSceneNow(kMapSceneIndex);
        own.RunFor(3);
        SCOPED_TRACE(c.what);
        const MapManager& m = *own.engine().FindObjectOfType<MapManager>();
        // The larger number places the player: level 2 shown as 6 stands on icon 6, while level 3
        // shown as 1 stands on icon 3. When the place lies beyond the four extra runs the map
        // grows to it, as with 12 icons instead of 7.
        const int at = c.shown >= c.levelNo ? c.shown : c.levelNo;
        ASSERT_EQ(m.IconsList.size(), static_cast<size_t>(c.icons));
        for (const tf::Ref<MapIcon>& icon : m.IconsList) {
            const int n = icon->LevelNo;
            // After three seconds the sequence is over, so the current icon must be lit here,
            // unlike right after a load.
            EXPECT_EQ(icon->look(), n < at ? "completed" : n == at ? "current" : "locked") << "icon " << n;
        }
        ASSERT_NE(m.GetCurrentICon(), nullptr);
        EXPECT_EQ(m.GetCurrentICon()->LevelNo, at);
        EXPECT_EQ(m.GetCurrentICon()->ConfettiEffect->playCount, 1) << "arrived from a win";
        EXPECT_EQ(own.engine().log().Count("Completed Level"), at > 1 ? 1 : 0);
        // The label is checked only where the shown number is also the player's place, which
        // leaves out the one case whose two numbers disagree.
        if (c.shown == at) {
            EXPECT_EQ(m.LevelNoText->text, "Level " + std::to_string(at)) << "the bar agrees";
        }
    }
}

TEST_F(MapTest, AShownNumberFarBeyondAnyPlayBuildsABoundedMap)
{
    // This is set before OpenMap, which leaves the shown number alone and builds the icons during
    // its load.
    Int(kLevelShowNoAsset).Set(1000000);
    OpenMap(3, 2, 3, 3);
    host.RunFor(1);
    EXPECT_EQ(map->IconsList.size(), 2000u);
    // The player's place lies beyond the last icon, so every one of the 2000 icons counts as
    // completed.
    EXPECT_EQ(map->GetLastCompletedLevelsCount(), 2000);
}

TEST_F(MapTest, OnLevelOneOrSettledTheMapOnlyLightsUpTheCurrentIcon)
{
    const struct {
        // Level 1 has no finished level behind it, and home status 1 means the sequence was
        // already played, so neither has an icon to punch.
        int level, home;
    } cases[] = {{1, 0}, {1, 2}, {4, 1}};
    for (const auto& c : cases) {
        tf::HeadlessHost own;
        tf::AssetRegistry::ResetAll();
        tf::AssetRegistry::Int(kLevelNoAsset).Set(c.level);
        tf::AssetRegistry::Int(kHomeStatusAsset).Set(c.home);
        RegisterFlowScenes(own.engine(), FlowContent(6, 5));
        own.engine().LoadSceneNow(kMapSceneIndex);
        own.RunFor(2);
        SCOPED_TRACE("level " + std::to_string(c.level) + ", home status " + std::to_string(c.home));
        const tf::Log& l = own.engine().log();
        const MapManager& m = *own.engine().FindObjectOfType<MapManager>();
        EXPECT_EQ(l.Count("Completed Level"), 0) << "no completion punch";
        EXPECT_EQ(l.Count("Current Visual - Update"), 1);
        EXPECT_EQ(m.GetCurrentICon()->look(), "current");
        // Confetti depends on arriving from a win and not on a completed icon, so level 1 with
        // home status 0 still gets it.
        EXPECT_EQ(m.GetCurrentICon()->ConfettiEffect->playCount, c.home == 0 ? 1 : 0);
    }
}

TEST_F(MapTest, TheViewJumpsToTheLastCompletedIconThenScrollsItToItsPlace)
{
    // Level 41 is far past the 20 real levels and so stands on a looped icon, well away from both
    // ends of the 84-icon map. The scroll can then reach its place without being stopped by an
    // edge.
    OpenMap(41, 2, 20, 5);
    ASSERT_TRUE(map->Autoscroll);
    // At 120 frames a second one frame lasts about 0.0083 s, so it takes two to get past the 0.01
    // s wait.
    host.StepFrames(2);
    EXPECT_FALSE(map->Autoscroll) << "the first jump is done after 0.01 s";
    // Placed as far up as lets the level to play, one icon above it, clear the top bar.
    EXPECT_NEAR(DepthBelowViewportTop(Icon(40)), map->ViewTop + 1.5f * map->IconPitch, 0.5f);
    // Icon 40 sits 1.5 pitches below ViewTop, so icon 41, one pitch higher, has its centre half a
    // pitch below it.
    EXPECT_GE(DepthBelowViewportTop(Icon(41)) - 110, map->ViewTop) << "the current level under the bar";
    host.RunFor(2);
    EXPECT_NEAR(DepthBelowViewportTop(Icon(40)), 900, 0.5f);
    const tf::Vec2 snap =
        map->GetSnapToPositionToBringChildIntoView(*Icon(40).gameObject().GetComponent<tf::RectTransform>(), {0, 900});
    // The settled content must stand where the snap function says icon 40 reaches a depth of 900,
    // and it may move only up and down.
    EXPECT_NEAR(map->IconSpawnPos->localPosition().y, snap.y, 0.5f);
    EXPECT_NEAR(map->IconSpawnPos->localPosition().x, 0, 1e-3f);
}

TEST_F(MapTest, ScrollsNearTheEndsStopAtTheEdgeOfTheContent)
{
    // Level 1 is the last completed icon and the lowest one. Lifting it to a depth of 900 would
    // show empty space under the content, so the scroll stops early and the icon stays deeper than
    // that.
    OpenMap(2, 2, 20, 5);
    host.RunFor(2);
    const tf::Rect port = map->scrollview->viewport->WorldRect();
    const tf::Rect body = map->IconSpawnPos->gameObject().GetComponent<tf::RectTransform>()->WorldRect();
    EXPECT_NEAR(body.yMin(), port.yMin(), 0.5f) << "level 1 sits at the bottom; nothing shows below the content";
    EXPECT_GT(DepthBelowViewportTop(Icon(1)), 900);
}

TEST_F(MapTest, HardAndVeryHardLevelsWearTheBadgeAlsoWhenTheLoopShowsThemAgain)
{
    // OpenMap would build fresh content, so the steps are written out here to declare the
    // difficulties before the scenes are registered.
    content = FlowContent(6, 5);
    // Level 1 declares none: no badge.
    const Difficulty declared[] = {Difficulty::Unset,  Difficulty::Normal,   Difficulty::Hard,
                                   Difficulty::Normal, Difficulty::VeryHard, Difficulty::Hard};
    for (size_t i = 0; i < 6; ++i) content.Game.All_Level_Targets[i].difficulty = declared[i];
    Int(kLevelNoAsset).Set(4);
    RegisterFlowScenes(engine(), content);
    engine().LoadSceneNow(kMapSceneIndex);
    map = engine().FindObjectOfType<MapManager>();
    ASSERT_NE(map, nullptr);
    // Six levels and four runs of levels 5 and 6 make 6 + 4 * 2 = 14 icons.
    ASSERT_EQ(map->IconsList.size(), 14u) << "levels 7 to 14 show levels 5 and 6 again";
    host.RunFor(2);
    for (const tf::Ref<MapIcon>& icon : map->IconsList) {
        const int n = icon->LevelNo;
        // Levels 3, 5 and 6 are declared hard or very hard, and each icon from 7 up repeats 5 or
        // 6. Icon 3 is completed and those from 5 up are locked, so the badge is seen on both
        // looks.
        const bool hard = n == 3 || n >= 5;
        EXPECT_EQ(icon->IconData.isHardBadge, hard) << "level " << n;
        // A very hard level gets the same badge as a hard one, and this flag stays off for it too.
        EXPECT_FALSE(icon->IconData.isDevilImage) << "level " << n;
        ASSERT_TRUE(icon->HardBadge);
        EXPECT_EQ(icon->HardBadge->activeSelf(), hard) << "level " << n << " (" << icon->look() << ")";
    }
}

TEST_F(MapTest, ALongMapOpensOnTheCurrentLevelFromTheFirstFrame)
{
    const struct {
        // The cases cover both ends of the 40 real levels and the three home statuses, so the view
        // is watched with a first jump, without one, and when already settled.
        int level, home;
    } cases[] = {{1, 2}, {1, 0}, {2, 0}, {30, 2}, {40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", home status " + std::to_string(c.home));
        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost own;
        tf::AssetRegistry::Int(kLevelNoAsset).Set(c.level);
        tf::AssetRegistry::Int(kHomeStatusAsset).Set(c.home);
        RegisterFlowScenes(own.engine(), FlowContent(40, 5));
        own.engine().LoadSceneNow(kMapSceneIndex);
        MapManager& m = *own.engine().FindObjectOfType<MapManager>();
        // Forty levels and four runs of the 36 from level 5 on make 40 + 4 * 36 = 184 icons, far
        // more than fit on the screen.
        ASSERT_EQ(m.IconsList.size(), 184u);
        MapIcon* current = m.GetCurrentICon();
        ASSERT_NE(current, nullptr);
        const tf::Rect port = m.scrollview->viewport->WorldRect();
        // The whole icon has to lie within the viewport's height, not just its centre. Its
        // rectangle is read anew on each call because the content moves.
        auto shown = [&] {
            const tf::Rect r = current->gameObject().GetComponent<tf::RectTransform>()->WorldRect();
            return r.yMin() >= port.yMin() && r.yMax() <= port.yMax();
        };
        for (int frame = 1; frame <= 240; ++frame) {
            own.StepFrames(1);
            EXPECT_TRUE(shown()) << "frame " << frame;
            // One failure is enough; without the break a lost icon would be reported for each
            // remaining frame.
            if (!shown()) break;
        }
    }
}

TEST_F(MapTest, WithoutACompletedIconTheFirstJumpWaits)
{
    OpenMap(1, 2);
    host.RunFor(1);
    // The jump aims at the last completed icon, and on level 1 there is none, so the flag stays
    // set even after a full second.
    EXPECT_TRUE(map->Autoscroll);
    EXPECT_EQ(map->GetLastCompletedICon(), nullptr);
}

TEST_F(MapTest, AnEmptyLevelListBuildsNoIcons)
{
    OpenMap(1, 2, 0, 5);
    host.RunFor(1);
    EXPECT_TRUE(map->IconsList.empty());
    // With no icons there is nothing to wait for, so the flag is cleared here, unlike on a level 1
    // map that has icons.
    EXPECT_FALSE(map->Autoscroll);
    EXPECT_EQ(Logged("Current Visual - Update"), 0);
}

TEST_F(MapTest, LabelsShowTheCoinTotalAndTheShownLevel)
{
    OpenMap(3, 1);
    // Both values change after the map is open, so the labels have to follow them within one
    // frame. Using 23 with level 3 shows that the label takes the shown number and not the level
    // number.
    Int(kTotalCoinsAsset).Set(1250);
    Int(kLevelShowNoAsset).Set(23);
    host.Step();
    EXPECT_EQ(map->CoinsText->text, "1250");
    EXPECT_EQ(map->LevelNoText->text, "Level 23");
}

TEST_F(MapTest, PlayPressedTwiceStartsOneLevel)
{
    // The progress must be stored before Boot, since the boot scene loads it. With the tutorial
    // done, the game goes on to the map.
    Store({.tutorialDone = true, .levelNo = 3, .homeStatus = 2});
    Boot();
    ASSERT_TRUE(RunUntilArrived(kMapSceneIndex));
    tf::Button* play = engine().FindObject("PlayButton")->GetComponent<tf::Button>();
    play->Click();
    // One frame passes so that the second press comes after the first has been handled, while the
    // change of scene is under way.
    host.Step();
    play->Click();
    ASSERT_TRUE(RunUntilArrived(kGameSceneIndex));
    // A second load could come late, so the game runs for another second before the loads are
    // counted.
    host.RunFor(1);
    EXPECT_EQ(gameLoads, 1);
    // This counts pulses of every kind. Home status 2 keeps the map's own sequence free of its
    // medium pulse, so the two presses account for the whole list.
    EXPECT_EQ(haptics().played().size(), 2u) << "each press gives its light tap";
    EXPECT_EQ(haptics().played().front(), tf::HapticKind::LightImpact);
}

} // namespace
} // namespace tenfold::flowtest
