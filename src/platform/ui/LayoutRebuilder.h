// Runs layout groups and keeps rects in step with their anchors.
//
// The per-frame pass of a canvas looks only at what is marked: a rect whose size, anchors, pivot
// or layout flag changed (it and its subtree), a rect moved by other code (it alone), a layout
// group whose children were added, removed, shown, hidden or marked to go, a subtree shown or
// re-parented, and the whole tree when the screen changes. A still interface costs one test per
// canvas and frame. Code that adds children and needs their places at once (before the next
// frame's pass) forces a rebuild of the subtree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tf {

class GameObject;
class LayoutGroup;
class RectTransform;

class LayoutRebuilder {
public:
    // Lays out every layout group in the element's subtree, inner groups first so that groups
    // sized to their children are measured before their parents place them, and brings every
    // element's transform in the subtree up to date.
    static void ForceRebuild(RectTransform& root);
    // The per-frame pass of the canvas on `root`: the marked groups of its tree that changed,
    // inner first, then the marked rects brought in step.
    static void RebuildChanged(GameObject& root);

    // Marks: the rect and its subtree are laid out again (its parent's group looks again too).
    static void MarkLayout(RectTransform& rt);
    // The group looks at its children and settings again in the next pass.
    static void MarkGroup(LayoutGroup& group);
    // Every rect and group under the object (a shown subtree, a changed screen).
    static void MarkSubtree(GameObject& obj);
    // A rect or group that goes leaves the marks.
    static void Forget(RectTransform& rt);
    static void Forget(LayoutGroup& group);

    // Marks waiting for a pass, on this thread.
    static std::size_t PendingCount();
    // Rects brought in step by passes so far, on this thread: a still interface adds none.
    static std::uint64_t SyncCount();
};

} // namespace tf
