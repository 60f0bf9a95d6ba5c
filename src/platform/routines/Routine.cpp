#include "platform/routines/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tf {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& p = h.promise();
    // An outermost routine has no continuation and simply stays suspended at its end, which Resume
    // detects through done().
    if (!p.continuation) return;
    if (p.task) p.task->leaf = Handle::from_address(p.continuation.address());
    // The awaiting routine may finish and destroy this frame; nothing here touches it after.
    if (!p.runningInline) p.continuation.resume();
}

void Routine::promise_type::unhandled_exception() noexcept
{
    // Play never throws; a throwing routine is a programming fault.
    std::fputs("routine threw an exception\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (h_) h_.destroy();
}

// Runs the child up to its first wait. The flag tells FinalAwaiter not to resume the parent, which
// is still inside this call; returning false lets it continue instead. If the child did wait, its
// later finish resumes the parent directly.
bool Routine::await_suspend(Handle parent) noexcept
{
    promise_type& child = h_.promise();
    child.continuation = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->leaf = h_;
    child.runningInline = true;
    h_.resume();
    child.runningInline = false;
    // Finished without waiting: the awaiting routine goes straight on.
    return !h_.done();
}

namespace {

// Free frames by size class, per thread. The lists are plain thread-local state, so that a frame
// freed late in the thread's end (after the pool has given its blocks back) still finds them:
// it then goes to the heap directly.
struct FreeFrame {
    FreeFrame* next;
};
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32; // frames up to 2 KiB; larger ones use the heap
// Under the address sanitizer every frame is its own heap block, so that a frame used after its
// end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainFrames = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPlainFrames = true;
#else
constexpr bool kPlainFrames = false;
#endif
#else
constexpr bool kPlainFrames = false;
#endif
thread_local FreeFrame* tFreeFrames[kFrameClasses] = {};
thread_local bool tFramesClosed = false;

struct FramePoolCloser {
    ~FramePoolCloser()
    {
        tFramesClosed = true;
        for (FreeFrame*& head : tFreeFrames)
            while (head) {
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

std::size_t FrameClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kFrameStep; }

void* TakeFrame(std::size_t size)
{
    thread_local FramePoolCloser closer; // gives the blocks back when the thread ends
    (void)closer;
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses || tFramesClosed || kPlainFrames) return ::operator new(size);
    if (FreeFrame* f = tFreeFrames[c]) {
        tFreeFrames[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kFrameStep);
}

void GiveFrame(void* frame, std::size_t size) noexcept
{
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses || tFramesClosed || kPlainFrames) {
        ::operator delete(frame);
        return;
    }
    FreeFrame* f = static_cast<FreeFrame*>(frame);
    f->next = tFreeFrames[c];
    tFreeFrames[c] = f;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return TakeFrame(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { GiveFrame(frame, size); }

// Needs a routine that already has a task, set by Start or passed down when another routine
// awaited it.
static RoutineTask& TaskOf(Routine::Handle h) { return *h.promise().task; }

void SecondsWait::await_suspend(Routine::Handle h) const
{
    RoutineTask& t = TaskOf(h);
    t.leaf = h;
    t.wait = {WaitState::Kind::Seconds, t.scheduler->now(), seconds, t.scheduler->frame(), {}};
}

void UntilWait::await_suspend(Routine::Handle h)
{
    RoutineTask& t = TaskOf(h);
    t.leaf = h;
    t.wait = {WaitState::Kind::Until, t.scheduler->now(), 0, t.scheduler->frame(), std::move(condition)};
}

void NextFrameWait::await_suspend(Routine::Handle h) const
{
    RoutineTask& t = TaskOf(h);
    t.leaf = h;
    t.wait = {WaitState::Kind::NextFrame, t.scheduler->now(), 0, t.scheduler->frame(), {}};
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    std::unique_ptr<RoutineTask> task;
    if (spareTasks_.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {
        task = std::move(spareTasks_.back());
        spareTasks_.pop_back();
    }
    task->id = nextId_++;
    task->scheduler = this;
    task->owner = owner;
    task->ownerRaw = owner;
    task->top = h;
    task->leaf = h;
    h.promise().task = task.get();
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    const RoutineId id = ref.id;
    Resume(ref);
    if (!ticking_) Compact();
    return id;
}

void RoutineScheduler::Resume(RoutineTask& task)
{
    task.wait = {};
    task.running = true;
    ++ticking_;
    task.leaf.resume();
    --ticking_;
    task.running = false;
    if (task.top.done()) Cancel(task);
}

void RoutineScheduler::Stop(RoutineId id)
{
    for (auto& t : tasks_)
        if (t->id == id) Cancel(*t);
    if (!ticking_) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner)
{
    for (auto& t : tasks_)
        if (t->ownerRaw == owner) Cancel(*t);
    if (!ticking_) Compact();
}

void RoutineScheduler::StopAll()
{
    for (auto& t : tasks_) Cancel(*t);
    if (!ticking_) Compact();
}

void RoutineScheduler::Tick(double now, std::uint64_t frame)
{
    now_ = now;
    frame_ = frame;
    ++ticking_;
    // New routines started during the phase are appended and, by the rule above, wait a frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.cancelled || t.running) continue;
        Component* owner = t.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            Cancel(t);
            continue;
        }
        if (t.wait.frame >= frame) continue;
        bool ready = false;
        switch (t.wait.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame:
            ready = true;
            break;
        case WaitState::Kind::Seconds:
            ready = now - t.wait.start >= t.wait.seconds - 1e-9;
            break;
        case WaitState::Kind::Until:
            ready = !t.wait.condition || t.wait.condition();
            break;
        }
        if (ready) Resume(t);
    }
    --ticking_;
    if (!ticking_) Compact();
}

void RoutineScheduler::Compact()
{
    // Nothing ended since the last compaction: nothing to clear (most frames).
    if (!compactDue_) return;
    compactDue_ = false;
    // Destroying a frame can run destructors that stop other routines; loop until settled.
    ++ticking_;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.cancelled && !t.running && t.top) {
            Routine::Handle h = t.top;
            t.top = {};
            h.destroy();
        }
    }
    // A stopped routine still running, or stopped by a destructor after its turn above, waits
    // for the next compaction.
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        std::unique_ptr<RoutineTask>& t = tasks_[i];
        const bool ended = t->cancelled && !t->running && !t->top;
        if (t->cancelled && !ended) compactDue_ = true;
        if (ended) {
            // Emptied now (its owner and condition go), filled again by the next start.
            *t = RoutineTask{};
            spareTasks_.push_back(std::move(t));
            continue;
        }
        if (kept != i) tasks_[kept] = std::move(t);
        ++kept;
    }
    tasks_.resize(kept);
    --ticking_;
}

int RoutineScheduler::RunningCount() const
{
    int n = 0;
    for (const auto& t : tasks_)
        if (!t->cancelled) ++n;
    return n;
}

} // namespace tf
