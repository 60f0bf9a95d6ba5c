// A way out of a level: the Escape key (a phone's back button) closes the open settings first
// and otherwise leaves for the map; the settings holder offers the map too. The map is then shown
// settled at the current level.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/BackKey.h"
#include "ui/SettingUI.h"
#include "ui/SettingUIHolder.h"

namespace tenfold::flowtest {
namespace {

class WayOutTest : public FlowFixture {
protected:
    void InALevel()
    {
        Store({.tutorialDone = true, .levelNo = 1, .homeStatus = 2});
        Boot();
        ASSERT_TRUE(RunUntilArrived(kGameSceneIndex, 6));
        host.RunFor(3); // the goal panel has gone and play has begun
    }
    SettingUI& settings() { return *engine().FindObjectOfType<SettingUI>(); }
};

TEST_F(WayOutTest, EscapeInPlayLeavesForTheMapShownSettled)
{
    InALevel();
    host.Key(BackKey::kEscape);
    EXPECT_TRUE(RunUntilArrived(kMapSceneIndex, 3));
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 1);
}

TEST_F(WayOutTest, EscapeWithTheSettingsOpenClosesThemAndStaysInTheLevel)
{
    InALevel();
    settings().SettingButtonListner();
    ASSERT_TRUE(settings().SettingsState());
    host.Key(BackKey::kEscape);
    host.Step();
    EXPECT_FALSE(settings().SettingsState());
    host.RunFor(2);
    EXPECT_EQ(engine().activeSceneIndex(), kGameSceneIndex);
    EXPECT_EQ(mapLoads, 0);
}

TEST_F(WayOutTest, TheSettingsOfferTheLevelMap)
{
    InALevel();
    settings().SettingButtonListner();
    tf::GameObject* home = engine().FindObject(kHomeButtonObject);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->activeInHierarchy());
    home->GetComponent<tf::Button>()->onClick.Invoke();
    EXPECT_TRUE(RunUntilArrived(kMapSceneIndex, 3));
    EXPECT_EQ(mapLoads, 1);
}

} // namespace
} // namespace tenfold::flowtest
