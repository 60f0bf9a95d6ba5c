// Listens to the game scene's two signals and answers them with sound: a piece shot
// (ShootShape) and a completed ten's carrier reaching its counter (MergeComplete). It lives and
// dies with the scene, so a later scene never hears the listeners of an earlier one.
#pragma once

#include "platform/assets/GameSignal.h"
#include "platform/core/Component.h"

namespace tenfold {

class SignalSounds : public tf::Component {
public:
    void Listen(tf::GameSignal* shootShape, tf::GameSignal* mergeComplete);
    void OnDestroyed() override;

private:
    tf::GameSignal* shoot_ = nullptr;
    tf::GameSignal* merge_ = nullptr;
    tf::ListenerId shootListener_ = 0;
    tf::ListenerId mergeListener_ = 0;
};

} // namespace tenfold
