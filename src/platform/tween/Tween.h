// One running tween: a value of an object (position, scale, rotation, alpha, a callback's value)
// driven from its start value to its end over a duration, or a sequence of such tweens.
//
// Tweens are made and owned by the TweenEngine. A Tween& returned by a factory is for chaining
// settings in the same statement; keep a TweenHandle to reach the tween later, since a finished
// tween's storage is reused.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Callback.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace tf {

class Fadable;
class GameObject;
class Transform;
class TweenEngine;
class TweenSequence;

// Restart plays every loop from the start value again; Yoyo plays every other loop backwards;
// Incremental starts each loop where the previous one ended (for a rotation: adds the delta again).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; give them before the tween starts (delay and loops are read as it plays).
    Tween& SetEase(Ease ease);
    // Nothing happens, and no start value is read, until the delay has elapsed.
    Tween& SetDelay(float seconds);
    // count -1 loops endlessly. Sequences always loop by restarting.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Fires once, when the delay has elapsed and the start values have been read.
    Tween& OnStart(Callback<void()> fn);
    // Fires after every update of the values, the last one included.
    Tween& OnUpdate(Callback<void()> fn);
    // Fires once, after the end value is applied.
    Tween& OnComplete(Callback<void()> fn);
    // Also drop the tween quietly when this object goes.
    Tween& LinkTo(GameObject& obj);
    Tween& Pause();
    Tween& Play();

    // complete: jump to the end of the final loop now (a tween still in its delay starts first),
    // firing the update and completion callbacks; otherwise stop where it is, silently.
    // Safe from any callback, its own included.
    void Kill(bool complete = false);

    bool IsActive() const { return !finished_; }
    bool IsPlaying() const { return started_ && !finished_ && !paused_; }
    // Seconds played of the current loop (the delay not included).
    float Elapsed() const { return static_cast<float>(elapsed_); }
    // Seconds of one loop.
    float Duration() const { return static_cast<float>(duration_); }
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return loopsDone_; }
    Ease ease() const { return ease_; }
    TweenHandle handle() const { return TweenHandle(*this); }

private:
    friend class TweenEngine;
    friend class TweenHandle;
    friend class TweenSequence;

    Tween() = default; // made by the service only

    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        LocalJump,
        Path,
        Scale,
        PunchScale,
        LocalRotation,
        Value,
        ValueInt,
        Fade,
        Sequence,
    };

    // One step of a sequence: a tween, or a callback when tween is null.
    struct SeqStep {
        double at = 0;    // where the step is placed on the sequence's timeline
        double start = 0; // at plus the tween's own delay: the order steps are played in
        Tween* tween = nullptr;
        std::function<void()> callback;
        bool done = false; // in the current pass of the sequence
    };

    void Reset();
    // The service advances a top-level tween by frame time; a sequence seeks each step to a time
    // on the step's own timeline (its delay included).
    void Advance(float dt);
    void Seek(double local);
    void Begin();          // reads the start values, then OnStart
    void PlayTo(double e); // e: seconds into the current loop, possibly past its end
    void Complete();       // the final loop is over: end value, OnUpdate, OnComplete
    void CompleteNow();    // Kill(true): on to the end of the final loop
    void Stop();           // a silent kill, with every step of a sequence
    void NextLoop();
    void Rewind(); // the sequence holding this step starts a new pass
    void Capture();
    void Render(double e);
    void RenderEnd();
    void RenderFraction(float u); // u: linear progress of the loop, 0..1
    void DriveSteps(double e, bool toEnd);
    bool TargetGone() const
    {
        return (hasTarget_ && !target_) || (hasLink_ && !link_) || (kind_ == Kind::Sequence && StepTargetGone());
    }
    bool StepTargetGone() const;
    double Span() const;
    static void Fire(const Callback<void()>& fn)
    {
        if (fn) fn();
    }
    static void Fire(const std::function<void()>& fn)
    {
        if (fn) fn();
    }

    Vec3 PathPoint(float p) const;

    // What every update reads comes first, so a frame of many tweens touches few cache lines.
    // Time is kept in double: a long tween summing float frame times would drift past the
    // completion slack.
    double elapsed_ = 0;
    double duration_ = 0;
    Tween* parent_ = nullptr; // the sequence driving this tween
    Transform* transform_ = nullptr;
    float perSecond_ = 0; // 1 / duration_, set when the tween starts
    Kind kind_ = Kind::Value;
    Ease ease_ = Ease::Default;
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false;
    bool finished_ = false;
    bool paused_ = false;
    bool reversed_ = false;
    bool hasTarget_ = false;
    bool hasLink_ = false;
    bool killed_ = false;
    bool completing_ = false;
    int loops_ = 1;
    int loopsDone_ = 0;
    Ref<GameObject> target_;
    Callback<void()> onUpdate_;
    // Values captured at start; shift_ accumulates the incremental loops.
    Vec3 from_{};
    Vec3 to_{};
    Vec3 shift_{};
    std::function<void(float)> onValue_;

    // Identity within the service.
    TweenEngine* service_ = nullptr;
    std::uint64_t id_ = 0;
    std::uint32_t slot_ = 0;

    // Settings.
    int axis_ = 0;
    int jumps_ = 1;
    int vibrato_ = 10;
    float power_ = 0; // jump height, or punch elasticity
    Vec3 param_{};    // end value as given: a world or local target, a delta, a punch
    double delay_ = 0;
    double waited_ = 0;

    Fadable* fadable_ = nullptr;
    Ref<GameObject> link_;

    Callback<void()> onStart_;
    Callback<void()> onComplete_;
    std::function<void(int)> onInt_;

    std::vector<Vec3> points_;   // path: start point, then the given points
    std::vector<float> arcTo_;   // path: cumulative chord length at each point, 0..1
    std::vector<SeqStep> steps_; // sequence
    double appendAt_ = 0;        // sequence: where the last Append or Insert was placed
};

} // namespace tf
