// Timed routines: coroutines owned by a component that wait for seconds, a condition or the
// next frame, and can await one another.
//
// When a wait is tested: a wait that begins during frame N is first tested in the routine phase
// of frame N + 1, and then once per frame. Seconds(s) resumes in the first routine phase whose
// frame time is at least s after the frame time at which the wait began; Seconds(0) and
// NextFrame() therefore resume in the next frame, and Until(f) resumes in the first later frame
// in which f() is true.
//
// g++ 12 destroys the temporaries of a co_await expression twice. A condition passed to Until
// must therefore capture only `this`, raw pointers or references, never an owning copy (a Ref, a
// shared_ptr, a string): copy such values into locals of the routine and capture those by reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routines/Coro.h"

namespace tf {

using RoutineId = std::uint64_t;
class Component;
class RoutineScheduler;
struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Control passes between a routine and the one awaiting it by plain calls, not by symmetric
    // transfer: that needs tail calls, which WebAssembly in many phone browsers lacks.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;
        // Set while the awaiting routine runs this one from its co_await: finishing then hands
        // back by returning, later by resuming the awaiting routine.
        bool runningInline = false;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a per-thread pool by size: play starts routines all the time (a
        // chain run, a settle, a wait), and a frame freed is the next one of its size.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once, inside the awaiting one, until it finishes.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release()
    {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

struct WaitState {
    enum class Kind { None, Seconds, Until, NextFrame };
    Kind kind = Kind::None;
    double start = 0;
    double seconds = 0;
    std::uint64_t frame = 0;
    std::function<bool()> condition;
};

struct RoutineTask {
    RoutineId id = 0;
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine::Handle top;
    Routine::Handle leaf;
    WaitState wait;
    bool running = false;
    bool cancelled = false;
};

struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct UntilWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline SecondsWait Seconds(double s) { return {s}; }
inline UntilWait Until(std::function<bool()> condition) { return {std::move(condition)}; }
inline NextFrameWait NextFrame() { return {}; }

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    // Called as a frame's time advances, so waits begun before the routine phase (in start-up
    // and per-frame steps) count as begun in this frame, not the one before.
    void BeginFrame(double now, std::uint64_t frame)
    {
        now_ = now;
        frame_ = frame;
    }
    // The routine phase of one frame.
    void Tick(double now, std::uint64_t frame);

    int RunningCount() const;
    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }

private:
    void Resume(RoutineTask& task);
    void Cancel(RoutineTask& task)
    {
        task.cancelled = true;
        compactDue_ = true;
    }
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    // Tasks of ended routines, made ready for the next start instead of freed.
    std::vector<std::unique_ptr<RoutineTask>> spareTasks_;
    RoutineId nextId_ = 1;
    double now_ = 0;
    std::uint64_t frame_ = 0;
    int ticking_ = 0;
    bool compactDue_ = false; // a routine was stopped or ended since the last compaction
};

} // namespace tf
