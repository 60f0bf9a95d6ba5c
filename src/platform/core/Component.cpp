/*
 * Answers a component's state and routes its waking and routine calls through its owner's engine,
 * so owner_ must be set first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tf {

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled && !dead_ && owner_->activeInHierarchy(); }

void Component::Wake()
{
    if (!asleep_) return;
    asleep_ = false;
    // The flag is cleared first because Unpark ignores sleepers; a component not yet parked is
    // still in the update list.
    if (parked_ && owner_->activeInHierarchy()) owner_->engine().Unpark(this);
}

RoutineId Component::StartRoutine(Routine routine)
{
    // A hidden or destroyed component cannot run a routine; it is dropped unstarted.
    if (dead_ || !owner_->activeInHierarchy() || owner_->IsDestroyed()) return 0;
    // Passing this as owner lets StopAllRoutines and the object's destruction end it.
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() { engine().routines().StopOwnedBy(this); }

} // namespace tf
