/*
 * Builds a timeline by turning each append, join or insert into a step placed at a time on the
 * underlying tween. The tween holds the steps, the running duration and the join point, while this
 * class keeps only a handle and resolves it again in each call. Once that tween has completed or
 * been killed, calls change nothing and still return the builder, so chains keep working. Steps
 * must be added before the sequence starts.
 */
#include "platform/tween/TweenSequence.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"

namespace tf {

namespace {

// Without a current engine the refusal is silent, as the log is only asked for when there is one.
void Refuse(const std::string& why)
{
    if (Engine::HasCurrent()) GameLog().Error("Tween sequence: " + why);
}

} // namespace

TweenSequence& TweenSequence::Append(Tween& tween)
{
    if (Tween* s = handle_.get()) Place(s->duration_, &tween, nullptr, true);
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenSequence& sequence)
{
    if (Tween* t = sequence.tween()) Append(*t);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds)
{
    Tween* s = handle_.get();
    if (!s) return *this;
    if (s->started_) {
        Refuse("an interval was added after the sequence started");
        return *this;
    }
    // Adds empty time without a step, and a negative interval counts as zero. The join point stays
    // where it was.
    s->duration_ += std::max(0.0, static_cast<double>(seconds));
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn)
{
    if (Tween* s = handle_.get()) Place(s->duration_, nullptr, std::move(fn), false);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween& tween)
{
    // appendAt_ is where the last tween was placed, not the end. After appending tweens of 2 s and
    // 1 s it is 2, so a joined tween is placed at 2 while the timeline ends at 3.
    if (Tween* s = handle_.get()) Place(s->appendAt_, &tween, nullptr, true);
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenSequence& sequence)
{
    if (Tween* t = sequence.tween()) Join(*t);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, Tween& tween)
{
    if (handle_.get()) Place(std::max(0.0f, atTime), &tween, nullptr, true);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn)
{
    if (handle_.get()) Place(std::max(0.0f, atTime), nullptr, std::move(fn), false);
    return *this;
}

void TweenSequence::Place(double at, Tween* tween, std::function<void()> callback, bool moveJoinPoint)
{
    Tween& s = *handle_.get();
    if (s.started_) {
        Refuse("a step was added after the sequence started");
        return;
    }
    if (tween) {
        // Only a fresh, free-standing tween of this service can become a step; no cycles.
        bool cycle = false;
        // Walks from this sequence up through its parents, which catches both adding it to itself
        // and adding one that already contains it.
        for (const Tween* up = &s; up; up = up->parent_) cycle = cycle || up == tween;
        if (tween->service_ != s.service_ || tween->parent_ || tween->started_ || tween->finished_ || cycle) {
            Refuse("a tween that is running, finished or already placed cannot be added");
            return;
        }
        // Claims the tween, so a second attempt to place it anywhere is refused by the check
        // above.
        tween->parent_ = &s;
        // Has to precede Span() below, since an endless tween would have no finite end on the
        // timeline.
        if (tween->loops_ < 0) tween->loops_ = 1;
        s.service_->dirty_ = true; // the service's list lets go of it at its next update
    }
    Tween::SeqStep step;
    step.at = at;
    step.start = at + (tween ? tween->delay_ : 0.0);
    step.tween = tween;
    step.callback = std::move(callback);
    const double end = tween ? at + tween->Span() : at;
    // The end only moves outwards: a step ending at 3 leaves a 4 s timeline alone, one ending at
    // 4.5 extends it.
    s.duration_ = std::max(s.duration_, end);
    if (moveJoinPoint) s.appendAt_ = at;
    // Kept in start order; equal starts keep the order they were added in.
    auto pos = std::upper_bound(s.steps_.begin(), s.steps_.end(), step.start,
                                [](double v, const Tween::SeqStep& other) { return v < other.start; });
    s.steps_.insert(pos, std::move(step));
}

TweenSequence& TweenSequence::SetDelay(float seconds)
{
    if (Tween* s = handle_.get()) s->SetDelay(seconds);
    return *this;
}

TweenSequence& TweenSequence::SetLoops(int count)
{
    if (Tween* s = handle_.get()) s->SetLoops(count, LoopType::Restart);
    return *this;
}

TweenSequence& TweenSequence::OnStart(std::function<void()> fn)
{
    if (Tween* s = handle_.get()) s->OnStart(std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::OnUpdate(std::function<void()> fn)
{
    if (Tween* s = handle_.get()) s->OnUpdate(std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> fn)
{
    if (Tween* s = handle_.get()) s->OnComplete(std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::LinkTo(GameObject& obj)
{
    if (Tween* s = handle_.get()) s->LinkTo(obj);
    return *this;
}

float TweenSequence::Duration() const
{
    const Tween* s = handle_.get();
    return s ? static_cast<float>(s->duration_) : 0.0f;
}

} // namespace tf
