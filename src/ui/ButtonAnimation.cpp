/*
 * Fades buttons that cannot be pressed and scales a button while it is held. OnCreate hooks the
 * pointer events, and both handlers go through ScaleTo, which keeps one tween at a time.
 */
#include "ui/ButtonAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"

namespace tenfold {

namespace {
constexpr float kUnavailableAlpha = 0.45f;
} // namespace

void ShowAvailable(tf::Button& button, bool available)
{
    button.interactable = available;
    tf::GameObject& obj = button.gameObject();
    tf::AlphaGroup* fade = obj.GetComponent<tf::AlphaGroup>();
    // The group is added on the first call and found again on later ones.
    if (!fade) fade = obj.AddComponent<tf::AlphaGroup>();
    fade->SetAlpha(available ? 1.0f : kUnavailableAlpha);
}

void ButtonAnimation::OnCreate()
{
    tf::Button* button = gameObject().GetComponent<tf::Button>();
    if (!button) {
        tf::GameLog().Error("ButtonAnimation: no button on " + gameObject().name);
        return;
    }
    button_ = button;
    // The listeners hold a Ref and test it before use, so they do nothing once it is empty.
    const tf::Ref<ButtonAnimation> self(this);
    button->onPointerDown.AddListener([self] {
        if (self) self->OnPointerDown();
    });
    button->onPointerUp.AddListener([self] {
        if (self) self->OnPointerUp();
    });
}

void ButtonAnimation::OnPointerDown()
{
    if (ButtonInteractable()) ScaleTo(Size_Down, EaseType_Down);
}

void ButtonAnimation::OnPointerUp()
{
    // A button that stopped being interactable while held stays down.
    if (ButtonInteractable()) ScaleTo(1, EaseType_Up);
}

bool ButtonAnimation::ButtonInteractable() const { return button_ && button_->interactable; }

void ButtonAnimation::ScaleTo(float size, tf::Ease ease)
{
    // Stopped before either path below, or the old tween would go on writing the same scale.
    scaling_.Kill();
    // Tweens wait while play is paused; a press in the open settings still shows at once.
    if (engine().playPaused()) {
        transform().SetLocalScale({size, size, size});
        return;
    }
    scaling_ = engine().tweens().Scale(transform(), size, _Duration).SetEase(ease);
}

} // namespace tenfold
