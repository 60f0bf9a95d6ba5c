// Runs layout groups on demand: code that adds children and needs their places at once (before the
// next frame's layout) forces a rebuild of the subtree.
#pragma once

namespace tf {

class GameObject;
class RectTransform;

class LayoutRebuilder {
public:
    // Lays out every layout group in the element's subtree, inner groups first so that groups
    // sized to their children are measured before their parents place them, and brings every
    // element's transform in the subtree up to date.
    static void ForceRebuild(RectTransform& root);
    // The per-frame pass of a canvas: only groups marked dirty or whose children changed.
    static void RebuildChanged(GameObject& root);
};

} // namespace tf
