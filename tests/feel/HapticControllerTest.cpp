// The haptic front: each named kind reaches the platform service with its log line, nothing plays
// while the switch is off, the switch comes from the save store, and one controller lives across
// scenes whether the boot scene made it or the first haptic of a scene started on its own did.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "feel/HapticController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "scenes/BootScene.h"

namespace tenfold {
namespace {

// Drives the haptic front on a headless host and compares what the haptics service recorded with
// what the log holds. Each test gets a new fixture, and so its own engine, save store, log and
// service record. Some tests hold the controller by the pointer they created, while others go
// through the static Instance(), which hands back the living controller or makes one. Tests that
// depend on the stored switch fill the store before the controller exists, because the value is
// taken up at creation.
class HapticControllerTest : public ::testing::Test {
protected:
    tf::Engine& engine() { return host.engine(); }
    // The cast is unchecked: it relies on the headless host installing a LoggingHaptics, whose
    // played() list the tests read.
    tf::LoggingHaptics& service() { return static_cast<tf::LoggingHaptics&>(engine().haptics()); }

    HapticController* Make(const char* name = HapticController::kObjectName)
    {
        return engine().CreateObject(name)->AddComponent<HapticController>();
    }

    // Info lines that the front wrote (the service adds lines of its own).
    std::vector<std::string> FrontLines()
    {
        std::vector<std::string> out;
        // Service lines are told apart by the text "Haptic played", so a front line containing it
        // would be dropped here as well.
        for (const tf::LogLine& line : engine().log().lines())
            if (line.level == tf::LogLevel::Info && line.text.find("Haptic played") == std::string::npos)
                out.push_back(line.text);
        return out;
    }

    tf::HeadlessHost host;
};

struct KindCase {
    const char* method;
    // Holds a pointer to a member function; the controller passed in the call becomes the object
    // it runs on.
    std::function<void(HapticController&)> play;
    tf::HapticKind kind;
    const char* line;
};

TEST_F(HapticControllerTest, EveryKindPlaysThroughTheServiceWithItsLogLine)
{
    const std::vector<KindCase> cases = {
        {"HapticLight", &HapticController::HapticLight, tf::HapticKind::LightImpact, "TrueHaptic LightImpact"},
        {"HapticMedium", &HapticController::HapticMedium, tf::HapticKind::MediumImpact, "TrueHaptic MediumImpact"},
        {"HapticHeavy", &HapticController::HapticHeavy, tf::HapticKind::HeavyImpact, "TrueHaptic HeavyImpact"},
        {"HapticSoft", &HapticController::HapticSoft, tf::HapticKind::SoftImpact, "TrueHaptic SoftImpact"},
        {"HapticSuccess", &HapticController::HapticSuccess, tf::HapticKind::Success, "TrueHaptic Success"},
        {"HapticFailure", &HapticController::HapticFailure, tf::HapticKind::Failure, "TrueHaptic Failure"},
        {"HapticSelection", &HapticController::HapticSelection, tf::HapticKind::Selection, "TrueHaptic Selection"},
        {"HapticWarning", &HapticController::HapticWarning, tf::HapticKind::Warning, "TrueHaptic Warning"},
    };
    HapticController& front = *Make();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.method);
        // Record and log are emptied for each kind, since all cases share one controller;
        // otherwise the second case would find two entries.
        service().Clear();
        engine().log().Clear();
        c.play(front);
        // Must stop the test on failure, because the next line indexes the first entry.
        ASSERT_EQ(service().played().size(), 1u);
        EXPECT_EQ(service().played()[0], c.kind);
        EXPECT_EQ(FrontLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(HapticControllerTest, TheSwitchComesFromTheStoreAndOffPlaysNothing)
{
    struct Case {
        const char* name;
        std::function<void(tf::SaveStore&)> store;
        bool on;
    };
    const Case cases[] = {
        {"absent", [](tf::SaveStore&) {}, true},
        {"stored on", [](tf::SaveStore& s) { s.SetBool("Haptic", true); }, true},
        {"stored off", [](tf::SaveStore& s) { s.SetBool("Haptic", false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tf::HeadlessHost fresh;
        // The store is filled before the component is added; a value set afterwards would come too
        // late for the check on HapticOn. With no value stored, the switch is on.
        c.store(fresh.engine().saveStore());
        HapticController* front = fresh.engine().CreateObject("HapticController")->AddComponent<HapticController>();
        EXPECT_EQ(front->HapticOn, c.on);
        front->HapticLight();
        front->HapticHeavy();
        const auto& played = static_cast<tf::LoggingHaptics&>(fresh.engine().haptics()).played();
        // Two calls give two records when on and none when off; the log is checked as well, so a
        // switched-off front must also stay silent there.
        EXPECT_EQ(played.size(), c.on ? 2u : 0u);
        EXPECT_EQ(fresh.engine().log().Count("TrueHaptic LightImpact"), c.on ? 1 : 0);
    }
}

TEST_F(HapticControllerTest, ASecondControllerInALaterSceneRemovesItselfAndTheFirstKeepsItsSwitch)
{
    engine().RegisterScene(0, "First",
                           [](tf::Engine& e) { e.CreateObject("HapticController")->AddComponent<HapticController>(); });
    engine().RegisterScene(1, "Second",
                           [](tf::Engine& e) { e.CreateObject("HapticController")->AddComponent<HapticController>(); });
    engine().LoadSceneNow(0);
    HapticController* first = &HapticController::Instance();
    // The player switched off; the store still says on, which is what the second one reads.
    first->HapticOn = false;

    engine().LoadSceneNow(1);
    // One frame runs before the count, so that a removal put off until the frame's end has taken
    // place.
    host.Step();
    EXPECT_EQ(engine().FindObjectsOfType<HapticController>().size(), 1u);
    EXPECT_EQ(&HapticController::Instance(), first);
    EXPECT_FALSE(first->HapticOn);
    first->HapticLight();
    // An empty record shows that the second controller's "on" did not replace the first one's
    // switch.
    EXPECT_TRUE(service().played().empty());
}

TEST_F(HapticControllerTest, ASceneStartedOnItsOwnGetsAControllerOnFirstUseThatSurvivesLoads)
{
    // Stores the opposite of the default, so a controller that skipped the store would come up on
    // and be noticed.
    engine().saveStore().SetBool("Haptic", false);
    engine().RegisterScene(2, "Game", [](tf::Engine& e) { e.CreateObject("Board"); });
    engine().LoadSceneNow(2);
    // HasInstance() only asks, whereas Instance() creates; this proves the scene brought no
    // controller of its own.
    ASSERT_FALSE(HapticController::HasInstance());

    HapticController& made = HapticController::Instance();
    EXPECT_FALSE(made.HapticOn) << "it reads the stored switch like one made by a scene";
    EXPECT_EQ(made.gameObject().name, "HapticController");
    EXPECT_EQ(&HapticController::Instance(), &made) << "made once";

    // Loads the same scene again, which would take the controller with it if it belonged to the
    // scene.
    engine().LoadSceneNow(2);
    host.Step();
    ASSERT_TRUE(HapticController::HasInstance());
    EXPECT_EQ(&HapticController::Instance(), &made);
}

TEST_F(HapticControllerTest, AskedForWhileItsSceneIsStillBeingBuiltTheControllerIsThatOne)
{
    // Between Begin and End the component exists but its creation step has not run, so Instance()
    // has to find it by other means than that step.
    engine().BeginConstruction();
    HapticController* built = Make();
    // A creation step of the same scene plays a haptic before the controller's own step has run.
    HapticController::Instance().HapticMedium();
    engine().EndConstruction();
    EXPECT_EQ(&HapticController::Instance(), built);
    EXPECT_EQ(engine().FindObjectsOfType<HapticController>().size(), 1u);
    // Gives a controller that wrongly took itself for a duplicate the frame in which it would
    // disappear.
    host.Step();
    EXPECT_FALSE(built->gameObject().IsDestroyed());
    // The haptic asked for during construction was neither lost nor played twice.
    EXPECT_EQ(service().played().size(), 1u);
}

TEST_F(HapticControllerTest, TheBootSceneMakesTheControllerThatLivesAcrossScenes)
{
    BuildBootScene(engine());
    ASSERT_TRUE(HapticController::HasInstance());
    // Checks the flag that keeps the object through scene loads, without loading a second scene.
    EXPECT_TRUE(HapticController::Instance().gameObject().dontDestroyOnLoad);
}

} // namespace
} // namespace tenfold
