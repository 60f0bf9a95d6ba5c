// Every language on the smallest screen and on a landscape one, with normal and larger text: on
// every screen the game shows (the tutorial's two hints, play, the goal panel, the settings, the
// win panel, both fail panels and the map) each text fits its box, no label or button lies over
// another, and every letter is in the font atlas.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "GlFixture.h"
#include "LayoutChecks.h"
#include "config/Texts.h"
#include "feel/Preferences.h"
#include "platform/core/GameObject.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/LocalizedText.h"
#include "ui/OnboardingManager.h"
#include "ui/PanelControl.h"
#include "ui/SettingUI.h"

namespace tf::rendertest {
namespace {

// Plays a short scripted scenario for each screen, in each language and text size, and inspects
// the live interface once per screen. States pairs a scenario with a test for when its screen is
// up and with the part in front, and Cases crosses the languages with the two text sizes. The
// runner calls back on its frames; the first one that is ready has its texts and buttons measured,
// and what is wrong is gathered as strings and reported after the run. Settings shared by the
// whole process are changed on the way and put back at the end.
bool InScroll(const GameObject& obj)
{
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject().name == "Scroll View") return true;
    return false;
}

// What a label's words take on screen, laid out as the renderer lays them out: wrapped to the box
// and aligned in it; it may reach past the box, which is the fault looked for.
Rect Inked(const Text& t, const Rect& box, float scale, const FontAtlas& font)
{
    // The box is in screen pixels and the font size is not, so the width is divided by the scale
    // for wrapping and the results are multiplied back below. A box 300 pixels wide at scale 0.5
    // wraps at 600.
    const std::vector<std::string> lines = font.Wrap(t.text, t.fontSize, box.width / scale);
    float widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, font.Measure(l, t.fontSize));
    // Three lines take two line heights plus the ascent of the first and the descent of the last.
    // The count minus one needs at least one line; the caller leaves out empty texts.
    const float height = (font.LineHeight(t.fontSize) * static_cast<float>(lines.size() - 1) + font.Ascent(t.fontSize) -
                          font.Descent(t.fontSize));
    const float w = widest * scale, h = height * scale;
    // The alignment value reads as row times three plus column: 5 gives column 2 and row 1, which
    // is right-aligned at middle height.
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) / 2 : box.xMax() - w;
    // Screen y grows upwards here, so row 0, the top one, hangs from yMax.
    const float y = row == 0 ? box.yMax() - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
    return {x, y, w, h};
}

struct State {
    const char* name;
    std::string scenario;
    // Asked on each frame until it first says yes. It gets a mutable engine because a state may
    // have to act to bring its screen up, as the settings one does.
    std::function<bool(Engine&)> ready;
    // The part of the interface on top at that moment, which may lie over what is behind it;
    // none for the whole of it.
    std::function<const GameObject*(Engine&)> front = [](Engine&) -> const GameObject* { return nullptr; };
    // Adds the saved level and home entries to the save file that the map state boots from.
    bool onMap = false;
};

// Null while no CanvasManager exists, so the ready tests check it. The front functions don't, as
// they run only after ready has said yes in the same frame.
tenfold::CanvasManager* Hud(Engine& e) { return e.FindObjectOfType<tenfold::CanvasManager>(); }

// Shared by the play, goal panel and settings states. Its 8 seconds of run leave room for the two
// that wait until after 7.
constexpr const char* kPlay = R"({
    "level": { "pieces": 20, "targets": [{"color": 0, "count": 2}, {"color": 2, "count": 1}, {"color": -1, "count": 1}],
               "allowed": [{"color": 0, "prob": 0.4}, {"color": 1, "prob": 0.3}, {"color": 2, "prob": 0.3}] },
    "seed": 4, "moves": [2], "run_seconds": 8 })";

std::vector<State> States()
{
    // An active panel is not enough: the retry button must also pass Popped before anything is
    // measured.
    const auto failUp = [](Engine& e) {
        const auto* hud = Hud(e);
        return hud && hud->FailPanel && hud->FailPanel->is_PanelActive && Popped(hud->FailPanel->retryButton);
    };
    const auto failFront = [](Engine& e) -> const GameObject* { return &Hud(e)->FailPanel->gameObject(); };
    const auto tutorialFront = [](Engine& e) -> const GameObject* {
        return &e.FindObjectOfType<tenfold::OnboardingManager>()->gameObject();
    };
    // Each run has to last beyond the moment its ready test waits for, such as 3 seconds for a
    // test of time > 2. Otherwise the screen is never read and the test stops there.
    return {
        {"first hint", R"({"shipped_level": 1, "tutorial_done": false, "run_seconds": 3})",
         [](Engine& e) { return e.time() > 2; }, tutorialFront},
        {"second hint", R"({"shipped_level": 1, "tutorial_done": false, "moves": [2], "run_seconds": 14})",
         [](Engine& e) {
             const auto* t = e.FindObjectOfType<tenfold::OnboardingManager>();
             return t && t->Button && t->Button->activeInHierarchy() && e.time() > 1;
         },
         tutorialFront},
        {"play", kPlay, [](Engine& e) { return e.time() > 7; }},
        {"goal panel", kPlay,
         [](Engine& e) {
             const auto* hud = Hud(e);
             const tenfold::GoalIndicator* goal = hud ? hud->GoalIndicatorPanel.get() : nullptr;
             return goal && Popped(goal->ItemHolder_2) && Popped(goal->Container);
         },
         [](Engine& e) -> const GameObject* { return &Hud(e)->GoalIndicatorPanel->gameObject(); }},
        {"settings open", kPlay,
         [](Engine& e) {
             if (e.time() < 6) return false;
             auto* settings = e.FindObjectOfType<tenfold::SettingUI>();
             // Pressed from second 6 on, and only while the settings report closed. Measuring
             // waits until after second 7, which leaves the panel about a second to open.
             if (settings && !settings->SettingsState()) settings->SettingButtonListner();
             return settings && e.time() > 7;
         }},
        {"win panel",
         R"({ "level": { "pieces": 8, "reward": 100, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}],
                       "board": [ {"x": 2, "y": 5, "color": 0, "count": 3}, {"x": 3, "y": 5, "color": 0, "count": 3} ] },
            "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 12 })",
         [](Engine& e) {
             const auto* hud = Hud(e);
             return hud && hud->Winpanel && hud->Winpanel->is_PanelActive && Popped(hud->Winpanel->NextButton);
         },
         [](Engine& e) -> const GameObject* { return &Hud(e)->Winpanel->gameObject(); }},
        {"fail panel, board full with a second chance",
         R"({ "columns": 1, "rows": 1, "coins": 500,
              "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
              "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
              "moves": [0, 0], "run_seconds": 14 })",
         failUp, failFront},
        {"fail panel, out of pieces, no second chance",
         R"({ "level": { "pieces": 1, "targets": [{"color": 0, "count": 1}, {"color": 3, "count": 2}],
                         "allowed": [{"color": 1, "prob": 1}] },
              "moves": [2], "run_seconds": 14 })",
         failUp, failFront},
        {"map", R"({"start": "boot", "run_seconds": 6})", [](Engine& e) { return e.time() > 5; },
         [](Engine&) -> const GameObject* { return nullptr; }, true},
    };
}

struct Case {
    std::string language;
    bool large;
};

// Built on TestWithParam and not on RenderTest, so the skip for a missing GL context does not
// apply here.
class LanguageLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageLayoutTest, EveryTextFitsItsBoxCoversNothingAndHasEveryGlyph)
{
    const Case& c = GetParam();
    TextureAtlas atlas{1024};
    const FontAtlas font{atlas};
    ASSERT_TRUE(font.placed());
    tenfold::LocalizedText::fits = tenfold::LocalizedText::FitBy(font);
    // The language arrives the way a player's does: from the system, with nothing saved yet.
    // Put back what the process shares, however the test ends.
    struct Restore {
        // The old values are copied when restore is constructed, before the locale is overwritten
        // below. Locals are destroyed in reverse order, so fits is cleared while the font it was
        // made from still exists.
        tenfold::SystemPreferences system = tenfold::Preferences::system;
        std::string language = tenfold::Texts::Language();
        ~Restore()
        {
            tenfold::Preferences::system = system;
            tenfold::Texts::SetLanguage(language);
            tenfold::LocalizedText::fits = nullptr;
        }
    } restore;
    tenfold::Preferences::system.locale = c.language;
    struct Size {
        const char* name;
        int width, height;
    };
    for (const Size& size : {Size{"smallest", 540, 960}, Size{"landscape", 1920, 1080}}) {
        for (const State& state : States()) {
            SCOPED_TRACE(std::string(size.name) + ", " + state.name);
            tenfold::Scenario s;
            std::vector<std::string> errors;
            ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(state.scenario), Shipped(), s, errors))
                << (errors.empty() ? "" : errors[0]);
            // The process id keeps test programs running side by side off each other's file. Cases
            // within one process may share the name, since they run in turn and each run writes
            // the file anew.
            const std::filesystem::path save = std::filesystem::temp_directory_path() /
                                               ("tenfold-lang-" + c.language + std::to_string(::getpid()) + ".json");
            // The tutorial flag is taken from the parsed scenario, so that the save file and the
            // scenario agree.
            std::string entries = R"("DataOnboardingStatus": {"type": "bool", "value": )" +
                                  std::string(s.tutorialDone ? "true" : "false") + "}";
            if (c.large) entries += R"(, "LargeText": {"type": "bool", "value": true})";
            if (state.onMap)
                entries +=
                    R"(, "DataLevelNo": {"type": "int", "value": 3}, "DataLevelShowNo": {"type": "int", "value": 3},
                              "DataHomeStatus": {"type": "int", "value": 1})";
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before the runner starts. The plus signs bind tighter than the shift, so the
            // text is joined first and written in one go.
            std::ofstream(save) << R"({"version": 1, "entries": {)" + entries + "}}";
            s.savePath = save.string();

            bool read = false;
            int words = 0;
            std::vector<std::string> faults;
            tenfold::ScenarioRunner runner(Shipped());
            runner.screenWidth = size.width;
            runner.screenHeight = size.height;
            runner.onFrame = [&](Engine& engine) {
                // Once read is set the ready test is not called again, so each screen is measured
                // in a single frame.
                if (read || !state.ready(engine)) return;
                read = true;
                // Checks that the language really came through from the system locale; otherwise
                // the layout of some other language would be measured under this name.
                if (tenfold::Texts::Language() != c.language)
                    faults.push_back("the game speaks " + tenfold::Texts::Language());
                struct Item {
                    std::string path;
                    Rect r;
                    const GameObject* obj;
                };
                std::vector<Item> items;
                const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
                const GameObject* front = state.front(engine);
                for (const Text* t : engine.FindObjectsOfType<Text>()) {
                    // Texts still fading in or out are passed over along with the hidden ones.
                    if (t->text.empty() || !t->visible || t->color.a < 0.99f || !Seen(t->gameObject())) continue;
                    // Code points below 32 are control characters such as line breaks, which need
                    // no glyph.
                    for (char32_t cp : FontAtlas::Decode(t->text))
                        if (cp >= 32 && !font.Has(cp))
                            faults.push_back(PathOf(t->gameObject()) + " needs U+" + std::to_string(cp) +
                                             ", which the font atlas lacks");
                    const RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
                    // A text without a RectTransform has had its letters checked, but has no box
                    // to be measured against.
                    if (!rt) continue;
                    const Rect box = rt->ScreenRect();
                    const Rect ink = Inked(*t, box, t->transform().lossyScale().x, font);
                    const bool localized = t->gameObject().GetComponent<tenfold::LocalizedText>() != nullptr;
                    // Only localized texts are held to their box. Other texts, such as counts,
                    // still go through the screen and overlap checks below.
                    if (localized) {
                        ++words;
                        // Half a pixel of slack for rounding; the text's own box is the limit.
                        if (ink.width > box.width + 0.5f || ink.height > box.height + 0.5f)
                            faults.push_back(PathOf(t->gameObject()) + " \"" + t->text + "\" overflows its box");
                    }
                    // Letters and box fit are checked even for texts in the scroll view or behind
                    // the front panel. From here on only what lies on top counts, because a panel
                    // is meant to cover what is behind it.
                    if (InScroll(t->gameObject()) || (front && !IsUnder(t->gameObject(), front))) continue;
                    const Rect shown = Clipped(t->gameObject(), ink);
                    // A count parked outside its window shows nothing at all.
                    if (shown.width < 0.5f || shown.height < 0.5f) continue;
                    // The unclipped ink is tested against the screen, while the overlap check gets
                    // the clipped part, which is what can be seen.
                    if (ink.xMin() < -0.5f || ink.yMin() < -0.5f || ink.xMax() > w + 0.5f || ink.yMax() > h + 0.5f)
                        faults.push_back(PathOf(t->gameObject()) + " leaves the screen");
                    items.push_back({PathOf(t->gameObject()), shown, &t->gameObject()});
                }
                // Buttons join the list with their whole rectangle, under the same scroll and
                // front rules as the texts.
                for (const Button* b : engine.FindObjectsOfType<Button>())
                    if (Seen(b->gameObject()) && !InScroll(b->gameObject()) &&
                        (!front || IsUnder(b->gameObject(), front)))
                        if (const RectTransform* rt = b->gameObject().GetComponent<RectTransform>())
                            items.push_back({PathOf(b->gameObject()), rt->ScreenRect(), &b->gameObject()});
                for (size_t i = 0; i < items.size(); ++i)
                    for (size_t j = i + 1; j < items.size(); ++j) {
                        const Item& a = items[i];
                        const Item& b = items[j];
                        // A label on its own button overlaps it by design, so pairs where one
                        // object is under the other are left out.
                        if (IsUnder(*a.obj, b.obj) || IsUnder(*b.obj, a.obj)) continue;
                        // An overlap of up to two percent of the smaller area passes: a label of
                        // 100 by 20 pixels may share 40 square pixels with its neighbour.
                        const float smaller = std::min(a.r.width * a.r.height, b.r.width * b.r.height);
                        if (Overlap(a.r, b.r) > 0.02f * smaller) faults.push_back(a.path + " covers " + b.path);
                    }
            };
            runner.Run(s);
            std::filesystem::remove(save);
            // Without this, a scenario that never reached its screen would pass with no faults. It
            // comes after the save file is removed, so a failure here leaves no file behind.
            ASSERT_TRUE(read) << "the screen never came up";
            // At least one localized text must have been measured, or the box check would have
            // passed on nothing.
            EXPECT_GE(words, 1);
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Two cases per language in the table, so a language added there is tested without a change
    // here.
    for (const tenfold::TextLanguage& l : tenfold::Texts::Table().languages)
        for (bool large : {false, true}) cases.push_back({l.code, large});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // GoogleTest needs distinct names made of letters, digits and
                             // underscores. The suffix tells the two sizes apart, and a language
                             // code has to keep to those characters too.
                             return p.param.language + (p.param.large ? "_LargerText" : "");
                         });

} // namespace
} // namespace tf::rendertest
