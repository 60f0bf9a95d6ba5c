/*
 * Gathers shapes as triangles on the CPU and sends them to GL in as few draw calls as it can. Init
 * runs once with a current context; each pass then goes Begin, shapes built with Vertex and added
 * by AddFan or AddStrip, and a last Flush. Adding appends to the shared vertex and index lists and
 * draws early only when 16-bit indices would run out. Begin empties those lists without drawing
 * them, so the pass before must have been flushed.
 */
#include "platform/render/SpriteBatch.h"

#include <cstddef>

namespace tf {

namespace {

const char* kVertex = R"(
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_color2;
attribute vec4 a_shape;
attribute vec2 a_mode;
uniform mat4 u_matrix;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_color2;
varying vec4 v_shape;
varying vec2 v_mode;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    v_color2 = a_color2;
    v_shape = a_shape;
    v_mode = a_mode;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// The thresholds lie halfway between SpriteMode values because the mode arrives as a float. soft
// is kept above zero since it is a divisor and sets the smoothstep edges. With a text outline
// width of 0.2, the letter's edge stays at 0.5 and the outline's moves out to 0.3. roundedBox is
// negative inside, so cover is 0.5 on the edge and 1 from half a soft inwards. A glow keeps a
// quarter of its alpha halfway out.
const char* kFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_atlas;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_color2;
varying vec4 v_shape;
varying vec2 v_mode;
float roundedBox(vec2 p, vec2 extent, float r)
{
    vec2 q = abs(p) - extent + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main()
{
    float mode = v_mode.x;
    float soft = max(v_mode.y, 1e-4);
    if (mode < 0.5) {
        gl_FragColor = texture2D(u_atlas, v_uv) * v_color;
    } else if (mode < 1.5) {
        float d = texture2D(u_atlas, v_uv).a;
        float fill = smoothstep(0.5 - soft, 0.5 + soft, d);
        float outline = smoothstep(0.5 - v_shape.x - soft, 0.5 - v_shape.x + soft, d);
        vec4 c = mix(v_color2, v_color, fill);
        gl_FragColor = vec4(c.rgb, c.a * max(outline, fill));
    } else if (mode < 2.5) {
        float d = roundedBox(v_uv, v_shape.xy, v_shape.z);
        float cover = clamp(0.5 - d / soft, 0.0, 1.0);
        vec4 c = v_color;
        if (v_shape.w > 0.0) {
            float inside = clamp(0.5 - (d + v_shape.w) / soft, 0.0, 1.0);
            c = mix(v_color2, v_color, inside);
        }
        gl_FragColor = vec4(c.rgb, c.a * cover);
    } else {
        float r = clamp(1.0 - length(v_uv), 0.0, 1.0);
        gl_FragColor = vec4(v_color.rgb, v_color.a * r * r);
    }
}
)";

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5, cut to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

} // namespace

SpriteBatch::~SpriteBatch()
{
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool SpriteBatch::Init(std::string& error)
{
    // The order of the names fixes the slots that Flush fills by number: 0 is the position, 5 the
    // mode and softness. On failure no buffers are made.
    if (!program_.Build(kVertex, kFragment, {"a_position", "a_uv", "a_color", "a_color2", "a_shape", "a_mode"}, error))
        return false;
    uMatrix_ = program_.Uniform("u_matrix");
    uAtlas_ = program_.Uniform("u_atlas");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    return true;
}

void SpriteBatch::Begin(const Mat4& matrix, GLuint texture, RenderStats* stats)
{
    matrix_ = matrix;
    texture_ = texture;
    stats_ = stats;
    bound_ = false;
    vertices_.clear();
    indices_.clear();
}

SpriteVertex SpriteBatch::Vertex(Vec3 p, float u, float v, Color c, SpriteMode mode)
{
    SpriteVertex out{};
    out.position[0] = p.x;
    out.position[1] = p.y;
    out.position[2] = p.z;
    out.uv[0] = u;
    out.uv[1] = v;
    // Both colours start equal, so a caller that sets no second colour sees no change where the
    // shader mixes them.
    out.color[0] = out.color2[0] = Byte(c.r);
    out.color[1] = out.color2[1] = Byte(c.g);
    out.color[2] = out.color2[2] = Byte(c.b);
    out.color[3] = out.color2[3] = Byte(c.a);
    out.mode = static_cast<float>(static_cast<int>(mode));
    out.softness = 0.05f;
    return out;
}

void SpriteBatch::Reserve(size_t count)
{
    // Keeps indices within 16 bits: with 65,000 vertices held, 600 more would pass 65535, so the
    // held ones are drawn first. Callers take their base after this, because a flush restarts the
    // numbering at 0.
    if (vertices_.size() + count > 65535) Flush();
}

void SpriteBatch::AddFan(const SpriteVertex* vertices, int count)
{
    if (count < 3) return;
    Reserve(static_cast<size_t>(count));
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // Four vertices at base 8 give the triangles 8, 9, 10 and 8, 10, 11.
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(),
                        {base, static_cast<std::uint16_t>(base + i), static_cast<std::uint16_t>(base + i + 1)});
}

void SpriteBatch::AddStrip(const std::vector<SpriteVertex>& pairs)
{
    if (pairs.size() < 4) return;
    Reserve(pairs.size());
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), pairs.begin(), pairs.end());
    // Moves on by one pair, so neighbouring quads share an edge: 6 vertices make two quads, the
    // second starting at vertex 2.
    for (size_t i = 0; i + 3 < pairs.size(); i += 2) {
        const auto a = static_cast<std::uint16_t>(base + i);
        indices_.insert(indices_.end(), {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3), a,
                                         static_cast<std::uint16_t>(a + 3), static_cast<std::uint16_t>(a + 2)});
    }
}

void SpriteBatch::Flush()
{
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    if (!bound_) {
        // Once a pass: every call is a trip out of WebAssembly and through the browser's checks.
        program_.Use();
        glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, matrix_.m);
        glUniform1i(uAtlas_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
        for (GLuint slot = 0; slot < 6; ++slot) glEnableVertexAttribArray(slot);
        auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        // Each pointer records the buffer bound now. The glBufferData calls below refill that same
        // buffer, so the pointers hold for later flushes.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SpriteVertex, color)));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(SpriteVertex, color2)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, shape)));
        // Two floats starting at mode: the second is softness, which must stay right behind it in
        // SpriteVertex.
        glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, mode)));
        bound_ = true;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    if (stats_) {
        ++stats_->drawCalls;
        stats_->vertices += static_cast<int>(vertices_.size());
        stats_->triangles += static_cast<int>(indices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace tf
