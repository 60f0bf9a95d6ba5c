/*
 * Checks when a destroyed object really goes, and what a Ref to it says before and after. The
 * tests build Probe components in an engine, call Destroy between frames, from inside a step or
 * with a delay, step frames by hand, then read Refs, ObjectCount and the shared trace. Destroy
 * merely marks an object: it keeps its steps until the frame ends, and then it goes together with
 * its children. Raw Probe pointers dangle from that moment, so later checks go through Refs or
 * through event counts in the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Probe.h"

namespace tf {
namespace {

using coretest::kDt;
using coretest::MakeProbe;
using coretest::Probe;
using coretest::StepFrames;
using coretest::Trace;

// A new fixture is built for each test, so object counts and frame numbers start afresh. Members
// are destroyed in reverse order of declaration, which is why the trace has to stay declared above
// the engine.
class DestructionTest : public ::testing::Test {
protected:
    Trace trace; // outlives the engine, whose teardown still reports to it
    Engine engine;
};

// killer is made first and so updates first. It destroys victim in mid-frame, victim still takes
// its own step after that, and four Refs to it turn absent together once the frame is over.
TEST_F(DestructionTest, RefsCompareAbsentOnceTheFrameEndsAndNotBefore)
{
    Probe* killer = MakeProbe(engine, trace, "killer");
    Probe* victim = MakeProbe(engine, trace, "victim");
    GameObject* victimObj = &victim->gameObject();
    const Ref<GameObject> objRef(victimObj);
    const Ref<Probe> probeRef(victim);
    // A Ref converts from derived to base and goes on naming the same component, so this one has
    // to expire along with probeRef.
    const Ref<Component> asComponent = probeRef;
    const Ref<Probe> copy = probeRef;
    engine.Step(kDt);

    std::vector<std::string> seen;
    auto look = [&](const char* when) {
        seen.push_back(std::string(when) + (objRef ? " obj" : " -") + (probeRef ? " probe" : " -") +
                       (asComponent ? " comp" : " -") + (copy ? " copy" : " -"));
    };
    killer->onUpdate = [&](Probe& self) {
        self.engine().Destroy(victimObj);
        look("after Destroy");
    };
    victim->onUpdate = [&](Probe&) { look("own step"); }; // still runs in the frame it was destroyed in
    const size_t countBefore = engine.ObjectCount();
    engine.Step(kDt);
    // The hook holds victimObj, which is freed by now; one more step with it in place would pass a
    // dangling pointer to Destroy.
    killer->onUpdate = nullptr;
    look("next frame");

    EXPECT_EQ(seen, (std::vector<std::string>{"after Destroy obj probe comp copy", "own step obj probe comp copy",
                                              "next frame - - - -"}));
    EXPECT_TRUE(objRef == nullptr);
    EXPECT_TRUE(probeRef == nullptr);
    EXPECT_EQ(objRef.get(), nullptr);
    EXPECT_EQ(probeRef.operator->(), nullptr);
    EXPECT_FALSE(probeRef == Ref<Probe>(killer));
    EXPECT_EQ(engine.ObjectCount(), countBefore - 1);
    EXPECT_EQ(engine.FindObject("victim"), nullptr);
    EXPECT_EQ(trace.Count("victim.destroyed"), 1);
}

// A Ref that compared bare addresses would look live again if a new probe landed on the old
// address. Such reuse can be made likely but not forced, so the test checks that the stale Refs
// stay absent and also that no new Ref equals one of them.
TEST_F(DestructionTest, ARefStaysAbsentWhenNewObjectsReuseTheMemory)
{
    Probe* first = MakeProbe(engine, trace, "first");
    const Ref<Probe> stale(first);
    const Ref<GameObject> staleObj(&first->gameObject());
    engine.Destroy(&first->gameObject());
    engine.Step(kDt);
    // Make and keep many of the same size: the allocator is free to hand the old address out again.
    std::vector<Ref<Probe>> fresh;
    for (int i = 0; i < 64; ++i) fresh.emplace_back(MakeProbe(engine, trace, "fresh"));
    EXPECT_FALSE(stale);
    EXPECT_FALSE(staleObj);
    for (const Ref<Probe>& f : fresh) {
        EXPECT_TRUE(f);
        EXPECT_FALSE(f == stale);
    }
}

// Equality follows the object named, not the Ref instance: ra and ra2 are built separately from
// one pointer and are equal. As goes back from the base type to the same component.
TEST_F(DestructionTest, RefsCompareByTheObjectTheyName)
{
    Probe* a = MakeProbe(engine, trace, "a");
    Probe* b = MakeProbe(engine, trace, "b");
    const Ref<Probe> ra(a), ra2(a), rb(b), none;
    EXPECT_TRUE(ra == ra2);
    EXPECT_FALSE(ra == rb);
    EXPECT_TRUE(ra == a);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none);
    const Ref<Component> viaBase = ra;
    EXPECT_EQ(viaBase.As<Probe>().get(), a);
    Ref<Probe> cleared = ra;
    // Clears this copy alone; ra goes on naming a.
    cleared.reset();
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(ra);
}

// root has child, sibling and neverCreated below it, child has grandchild, and bystander stands
// alone: six objects. Destroying child takes two and leaves four; destroying root then leaves
// bystander.
TEST_F(DestructionTest, ChildrenGoWithTheirParent)
{
    Probe* root = MakeProbe(engine, trace, "root");
    Probe* child = MakeProbe(engine, trace, "child", &root->transform());
    Probe* grandchild = MakeProbe(engine, trace, "grandchild", &child->transform());
    Probe* sibling = MakeProbe(engine, trace, "sibling", &root->transform());
    Probe* bystander = MakeProbe(engine, trace, "bystander");
    // A hidden child that never had its creation step goes too, without a destruction step.
    GameObject* neverCreated = engine.CreateObject("neverCreated", &root->transform());
    // Hidden before the component is added, so dormant gets no creation step, and for that reason
    // no destruction step later.
    neverCreated->SetActive(false);
    Probe* dormant = neverCreated->AddComponent<Probe>(trace, "dormant");
    const Ref<Probe> dormantRef(dormant);
    const std::vector<Ref<Probe>> refs = {root, child, grandchild, sibling};
    engine.Step(kDt);
    const size_t before = engine.ObjectCount();

    // Destroying a branch leaves the rest of the tree.
    engine.Destroy(&child->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(refs[1]);
    EXPECT_FALSE(refs[2]);
    EXPECT_TRUE(refs[0]);
    EXPECT_TRUE(refs[3]);
    // The two left are sibling and neverCreated: a hidden child is counted too.
    EXPECT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(engine.ObjectCount(), before - 2);

    // The root and one of its children in the same frame: each destruction step runs once.
    engine.Destroy(&sibling->gameObject());
    // sibling is now marked itself and also sits inside a marked tree, and still its destruction
    // step may run just once.
    engine.Destroy(&root->gameObject());
    engine.Step(kDt);
    for (const Ref<Probe>& r : refs) EXPECT_FALSE(r);
    EXPECT_FALSE(dormantRef);
    EXPECT_EQ(engine.ObjectCount(), 1u);
    EXPECT_TRUE(Ref<Probe>(bystander));
    for (const char* tag : {"root", "child", "grandchild", "sibling"})
        EXPECT_EQ(trace.Count(std::string(tag) + ".destroyed"), 1) << tag;
    EXPECT_EQ(trace.Count("dormant.destroyed"), 0);
    EXPECT_EQ(trace.Count("bystander.destroyed"), 0);
}

TEST_F(DestructionTest, ADestroyedObjectRunsNoMoreSteps)
{
    Probe* p = MakeProbe(engine, trace, "p");
    engine.Step(kDt);
    engine.Destroy(&p->gameObject());
    engine.Step(kDt); // its last frame
    trace.Clear();
    StepFrames(engine, 3);
    EXPECT_TRUE(trace.events.empty());
}

// A delay and the frames it takes at 120 frames a second: 0.01 s is 1.2 frames and so needs 2,
// while 0.25 s needs exactly 30. A zero or negative delay acts like a plain Destroy.
struct DelayCase {
    double seconds;
    int framesAfter; // frames after the one it was asked in, by whose end the object is gone
};

TEST_F(DestructionTest, DestroyWithADelayTakesEffectAtTheEndOfTheFirstFrameDue)
{
    // Frame times are multiples of 1/120 s; a delay is due in the first frame whose time has
    // reached the request's frame time plus the delay.
    const DelayCase cases[] = {{0.0, 0},  {-1.0, 0},  {0.001, 1}, {1.0 / 120, 1},
                               {0.01, 2}, {0.25, 30}, {0.5, 60},  {1.0, 120}};
    for (const DelayCase& c : cases) {
        for (const bool fromAFrame : {true, false}) {
            SCOPED_TRACE("delay " + std::to_string(c.seconds) +
                         (fromAFrame ? " asked in a frame" : " asked between frames"));
            Trace t;
            Engine e;
            // Moves the clock off zero, so that a delay counted from time zero instead of from the
            // request would end five frames early and be noticed.
            StepFrames(e, 5);
            Probe* victim = MakeProbe(e, t, "victim");
            Probe* child = MakeProbe(e, t, "child", &victim->transform());
            const Ref<Probe> ref(victim), childRef(child);
            std::uint64_t askedIn = 5;
            if (fromAFrame) {
                Probe* asker = MakeProbe(e, t, "asker");
                asker->onUpdate = [&](Probe& self) {
                    // Asks in frame 6 alone. The hook stays set, and asking again in later frames
                    // would use victim after it was freed.
                    if (self.engine().frameCount() == 6) self.engine().Destroy(&victim->gameObject(), c.seconds);
                };
                askedIn = 6;
                e.Step(kDt);
            } else {
                e.Destroy(&victim->gameObject(), c.seconds);
            }
            // Asked between frames, the "current frame" whose end it waits for is the next one.
            const int framesAfter = std::max(c.framesAfter, fromAFrame ? 0 : 1);
            // For the 0.01 s delay this gives 6 + 2 = 8 when asked in frame 6, and 5 + 2 = 7 when
            // asked after frame 5.
            const std::uint64_t goneAfter = askedIn + static_cast<std::uint64_t>(framesAfter);
            while (e.frameCount() + 1 < goneAfter) e.Step(kDt);
            // The loop above stops one frame short, so the Ref is seen present just before the
            // step that removes it. With no delay, asked in a frame, that step has already run and
            // this part is skipped.
            if (e.frameCount() < goneAfter) {
                EXPECT_TRUE(ref) << "gone too early, after frame " << e.frameCount();
                e.Step(kDt);
            }
            EXPECT_EQ(e.frameCount(), goneAfter);
            EXPECT_FALSE(ref) << "still there after frame " << e.frameCount();
            EXPECT_FALSE(childRef);
            EXPECT_EQ(t.Count("victim.destroyed"), 1);
        }
    }
}

TEST_F(DestructionTest, ADelayedDestroyOfSomethingAlreadyGoneIsHarmless)
{
    Probe* parent = MakeProbe(engine, trace, "parent");
    Probe* child = MakeProbe(engine, trace, "child", &parent->transform());
    engine.Destroy(&child->gameObject(), 0.1);
    engine.Destroy(&parent->gameObject(), 0.05);
    engine.Destroy(&parent->gameObject(), 0.2); // asked twice
    StepFrames(engine, 30);
    EXPECT_EQ(trace.Count("parent.destroyed"), 1);
    EXPECT_EQ(trace.Count("child.destroyed"), 1);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

// The hook runs while the frame's end is removing objects. Removal has to continue until second,
// marked only then, is gone as well, while spawned is unmarked and must live on to start in the
// next frame.
TEST_F(DestructionTest, DestructionStepsMayDestroyAndMakeObjects)
{
    Probe* first = MakeProbe(engine, trace, "first");
    Probe* second = MakeProbe(engine, trace, "second");
    const Ref<Probe> secondRef(second);
    Probe* spawned = nullptr;
    first->onDestroyed = [&](Probe& self) {
        self.engine().Destroy(&second->gameObject());
        spawned = MakeProbe(self.engine(), trace, "spawned");
    };
    engine.Destroy(&first->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(secondRef); // chained destruction finishes in the same frame end
    ASSERT_NE(spawned, nullptr);
    const Ref<Probe> spawnedRef(spawned);
    engine.Step(kDt);
    EXPECT_TRUE(spawnedRef);
    EXPECT_EQ(spawned->started, 1);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

// The frame's end takes the marked objects as they were made, whatever order they were marked in,
// children before their parent; and one that a destruction step takes out from under its marked
// parent still goes at that frame's end.
TEST_F(DestructionTest, MarkedObjectsGoInTheOrderTheyWereMadeAndNoneIsLeftBehind)
{
    Probe* first = MakeProbe(engine, trace, "first");
    Probe* parent = MakeProbe(engine, trace, "parent");
    Probe* child = MakeProbe(engine, trace, "child", &parent->transform());
    Probe* last = MakeProbe(engine, trace, "last");
    Probe* bystander = MakeProbe(engine, trace, "bystander");
    engine.Step(kDt);
    trace.Clear();

    engine.Destroy(&last->gameObject());
    engine.Destroy(&child->gameObject());
    engine.Destroy(&parent->gameObject());
    engine.Destroy(&first->gameObject());
    engine.Step(kDt);
    // last was marked first yet goes last. child was made after parent but goes just before it, as
    // part of its parent's turn.
    EXPECT_EQ(trace.Ending(".destroyed"),
              (std::vector<std::string>{"first.destroyed", "child.destroyed", "parent.destroyed", "last.destroyed"}));
    EXPECT_EQ(engine.ObjectCount(), 1u);

    Probe* keeper = MakeProbe(engine, trace, "keeper");
    Probe* holder = MakeProbe(engine, trace, "holder");
    Probe* held = MakeProbe(engine, trace, "held", &holder->transform());
    const Ref<Probe> heldRef(held);
    // keeper was made before holder, so this runs first and turns held into a root while both are
    // marked. A removal that reached held only through holder would miss it.
    keeper->onDestroyed = [&](Probe&) { held->transform().SetParent(nullptr); };
    engine.Step(kDt);
    trace.Clear();
    engine.Destroy(&held->gameObject());
    engine.Destroy(&holder->gameObject());
    engine.Destroy(&keeper->gameObject());
    engine.Step(kDt);
    EXPECT_FALSE(heldRef) << "taken from its parent while both were marked, it still goes";
    EXPECT_EQ(trace.Count("held.destroyed"), 1);
    EXPECT_EQ(engine.ObjectCount(), 1u);
    EXPECT_TRUE(Ref<Probe>(bystander));
}

} // namespace
} // namespace tf
