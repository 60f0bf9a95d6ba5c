/*
 * Turns raises of two signals into sounds through the shared sound controller. Listen subscribes
 * and keeps the listener ids, which OnDestroyed needs to unsubscribe.
 */
#include "feel/SignalSounds.h"

#include "feel/SoundController.h"
#include "platform/core/Ref.h"

namespace tenfold {

void SignalSounds::Listen(tf::GameSignal* shootShape, tf::GameSignal* mergeComplete)
{
    // Drops the listeners of an earlier call before their ids are overwritten; with both pointers
    // still null it does nothing.
    OnDestroyed();
    const tf::Ref<SignalSounds> self(this);
    if ((shoot_ = shootShape))
        shootListener_ = shoot_->AddListener([self] {
            if (self) SoundController::Instance().Play(Sound::Shoot);
        });
    if ((merge_ = mergeComplete))
        mergeListener_ = merge_->AddListener([self] {
            if (self) SoundController::Instance().Play(Sound::Arrive);
        });
}

void SignalSounds::OnDestroyed()
{
    if (shoot_) shoot_->RemoveListener(shootListener_);
    if (merge_) merge_->RemoveListener(mergeListener_);
    shoot_ = merge_ = nullptr;
}

} // namespace tenfold
