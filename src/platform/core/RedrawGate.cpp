/*
 * Weighs the process-wide change count against the one last seen, so a frame goes undrawn only
 * while nothing reports a change and stillInterval has not run out.
 */
#include "platform/core/RedrawGate.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenEngine.h"

namespace tf {

bool RedrawGate::ShouldDraw(Engine& engine, double now, bool hostLive)
{
    const std::uint64_t changes = Transform::changeCount();
    const bool live = hostLive || changes != seenChanges_ || engine.tweens().VisibleCount() > 0 ||
                      engine.input().PointerHeld() || engine.sceneLoadPending();
    if (drewOnce_ && !live && now - lastDraw_ < stillInterval) {
        ++framesSkipped;
        return false;
    }
    drewOnce_ = true;
    lastDraw_ = now;
    ++framesDrawn;
    seenChanges_ = changes;
    return true;
}

void RedrawGate::NoteChange() { Transform::NoteChange(); }

// Changes made while drawing raise the count too; taking it again here keeps them from forcing one
// more frame.
void RedrawGate::Drawn() { seenChanges_ = Transform::changeCount(); }

} // namespace tf
