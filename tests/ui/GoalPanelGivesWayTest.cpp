// Once the goal panel has let play begin, its fading backdrop takes no touch: the HUD's buttons
// answer at once.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "rules/pieces/InputControl.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

class GoalPanelGivesWay : public testing::GameSceneFixture {};

TEST_F(GoalPanelGivesWay, TheSettingsOpenOnATapTheMomentThePieceIsOffered)
{
    Load(true);
    ASSERT_TRUE(host.RunUntil([this] { return waiting() && input().canMoveShape; }, 10));
    tf::GameObject* button = engine().FindObject("SettingsButton");
    ASSERT_NE(button, nullptr);
    const tf::Rect r = button->GetComponent<tf::RectTransform>()->ScreenRect();
    Tap(r.x + r.width / 2, r.y + r.height / 2);
    host.RunFor(0.5);
    const tf::GameObject* haptic = engine().FindObject("HapticButton");
    EXPECT_TRUE(haptic && haptic->activeInHierarchy()) << "the backdrop fading out swallowed the tap";
}

} // namespace
} // namespace tenfold
