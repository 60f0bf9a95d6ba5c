// Every label a player can see must stand out from what it is drawn on: a contrast of at least
// 4.5 : 1 (relative luminance, as for text on the web). Each screen is drawn twice per label, once
// as it is and once with that label transparent; the pixels the label covers are the glyphs, and
// the second picture gives what lies under them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GlFixture.h"
#include "config/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/PanelControl.h"
#include "ui/SettingUI.h"

namespace tf::rendertest {
namespace {

// Turns one sRGB channel, 0 to 255, into linear light from 0 to 1. Dark values follow the straight
// part of the curve and the rest the power part: 255 gives 1, while the middle value 128 gives
// only about 0.22. Luminance has to be summed from these values, not from the stored bytes.
double Linear(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0; green counts ten times as much as blue.
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

// The order of the arguments does not matter, since the lighter one goes on top. Equal luminances
// give 1 and black against white gives 1.05 / 0.05 = 21; the added 0.05 also keeps black from
// dividing by zero.
double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Names the object by its ancestors, root first, so that a failure tells apart labels that share a
// name.
std::string PathOf(const GameObject& obj)
{
    std::string path = obj.name;
    for (const Transform* p = obj.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

// Decides whether a label counts as readable text at this moment: active, not empty, opaque by its
// own colour and by the groups above it, full-grown, and with its centre on the screen. A label
// that is partly cut off still counts as long as its centre is inside.
bool Shows(const Text& label, int w, int h)
{
    const GameObject& obj = label.gameObject();
    if (!obj.activeInHierarchy() || label.text.empty() || label.color.a < 0.99f) return false;
    // Text with no canvas above it, such as a label standing in the world, is left out here.
    if (!Canvas::RootOf(obj) || AlphaGroup::EffectiveAlpha(obj) < 0.99f) return false;
    if (obj.transform().lossyScale().x < 0.5f) return false; // still hidden, or popping in
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->ScreenRect();
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return cx >= 0 && cy >= 0 && cx < w && cy < h;
}

struct Reading {
    std::string label;
    std::string text;
    double contrast = 0; // at the glyphs' worst twentieth
    int glyphPixels = 0; // 0 when hidden under something drawn above it
};

// The contrast of every label on screen against what it covers.
std::vector<Reading> ReadLabels(Engine& engine)
{
    std::vector<Reading> out;
    const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
    std::vector<Text*> labels;
    // Labels are chosen before anything is drawn, so the same list serves all the pictures below.
    // Setting READ_DEBUG prints why the others were passed over.
    for (Text* t : engine.FindObjectsOfType<Text>()) {
        if (Shows(*t, w, h))
            labels.push_back(t);
        else if (std::getenv("READ_DEBUG"))
            std::printf("skip %s '%s' active %d a %.2f ga %.2f s %.2f\n", PathOf(t->gameObject()).c_str(),
                        t->text.c_str(), t->gameObject().activeInHierarchy(), t->color.a,
                        AlphaGroup::EffectiveAlpha(t->gameObject()), t->gameObject().transform().lossyScale().x);
    }
    // The engine is not stepped between this picture and the ones in the loop, so nothing has
    // moved and a single reference serves every label.
    const Frame shown = Draw(engine);
    for (Text* label : labels) {
        const float alpha = label->color.a;
        label->color.a = 0;
        const Frame hidden = Draw(engine);
        // Put back at once: a label left transparent would show up as a difference in the next
        // label's picture too.
        label->color.a = alpha;
        // The label's colour channels run from 0 to 1, while Luminance takes 0 to 255.
        const double ink = Luminance(label->color.r * 255, label->color.g * 255, label->color.b * 255);
        std::vector<double> ratios;
        int strongest = -1;
        double core = ink;
        // The whole screen is compared: only the label's glyphs differ between the two pictures.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* a = shown.At(x, y);
                const std::uint8_t* b = hidden.At(x, y);
                const int diff = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                // Leaves out the soft edges of glyphs, where ink and ground are blended. White on
                // a grey of 200 changes a fully covered pixel by 3 * 55 = 165 and is kept; a half
                // covered one changes by about 82 and is dropped.
                if (diff < 90) continue;
                // The pixel that changes most is taken for the inside of a stroke. Its colour as
                // drawn is compared with the label's own colour below, to tell whether the text
                // reaches the screen undimmed.
                if (diff > strongest) {
                    strongest = diff;
                    core = Luminance(a[0], a[1], a[2]);
                }
                // The ratio sets the label's full colour, not the blended pixel, against what lies
                // under it at this very point, so a label over a picture gets many different
                // ratios.
                ratios.push_back(Contrast(ink, Luminance(b[0], b[1], b[2])));
            }
        // A label seen through a backdrop (the HUD behind an open panel) is not there to be read.
        if (Contrast(core, ink) > 1.25) ratios.clear();
        Reading reading{PathOf(label->gameObject()), label->text, 0, static_cast<int>(ratios.size())};
        if (!ratios.empty()) {
            // Sorted from the worst upwards, so the index below skips the lowest twentieth: with
            // 400 pixels it reads entry 20, and with fewer than 20 it reads entry 0, the worst
            // one. A few odd pixels of the ground thus do not decide for a large label.
            std::sort(ratios.begin(), ratios.end());
            reading.contrast = ratios[ratios.size() / 20];
        }
        out.push_back(reading);
    }
    return out;
}

// One run of the game and the moment to read it. The test asks ready on every frame until it first
// says yes, so ready may also act on the game, as the settings entry does to open its panel.
struct Screen {
    const char* name;
    std::string scenario;
    // True once the screen is fully up, to be read at this frame.
    std::function<bool(Engine&)> ready;
    bool withSave = false;
};

// Tells that a pop-in has reached full size. An unset reference, an inactive object and one still
// growing all give false.
bool Popped(const Ref<GameObject>& obj)
{
    return obj && obj->activeInHierarchy() && obj->transform().localScale().x > 0.999f;
}

// The retry button is waited for besides the panel's own flag, because that flag alone does not
// say that the contents have grown to full size.
bool FailPanelUp(Engine& engine)
{
    const auto* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
    if (!hud || !hud->FailPanel || !hud->FailPanel->is_PanelActive) return false;
    return Popped(hud->FailPanel->retryButton);
}

// Three screens run this same level and differ in when they are read. Its 8 seconds outlast the 7
// that the play and settings entries wait for.
constexpr const char* kPlay = R"({
    "level": { "pieces": 20, "targets": [{"color": 0, "count": 2}, {"color": 2, "count": 1}, {"color": -1, "count": 1}],
               "allowed": [{"color": 0, "prob": 0.4}, {"color": 1, "prob": 0.3}, {"color": 2, "prob": 0.3}],
               "board": [ {"x": 0, "y": 5, "color": 1, "count": 4}, {"x": 1, "y": 5, "color": 0, "count": 6},
                          {"x": 4, "y": 5, "color": 2, "count": 3}, {"x": 5, "y": 4, "color": 3, "count": 9},
                          {"x": 3, "y": 0, "color": 4, "count": 2}, {"x": 2, "y": 2, "color": 5, "count": 7} ] },
    "seed": 4, "moves": [2, 3], "run_seconds": 8 })";

// Each scenario has to run longer than its ready condition needs, or the test fails for a screen
// that never came up: the map is read after 5 seconds of a 6 second run.
std::vector<Screen> Screens()
{
    return {
        {"play", kPlay, [](Engine& e) { return e.time() > 7; }},
        {"goal panel", kPlay,
         [](Engine& e) {
             const auto* hud = e.FindObjectOfType<tenfold::CanvasManager>();
             const tenfold::GoalIndicator* goal = hud ? hud->GoalIndicatorPanel.get() : nullptr;
             return goal && Popped(goal->ItemHolder_2) && Popped(goal->Container);
         }},
        {"settings", kPlay,
         [](Engine& e) {
             if (e.time() < 6) return false;
             auto* settings = e.FindObjectOfType<tenfold::SettingUI>();
             // The state is looked at first because this is asked again on every frame. Opening at
             // 6 seconds and reading after 7 leaves a second for the panel to unfold.
             if (settings && !settings->SettingsState()) settings->SettingButtonListner();
             return settings && e.time() > 7;
         }},
        {"win panel", R"({
            "level": { "pieces": 8, "reward": 100, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}],
                       "board": [ {"x": 2, "y": 5, "color": 0, "count": 3}, {"x": 3, "y": 5, "color": 0, "count": 3} ] },
            "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 12 })",
         [](Engine& e) {
             const auto* hud = e.FindObjectOfType<tenfold::CanvasManager>();
             return hud && hud->Winpanel && hud->Winpanel->is_PanelActive && Popped(hud->Winpanel->NextButton);
         }},
        {"fail panel, board full, second chance offered", R"({ "columns": 1, "rows": 1, "coins": 500,
            "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
            "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
            "moves": [0, 0], "run_seconds": 14 })",
         FailPanelUp},
        {"fail panel, board full, no second chance", R"({ "columns": 1, "rows": 1,
            "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}, {"color": 3, "count": 2}], "allowed": [{"color": 1, "prob": 1}] },
            "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
            "moves": [0, 0], "run_seconds": 14 })",
         FailPanelUp},
        {"fail panel, out of pieces", R"({ "coins": 500,
            "level": { "pieces": 1, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
            "moves": [2], "run_seconds": 14 })",
         FailPanelUp},
        {"map", R"({"start": "boot", "run_seconds": 6})", [](Engine& e) { return e.time() > 5; }, true},
    };
}

class ReadabilityTest : public RenderTest {};

TEST_F(ReadabilityTest, EveryLabelOnEveryScreenHasAContrastOfAtLeastFourAndAHalf)
{
    UseGameSprites(Shipped());
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        tenfold::Scenario s;
        std::vector<std::string> errors;
        ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(screen.scenario), Shipped(), s, errors))
            << (errors.empty() ? "" : errors[0]);
        // The process id keeps test processes running side by side from sharing a save file.
        const std::filesystem::path save =
            std::filesystem::temp_directory_path() / ("tenfold-read-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary that closes at the end of its statement, so the save is
        // complete on disk before the runner starts.
        if (screen.withSave) {
            // A returning player on level 3, with levels done and levels locked on the map.
            std::ofstream(save) << R"({"version": 1, "entries": {
                "DataLevelNo": {"type": "int", "value": 3}, "DataLevelShowNo": {"type": "int", "value": 3},
                "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 1}}})";
            s.savePath = save.string();
        }
        std::vector<Reading> readings;
        bool read = false;
        tenfold::ScenarioRunner runner(Shipped());
        runner.onFrame = [&](Engine& engine) {
            // Stands ahead of the return so that the renderer follows every frame, not just the
            // one that is read.
            renderer().Observe(engine);
            if (read || !screen.ready(engine)) return;
            read = true;
            readings = ReadLabels(engine);
        };
        runner.Run(s);
        if (screen.withSave) std::filesystem::remove(save);
        // Without this a screen that never got ready would leave no readings, and the loop below
        // would pass by checking nothing.
        ASSERT_TRUE(read) << "the screen never came up";
        EXPECT_GE(readings.size(), 2u);
        for (const Reading& r : readings) {
            if (std::getenv("READ_DEBUG"))
                std::printf("read %s '%s' %d %.2f\n", r.label.c_str(), r.text.c_str(), r.glyphPixels, r.contrast);
            if (r.glyphPixels == 0) continue; // covered by something drawn above it
            EXPECT_GE(r.contrast, 4.5) << r.label << " \"" << r.text << "\" over " << r.glyphPixels << " pixels";
            // Paths are cut to their last 44 characters, where the label's own name is: a path of
            // 50 starts at character 6.
            std::printf("  %-48s %-44s %5.2f\n", screen.name,
                        (r.label.substr(r.label.size() > 44 ? r.label.size() - 44 : 0)).c_str(), r.contrast);
        }
    }
}

} // namespace
} // namespace tf::rendertest
