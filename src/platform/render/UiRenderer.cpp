/*
 * Walks the canvases' object trees each frame and turns images and texts into batch vertices in
 * screen space. Draw orders the root canvases and Visit goes down each tree, passing alpha and
 * clip from parent to child; DrawImage and DrawText add the shapes. Order of adding is order of
 * painting, so children cover their parents. The batch must have been begun before Draw, and what
 * is still pending afterwards is left for the caller to flush. Text layouts are kept between
 * frames in TextLayouts, and EndFrame drops those not used.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tf {

namespace {

Rect Intersect(const Rect& a, const Rect& b)
{
    // Rectangles that do not meet give a size of zero, not a negative one: 0..10 and 15..20 would
    // give 10 - 15. Visit relies on this to stop early.
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Screen pixels per element unit along the element's x axis.
float PixelsPerUnit(const Mat4& m) { return std::max(std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1]), 1e-4f); }

Vec3 ToScreen(const Mat4& m, float x, float y)
{
    // Depth is dropped, so a tilted element is drawn flattened into the screen plane.
    const Vec3 p = m.TransformPoint({x, y, 0});
    return {p.x, p.y, 0};
}

// The outline of the part of `r` a radial fill shows: clockwise from the top, `fill` of a turn.
void RadialFill(const Rect& r, float fill, std::vector<Vec2>& pts)
{
    // edge casts a ray from the centre, clockwise from the top, and stops at the nearer side; a
    // ray parallel to a side gets a huge distance for it. corner is the angle of the top right
    // corner. With half sizes 20 and 10 and a fill of 0.25, the points are the centre, (0, 10),
    // (20, 10) and (20, 0). The centre comes first because past half a turn the outline is no
    // longer convex, yet a fan from the centre still covers it rightly.
    const Vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto edge = [&](float angle) {
        const float s = std::sin(angle), co = std::cos(angle);
        const float t = std::min(std::fabs(s) > 1e-6f ? hw / std::fabs(s) : 1e9f,
                                 std::fabs(co) > 1e-6f ? hh / std::fabs(co) : 1e9f);
        return Vec2{c.x + s * t, c.y + co * t};
    };
    const float end = fill * 2 * kPi;
    const float corner = std::atan2(hw, hh);
    pts.push_back(c);
    pts.push_back(edge(0));
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (a < end) pts.push_back(edge(a));
    pts.push_back(edge(end));
}

} // namespace

void UiRenderer::Draw(Engine& engine, SpriteBatch& batch, float pixelScale)
{
    batch_ = &batch;
    pixelScale_ = pixelScale;
    // Matches the scissor test switched off below, so that SetClip compares against the true GL
    // state.
    current_ = {};
    glDisable(GL_SCISSOR_TEST);
    // Canvas::InDrawOrder's order, gathered into a kept list: root canvases by sort order, those
    // of one order as created (an insertion sort is stable and needs no buffer).
    canvases_.clear();
    engine.ForEachObjectOfType<Canvas>([this](Canvas& c) {
        // A nested canvas is skipped here, as it is reached through its root's tree.
        if (!c.enabled || Canvas::RootOf(c.gameObject()) != &c) return;
        auto at = canvases_.end();
        while (at != canvases_.begin() && (*(at - 1))->sortOrder > c.sortOrder) --at;
        canvases_.insert(at, &c);
    });
    for (Canvas* canvas : canvases_) {
        canvas->Refresh();
        Visit(canvas->gameObject(), 1.0f, Clip{});
    }
    SetClip(Clip{});
    batch_ = nullptr;
    layouts_.EndFrame();
}

void UiRenderer::SetClip(const Clip& clip)
{
    // While clipping is off the rectangles do not matter, so they are not compared.
    if (clip.on == current_.on && (!clip.on || clip.rect == current_.rect)) return;
    // The scissor acts when a draw is issued, so quads collected under the old clip must go out
    // first.
    batch_->Flush();
    current_ = clip;
    if (!clip.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds outwards so that partly covered pixels stay visible: 10.2 to 20.3 at scale 2 becomes
    // 20 to 41.
    const auto x0 = static_cast<GLint>(std::floor(clip.rect.xMin() * pixelScale_));
    const auto y0 = static_cast<GLint>(std::floor(clip.rect.yMin() * pixelScale_));
    const auto x1 = static_cast<GLint>(std::ceil(clip.rect.xMax() * pixelScale_));
    const auto y1 = static_cast<GLint>(std::ceil(clip.rect.yMax() * pixelScale_));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::Visit(GameObject& obj, float alpha, const Clip& clip)
{
    if (!obj.activeSelf() || obj.IsPendingDestroy()) return;
    // The interface's components are told apart by their exact type: the classes are final, so
    // the type answers what a cast would, and in one linked program each type has one type_info,
    // so its address is the answer: no cast's search (and name compares) on each miss, for every
    // component of every element in every frame.
    const RectTransform* rt = nullptr;
    // A pass of its own, since an AlphaGroup may come after the image or text it has to fade.
    for (const auto& c : obj.components()) {
        const std::type_info& type = typeid(*c);
        if (&type == &typeid(AlphaGroup)) {
            if (c->enabled) alpha *= static_cast<const AlphaGroup&>(*c).alpha();
        } else if (!rt && &type == &typeid(RectTransform)) {
            rt = static_cast<const RectTransform*>(c.get());
        }
    }
    if (alpha <= 0) return;
    // Parents are synced before their children because the walk goes down the tree.
    if (rt && rt->enabled) rt->Sync();
    for (const auto& c : obj.components()) {
        if (!c->enabled) continue;
        const std::type_info& type = typeid(*c);
        if (&type == &typeid(Image)) {
            if (!rt) continue;
            // The clip is set only when something is drawn, so empty containers cause no flush.
            SetClip(clip);
            DrawImage(static_cast<const Image&>(*c), *rt, alpha);
        } else if (&type == &typeid(Text)) {
            const auto& text = static_cast<const Text&>(*c);
            if (!text.visible) continue;
            SetClip(clip);
            DrawText(text, rt, alpha);
        }
    }
    // The mask narrows the clip for the children only; this object's own image and text were drawn
    // with the clip it was given.
    Clip inner = clip;
    if (rt && rt->enabled && rt->mask) {
        const Rect r = rt->ScreenRect();
        inner.rect = clip.on ? Intersect(clip.rect, r) : r;
        inner.on = true;
        if (inner.rect.width <= 0 || inner.rect.height <= 0) return; // nothing under it can show
    }
    for (Transform* child : obj.transform().children()) Visit(child->gameObject(), alpha, inner);
}

void UiRenderer::DrawImage(const Image& image, const RectTransform& rt, float alpha)
{
    const SpriteDef& def = sprites_.Find(image.sprite);
    Color base = image.color * def.tint;
    base.a *= alpha;
    if (base.a <= 0 || image.fillAmount <= 0) return;
    const Mat4 m = rt.transform().LocalToWorld();
    const float ppu = PixelsPerUnit(m);
    Rect r = rt.rect();
    if (r.width <= 0 || r.height <= 0) return;
    if (def.kind == SpriteDef::Kind::Picture && def.preserveAspect && def.region.valid()) {
        const float aspect = static_cast<float>(def.region.width) / static_cast<float>(def.region.height);
        // The largest size of the picture's proportions that fits: a square picture in 200 by 100
        // becomes 100 by 100, centred.
        const float w = std::min(r.width, r.height * aspect), h = w / aspect;
        r = {r.center().x - w * 0.5f, r.center().y - h * 0.5f, w, h};
    }
    const float radius = def.cornerRadius < 0 ? -def.cornerRadius * std::min(r.width, r.height)
                                              : std::min(def.cornerRadius, 0.5f * std::min(r.width, r.height));
    // The border fades with the alpha groups but not with the image's own alpha, though an image
    // of zero alpha has already returned above.
    Color border = def.borderColor;
    border.a *= alpha;

    auto vertex = [&](Vec2 p) {
        const float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
        const Vec3 at = ToScreen(m, p.x, p.y);
        switch (def.kind) {
        case SpriteDef::Kind::Picture: {
            const AtlasRegion& g = def.region;
            // v runs from v1 to v0 because the element's y goes up while image rows go down.
            return SpriteBatch::Vertex(at, Lerp(g.u0, g.u1, fx), Lerp(g.v1, g.v0, fy), base, SpriteMode::Texture);
        }
        case SpriteDef::Kind::Glow:
            return SpriteBatch::Vertex(at, fx * 2 - 1, fy * 2 - 1, base, SpriteMode::Glow);
        case SpriteDef::Kind::RoundedRect: {
            // Runs from 1 - gradient at the bottom to 1 + gradient at the top: 0.1 gives 0.9 to
            // 1.1.
            const float k = 1 + def.gradient * (2 * fy - 1);
            const Color c{Clamp01(base.r * k), Clamp01(base.g * k), Clamp01(base.b * k), base.a};
            SpriteVertex v =
                SpriteBatch::Vertex(at, p.x - r.center().x, p.y - r.center().y, c, SpriteMode::RoundedRect);
            // The shape is that of the whole element even when only part is filled, so a half-full
            // bar is cut straight, not rounded at the cut.
            v.shape[0] = r.width * 0.5f;
            v.shape[1] = r.height * 0.5f;
            v.shape[2] = radius;
            v.shape[3] = def.border;
            // One screen pixel in local units: at 2 pixels per unit the edge is 0.5 units wide.
            v.softness = 1.0f / ppu;
            if (def.border > 0) {
                const SpriteVertex b = SpriteBatch::Vertex(at, 0, 0, border, SpriteMode::RoundedRect);
                std::copy(std::begin(b.color), std::end(b.color), std::begin(v.color2));
            }
            return v;
        }
        case SpriteDef::Kind::Plain:
            break;
        }
        return SpriteBatch::Vertex(at, atlas_.whiteU(), atlas_.whiteV(), base, SpriteMode::Texture);
    };

    std::vector<Vec2>& outline = outline_;
    outline.clear();
    auto box = [&outline](float x0, float y0, float x1, float y1) {
        outline.push_back({x0, y0});
        outline.push_back({x1, y0});
        outline.push_back({x1, y1});
        outline.push_back({x0, y1});
    };
    const float fill = Clamp01(image.fillAmount);
    switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
        box(r.x, r.y, r.x + r.width * fill, r.yMax());
        break;
    case Image::FillMethod::Vertical:
        box(r.x, r.y, r.xMax(), r.y + r.height * fill);
        break;
    case Image::FillMethod::Radial:
        if (fill >= 1)
            box(r.x, r.y, r.xMax(), r.yMax());
        else
            RadialFill(r, fill, outline);
        break;
    }
    fan_.clear();
    for (Vec2 p : outline) fan_.push_back(vertex(p));
    batch_->AddFan(fan_.data(), static_cast<int>(fan_.size()));
}

void UiRenderer::LayoutText(const FontAtlas& font, const Text& text, const Rect& box, std::vector<GlyphQuad>& out)
{
    const float size = text.fontSize;
    const std::vector<std::string> lines = font.Wrap(text.text, size, box.width);
    const float lineHeight = font.LineHeight(size);
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    // Descent is below the baseline and so negative. Two lines with line height 24, ascent 16 and
    // descent -4 make 24 + 16 + 4 = 44; centred in a box 100 high, the block runs from 28 to 72
    // and its first baseline is at 56.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + ascent - descent;
    const float fy = VerticalFraction(text.alignment), fx = HorizontalFraction(text.alignment);
    // The block's top: against the top edge, the bottom edge, or centred between them.
    const float top = box.y + blockHeight + (box.height - blockHeight) * fy;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = font.Measure(lines[i], size);
        const float x = box.x + (box.width - width) * fx;
        const float baseline = top - ascent - lineHeight * static_cast<float>(i);
        font.LineQuads(lines[i], size, x, baseline, out);
    }
}

const std::vector<GlyphQuad>& TextLayouts::Get(const void* owner, const Text& text, const Rect& box)
{
    Entry& e = entries_[owner];
    e.used = true;
    // Compares what the layout depends on, so a new text at a reused address is still laid out
    // afresh. Colour and transform are left out because they are applied when drawing.
    if (!e.laid || e.text != text.text || e.size != text.fontSize || e.alignment != text.alignment || !(e.box == box)) {
        e.text = text.text;
        e.size = text.fontSize;
        e.alignment = text.alignment;
        e.box = box;
        e.quads.clear();
        UiRenderer::LayoutText(font_, text, box, e.quads);
        e.laid = true;
        ++laidOut_;
    }
    return e.quads;
}

void TextLayouts::EndFrame()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Clears the mark on entries asked for this frame and erases the others. A text hidden for
        // one frame is therefore laid out again when it returns.
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    laidOutLast_ = laidOut_;
    laidOut_ = 0;
}

void UiRenderer::DrawText(const Text& text, const RectTransform* rt, float alpha)
{
    if (text.text.empty()) return;
    Color c = text.color;
    c.a *= alpha;
    // Returns before asking for a layout, so a fully faded text also gives up its kept one.
    if (c.a <= 0) return;
    const Mat4 m = text.transform().LocalToWorld();
    const Rect box = rt ? rt->rect() : Rect{};
    const std::vector<GlyphQuad>& quads = layouts_.Get(&text, text, box);
    // How many screen pixels one baked font pixel covers, from which the font chooses the width of
    // the soft edge.
    const float pxPerAtlasPixel = PixelsPerUnit(m) * text.fontSize / kBakedFont.pixelHeight;
    const float soft = font_.Softness(pxPerAtlasPixel);
    for (const GlyphQuad& q : quads) {
        const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
        SpriteVertex v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = SpriteBatch::Vertex(ToScreen(m, xs[k], ys[k]), us[k], vs[k], c, SpriteMode::Text);
            v[k].softness = soft;
        }
        batch_->AddQuad(v);
    }
}

} // namespace tf
