/*
 * Builds sequences of tweens on the fixture's engine, steps whole frames and compares the recorded
 * `name@frame` notes with an expected list, so that both the order and the exact frame of the
 * callbacks count. A sequence is filled through chained calls first and then driven by `Frames`;
 * once it has started, further steps are refused. Its steps run on the sequence's clock rather
 * than by themselves, which is why targets are also checked before their step is due. The last
 * tests end sequences early or offer them tweens they cannot take.
 */
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/tween/TweenFixture.h"

namespace tf::test {
namespace {

using Events = std::vector<std::string>;
using SequenceTest = TweenFixture;

TEST_F(SequenceTest, StepsPlayOnTheirTimelineWithIntervalsJoinsCallbacksAndInserts)
{
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(a, 1.0f, 0.25f).OnStart(Note("a start")).OnComplete(Note("a done")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(tweens.LocalMoveX(b, 2.0f, 0.25f).OnStart(Note("b start")).OnComplete(Note("b done")))
        .Join(tweens.Scale(b, 3.0f, 0.5f).OnComplete(Note("b scale done")))
        .Insert(0.1f,
                tweens.Value(0, 1, 0.1f, [](float) {}).OnStart(Note("inserted")).OnComplete(Note("inserted done")))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq done"));
    // The joined scale starts together with b's move at 0.5 s and lasts 0.5 s, so it sets the end
    // at 1.0 s. The move is over at 0.75 s, and the insert covers 0.1 to 0.2 s without pushing
    // later steps back.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    // One frame short of 0.5 s, when b's steps begin.
    Frames(59);
    // b's tweens belong to the sequence: they have not run by themselves.
    EXPECT_EQ(b.localPosition().x, 0.0f);
    EXPECT_TRUE(Exact(b.localScale(), Vec3::One()));
    EXPECT_EQ(a.localPosition().x, 1.0f);
    Frames(61);
    // Where steps meet on one frame, their order on the timeline decides: the callback comes
    // before b's start, and the sequence reports its end after its last step.
    EXPECT_EQ(events, (Events{"seq start@1", "a start@1", "inserted@12", "inserted done@24", "a done@30", "callback@60",
                              "b start@60", "b done@90", "b scale done@120", "seq done@120"}));
    EXPECT_EQ(b.localPosition().x, 2.0f);
    EXPECT_TRUE(Exact(b.localScale(), {3, 3, 3}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, DelayHoldsEveryStepAndTheirStartValues)
{
    Transform& t = MakeObject("t");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(t, 1.0f, 0.25f).SetDelay(0.25f).OnStart(Note("move")))
        .SetDelay(0.5f)
        .OnStart(Note("seq"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f); // the step's own delay counts within the sequence
    Frames(60);
    // Moved after the sequence's delay but before the step's own has passed. The move must set out
    // from -1, so its start value has to be read at frame 90, not when the tween is made or the
    // sequence starts.
    t.SetLocalPosition({-1, 0, 0});
    Frames(30);
    EXPECT_EQ(events, (Events{"seq@60", "move@90"}));
    EXPECT_NEAR(t.localPosition().x, -1.0f, 1e-5f);
    Frames(30);
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, ZeroLengthStepsCompleteAtTheNextUpdate)
{
    Transform& t = MakeObject("piece");
    auto seq = tweens.Sequence();
    seq.Append(tweens.Scale(t, 0.5f, 0.0f).OnComplete(Note("scaled"))).AppendCallback(Note("placed"));
    seq.OnComplete(Note("seq done"));
    // None of the steps takes any time, so a single update has to carry the sequence through both
    // of them and its own completion, in order.
    Frames(1);
    EXPECT_EQ(events, (Events{"scaled@1", "placed@1", "seq done@1"}));
    EXPECT_TRUE(Exact(t.localScale(), {0.5f, 0.5f, 0.5f}));
}

TEST_F(SequenceTest, LoopsReplayTheTimeline)
{
    Transform& t = MakeObject("t");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback(Note("end of pass"))
        .SetLoops(2)
        .OnComplete(Note("done"));
    Frames(15);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(events, (Events{"end of pass@30"}));
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f); // the second pass has begun
    Frames(15);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    // Runs to frame 75, well past the end of the second pass at frame 60, to show that no third
    // pass begins and that completion is reported once, after the last loop.
    Frames(30);
    EXPECT_EQ(events, (Events{"end of pass@30", "end of pass@60", "done@60"}));
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, NestedSequencePlaysInItsPlace)
{
    Transform& t = MakeObject("t");
    auto inner = tweens.Sequence();
    inner.AppendInterval(0.1f).AppendCallback(Note("inner"));
    auto outer = tweens.Sequence();
    // The join lines up with the start of `inner`, the step appended last, not with its end: the
    // move runs from 0.25 to 0.5 s. The callback of `inner` falls at 0.25 + 0.1 = 0.35 s, which is
    // frame 42.
    outer.AppendInterval(0.25f).Append(inner).Join(tweens.LocalMoveY(t, 1.0f, 0.25f)).OnComplete(Note("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    Frames(60);
    EXPECT_EQ(events, (Events{"inner@42", "outer@60"}));
    EXPECT_EQ(t.localPosition().y, 1.0f);
}

// An endless step would hold the sequence forever; inside one it plays a single loop.
TEST_F(SequenceTest, EndlessStepPlaysOnce)
{
    Transform& t = MakeObject("t");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalRotateBy(t, {0, 90, 0}, 0.25f).SetLoops(-1, LoopType::Incremental)).OnComplete(Note("done"));
    Frames(31);
    EXPECT_EQ(events, (Events{"done@30"}));
    // A second incremental loop would turn beyond 90 degrees, so the exact angle shows that only
    // one was played.
    EXPECT_TRUE(Exact(t.localEulerAngles(), {0, 90, 0}));
}

// A step still to play whose target goes drops the whole sequence quietly; one already played does not.
TEST_F(SequenceTest, DroppedWhenTheTargetOfAStepStillToPlayIsDestroyed)
{
    struct Case {
        const char* destroyed;
        bool sequenceCompletes;
    };
    for (const Case c : {Case{"later", false}, Case{"current", false}, Case{"played", true}}) {
        SCOPED_TRACE(c.destroyed);
        events.clear();
        Transform& played = MakeObject("played");
        Transform& current = MakeObject("current");
        Transform& later = MakeObject("later");
        // `played` moves until 0.1 s, `current` until 0.6 s and `later` until 0.7 s. Destroying a
        // target after 24 frames (0.2 s) therefore finds one step finished, one running and one
        // waiting.
        auto seq = tweens.Sequence();
        seq.Append(tweens.LocalMoveX(played, 1.0f, 0.1f))
            .Append(tweens.LocalMoveX(current, 1.0f, 0.5f).OnComplete(Note("current done")))
            .AppendCallback(Note("callback"))
            .Append(tweens.LocalMoveX(later, 1.0f, 0.1f).OnStart(Note("later start")))
            .OnComplete(Note("seq done"));
        // The three cases share one engine whose frame count keeps rising, so the expected stamp
        // is taken relative to this point.
        const auto base = engine.frameCount();
        Frames(24); // `current` is half way
        const std::string which = c.destroyed;
        Transform& victim = which == "later" ? later : (which == "current" ? current : played);
        engine.Destroy(&victim.gameObject());
        Frames(120);
        if (c.sequenceCompletes) {
            // The end of `current`, the callback, the start of `later` and the end of the
            // sequence.
            EXPECT_EQ(events.size(), 4u);
            EXPECT_EQ(events.back(), "seq done@" + std::to_string(base + 84)); // 0.7 s
        } else {
            EXPECT_TRUE(events.empty());
        }
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(SequenceTest, KillFromAStepStopsTheRest)
{
    Transform& t = MakeObject("t");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(t, 1.0f, 0.1f))
        .AppendCallback([&] {
            // `Note` only makes a callback; the second pair of parentheses runs it at once.
            Note("stop")();
            // The next callback is due at the same 0.1 s, so the kill has to take effect within
            // the running update and not from the next frame on.
            seq.Kill();
        })
        .AppendCallback(Note("never"))
        .Append(tweens.LocalMoveY(t, 1.0f, 0.1f).OnStart(Note("never moves")))
        .OnComplete(Note("never done"));
    Frames(60);
    EXPECT_EQ(events, (Events{"stop@12"}));
    EXPECT_EQ(t.localPosition().y, 0.0f);
}

TEST_F(SequenceTest, KillWithCompletePlaysEveryRemainingStepAtOnce)
{
    Transform& t = MakeObject("t");
    auto seq = tweens.Sequence();
    seq.Append(tweens.LocalMoveX(t, 1.0f, 0.5f).OnComplete(Note("x")))
        .AppendCallback(Note("callback"))
        .Append(tweens.LocalMoveY(t, 2.0f, 0.5f).OnStart(Note("y start")).OnComplete(Note("y")))
        .OnComplete(Note("done"));
    Frames(3);
    // No frame is stepped before the check: the remaining steps play inside this call, all stamped
    // with frame 3. The second move has not begun yet, and still reports its start before its end.
    seq.Kill(true);
    EXPECT_EQ(events, (Events{"x@3", "callback@3", "y start@3", "y@3", "done@3"}));
    EXPECT_TRUE(Exact(t.localPosition(), {1, 2, 0}));
    Frames(60);
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(SequenceTest, RefusesTweensThatCannotBecomeSteps)
{
    Transform& t = MakeObject("t");
    Tween& running = tweens.LocalMoveX(t, 1.0f, 0.5f);
    Frames(1);
    auto seq = tweens.Sequence();
    seq.AppendInterval(0.2f).Append(running); // already playing on its own
    // A refusal adds one line to the log, so the rising count shows which calls were turned down.
    EXPECT_EQ(engine.log().lines().size(), 1u);
    auto other = tweens.Sequence();
    other.Append(seq).Append(tweens.LocalMoveY(t, 1.0f, 0.1f));
    seq.Append(*other.tween()); // would be a cycle
    EXPECT_EQ(engine.log().lines().size(), 2u);
    Frames(1);
    seq.AppendCallback([] {}); // `seq` has started inside `other`
    EXPECT_EQ(engine.log().lines().size(), 3u);
    // This makes 61 frames in all. The tween running by itself needs 60, and `other` needs only
    // 0.2 + 0.1 s from frame 2 on, since the refused steps added nothing to it.
    Frames(59);
    EXPECT_EQ(t.localPosition().x, 1.0f); // the refused tween ran by itself
    EXPECT_EQ(t.localPosition().y, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace
} // namespace tf::test
