// Draws the interface: every root canvas bottom-most first, each tree in order (parents under
// their children, earlier siblings under later ones), images by sprite and labels from the font,
// faded by their alpha groups and clipped to the masks above them.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Rect.h"

namespace tf {

class Engine;
class GameObject;
class FontAtlas;
struct GlyphQuad;
class Image;
class RectTransform;
class SpriteLibrary;
class Text;
class TextureAtlas;

class UiRenderer {
public:
    UiRenderer(const SpriteLibrary& sprites, const FontAtlas& font, const TextureAtlas& atlas)
        : sprites_(sprites), font_(font), atlas_(atlas)
    {
    }

    // `pixelScale` is framebuffer pixels per screen pixel (masks become scissor boxes in those).
    void Draw(Engine& engine, SpriteBatch& batch, float pixelScale);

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
    SpriteBatch* batch_ = nullptr;
    float pixelScale_ = 1;
    Clip current_;
};

} // namespace tf
