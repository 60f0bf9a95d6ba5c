// The interface as drawn: colours, alpha groups, masks, fills, rounded corners, draw order.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tf::rendertest {
namespace {

// Draws small interface scenes and samples single pixels to see whether elements appear where they
// should. Each case pairs a function that builds a scene with a list of probes, and the one
// parameterised test runs them all: it draws an empty scene for reference, then the built one, and
// compares the two at every probe. Sizes passed to the builders are canvas units, while probe
// offsets are screen pixels, two units to the pixel.
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1};

// Half the reference resolution: one canvas unit is half a pixel.
struct UiScene {
    Engine engine;
    Canvas* canvas = nullptr;

    UiScene()
    {
        engine.input().SetScreenSize(540, 960);
        canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
    }

    // A null parent means the scene's own canvas. Size and position are in canvas units.
    RectTransform* Element(const std::string& name, Vec2 size, Transform* parent = nullptr, Vec2 position = {})
    {
        GameObject* obj = engine.CreateObject(name, parent ? parent : &canvas->transform());
        auto* rt = obj->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(position);
        return rt;
    }
    Image* Picture(const std::string& name, const std::string& sprite, Color color, Vec2 size,
                   Transform* parent = nullptr, Vec2 position = {})
    {
        RectTransform* rt = Element(name, size, parent, position);
        auto* image = rt->gameObject().AddComponent<Image>(sprite);
        image->color = color;
        return image;
    }
};

// Screen pixels from the centre of the screen.
struct Probe {
    // Positive y points up: the radial case expects its first quarter, clockwise from the top, at
    // (50, 50).
    Vec2 offset;
    bool inked; // shows the element's colour (or, for blends, differs from the background)
    // An alpha below one switches the probe from matching this colour to the looser blend check.
    Color color = kRed;
};

struct UiCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(UiScene&)> build;
    std::vector<Probe> probes;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const UiCase& c, std::ostream* os) { *os << c.name; }

// Compares red, green and blue only. A channel of 0.2 becomes 51, so with the default tolerance 37
// to 65 pass.
bool Near(const std::uint8_t* px, Color c, int tolerance = 14)
{
    const int want[3] = {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                         static_cast<int>(c.b * 255 + 0.5f)};
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(px[k]) - want[k]) > tolerance) return false;
    return true;
}

// Much tighter than the colour match, because both pixels come from rendered frames and an
// untouched spot should come out almost equal.
bool Same(const std::uint8_t* a, const std::uint8_t* b)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])) > 3) return false;
    return true;
}

class UiRenderTest : public RenderTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(UiRenderTest, DrawsWhatTheElementsSay)
{
    // The same canvas without elements, stepped by the same time, so a difference between the
    // frames comes from what the case built.
    UiScene blank;
    blank.engine.Step(1.0f / 60);
    const Frame background = Draw(blank.engine);

    UiScene scene;
    GetParam().build(scene);
    scene.engine.Step(1.0f / 60);
    const Frame frame = Draw(scene.engine);
    ASSERT_EQ(frame.error, static_cast<GLenum>(GL_NO_ERROR));
    const int cx = frame.width / 2, cy = frame.height / 2;
    for (const Probe& p : GetParam().probes) {
        const int x = cx + static_cast<int>(p.offset.x), y = cy + static_cast<int>(p.offset.y);
        const std::uint8_t* px = frame.At(x, y);
        const std::uint8_t* bg = background.At(x, y);
        // An opaque probe must match its colour. A translucent one must differ from both the
        // background and the full colour, which shows that some mixing took place without fixing
        // the exact shade.
        if (p.inked)
            EXPECT_TRUE(p.color.a < 1 ? !Same(px, bg) && !Near(px, {p.color.r, p.color.g, p.color.b, 1})
                                      : Near(px, p.color))
                << "at (" << p.offset.x << ", " << p.offset.y << "): " << int(px[0]) << " " << int(px[1]) << " "
                << int(px[2]);
        else
            EXPECT_TRUE(Same(px, bg)) << "at (" << p.offset.x << ", " << p.offset.y
                                      << ") something is drawn: " << int(px[0]) << " " << int(px[1]) << " "
                                      << int(px[2]);
    }
}

// 400 canvas units are 200 pixels here.
INSTANTIATE_TEST_SUITE_P(
    Elements, UiRenderTest,
    ::testing::Values(UiCase{"PlainImageShowsItsColour",
                             [](UiScene& s) {
                                 // The square reaches 100 pixels from the centre each way, so 95
                                 // is inside and 106 outside.
                                 s.Picture("plain", "", kRed, {400, 400});
                             },
                             {{{0, 0}, true}, {{95, 95}, true}, {{106, 0}, false}}},
                      UiCase{"AlphaGroupAtZeroHidesItsSubtree",
                             [](UiScene& s) {
                                 RectTransform* group = s.Element("group", {400, 400});
                                 // The child's own colour is opaque, so only the group's alpha can
                                 // hide it.
                                 group->gameObject().AddComponent<AlphaGroup>()->SetAlpha(0);
                                 s.Picture("child", "", kRed, {400, 400}, &group->transform());
                             },
                             {{{0, 0}, false}}},
                      UiCase{"AlphaGroupsMultiplyIntoABlend",
                             [](UiScene& s) {
                                 RectTransform* outer = s.Element("outer", {400, 400});
                                 outer->gameObject().AddComponent<AlphaGroup>()->SetAlpha(0.7f);
                                 RectTransform* inner = s.Element("inner", {400, 400}, &outer->transform());
                                 // 0.7 times 0.7 gives the 0.49 named in the probe.
                                 inner->gameObject().AddComponent<AlphaGroup>()->SetAlpha(0.7f);
                                 s.Picture("child", "", kRed, {400, 400}, &inner->transform());
                             },
                             {{{0, 0}, true, kRed.WithAlpha(0.49f)}}},
                      UiCase{"MaskClipsChildrenToItsRect",
                             [](UiScene& s) {
                                 RectTransform* view = s.Element("viewport", {200, 200});
                                 // The viewport reaches 50 pixels from the centre and its content
                                 // 200. The probes at 70 and -150 therefore lie on the content but
                                 // outside the mask.
                                 view->mask = true;
                                 s.Picture("content", "", kRed, {800, 800}, &view->transform());
                             },
                             {{{0, 0}, true}, {{45, 45}, true}, {{70, 0}, false}, {{0, -150}, false}}},
                      UiCase{"RadialFillShowsTheTurnClockwiseFromTheTop",
                             [](UiScene& s) {
                                 Image* image = s.Picture("dial", "", kRed, {400, 400});
                                 image->fillMethod = Image::FillMethod::Radial;
                                 // A quarter turn covers just the top right quadrant; there is one
                                 // probe in each quadrant.
                                 image->SetFillAmount(0.25f);
                             },
                             {{{50, 50}, true}, {{-50, 50}, false}, {{50, -50}, false}, {{-50, -50}, false}}},
                      UiCase{"HorizontalFillShowsTheLeftPart",
                             [](UiScene& s) {
                                 Image* image = s.Picture("bar", "", kRed, {400, 100});
                                 // The fill method is left at its default, which this case expects
                                 // to be horizontal. The bar spans -100 to 100 pixels, so half of
                                 // it ends at the centre.
                                 image->SetFillAmount(0.5f);
                             },
                             {{{-60, 0}, true}, {{60, 0}, false}}},
                      UiCase{"PanelsHaveRoundCorners",
                             [](UiScene& s) {
                                 // Both outer probes are two pixels inside the right edge; only
                                 // the one in the corner falls where the rounding cuts away.
                                 s.Picture("panel", "panel", kRed, {400, 400});
                             },
                             {{{0, 0}, true}, {{98, 98}, false}, {{98, 0}, true}}},
                      UiCase{"UnknownSpritesDrawAsTintedRoundedRects",
                             [](UiScene& s) {
                                 // The name matches no picture, and the blue probe shows that the
                                 // tint still reaches the fallback shape.
                                 s.Picture("mystery", "no_such_picture", kBlue, {400, 400});
                             },
                             {{{0, 3}, true, kBlue}, {{99, 99}, false}}},
                      UiCase{"LaterSiblingsDrawOverEarlierOnes",
                             [](UiScene& s) {
                                 s.Picture("under", "", kRed, {400, 400});
                                 // The upper square reaches 50 pixels from the centre, leaving the
                                 // lower one visible at (80, 80).
                                 s.Picture("over", "", kBlue, {200, 200});
                             },
                             {{{0, 0}, true, kBlue}, {{80, 80}, true, kRed}}},
                      UiCase{"HigherSortOrderCanvasesDrawOnTop",
                             [](UiScene& s) {
                                 Canvas* top = s.engine.CreateObject("Top")->AddComponent<Canvas>();
                                 top->sortOrder = 5;
                                 // Created before the picture it must cover, so the order in which
                                 // the pictures are made cannot account for blue on top.
                                 s.Picture("over", "", kBlue, {200, 200}, &top->transform());
                                 s.Picture("under", "", kRed, {400, 400});
                             },
                             {{{0, 0}, true, kBlue}, {{80, 80}, true, kRed}}},
                      UiCase{"LabelsInkTheirGlyphsOnly",
                             [](UiScene& s) {
                                 // The label's rect reaches 150 pixels sideways and 75 up, so the
                                 // probe at (60, 0) is inside the rect but beside the narrow
                                 // letter, where nothing may be drawn.
                                 RectTransform* rt = s.Element("label", {600, 300});
                                 auto* text = rt->gameObject().AddComponent<Text>("l");
                                 text->fontSize = 240;
                                 text->color = kRed;
                             },
                             {{{0, 0}, true}, {{60, 0}, false}, {{0, 100}, false}}}),
    [](const ::testing::TestParamInfo<UiCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tf::rendertest
