// Collects lit meshes, already moved into world space on the CPU, into one vertex stream so that
// a whole board of coins and tiles goes out in a handful of draw calls (GLES2 has no instancing).
// A mesh added for an owner keeps its world-space vertices until the owner's mesh, transform or
// colours change. A batch begun with `keep` also keeps its buffers on the GPU: while the same
// owners come in the same order, only the vertices of those that changed are sent again, so a
// still board costs neither a transform nor a copy a frame, and the drawing order never changes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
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
    void Begin(const LightSetup& light, RenderStats* stats, bool keep = false);
    void Add(const MeshData& mesh, const Mat4& model, Color color, const SurfaceLook& look);
    // The same, keeping the moved vertices under `owner` for the next frames.
    void Add(const void* owner, const MeshData& mesh, const Mat4& model, Color color, const SurfaceLook& look);
    // Draws what was collected with the current blend and depth state.
    void Flush();
    // Forgets the kept vertices of owners not added since the last call; once a frame.
    void EndFrame();
    size_t pendingVertices() const { return vertices_.size(); }
    // Meshes whose kept vertices were reused, and those moved anew, since the last EndFrame.
    int kept() const { return reused_; }
    int moved() const { return moved_; }

private:
    ShaderProgram program_;
    GLuint vbo_ = 0, ibo_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uLight_ = -1, uSky_ = -1, uGround_ = -1;
    struct Kept {
        const MeshData* mesh = nullptr;
        Mat4 model;
        std::uint8_t color[4] = {};
        std::uint8_t surface[4] = {};
        std::vector<LitVertex> vertices;
        bool used = false;
        bool changed = false; // made anew since its vertices were last sent
    };
    struct Slot {
        const void* owner;
        Kept* kept;
        const MeshData* mesh;
        bool operator==(const Slot&) const = default;
    };
    // Draws the kept batch's slots from the buffers kept on the GPU, sending what changed.
    void FlushKept();
    void Draw(GLuint vbo, GLuint ibo, size_t vertexCount, size_t indexCount);
    void Append(const MeshData& mesh, const LitVertex* first, size_t count);
    void AppendIndices(const MeshData& mesh, std::uint16_t base);
    static void Move(const MeshData& mesh, const Mat4& model, const std::uint8_t (&color)[4],
                     const std::uint8_t (&surface)[4], LitVertex* out);

    std::unordered_map<const void*, Kept> kept_;
    bool keep_ = false;
    std::vector<Slot> slots_, sent_; // this frame's owners, and those the kept buffers hold
    GLuint keptVbo_ = 0, keptIbo_ = 0;
    size_t keptVertices_ = 0, keptIndices_ = 0;
    int reused_ = 0, moved_ = 0;
    std::vector<LitVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    LightSetup light_;
    RenderStats* stats_ = nullptr;
};

} // namespace tf
