/*
 * Checks when components get their creation, start-up, per-frame, pause and quit steps, and in
 * what order. Probes count their steps and write them to a Trace, hooks set on them act from
 * inside a step, and the tests step the engine by hand and compare counts, frame numbers and event
 * lists. Creation comes with the first activation, once a template's whole tree is built; start-up
 * waits for a frame's start-up pass, and updates then follow creation order. Hiding, sleeping and
 * disabling hold updates back without repeating creation or start-up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/input/Input.h"

namespace tf {
namespace {

using coretest::kDt;
using coretest::MakeProbe;
using coretest::Probe;
using coretest::StepFrames;
using coretest::Trace;

// Plain data for other components to read in their creation steps, and a type that the lookup test
// expects not to find.
struct Value : Component {
    int value = 0;
};

// A new engine for each test means that frameCount starts at zero, which the absolute frame
// numbers in the checks rely on.
class LifecycleTest : public ::testing::Test {
protected:
    Trace trace; // outlives the engine, whose teardown still reports to it
    Engine engine;
};

// The onCreate hooks are set after AddComponent returns, so a creation step run inside
// AddComponent would miss them. Creation waits for the builder to finish and then goes from the
// root down, which lets each side see the other's value: the root reads 7 from the child and the
// child reads 3 from the root.
TEST_F(LifecycleTest, CreationStepRunsInsideInstantiateOnceTheWholeTreeIsBuilt)
{
    // -1 stands for "not seen", which keeps a hook that did not run apart from the expected 7, 3
    // and 1.
    int seenChildValue = -1, seenRootValue = -1, seenGrandchildren = -1;
    bool builtBeforeAnyCreation = false;
    Probe* rootProbe = nullptr;
    Probe* childProbe = nullptr;
    const Template tpl{"root", [&](GameObject& root) {
                           rootProbe = root.AddComponent<Probe>(trace, "root");
                           rootProbe->onCreate = [&](Probe& self) {
                               // The lookup by name is null if the child is not there yet; a
                               // creation step that came too early would then leave -1 behind and
                               // fail the check below.
                               const Transform* child = self.transform().Find("child");
                               seenChildValue = child ? child->gameObject().GetComponent<Value>()->value : -1;
                               seenGrandchildren = child ? child->childCount() : -1;
                           };
                           GameObject* child = root.engine().CreateObject("child", &root.transform());
                           childProbe = child->AddComponent<Probe>(trace, "child");
                           childProbe->onCreate = [&](Probe& self) {
                               seenRootValue = self.transform().parent()->gameObject().GetComponent<Value>()->value;
                           };
                           child->AddComponent<Value>()->value = 7; // set after AddComponent returns
                           root.engine().CreateObject("grandchild", &child->transform());
                           root.AddComponent<Value>()->value = 3;
                           // Taken as the builder's last act, when the tree is complete and
                           // neither probe may have had its creation step.
                           builtBeforeAnyCreation = rootProbe->created == 0 && childProbe->created == 0;
                       }};

    GameObject* obj = engine.Instantiate(tpl);

    EXPECT_TRUE(builtBeforeAnyCreation);
    EXPECT_EQ(rootProbe->created, 1);
    EXPECT_EQ(childProbe->created, 1);
    EXPECT_EQ(seenChildValue, 7);
    EXPECT_EQ(seenRootValue, 3);
    EXPECT_EQ(seenGrandchildren, 1);
    EXPECT_EQ(obj->name, "root");
    EXPECT_EQ(trace.events, (std::vector<std::string>{"root.create", "child.create"}));
    EXPECT_EQ(rootProbe->started, 0); // start-up waits for the next frame
}

// An Instantiate nested in a builder has to hold its creation steps back as well. When the inner
// call returns, the outer tree is still unfinished, so inner stays uncreated; both probes get
// their step once the outer builder ends.
TEST_F(LifecycleTest, ATemplateBuiltInsideATemplateIsCreatedWithTheOuterTree)
{
    Probe* inner = nullptr;
    bool innerWaitedForOuter = false;
    const Template innerTpl{"inner", [&](GameObject& root) { inner = root.AddComponent<Probe>(trace, "inner"); }};
    const Template outerTpl{"outer", [&](GameObject& root) {
                                root.engine().Instantiate(innerTpl, {}, {}, &root.transform());
                                innerWaitedForOuter = inner->created == 0;
                                root.AddComponent<Probe>(trace, "outer");
                            }};
    engine.Instantiate(outerTpl);
    EXPECT_TRUE(innerWaitedForOuter);
    EXPECT_EQ(inner->created, 1);
    EXPECT_EQ(trace.Count("outer.create"), 1);
}

// With the parent at x = 10, position() must read back the (1, 2, 3) that was passed in, not a
// value shifted by the parent. The same holds inside the creation step, so placing and parenting
// come before it.
TEST_F(LifecycleTest, InstantiatePlacesTheRootAndParentsIt)
{
    GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    Vec3 seenInCreate{};
    const Template tpl{"thing", [&](GameObject& root) {
                           root.AddComponent<Probe>(trace, "thing")->onCreate = [&](Probe& self) {
                               seenInCreate = self.transform().position();
                           };
                       }};
    GameObject* obj = engine.Instantiate(tpl, {1, 2, 3}, {0, 90, 0}, &parent->transform());
    EXPECT_EQ(obj->transform().parent(), &parent->transform());
    EXPECT_TRUE(NearlyEqual(obj->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(NearlyEqual(obj->transform().eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(NearlyEqual(seenInCreate, {1, 2, 3})); // placed before its creation step
}

// One way for a probe to be hidden before its creation step could run. build is a plain function
// pointer, so the builders get their engine and trace as arguments and can take nothing from the
// fixture.
struct HiddenCase {
    const char* what;
    // Builds the tree and returns the object to show later; the probe sits on "probe".
    GameObject* (*build)(Engine&, Trace&);
};

// The probe is added while its object is still active, but the builder has not finished, so hiding
// the root here is still in time to hold the creation step back.
GameObject* HideRoot(Engine& e, Trace& t)
{
    return e.Instantiate({"probe", [&t](GameObject& r) {
                              r.AddComponent<Probe>(t, "probe");
                              r.SetActive(false);
                          }});
}

// Returns the child and not the root, because it is the child that has to be shown later.
GameObject* HideChildItself(Engine& e, Trace& t)
{
    GameObject* root = e.Instantiate({"root", [&t](GameObject& r) {
                                          GameObject* c = r.engine().CreateObject("probe", &r.transform());
                                          c->AddComponent<Probe>(t, "probe");
                                          c->SetActive(false);
                                      }});
    return &root->transform().Find("probe")->gameObject();
}

// There is no builder here to delay creation, so the parent is hidden before the probe is added.
// The probe's own object is not switched off, and showing the parent is enough to show it.
GameObject* HideParentBeforeAdding(Engine& e, Trace& t)
{
    GameObject* parent = e.CreateObject("parent");
    parent->SetActive(false);
    e.CreateObject("probe", &parent->transform())->AddComponent<Probe>(t, "probe");
    return parent;
}

// Three frames pass while hidden, so the object is shown just before frame 4. Creation happens
// inside SetActive, start-up and the first update in frame 4. Hidden for frame 5 and shown again
// for frame 6, the probe gains one more update and nothing else, which gives the four events at
// the end.
TEST_F(LifecycleTest, AnObjectCreatedHiddenGetsItsCreationStepOnFirstActivation)
{
    const HiddenCase cases[] = {
        {"root hidden in its template", HideRoot},
        {"child hidden in its template", HideChildItself},
        {"added under a hidden parent", HideParentBeforeAdding},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        Engine e;
        GameObject* toShow = c.build(e, t);
        // The object is hidden at this point, so FindObject has to reach hidden objects too.
        GameObject* holder = e.FindObject("probe");
        ASSERT_NE(holder, nullptr);
        Probe* probe = holder->GetComponent<Probe>();
        StepFrames(e, 3);
        EXPECT_EQ(probe->created, 0);
        EXPECT_EQ(probe->started, 0);
        EXPECT_EQ(probe->updates, 0);

        toShow->SetActive(true);
        EXPECT_EQ(probe->created, 1); // at once, inside SetActive
        EXPECT_EQ(probe->enables, 1);
        EXPECT_EQ(probe->started, 0);
        e.Step(kDt);
        EXPECT_EQ(probe->started, 1);
        EXPECT_EQ(probe->startFrame, 4u);
        EXPECT_EQ(probe->firstUpdateFrame, 4u);

        // Later hiding and showing never repeats creation or start-up.
        toShow->SetActive(false);
        e.Step(kDt);
        toShow->SetActive(true);
        e.Step(kDt);
        EXPECT_EQ(probe->created, 1);
        EXPECT_EQ(probe->started, 1);
        EXPECT_EQ(t.events, (std::vector<std::string>{"probe.create", "probe.start", "probe.update", "probe.update"}));
    }
}

// Nothing calls SetActive on the piece itself: its visibility follows the parent it hangs under.
// Its updates add up to 1 in frame 2 plus 10 after its return to the board, with none from the 3
// frames in the pool.
TEST_F(LifecycleTest, MovingAnObjectBetweenHiddenAndVisibleParentsShowsAndHidesIt)
{
    GameObject* pool = engine.CreateObject("pool");
    pool->SetActive(false);
    GameObject* board = engine.CreateObject("board");
    Probe* p = MakeProbe(engine, trace, "piece", &pool->transform());
    engine.Step(kDt);
    EXPECT_EQ(p->created, 0);

    // Out of the hidden pool onto the visible board: its first activation.
    p->transform().SetParent(&board->transform());
    EXPECT_TRUE(p->gameObject().activeInHierarchy());
    EXPECT_EQ(p->created, 1);
    engine.Step(kDt);
    EXPECT_EQ(p->started, 1);
    EXPECT_EQ(p->updates, 1);

    // Back into the pool: hidden again, so no per-frame steps and its routines end.
    struct R {
        // A coroutine keeps its parameters in its own frame, while a lambda's captures live in the
        // closure and go when that goes; hence a static function with parameters. The engine and
        // marks are taken by reference and must outlive the routine.
        static Routine Mark(Engine& e, std::vector<std::uint64_t>& marks)
        {
            co_await Seconds(0.05);
            marks.push_back(e.frameCount());
        }
    };
    std::vector<std::uint64_t> marks;
    // 0.05 s is 6 frames of 1/120 s. The 10 frames after the return would be enough for a routine
    // that had only been held up to finish, so an empty marks shows that hiding ended it.
    p->StartRoutine(R::Mark(engine, marks));
    p->transform().SetParent(&pool->transform());
    StepFrames(engine, 3);
    p->transform().SetParent(&board->transform());
    StepFrames(engine, 10);
    EXPECT_EQ(p->updates, 11);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(p->created, 1);
    EXPECT_EQ(p->started, 1);
    // Shown twice and hidden once since its creation: two enables against one disable.
    EXPECT_EQ(p->enables, p->disables + 1);
}

// The test runs 11 frames, one before starter is made and ten after. A probe whose first update
// falls in frame f has 12 - f updates by the end: 11, 10 and 8 for first frames 1, 2 and 4.
TEST_F(LifecycleTest, StartUpRunsOnceBeforeTheFirstPerFrameStep)
{
    struct Case {
        const char* what;
        int frameMadeIn; // 0: before the first frame
        std::uint64_t expectedStart;
    };
    // Made before any frame: starts in frame 1. Made by another component's per-frame step in
    // frame 3: starts and first updates in frame 4. Made by a start-up step in frame 2: starts
    // in that same pass and updates in frame 2.
    Probe* early = MakeProbe(engine, trace, "early");
    Probe* fromUpdate = nullptr;
    Probe* fromStart = nullptr;
    Probe* maker = MakeProbe(engine, trace, "maker");
    maker->onUpdate = [&](Probe& self) {
        // By now the start-up pass of frame 3 is over, so the new probe cannot start, and
        // therefore cannot update, before frame 4.
        if (self.engine().frameCount() == 3) fromUpdate = MakeProbe(self.engine(), trace, "fromUpdate");
    };
    engine.Step(kDt);
    Probe* starter = MakeProbe(engine, trace, "starter");
    // starter gets its own start-up step in frame 2, so fromStart is made while that pass is
    // running, and the pass has to pick up what is added to it.
    starter->onStart = [&](Probe& self) { fromStart = MakeProbe(self.engine(), trace, "fromStart"); };
    StepFrames(engine, 10);

    const struct {
        const char* what;
        Probe* probe;
        std::uint64_t frame;
    } cases[] = {{"made before the first frame", early, 1},
                 {"made by a start-up step", fromStart, 2},
                 {"made by a per-frame step", fromUpdate, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.probe, nullptr);
        EXPECT_EQ(c.probe->started, 1);
        EXPECT_EQ(c.probe->startFrame, c.frame);
        EXPECT_EQ(c.probe->firstUpdateFrame, c.frame);
        EXPECT_EQ(c.probe->lastUpdateFrame, 11u);
        EXPECT_EQ(c.probe->updates, static_cast<int>(12 - c.frame));
        // Its start-up step came before its first per-frame step.
        const auto& ev = trace.events;
        const auto startAt = std::find(ev.begin(), ev.end(), c.probe->tag + ".start");
        const auto updateAt = std::find(ev.begin(), ev.end(), c.probe->tag + ".update");
        EXPECT_LT(startAt, updateAt);
    }
}

// Disabled before frame 1, the probe has its start-up put off along with its updates. Enabled
// after frame 3, it starts in frame 4 and updates in frames 4 and 5. Disabled for frames 6 and 7,
// it gets its third update in frame 8 without a second start-up.
TEST_F(LifecycleTest, ADisabledComponentStartsWhenFirstEnabled)
{
    Probe* p = MakeProbe(engine, trace, "p");
    p->enabled = false;
    StepFrames(engine, 3);
    EXPECT_EQ(p->started, 0);
    EXPECT_EQ(p->updates, 0);
    p->enabled = true;
    StepFrames(engine, 2);
    EXPECT_EQ(p->started, 1);
    EXPECT_EQ(p->startFrame, 4u);
    EXPECT_EQ(p->updates, 2);
    p->enabled = false;
    StepFrames(engine, 2);
    p->enabled = true;
    engine.Step(kDt);
    EXPECT_EQ(p->started, 1);
    EXPECT_EQ(p->updates, 3);
}

// One frame is loaded with work for its different phases: a press, a delayed destroy that comes
// due, a waiting routine, and a destroy and a scene load asked for during an update. The trace
// then has to list the results in the order the engine handles them.
TEST_F(LifecycleTest, AFrameRunsItsPhasesInTheDocumentedOrder)
{
    // Runs when the load is carried out, at the end of frame 1, so the scene's probe is created in
    // that frame but starts in frame 2.
    engine.RegisterScene(1, "next", [&](Engine& e) {
        Probe* s = MakeProbe(e, trace, "scene");
        s->onStart = [&](Probe& self) { trace.Add("scene.start@" + std::to_string(self.engine().frameCount())); };
    });
    Probe* a = MakeProbe(engine, trace, "a");
    Probe* b = MakeProbe(engine, trace, "b");
    // a and b are kept through the load. old is not, so the load removes it, and its destruction
    // has to show up after that of delayed and doomed.
    engine.DontDestroyOnLoad(&a->gameObject());
    engine.DontDestroyOnLoad(&b->gameObject());
    // Made after the old scene object, so one flush of everything would list them after it.
    Probe* old = MakeProbe(engine, trace, "old");
    Probe* delayed = MakeProbe(engine, trace, "delayed");
    Probe* doomed = MakeProbe(engine, trace, "doomed");
    // Keeps these probes' own start-up and update events out of the expected list; the hooks below
    // write their destruction by hand.
    for (Probe* p : {old, delayed, doomed}) p->quiet = true;
    old->onDestroyed = [&](Probe&) { trace.Add("old.destroyed"); };
    delayed->onDestroyed = [&](Probe&) { trace.Add("delayed.destroyed"); };
    doomed->onDestroyed = [&](Probe&) { trace.Add("doomed.destroyed"); };
    engine.Destroy(&delayed->gameObject(), kDt); // comes due in frame 1
    const Ref<Probe> doomedRef(doomed);

    double timeInStart = -1, timeInUpdate = -1;
    a->onStart = [&](Probe& self) { timeInStart = self.engine().time(); };
    a->onUpdate = [&](Probe& self) {
        // Acts in frame 1 alone. The test steps a second frame, in which doomed is already freed
        // and the load must not be asked for again.
        if (self.engine().frameCount() != 1) return;
        timeInUpdate = self.engine().time();
        trace.Add(std::string("a sees press ") + (self.engine().input().PointerDown() ? "yes" : "no"));
        self.engine().Destroy(&doomed->gameObject());
        // This only asks for the load. b still updates and the routine still runs in this frame
        // before the scene changes.
        self.engine().LoadScene("next");
    };
    struct Waiter {
        // The Ref is taken by value, so the coroutine holds a copy of its own that tells whether
        // doomed is still there.
        static Routine Run(Engine& e, Trace& t, Ref<Probe> watched)
        {
            // Started before frame 1, the routine resumes within that frame, after the updates.
            // doomed is marked by then but still present, and the press has not been cleared yet.
            co_await NextFrame();
            t.Add(std::string("routine: doomed ") + (watched ? "present" : "absent") + ", press " +
                  (e.input().PointerDown() ? "yes" : "no"));
        }
    };
    a->StartRoutine(Waiter::Run(engine, trace, doomedRef));
    engine.input().Press({10, 10});
    // Drops the creation events of the set-up, so the expected list covers frame 1 and nothing
    // before it.
    trace.Clear();

    engine.Step(kDt);

    const std::vector<std::string> expected = {
        "a.start",
        "b.start", // 2: every start-up step first
        "a.update",
        "a sees press yes",
        "b.update",                           // 3: per-frame steps in creation order
        "routine: doomed present, press yes", // 4: routines, after the per-frame steps
        "delayed.destroyed",
        "doomed.destroyed", // 6-7: due and marked objects go
        "old.destroyed",
        "scene.create", // 8: the load, after the end-of-frame flush
    };
    EXPECT_EQ(trace.events, expected);
    EXPECT_DOUBLE_EQ(timeInStart, kDt); // 1: time advanced first
    EXPECT_DOUBLE_EQ(timeInUpdate, kDt);
    EXPECT_EQ(engine.frameCount(), 1u);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(engine.input().PointerDown()); // 9: edges cleared
    // Down is an edge that lasts one frame; held is a state, and with no release sent it stays
    // set.
    EXPECT_TRUE(engine.input().PointerHeld());
    EXPECT_EQ(engine.activeSceneName(), "next");

    trace.Clear();
    engine.Step(kDt);
    EXPECT_EQ(trace.Count("scene.start@2"), 1); // the new scene starts next frame
    // The kept a and b stay ahead of the scene's probe, which was made after them.
    EXPECT_EQ(trace.Ending(".update"), (std::vector<std::string>{"a.update", "b.update", "scene.update"}));
}

// Order goes by when a component was made, not by its object. left holds p0, p2 and p4 and right
// holds p1, p3 and p5, so a pass that went object by object would give 0, 2, 4, 1, 3, 5.
TEST_F(LifecycleTest, PerFrameStepsRunInCreationOrderEveryFrame)
{
    // Components of two objects, made interleaved.
    GameObject* left = engine.CreateObject("left");
    GameObject* right = engine.CreateObject("right");
    std::vector<Probe*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back((i % 2 ? right : left)->AddComponent<Probe>(trace, "p" + std::to_string(i)));
    auto order = [&] { return trace.Ending(".update"); };

    for (int f = 0; f < 3; ++f) {
        trace.Clear();
        engine.Step(kDt);
        EXPECT_EQ(order(), (std::vector<std::string>{"p0.update", "p1.update", "p2.update", "p3.update", "p4.update",
                                                     "p5.update"}));
    }

    // A component added later to the older object comes last; a hidden and re-shown one keeps its place.
    left->AddComponent<Probe>(trace, "late");
    right->SetActive(false);
    trace.Clear();
    engine.Step(kDt);
    EXPECT_EQ(order(), (std::vector<std::string>{"p0.update", "p2.update", "p4.update", "late.update"}));
    right->SetActive(true);
    for (int f = 0; f < 2; ++f) {
        trace.Clear();
        engine.Step(kDt);
        EXPECT_EQ(order(), (std::vector<std::string>{"p0.update", "p1.update", "p2.update", "p3.update", "p4.update",
                                                     "p5.update", "late.update"}));
    }

    // A destroyed object leaves the order of the rest unchanged.
    GameObject* third = engine.CreateObject("third");
    third->AddComponent<Probe>(trace, "t");
    // Takes p0, p2, p4 and late with it. The next step is their last frame, so the trace is
    // cleared after it and the order is read one frame later.
    engine.Destroy(left);
    engine.Step(kDt);
    trace.Clear();
    engine.Step(kDt);
    EXPECT_EQ(order(), (std::vector<std::string>{"p1.update", "p3.update", "p5.update", "t.update"}));
}

// In each case the hider hides an object in one frame and two more frames follow. Over those
// three, a silenced probe gains 0 updates and each of the others gains 3. After show, the silenced
// ones must update in the very next frame.
TEST_F(LifecycleTest, AHiddenObjectRunsNoPerFrameStep)
{
    // The hider runs first in a frame, so what it hides is skipped already in that frame.
    Probe* hider = MakeProbe(engine, trace, "hider");
    Probe* parentProbe = MakeProbe(engine, trace, "parent");
    Probe* childProbe = MakeProbe(engine, trace, "child", &parentProbe->transform());
    Probe* late = MakeProbe(engine, trace, "late");
    engine.Step(kDt);

    // hide and show act on a single object, while silenced lists the probes that stop because of
    // it; hiding the parent therefore names its child as well.
    struct Case {
        const char* what;
        std::function<void()> hide, show;
        std::vector<Probe*> silenced;
    };
    const Case cases[] = {
        {"hidden itself",
         [&] { late->gameObject().SetActive(false); },
         [&] { late->gameObject().SetActive(true); },
         {late}},
        {"parent hidden",
         [&] { parentProbe->gameObject().SetActive(false); },
         [&] { parentProbe->gameObject().SetActive(true); },
         {parentProbe, childProbe}},
        {"child hidden",
         [&] { childProbe->gameObject().SetActive(false); },
         [&] { childProbe->gameObject().SetActive(true); },
         {childProbe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> before;
        for (Probe* p : {hider, parentProbe, childProbe, late}) before.push_back(p->updates);
        hider->onUpdate = [&](Probe&) { c.hide(); };
        engine.Step(kDt);
        // Cleared before the object is shown, or the hider would hide it again ahead of its
        // update. The hook also refers to c, which belongs to this round of the loop.
        hider->onUpdate = nullptr;
        StepFrames(engine, 2);
        int i = 0;
        for (Probe* p : {hider, parentProbe, childProbe, late}) {
            const bool silenced = std::find(c.silenced.begin(), c.silenced.end(), p) != c.silenced.end();
            EXPECT_EQ(p->updates - before[static_cast<size_t>(i++)], silenced ? 0 : 3) << p->tag;
        }
        c.show();
        engine.Step(kDt);
        for (Probe* p : c.silenced) EXPECT_EQ(p->lastUpdateFrame, engine.frameCount()) << p->tag;
    }
}

// Hidden components leave the per-frame list and come back in creation order when shown: shown
// during the pass by an earlier component, one still updates in that frame; shown by a later one,
// it waits for the next frame, as when it was never out of the list.
TEST_F(LifecycleTest, AnObjectShownDuringTheFramesStepsUpdatesAsItsPlaceInTheOrderSays)
{
    // The names tell the place in the update order, which is the order these lines make them in.
    Probe* before = MakeProbe(engine, trace, "before");
    Probe* shower = MakeProbe(engine, trace, "shower");
    Probe* after = MakeProbe(engine, trace, "after");
    MakeProbe(engine, trace, "kept"); // one after them all, still in the list
    engine.Step(kDt);
    before->gameObject().SetActive(false);
    after->gameObject().SetActive(false);
    StepFrames(engine, 3); // both out of the list by now
    ASSERT_EQ(before->updates, 1);
    ASSERT_EQ(after->updates, 1);

    shower->onUpdate = [&](Probe&) {
        before->gameObject().SetActive(true);
        after->gameObject().SetActive(true);
    };
    engine.Step(kDt);
    shower->onUpdate = nullptr;
    EXPECT_EQ(after->updates, 2) << "after the shower in the order: updated this frame";
    EXPECT_EQ(before->updates, 1) << "before the shower: its turn this frame had passed";
    trace.Clear();
    engine.Step(kDt);
    // Both are back at their old places ahead of kept, not appended at the end of the list.
    EXPECT_EQ((std::vector<std::string>{"before.update", "shower.update", "after.update", "kept.update"}),
              trace.Ending(".update"));
}

// A sleeping component leaves the per-frame pass after its turn; woken, it comes back in creation
// order (still this frame when woken by an earlier component), and a sleeper on a hidden object
// stays out when shown until woken.
TEST_F(LifecycleTest, ASleepingComponentRunsNoPerFrameStepUntilWoken)
{
    // The update order is waker, sleeper, early, kept. Despite its name, early comes after
    // sleeper.
    Probe* waker = MakeProbe(engine, trace, "waker");
    Probe* sleeper = MakeProbe(engine, trace, "sleeper");
    Probe* early = MakeProbe(engine, trace, "early");
    MakeProbe(engine, trace, "kept");
    engine.Step(kDt);
    sleeper->Sleep();
    engine.Step(kDt);
    // Read one step after Sleep, since a sleeper leaves the pass after its turn. Whether that step
    // still updated it makes no difference to the checks that follow.
    const int slept = sleeper->updates;
    StepFrames(engine, 3);
    EXPECT_EQ(sleeper->updates, slept) << "asleep: no step";
    EXPECT_TRUE(sleeper->asleep());

    waker->onUpdate = [&](Probe&) { sleeper->Wake(); };
    engine.Step(kDt);
    waker->onUpdate = nullptr;
    EXPECT_EQ(sleeper->updates, slept + 1) << "woken by an earlier component: updated this frame";
    trace.Clear();
    engine.Step(kDt);
    EXPECT_EQ((std::vector<std::string>{"waker.update", "sleeper.update", "early.update", "kept.update"}),
              trace.Ending(".update"));

    // Woken by a later component: its turn has passed, it updates from the next frame.
    early->Sleep();
    waker->Sleep();
    StepFrames(engine, 2);
    const int wakerBefore = waker->updates;
    // The roles are swapped: waker is now the one asleep, and sleeper, which comes later in the
    // order, wakes it.
    sleeper->onUpdate = [&](Probe&) { waker->Wake(); };
    engine.Step(kDt);
    sleeper->onUpdate = nullptr;
    EXPECT_EQ(waker->updates, wakerBefore);
    engine.Step(kDt);
    EXPECT_EQ(waker->updates, wakerBefore + 1);

    // Asleep and hidden: showing it does not wake it; woken while hidden, it runs once shown.
    early->gameObject().SetActive(false);
    // early has been asleep since the part above, and hiding and showing it again must leave that
    // as it is.
    early->gameObject().SetActive(true);
    const int earlyBefore = early->updates;
    StepFrames(engine, 2);
    EXPECT_EQ(early->updates, earlyBefore) << "shown, still asleep";
    early->gameObject().SetActive(false);
    // Sleep and visibility are separate conditions, and an update needs both to allow it. Waking
    // is remembered while the object is hidden, so showing it is then enough.
    early->Wake();
    StepFrames(engine, 2);
    EXPECT_EQ(early->updates, earlyBefore) << "awake but hidden";
    early->gameObject().SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(early->updates, earlyBefore + 1);
}

// Pause, resume and quit must also reach probes that the per-frame pass skips: a disabled one, a
// hidden one and the child of a hidden one. A probe that is marked but not yet removed counts as
// live too, while gone and its child were removed by the second step and must hear nothing.
TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryLiveComponent)
{
    Probe* visible = MakeProbe(engine, trace, "visible");
    Probe* disabled = MakeProbe(engine, trace, "disabled");
    disabled->enabled = false;
    Probe* hiddenLater = MakeProbe(engine, trace, "hidden");
    Probe* child = MakeProbe(engine, trace, "child", &hiddenLater->transform());
    Probe* markedThisFrame = MakeProbe(engine, trace, "marked");
    Probe* gone = MakeProbe(engine, trace, "gone");
    MakeProbe(engine, trace, "goneChild", &gone->transform());
    engine.Step(kDt);
    hiddenLater->gameObject().SetActive(false);
    engine.Destroy(&gone->gameObject());
    engine.Step(kDt);
    engine.Destroy(&markedThisFrame->gameObject()); // still live until the end of the next frame
    trace.Clear();

    engine.Pause();
    EXPECT_TRUE(engine.paused());
    engine.Resume();
    EXPECT_FALSE(engine.paused());
    // A second round shows that pausing works again after a resume, and brings the totals to two
    // pauses, two resumes and one quit.
    engine.Pause();
    engine.Resume();
    engine.Quit();
    EXPECT_TRUE(engine.quitRequested());

    // No frame has ended since markedThisFrame was destroyed, so its pointer can still be read
    // here.
    for (Probe* p : {visible, disabled, hiddenLater, child, markedThisFrame}) {
        SCOPED_TRACE(p->tag);
        EXPECT_EQ(p->pauses, 2);
        EXPECT_EQ(p->resumes, 2);
        EXPECT_EQ(p->quits, 1);
    }
    // The probes of gone and its child are freed and their counters cannot be read, so the check
    // goes through the trace, which outlives them.
    for (const char* e : {"gone.pause", "gone.resume", "gone.quit", "goneChild.pause", "goneChild.quit"})
        EXPECT_EQ(trace.Count(e), 0) << e;
    EXPECT_EQ(trace.Count("visible.pause"), 2);
}

// Object 1 is hidden itself, 2 is marked for destruction, 3 is plain and 4 sits under a parent
// that gets hidden. The first lookup skips 1 and gives 2; once the frame has ended it gives 3;
// after both hidden ones are shown, 1, 3 and 4 are found.
TEST_F(LifecycleTest, FindObjectOfTypeFindsOnlyLiveVisibleComponents)
{
    // Types local to this test, so no other component can match them. Base is there for the lookup
    // by base class.
    struct Base : Component {};
    struct Derived : Base {
        int id = 0;
    };
    EXPECT_EQ(engine.FindObjectOfType<Derived>(), nullptr);

    GameObject* hidden = engine.CreateObject("hidden");
    hidden->AddComponent<Derived>()->id = 1;
    hidden->SetActive(false);
    GameObject* doomed = engine.CreateObject("doomed");
    doomed->AddComponent<Derived>()->id = 2;
    GameObject* kept = engine.CreateObject("kept");
    kept->AddComponent<Derived>()->id = 3;
    GameObject* parent = engine.CreateObject("parent");
    engine.CreateObject("underHidden", &parent->transform())->AddComponent<Derived>()->id = 4;
    parent->SetActive(false);

    // Marked for destruction is still there until the frame ends.
    engine.Destroy(doomed);
    ASSERT_NE(engine.FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Derived>()->id, 2);
    engine.Step(kDt);

    ASSERT_NE(engine.FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Derived>()->id, 3);
    EXPECT_EQ(FindObjectOfType<Base>(), engine.FindObjectOfType<Derived>()); // by base type, through Current()
    EXPECT_EQ(engine.FindObjectsOfType<Derived>().size(), 1u);
    // A live Derived must not answer for an unrelated component type.
    EXPECT_EQ(engine.FindObjectOfType<Value>(), nullptr);

    hidden->SetActive(true);
    parent->SetActive(true);
    std::vector<int> ids;
    for (Derived* d : engine.FindObjectsOfType<Derived>()) ids.push_back(d->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4})); // creation order
    EXPECT_EQ(engine.FindObjectOfType<Derived>()->id, 1);
}

// The arguments after the name go to the component's constructor, and the creation step has
// already run when the call returns.
TEST_F(LifecycleTest, AnEmptyNamedObjectWithAComponent)
{
    struct Counter : Component {
        explicit Counter(int s) : start(s) {}
        int start;
        int seenInCreate = -1;
        // Copies what the constructor stored: 42 shows that construction came first, while -1
        // would mean that this step had not run.
        void OnCreate() override { seenInCreate = start; }
    };
    Counter* c = engine.CreateWithComponent<Counter>("Score", 42);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seenInCreate, 42); // created, with its constructor's values
    GameObject& obj = c->gameObject();
    EXPECT_EQ(obj.name, "Score");
    EXPECT_EQ(engine.FindObject("Score"), &obj);
    EXPECT_EQ(obj.components().size(), 1u);
    EXPECT_EQ(obj.transform().parent(), nullptr);
    EXPECT_EQ(obj.transform().childCount(), 0);
    EXPECT_TRUE(NearlyEqual(obj.transform().position(), {}));
    EXPECT_TRUE(obj.activeInHierarchy());
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), c);
}

} // namespace
} // namespace tf
