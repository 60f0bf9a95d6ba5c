// The way out of a level by the Escape key (a phone's back button arrives as Escape): it closes
// the open settings holder, goes on from the win panel as Next does, and otherwise leaves the
// level for the map.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tenfold {

class CanvasManager;
class ConfirmDialog;
class RecordPanel;
class SettingUI;

class BackKey : public tf::Component {
public:
    static constexpr char kEscape = 27;

    tf::Ref<ConfirmDialog> confirm;
    tf::Ref<RecordPanel> record;
    tf::Ref<SettingUI> settings;
    tf::Ref<CanvasManager> hud;
    // Leaves the level for the map; the scene flow supplies it.
    std::function<void()> home;

    void OnUpdate() override;
    // The interface answers while play is paused.
    bool UpdatesWhilePlayPaused() const override { return true; }
};

} // namespace tenfold
