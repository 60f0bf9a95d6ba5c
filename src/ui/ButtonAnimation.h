// The press effect of a button: it shrinks while pressed and springs back when let go. Sits on the
// button's own object and answers the button's pointer down and pointer up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace tf {
class Button;
}

namespace tenfold {

// A HUD button that cannot be pressed now (an undo with nothing to take back, a hint during a
// merge) is faded and does not answer; one that can is shown whole.
void ShowAvailable(tf::Button& button, bool available);

class ButtonAnimation : public tf::Component {
public:
    float Size_Down = 0.85f;
    float _Duration = 0.15f;
    tf::Ease EaseType_Down = tf::Ease::Linear;
    tf::Ease EaseType_Up = tf::Ease::Linear;

    // Listens to the button on the same object (the listeners go with it).
    void OnCreate() override;

    void OnPointerDown();
    void OnPointerUp();

private:
    bool ButtonInteractable() const;
    void ScaleTo(float size, tf::Ease ease);

    tf::Ref<tf::Button> button_;
    // The running scale tween: a press that comes before the last one ended takes over from it.
    tf::TweenHandle scaling_;
};

} // namespace tenfold
