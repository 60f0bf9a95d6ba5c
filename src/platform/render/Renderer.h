// Draws a running engine's scene graph with OpenGL ES 2 (the same calls WebGL has): a soft
// background, the lit meshes seen by the main camera, coin symbols and labels on their top faces,
// trails and particles, then the interface on top. It reads the engine's components only and
// knows no game class. Create it with a current GL context.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/LitBatch.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/TrailSystem.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

namespace tf {

class Engine;
class MeshRenderer;

struct RenderSettings {
    Color backgroundTop = Color::Rgba8(78, 132, 214);
    Color backgroundBottom = Color::Rgba8(164, 206, 246);
    // A soft light behind the board, as a share of white.
    float backgroundGlow = 0.22f;
    Vec3 towardLight{-0.35f, 0.9f, -0.45f};
    Color sky{0.6f, 0.63f, 0.72f, 1};
    Color ground{0.3f, 0.28f, 0.32f, 1};
};

class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the atlas; false with a message when GL refuses.
    bool Init(std::string& error);
    // Moves particles and trails on by the engine's latest frame (once per frame, however often
    // it is called). Render does it too; a host that draws only some frames calls it every frame.
    void Observe(Engine& engine);
    // Draws the engine's current state into the bound framebuffer of the given size.
    void Render(Engine& engine, int framebufferWidth, int framebufferHeight);

    const RenderStats& stats() const { return stats_; }
    // Particles or trails alive: the picture changes though nothing in the scene moves.
    bool EffectsLive() const { return particles_.count() > 0 || trails_.ribbonCount() > 0; }
    SpriteLibrary& sprites() { return sprites_; }
    const FontAtlas& font() const { return font_; }
    // The glyphs a build sends apart (FontAtlas::AddLater), into the atlas and onto the GPU; false
    // when the bytes do not fit. Until font().complete(), the atlas is not on the GPU and nothing
    // is to be drawn.
    bool AddLaterGlyphs(const unsigned char* packed, size_t size);
    const MeshLibrary& meshes() const { return meshes_; }
    const TextureAtlas& atlas() const { return atlas_; }
    // Where the last frame drew each count label's digits, screen pixels (origin bottom-left).
    const std::vector<Rect>& countLabelBoxes() const { return countLabelBoxes_; }
    RenderSettings settings;

private:
    void DrawBackground(float width, float height);
    void DrawMeshes(const Mat4& viewProjection, Vec3 eye);
    void DrawDecals(const Mat4& viewProjection, Vec2 screen);
    // This frame's mesh renderers, and its see-through meshes drawn after the solid ones; kept
    // from frame to frame so that drawing allocates nothing once they have grown.
    std::vector<const MeshRenderer*> meshRenderers_;
    struct Blended {
        const MeshRenderer* owner;
        const MeshData* mesh;
        Mat4 model;
        Color color;
    };
    std::vector<Blended> blended_;
    // Count labels are drawn upright in screen space over the whole scene, sized to their stack's
    // face: never hidden by a taller stack in front, and never over one another (a label that
    // would fall on a nearer one's moves up, clear of it, over its own stack).
    struct CountLabel {
        Vec2 at;        // screen position of the face's centre
        float depth;    // clip-space w, for the drawing order
        float faceSize; // the face's width on screen, pixels
        const MeshRenderer* r;
        Rect box{};     // where its digits stand, screen pixels
        float size = 0; // font size
    };
    void DrawCountLabels();
    std::vector<CountLabel> countLabels_;
    std::vector<Rect> countLabelBoxes_;
    // Each count's digits laid out at size 1 from the origin (a label moves and scales them), and
    // their width; kept while some label shows that count.
    struct CountDigits {
        std::vector<GlyphQuad> quads;
        float width = 0;
        bool used = false;
    };
    std::unordered_map<std::string, CountDigits> countDigits_;
    void DrawWorldText(Engine& engine, const Mat4& view, const Mat4& viewProjection, Vec2 screen);

    TextureAtlas atlas_;
    FontAtlas font_;
    SpriteLibrary sprites_;
    MeshLibrary meshes_;
    LitBatch lit_;
    SpriteBatch batch_;
    UiRenderer ui_;
    TextLayouts worldText_; // labels outside any canvas
    ParticleSystem particles_;
    TrailSystem trails_;
    RenderStats stats_;
    const Engine* observed_ = nullptr;
    std::uint64_t observedFrame_ = 0;
    double observedTime_ = 0;
    bool ready_ = false;
};

} // namespace tf
