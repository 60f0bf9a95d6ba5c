// Sends the primary pointer to the interface: one per scene. Each frame it reads Input and
//  - on a press, finds the top-most element under the pointer and sends pointer down to the
//    button on it or above it;
//  - on the release, sends that button pointer up, and a click when the pointer is released over
//    the same button (a press that turned into a scroll drag clicks nothing);
//  - while held, hands a press that moved farther than the drag threshold to the scroll view
//    under it.
// Top-most: a root canvas of higher sort order, then later in the tree (children over their
// parents, later siblings over earlier ones). What catches the pointer: an enabled button, an
// image with raycastTarget, a visible label with raycastTarget, each on an active element with a
// rect, inside every mask above it, not fully transparent, and under no alpha group that lets
// the pointer through. A press over nothing falls through to the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tf {

class Button;
class ScrollView;
class GameObject;

class UIEventSystem : public Component {
public:
    struct Hit {
        GameObject* object = nullptr; // the top-most element that caught the pointer
        Button* button = nullptr;     // the enabled button on it or its nearest ancestor with one
        ScrollView* scroll = nullptr; // the enabled scroll view on it or its nearest ancestor with one
    };

    // Pixels the pointer must move while held before a press becomes a scroll drag.
    float dragThreshold = 10;

    void OnUpdate() override;
    // The interface answers while play is paused.
    bool UpdatesWhilePlayPaused() const override { return true; }

    Hit Raycast(Vec2 screen) const;
    // Whether the pointer is over an element that catches it, tested now (so it holds also for game
    // code whose per-frame step runs before this one's). Game input ignores presses that start here.
    bool PointerOverUI() const;
    Button* pressedButton() const { return pressed_.get(); }

    // The live event system of the running engine, or null.
    static UIEventSystem* current();

private:
    void Press(Vec2 at);
    void Hold(Vec2 at);
    void Release(Vec2 at);

    bool pressing_ = false;
    bool dragging_ = false;
    Vec2 pressAt_{};
    Ref<Button> pressed_;
    Ref<ScrollView> scroll_;
};

} // namespace tf
