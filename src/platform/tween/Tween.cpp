/*
 * Carries a tween from its delay to its last callback. Frame time enters through Advance for a
 * top-level tween and through Seek for a step of a sequence; both wait out the delay, let Begin
 * read the start values, and hand the time to PlayTo. PlayTo steps over loop ends and renders an
 * eased fraction or, for a sequence, drives its steps. Callbacks may kill the tween midway, so
 * finished_ is tested again after them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fadable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"

namespace tf {

namespace {

// Slack on "elapsed >= duration": frame times summed in float land a hair short of the mark.
constexpr double kEps = 1e-6;
// An endless spin folds whole turns away once it has gathered this many degrees, so the angle
// keeps its float precision through a long session.
constexpr float kFoldDegrees = 3600.0f;

// Lerp that lands exactly on b at p == 1 (a + (b - a) need not equal b in float).
Vec3 Mix(Vec3 a, Vec3 b, float p) { return p == 1.0f ? b : a + (b - a) * p; }
float Mix(float a, float b, float p) { return p == 1.0f ? b : a + (b - a) * p; }

float AxisOf(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vec3 WithAxis(Vec3 v, int axis, float value)
{
    (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
    return v;
}

// Drops whole turns but keeps the sign, so the angle looks the same: 3700 becomes 100 and -3700
// becomes -100.
float FoldTurns(float degrees) { return std::fabs(degrees) >= kFoldDegrees ? std::fmod(degrees, 360.0f) : degrees; }

// The curve from p1 (t = 0) to p2 (t = 1). p0 and p3 only bend it: the tangent at p1 is half of p2
// - p0, which the segment before shares, so the two join without a kink.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace

Tween& Tween::SetEase(Ease ease)
{
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    delay_ = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

// Any negative count is stored as -1 (endless) and 0 is raised to 1.
Tween& Tween::SetLoops(int count, LoopType type)
{
    // A step of a sequence must end for the sequence to go on.
    loops_ = count < 0 ? (parent_ ? 1 : -1) : std::max(1, count);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnStart(Callback<void()> fn)
{
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback<void()> fn)
{
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(Callback<void()> fn)
{
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::LinkTo(GameObject& obj)
{
    link_ = Ref<GameObject>(&obj);
    hasLink_ = true;
    return *this;
}

Tween& Tween::Pause()
{
    paused_ = true;
    return *this;
}

Tween& Tween::Play()
{
    paused_ = false;
    return *this;
}

void Tween::Kill(bool complete)
{
    if (finished_) return;
    if (!complete) {
        Stop();
        return;
    }
    if (completing_) return; // already on its way to the end
    // Completing would write through transform_ or fadable_, plain pointers that must not be used
    // once their object is gone.
    if (TargetGone()) {
        Stop();
        return;
    }
    CompleteNow();
}

// Returns pooled storage to the state of a new tween. service_ and slot_ belong to the storage and
// stay; id_ is left to Release. Make sets few fields, so one missed here would leak into the
// slot's next tween.
void Tween::Reset()
{
    parent_ = nullptr;
    kind_ = Kind::Value;
    ease_ = Ease::Default;
    loopType_ = LoopType::Restart;
    loops_ = 1;
    delay_ = 0;
    duration_ = 0;
    perSecond_ = 0;
    axis_ = 0;
    jumps_ = 1;
    power_ = 0;
    vibrato_ = 10;
    param_ = {};
    waited_ = 0;
    elapsed_ = 0;
    loopsDone_ = 0;
    started_ = finished_ = killed_ = paused_ = reversed_ = completing_ = false;
    hasTarget_ = hasLink_ = false;
    from_ = to_ = shift_ = {};
    transform_ = nullptr;
    fadable_ = nullptr;
    target_.reset();
    link_.reset();
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    onValue_ = nullptr;
    onInt_ = nullptr;
    points_.clear();
    arcTo_.clear();
    steps_.clear();
    appendAt_ = 0;
}

void Tween::Advance(float dt)
{
    if (finished_) return;
    if (TargetGone()) {
        Stop();
        return;
    }
    if (paused_) return;
    if (!started_) {
        waited_ += dt;
        if (waited_ < delay_ - kEps) return;
        // Time past the delay is played at once: with a delay of 0.5 and waited_ at 0.51, the
        // first render is at 0.01 s.
        const double over = std::max(0.0, waited_ - delay_);
        Begin();
        if (!finished_) PlayTo(over);
        return;
    }
    // The common case, kept short: a frame inside the current loop.
    const double e = elapsed_ + dt;
    if (kind_ != Kind::Sequence && e < duration_ - kEps) {
        elapsed_ = e;
        RenderFraction(static_cast<float>(e * perSecond_));
        if (!finished_) Fire(onUpdate_);
        return;
    }
    PlayTo(e);
}

// local counts from the step's placement, so the delay and the finished loops are taken off: with
// delay 0.5, duration 1 and one loop done, 2.0 gives 0.5 s into the second loop.
void Tween::Seek(double local)
{
    if (finished_) return;
    if (!started_) {
        if (local < delay_ - kEps) return;
        Begin();
        if (finished_) return;
    }
    PlayTo(std::max(0.0, local - delay_ - loopsDone_ * duration_));
}

// Capture runs before OnStart, so a callback that moves the target does not alter the start value.
// Callers must test finished_ afterwards, as the callback may kill the tween.
void Tween::Begin()
{
    started_ = true;
    perSecond_ = duration_ > kEps ? static_cast<float>(1.0 / duration_) : 0.0f;
    Capture();
    Fire(onStart_);
}

// Uses up e loop by loop, however many a long frame covers. With duration 0.25, three loops and e
// = 0.6, two loops are counted off and the third renders at 0.1 s, with a single OnUpdate.
void Tween::PlayTo(double e)
{
    for (;;) {
        if (duration_ > kEps && e < duration_ - kEps) {
            elapsed_ = e;
            Render(e);
            if (!finished_) Fire(onUpdate_);
            return;
        }
        if (loops_ >= 0 && loopsDone_ + 1 >= loops_) {
            Complete();
            return;
        }
        // This loop ends inside the update; the overshoot carries into the next one.
        ++loopsDone_;
        // A sequence must finish its pass before restarting, or its last steps and callbacks would
        // be skipped.
        if (kind_ == Kind::Sequence) RenderEnd();
        if (finished_) return;
        if (duration_ <= kEps) {
            // A loop of no length plays once per update, or endless loops would never return.
            if (kind_ != Kind::Sequence) RenderEnd();
            NextLoop();
            elapsed_ = 0;
            if (!finished_) Fire(onUpdate_);
            return;
        }
        e -= duration_;
        NextLoop();
    }
}

// finished_ stays false through the end value and OnUpdate, so a callback there can still stop the
// tween and suppress OnComplete. completing_ keeps Kill(true) from entering again meanwhile.
void Tween::Complete()
{
    completing_ = true;
    RenderEnd();
    if (!finished_) {
        elapsed_ = duration_;
        ++loopsDone_;
        Fire(onUpdate_);
    }
    completing_ = false;
    if (finished_) return; // killed by one of its own callbacks on the way
    finished_ = true;
    service_->dirty_ = true;
    Fire(onComplete_);
}

// Skipped loops are not rendered, but NextLoop still runs for them so direction and shift come out
// right: a two-loop Yoyo ends on its start value. An endless tween ends with its current loop, a
// sequence with its current pass.
void Tween::CompleteNow()
{
    if (finished_) return;
    if (!started_) {
        Begin();
        if (finished_) return;
    }
    if (kind_ != Kind::Sequence && loops_ > 0)
        while (loopsDone_ < loops_ - 1) {
            ++loopsDone_;
            NextLoop();
        }
    Complete();
}

void Tween::Stop()
{
    if (finished_) return;
    finished_ = true;
    // Sets a stopped tween apart from a completed one: Rewind revives the second but leaves the
    // first over.
    killed_ = true;
    service_->dirty_ = true;
    for (SeqStep& s : steps_)
        if (s.tween) s.tween->Stop();
}

void Tween::NextLoop()
{
    if (kind_ == Kind::Sequence) {
        // Back to the start of the timeline: later steps first, so earlier ones win on shared targets.
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            it->done = false;
            if (it->tween) it->tween->Rewind();
        }
        return;
    }
    switch (loopType_) {
    case LoopType::Restart:
        break;
    case LoopType::Yoyo:
        reversed_ = !reversed_;
        break;
    case LoopType::Incremental:
        if (kind_ == Kind::PunchScale) break;
        // from_ and to_ stay as captured while the offset grows: for 2 to 5, the third loop has a
        // shift of 6 and runs from 8 to 11.
        shift_ += to_ - from_;
        if (kind_ == Kind::LocalRotation) shift_ = {FoldTurns(shift_.x), FoldTurns(shift_.y), FoldTurns(shift_.z)};
        break;
    }
}

// started_ stays set, so a later pass reuses the start values first captured and does not fire
// OnStart again.
void Tween::Rewind()
{
    if (killed_) return;
    if (kind_ == Kind::Sequence) NextLoop();
    finished_ = false;
    elapsed_ = 0;
    loopsDone_ = 0;
    reversed_ = false;
    shift_ = {};
    if (started_ && kind_ != Kind::Sequence) RenderFraction(0.0f);
}

void Tween::Capture()
{
    switch (kind_) {
    case Kind::Position:
        from_ = transform_->position();
        to_ = param_;
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        from_ = transform_->localPosition();
        to_ = param_;
        break;
    case Kind::PositionAxis:
        from_ = {AxisOf(transform_->position(), axis_), 0, 0};
        to_ = {param_.x, 0, 0};
        break;
    case Kind::LocalPositionAxis:
        from_ = {AxisOf(transform_->localPosition(), axis_), 0, 0};
        to_ = {param_.x, 0, 0};
        break;
    case Kind::Path: {
        from_ = transform_->position();
        points_.front() = from_;
        if (points_.size() == 1) points_.push_back(from_); // no points given: stay put
        to_ = points_.back();
        const size_t segments = points_.size() - 1;
        // Chord lengths are summed, then scaled to 0..1: chords of 1 and 3 give 0, 1, 4 and then
        // 0, 0.25, 1. If all points coincide, the segments share the time evenly instead of
        // dividing by zero.
        arcTo_.assign(points_.size(), 0.0f);
        float total = 0;
        for (size_t i = 1; i < points_.size(); ++i) arcTo_[i] = total += Distance(points_[i - 1], points_[i]);
        // Time per segment follows its chord, so the object keeps a near even speed.
        for (size_t i = 1; i < arcTo_.size(); ++i)
            arcTo_[i] = total > 1e-6f ? arcTo_[i] / total : static_cast<float>(i) / static_cast<float>(segments);
        arcTo_.back() = 1.0f;
        break;
    }
    case Kind::Scale:
        from_ = transform_->localScale();
        to_ = param_;
        break;
    case Kind::PunchScale:
        from_ = to_ = transform_->localScale();
        break;
    case Kind::LocalRotation:
        from_ = transform_->localEulerAngles();
        to_ = from_ + param_;
        break;
    case Kind::Fade:
        from_ = {fadable_->alpha(), 0, 0};
        to_ = {param_.x, 0, 0};
        break;
    case Kind::Value:
    case Kind::ValueInt:
    case Kind::Sequence:
        break; // given at creation, or held by the steps
    }
}

void Tween::Render(double e)
{
    if (kind_ == Kind::Sequence)
        DriveSteps(e, false);
    else
        RenderFraction(duration_ > kEps ? static_cast<float>(e * perSecond_) : 1.0f);
}

void Tween::RenderEnd()
{
    if (kind_ == Kind::Sequence)
        DriveSteps(duration_, true);
    else
        RenderFraction(1.0f);
}

void Tween::RenderFraction(float u)
{
    // Flipped before easing, so a backward loop retraces the forward one: OutQuad a quarter of the
    // way back shows 0.9375, as at three quarters on the way out.
    if (reversed_) u = 1.0f - u;
    const float p = Evaluate(ease_, u);
    switch (kind_) {
    case Kind::Position:
        transform_->SetPosition(Mix(from_, to_, p) + shift_);
        break;
    case Kind::LocalPosition:
        transform_->SetLocalPosition(Mix(from_, to_, p) + shift_);
        break;
    case Kind::PositionAxis:
        // Only this axis is written, so tweens of the other axes run alongside.
        transform_->SetPosition(WithAxis(transform_->position(), axis_, Mix(from_.x, to_.x, p) + shift_.x));
        break;
    case Kind::LocalPositionAxis:
        transform_->SetLocalPosition(WithAxis(transform_->localPosition(), axis_, Mix(from_.x, to_.x, p) + shift_.x));
        break;
    case Kind::LocalJump: {
        Vec3 v = Mix(from_, to_, p) + shift_;
        // With two jumps, p = 0.25 gives hops 0.5 and the full lift; at p = 1 f is 0, so the jump
        // lands on the line. The clamp stops an overshooting ease from beginning an extra hop.
        const float hops = Clamp01(p) * static_cast<float>(jumps_);
        const float f = hops - std::floor(hops);
        v.y += power_ * 4.0f * f * (1.0f - f); // a parabola per hop, its apex power_ above the line
        transform_->SetLocalPosition(v);
        break;
    }
    case Kind::Path:
        transform_->SetPosition(PathPoint(p) + shift_);
        break;
    case Kind::Scale:
        transform_->SetLocalScale(Mix(from_, to_, p) + shift_);
        break;
    case Kind::PunchScale: {
        const float q = Clamp01(p);
        if (q >= 1.0f) {
            transform_->SetLocalScale(from_);
            break;
        }
        // vibrato swings under a linearly fading envelope; elasticity scales the swings back.
        const float wave = std::sin(2.0f * kPi * static_cast<float>(vibrato_) * q);
        // With vibrato 1, elasticity 0.5 and q = 0.75, wave is -1, swing -0.5 and the envelope
        // 0.25: an eighth of the punch below the start scale.
        const float swing = wave < 0 ? wave * power_ : wave;
        transform_->SetLocalScale(from_ + param_ * (swing * (1.0f - q)));
        break;
    }
    case Kind::LocalRotation:
        transform_->SetLocalEulerAngles(Mix(from_, to_, p) + shift_);
        break;
    case Kind::Value:
        if (onValue_) onValue_(Mix(from_.x, to_.x, p) + shift_.x);
        break;
    case Kind::ValueInt:
        if (onInt_) onInt_(static_cast<int>(std::lround(Mix(from_.x, to_.x, p) + shift_.x)));
        break;
    case Kind::Fade:
        fadable_->SetAlpha(Mix(from_.x, to_.x, p) + shift_.x);
        break;
    case Kind::Sequence:
        break;
    }
}

// Finds the segment holding p: with marks 0, 0.25, 1 and p = 0.4, i is 1 and t is 0.15 / 0.75 =
// 0.2. p is held at the ends, so a Back ease does not overshoot a path.
Vec3 Tween::PathPoint(float p) const
{
    if (p >= 1.0f) return points_.back();
    if (p <= 0.0f) return points_.front();
    const size_t last = points_.size() - 1;
    size_t i = 0;
    while (i + 1 < last && arcTo_[i + 1] <= p) ++i;
    const float span = arcTo_[i + 1] - arcTo_[i];
    const float t = span > 0 ? (p - arcTo_[i]) / span : 0.0f;
    const Vec3 p0 = points_[i > 0 ? i - 1 : 0];
    const Vec3 p3 = points_[i + 2 <= last ? i + 2 : last];
    return CatmullRom(p0, points_[i], points_[i + 1], p3, t);
}

// Brings the steps up to e, or finishes all that remain when toEnd is set. Seek gets the time
// since s.at, not s.start, because the step waits out its own delay: placed at 1 with delay 0.5,
// at e = 1.6 it is given 0.6 and plays 0.1 s.
void Tween::DriveSteps(double e, bool toEnd)
{
    for (size_t i = 0; i < steps_.size(); ++i) {
        SeqStep& s = steps_[i];
        if (s.done) continue;
        if (!toEnd && e < s.start - kEps) break; // steps are kept in start order
        if (!s.tween) {
            // Marked before the call: if the callback completes the sequence with Kill(true), the
            // nested pass must not fire it again.
            s.done = true;
            Fire(s.callback);
        } else {
            Tween& t = *s.tween;
            if (!t.finished_) {
                if (toEnd)
                    t.CompleteNow();
                else
                    t.Seek(e - s.at);
            }
            if (t.finished_) s.done = true;
        }
        if (finished_) return; // a callback killed the sequence
    }
}

// Steps already over in this pass are ignored, so their objects may go without harm to the
// sequence; a lost target of a pending step drops the whole sequence.
bool Tween::StepTargetGone() const
{
    for (const SeqStep& s : steps_)
        if (!s.done && s.tween && !s.tween->finished_ && s.tween->TargetGone()) return true;
    return false;
}

// Delay 0.5, duration 1 and two loops give 2.5 s. An endless tween counts as one loop.
double Tween::Span() const { return delay_ + duration_ * (loops_ > 0 ? loops_ : 1); }

} // namespace tf
