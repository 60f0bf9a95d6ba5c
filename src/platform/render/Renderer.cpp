#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace tf {

namespace {

// Symbols and labels float this far above the face they lie on (local units), and the depth
// offset does the rest, so that they neither sink into the face nor show through the coin above.
constexpr float kDecalLift = 0.01f;
// The symbol fills the near half of the top face, its centre this far towards the camera; the
// count stands on the far half, so neither covers the other.
constexpr float kSymbolScale = 0.5f;
constexpr float kSymbolNear = 0.5f;
// A count label's digits are this share of its stack's face wide on screen tall: sized to the cell,
// so that a bigger screen shows a bigger board, not labels crowding it.
constexpr float kCountLabelOfFace = 0.4f;

// Maps a world point to screen units with y growing upward: x / w = 0.5 on a screen 800 wide gives
// 0.75 * 800 = 600. The floor on w only prevents division by zero. A point behind the camera still
// yields a position, so callers that care must test w themselves.
Vec2 Project(const Mat4& viewProjection, Vec3 world, Vec2 screen)
{
    const Vec4 c = viewProjection.Transform({world.x, world.y, world.z, 1});
    const float w = std::fabs(c.w) > 1e-6f ? c.w : 1e-6f;
    return {(c.x / w * 0.5f + 0.5f) * screen.x, (c.y / w * 0.5f + 0.5f) * screen.y};
}

// This is the plain distance, not its square: offsets of 3 and 4 give 5.
float Dist2(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

Color MaterialColor(const Material& m) { return {m.r, m.g, m.b, m.a}; }

// The face's symbol in an ink that stands out from the coin: dark on a light coin, white on a
// dark one, so that it reads without telling colours apart.
Color Engraving(const Material& m)
{
    const float light = 0.2126f * m.r + 0.7152f * m.g + 0.0722f * m.b;
    return light > 0.45f ? Color{0.08f, 0.08f, 0.1f, 0.92f * m.a} : Color{1, 1, 1, 0.95f * m.a};
}

} // namespace

Renderer::Renderer() : font_(atlas_), ui_(sprites_, font_, atlas_), worldText_(font_)
{
    SpritePainter::PaintAll(atlas_, sprites_);
    particles_.SetStarRegion(sprites_.Symbol("star"));
}

bool Renderer::Init(std::string& error)
{
    if (!lit_.Init(error) || !batch_.Init(error)) return false;
    // Nothing is drawn before the glyphs are in (see font()), so the atlas goes up once, with them.
    if (font_.complete()) atlas_.Upload();
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) error = "the atlas could not be uploaded";
    return ready_;
}

bool Renderer::AddLaterGlyphs(const unsigned char* packed, size_t size)
{
    if (font_.complete()) return true;
    if (!font_.AddLater(packed, size)) return false;
    if (ready_) atlas_.Upload();
    return true;
}

void Renderer::Observe(Engine& engine)
{
    if (observed_ != &engine || engine.frameCount() < observedFrame_) {
        // Another engine, or the same one started over: nothing carries across.
        particles_.Clear();
        trails_.Clear();
        observed_ = &engine;
        observedFrame_ = engine.frameCount();
        observedTime_ = engine.time();
        // A zero step takes in the effects already present without moving anything.
        particles_.Update(engine, 0);
        trails_.Update(engine, engine.time());
        return;
    }
    // Repeated calls within one engine frame stop here, so a host may call Observe and then Render
    // without moving effects twice.
    if (engine.frameCount() == observedFrame_) return;
    // After a pause of 3 s particles move on by only 0.25 s, and a clock that went back gives 0.
    // Trails get the engine's time unclamped.
    const auto dt = static_cast<float>(std::clamp(engine.time() - observedTime_, 0.0, 0.25));
    observedFrame_ = engine.frameCount();
    observedTime_ = engine.time();
    particles_.Update(engine, dt);
    trails_.Update(engine, engine.time());
}

void Renderer::Render(Engine& engine, int framebufferWidth, int framebufferHeight)
{
    stats_ = {};
    if (!ready_ || !font_.complete() || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    Observe(engine);
    const Input& in = engine.input();
    // Screen space is the engine's (input, camera, canvas); the framebuffer may be finer.
    const Vec2 screen{static_cast<float>(in.screenWidth() > 0 ? in.screenWidth() : framebufferWidth),
                      static_cast<float>(in.screenHeight() > 0 ? in.screenHeight() : framebufferHeight)};
    const Mat4 screenMatrix = Mat4::Ortho(0, screen.x, 0, screen.y, -1, 1);

    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    const Color clear = settings.backgroundBottom;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Colour blends over; the framebuffer's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    const GLuint texture = atlas_.texture();
    batch_.Begin(screenMatrix, texture, &stats_);
    DrawBackground(screen.x, screen.y);
    batch_.Flush();

    Camera* camera = Camera::main();
    if (!camera) camera = engine.FindObjectOfType<Camera>();
    if (camera) {
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection = camera->ProjectionMatrix(screen.x / screen.y) * view;
        const Vec3 eye = camera->transform().position();
        meshRenderers_.clear();
        engine.ForEachObjectOfType<MeshRenderer>([this](MeshRenderer& r) { meshRenderers_.push_back(&r); });
        DrawMeshes(viewProjection, eye);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -2);
        batch_.Begin(viewProjection, texture, &stats_);
        DrawDecals(viewProjection, screen);
        DrawWorldText(engine, view, viewProjection, screen);
        batch_.Flush();
        glDisable(GL_POLYGON_OFFSET_FILL);

        // Camera axes in the world, for quads that face it.
        const Mat4 inv = view.Inverse();
        const Vec3 right = Normalized(inv.TransformVector({1, 0, 0}));
        const Vec3 up = Normalized(inv.TransformVector({0, 1, 0}));
        trails_.Draw(batch_, eye, engine.time());
        particles_.Draw(batch_, right, up, false);
        batch_.Flush();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        particles_.Draw(batch_, right, up, true);
        batch_.Flush();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    batch_.Begin(screenMatrix, texture, &stats_);
    DrawCountLabels();
    ui_.Draw(engine, batch_, static_cast<float>(framebufferWidth) / screen.x);
    batch_.Flush();
    // Effects on the interface (the map's confetti) over it, all in the interface's blending.
    glDisable(GL_SCISSOR_TEST);
    particles_.DrawInterface(batch_);
    batch_.Flush();
    glDisable(GL_SCISSOR_TEST);
    stats_.meshesMoved = lit_.moved();
    stats_.meshesKept = lit_.kept();
    lit_.EndFrame();
    worldText_.EndFrame();
    stats_.labelsLaidOut = ui_.layouts().laidOut() + worldText_.laidOut();
}

// The lower corners take one colour and the upper ones the other, and GL blends between them.
// Sampling the atlas's white texel lets plain colours go through the texture mode, so the quad
// shares the batch.
void Renderer::DrawBackground(float width, float height)
{
    const Color top = settings.backgroundTop, bottom = settings.backgroundBottom;
    SpriteVertex v[4] = {
        SpriteBatch::Vertex({0, 0, 0}, atlas_.whiteU(), atlas_.whiteV(), bottom, SpriteMode::Texture),
        SpriteBatch::Vertex({width, 0, 0}, atlas_.whiteU(), atlas_.whiteV(), bottom, SpriteMode::Texture),
        SpriteBatch::Vertex({width, height, 0}, atlas_.whiteU(), atlas_.whiteV(), top, SpriteMode::Texture),
        SpriteBatch::Vertex({0, height, 0}, atlas_.whiteU(), atlas_.whiteV(), top, SpriteMode::Texture),
    };
    batch_.AddQuad(v);
    // With a height of 1000, the glow below is centred at 620 and reaches from 200 to 1040. It
    // also runs past both sides of the screen.
    if (settings.backgroundGlow <= 0) return;
    // A wide soft light in the upper middle, where the board stands.
    const float cx = width * 0.5f, cy = height * 0.62f, rx = width * 0.95f, ry = height * 0.42f;
    const Color glow{1, 1, 1, settings.backgroundGlow};
    SpriteVertex g[4] = {
        SpriteBatch::Vertex({cx - rx, cy - ry, 0}, -1, -1, glow, SpriteMode::Glow),
        SpriteBatch::Vertex({cx + rx, cy - ry, 0}, 1, -1, glow, SpriteMode::Glow),
        SpriteBatch::Vertex({cx + rx, cy + ry, 0}, 1, 1, glow, SpriteMode::Glow),
        SpriteBatch::Vertex({cx - rx, cy + ry, 0}, -1, 1, glow, SpriteMode::Glow),
    };
    batch_.AddQuad(g);
}

void Renderer::DrawMeshes(const Mat4& viewProjection, Vec3 eye)
{
    LightSetup light;
    light.viewProjection = viewProjection;
    light.eye = eye;
    light.towardLight = settings.towardLight;
    light.sky = settings.sky;
    light.ground = settings.ground;

    blended_.clear();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    lit_.Begin(light, &stats_, true);
    for (const MeshRenderer* r : meshRenderers_) {
        if (!r->enabled || !r->visible || r->gameObject().IsPendingDestroy()) continue;
        if (Canvas::RootOf(r->gameObject())) continue; // interface objects are the interface's
        const MeshData* mesh = meshes_.Find(r->mesh);
        if (!mesh) mesh = &meshes_.Fallback();
        const Color c = MaterialColor(r->material);
        if (c.a <= 0) continue;
        const Mat4 model = r->transform().LocalToWorld();
        if (c.a < 0.999f)
            blended_.push_back({r, mesh, model, c});
        else
            lit_.Add(r, *mesh, model, c, mesh->look);
    }
    lit_.Flush();

    // See-through meshes (the landing ring, arrows, fading coins) over the solid ones.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    lit_.Begin(light, &stats_);
    for (const Blended& it : blended_) lit_.Add(it.owner, *it.mesh, it.model, it.color, it.mesh->look);
    lit_.Flush();
    glDepthMask(GL_TRUE);
}

void Renderer::DrawDecals(const Mat4& viewProjection, Vec2 screen)
{
    for (const MeshRenderer* r : meshRenderers_) {
        if (!r->enabled || !r->visible || r->gameObject().IsPendingDestroy()) continue;
        const MeshData* mesh = meshes_.Find(r->mesh);
        if (!mesh || !mesh->hasTopFace) continue;
        const AtlasRegion symbol = r->material.symbol.empty() ? AtlasRegion{} : sprites_.Symbol(r->material.symbol);
        const bool label = r->labelVisible && !r->label.empty();
        if (!symbol.valid() && !label) continue;
        const Mat4 model = r->transform().LocalToWorld();
        if (symbol.valid()) {
            const Vec3 c = mesh->topCentre + Vec3{0, kDecalLift, -mesh->topRadius * kSymbolNear};
            const float h = mesh->topRadius * kSymbolScale;
            // The picture's top row lies towards +z, away from a camera looking down the board.
            const Vec3 corners[4] = {
                {c.x - h, c.y, c.z - h}, {c.x + h, c.y, c.z - h}, {c.x + h, c.y, c.z + h}, {c.x - h, c.y, c.z + h}};
            const float us[4] = {symbol.u0, symbol.u1, symbol.u1, symbol.u0};
            const float vs[4] = {symbol.v1, symbol.v1, symbol.v0, symbol.v0};
            const Color tint = Engraving(r->material);
            SpriteVertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = SpriteBatch::Vertex(model.TransformPoint(corners[k]), us[k], vs[k], tint, SpriteMode::Texture);
            batch_.AddQuad(v);
        }
        if (label) {
            const Vec3 c = model.TransformPoint(mesh->topCentre);
            const Vec4 clip = viewProjection.Transform({c.x, c.y, c.z, 1});
            if (clip.w <= 0) continue;
            const Vec2 at = Project(viewProjection, c, screen);
            const float face =
                2 * mesh->topRadius *
                Dist2(at, Project(viewProjection, model.TransformPoint(mesh->topCentre + Vec3{1, 0, 0}), screen));
            countLabels_.push_back({at, clip.w, face, r});
        }
    }
}

void Renderer::DrawCountLabels()
{
    // The digits stand about four fifths of the ascent tall.
    const float digitsPerSize = 0.8f * font_.Ascent(1);
    // Nearest first: a nearer stack's face is the more in view, its label keeps its place.
    std::sort(countLabels_.begin(), countLabels_.end(),
              [](const CountLabel& a, const CountLabel& b) { return a.depth < b.depth; });
    countLabelBoxes_.clear();
    for (CountLabel& label : countLabels_) {
        const MeshRenderer& r = *label.r;
        label.size = label.faceSize * kCountLabelOfFace / digitsPerSize;
        auto [digits, fresh] = countDigits_.try_emplace(r.label);
        CountDigits& d = digits->second;
        if (fresh) {
            d.width = font_.Measure(r.label, 1);
            font_.LineQuads(r.label, 1, 0, 0, d.quads);
        }
        d.used = true;
        const float width = d.width * label.size, height = digitsPerSize * label.size;
        // On the face's far half (screen y grows upward here), so that the colour's symbol
        // engraved on its near half still shows.
        Rect box{label.at.x - width * 0.5f, label.at.y + 0.1f * label.faceSize, width, height};
        const float pad = 0.06f * height;
        for (int tries = 0; tries < 64; ++tries) {
            bool moved = false;
            for (const Rect& other : countLabelBoxes_) {
                const bool across = box.xMin() < other.xMax() + pad && box.xMax() > other.xMin() - pad;
                const bool along = box.yMin() < other.yMax() + pad && box.yMax() > other.yMin() - pad;
                if (across && along) {
                    box.y = other.yMax() + pad;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        label.box = box;
        countLabelBoxes_.push_back(box);
    }
    // Drawn farthest first, so that what little the outlines share goes to the nearer.
    std::reverse(countLabels_.begin(), countLabels_.end());
    for (const CountLabel& label : countLabels_) {
        const MeshRenderer& r = *label.r;
        const CountDigits& d = countDigits_[r.label];
        const float size = label.size;
        // The glyphs are laid out from the baseline; the digits' foot is the box's.
        const float x = label.box.x, y = label.box.y;
        const float soft = font_.Softness(size / kBakedFont.pixelHeight);
        const Material& m = r.material;
        const Color fill{1, 1, 1, m.a};
        const Color outline{m.r * 0.25f, m.g * 0.25f, m.b * 0.25f, 0.95f * m.a};
        const float outlineWidth = 4.0f * font_.DistancePerPixel();
        for (const GlyphQuad& unit : d.quads) {
            const GlyphQuad q{x + unit.x0 * size,
                              y + unit.y0 * size,
                              x + unit.x1 * size,
                              y + unit.y1 * size,
                              unit.u0,
                              unit.v0,
                              unit.u1,
                              unit.v1};
            const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
            const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
            SpriteVertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = SpriteBatch::Vertex({xs[k], ys[k], 0}, us[k], vs[k], fill, SpriteMode::Text);
                v[k].color2[0] = static_cast<std::uint8_t>(Clamp01(outline.r) * 255);
                v[k].color2[1] = static_cast<std::uint8_t>(Clamp01(outline.g) * 255);
                v[k].color2[2] = static_cast<std::uint8_t>(Clamp01(outline.b) * 255);
                v[k].color2[3] = static_cast<std::uint8_t>(Clamp01(outline.a) * 255);
                v[k].shape[0] = outlineWidth;
                v[k].softness = soft;
            }
            batch_.AddQuad(v);
        }
    }
    countLabels_.clear();
    for (auto it = countDigits_.begin(); it != countDigits_.end();) {
        if (!it->second.used) {
            it = countDigits_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void Renderer::DrawWorldText(Engine& engine, const Mat4& view, const Mat4& viewProjection, Vec2 screen)
{
    // Labels outside any canvas face the camera, a hundredth of their font size tall per unit of scale.
    const Mat4 inv = view.Inverse();
    const Vec3 right = Normalized(inv.TransformVector({1, 0, 0}));
    const Vec3 up = Normalized(inv.TransformVector({0, 1, 0}));
    engine.ForEachObjectOfType<Text>([&](const Text& text) {
        const Text* t = &text;
        if (!t->enabled || !t->visible || t->text.empty() || Canvas::RootOf(t->gameObject())) return;
        const Vec3 at = t->transform().position();
        const float k = 0.01f * std::fabs(t->transform().lossyScale().y);
        const std::vector<GlyphQuad>& quads = worldText_.Get(t, *t, Rect{});
        const float ppu = Dist2(Project(viewProjection, at, screen), Project(viewProjection, at + right * k, screen));
        const float soft = font_.Softness(ppu * t->fontSize / kBakedFont.pixelHeight);
        for (const GlyphQuad& q : quads) {
            const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
            const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
            SpriteVertex v[4];
            for (int n = 0; n < 4; ++n) {
                v[n] = SpriteBatch::Vertex(at + right * (xs[n] * k) + up * (ys[n] * k), us[n], vs[n], t->color,
                                           SpriteMode::Text);
                v[n].softness = soft;
            }
            batch_.AddQuad(v);
        }
    });
}

} // namespace tf
