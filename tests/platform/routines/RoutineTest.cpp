/*
 * Tests coroutines that components start with StartRoutine and the engine resumes frame by frame:
 * when each kind of wait ends, how nested awaits unwind, and what ends a routine early. The
 * coroutines write frame numbers or text lines into containers held by the test, which steps the
 * engine and compares them with exact expectations. A counter raised and lowered by a local inside
 * the coroutine shows when its frame is really destroyed, as opposed to just not resumed. The
 * coroutines hold these containers and counters by reference, so the test's locals must outlive
 * the routines that use them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/routines/Routine.h"

namespace tf {
namespace {

using coretest::kDt;
using coretest::MakeProbe;
using coretest::Probe;
using coretest::StepFrames;
using coretest::Trace;

// Counts live coroutine frames: a routine that ends must have its frame destroyed.
struct Alive {
    explicit Alive(int& n) : count(&n) { ++*count; }
    // A copy would lower the count on destruction without having raised it, so copying is ruled
    // out.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    // Runs when the coroutine body finishes, and also when a suspended frame is destroyed, because
    // that destroys the locals alive at the suspension point. Both ways of ending therefore show
    // up in the same count.
    ~Alive() { --*count; }
    int* count;
};

// Frames are counted by the engine: a mark records the frame a routine got to a point in.
using Marks = std::vector<std::uint64_t>;

enum class WaitKind { NextFrame, Seconds, UntilTrue };

// Marks the frame before and after a single wait, so a finished run leaves exactly two entries.
// The first is pushed as soon as the routine is started, which makes it the frame the wait belongs
// to.
Routine WaitOnce(Engine& e, WaitKind kind, double seconds, Marks& marks)
{
    marks.push_back(e.frameCount());
    switch (kind) {
    case WaitKind::NextFrame:
        co_await NextFrame();
        break;
    case WaitKind::Seconds:
        co_await Seconds(seconds);
        break;
    case WaitKind::UntilTrue:
        co_await Until([] { return true; });
        break;
    }
    marks.push_back(e.frameCount());
}

class RoutineTest : public ::testing::Test {
protected:
    Trace trace; // outlives the engine, whose teardown still reports to it
    Engine engine;
    // Declared last because members are initialised in declaration order and this one needs both
    // the trace and the engine.
    Probe* owner = MakeProbe(engine, trace, "owner");
};

TEST_F(RoutineTest, StartRunsTheRoutineAtOnceUpToItsFirstWait)
{
    std::vector<std::string> log;
    // A local struct stands in for local functions, which C++ does not have. Static coroutines get
    // all they need as parameters, and those are kept in the coroutine frame; a capturing lambda
    // would leave its captures in the closure, which can be gone by the time the routine resumes.
    struct R {
        static Routine Run(std::vector<std::string>& out)
        {
            out.push_back("before");
            co_await NextFrame();
            out.push_back("after");
        }
        static Routine NoWait(std::vector<std::string>& out)
        {
            out.push_back("whole");
            co_return;
        }
    };
    const RoutineId id = owner->StartRoutine(R::Run(log));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(engine.routines().RunningCount(), 1);
    engine.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0);

    // With no wait in the body the routine is over before StartRoutine returns, so it must not be
    // counted as running even though no frame has been stepped.
    owner->StartRoutine(R::NoWait(log));
    EXPECT_EQ(log.back(), "whole");
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

struct WaitCase {
    const char* what;
    WaitKind kind;
    // Read only when kind is Seconds; the other rows leave it at 0.
    double seconds;
    std::uint64_t framesLater; // after the frame the wait began in
};

// The documented rule: a wait begun during frame N is first tested in frame N + 1; Seconds(s)
// resumes in the first frame whose time is at least s after frame N's time. Frames are 1/120 s.
const WaitCase kWaits[] = {
    {"NextFrame", WaitKind::NextFrame, 0, 1},
    {"Seconds(0)", WaitKind::Seconds, 0, 1},
    {"Seconds shorter than a frame", WaitKind::Seconds, 0.001, 1},
    {"Seconds of one frame", WaitKind::Seconds, 1.0 / 120, 1},
    {"Seconds of 1.2 frames", WaitKind::Seconds, 0.01, 2},
    {"Seconds(0.1)", WaitKind::Seconds, 0.1, 12},
    {"Seconds(0.25)", WaitKind::Seconds, 0.25, 30},
    {"Seconds(0.5)", WaitKind::Seconds, 0.5, 60},
    {"Seconds(1)", WaitKind::Seconds, 1.0, 120},
    {"Until, already true", WaitKind::UntilTrue, 0, 1},
};

// The points in the engine's cycle from which a routine can be started. They are told apart
// because a start before, during or after the routine phase could easily shift the first test of a
// wait by one frame.
enum class StartedIn { BetweenFrames, StartUpStep, PerFrameStep, RoutinePhase, CreationStepInAFrame, SceneBuild };

struct ContextCase {
    const char* what;
    StartedIn where;
};

const ContextCase kContexts[] = {
    {"between frames", StartedIn::BetweenFrames},
    {"in a start-up step", StartedIn::StartUpStep},
    {"in a per-frame step", StartedIn::PerFrameStep},
    {"in the routine phase, by another routine", StartedIn::RoutinePhase},
    {"in a creation step made by a per-frame step", StartedIn::CreationStepInAFrame},
    {"in a scene build at the end of a frame", StartedIn::SceneBuild},
};

// Waits one frame so that the second start happens while routines are being resumed. The factory
// is taken by value: it then lives in this coroutine's frame and can still be called after the
// wait.
Routine StartOther(Probe& host, std::function<Routine()> make)
{
    co_await NextFrame();
    host.StartRoutine(make());
}

// Crosses every start context with every kind of wait, 6 x 10 = 60 runs, each on its own engine so
// that no routine or frame count carries over.
TEST_F(RoutineTest, WaitsResumeInTheFrameTheRuleGives)
{
    for (const ContextCase& ctx : kContexts) {
        for (const WaitCase& w : kWaits) {
            SCOPED_TRACE(std::string(w.what) + ", started " + ctx.what);
            Trace t;
            Engine e;
            // Starting from frame 3 keeps the expected numbers away from 0, so a wait that counted
            // from the engine's start instead of from its own would give a wrong mark.
            StepFrames(e, 3);
            Marks marks;
            // Each call makes a new coroutine. It holds references to this iteration's locals,
            // which stay in scope until the stepping below is done.
            auto make = [&e, &w, &marks] { return WaitOnce(e, w.kind, w.seconds, marks); };
            Probe* host = MakeProbe(e, t, "host");
            switch (ctx.where) {
            case StartedIn::BetweenFrames:
                host->StartRoutine(make());
                break;
            case StartedIn::StartUpStep:
                // The probe was made after frame 3, so its start-up step comes in frame 4 and the
                // handler is set in time.
                host->onStart = [&](Probe& self) { self.StartRoutine(make()); };
                break;
            case StartedIn::PerFrameStep:
                host->onUpdate = [&](Probe& self) {
                    // The step runs again in later frames; without the check on the frame number
                    // each of them would start another routine and add marks.
                    if (self.engine().frameCount() == 4) self.StartRoutine(make());
                };
                break;
            case StartedIn::RoutinePhase:
                // The outer routine begins after frame 3 and resumes in frame 4, so the inner wait
                // begins in frame 4, inside the routine phase.
                host->StartRoutine(StartOther(*host, make));
                break;
            case StartedIn::CreationStepInAFrame:
                host->onUpdate = [&](Probe& self) {
                    if (self.engine().frameCount() != 4) return;
                    self.engine().Instantiate({"made", [&](GameObject& root) {
                                                   // The handler is attached only after AddComponent
                                                   // has returned, so this case relies on the creation
                                                   // step running later than that, yet still within
                                                   // frame 4.
                                                   root.AddComponent<Probe>(t, "made")->onCreate = [&](Probe& made) {
                                                       made.StartRoutine(make());
                                                   };
                                               }});
                };
                break;
            case StartedIn::SceneBuild:
                // The load is asked for in frame 4 and the scene is built at the end of that same
                // frame, after its routine phase. The wait still counts from frame 4, so NextFrame
                // resumes in frame 5.
                e.RegisterScene(1, "s", [&](Engine& eng) {
                    MakeProbe(eng, t, "built")->onCreate = [&](Probe& built) { built.StartRoutine(make()); };
                });
                host->onUpdate = [&](Probe& self) {
                    if (self.engine().frameCount() == 4) self.engine().LoadScene(1);
                };
                break;
            }
            // Reaches frame 133, past the latest resume expected: begun in 4 and lasting 120
            // frames gives 124.
            StepFrames(e, 130);
            // Started between frames after frame 3, the wait belongs to frame 3; else to frame 4.
            const std::uint64_t begun = ctx.where == StartedIn::BetweenFrames ? 3 : 4;
            // Fatal on failure, because the next lines index both entries.
            ASSERT_EQ(marks.size(), 2u);
            EXPECT_EQ(marks[0], begun);
            EXPECT_EQ(marks[1], begun + w.framesLater);
        }
    }
}

// Counts the calls of the condition as well as the resume frame, since a condition tested too
// early or twice in a frame could still resume at the right time.
TEST_F(RoutineTest, UntilIsTestedOncePerFrameFromTheNextFrameOn)
{
    struct Case {
        const char* what;
        std::uint64_t trueFromFrame; // set by a per-frame step, which runs before the routines
        std::uint64_t expectedResume;
    };
    const Case cases[] = {
        {"true before the wait begins", 0, 4},
        {"true in the frame the wait begins", 3, 4},
        {"true the next frame", 4, 4},
        {"true eight frames later", 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        Engine e;
        StepFrames(e, 2);
        bool flag = false;
        int calls = 0;
        std::vector<std::uint64_t> callFrames;
        Marks marks;
        Probe* host = MakeProbe(e, t, "host");
        host->onUpdate = [&](Probe& self) {
            // Zero means the flag is set before any stepping, so it is skipped here. For 3, the
            // flag turns true in the same step that starts the routine, and the resume must still
            // wait for frame 4.
            if (c.trueFromFrame && self.engine().frameCount() >= c.trueFromFrame) flag = true;
            if (self.engine().frameCount() == 3) {
                struct R {
                    static Routine Run(Engine& eng, std::function<bool()> cond, Marks& m)
                    {
                        co_await Until(std::move(cond));
                        // Reached only once the condition has held, so one entry means one resume.
                        m.push_back(eng.frameCount());
                    }
                };
                self.StartRoutine(R::Run(
                    self.engine(),
                    [&] {
                        ++calls;
                        callFrames.push_back(e.frameCount());
                        return flag;
                    },
                    marks));
            }
        };
        if (c.trueFromFrame == 0) flag = true;
        StepFrames(e, 15);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0], c.expectedResume);
        // Once per frame, from frame 4 to the frame it held, and never at the moment of waiting.
        EXPECT_EQ(calls, static_cast<int>(c.expectedResume - 3));
        // The frames must be consecutive from 4. For a flag set in frame 11 that is 4 to 11, which
        // makes 11 - 3 = 8 calls.
        for (size_t i = 0; i < callFrames.size(); ++i) EXPECT_EQ(callFrames[i], 4 + i);
    }
}

// Each wait must count from the frame the routine resumed in, not from its start: 0.25 s is 30
// frames, the next three waits take one frame each (31, 32, 33), and 0.1 s adds 12 to give 45.
TEST_F(RoutineTest, WaitsInARowEachBeginWhereTheLastEnded)
{
    struct R {
        static Routine Run(Engine& e, Marks& m)
        {
            co_await Seconds(0.25);
            m.push_back(e.frameCount());
            co_await NextFrame();
            m.push_back(e.frameCount());
            co_await Seconds(0);
            m.push_back(e.frameCount());
            co_await Until([] { return true; });
            m.push_back(e.frameCount());
            co_await Seconds(0.1);
            m.push_back(e.frameCount());
        }
    };
    Marks marks;
    owner->StartRoutine(R::Run(engine, marks));
    StepFrames(engine, 100);
    EXPECT_EQ(marks, (Marks{30, 31, 32, 33, 45}));
}

// Spans two waits, so the parent has to stay suspended across several resumes of the child and not
// just one.
Routine Child(Engine& e, std::vector<std::string>& log, int& alive)
{
    const Alive a(alive);
    log.push_back("child starts @" + std::to_string(e.frameCount()));
    co_await Seconds(0.25);
    log.push_back("child waited @" + std::to_string(e.frameCount()));
    co_await NextFrame();
    log.push_back("child ends @" + std::to_string(e.frameCount()));
}

Routine Instant(std::vector<std::string>& log)
{
    log.push_back("instant");
    co_return;
}

Routine Parent(Engine& e, std::vector<std::string>& log, int& alive)
{
    const Alive a(alive);
    log.push_back("parent starts @" + std::to_string(e.frameCount()));
    co_await Instant(log); // finishes at once: no frame passes
    log.push_back("after instant @" + std::to_string(e.frameCount()));
    // The child starts within this same frame and the parent goes on in the frame the child ends,
    // so awaiting adds no frame of its own at either end.
    co_await Child(e, log, alive);
    log.push_back("parent resumes @" + std::to_string(e.frameCount()));
    co_await NextFrame();
    log.push_back("parent ends @" + std::to_string(e.frameCount()));
}

// Adds a third level without an Alive of its own, so the count covers only parent and child.
Routine Grandparent(Engine& e, std::vector<std::string>& log, int& alive)
{
    co_await Parent(e, log, alive);
    log.push_back("grandparent ends @" + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, ARoutineCanAwaitAnotherAndResumesWhenItEnds)
{
    std::vector<std::string> log;
    int alive = 0;
    owner->StartRoutine(Grandparent(engine, log, alive));
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts @0", "instant", "after instant @0", "child starts @0"}));
    // Parent and child are both suspended here; the instant routine has already come and gone.
    EXPECT_EQ(alive, 2);
    StepFrames(engine, 40);
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts @0", "instant", "after instant @0", "child starts @0",
                                             "child waited @30", "child ends @31", "parent resumes @31",
                                             "parent ends @32", "grandparent ends @32"}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

// Only the outer id is known to the caller, so stopping it has to take the awaited child along. At
// frame 10 the child is still in its 30-frame wait, and both counts must drop within the call,
// before another step.
TEST_F(RoutineTest, StoppingAnAwaitingRoutineEndsTheOneItAwaits)
{
    std::vector<std::string> log;
    int alive = 0;
    const RoutineId id = owner->StartRoutine(Parent(engine, log, alive));
    StepFrames(engine, 10);
    EXPECT_EQ(alive, 2);
    owner->StopRoutine(id);
    EXPECT_EQ(alive, 0); // both frames gone
    StepFrames(engine, 40);
    EXPECT_EQ(log.back(), "child starts @0");
}

Routine WaitAndMark(Engine& e, double seconds, Marks& marks, int& alive)
{
    const Alive a(alive);
    co_await Seconds(seconds);
    marks.push_back(e.frameCount());
}

// One way of losing the owner. Both callbacks get the owner and its parent, so a case can act on
// either.
struct OwnerGoneCase {
    const char* what;
    std::function<void(Engine&, Probe& owner, Probe& parent)> end;
    std::function<void(Engine&, Probe& owner, Probe& parent)> bringBack; // may be empty
    std::uint64_t endsAfterFrame; // frames are stepped to here before checking the frame is gone
};

TEST_F(RoutineTest, ARoutineEndsWithoutEffectWhenItsOwnerIsHiddenOrDestroyed)
{
    // Hiding ends the routines at once, so the check comes at frame 10 with no further step.
    // Destroying and loading take effect during the next frame, hence 11, and a delay of 0.05 s is
    // 6 frames, hence 16.
    const OwnerGoneCase cases[] = {
        {"owner hidden", [](Engine&, Probe& o, Probe&) { o.gameObject().SetActive(false); },
         [](Engine&, Probe& o, Probe&) { o.gameObject().SetActive(true); }, 10},
        {"parent hidden", [](Engine&, Probe&, Probe& p) { p.gameObject().SetActive(false); },
         [](Engine&, Probe&, Probe& p) { p.gameObject().SetActive(true); }, 10},
        {"owner destroyed", [](Engine& e, Probe& o, Probe&) { e.Destroy(&o.gameObject()); }, nullptr, 11},
        {"parent destroyed", [](Engine& e, Probe&, Probe& p) { e.Destroy(&p.gameObject()); }, nullptr, 11},
        {"owner destroyed later", [](Engine& e, Probe& o, Probe&) { e.Destroy(&o.gameObject(), 0.05); }, nullptr, 16},
        {"scene replaced", [](Engine& e, Probe&, Probe&) { e.LoadScene(1); }, nullptr, 11},
    };
    for (const OwnerGoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        Engine e;
        e.RegisterScene(1, "elsewhere", [](Engine&) {});
        Probe* parent = MakeProbe(e, t, "parent");
        // Made a child of the parent, so the cases that hide or destroy the parent reach the owner
        // only through the hierarchy.
        Probe* o = MakeProbe(e, t, "owner", &parent->transform());
        Probe* other = MakeProbe(e, t, "other");
        e.DontDestroyOnLoad(&other->gameObject()); // a bystander in every case
        Marks marks, otherMarks;
        int alive = 0;
        o->StartRoutine(WaitAndMark(e, 0.25, marks, alive)); // would resume in frame 30
        o->StartRoutine(WaitAndMark(e, 0.05, marks, alive)); // and frame 6
        other->StartRoutine(WaitAndMark(e, 0.25, otherMarks, alive));
        StepFrames(e, 10);
        // Confirms the starting point: the short wait has finished and the long one is still
        // pending, so exactly one routine of the owner is left to be ended.
        ASSERT_EQ(marks, (Marks{6}));
        // Called between frames, never from inside a routine.
        c.end(e, *o, *parent);
        while (e.frameCount() < c.endsAfterFrame) e.Step(kDt);
        EXPECT_EQ(alive, 1) << "the owner's routine frame was not ended";
        if (c.bringBack) c.bringBack(e, *o, *parent);
        // Goes well past frame 30, where the owner's long wait would have ended, so a routine
        // revived by showing the object again would leave a second mark.
        StepFrames(e, 40);
        EXPECT_EQ(marks, (Marks{6})) << "a routine ran on after its owner went";
        EXPECT_EQ(otherMarks, (Marks{30})) << "another object's routine was disturbed";
        EXPECT_EQ(e.routines().RunningCount(), 0);
    }
}

// The routine is running when its object is hidden, so its frame cannot be destroyed on the spot;
// it goes once the routine suspends again.
TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectEndsAtItsNextWait)
{
    struct R {
        static Routine HideSelf(Probe& self, std::vector<std::string>& log, int& alive, bool showAgainAtOnce)
        {
            const Alive a(alive);
            co_await NextFrame();
            self.gameObject().SetActive(false);
            log.push_back("ran to the wait"); // the rest of this stretch still runs
            // Showing the object again before the wait must not undo the ending: hiding counts
            // from the moment it happens, not from the state found at the wait.
            if (showAgainAtOnce) self.gameObject().SetActive(true);
            co_await NextFrame();
            log.push_back("continued");
            co_await Seconds(0.1);
            log.push_back("continued further");
        }
    };
    for (const bool showAgainAtOnce : {false, true}) {
        SCOPED_TRACE(showAgainAtOnce ? "shown again before its wait" : "left hidden, shown from outside");
        Trace t;
        Engine e;
        Probe* p = MakeProbe(e, t, "p");
        std::vector<std::string> log;
        int alive = 0;
        p->StartRoutine(R::HideSelf(*p, log, alive, showAgainAtOnce));
        e.Step(kDt);
        EXPECT_EQ(alive, 0);
        // Showing the object from outside must not bring the routine back either.
        p->gameObject().SetActive(true);
        StepFrames(e, 30);
        EXPECT_EQ(log, (std::vector<std::string>{"ran to the wait"}));
        EXPECT_EQ(e.routines().RunningCount(), 0);
    }
}

// Destruction is only asked for, so the statement after the call still runs with the object in
// place. The object is gone before the next frame's routines, and the second line is never logged.
TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectNeverResumes)
{
    struct R {
        static Routine DestroySelf(Probe& self, std::vector<std::string>& log)
        {
            co_await NextFrame();
            self.engine().Destroy(&self.gameObject());
            log.push_back("destroy asked");
            co_await NextFrame();
            log.push_back("continued");
        }
    };
    std::vector<std::string> log;
    owner->StartRoutine(R::DestroySelf(*owner, log));
    StepFrames(engine, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy asked"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AHiddenComponentCannotStartARoutine)
{
    std::vector<std::string> log;
    owner->gameObject().SetActive(false);
    // Calling Instant only creates the coroutine; its body begins when it is started or awaited. A
    // refused start therefore returns 0 and leaves the log empty, even for a routine that has no
    // wait.
    EXPECT_EQ(owner->StartRoutine(Instant(log)), 0u);
    EXPECT_TRUE(log.empty());
    owner->gameObject().SetActive(true);
    StepFrames(engine, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines)
{
    // A second owner shows that StopAllRoutines reaches only the routines of the component it is
    // called on.
    Probe* second = MakeProbe(engine, trace, "second");
    Marks a, b, c, d;
    int alive = 0;
    const RoutineId ia = owner->StartRoutine(WaitAndMark(engine, 0.1, a, alive));
    owner->StartRoutine(WaitAndMark(engine, 0.1, b, alive));
    owner->StartRoutine(WaitAndMark(engine, 0.1, c, alive));
    second->StartRoutine(WaitAndMark(engine, 0.1, d, alive));
    EXPECT_EQ(engine.routines().RunningCount(), 4);

    owner->StopRoutine(ia);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(engine.routines().RunningCount(), 3);
    StepFrames(engine, 5);
    owner->StopAllRoutines();
    EXPECT_EQ(alive, 1);
    owner->StopRoutine(ia); // stopping again, or an id never given, changes nothing
    owner->StopRoutine(0);
    owner->StopRoutine(9999);
    StepFrames(engine, 20);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(c.empty());
    // Started in frame 0 for 0.1 s, which is 12 frames, and untouched by the stops on the other
    // owner.
    EXPECT_EQ(d, (Marks{12}));

    // Stopped from a per-frame step in the very frame it would have resumed.
    Marks e;
    const RoutineId ie = owner->StartRoutine(WaitAndMark(engine, 1.0 / 120, e, alive));
    // The per-frame step comes before the routine phase, so the stop must win although the wait is
    // due in this very frame.
    owner->onUpdate = [&](Probe& self) { self.StopRoutine(ie); };
    engine.Step(kDt);
    EXPECT_TRUE(e.empty());
    // The owner itself goes on being able to run routines.
    owner->onUpdate = nullptr;
    owner->StartRoutine(WaitAndMark(engine, 0, e, alive));
    engine.Step(kDt);
    EXPECT_EQ(e.size(), 1u);
}

// Stops made from inside the routine phase, while the engine is going through the routines: one on
// the running routine itself, one on a routine whose turn comes later in the same frame.
TEST_F(RoutineTest, ARoutineCanStopItselfAndOthers)
{
    struct R {
        // The id is taken by reference because it is not known when the coroutine is created.
        // StartRoutine returns it after the first stretch has run, so it may be read only after
        // the first wait.
        static Routine StopsSelf(Probe& self, RoutineId& myId, std::vector<std::string>& log)
        {
            co_await NextFrame();
            self.StopRoutine(myId);
            log.push_back("self: asked to stop");
            co_await NextFrame();
            log.push_back("self: continued");
        }
        static Routine StopsOther(Probe& self, RoutineId& otherId, std::vector<std::string>& log)
        {
            co_await NextFrame();
            self.StopRoutine(otherId);
            log.push_back("stopper: done");
        }
        static Routine Victim(std::vector<std::string>& log)
        {
            co_await NextFrame();
            log.push_back("victim: ran");
        }
    };
    std::vector<std::string> log;
    RoutineId self = 0, victim = 0;
    // The assignment happens when the routine is already suspended at its first wait; by the time
    // it resumes, the variable holds the real id.
    self = owner->StartRoutine(R::StopsSelf(*owner, self, log));
    owner->StartRoutine(R::StopsOther(*owner, victim, log));
    victim = owner->StartRoutine(R::Victim(log)); // due in the same frame, after the stopper
    StepFrames(engine, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"self: asked to stop", "stopper: done"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

// Adds a mark to its own slot after each wait. A period of 0 uses NextFrame and a period of 1 uses
// Seconds(1/120), two routes that must both give one mark per frame.
Routine Ticker(Engine& e, int periodFrames, int repeats, std::vector<Marks>& out, size_t slot)
{
    for (int i = 0; i < repeats; ++i) {
        if (periodFrames == 0)
            co_await NextFrame();
        else
            co_await Seconds(periodFrames / 120.0);
        out[slot].push_back(e.frameCount());
    }
}

// A routine stopped while it runs (by itself, or by a destructor of another) has its frame
// destroyed by the end of the frame, also when nothing else ends then.
TEST_F(RoutineTest, AStoppedRoutinesFrameIsDestroyedByTheEndOfTheFrame)
{
    struct R {
        static Routine StopsSelf(Probe& self, RoutineId& myId, int& alive)
        {
            const Alive frame(alive);
            co_await NextFrame();
            self.StopRoutine(myId);
            co_await NextFrame();
        }
        static Routine Waits(int& alive)
        {
            const Alive frame(alive);
            for (;;) co_await NextFrame();
        }
    };
    int alive = 0;
    RoutineId self = 0;
    self = owner->StartRoutine(R::StopsSelf(*owner, self, alive));
    // Never finishes by itself, so the stopped routine's frame has to be cleared for its own sake
    // and not as a side effect of another routine ending.
    owner->StartRoutine(R::Waits(alive)); // keeps running: nothing else ends
    ASSERT_EQ(alive, 2);
    engine.Step(kDt);
    EXPECT_EQ(alive, 1) << "stopped in this frame's routine phase";
    StepFrames(engine, 3);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(engine.routines().RunningCount(), 1);
    owner->StopAllRoutines(); // before `alive` goes
    EXPECT_EQ(alive, 0);
}

// A routine stopped by the destructor of another's frame, after its own turn to be cleared, is
// cleared at the next frame all the same.
TEST_F(RoutineTest, ARoutineStoppedWhileFramesAreClearedIsClearedNextFrame)
{
    // Turns the destruction of a coroutine frame into a stop call, so the victim is stopped while
    // frames are being cleared.
    struct StopsOnDestroy {
        Probe* self;
        RoutineId* victim;
        ~StopsOnDestroy() { self->StopRoutine(*victim); }
    };
    struct R {
        static Routine Victim(int& alive)
        {
            const Alive frame(alive);
            for (;;) co_await NextFrame();
        }
        static Routine Stopper(Probe& self, RoutineId& victim)
        {
            const StopsOnDestroy stops{&self, &victim};
            // The loop has no exit, so the guard's destructor can run only when the suspended
            // frame is destroyed.
            for (;;) co_await NextFrame();
        }
    };
    int victimAlive = 0, otherAlive = 0;
    // Started before the stopper, so that its turn comes first.
    RoutineId victim = owner->StartRoutine(R::Victim(victimAlive));
    const RoutineId stopper = owner->StartRoutine(R::Stopper(*owner, victim));
    owner->StartRoutine(R::Victim(otherAlive)); // keeps running: nothing else ends
    engine.Step(kDt);
    owner->StopRoutine(stopper);
    engine.Step(kDt);
    EXPECT_EQ(victimAlive, 0);
    EXPECT_EQ(otherAlive, 1);
    owner->StopAllRoutines(); // before the counts go
}

// Runs 40 routines with mixed periods on four owners and works out each one's marks independently.
// The i-th mark must fall at frame i x period, whatever the neighbours do.
TEST_F(RoutineTest, ManyInterleavedRoutinesKeepTheirOwnTime)
{
    constexpr int kOwners = 4, kPerOwner = 10, kRepeats = 6;
    std::vector<Probe*> owners;
    for (int i = 0; i < kOwners; ++i) owners.push_back(MakeProbe(engine, trace, "o" + std::to_string(i)));
    // One list per routine, indexed by owner x 10 + number within the owner; the ids and periods
    // are pushed in the same order.
    std::vector<Marks> marks(kOwners * kPerOwner);
    std::vector<int> periods;
    std::vector<RoutineId> ids;
    for (int o = 0; o < kOwners; ++o)
        for (int r = 0; r < kPerOwner; ++r) {
            const size_t slot = static_cast<size_t>(o * kPerOwner + r);
            const int period = static_cast<int>((slot * 7) % 9); // 0..8 frames, 0 meaning NextFrame
            periods.push_back(period);
            ids.push_back(owners[static_cast<size_t>(o)]->StartRoutine(Ticker(engine, period, kRepeats, marks, slot)));
        }
    // Halfway through, stop every third routine and hide the last owner.
    StepFrames(engine, 20);
    // Stops through the engine by id alone, without going through the owner.
    for (size_t i = 0; i < ids.size(); i += 3) engine.routines().Stop(ids[i]);
    owners.back()->gameObject().SetActive(false);
    // Ends at frame 100; the longest undisturbed run takes 6 x 8 = 48 frames.
    StepFrames(engine, 80);

    for (size_t slot = 0; slot < marks.size(); ++slot) {
        SCOPED_TRACE("routine " + std::to_string(slot) + ", period " + std::to_string(periods[slot]));
        const int step = std::max(periods[slot], 1);
        // Slots 30 to 39 belong to the hidden owner. Slot 6 is stopped by its id: its period is 42
        // % 9 = 6, so it keeps marks 6, 12 and 18 and loses 24, 30 and 36.
        const bool stopped = slot % 3 == 0 || slot / kPerOwner == kOwners - 1;
        Marks expected;
        for (int i = 1; i <= kRepeats; ++i) {
            const std::uint64_t frame = static_cast<std::uint64_t>(i * step);
            // The stop came after frame 20 had been stepped in full, so a mark in frame 20 itself
            // still counts.
            if (stopped && frame > 20) break;
            expected.push_back(frame);
        }
        EXPECT_EQ(marks[slot], expected);
    }
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

// Frames of ended routines and their tasks are used again by later ones: a routine's locals stay
// its own while others of every size start and end around it, and an ended routine's id and
// owner reach nothing of the routine that took its place.
template <int N>
Routine HoldLocals(int seed, int frames, int& faults)
{
    // The array is used on both sides of the wait, so it has to live in the coroutine frame, and N
    // sets how large that frame is.
    std::array<int, N> locals{};
    // For a given index, different seeds give values at least 131 apart, so a write by another
    // routine shows up as a fault.
    for (int i = 0; i < N; ++i) locals[static_cast<size_t>(i)] = seed * 131 + i;
    for (int f = 0; f < frames; ++f) {
        co_await NextFrame();
        for (int i = 0; i < N; ++i)
            if (locals[static_cast<size_t>(i)] != seed * 131 + i) ++faults;
    }
}

// Frames of four sizes start and end at staggered times, so memory given back by one is likely to
// be asked for by another while others are still waiting.
TEST_F(RoutineTest, ReusedFramesAndTasksBelongOnlyToTheRoutineThatHasThem)
{
    int faults = 0;
    // The size follows round % 4 and the lifetime round % 5, so 40 rounds go through each of the
    // 20 pairings twice. With one start per frame and lives of up to five frames, several routines
    // overlap.
    for (int round = 0; round < 40; ++round) {
        const int frames = 1 + round % 5;
        switch (round % 4) {
        case 0:
            owner->StartRoutine(HoldLocals<4>(round, frames, faults));
            break;
        case 1:
            owner->StartRoutine(HoldLocals<40>(round, frames, faults));
            break;
        case 2:
            owner->StartRoutine(HoldLocals<200>(round, frames, faults));
            break;
        default:
            owner->StartRoutine(HoldLocals<1000>(round, frames, faults));
            break;
        }
        engine.Step(kDt);
    }
    // The last round, 39, lives 1 + 39 % 5 = 5 frames, so ten more steps let all of them finish.
    StepFrames(engine, 10);
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(engine.routines().RunningCount(), 0);

    // An ended routine's task is taken by the next start: stopping the old id, or losing the
    // old owner, leaves the new routine running.
    Probe* gone = MakeProbe(engine, trace, "gone");
    Marks first, second;
    int alive = 0;
    const RoutineId old = gone->StartRoutine(WaitAndMark(engine, 0, first, alive));
    StepFrames(engine, 2);
    // The old routine must really have ended, or the start below would not follow a freed task.
    ASSERT_EQ(first.size(), 1u);
    const RoutineId fresh = owner->StartRoutine(WaitAndMark(engine, 0.1, second, alive));
    EXPECT_NE(old, fresh);
    // The id is out of date by now; if it were matched by storage alone, this would stop the fresh
    // routine.
    engine.routines().Stop(old);
    engine.Destroy(&gone->gameObject());
    StepFrames(engine, 20);
    EXPECT_EQ(second.size(), 1u);
}

// The wait begins in frame 0 and the load falls in between, yet the mark is still 30: the load
// neither ends the routine nor restarts the time it is waiting for.
TEST_F(RoutineTest, RoutinesOnASurvivingObjectGoOnAcrossALoad)
{
    engine.RegisterScene(1, "next", [](Engine&) {});
    engine.DontDestroyOnLoad(&owner->gameObject());
    Marks marks;
    int alive = 0;
    owner->StartRoutine(WaitAndMark(engine, 0.25, marks, alive));
    StepFrames(engine, 5);
    engine.LoadScene(1);
    StepFrames(engine, 30);
    EXPECT_EQ(marks, (Marks{30}));
}

} // namespace
} // namespace tf
