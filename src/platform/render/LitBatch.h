// Collects lit meshes, already moved into world space on the CPU, into one vertex stream so that
// a whole board of coins and tiles goes out in a handful of draw calls (GLES2 has no instancing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/Color.h"

namespace tf {

struct LitVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    std::uint8_t surface[4]; // specular, shininess, emissive, rim
};

struct LightSetup {
    Mat4 viewProjection;
    Vec3 eye;
    Vec3 towardLight{-0.35f, 0.85f, -0.4f};
    Color sky{0.62f, 0.66f, 0.74f, 1};
    Color ground{0.32f, 0.3f, 0.34f, 1};
};

class LitBatch {
public:
    LitBatch() = default;
    ~LitBatch();
    LitBatch(const LitBatch&) = delete;
    LitBatch& operator=(const LitBatch&) = delete;

    bool Init(std::string& error);
    void Begin(const LightSetup& light, RenderStats* stats);
    void Add(const MeshData& mesh, const Mat4& model, Color color, const SurfaceLook& look);
    // Draws what was collected with the current blend and depth state.
    void Flush();
    size_t pendingVertices() const { return vertices_.size(); }

private:
    ShaderProgram program_;
    GLuint vbo_ = 0, ibo_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uLight_ = -1, uSky_ = -1, uGround_ = -1;
    std::vector<LitVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    LightSetup light_;
    RenderStats* stats_ = nullptr;
};

} // namespace tf
