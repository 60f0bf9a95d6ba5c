// The one port from the rules to the screen and the scene flow: what play needs of the
// presentation, called synchronously so that every frame timing holds. The HUD implements the
// screen's part and the level loader the flow's; a call nobody implements does nothing.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tenfold {

class PlayView : public tf::Component {
public:
    // ---- The screen ----
    virtual void OpenWinPanel() {}
    // failId: 0 no room on the board, 1 no pieces left.
    virtual void OpenFailPanel(int failId) { (void)failId; }
    // Where the counter of target `index` appears in the 3D world: completed tens fly there.
    virtual std::optional<tf::Vec3> CounterPosition(int index) const
    {
        (void)index;
        return std::nullopt;
    }
    // A ten reached the counter of target `index`; the play state has already counted it.
    virtual void CounterReached(int index) { (void)index; }
    // The result panels and the in-game HUD come back for a second chance.
    virtual void ReactivatePanels() {}
    // A won level moves the shown level number on.
    virtual void LevelAdvanced() {}

    // ---- The flow ----
    // False when there is no flow: the caller then loads the scene itself.
    virtual bool ReturnToMap() { return false; }
    virtual bool Reload() { return false; }
};

} // namespace tenfold
