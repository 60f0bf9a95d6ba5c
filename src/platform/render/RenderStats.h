// What the last frame cost the GPU (draw calls, vertices and triangles sent) and what of the CPU's
// work it could keep from the frame before.
#pragma once

namespace tf {

struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int triangles = 0;
    int meshesMoved = 0;   // meshes whose world-space vertices were made anew
    int meshesKept = 0;    // meshes whose vertices were kept from the frame before
    int labelsLaidOut = 0; // labels laid out anew (the others' layouts were kept)
};

} // namespace tf
