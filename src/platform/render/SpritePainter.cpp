/*
 * Evaluates each picture as a function of position, pixel by pixel, and stores the result in the
 * atlas. The shape functions return a signed distance, negative inside; Cover turns it into
 * antialiased alpha, and Outlined and Over stack the layers into a colour. Paint runs one such
 * function over an atlas block, and PaintAll registers the blocks in the library. Shapes combine
 * by arithmetic on distances: min joins two, and max with a negated one cuts it out.
 */
#include "platform/render/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextureAtlas.h"

namespace tf {

namespace {

// Pictures are drawn in a square from -1 to 1, y up; `px` is one pixel in those units.
using Picture = std::function<Color(float x, float y, float px)>;

float Len(float x, float y) { return std::sqrt(x * x + y * y); }
// Spreads the edge over one pixel: d = -px/2 gives 1, d = 0 gives 0.5 and d = px/2 gives 0.
float Cover(float d, float px) { return Clamp(0.5f - d / px, 0.0f, 1.0f); }

// Source-over for colours that are not premultiplied, hence the division by the resulting alpha.
// White at alpha 0.5 over opaque black gives grey 0.5 at alpha 1. Where both are nearly
// transparent the division is skipped and the source colour is kept with alpha 0.
Color Over(Color dst, Color src)
{
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 1e-6f) return {src.r, src.g, src.b, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Color Grey(float v, float a = 1) { return {v, v, v, a}; }

// A shape of grey `fill` with a dark outline of `outline` units around it.
Color Outlined(float d, float px, float fill, float outline = 0.07f)
{
    // The ring is the whole shape grown by the outline width; the fill drawn over it leaves only
    // the outer band showing.
    const Color ring = Grey(0.22f, Cover(d - outline, px));
    return Over(ring, Grey(fill, Cover(d, px)));
}

// hx and hy are half sizes that already include the corner radius r. The first term measures
// outside the box, the second inside: for hx = hy = 0.5 and r = 0 the point (1, 0) gives 0.5 and
// the centre gives -0.5.
float Box(float x, float y, float hx, float hy, float r)
{
    const float qx = std::fabs(x) - hx + r, qy = std::fabs(y) - hy + r;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Clamping the projection to 0..1 measures beyond the ends from the end points, which makes round
// caps of radius r. The two end points must differ, since their squared distance is the divisor.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r)
{
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    const float h = Clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return Len(pax - bax * h, pay - bay * h) - r;
}

// An equilateral triangle pointing up, centred on the origin, with r as half its side. Folding by
// symmetry leaves one edge to measure; at the centre the result is -r / sqrt(3), the distance to a
// side.
float Triangle(float x, float y, float r)
{
    const float k = std::sqrt(3.0f);
    float px = std::fabs(x) - r, py = y + r / k;
    if (px + k * py > 0) {
        const float nx = (px - k * py) / 2, ny = (-k * px - py) / 2;
        px = nx;
        py = ny;
    }
    px -= Clamp(px, -2 * r, 0.0f);
    return -Len(px, py) * (py < 0 ? -1.0f : 1.0f);
}

// bx and by are the half diagonals. Symmetry reduces the work to one quadrant, and the sign of s
// tells on which side of that quadrant's edge the point lies.
float Rhombus(float x, float y, float bx, float by)
{
    x = std::fabs(x);
    y = std::fabs(y);
    const float h = Clamp(((bx - 2 * x) * bx - (by - 2 * y) * by) / (bx * bx + by * by), -1.0f, 1.0f);
    const float d = Len(x - 0.5f * bx * (1 - h), y - 0.5f * by * (1 + h));
    const float s = x * by + y * bx - bx * by;
    return s < 0 ? -d : d;
}

// A five-pointed star with its tips at radius r. The mirror folds bring the point into one wedge,
// so a single edge from tip to notch stands for them all; a smaller inner value cuts the notches
// deeper.
float Star(float x, float y, float r, float inner)
{
    const float k1x = 0.809016994f, k1y = -0.587785252f, k2x = -k1x, k2y = k1y;
    x = std::fabs(x);
    float d1 = std::max(k1x * x + k1y * y, 0.0f);
    x -= 2 * d1 * k1x;
    y -= 2 * d1 * k1y;
    const float d2 = std::max(k2x * x + k2y * y, 0.0f);
    x -= 2 * d2 * k2x;
    y -= 2 * d2 * k2y;
    x = std::fabs(x);
    y -= r;
    const float bax = inner * -k1y, bay = inner * k1x - 1;
    const float h = Clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float d = Len(x - bax * h, y - bay * h);
    return (y * bax - x * bay) < 0 ? -d : d;
}

// The lower tip sits at the origin and the lobes reach up to about y = 1.1, so the caller has to
// shift and scale it into the picture square.
float Heart(float x, float y)
{
    x = std::fabs(x);
    if (y + x > 1) return Len(x - 0.25f, y - 0.75f) - std::sqrt(2.0f) / 4;
    const float a = Len(x, y - 1);
    const float m = 0.5f * std::max(x + y, 0.0f);
    const float b = Len(x - m, y - m);
    const float d = std::min(a, b);
    return x - y < 0 ? -d : d;
}

// Subtracting a small constant from a distance grows the shape and rounds its corners, as for the
// triangle, diamond and star. A name that matches no branch gets the sparkle at the end.
float Symbol(const std::string& name, float x, float y)
{
    if (name == "circle") return Len(x, y) - 0.72f;
    if (name == "square") return Box(x, y, 0.62f, 0.62f, 0.12f);
    if (name == "triangle") return Triangle(x, y + 0.12f, 0.82f) - 0.04f;
    if (name == "diamond") return Rhombus(x, y, 0.64f, 0.86f) - 0.03f;
    if (name == "star") return Star(x, y + 0.06f, 0.86f, 0.45f) - 0.03f;
    if (name == "cross") return std::min(Box(x, y, 0.74f, 0.24f, 0.08f), Box(x, y, 0.24f, 0.74f, 0.08f));
    // Dividing the coordinates enlarges the heart 1.55 times; multiplying the result brings the
    // distance back to picture units, so the edge stays one pixel wide.
    if (name == "heart") return Heart(x / 1.55f, (y + 0.82f) / 1.55f) * 1.55f;
    // The disc minus a second disc shifted up and to the right leaves the crescent.
    if (name == "moon") return std::max(Len(x, y) - 0.76f, -(Len(x - 0.4f, y - 0.22f) - 0.6f));
    // "any": a four-pointed sparkle, for targets that take any colour.
    const float ax = std::fabs(x), ay = std::fabs(y);
    return std::min(Rhombus(ax, ay, 0.22f, 0.86f), Rhombus(ax, ay, 0.86f, 0.22f));
}

// A coin seen from the side and above: a side band below an elliptic top face.
Color CoinLayer(Color dst, float x, float y, float cy, float px)
{
    const float rx = 0.8f, ry = 0.32f, t = 0.24f;
    // Not a true distance: it is exact straight above and below the centre but grows more slowly
    // towards the sides, where edges and outlines therefore come out wider.
    auto ellipse = [&](float ey) { return (Len(x / rx, (y - ey) / ry) - 1) * ry; };
    const float top = ellipse(cy);
    // The side of the coin is the top ellipse, the same ellipse t lower, and the box that fills
    // the gap between them.
    const float body = std::min({top, ellipse(cy - t), Box(x, y - (cy - t * 0.5f), rx, t * 0.5f, 0)});
    dst = Over(dst, Outlined(body, px, 0.7f, 0.06f));
    // Shades the face from 1 at the front down to 0.88 at the back.
    const float shine = 1.0f - 0.12f * Clamp((y - cy) / ry + 0.3f, 0.0f, 1.0f);
    dst = Over(dst, Grey(shine, Cover(top, px)));
    const float inner = std::fabs((Len(x / (rx * 0.72f), (y - cy) / (ry * 0.72f)) - 1) * ry * 0.72f) - 0.018f;
    return Over(dst, Grey(0.82f, Cover(inner, px)));
}

Color StackIcon(float x, float y, float px)
{
    Color c{1, 1, 1, 0};
    // Painted from the bottom up, with faces centred at -0.42, -0.08 and 0.26, so each coin hides
    // the back of the one below it.
    for (int i = 0; i < 3; ++i) c = CoinLayer(c, x, y, -0.42f + 0.34f * static_cast<float>(i), px);
    return c;
}

Color CoinIcon(float x, float y, float px)
{
    const float d = Len(x, y) - 0.86f;
    Color c = Outlined(d, px, 0.88f);
    const float ring = std::fabs(Len(x, y) - 0.62f) - 0.045f;
    c = Over(c, Grey(0.66f, Cover(ring, px) * c.a));
    const float shine = Len(x + 0.3f, y - 0.32f) - 0.16f;
    return Over(c, Grey(1, 0.6f * Cover(shine, px)));
}

Color Padlock(float x, float y, float px)
{
    const float body = Box(x, y + 0.28f, 0.66f, 0.5f, 0.14f);
    const float arc = std::fabs(Len(x, y - 0.22f) - 0.4f) - 0.11f;
    // Above y = 0.22 the shackle is a half ring, below it two straight legs. Both have radius 0.4
    // and half thickness 0.11, so they meet without a step, and the legs end behind the body,
    // whose top is also at 0.22.
    const float shackle = y > 0.22f ? arc : std::fabs(std::fabs(x) - 0.4f) - 0.11f + std::max(0.0f, -(y - 0.0f));
    Color c = Outlined(std::min(body, shackle), px, 0.95f);
    const float hole = std::min(Len(x, y + 0.18f) - 0.13f, Box(x, y + 0.42f, 0.055f, 0.2f, 0.04f));
    return Over(c, Grey(0.3f, Cover(hole, px)));
}

Color Tick(float x, float y, float px)
{
    // The two strokes share the point (-0.18, -0.42), so their round caps merge into one joint.
    const float d =
        std::min(Segment(x, y, -0.6f, 0.02f, -0.18f, -0.42f, 0.14f), Segment(x, y, -0.18f, -0.42f, 0.62f, 0.5f, 0.14f));
    return Outlined(d, px, 1.0f);
}

Color Hand(float x, float y, float px)
{
    // A pointing hand: the index finger up, the others folded into the palm, the thumb out.
    const float palm = Box(x - 0.08f, y + 0.4f, 0.36f, 0.36f, 0.2f);
    const float index = Segment(x, y, -0.12f, -0.1f, -0.12f, 0.72f, 0.14f);
    const float thumb = Segment(x, y, -0.3f, -0.34f, -0.62f, -0.04f, 0.13f);
    float folded = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const float fx = 0.12f + 0.19f * static_cast<float>(i);
        folded = std::min(folded, Segment(x, y, fx, -0.12f, fx, -0.02f, 0.11f));
    }
    const float d = std::min({palm, index, thumb, folded});
    Color c = Outlined(d, px, 0.97f);
    // Creases between the folded fingers.
    for (int i = 0; i < 2; ++i) {
        // The creases at 0.215 and 0.405 lie midway between the fingers at 0.12, 0.31 and 0.50.
        const float fx = 0.215f + 0.19f * static_cast<float>(i);
        const float crease = Segment(x, y, fx, -0.22f, fx, 0.0f, 0.012f);
        // Scaling by the alpha drawn so far keeps the crease from spilling outside the hand.
        c = Over(c, Grey(0.45f, Cover(crease, px) * c.a));
    }
    return c;
}

Color Close(float x, float y, float px)
{
    const float d = std::min(Segment(x, y, -0.55f, -0.55f, 0.55f, 0.55f, 0.16f),
                             Segment(x, y, -0.55f, 0.55f, 0.55f, -0.55f, 0.16f));
    return Outlined(d, px, 1.0f);
}

Color ArrowIcon(float x, float y, float px)
{
    const float shaft = Box(x + 0.2f, y, 0.5f, 0.16f, 0.06f);
    // Triangle points along its second argument, so passing x there aims the tip right. Its base
    // lies near x = 0.01 and overlaps the shaft, which ends at 0.3.
    const float head = Triangle(-(y), x - 0.3f, 0.5f) - 0.03f; // the triangle turned to point right
    return Outlined(std::min(shaft, head), px, 1.0f);
}

AtlasRegion Paint(TextureAtlas& atlas, const Picture& picture)
{
    const int n = SpritePainter::kSize;
    const AtlasRegion r = atlas.Allocate(n, n, 6);
    // A full atlas gives an invalid region, and PaintAll still defines the name with it.
    if (!r.valid()) return r;
    const float px = 2.0f / static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Row 0 is the top of the picture.
            const float x = (static_cast<float>(i) + 0.5f) * px - 1;
            // Samples at pixel centres; image rows run down while the picture's y runs up, hence
            // the flip.
            const float y = 1 - (static_cast<float>(j) + 0.5f) * px;
            const Color c = picture(x, y, px);
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
            // Transparent pixels keep the colour of the nearest ink, so filtering leaves no dark fringe.
            const float a = c.a;
            atlas.SetPixel(r.x + i, r.y + j, byte(a > 0 ? c.r : 1), byte(a > 0 ? c.g : 1), byte(a > 0 ? c.b : 1),
                           byte(a));
        }
    return r;
}

} // namespace

std::vector<std::string> SpritePainter::SymbolNames()
{
    // Names must match the branches in Symbol, except "any", which relies on the fall-through
    // there.
    return {"circle", "square", "triangle", "diamond", "star", "cross", "heart", "moon", "any"};
}

std::vector<std::string> SpritePainter::PictureNames()
{
    // Repeats the names of the icon table in PaintAll; keep the two in step.
    return {"stack", "coin", "padlock", "tick", "hand", "close", "arrow"};
}

void SpritePainter::PaintAll(TextureAtlas& atlas, SpriteLibrary& library)
{
    auto picture = [&](const std::string& name, const AtlasRegion& region) {
        SpriteDef def;
        def.kind = SpriteDef::Kind::Picture;
        def.region = region;
        library.Define(name, def);
    };
    // Each symbol is registered twice over the same region: for Symbol lookups and as an ordinary
    // picture sprite.
    for (const std::string& name : SymbolNames()) {
        const AtlasRegion r =
            Paint(atlas, [&name](float x, float y, float px) { return Grey(1, Cover(Symbol(name, x, y), px)); });
        library.DefineSymbol(name, r);
        picture(name, r);
    }
    const std::pair<const char*, Picture> icons[] = {
        {"stack", StackIcon}, {"coin", CoinIcon}, {"padlock", Padlock}, {"tick", Tick},
        {"hand", Hand},       {"close", Close},   {"arrow", ArrowIcon},
    };
    for (const auto& [name, fn] : icons) picture(name, Paint(atlas, fn));
    // Aliases copy their base at this moment, so the icons must already be defined. Without its
    // own entry "cross_icon" would be shortened by Find to "cross" and show the coin symbol
    // instead of the close icon.
    for (const auto& [alias, base] :
         {std::pair{"lock", "padlock"}, {"check", "tick"}, {"pointer", "hand"}, {"cross_icon", "close"}})
        library.DefineTinted(alias, base, Color::White());
}

} // namespace tf
