// The first-level tutorial overlay: a hint with a sliding hand until the first shot, then a second
// hint over a dimmed screen with the controls locked until continue sets the tutorial flag for good.
#pragma once

#include "platform/assets/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace tf {
class GameObject;
class GameSignal;
class Image;
class SharedBool;
} // namespace tf

namespace tenfold {

class CanvasManager;
class GridManager;

class OnboardingManager : public tf::Component {
public:
    tf::Ref<::tenfold::CanvasManager> CanvasManager;
    tf::Ref<tf::GameObject> Info_1;
    tf::Ref<tf::GameObject> Info_2;
    tf::Ref<tf::GameObject> Button;
    tf::SharedBool* onboardingStatus = nullptr;
    tf::Ref<tf::Image> Target_black_BG;
    tf::Ref<tf::GameObject> Hand_Animation;
    tf::Ref<tf::GameObject> text;
    // The first hint's marker over the column the first piece should go to, kept over that
    // column's landing cell wherever the board is framed.
    tf::Ref<tf::GameObject> DropMarker;
    int dropColumn = -1;

    // Alpha of the backdrop behind the second hint, and the fade times in and out.
    static constexpr float kDimAlpha = 0.95f;
    static constexpr float kDimSeconds = 0.25f;
    static constexpr float kClearSeconds = 0.5f;

    // With the tutorial not done: shows the first hint, starts the scripted deal and listens for the
    // moments that move the tutorial on.
    void OnCreate() override;
    void OnDestroyed() override;
    void OnUpdate() override;

    // The first piece has been shot.
    void TurnOffSet_1();
    // The first completed stack has reached its counter.
    void TurnOnSet_2();
    void TapTo_Continue_Button();

private:
    bool Done() const;
    GridManager* Grid() const;
    void FadeBackdrop(float to, float seconds, bool showSet2);
    void Listen();
    void StopListening();

    tf::TweenHandle fade_;
    // The signals are shared assets that outlive the scene, so the listeners leave with it.
    tf::GameSignal* shootShape_ = nullptr;
    tf::GameSignal* mergeComplete_ = nullptr;
    tf::ListenerId shootListener_ = 0;
    tf::ListenerId mergeListener_ = 0;
};

} // namespace tenfold
