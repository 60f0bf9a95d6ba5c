/*
 * Checks how the engine swaps scenes: what a load destroys, what it keeps and when in a frame it
 * happens. The fixture's three builders each make a root probe and one child, so a freshly loaded
 * scene holds two objects. Tests ask for a load, step the engine, then read Ref handles that turn
 * false once their object is gone, the shared trace and the build counter. LoadSceneNow switches
 * at once and serves as setup, while LoadScene leaves a request that is carried out at the end of
 * a Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/services/Log.h"

namespace tf {
namespace {

using coretest::kDt;
using coretest::MakeProbe;
using coretest::Probe;
using coretest::StepFrames;
using coretest::Trace;

class SceneTest : public ::testing::Test {
protected:
    SceneTest()
    {
        // The position in this array is the scene index the tests rely on: boot 0, map 1, game 2.
        const char* names[] = {"boot", "map", "game"};
        for (int i = 0; i < 3; ++i) {
            const std::string name = names[i];
            // The builder runs after this loop turn is over, so it copies name; the captured this
            // stays valid because the engine is a member of the same fixture.
            engine.RegisterScene(i, name, [this, name](Engine& e) {
                ++builds[name];
                Probe* p = MakeProbe(e, trace, name);
                MakeProbe(e, trace, name + " child", &p->transform());
            });
        }
    }

    // Matches the whole tag, so asking for "map" leaves out "map child". Returning Refs rather
    // than raw pointers lets a caller test them after the probes are destroyed.
    std::vector<Ref<Probe>> ProbesNamed(const std::string& name) const
    {
        std::vector<Ref<Probe>> out;
        for (Probe* p : engine.FindObjectsOfType<Probe>())
            if (p->tag == name) out.emplace_back(p);
        return out;
    }

    Trace trace; // outlives the engine, whose teardown still reports to it
    std::map<std::string, int> builds;
    Engine engine;
};

TEST_F(SceneTest, NoSceneIsActiveBeforeTheFirstLoad)
{
    EXPECT_EQ(engine.activeSceneIndex(), -1);
    EXPECT_EQ(engine.activeSceneName(), "");
    EXPECT_FALSE(engine.sceneLoadPending());
}

TEST_F(SceneTest, ScenesLoadByIndexAndByNameAtTheEndOfTheFrame)
{
    engine.LoadSceneNow(0);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(engine.activeSceneName(), "boot");
    ASSERT_NE(engine.FindObject("boot"), nullptr);

    struct Case {
        const char* what;
        std::function<void()> ask;
        int index;
        const char* name;
    };
    const Case cases[] = {
        {"by name", [&] { engine.LoadScene("game"); }, 2, "game"},
        {"by index", [&] { engine.LoadScene(1); }, 1, "map"},
        {"by index, back to boot", [&] { engine.LoadScene(0); }, 0, "boot"},
        {"the same scene again", [&] { engine.LoadScene("boot"); }, 0, "boot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = engine.activeSceneName();
        // A Ref follows this one instance, not its name. In the last case a new object called boot
        // appears, yet oldRoot must still turn false.
        const Ref<GameObject> oldRoot(engine.FindObject(before));
        const Ref<GameObject> oldChild(engine.FindObject(before + " child"));
        ASSERT_TRUE(oldRoot);
        bool oldSeenInFrame = false;
        std::string nameSeenInFrame;
        // Both hooks capture locals of this loop turn by reference. That holds because their
        // probes die with the old scene in the Step below, before the locals go out of scope.
        oldRoot->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
            c.ask();
            EXPECT_TRUE(self.engine().sceneLoadPending());
            nameSeenInFrame = self.engine().activeSceneName();
        };
        Probe* witness = MakeProbe(engine, trace, "witness"); // runs after the asker in the frame
        witness->onUpdate = [&](Probe&) { oldSeenInFrame = static_cast<bool>(oldRoot); };
        engine.Step(kDt);

        EXPECT_TRUE(oldSeenInFrame);
        EXPECT_EQ(nameSeenInFrame, before);
        EXPECT_FALSE(engine.sceneLoadPending());
        EXPECT_EQ(engine.activeSceneIndex(), c.index);
        EXPECT_EQ(engine.activeSceneName(), c.name);
        EXPECT_FALSE(oldRoot);
        EXPECT_FALSE(oldChild);
        const std::vector<Ref<Probe>> fresh = ProbesNamed(c.name);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh[0]->created, 1);
        EXPECT_EQ(fresh[0]->started, 0);     // built at the end of the frame; starts next frame
        EXPECT_EQ(engine.ObjectCount(), 2u); // the witness went with the old scene
        engine.Step(kDt);
        EXPECT_EQ(fresh[0]->startFrame, engine.frameCount());
    }
    // One build from LoadSceneNow plus two from the last two cases; loading the active scene again
    // rebuilds it instead of being skipped.
    EXPECT_EQ(builds["boot"], 3);
}

TEST_F(SceneTest, ALoadDestroysEveryObjectOfTheSceneItReplaces)
{
    engine.LoadSceneNow(1);
    // Objects made after the scene was built belong to it too, hidden ones and deep ones included.
    Probe* made = MakeProbe(engine, trace, "made");
    Probe* deep = MakeProbe(engine, trace, "deep", &made->transform());
    Probe* hidden = MakeProbe(engine, trace, "hidden");
    engine.Step(kDt);
    hidden->gameObject().SetActive(false);
    const std::vector<Ref<Probe>> old = {made, deep, hidden, ProbesNamed("map")[0]};

    engine.LoadScene("game");
    engine.Step(kDt);
    for (const Ref<Probe>& r : old) EXPECT_FALSE(r);
    for (const char* tag : {"made", "deep", "hidden", "map", "map child"})
        EXPECT_EQ(trace.Count(std::string(tag) + ".destroyed"), 1) << tag;
    EXPECT_EQ(engine.ObjectCount(), 2u);
    EXPECT_EQ(engine.FindObject("made"), nullptr);
    EXPECT_NE(engine.FindObject("game child"), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveKeepLivingAcrossLoads)
{
    engine.LoadSceneNow(0);
    Probe* keeper = MakeProbe(engine, trace, "keeper");
    Probe* keptChild = MakeProbe(engine, trace, "keptChild", &keeper->transform());
    Probe* transient = MakeProbe(engine, trace, "transient");
    // Only the root is marked; keptChild must survive because it hangs below it.
    engine.DontDestroyOnLoad(&keeper->gameObject());
    const Ref<Probe> keeperRef(keeper), childRef(keptChild), transientRef(transient);
    engine.Step(kDt);

    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        // The first Step updates keeper in the old scene and swaps at its end, the second updates
        // it in the new one, so two updates are due.
        const int updatesBefore = keeper->updates;
        engine.LoadScene(load);
        engine.Step(kDt);
        engine.Step(kDt);
        ASSERT_TRUE(keeperRef);
        ASSERT_TRUE(childRef);
        EXPECT_FALSE(transientRef);
        EXPECT_EQ(keeper->updates, updatesBefore + 2); // no frame skipped
        EXPECT_EQ(keeper->created, 1);                 // never made again
        EXPECT_EQ(keeper->started, 1);
        EXPECT_EQ(keptChild->transform().parent(), &keeper->transform());
        EXPECT_EQ(engine.ObjectCount(), 4u);
    }
    EXPECT_EQ(trace.Count("keeper.destroyed"), 0);
    EXPECT_EQ(trace.Count("keptChild.destroyed"), 0);
}

TEST_F(SceneTest, ASceneIsCreatedOnceItIsWholelyBuilt)
{
    std::string foundInCreate;
    engine.RegisterScene(5, "level", [&](Engine& e) {
        Probe* first = MakeProbe(e, trace, "first");
        // The hook is set after MakeProbe has returned and still fires, since creation steps wait
        // until the builder has finished. By then the object "later" exists too, although it is
        // made after this one.
        first->onCreate = [&](Probe& self) {
            const GameObject* later = self.engine().FindObject("later");
            foundInCreate = later ? later->name : "nothing";
        };
        MakeProbe(e, trace, "later");
    });
    engine.LoadSceneNow(5);
    EXPECT_EQ(foundInCreate, "later");
    EXPECT_EQ(engine.activeSceneIndex(), 5);
    EXPECT_EQ(engine.activeSceneName(), "level");
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithAMessageAndChangesNothing)
{
    engine.LoadSceneNow(1);
    const Ref<GameObject> mapRoot(engine.FindObject("map"));
    engine.log().Clear();
    engine.LoadScene(9);
    engine.LoadScene("nowhere");
    EXPECT_FALSE(engine.sceneLoadPending());
    // The end of a frame is where a wrongly kept request would take effect, so the map is checked
    // after this Step.
    engine.Step(kDt);
    EXPECT_TRUE(mapRoot);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    ASSERT_EQ(engine.log().lines().size(), 2u);
    EXPECT_EQ(engine.log().lines()[0].level, LogLevel::Error);
    EXPECT_NE(engine.log().lines()[0].text.find('9'), std::string::npos);
    EXPECT_NE(engine.log().lines()[1].text.find("nowhere"), std::string::npos);
}

} // namespace
} // namespace tf
