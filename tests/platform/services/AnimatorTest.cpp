/*
 * Checks the Animator by stepping an engine in fixed frames and comparing which clip events fired,
 * and in which frame, with exact lists. A test adds clips with timed events, ties trigger names to
 * clips with AddTransition, then calls SetTrigger, which selects the clip at once but leaves its
 * events to the following frames. Event() builds callbacks that append to the shared `fired` list,
 * so the list holds both the order and the timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Animator.h"
#include "platform/services/Log.h"

namespace tf {
namespace {

// Frames of 1/8 s: exact in binary, so "the frame an event is reached" is unambiguous.
constexpr float kFrame = 0.125f;

class AnimatorTest : public testing::Test {
protected:
    // The object's name matters: the error messages checked further down contain it.
    void SetUp() override { anim = engine.CreateWithComponent<Animator>("Transition"); }

    // Each event records its name and the frame it fired in.
    AnimationEvent Event(float time, std::string name)
    {
        // The name is captured by value because the callback runs long after Event() has returned;
        // frameCount() is read when the event fires.
        return {time, [this, name] { fired.push_back(name + "@" + std::to_string(engine.frameCount())); }};
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

    Engine engine;
    Animator* anim = nullptr;
    std::vector<std::string> fired;
};

// The events are given out of time order. At 0.125 s a frame, 0.25 is met exactly in frame 2,
// while 0.3 is first passed in frame 3, at 0.375.
TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsReached)
{
    anim->AddClip("cover", 1.0f,
                  {Event(0.3f, "c"), Event(0.0f, "a"), Event(0.25f, "b"), Event(1.0f, "end"), Event(5.0f, "past")});
    anim->AddTransition("Start", "cover");
    anim->SetTrigger("Start");
    EXPECT_TRUE(fired.empty()) << "an event at 0 waits for the first update";
    EXPECT_EQ(anim->currentClip(), "cover");
    EXPECT_TRUE(anim->IsPlaying());

    Frames(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);

    Frames(8);
    // An event beyond the clip's length fires at its end.
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2", "c@3", "end@8", "past@8"}));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->currentClip(), "cover");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
}

// All three times lie inside the first frame of 0.125 s. They are sorted by time, and the two at
// 0.1 keep the order they were added in.
TEST_F(AnimatorTest, EventsSharingAFrameFireInTimeThenAddedOrder)
{
    anim->AddClip("burst", 0.5f, {Event(0.1f, "late"), Event(0.05f, "early"), Event(0.1f, "late2")});
    anim->AddTransition("Go", "burst");
    anim->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"early@1", "late@1", "late2@1"}));
}

TEST_F(AnimatorTest, TriggerRestartsItsClipFromTheBeginning)
{
    anim->AddClip("pulse", 0.5f, {Event(0.0f, "start"), Event(0.25f, "mid")});
    anim->AddTransition("Pulse", "pulse");
    anim->SetTrigger("Pulse");
    Frames(3); // start@1, mid@2
    // Restarting after frame 3 makes events that have already fired due again: 0 in frame 4 and
    // 0.25 in frame 5.
    anim->SetTrigger("Pulse");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"start@1", "mid@2", "start@4", "mid@5"}));

    Frames(10); // ended
    anim->SetTrigger("Pulse");
    EXPECT_TRUE(anim->IsPlaying());
    Frames(1);
    EXPECT_EQ(fired.back(), "start@16");
}

// The switch comes after frame 2, while "load" at 0.5 s was due in frame 4, so it never fires. The
// new clip counts from its own start: 0 in frame 3 and 0.5 in frame 6.
TEST_F(AnimatorTest, TriggerDuringAClipSwitchesAndDropsTheRestOfIt)
{
    anim->AddClip("cover", 1.0f, {Event(0.5f, "load")});
    anim->AddClip("uncover", 0.5f, {Event(0.0f, "shown"), Event(0.5f, "clear")});
    anim->AddTransition("Start", "cover");
    anim->AddTransition("End", "uncover");
    anim->SetTrigger("Start");
    Frames(2);
    anim->SetTrigger("End");
    EXPECT_EQ(anim->currentClip(), "uncover");
    Frames(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"shown@3", "clear@6"}));
}

// The screen transition: once covered the clip calls the load, which later asks for "End".
TEST_F(AnimatorTest, EventMaySetATriggerAndTheNewClipStartsCleanly)
{
    // SetTrigger is called here while the events of "cover" are being fired, so firing must stop
    // at that point: "dropped" is due at the same time but belongs to the clip just left. The new
    // clip's event at 0 still waits for frame 3.
    anim->AddClip("cover", 0.25f,
                  {Event(0.25f, "covered"), {0.25f, [this] { anim->SetTrigger("End"); }}, Event(0.25f, "dropped")});
    anim->AddClip("uncover", 0.25f, {Event(0.0f, "uncovering")});
    anim->AddTransition("Start", "cover");
    anim->AddTransition("End", "uncover");
    anim->SetTrigger("Start");
    Frames(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"covered@2", "uncovering@3"}));
    EXPECT_EQ(anim->currentClip(), "uncover");
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimatorTest, UnknownTriggerOrClipIsAnErrorAndChangesNothing)
{
    anim->AddClip("idle", 1.0f);
    anim->AddTransition("Idle", "idle");
    anim->AddTransition("Broken", "missing");
    anim->SetTrigger("Idle");
    Frames(2);
    anim->SetTrigger("Nope");
    // This trigger is known, but its transition leads to a clip that was never added.
    anim->SetTrigger("Broken");
    EXPECT_EQ(anim->currentClip(), "idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    EXPECT_TRUE(engine.log().Contains("Animator on Transition: no trigger \"Nope\""));
    EXPECT_TRUE(engine.log().Contains("Animator on Transition: no clip \"missing\""));
}

// Ten frames pass for the engine but not for the clip, which stays at 0.25 s. Two more bring it to
// 0.5 s in frame 14.
TEST_F(AnimatorTest, HiddenObjectHoldsItsClip)
{
    anim->AddClip("cover", 1.0f, {Event(0.5f, "load")});
    anim->AddTransition("Start", "cover");
    anim->SetTrigger("Start");
    Frames(2);
    anim->gameObject().SetActive(false);
    Frames(10);
    EXPECT_TRUE(fired.empty());
    anim->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"load@14"}));
}

} // namespace
} // namespace tf
