// The goal panel of a level start: it shows the level's targets and the number of pieces, then
// shrinks away and flies off the top of the screen, after which play begins.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tf {
class AlphaGroup;
class GameObject;
class SharedBool;
class SharedInt;
class Text;
class Transform;
} // namespace tf

namespace tenfold {

class CanvasManager;
class GridManager;

class GoalIndicator : public tf::Component {
public:
    tf::SharedBool* TutVariable = nullptr;
    tf::Ref<tf::AlphaGroup> Bg;
    tf::Ref<tf::GameObject> Container;
    tf::Ref<tf::GameObject> ItemHolder_2;
    tf::Ref<GridManager> _gridManager;
    tf::Ref<CanvasManager> _UiManager;
    // One target indicator: a TargetCoinStack template.
    tf::Template P_ItemIndicator;
    tf::Transform* ItemIndi_Holder = nullptr;
    tf::SharedInt* LevelNo = nullptr;
    tf::Ref<tf::Text> MOves_Left;
    // Local Y the body flies to as it leaves: above the top of the screen, in canvas units.
    float leaveLocalY = 1400;

    // Shows the targets and the piece count, then, 2.75 s later when the panel has shrunk away,
    // runs the callback.
    void EnablePanel(std::function<void()> callback);
    tf::Routine Disablepanel(float dur, std::function<void()> callback);
    // A tap while the panel shows skips the rest of it: play begins at once.
    void OnUpdate() override;
    bool UpdatesWhilePlayPaused() const override { return true; }
    void Skip();
    bool Showing() const { return pending_ != nullptr; }

private:
    // The callback still to run: once, by the panel's end or by a tap.
    std::function<void()> pending_;
    void Begin();
};

} // namespace tenfold
