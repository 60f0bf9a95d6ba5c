/*
 * Drives the tween engine frame by frame and checks where objects stand, when callbacks fire and
 * which tweens remain. A test makes objects, starts tweens through `tweens`, advances with
 * Frames(n), then reads transforms, handles, ActiveCount() or the noted events. Note(x) records x
 * with the frame number, as in start@1, so one list shows both order and timing. Frame counts rest
 * on the fixture's step of 1/120 s, which makes 0.25 s 30 frames. A tween takes its start value
 * when it first advances, not when it is made, and several tests move the object in between to
 * show it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/services/Log.h"
#include "platform/tween/TweenFixture.h"

namespace tf::test {
namespace {

using TweenTest = TweenFixture;

// Fractions with no exact float form, so start + (end - start) may miss the end by a rounding
// step, and unequal components, so a mixed-up axis shows.
constexpr Vec3 kStartPos{1.3f, -2.7f, 0.9f};
constexpr Vec3 kStartScale{0.7f, 1.1f, 0.9f};
constexpr Vec3 kStartEuler{10, 20, 30};

// One factory under test: make starts the tween, read picks the property it drives, and expected
// is that property after the last frame. Returning the tween by reference lets the loop add the
// same ease and callback to every case.
struct EndCase {
    const char* name;
    std::function<Tween&(TweenEngine&, Transform&)> make;
    std::function<Vec3(const Transform&)> read;
    Vec3 expected;
};

Vec3 Pos(const Transform& t) { return t.position(); }
Vec3 LocalPos(const Transform& t) { return t.localPosition(); }
Vec3 LocalScale(const Transform& t) { return t.localScale(); }
Vec3 LocalEuler(const Transform& t) { return t.localEulerAngles(); }

// Every factory lands exactly on its end value, on the frame its duration is reached; the
// overshooting ease would leave any drift of the curve visible.
TEST_F(TweenTest, EveryFactoryEndsExactlyOnItsEndValueAtItsDuration)
{
    // Single-axis cases expect the other two components to keep their start values. A path without
    // points still runs its full duration and leaves the object where it was.
    const std::vector<EndCase> cases = {
        {"Move",
         [](TweenEngine& s, Transform& t) -> Tween& {
             return s.Move(t, {3.1f, 0.7f, -5.3f}, 0.25f);
         },
         Pos,
         {3.1f, 0.7f, -5.3f}},
        {"LocalMove",
         [](TweenEngine& s, Transform& t) -> Tween& {
             return s.LocalMove(t, {-2.2f, 4.4f, 0.3f}, 0.25f);
         },
         LocalPos,
         {-2.2f, 4.4f, 0.3f}},
        {"MoveX",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.MoveX(t, 7.7f, 0.25f); },
         Pos,
         {7.7f, kStartPos.y, kStartPos.z}},
        {"MoveY",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.MoveY(t, 7.7f, 0.25f); },
         Pos,
         {kStartPos.x, 7.7f, kStartPos.z}},
        {"MoveZ",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.MoveZ(t, 7.7f, 0.25f); },
         Pos,
         {kStartPos.x, kStartPos.y, 7.7f}},
        {"LocalMoveX",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.LocalMoveX(t, -0.3f, 0.25f); },
         LocalPos,
         {-0.3f, kStartPos.y, kStartPos.z}},
        {"LocalMoveY",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.LocalMoveY(t, -0.3f, 0.25f); },
         LocalPos,
         {kStartPos.x, -0.3f, kStartPos.z}},
        {"LocalMoveZ",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.LocalMoveZ(t, -0.3f, 0.25f); },
         LocalPos,
         {kStartPos.x, kStartPos.y, -0.3f}},
        {"LocalJump",
         [](TweenEngine& s, Transform& t) -> Tween& {
             // Two hops of height 3 add nothing at the end, since the arc is back at zero when the
             // last hop lands.
             return s.LocalJump(t, {2.5f, 0.3f, -1.9f}, 3.0f, 2, 0.25f);
         },
         LocalPos,
         {2.5f, 0.3f, -1.9f}},
        {"Path",
         [](TweenEngine& s, Transform& t) -> Tween& {
             return s.Path(t, {{2, 1, 0}, {3.3f, -1, 2}, {0.4f, 0.2f, 0.6f}}, 0.25f);
         },
         Pos,
         {0.4f, 0.2f, 0.6f}},
        {"PathWithoutPoints", [](TweenEngine& s, Transform& t) -> Tween& { return s.Path(t, {}, 0.25f); }, Pos,
         kStartPos},
        {"Scale",
         [](TweenEngine& s, Transform& t) -> Tween& {
             return s.Scale(t, Vec3{2.2f, 0.3f, 1.7f}, 0.25f);
         },
         LocalScale,
         {2.2f, 0.3f, 1.7f}},
        {"ScaleUniform",
         [](TweenEngine& s, Transform& t) -> Tween& { return s.Scale(t, 0.45f, 0.25f); },
         LocalScale,
         {0.45f, 0.45f, 0.45f}},
        {"PunchScale",
         [](TweenEngine& s, Transform& t) -> Tween& {
             // A punch returns to where it began, so the expected value is the start scale, not
             // the start plus the punch.
             return s.PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.25f, 3, 0.5f);
         },
         LocalScale, kStartScale},
        {"LocalRotateBy",
         [](TweenEngine& s, Transform& t) -> Tween& {
             // The rotation is relative: {10, 20, 30} plus the delta gives {10, 65.5, 18}.
             return s.LocalRotateBy(t, {0, 45.5f, -12}, 0.25f);
         },
         LocalEuler, kStartEuler + Vec3{0, 45.5f, -12}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeObject(c.name, kStartPos);
        t.SetLocalScale(kStartScale);
        t.SetLocalEulerAngles(kStartEuler);
        bool done = false;
        c.make(tweens, t).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
        // One frame short of the 30 that 0.25 s takes, so a completion that comes a frame early is
        // caught as well as a late one.
        Frames(29);
        EXPECT_FALSE(done);
        Frames(1);
        EXPECT_TRUE(done);
        EXPECT_TRUE(Exact(c.read(t), c.expected));
    }
}

// Frame times summed in float land a hair under the duration as often as over it.
TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReachedWhateverTheFrameTime)
{
    struct Case {
        float dt;
        int frames;
        float duration;
    };
    // Adding 0.01f 25 times need not reach 0.25f, and a strict comparison could then finish on
    // frame 26. Completion has to allow for that rounding.
    for (const Case c :
         {Case{1.0f / 120, 30, 0.25f}, Case{0.01f, 25, 0.25f}, Case{0.1f, 3, 0.3f}, Case{1.0f / 60, 6, 0.1f}}) {
        SCOPED_TRACE(c.dt);
        Transform& t = MakeObject("obj");
        // The loop raises frame before each step, so the callback sees the number of the frame in
        // progress. Two frames past the expected one let a late completion report its number
        // instead of leaving 0.
        int completedAt = 0, frame = 0;
        tweens.LocalMoveX(t, 1.0f, c.duration).OnComplete([&] { completedAt = frame; });
        while (++frame <= c.frames + 2) engine.Step(c.dt);
        EXPECT_EQ(completedAt, c.frames);
    }
}

TEST_F(TweenTest, ValueAndFadeEndExactly)
{
    float value = 0;
    int whole = 0;
    std::vector<int> wholes;
    // OutBack passes 0.7 on its way, so the exact check below shows that the last call delivers
    // the end value itself.
    tweens.Value(0.1f, 0.7f, 0.25f, [&](float v) { value = v; }).SetEase(Ease::OutBack);
    tweens.ValueInt(0, 7, 0.25f, [&](int v) {
        whole = v;
        wholes.push_back(v);
    });
    auto* panel = engine.CreateWithComponent<FadingPanel>("panel");
    auto* other = engine.CreateWithComponent<FadingPanel>("other");
    tweens.Fade(*panel, 0.3f, 0.25f).SetEase(Ease::InOutSine);
    // This overload takes the fading interface and the owning object separately, for a caller that
    // does not hold a component reference.
    tweens.Fade(static_cast<Fadable&>(*other), other->gameObject(), 0.0f, 0.25f);
    Frames(30);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(whole, 7);
    EXPECT_TRUE(std::is_sorted(wholes.begin(), wholes.end())); // rounded, never past the end
    EXPECT_EQ(panel->a, 0.3f);
    EXPECT_EQ(other->a, 0.0f);
}

TEST_F(TweenTest, FadeOfAComponentThatCannotFadeIsRefused)
{
    struct Plain : Component {};
    auto* plain = engine.CreateWithComponent<Plain>("plain");
    bool completed = false;
    // A refused fade still returns a tween, so the chained OnComplete is valid, but the handle
    // taken from it is absent and the callback does not run. The refusal leaves one line in the
    // log.
    const TweenHandle h = tweens.Fade(*plain, 0.0f, 0.1f).OnComplete([&] { completed = true; });
    EXPECT_FALSE(h);
    EXPECT_EQ(engine.log().lines().size(), 1u);
    Frames(20);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, MoveReachesWorldTargetUnderATransformedParent)
{
    // Position, rotation and scale all differ from the identity, so writing the world target
    // straight into the local position would land the child elsewhere.
    Transform& parent = MakeObject("parent", {5, 0, -2});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = MakeObject("child", {1, 1, 1}, &parent);
    tweens.Move(child, {-3, 4, 8}, 0.25f);
    tweens.MoveY(child, 10.0f, 0.25f); // one axis, alongside: the last written y wins
    Frames(30);
    EXPECT_TRUE(Near(child.position(), {-3, 10, 8}));
}

// The arc rises jumpPower above the straight line in the middle of each hop and is back on it between hops.
TEST_F(TweenTest, LocalJumpReachesItsPowerAtEachApex)
{
    struct Case {
        int jumps;
        float endY;
    };
    for (const Case c : {Case{1, 0.0f}, Case{1, 1.0f}, Case{3, 0.0f}}) {
        SCOPED_TRACE(c.jumps);
        Transform& t = MakeObject("coin");
        tweens.LocalJump(t, {6, c.endY, 0}, 2.0f, c.jumps, 1.2f).SetEase(Ease::Linear);
        std::vector<float> lift; // height above the straight line, per frame
        for (int i = 1; i <= 144; ++i) {
            Frames(1);
            // With a linear ease, x / 6 is the progress along the line. For endY = 1 at frame 72,
            // x is 3, the line is at 0.5 and y is 2.5, which leaves a lift of 2.
            const float along = t.localPosition().x / 6.0f;
            lift.push_back(t.localPosition().y - c.endY * along);
            EXPECT_NEAR(t.localPosition().x, 6.0f * std::min(1.0f, i / 144.0f), 1e-4f);
        }
        // Three jumps over 144 frames give 48 per hop. The first apex falls on frame 24, kept at
        // index 23, and the first landing on frame 48, at index 47.
        const int perHop = 144 / c.jumps;
        for (int hop = 0; hop < c.jumps; ++hop) {
            EXPECT_NEAR(lift[static_cast<size_t>(hop * perHop + perHop / 2 - 1)], 2.0f, 1e-3f);
            EXPECT_NEAR(lift[static_cast<size_t>((hop + 1) * perHop - 1)], 0.0f, 1e-3f);
        }
        EXPECT_NEAR(*std::max_element(lift.begin(), lift.end()), 2.0f, 1e-3f);
    }
}

// Points equally far apart are reached at equal fractions of the duration; between them the curve
// bends away from the straight chords.
TEST_F(TweenTest, PathPassesThroughItsPointsFromWhereTheObjectIsWhenItStarts)
{
    // Far from the path on purpose: a start taken at creation would show at once in seen[0].
    Transform& t = MakeObject("flyer", {9, 9, 9});
    const std::vector<Vec3> points = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    tweens.Path(t, points, 1.0f).SetEase(Ease::Linear).SetDelay(0.1f);
    // The delay is 12 frames, so after 11 the path has not begun. The next frame ends the delay
    // and shows the path at progress zero, which is why it is stored as seen[0].
    Frames(11);
    t.SetPosition({});      // moved during the delay: the path starts here
    std::vector<Vec3> seen; // seen[i]: i frames into the path
    for (int i = 0; i <= 120; ++i) {
        Frames(1);
        seen.push_back(t.position());
    }
    EXPECT_TRUE(Near(seen[0], {}));
    // Four segments share 120 frames, so the points are due at seen[30], seen[60], seen[90] and
    // seen[120].
    for (size_t k = 0; k < points.size(); ++k) EXPECT_TRUE(Near(seen[30 * (k + 1)], points[k]));
    // A quarter of the way to the second point, in the middle of the first chord, a straight path
    // would be at {0.5, 0.5, 0}.
    EXPECT_GT(Distance(seen[15], {0.5f, 0.5f, 0}), 0.01f);
    EXPECT_TRUE(Exact(t.position(), points.back()));
}

TEST_F(TweenTest, PunchSwingsAboutTheStartAndReturnsToIt)
{
    struct Case {
        float elasticity;
        float minBelow; // how far under the start scale it must (or may) swing
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.1f}, Case{1.0f, 0.25f}}) {
        SCOPED_TRACE(c.elasticity);
        Transform& t = MakeObject("coin");
        t.SetLocalScale(kStartScale);
        tweens.PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.0f, 4, c.elasticity).SetEase(Ease::Linear);
        float lo = 1e9f, hi = -1e9f;
        int peaks = 0;
        // Zero in both means the first frame cannot be counted as a peak.
        float prev = 0, prevRise = 0;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            const float d = t.localScale().x - kStartScale.x;
            EXPECT_NEAR(t.localScale().y - kStartScale.y, d, 1e-5f); // the punch is uniform here
            lo = std::min(lo, d);
            hi = std::max(hi, d);
            // The previous sample was a peak if the scale rose into it, falls now, and stood above
            // the start; turns below the start are left out.
            if (prevRise > 0 && d < prev && prev > 0) ++peaks;
            prevRise = d - prev;
            prev = d;
        }
        EXPECT_EQ(peaks, 4); // vibrato: one forward swing per oscillation
        EXPECT_GT(hi, 0.4f);
        EXPECT_LE(hi, 0.5f);
        if (c.elasticity == 0)
            EXPECT_GE(lo, 0.0f);
        else
            EXPECT_LT(lo, -c.minBelow);
        // The backward swing is bounded by the punch times the elasticity: 0.5 * 0.5 allows at
        // most 0.25 below the start, and zero elasticity allows none.
        EXPECT_GE(lo, -0.5f * c.elasticity - 1e-6f);
        EXPECT_TRUE(Exact(t.localScale(), kStartScale));
    }
}

TEST_F(TweenTest, IncrementalRotationAddsTheDeltaEveryLoop)
{
    Transform& spinner = MakeObject("spinner");
    Transform& counted = MakeObject("counted");
    spinner.SetLocalEulerAngles({0, 10, 0});
    TweenHandle endless =
        tweens.LocalRotateBy(spinner, {0, 90, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    bool done = false;
    // Three loops of -30 degrees add up to -90 and end at frame 90, while the endless spinner runs
    // on beside them.
    tweens.LocalRotateBy(counted, {0, 0, -30}, 0.25f).SetLoops(3, LoopType::Incremental).OnComplete([&] {
        done = true;
    });
    for (int loop = 1; loop <= 6; ++loop) {
        Frames(30);
        // The angle is not wrapped at a full turn: after six loops it reads 550, not 190.
        EXPECT_NEAR(spinner.localEulerAngles().y, 10.0f + 90.0f * loop, 1e-3f);
        EXPECT_EQ(endless->CompletedLoops(), loop);
    }
    Frames(15); // half a loop: the spin keeps its speed past the loop boundary
    EXPECT_NEAR(spinner.localEulerAngles().y, 10.0f + 90.0f * 6.5f, 1e-3f);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_TRUE(done);
    EXPECT_TRUE(Exact(counted.localEulerAngles(), {0, 0, -90}));
}

TEST_F(TweenTest, RestartAndYoyoLoops)
{
    Transform& restart = MakeObject("restart");
    Transform& yoyo = MakeObject("yoyo");
    tweens.LocalMoveX(restart, 4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    tweens.LocalMoveX(yoyo, 4.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(36); // 0.3 s: 0.05 s into the second loop
    // 0.05 s is a fifth of a loop. Restart has gone from 0 to 0.8 again, while yoyo has come back
    // from 4 by the same 0.8 to 3.2.
    EXPECT_NEAR(restart.localPosition().x, 0.8f, 1e-4f);
    EXPECT_NEAR(yoyo.localPosition().x, 3.2f, 1e-4f);
    Frames(24);
    EXPECT_EQ(restart.localPosition().x, 4.0f);
    EXPECT_EQ(yoyo.localPosition().x, 0.0f); // an even count of yoyo loops ends where it began
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdateWithAllCallbacksInOrder)
{
    Transform& piece = MakeObject("piece");
    tweens.Scale(piece, 0.5f, 0.0f).OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("complete"));
    // Even with no duration the factory call itself changes nothing, which leaves room to attach
    // the callbacks before the value is applied.
    EXPECT_TRUE(Exact(piece.localScale(), Vec3::One()));
    Frames(1);
    EXPECT_TRUE(Exact(piece.localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "update@1", "complete@1"}));
}

// Chained from a completion: the new tween does not advance in the update that made it.
TEST_F(TweenTest, ATweenMadeDuringAnUpdateFirstAdvancesAtTheNext)
{
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    // Three links, each made in the completion of the one before: the move ends in frame 30, the
    // snap runs in frame 31 and the last move starts in frame 32.
    tweens.LocalMoveX(a, 1.0f, 0.25f).OnComplete([&] {
        Note("first done")();
        tweens.Scale(b, 0.3f, 0.0f).OnStart(Note("snap start")).OnComplete([&] {
            Note("snap done")();
            tweens.LocalMoveY(b, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart(Note("move start"));
        });
    });
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"first done@30"}));
    EXPECT_TRUE(Exact(b.localScale(), Vec3::One()));
    Frames(1);
    EXPECT_TRUE(Exact(b.localScale(), {0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(b.localPosition().y, 0.0f);
    Frames(1);
    // A linear move of one unit in one second covers kDt units in its first frame, so exactly one
    // step has been applied.
    EXPECT_NEAR(b.localPosition().y, kDt, 1e-6f);
    EXPECT_EQ(events, (std::vector<std::string>{"first done@30", "snap start@31", "snap done@31", "move start@32"}));
}

// Both tweens of one property apply, in creation order, so the later one shows.
TEST_F(TweenTest, TweensAdvanceInCreationOrderAndBothApply)
{
    Transform& t = MakeObject("contested");
    tweens.LocalMoveX(t, 5.0f, 0.5f).SetEase(Ease::Linear).OnUpdate(Note("right"));
    tweens.LocalMoveX(t, -5.0f, 0.25f).SetEase(Ease::Linear).OnUpdate(Note("left"));
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"right@1", "left@1", "right@2", "left@2"}));
    // The second read its start value after the first had moved the object in frame 1.
    const float leftFrom = 5.0f * kDt / 0.5f;
    // The first tween put x at 5 / 60 = 0.083. From there to -5, two of 30 frames give about
    // -0.256.
    EXPECT_NEAR(t.localPosition().x, leftFrom + (-5.0f - leftFrom) * 2 * kDt / 0.25f, 1e-5f);
    Frames(28); // the short one ends here; the long one then has the property alone
    EXPECT_EQ(t.localPosition().x, -5.0f);
    Frames(1);
    // The long tween works from its own start and progress, not from where the object stands, so x
    // jumps from -5 to 5 * 31 / 60, about 2.58.
    EXPECT_NEAR(t.localPosition().x, 5.0f * 31 * kDt / 0.5f, 1e-4f);
}

TEST_F(TweenTest, CallbacksFireInOrderWithTheRightCounts)
{
    Transform& t = MakeObject("obj");
    tweens.LocalMoveZ(t, 2.0f, 0.05f).OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("complete"));
    Frames(10);
    // The duration is 6 frames. The last one still sends its update before the completion, and the
    // four frames after it add nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "update@1", "update@2", "update@3", "update@4", "update@5",
                                                "update@6", "complete@6"}));
}

TEST_F(TweenTest, NothingHappensDuringTheDelay)
{
    Transform& t = MakeObject("late", {1, 0, 0});
    TweenHandle h = tweens.LocalMoveX(t, 3.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.1f).OnStart(Note("start"));
    Frames(11);
    // A waiting tween is active but not playing, and the delay runs out on frame 12.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    t.SetLocalPosition({2, 0, 0}); // moved during the delay: the tween starts from here
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start@12"}));
    EXPECT_TRUE(h.IsPlaying());
    // The frame that ends the delay starts the tween at progress zero, so x is still 2. Fifteen
    // more of its 30 frames give 2.5.
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-5f);
    Frames(15);
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(t.localPosition().x, 3.0f);
    EXPECT_FALSE(h);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed)
{
    Transform& t = MakeObject("obj");
    TweenHandle h = tweens.LocalMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear);
    Frames(6);
    // Six of 30 frames have run. Time spent paused does not count, so exactly 24 more are needed
    // after Play().
    h->Pause();
    const float held = t.localPosition().x;
    Frames(60);
    EXPECT_EQ(t.localPosition().x, held);
    EXPECT_FALSE(h.IsPlaying());
    h->Play();
    Frames(24);
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

// Each maker makes one tween on `obj`; all must go quietly when obj is destroyed mid-flight.
TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedQuietly)
{
    using Maker = std::function<Tween&(TweenEngine&, GameObject&)>;
    struct Case {
        const char* name;
        Maker make;
    };
    const std::vector<Case> cases = {
        {"Move",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             return s.Move(o.transform(), {1, 2, 3}, 1.0f);
         }},
        {"Jump",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             return s.LocalJump(o.transform(), {1, 0, 0}, 2, 1, 1.0f);
         }},
        {"Path",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             return s.Path(o.transform(), {{1, 1, 1}}, 1.0f);
         }},
        {"Punch",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             return s.PunchScale(o.transform(), {1, 1, 1}, 1.0f);
         }},
        {"Spin",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             // Endless, so it would go on for good if the destroyed object did not take it along.
             return s.LocalRotateBy(o.transform(), {0, 90, 0}, 0.1f).SetLoops(-1, LoopType::Incremental);
         }},
        {"Fade",
         [](TweenEngine& s, GameObject& o) -> Tween& { return s.Fade(*o.AddComponent<FadingPanel>(), 0.0f, 1.0f); }},
        {"ValueOwnedByObject",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             // A value tween drives no object by itself. This case, the next one and the linked
             // one tie it to obj in three ways: by object, by component and by LinkTo.
             return s.Value(
                 0, 1, 1.0f, [](float) {}, &o);
         }},
        {"ValueOwnedByComponent",
         [](TweenEngine& s, GameObject& o) -> Tween& {
             return s.ValueInt(
                 0, 9, 1.0f, [](int) {}, o.AddComponent<FadingPanel>());
         }},
        {"Linked", [](TweenEngine& s, GameObject& o) -> Tween& { return s.Value(0, 1, 1.0f, [](float) {}).LinkTo(o); }},
        {"Delayed",
         [](TweenEngine& s, GameObject& o) -> Tween& { return s.Scale(o.transform(), 2.0f, 0.1f).SetDelay(0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        GameObject* obj = engine.CreateObject(c.name);
        GameObject* child = engine.CreateObject("child", &obj->transform());
        // The parent's tween and one on its child: destroying the parent takes both.
        const TweenHandle h =
            c.make(tweens, *obj).OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("done"));
        const TweenHandle onChild = tweens.LocalMoveX(child->transform(), 1.0f, 1.0f).OnComplete(Note("child done"));
        Frames(10);
        engine.Destroy(obj);
        Frames(1); // the object still lives through this frame and goes at its end
        // Taken after the frame that destroys the object, since its tweens may still note an
        // update in that frame.
        const auto before = events;
        // 150 frames are 1.25 s, longer than any finite case here including the delayed one, so a
        // surviving tween would reach its completion and be noted.
        Frames(150);
        EXPECT_EQ(events, before);
        EXPECT_FALSE(h);
        EXPECT_FALSE(onChild);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillFromInsideCallbacks)
{
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    Transform& c = MakeObject("c");
    // Declared ahead of the tweens because the callbacks capture them by reference and need the
    // values assigned afterwards.
    TweenHandle ha, hb, hc;
    int updatesA = 0;
    ha = tweens.LocalMoveX(a, 1.0f, 1.0f).OnUpdate([&] {
        if (++updatesA == 5) ha.Kill(); // itself, mid-update
    });
    // c runs after b in each update; b's completion kills it before it plays that frame.
    hb = tweens.LocalMoveX(b, 1.0f, 0.05f).OnComplete([&] {
        Note("b done")();
        hb.Kill(true); // already complete: nothing more
        hc.Kill();
    });
    hc = tweens.LocalMoveX(c, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate(Note("c")).OnComplete(Note("c done"));
    Frames(5);
    // a stopped in its fifth update, and c is killed in frame 6 before it moves, so both values
    // read after five frames must hold to the end.
    const float aHeld = a.localPosition().x;
    const float cHeld = c.localPosition().x;
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"c@1", "c@2", "c@3", "c@4", "c@5", "b done@6"}));
    Frames(200);
    // The kill takes effect within the update that asked for it, so no sixth update follows.
    EXPECT_EQ(updatesA, 5);
    EXPECT_EQ(a.localPosition().x, aHeld);
    EXPECT_EQ(c.localPosition().x, cHeld);
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFromACallback)
{
    Transform& t = MakeObject("obj", {0, 0, 0});
    TweenHandle h;
    int updates = 0, completions = 0;
    // Each incremental loop adds {1, 2, 3}. Killing with completion during the first loop plays
    // out all three, so the object ends at {3, 6, 9}.
    h = tweens.LocalMove(t, {1, 2, 3}, 1.0f)
            .SetLoops(3, LoopType::Incremental)
            .OnUpdate([&] {
                // Testing for exactly 3 keeps the extra update made by the jump from asking for
                // another kill.
                if (++updates == 3) h.Kill(true);
            })
            .OnComplete([&] {
                ++completions;
                h.Kill(); // inside its own completion: harmless
                tweens.KillAll();
            });
    Frames(50);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 4); // the jump to the end is one more update
    EXPECT_TRUE(Exact(t.localPosition(), {3, 6, 9}));
}

TEST_F(TweenTest, KillAllAndKillTweensOf)
{
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        events.clear();
        Transform& mine = MakeObject("mine");
        Transform& other = MakeObject("other");
        tweens.LocalMoveX(mine, 4.0f, 1.0f).OnComplete(Note("mine move"));
        // Still in its delay when the kill comes. Completing it has to start it first, so its
        // start is noted before its completion; a plain kill leaves the scale untouched.
        tweens.Scale(mine, 2.0f, 1.0f).SetDelay(0.5f).OnStart(Note("mine start")).OnComplete(Note("mine scale"));
        tweens
            .Value(
                0, 1, 1.0f, [](float) {}, &mine.gameObject())
            .OnComplete(Note("mine value"));
        tweens.LocalMoveX(other, 4.0f, 1.0f).OnComplete(Note("other"));
        Frames(2);
        // Counts the move, the waiting scale and the value tween that has the object as owner; the
        // other object's tween is left running.
        EXPECT_EQ(tweens.KillTweensOf(mine.gameObject(), complete), 3);
        EXPECT_EQ(tweens.ActiveCount(), 1);
        if (complete) {
            // The frame number keeps rising across both passes, so the expected suffix is built
            // from the engine's count.
            const std::string now = "@" + std::to_string(engine.frameCount());
            EXPECT_EQ(events, (std::vector<std::string>{"mine move" + now, "mine start" + now, "mine scale" + now,
                                                        "mine value" + now}));
            EXPECT_TRUE(Exact(mine.localScale(), {2, 2, 2}));
            EXPECT_EQ(mine.localPosition().x, 4.0f);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(Exact(mine.localScale(), Vec3::One()));
        }
        tweens.KillAll(complete);
        EXPECT_EQ(tweens.ActiveCount(), 0);
        EXPECT_EQ(Count("other"), complete ? 1 : 0);
        EXPECT_EQ(other.localPosition().x, complete ? 4.0f : other.localPosition().x);
        // Longer than the 120 frames the remaining tween would have needed, so a late completion
        // after KillAll would be noted.
        Frames(200);
        EXPECT_EQ(Count("other"), complete ? 1 : 0);
    }
}

TEST_F(TweenTest, HandlesGoAbsentAndNeverReachATweenThatReusedTheStorage)
{
    Transform& t = MakeObject("obj");
    const TweenHandle first = tweens.LocalMoveX(t, 1.0f, 0.0f);
    EXPECT_TRUE(first);
    Frames(2); // completed, and its storage freed
    EXPECT_FALSE(first);
    EXPECT_TRUE(first == nullptr);
    bool secondDone = false;
    const TweenHandle second = tweens.LocalMoveY(t, 1.0f, 0.1f).OnComplete([&] { secondDone = true; });
    // The old handle may point at storage the second tween now uses. If it reached that tween, the
    // plain kill would stop it and secondDone would stay false.
    first.Kill();
    first.Kill(true);
    Frames(12);
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(second);
    EXPECT_FALSE(TweenHandle());
}

TEST_F(TweenTest, AHandleOutlivingItsEngineIsAbsent)
{
    // Declared outside the inner scope so that it outlives the second engine. Testing it and
    // calling Kill() afterwards must work with that engine gone.
    TweenHandle kept;
    {
        Engine other;
        Transform& t = other.CreateObject("obj")->transform();
        kept = other.tweens().LocalMoveX(t, 1.0f, 1.0f);
        other.Step(kDt);
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    kept.Kill();
}

TEST_F(TweenTest, ActiveCountFollowsStartsAndEnds)
{
    Transform& t = MakeObject("obj");
    EXPECT_EQ(tweens.ActiveCount(), 0);
    tweens.LocalMoveX(t, 1.0f, 0.1f);
    // A tween counts as active from its creation, so the delay does not hide it.
    tweens.LocalMoveY(t, 1.0f, 0.2f).SetDelay(0.5f);
    auto seq = tweens.Sequence();
    // Appending hands both scale tweens to the sequence, where they stop counting on their own:
    // four tweens are made, but three entries are active.
    seq.Append(tweens.Scale(t, 2.0f, 0.1f)).Append(tweens.Scale(t, 1.0f, 0.1f));
    EXPECT_EQ(tweens.ActiveCount(), 3); // the sequence counts once
    // Frame 12 ends the 0.1 s move, frame 24 the sequence of two 0.1 s parts, and frame 84 the
    // delayed move at 0.5 + 0.2 s.
    Frames(12);
    EXPECT_EQ(tweens.ActiveCount(), 2);
    Frames(12);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Frames(60);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace
} // namespace tf::test
