/*
 * Gathers meshes in world space and draws them with one lighting program. Begin fixes the light
 * and the mode, Add moves or reuses vertices, and Flush uploads and draws. An unkept batch streams
 * through vertices_ and indices_; a kept one only records slots_, which FlushKept compares with
 * sent_ to decide how much to upload. The owners' vertices in kept_ outlive both Begin and Flush,
 * and EndFrame prunes them. Init has to succeed before the first draw.
 */
#include "platform/render/LitBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tf {

namespace {

// Positions and normals arrive already in world space, so the view-projection is the only matrix
// needed and meshes with different transforms can share a draw call.
const char* kVertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec4 a_surface;
uniform mat4 u_viewProj;
varying vec3 v_world;
varying vec3 v_normal;
varying vec4 v_color;
varying vec4 v_surface;
void main()
{
    v_world = a_position;
    v_normal = a_normal;
    v_color = a_color;
    v_surface = a_surface;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Ambient light blends from ground to sky by the normal's height, and the highlight uses the half
// vector between light and eye. v_surface holds specular, shininess, emissive and rim as 0..1;
// shininess is scaled by 128 and kept at 1 or more. An emissive of 1 replaces the lit result with
// the plain vertex colour.
const char* kFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec3 u_eye;
uniform vec3 u_light;
uniform vec3 u_sky;
uniform vec3 u_ground;
varying vec3 v_world;
varying vec3 v_normal;
varying vec4 v_color;
varying vec4 v_surface;
void main()
{
    vec3 n = normalize(v_normal);
    vec3 l = normalize(u_light);
    vec3 v = normalize(u_eye - v_world);
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = max(v_surface.y * 128.0, 1.0);
    float specular = pow(max(dot(n, h), 0.0), shininess) * v_surface.x;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * v_surface.w;
    vec3 lit = v_color.rgb * (ambient + diffuse * 0.5) + vec3(specular) + rim * 0.35 * (v_color.rgb + 0.3);
    gl_FragColor = vec4(mix(lit, v_color.rgb, v_surface.z), v_color.a);
}
)";

// Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; clamping first keeps the cast in
// range.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// The inverse transpose of the upper 3x3, so that normals stay normal under non-uniform scale.
Mat4 NormalMatrix(const Mat4& model)
{
    Mat4 m = model;
    // Drops the translation, which would otherwise end up in the bottom row of the transposed
    // inverse. A scale of (2, 1, 1) gives normals a scale of (0.5, 1, 1); Move brings them back to
    // unit length.
    m.m[12] = m.m[13] = m.m[14] = 0;
    const Mat4 inv = m.Inverse();
    Mat4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.At(r, c) = inv.At(c, r);
    return t;
}

} // namespace

LitBatch::~LitBatch()
{
    // The names stay 0 until Init makes them. The GL context they belong to must still be current
    // here.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (keptVbo_) glDeleteBuffers(1, &keptVbo_);
    if (keptIbo_) glDeleteBuffers(1, &keptIbo_);
}

bool LitBatch::Init(std::string& error)
{
    // Draw sets up attributes 0 to 3 in the order of this list, so the two must change together.
    if (!program_.Build(kVertex, kFragment, {"a_position", "a_normal", "a_color", "a_surface"}, error)) return false;
    uViewProj_ = program_.Uniform("u_viewProj");
    uEye_ = program_.Uniform("u_eye");
    uLight_ = program_.Uniform("u_light");
    uSky_ = program_.Uniform("u_sky");
    uGround_ = program_.Uniform("u_ground");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &keptVbo_);
    glGenBuffers(1, &keptIbo_);
    return true;
}

// Drops whatever was collected but not flushed. kept_ and sent_ are left alone, since reuse from
// one frame to the next rests on them.
void LitBatch::Begin(const LightSetup& light, RenderStats* stats, bool keep)
{
    light_ = light;
    stats_ = stats;
    keep_ = keep;
    slots_.clear();
    vertices_.clear();
    indices_.clear();
}

void LitBatch::Move(const MeshData& mesh, const Mat4& model, const std::uint8_t (&color)[4],
                    const std::uint8_t (&surface)[4], LitVertex* out)
{
    // `out` must have room for all of the mesh's vertices; both callers resize their storage
    // first.
    const Mat4 normals = NormalMatrix(model);
    for (const MeshVertex& mv : mesh.vertices) {
        const Vec3 p = model.TransformPoint(mv.position);
        const Vec3 n = Normalized(normals.TransformVector(mv.normal));
        *out++ = LitVertex{{p.x, p.y, p.z},
                           {n.x, n.y, n.z},
                           {color[0], color[1], color[2], color[3]},
                           {surface[0], surface[1], surface[2], surface[3]}};
    }
}

void LitBatch::Append(const MeshData& mesh, const LitVertex* first, size_t count)
{
    // Sixteen-bit indices are all GLES2 promises.
    if (vertices_.size() + count > 65535) Flush();
    // Read after the possible flush, which empties the batch: with 65000 vertices waiting, a mesh
    // of 600 draws those first and starts at base 0.
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), first, first + count);
    AppendIndices(mesh, base);
}

void LitBatch::AppendIndices(const MeshData& mesh, std::uint16_t base)
{
    const size_t at = indices_.size();
    indices_.resize(at + mesh.indices.size());
    std::uint16_t* out = indices_.data() + at;
    // Mesh indices count from the mesh's own first vertex, so index 5 at base 300 becomes 305. The
    // vertex limit checked before each append keeps the sum within sixteen bits.
    for (std::uint16_t i : mesh.indices) *out++ = static_cast<std::uint16_t>(base + i);
}

void LitBatch::Add(const MeshData& mesh, const Mat4& model, Color color, const SurfaceLook& look)
{
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const std::uint8_t surface[4] = {Byte(look.specular), Byte(look.shininess), Byte(look.emissive), Byte(look.rim)};
    if (vertices_.size() + mesh.vertices.size() > 65535) Flush();
    // Taken after the flush, as it is both the write position and the base of the indices. The
    // vertices are moved straight into the stream, without a copy in between.
    const size_t at = vertices_.size();
    vertices_.resize(at + mesh.vertices.size());
    Move(mesh, model, rgba, surface, vertices_.data() + at);
    AppendIndices(mesh, static_cast<std::uint16_t>(at));
    ++moved_;
}

void LitBatch::Add(const void* owner, const MeshData& mesh, const Mat4& model, Color color, const SurfaceLook& look)
{
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const std::uint8_t surface[4] = {Byte(look.specular), Byte(look.shininess), Byte(look.emissive), Byte(look.rim)};
    Kept& k = kept_[owner];
    k.used = true;
    // The mesh is compared by address and vertex count, not by content, so a mesh edited in place
    // would go unnoticed. Colours are compared as bytes, so a change too small to alter a byte
    // causes no move.
    const bool same = k.mesh == &mesh && k.vertices.size() == mesh.vertices.size() &&
                      std::memcmp(k.model.m, model.m, sizeof model.m) == 0 && std::memcmp(k.color, rgba, 4) == 0 &&
                      std::memcmp(k.surface, surface, 4) == 0;
    if (same) {
        ++reused_;
    } else {
        k.mesh = &mesh;
        k.model = model;
        std::memcpy(k.color, rgba, 4);
        std::memcpy(k.surface, surface, 4);
        k.vertices.resize(mesh.vertices.size());
        Move(mesh, model, rgba, surface, k.vertices.data());
        // Stays set until FlushKept has sent the vertices, however many frames that takes.
        k.changed = true;
        ++moved_;
    }
    if (keep_)
        slots_.push_back({owner, &k, &mesh});
    else
        Append(mesh, k.vertices.data(), k.vertices.size());
}

void LitBatch::EndFrame()
{
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!it->second.used) {
            // Slots waiting in slots_ point to these entries, so this belongs after the frame's
            // last Flush. sent_ may still hold the address of an erased entry, but it is only
            // compared, never followed.
            it = kept_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    reused_ = moved_ = 0;
}

void LitBatch::FlushKept()
{
    size_t vertexCount = 0, indexCount = 0;
    for (const Slot& slot : slots_) {
        vertexCount += slot.kept->vertices.size();
        indexCount += slot.mesh->indices.size();
    }
    if (vertexCount > 65535) {
        // More than sixteen-bit indices reach: streamed in parts as an unkept batch is.
        keep_ = false;
        // With keep_ off, Append may call Flush whenever the indices run out, and that takes the
        // streaming path instead of coming back here.
        for (const Slot& slot : slots_) Append(*slot.mesh, slot.kept->vertices.data(), slot.kept->vertices.size());
        Flush();
        keep_ = true;
        slots_.clear();
        // Makes the next kept flush that fits upload everything afresh.
        sent_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, keptVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, keptIbo_);
    // Equal slots mean the same owners, entries and meshes in the same order, so every mesh keeps
    // its offset and the index buffer can stay as it is.
    if (slots_ == sent_) {
        size_t at = 0;
        for (const Slot& slot : slots_) {
            const size_t bytes = slot.kept->vertices.size() * sizeof(LitVertex);
            if (slot.kept->changed)
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                slot.kept->vertices.data());
            // Unchanged meshes are stepped over too: at 32 bytes a vertex, a first mesh of 100
            // vertices puts the second at byte 3200.
            at += bytes;
        }
    } else {
        // The stream vectors serve as scratch space here and must start empty so that the bases
        // count from the start of the kept buffer. The total was checked above, so Append does not
        // flush midway.
        vertices_.clear();
        indices_.clear();
        for (const Slot& slot : slots_) Append(*slot.mesh, slot.kept->vertices.data(), slot.kept->vertices.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(LitVertex)), vertices_.data(),
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                     indices_.data(), GL_DYNAMIC_DRAW);
        // glBufferData has taken its own copy, so the scratch can go; left in place, it would
        // count in pendingVertices().
        vertices_.clear();
        indices_.clear();
        sent_ = slots_;
        keptVertices_ = vertexCount;
        keptIndices_ = indexCount;
    }
    // Both branches leave the GPU copy up to date, so nothing is sent again until Add moves it
    // anew.
    for (const Slot& slot : slots_) slot.kept->changed = false;
    slots_.clear();
    Draw(keptVbo_, keptIbo_, keptVertices_, keptIndices_);
}

void LitBatch::Flush()
{
    if (keep_) {
        if (!slots_.empty()) FlushKept();
        return;
    }
    // Without indices there is nothing to draw; vertices from a mesh that has none are dropped.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(LitVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    Draw(vbo_, ibo_, vertices_.size(), indices_.size());
    vertices_.clear();
    indices_.clear();
}

void LitBatch::Draw(GLuint vbo, GLuint ibo, size_t vertexCount, size_t indexCount)
{
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, light_.viewProjection.m);
    glUniform3f(uEye_, light_.eye.x, light_.eye.y, light_.eye.z);
    glUniform3f(uLight_, light_.towardLight.x, light_.towardLight.y, light_.towardLight.z);
    glUniform3f(uSky_, light_.sky.r, light_.sky.g, light_.sky.b);
    glUniform3f(uGround_, light_.ground.r, light_.ground.g, light_.ground.b);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(LitVertex));
    for (GLuint slot = 0; slot < 4; ++slot) glEnableVertexAttribArray(slot);
    // Enabled arrays are global state in GLES2, so slots another program left on are switched off
    // here.
    for (GLuint slot = 4; slot < 6; ++slot) glDisableVertexAttribArray(slot);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the binding
    // above has to come first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(LitVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(LitVertex, normal)));
    // GL_TRUE maps bytes 0..255 back to 0..1 for the shader, undoing Byte.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(LitVertex, color)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(LitVertex, surface)));
    // The null pointer is an offset: indices are read from the start of the bound element buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    if (stats_) {
        ++stats_->drawCalls;
        stats_->vertices += static_cast<int>(vertexCount);
        stats_->triangles += static_cast<int>(indexCount / 3);
    }
}

} // namespace tf
