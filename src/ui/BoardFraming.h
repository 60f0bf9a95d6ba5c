// Frames the board on any screen: the camera's picture is zoomed and moved (never turned, so the
// board keeps its shape) until the board, a ten-coin stack on its back row, the piece in play and
// the next piece fill the room the HUD leaves free (HudArrangement says which: below its band in
// portrait, between its columns in landscape). Runs again whenever the screen changes size.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tf {
class Canvas;
class Transform;
} // namespace tf

namespace tenfold {

class GridManager;

class BoardFraming : public tf::Component {
public:
    tf::Ref<GridManager> grid;
    tf::Transform* nextHold = nullptr;
    float nextScale = 0.6f;
    // The interface the board makes room for.
    tf::Ref<tf::Canvas> canvas;
    // The vertical field of view the framing zooms from, degrees.
    float baseFieldOfView = 50;
    // Kept clear at the top of the screen by a rising ten, in canvas units of the interface.
    float topMargin = 24;

    void OnStart() override { Frame(); }
    void OnUpdate() override { Frame(); }
    // A window resized while play is paused is framed again.
    bool UpdatesWhilePlayPaused() const override { return true; }
    // The box the framed points take on screen after the last framing, in pixels.
    tf::Vec2 framedMin{}, framedMax{};
    // The point just over the next piece's preview, in pixels, where its caption stands.
    tf::Vec2 nextTop{};
    // Where the piece in play waits, in pixels: the tutorial's hand shows the drag there.
    tf::Vec2 playAt{};

private:
    void Frame();
    int framedWidth_ = 0, framedHeight_ = 0;
};

} // namespace tenfold
