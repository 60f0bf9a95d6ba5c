/*
 * Hands out tweens from a pool, advances the running ones and takes back the storage of those that
 * ended. The factories store settings and leave start values to be read later, except for value
 * tweens, which are given both ends. Update walks running_ in creation order, passing over steps
 * of sequences, and compacts afterwards if dirty_ is set. Finishing or killing a tween leaves
 * running_ untouched, so callbacks can do either in the middle of a pass.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fadable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"

namespace tf {

TweenEngine::TweenEngine() : life_(std::make_shared<LifeToken>())
{
    // Enough for a busy board without growing mid-play.
    pool_.reserve(512);
    free_.reserve(512);
    running_.reserve(512);
    releasing_.reserve(512);
}

// The token is shared, so whoever still holds it can see that the service is gone.
TweenEngine::~TweenEngine() { life_->alive = false; }

// Prefers a free slot to growing the pool. A reused slot gets a new id, so a handle to its former
// tween no longer matches in Find; ids start at 1, leaving 0 to mark free slots.
Tween& TweenEngine::Make(Tween::Kind kind, float duration)
{
    Tween* t = nullptr;
    if (!free_.empty()) {
        t = pool_[free_.back()].get();
        free_.pop_back();
    } else {
        // Allocated one by one, so a Tween keeps its address when pool_ grows.
        pool_.push_back(std::unique_ptr<Tween>(new Tween()));
        t = pool_.back().get();
        t->service_ = this;
        t->slot_ = static_cast<std::uint32_t>(pool_.size() - 1);
    }
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->duration_ = std::max(0.0, static_cast<double>(duration));
    running_.push_back(t);
    return *t;
}

Tween& TweenEngine::MakeOn(Tween::Kind kind, Transform& target, float duration)
{
    Tween& t = Make(kind, duration);
    t.transform_ = &target;
    // transform_ is a plain pointer; target_ is what reveals that the object is gone, so the two
    // are set together.
    t.target_ = Ref<GameObject>(&target.gameObject());
    t.hasTarget_ = true;
    return t;
}

Tween& TweenEngine::MakeAxis(Tween::Kind kind, Transform& target, int axis, float to, float duration)
{
    Tween& t = MakeOn(kind, target, duration);
    t.axis_ = axis;
    // The value sits in x whatever the axis: MoveZ to 5 stores axis 2 and {5, 0, 0}.
    t.param_ = {to, 0, 0};
    return t;
}

Tween& TweenEngine::Move(Transform& target, Vec3 worldTo, float duration)
{
    Tween& t = MakeOn(Tween::Kind::Position, target, duration);
    t.param_ = worldTo;
    return t;
}

Tween& TweenEngine::LocalMove(Transform& target, Vec3 to, float duration)
{
    Tween& t = MakeOn(Tween::Kind::LocalPosition, target, duration);
    t.param_ = to;
    return t;
}

Tween& TweenEngine::MoveX(Transform& target, float worldTo, float duration)
{
    return MakeAxis(Tween::Kind::PositionAxis, target, 0, worldTo, duration);
}

Tween& TweenEngine::MoveY(Transform& target, float worldTo, float duration)
{
    return MakeAxis(Tween::Kind::PositionAxis, target, 1, worldTo, duration);
}

Tween& TweenEngine::MoveZ(Transform& target, float worldTo, float duration)
{
    return MakeAxis(Tween::Kind::PositionAxis, target, 2, worldTo, duration);
}

Tween& TweenEngine::LocalMoveX(Transform& target, float to, float duration)
{
    return MakeAxis(Tween::Kind::LocalPositionAxis, target, 0, to, duration);
}

Tween& TweenEngine::LocalMoveY(Transform& target, float to, float duration)
{
    return MakeAxis(Tween::Kind::LocalPositionAxis, target, 1, to, duration);
}

Tween& TweenEngine::LocalMoveZ(Transform& target, float to, float duration)
{
    return MakeAxis(Tween::Kind::LocalPositionAxis, target, 2, to, duration);
}

Tween& TweenEngine::LocalJump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration)
{
    Tween& t = MakeOn(Tween::Kind::LocalJump, target, duration);
    t.param_ = to;
    // Scaled once, here: a jumpPower of 2 with jumpScale 0.5 peaks 1 above the line, and later
    // changes of jumpScale do not reach this tween.
    t.power_ = jumpPower * jumpScale;
    t.jumps_ = std::max(1, numJumps);
    return t;
}

Tween& TweenEngine::Path(Transform& target, std::vector<Vec3> worldPoints, float duration)
{
    Tween& t = MakeOn(Tween::Kind::Path, target, duration);
    // Slot 0 is the start position, filled in when the tween starts.
    t.points_.reserve(worldPoints.size() + 2);
    t.points_.push_back({});
    t.points_.insert(t.points_.end(), worldPoints.begin(), worldPoints.end());
    // Like points_, this has room for the start point and for the extra one Capture adds when no
    // points are given, so starting the path need not allocate.
    t.arcTo_.reserve(worldPoints.size() + 2);
    return t;
}

Tween& TweenEngine::Scale(Transform& target, Vec3 to, float duration)
{
    Tween& t = MakeOn(Tween::Kind::Scale, target, duration);
    t.param_ = to;
    return t;
}

Tween& TweenEngine::Scale(Transform& target, float to, float duration)
{
    return Scale(target, Vec3{to, to, to}, duration);
}

Tween& TweenEngine::PunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity)
{
    Tween& t = MakeOn(Tween::Kind::PunchScale, target, duration);
    t.param_ = punch * punchScale;
    t.vibrato_ = std::max(1, vibrato);
    t.power_ = Clamp01(elasticity);
    return t;
}

Tween& TweenEngine::LocalRotateBy(Transform& target, Vec3 eulerDelta, float duration)
{
    Tween& t = MakeOn(Tween::Kind::LocalRotation, target, duration);
    t.param_ = eulerDelta;
    return t;
}

Tween& TweenEngine::Value(float from, float to, float duration, std::function<void(float)> onValue)
{
    Tween& t = Make(Tween::Kind::Value, duration);
    t.from_ = {from, 0, 0};
    t.to_ = {to, 0, 0};
    t.onValue_ = std::move(onValue);
    return t;
}

Tween& TweenEngine::Value(float from, float to, float duration, std::function<void(float)> onValue, GameObject* owner)
{
    Tween& t = Value(from, to, duration, std::move(onValue));
    if (owner) {
        // The owner fills the place of a target, so KillTweensOf finds the tween by it too. A null
        // owner leaves the tween untied.
        t.target_ = Ref<GameObject>(owner);
        t.hasTarget_ = true;
    }
    return t;
}

Tween& TweenEngine::Value(float from, float to, float duration, std::function<void(float)> onValue, Component* owner)
{
    return Value(from, to, duration, std::move(onValue), owner ? &owner->gameObject() : nullptr);
}

Tween& TweenEngine::ValueInt(int from, int to, float duration, std::function<void(int)> onValue)
{
    Tween& t = Make(Tween::Kind::ValueInt, duration);
    t.from_ = {static_cast<float>(from), 0, 0};
    t.to_ = {static_cast<float>(to), 0, 0};
    t.onInt_ = std::move(onValue);
    return t;
}

Tween& TweenEngine::ValueInt(int from, int to, float duration, std::function<void(int)> onValue, GameObject* owner)
{
    Tween& t = ValueInt(from, to, duration, std::move(onValue));
    if (owner) {
        t.target_ = Ref<GameObject>(owner);
        t.hasTarget_ = true;
    }
    return t;
}

Tween& TweenEngine::ValueInt(int from, int to, float duration, std::function<void(int)> onValue, Component* owner)
{
    return ValueInt(from, to, duration, std::move(onValue), owner ? &owner->gameObject() : nullptr);
}

Tween& TweenEngine::Fade(Component& target, float to, float duration)
{
    if (auto* fadable = dynamic_cast<Fadable*>(&target)) return Fade(*fadable, target.gameObject(), to, duration);
    if (Engine::HasCurrent()) GameLog().Error("Fade on a component that cannot fade, on " + target.gameObject().name);
    // The caller may chain settings on the result, so it gets a real tween, stopped at once. Its
    // callbacks do not fire, and the next compaction reclaims it.
    Tween& t = Make(Tween::Kind::Value, 0);
    t.Stop();
    return t;
}

Tween& TweenEngine::Fade(Fadable& target, GameObject& owner, float to, float duration)
{
    Tween& t = Make(Tween::Kind::Fade, duration);
    t.fadable_ = &target;
    // owner must be the object that target lives on: fadable_ is a plain pointer, and losing
    // target_ is what stops its use.
    t.target_ = Ref<GameObject>(&owner);
    t.hasTarget_ = true;
    t.param_ = {to, 0, 0};
    return t;
}

TweenSequence TweenEngine::Sequence()
{
    Tween& t = Make(Tween::Kind::Sequence, 0);
    t.ease_ = Ease::Linear;
    return TweenSequence(t);
}

void TweenEngine::Update(float dt)
{
    if (updating_) return; // a callback stepping the service would reorder everything
    updating_ = true;
    // Tweens made during this pass sit beyond `count`: they first advance at the next update.
    const size_t count = running_.size();
    // Walked by index, since a callback that makes a tween may reallocate running_.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = running_[i];
        if (!t->parent_) t->Advance(dt);
    }
    updating_ = false;
    if (dirty_) Compact();
}

// Filters running_ in place and keeps its order: if A is finished and C has joined a sequence, A B
// C D becomes B D.
void TweenEngine::Compact()
{
    // Cleared first, so a tween that ends while storage is released below still asks for another
    // compaction.
    dirty_ = false;
    size_t kept = 0;
    for (Tween* t : running_) {
        if (t->parent_) continue; // its sequence drives it now
        if (t->finished_)
            releasing_.push_back(t);
        else
            running_[kept++] = t;
    }
    // Release clears parent_ on a sequence's steps, so it must wait until the filter is done; a
    // step still listed would otherwise pass for a top-level tween.
    running_.resize(kept);
    // Released last: dropping a callback may destroy captures that make new tweens.
    for (Tween* t : releasing_) Release(*t);
    releasing_.clear();
}

void TweenEngine::Release(Tween& t)
{
    for (Tween::SeqStep& s : t.steps_)
        if (s.tween) Release(*s.tween);
    t.Reset();
    t.id_ = 0;
    // Offered for reuse last: Reset may destroy captures that make a tween, and that one must not
    // receive this half-cleared storage.
    free_.push_back(t.slot_);
}

// A finished tween is not found even while its storage waits to be reclaimed. Id 0 is refused
// because free slots carry it.
Tween* TweenEngine::Find(std::uint32_t slot, std::uint64_t id) const
{
    if (id == 0 || slot >= pool_.size()) return nullptr;
    Tween* t = pool_[slot].get();
    return t->id_ == id && !t->finished_ ? t : nullptr;
}

void TweenEngine::KillAll(bool complete)
{
    // Tweens made by completion callbacks land beyond count and survive.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = running_[i];
        if (!t->parent_) t->Kill(complete);
    }
    // Storage is reclaimed at the next update: a callback may still be running.
}

int TweenEngine::KillTweensOf(GameObject& obj, bool complete)
{
    int killed = 0;
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = running_[i];
        if (!t->parent_) killed += KillOf(*t, &obj, complete);
    }
    return killed;
}

// A match on the tween itself counts as one, and a sequence ends with its steps. Otherwise the
// steps are searched, nested ones too: two matching steps return 2, and the sequence plays on.
int TweenEngine::KillOf(Tween& t, const GameObject* obj, bool complete)
{
    if (t.finished_) return 0;
    if (t.target_ == obj || t.link_ == obj) {
        t.Kill(complete);
        return 1;
    }
    int killed = 0;
    for (size_t i = 0; i < t.steps_.size(); ++i)
        if (Tween* step = t.steps_[i].tween) killed += KillOf(*step, obj, complete);
    return killed;
}

// Finished tweens and joined steps can linger in running_ until the next compaction, so both are
// filtered out.
int TweenEngine::ActiveCount() const
{
    int n = 0;
    for (const Tween* t : running_)
        if (!t->parent_ && !t->finished_) ++n;
    return n;
}

int TweenEngine::VisibleCount() const
{
    int n = 0;
    for (const Tween* t : running_) {
        if (t->parent_ || t->finished_ || t->paused_) continue;
        // This looks at the tween's own target alone; a sequence or an ownerless value tween has
        // none and is counted, whatever it changes.
        if (t->hasTarget_ && (!t->target_ || !t->target_->activeInHierarchy())) continue;
        ++n;
    }
    return n;
}

} // namespace tf
