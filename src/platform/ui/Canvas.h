// The root of a tree of interface elements drawn over the scene. It scales a layout authored at a
// reference resolution to the screen, and places its own transform so that the world space of its
// tree is screen pixels (origin bottom-left, like Input): a child's world position is its place
// on screen, and world moves and re-parenting that keeps world positions work in pixels.
//
// A canvas is a root object. Canvases under another canvas are ignored as roots (their elements
// belong to the outer canvas).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tf {

class Input;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    // 0 scales by the width ratio, 1 by the height ratio; between, a blend in log space so that
    // halving one ratio and doubling the other cancel out.
    float matchWidthOrHeight = 0;
    // Scales by the ratio of the screen's shorter side to the reference's instead, so that a
    // landscape screen shows the layout at the size a portrait one of the same height would.
    bool matchShorterSide = false;
    // Canvases with a higher order draw, and catch the pointer, on top.
    int sortOrder = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    // The interface answers while play is paused.
    bool UpdatesWhilePlayPaused() const override { return true; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vec2 size() const;
    Vec2 screenSize() const;

    // Places the canvas on the screen, lays out changed layout groups and brings the changed
    // elements' transforms up to date (see LayoutRebuilder). Runs every frame; a renderer calls it
    // again before drawing so that moves made by tweens after the per-frame steps are reflected.
    void Refresh();
    // Places the canvas's own transform only; touches it only when the screen or the settings
    // changed, so that a still screen leaves the tree's world matrices cached. A new size marks
    // the whole tree for layout.
    void ApplyScreen() const;

    // The canvas whose tree holds the object (the outermost one), or null.
    static Canvas* RootOf(const GameObject& obj);
    // Root canvases of active objects, bottom-most first: by sort order, then creation order.
    static std::vector<Canvas*> InDrawOrder(const Engine& engine);

private:
    // The scale is asked for by every element's layout; it is worked out again only when the
    // screen or the settings change.
    mutable Vec2 scaledFor_{-1, -1};
    mutable Vec2 scaledReference_{};
    mutable float scaledMatch_ = -1;
    mutable bool scaledShorter_ = false;
    mutable float scale_ = 1;
    // The engine's input, where the screen size is read: asked for by every element each frame.
    mutable const Input* input_ = nullptr;
    mutable Vec2 appliedSize_{-1, -1};
    std::uint64_t updatedFrame_ = ~std::uint64_t{0};
};

} // namespace tf
