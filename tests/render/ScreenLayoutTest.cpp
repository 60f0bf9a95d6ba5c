// The interface laid out on nine screens, from a tall phone to a landscape phone: on every screen
// the game shows (play with three and with four counters, the goal panel, the settings, the win
// panel, both fail panels and the map), no label, button or target counter lies outside the screen
// or over another one, and the framed board (a back-row ten and the pieces included) stays clear
// of the HUD.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "GlFixture.h"
#include "LayoutChecks.h"
#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/BoardFraming.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/PanelControl.h"
#include "ui/SettingUI.h"
#include "ui/TargetCoinStack.h"

namespace tf::rendertest {
namespace {

// One thing that must stay on the screen and clear of the others. `r` is in screen pixels; `obj`
// is not owned and is used only within the frame that collected it.
struct Item {
    // The names from the root down, used to say in a fault which object is meant.
    std::string path;
    Rect r;
    const GameObject* obj;
};

// The box a label's text takes, narrower than its element when the text is short.
Rect TextBox(const Text& t, const RectTransform& rt, const FontAtlas& font)
{
    const Rect box = rt.ScreenRect();
    // ScreenRect is already in pixels, while the font size and the measured width still need the
    // object's overall scale.
    const float scale = t.transform().lossyScale().x;
    // Never wider than the element: text measuring 80 at scale 1.5 takes 120 of a box 200 wide,
    // but all 200 of it if it measures 150.
    const float width = std::min(box.width, font.Measure(t.text, t.fontSize) * scale);
    const float height = std::min(box.height, t.fontSize * scale);
    // Alignments are numbered in rows of three, so the remainder is the column: 0 left, 1 centre,
    // 2 right. Value 4 gives column 1.
    const int column = static_cast<int>(t.alignment) % 3;
    // In a box at x 100 and 200 wide, a text of 120 starts at 100, 140 or 180.
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) / 2 : box.xMax() - width;
    // The box is one line high at most and is centred vertically whatever the alignment's row.
    return {x, box.y + (box.height - height) / 2, width, height};
}

// Every label, button and target counter a player sees, under `root` when one is given; the
// scrolling content of the map is left out (it passes under the bars by design).
std::vector<Item> Collect(Engine& engine, const FontAtlas& font, const std::vector<const GameObject*>& roots)
{
    std::vector<Item> items;
    // The filter shared by the three searches below. The walk for the scroll view starts at the
    // object itself, and an empty `roots` means the whole interface.
    const auto wanted = [&](const GameObject& obj) {
        if (!Seen(obj)) return false;
        for (const Transform* t = &obj.transform(); t; t = t->parent())
            if (t->gameObject().name == "Scroll View") return false;
        if (roots.empty()) return true;
        return std::any_of(roots.begin(), roots.end(), [&](const GameObject* r) { return IsUnder(obj, r); });
    };
    // The label's own colour is checked here because Seen looks only at the alpha of the groups
    // around it.
    for (const Text* t : engine.FindObjectsOfType<Text>())
        if (!t->text.empty() && t->color.a > 0.99f && wanted(t->gameObject()))
            if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) {
                // Narrowed to the text first and then cut by the masks, so a label counts only for
                // what can show of it.
                const Rect r = Clipped(t->gameObject(), TextBox(*t, *rt, font));
                // A count parked outside its window shows nothing at all.
                if (r.width > 0.5f && r.height > 0.5f) items.push_back({PathOf(t->gameObject()), r, &t->gameObject()});
            }
    // Buttons count with their whole rect, unlike labels. A button and the label inside it both
    // enter the list; the test skips such pairs by ancestry.
    for (const Button* b : engine.FindObjectsOfType<Button>())
        if (wanted(b->gameObject()))
            if (const RectTransform* rt = b->gameObject().GetComponent<RectTransform>())
                items.push_back({PathOf(b->gameObject()), rt->ScreenRect(), &b->gameObject()});
    for (const tenfold::TargetCoinStack* c : engine.FindObjectsOfType<tenfold::TargetCoinStack>())
        if (wanted(c->gameObject()))
            if (const RectTransform* rt = c->gameObject().GetComponent<RectTransform>())
                items.push_back({PathOf(c->gameObject()), rt->ScreenRect(), &c->gameObject()});
    return items;
}

// One moment of the game to check. `ready` is asked on each frame until it first says yes, and
// `front` is then called on that same frame.
struct State {
    const char* name;
    std::string scenario;
    // Called from the first frame on, so it has to cope with a HUD or panel that does not exist
    // yet. It may also act on the game, as the settings state does.
    std::function<bool(Engine&)> ready;
    // The part of the interface on top at that moment; empty for the whole of it.
    std::function<std::vector<const GameObject*>(Engine&)> front;
    // Whether a save file is written for the run; only the map state needs one.
    bool withSave = false;
};

// Null while there is no CanvasManager. The `ready` functions check for that; the `front`
// functions do not, because they run only after `ready` has found the panel.
tenfold::CanvasManager* Hud(Engine& e) { return e.FindObjectOfType<tenfold::CanvasManager>(); }

// Three targets, so three counters. The play, goal panel and settings states share this scenario
// and differ only in the moment they pick.
constexpr const char* kPlay = R"({
    "level": { "pieces": 20, "targets": [{"color": 0, "count": 2}, {"color": 2, "count": 1}, {"color": -1, "count": 1}],
               "allowed": [{"color": 0, "prob": 0.4}, {"color": 1, "prob": 0.3}, {"color": 2, "prob": 0.3}],
               "board": [ {"x": 0, "y": 5, "color": 1, "count": 4}, {"x": 1, "y": 5, "color": 0, "count": 6} ] },
    "seed": 4, "moves": [2], "run_seconds": 8 })";

// One cell and two pieces of different colours, neither the target's, so the board is full after
// two moves.
constexpr const char* kFailBoard = R"({ "columns": 1, "rows": 1, "coins": 500,
    "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
    "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
    "moves": [0, 0], "run_seconds": 14 })";

// A single piece against three targets: after one move the pieces are gone and the level is not
// won.
constexpr const char* kFailPieces = R"({
    "level": { "pieces": 1, "targets": [{"color": 0, "count": 1}, {"color": 3, "count": 2}, {"color": -1, "count": 1}],
               "allowed": [{"color": 1, "prob": 1}] },
    "moves": [2], "run_seconds": 14 })";

std::vector<State> States()
{
    // Shared by both fail states. It waits until the retry button has reached full scale, because
    // rects read during the pop-in would be too small and hide overlaps.
    const auto failUp = [](Engine& e) {
        const auto* hud = Hud(e);
        return hud && hud->FailPanel && hud->FailPanel->is_PanelActive && Popped(hud->FailPanel->retryButton);
    };
    const auto failFront = [](Engine& e) -> std::vector<const GameObject*> {
        return {&Hud(e)->FailPanel->gameObject()};
    };
    return {
        {"play", kPlay, [](Engine& e) { return e.time() > 7; },
         [](Engine&) { return std::vector<const GameObject*>{}; }},
        // The most counters a level may declare.
        {"play, four targets", R"({"shipped_level": 15, "seed": 3, "moves": [2, 3], "run_seconds": 8})",
         [](Engine& e) { return e.time() > 7; }, [](Engine&) { return std::vector<const GameObject*>{}; }},
        {"goal panel", kPlay,
         [](Engine& e) {
             // Both holders have to be at full scale, since they need not finish popping in on the
             // same frame.
             const auto* hud = Hud(e);
             const tenfold::GoalIndicator* goal = hud ? hud->GoalIndicatorPanel.get() : nullptr;
             return goal && Popped(goal->ItemHolder_2) && Popped(goal->Container);
         },
         [](Engine& e) { return std::vector<const GameObject*>{&Hud(e)->GoalIndicatorPanel->gameObject()}; }},
        {"settings open", kPlay,
         [](Engine& e) {
             if (e.time() < 6) return false;
             auto* settings = e.FindObjectOfType<tenfold::SettingUI>();
             // Opens the settings through the button's own listener, but only while they are
             // closed, so later frames do not press it again. The check waits until 7, about a
             // second after the opening.
             if (settings && !settings->SettingsState()) settings->SettingButtonListner();
             return settings && e.time() > 7;
         },
         [](Engine&) { return std::vector<const GameObject*>{}; }},
        {"win panel",
         R"({ "level": { "pieces": 8, "reward": 100, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}],
                       "board": [ {"x": 2, "y": 5, "color": 0, "count": 3}, {"x": 3, "y": 5, "color": 0, "count": 3} ] },
            "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 12 })",
         [](Engine& e) {
             // Only the win panel's own objects are compared, since it lies over the rest of the
             // HUD.
             const auto* hud = Hud(e);
             return hud && hud->Winpanel && hud->Winpanel->is_PanelActive && Popped(hud->Winpanel->NextButton);
         },
         [](Engine& e) { return std::vector<const GameObject*>{&Hud(e)->Winpanel->gameObject()}; }},
        {"fail panel, board full", kFailBoard, failUp, failFront},
        {"fail panel, out of pieces, no second chance", kFailPieces, failUp, failFront},
        {"map", R"({"start": "boot", "run_seconds": 6})", [](Engine& e) { return e.time() > 5; },
         [](Engine&) { return std::vector<const GameObject*>{}; }, true},
    };
}

struct Size {
    const char* name;
    int width, height;
};

class ScreenLayoutTest : public RenderTest {};

// Every screen is combined with every state, 9 x 8 = 72 runs, each with its own runner and its
// screen size set from the start.
TEST_F(ScreenLayoutTest, NothingLeavesTheScreenOrCoversAnotherAndTheBoardStaysClearOfTheHud)
{
    const Size sizes[] = {{"tall phone", 1080, 2340},
                          {"tablet", 1536, 2048},
                          {"desktop", 1920, 1080},
                          {"small", 540, 960},
                          {"phone 390x844 at 3x", 1170, 2532},
                          {"phone 540x1170", 540, 1170},
                          {"phone 1080x1920", 1080, 1920},
                          {"desktop 1280x720", 1280, 720},
                          {"phone landscape 844x390 at 3x", 2532, 1170}};
    // The renderer's own font, so text is measured with the same glyph widths it is drawn with.
    const FontAtlas& font = renderer().font();
    for (const Size& size : sizes) {
        for (const State& state : States()) {
            SCOPED_TRACE(std::string(size.name) + ", " + state.name);
            tenfold::Scenario s;
            std::vector<std::string> errors;
            ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(state.scenario), Shipped(), s, errors))
                << (errors.empty() ? "" : errors[0]);
            const std::filesystem::path save =
                std::filesystem::temp_directory_path() / ("tenfold-layout-" + std::to_string(::getpid()) + ".json");
            if (state.withSave) {
                std::ofstream(save) << R"({"version": 1, "entries": {
                    "DataLevelNo": {"type": "int", "value": 3}, "DataLevelShowNo": {"type": "int", "value": 3},
                    "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 1}}})";
                s.savePath = save.string();
            }
            // Set on the first ready frame, so each run is checked once; still false after the
            // run, it means the state was never reached.
            bool read = false;
            std::vector<std::string> faults;
            int items = 0;
            tenfold::ScenarioRunner runner(Shipped());
            runner.screenWidth = size.width;
            runner.screenHeight = size.height;
            runner.onFrame = [&](Engine& engine) {
                if (read || !state.ready(engine)) return;
                read = true;
                const std::vector<Item> seen = Collect(engine, font, state.front(engine));
                items = static_cast<int>(seen.size());
                const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
                for (const Item& a : seen)
                    if (a.r.xMin() < -0.5f || a.r.yMin() < -0.5f || a.r.xMax() > w + 0.5f || a.r.yMax() > h + 0.5f)
                        faults.push_back(a.path + " leaves the screen");
                // Each pair is visited once, with j always above i.
                for (size_t i = 0; i < seen.size(); ++i)
                    for (size_t j = i + 1; j < seen.size(); ++j) {
                        const Item& a = seen[i];
                        const Item& b = seen[j];
                        // A child may lie on its parent, as a label does on its button.
                        if (IsUnder(*a.obj, b.obj) || IsUnder(*b.obj, a.obj)) continue;
                        // Up to 2% of the smaller area is tolerated. For a label of 100 x 40 that
                        // is 80 square pixels; measured against the larger item, a small label
                        // could vanish under a big one unnoticed.
                        const float smaller = std::min(a.r.width * a.r.height, b.r.width * b.r.height);
                        if (Overlap(a.r, b.r) > 0.02f * smaller) faults.push_back(a.path + " covers " + b.path);
                    }
                // The board, with a ten on its back row and the pieces, against the HUD.
                const auto* framing = engine.FindObjectOfType<tenfold::BoardFraming>();
                // True for names that begin with "play", which are the two states where nothing
                // lies over the board.
                if (framing && std::string(state.name).rfind("play", 0) == 0) {
                    // Turns the framed corners into a position and size: 100 to 500 across becomes
                    // x 100, width 400.
                    const Rect board{framing->framedMin.x, framing->framedMin.y,
                                     framing->framedMax.x - framing->framedMin.x,
                                     framing->framedMax.y - framing->framedMin.y};
                    if (board.xMin() < 0 || board.yMin() < 0 || board.xMax() > w || board.yMax() > h)
                        faults.push_back("the framed board leaves the screen");
                    // The next piece's caption stands on the board's floor, by the preview.
                    for (const Item& a : seen)
                        if (a.obj->name != "NextCaption" && Overlap(board, a.r) > 0)
                            faults.push_back("the board runs under " + a.path);
                }
            };
            runner.Run(s);
            // Removed before the assertion below, which would leave the function and the file with
            // it.
            if (state.withSave) std::filesystem::remove(save);
            ASSERT_TRUE(read) << "the screen never came up";
            // Guards against an empty pass: with nothing collected, no fault could ever be found.
            EXPECT_GE(items, 3);
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
    }
}

} // namespace
} // namespace tf::rendertest
