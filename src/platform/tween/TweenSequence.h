// Builds a sequence: a timeline of tweens and callbacks that plays as one tween. A tween added
// to a sequence is driven by it (it no longer runs by itself), its delay shifts it within its
// place, and an endless tween plays a single loop there.
//
// A sequence is dropped quietly, like a tween, as soon as the target of a step still to play is
// destroyed. Its timeline runs linearly (its ease is not used) and it loops by restarting.
// Steps are added before the sequence starts (later additions are refused with a logged error),
// and a tween's delay, duration and loops are read when it is added: set them first.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace tf {

class TweenSequence {
public:
    TweenSequence() = default;
    explicit TweenSequence(Tween& sequence) : handle_(sequence) {}

    // At the end of the timeline.
    TweenSequence& Append(Tween& tween);
    TweenSequence& Append(const TweenSequence& sequence);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    // Together with the tween last appended or inserted.
    TweenSequence& Join(Tween& tween);
    TweenSequence& Join(const TweenSequence& sequence);
    // At a time on the timeline; it may run past the end, which then moves out.
    TweenSequence& Insert(float atTime, Tween& tween);
    TweenSequence& InsertCallback(float atTime, std::function<void()> fn);

    TweenSequence& SetDelay(float seconds);
    TweenSequence& SetLoops(int count);
    TweenSequence& OnStart(std::function<void()> fn);
    TweenSequence& OnUpdate(std::function<void()> fn);
    TweenSequence& OnComplete(std::function<void()> fn);
    TweenSequence& LinkTo(GameObject& obj);
    void Kill(bool complete = false) const { handle_.Kill(complete); }

    bool IsActive() const { return handle_.IsActive(); }
    // Seconds of one pass of the timeline so far.
    float Duration() const;
    // The sequence as a tween; nullptr once it has completed or been killed.
    Tween* tween() const { return handle_.get(); }
    const TweenHandle& handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

private:
    void Place(double at, Tween* tween, std::function<void()> callback, bool moveJoinPoint);

    TweenHandle handle_;
};

} // namespace tf
