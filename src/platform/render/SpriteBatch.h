// Collects flat textured and procedural quads (text, symbols, interface pictures, rounded panels,
// glows, particles, trail ribbons) into one vertex stream over the shared atlas. Each vertex says
// how its fragment is shaded, so that all of these mix within one draw call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/Color.h"

namespace tf {

enum class SpriteMode {
    Texture = 0,     // atlas colour times the vertex colour
    Text = 1,        // distance-field glyph, with an optional outline in the second colour
    RoundedRect = 2, // distance-field rounded rectangle; the texture coordinate is the local point
    Glow = 3,        // soft radial falloff; the texture coordinate runs -1..1 across
};

struct SpriteVertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint8_t color2[4];
    // Text: outline width (distance units). Rounded rectangles: half width, half height, corner
    // radius, border width (all in the local units of the texture coordinate).
    float shape[4];
    float mode;
    float softness; // half width of the anti-aliased edge: distance units for text, local units for rects
};

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Init(std::string& error);
    void Begin(const Mat4& matrix, GLuint texture, RenderStats* stats);
    // A convex polygon, as a fan from its first vertex.
    void AddFan(const SpriteVertex* vertices, int count);
    void AddQuad(const SpriteVertex (&v)[4]) { AddFan(v, 4); }
    // A strip of quads: pairs of vertices along a ribbon.
    void AddStrip(const std::vector<SpriteVertex>& pairs);
    // Draws what was collected with the current blend, depth and scissor state. The program,
    // texture, buffers and attributes are set up by the first flush after Begin and kept for the
    // following ones, so nothing else may bind GL buffers or programs in between.
    void Flush();
    // A new matrix takes effect from the next flush.
    void SetMatrix(const Mat4& matrix)
    {
        matrix_ = matrix;
        bound_ = false;
    }
    size_t pendingVertices() const { return vertices_.size(); }

    static SpriteVertex Vertex(Vec3 p, float u, float v, Color c, SpriteMode mode);

private:
    void Reserve(size_t count);

    ShaderProgram program_;
    GLuint vbo_ = 0, ibo_ = 0;
    GLint uMatrix_ = -1, uAtlas_ = -1;
    GLuint texture_ = 0;
    Mat4 matrix_;
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    RenderStats* stats_ = nullptr;
    bool bound_ = false; // the GL state Flush sets up is in place
};

} // namespace tf
