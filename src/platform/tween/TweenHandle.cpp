/*
 * Resolves a stored slot and id to a live tween on each call, so Kill and IsPlaying both go
 * through get().
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace tf {

TweenHandle::TweenHandle(const Tween& tween)
    : serviceLife_(tween.service_ ? tween.service_->life_ : nullptr), service_(tween.service_), slot_(tween.slot_),
      id_(tween.id_)
{
}

Tween* TweenHandle::get() const
{
    // Checked before service_ is touched, because that raw pointer may outlive its engine.
    if (!serviceLife_ || !serviceLife_->alive) return nullptr;
    return service_->Find(slot_, id_);
}

void TweenHandle::Kill(bool complete) const
{
    if (Tween* t = get()) t->Kill(complete);
}

bool TweenHandle::IsPlaying() const
{
    const Tween* t = get();
    return t && t->IsPlaying();
}

} // namespace tf
