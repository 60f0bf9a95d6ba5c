// Draws the interface: every root canvas bottom-most first, each tree in order (parents under
// their children, earlier siblings under later ones), images by sprite and labels from the font,
// faded by their alpha groups and clipped to the masks above them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Rect.h"

namespace tf {

class Canvas;
class Engine;
class GameObject;
class Image;
class RectTransform;
class SpriteLibrary;
class Text;
class TextureAtlas;

// Labels laid out once and kept, each under its owner, until its text, size, alignment or box
// changes: a still interface lays out no text from frame to frame.
class TextLayouts {
public:
    explicit TextLayouts(const FontAtlas& font) : font_(font) {}
    // The label's quads in its element's units, as UiRenderer::LayoutText makes them.
    const std::vector<GlyphQuad>& Get(const void* owner, const Text& text, const Rect& box);
    // Forgets the layouts not asked for since the last call; once a frame.
    void EndFrame();
    // Layouts made anew in the frame the last EndFrame ended.
    int laidOut() const { return laidOutLast_; }

private:
    struct Entry {
        std::string text;
        float size = 0;
        Alignment alignment = Alignment::MiddleCenter;
        Rect box;
        std::vector<GlyphQuad> quads;
        bool laid = false;
        bool used = false;
    };
    const FontAtlas& font_;
    std::unordered_map<const void*, Entry> entries_;
    int laidOut_ = 0, laidOutLast_ = 0;
};

class UiRenderer {
public:
    UiRenderer(const SpriteLibrary& sprites, const FontAtlas& font, const TextureAtlas& atlas)
        : sprites_(sprites), font_(font), atlas_(atlas), layouts_(font)
    {
    }

    // `pixelScale` is framebuffer pixels per screen pixel (masks become scissor boxes in those).
    void Draw(Engine& engine, SpriteBatch& batch, float pixelScale);
    const TextLayouts& layouts() const { return layouts_; }

    // A label's quads in its element's units, laid out as the interface does it; for tests and
    // for world labels.
    static void LayoutText(const FontAtlas& font, const Text& text, const Rect& box, std::vector<GlyphQuad>& out);

private:
    struct Clip {
        bool on = false;
        Rect rect;
    };
    void Visit(GameObject& obj, float alpha, const Clip& clip);
    void SetClip(const Clip& clip);
    void DrawImage(const Image& image, const RectTransform& rt, float alpha);
    void DrawText(const Text& text, const RectTransform* rt, float alpha);

    const SpriteLibrary& sprites_;
    const FontAtlas& font_;
    const TextureAtlas& atlas_;
    TextLayouts layouts_;
    // Kept from frame to frame so that drawing allocates nothing once they have grown.
    std::vector<Canvas*> canvases_;
    std::vector<Vec2> outline_;
    std::vector<SpriteVertex> fan_;
    SpriteBatch* batch_ = nullptr;
    float pixelScale_ = 1;
    Clip current_;
};

} // namespace tf
