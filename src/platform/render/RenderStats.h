// What the last frame cost the GPU: draw calls, vertices and triangles sent.
#pragma once

namespace tf {

struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int triangles = 0;
};

} // namespace tf
