// Base of everything attached to an object: data plus the lifecycle steps the engine calls.
#pragma once

#include <cstdint>

#include "platform/routines/Routine.h"

namespace tf {

class GameObject;
class Transform;
class Engine;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    // Inline: components ask for their transform many times a frame.
    Transform& transform() const { return *transform_; }
    Engine& engine() const;

    // Creation step: runs inside Instantiate (or when the scene is built) once the whole
    // object tree exists, or on first activation for an object created hidden.
    virtual void OnCreate() {}
    // Start-up step: runs once, before the first per-frame step.
    virtual void OnStart() {}
    // The base step only notes that the component has none, so the frame loop passes it by.
    virtual void OnUpdate() { hasNoUpdate_ = true; }
    // Whether the per-frame step also runs while play is paused (Engine::SetPlayPaused).
    virtual bool UpdatesWhilePlayPaused() const { return false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}
    virtual void OnDestroyed() {}

    bool enabled = true;
    bool isActiveAndEnabled() const;

    // Out of the per-frame pass until Wake(), for a step that has nothing to do until something it
    // is told of (a move begun, a change of language): the frame loop then passes it by at no
    // cost. It leaves at its next turn in the pass; woken, it takes its place in creation order
    // again (this frame still, when its turn is yet to come). A hidden object's sleeper stays out
    // when shown; a woken one on a hidden object joins when shown.
    void Sleep() { asleep_ = true; }
    void Wake();
    bool asleep() const { return asleep_; }

    // Runs the routine at once up to its first wait; it ends, without effect, when this
    // component's object is hidden or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr; // the owner's, which lives as long as it
    bool created_ = false;
    bool started_ = false;
    bool dead_ = false;
    bool hasNoUpdate_ = false;
    bool parked_ = false; // out of the per-frame list while its object is hidden or it sleeps
    bool asleep_ = false;
    std::uint64_t order_ = 0;
};

} // namespace tf