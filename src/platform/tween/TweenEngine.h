// The tween service: makes, owns and advances the running tweens, once per frame in the
// engine's tween phase (Engine::Current().tweens()).
//
// Rules the game relies on:
// - Update(dt) advances the running tweens in creation order. A tween made during an update (in
//   a completion callback, the way choreographies chain) first advances at the next update, and
//   one made between updates at the next one too; so a tween of zero duration completes at the
//   service's next update, firing its start, update and completion callbacks in that order.
// - Start values are read when a tween starts, after its delay; until then nothing happens.
// - A tween completes at the first update where its elapsed time reaches its duration (less
//   1e-6 s, so 30 frames of 1/120 s finish 0.25 s). The end value is then set exactly, without
//   float drift, and the completion callback fires once. A frame's overshoot carries into the
//   next loop.
// - A tween whose target object is destroyed, or a value tween whose owner is, is dropped quietly:
//   no further callbacks. Destruction takes effect at the end of the frame, so a tween still plays
//   the frame in which Destroy is called, like the object's components do.
// - Tweens of one property do not replace one another: each applies its value in turn.
// - Killing (this tween or others) is safe anywhere, callbacks included.
// - The default ease (Ease::Default) is OutQuad.
//
// An update allocates nothing; the storage of finished tweens is reused by later ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSequence.h"

namespace tf {

class Component;
class Fadable;
class GameObject;
class Transform;

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Less motion on request: jumps made from now on arc this much as high and punches swing this
    // much as far. Durations, eases and callbacks stay as they are, so whatever waits on a tween
    // waits just as long.
    float jumpScale = 1;
    float punchScale = 1;

    // Position, from wherever the object is when the tween starts.
    Tween& Move(Transform& target, Vec3 worldTo, float duration);
    Tween& LocalMove(Transform& target, Vec3 to, float duration);
    // One axis: the other axes are left to whatever else moves them.
    Tween& MoveX(Transform& target, float worldTo, float duration);
    Tween& MoveY(Transform& target, float worldTo, float duration);
    Tween& MoveZ(Transform& target, float worldTo, float duration);
    Tween& LocalMoveX(Transform& target, float to, float duration);
    Tween& LocalMoveY(Transform& target, float to, float duration);
    Tween& LocalMoveZ(Transform& target, float to, float duration);
    // Hops along the straight line to `to`, each hop a parabola reaching jumpPower above the line
    // (local +y). The ease shapes the whole hop: the line and the arcs follow the eased progress.
    Tween& LocalJump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration);
    // A Catmull-Rom curve from the start position through every point, ending on the last; each
    // segment takes time in proportion to its length.
    Tween& Path(Transform& target, std::vector<Vec3> worldPoints, float duration);

    Tween& Scale(Transform& target, Vec3 to, float duration);
    Tween& Scale(Transform& target, float to, float duration);
    // Swings the local scale about its start value, vibrato times, toward start + punch under a
    // fading envelope, and ends exactly on the start value. elasticity (0..1) is how far a swing
    // goes back past the start: 0 only forward, 1 as far as forward.
    Tween& PunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Adds eulerDelta (degrees) to the local rotation. With SetLoops(-1, LoopType::Incremental) it
    // spins on, each loop adding the delta again.
    Tween& LocalRotateBy(Transform& target, Vec3 eulerDelta, float duration);

    // Calls onValue with the eased value every update. With an owner, the tween is dropped when
    // the owner's object goes.
    Tween& Value(float from, float to, float duration, std::function<void(float)> onValue);
    Tween& Value(float from, float to, float duration, std::function<void(float)> onValue, GameObject* owner);
    Tween& Value(float from, float to, float duration, std::function<void(float)> onValue, Component* owner);
    // The eased value rounded to the nearest integer.
    Tween& ValueInt(int from, int to, float duration, std::function<void(int)> onValue);
    Tween& ValueInt(int from, int to, float duration, std::function<void(int)> onValue, GameObject* owner);
    Tween& ValueInt(int from, int to, float duration, std::function<void(int)> onValue, Component* owner);

    // The component must implement Fadable; one that does not gets a logged error and a tween
    // that is already over.
    Tween& Fade(Component& target, float to, float duration);
    Tween& Fade(Fadable& target, GameObject& owner, float to, float duration);

    TweenSequence Sequence();

    void Update(float dt);
    // complete: jump each to its end (callbacks fire); otherwise stop them silently.
    void KillAll(bool complete = false);
    // Tweens whose target, owner or link is obj, steps of sequences included; returns how many.
    int KillTweensOf(GameObject& obj, bool complete = false);
    // Running tweens and sequences, a sequence counting once; waiting ones (delays) included.
    int ActiveCount() const;
    // Running tweens that may change the picture: all but those paused or whose target object is
    // hidden (a hidden panel's endless glow).
    int VisibleCount() const;

private:
    friend class Tween;
    friend class TweenHandle;
    friend class TweenSequence;

    Tween& Make(Tween::Kind kind, float duration);
    Tween& MakeOn(Tween::Kind kind, Transform& target, float duration);
    Tween& MakeAxis(Tween::Kind kind, Transform& target, int axis, float to, float duration);
    Tween* Find(std::uint32_t slot, std::uint64_t id) const;
    void Compact();
    void Release(Tween& t);
    int KillOf(Tween& t, const GameObject* obj, bool complete);

    std::vector<std::unique_ptr<Tween>> pool_; // every tween ever made; slots are reused
    std::vector<std::uint32_t> free_;
    std::vector<Tween*> running_; // top-level tweens in creation order
    std::vector<Tween*> releasing_;
    std::shared_ptr<LifeToken> life_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
    bool dirty_ = false; // something finished or joined a sequence since the last compaction
};

} // namespace tf
