// The board read at a glance on every screen a player tried, from a tall phone to a wide window:
// the board with its pieces row fills a stated share of the room the HUD leaves it (the HUD along
// the top in portrait, at the sides in landscape); on the fullest board of every shipped level no
// two count labels overlap, none leaves the screen or runs under the HUD; and on a phone every
// text is at least 12 CSS px and every button at least 44 x 44.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "LayoutChecks.h"
#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/BoardFraming.h"
#include "ui/CanvasManager.h"
#include "ui/SettingUI.h"
#include "ui/TargetCoinStack.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tf::rendertest {
namespace {

// Each test here parses a JSON scenario against the shipped content, gives a ScenarioRunner a
// screen size and hangs a lambda on its onFrame before calling Run. The lambda reads the live
// scene into locals captured by reference, and once Run is over the test judges what was gathered.
// A flag such as read or drawn keeps a lambda to a single sample and later proves that the sample
// was taken; the minimum size test samples all through the run instead. Pixel rectangles have y
// growing upward from the bottom of the screen, so a HUD along the top limits the board by its
// lowest edge.
struct Screen {
    const char* name;
    int width, height;
};

// The sizes a new player tried, and the two ends of the shapes the game supports (9:21, 21:9).
const Screen kScreens[] = {{"phone 390x844 at 3x", 1170, 2532},
                           {"phone 540x1170", 540, 1170},
                           {"phone 1080x1920", 1080, 1920},
                           {"tablet 1536x2048", 1536, 2048},
                           {"desktop 1920x1080", 1920, 1080},
                           {"desktop 1280x720", 1280, 720},
                           {"phone landscape 844x390 at 3x", 2532, 1170},
                           {"9:21", 900, 2100},
                           {"21:9", 2100, 900}};

// In portrait left and right stay 0 and in landscape top stays 0, because the HUD is measured
// along one axis only. While read is false the rectangles mean nothing, so a caller checks it
// first.
struct Measure {
    Rect board;  // the framed board, pieces row included, pixels
    Rect room;   // what the HUD leaves free, pixels
    Rect hudBox; // the bounds of the HUD's items
    bool read = false;
    float left = 0, right = 0, top = 0; // how far the HUD reaches in from each side, pixels
};

// Smallest rectangle holding both. A first argument without width counts as empty, so a running
// box can start from a blank Rect; the second gets no such check. For {10, 10, 20, 20} and {25, 5,
// 10, 10} the corner is (10, 5) and the size is 35 - 10 by 30 - 5, that is 25 by 25.
Rect Bounds(const Rect& a, const Rect& b)
{
    if (a.width <= 0) return b;
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Plays level 15 on the given screen and returns the first sample taken at 4 s or later, within a
// run of 5 s. If the framing or the in-game panel never turns up, the result comes back with read
// still false.
Measure MeasureAt(const Screen& screen)
{
    Measure m;
    tenfold::Scenario s;
    std::vector<std::string> errors;
    // An EXPECT rather than an ASSERT, since GoogleTest's ASSERT macros return without a value and
    // cannot stand in a function that returns a Measure.
    EXPECT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(R"({"shipped_level": 15, "run_seconds": 5})"), Shipped(),
                                         s, errors));
    tenfold::ScenarioRunner runner(Shipped());
    runner.screenWidth = screen.width;
    runner.screenHeight = screen.height;
    runner.onFrame = [&](Engine& engine) {
        if (m.read || engine.time() < 4) return;
        const auto* framing = engine.FindObjectOfType<tenfold::BoardFraming>();
        const auto* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
        // Leaves before read is set, so a later frame tries again.
        if (!framing || !hud || !hud->ingamepanel) return;
        m.read = true;
        m.board = {framing->framedMin.x, framing->framedMin.y, framing->framedMax.x - framing->framedMin.x,
                   framing->framedMax.y - framing->framedMin.y};
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        // The HUD: every button, label and counter of the in-game panel.
        std::vector<Rect> items;
        const GameObject* panel = hud->ingamepanel.get();
        // Shared filter of the three searches below. The caption of the next piece is kept out
        // because the room is cut at the HUD's extreme edges, and a single low item would shrink
        // it.
        const auto add = [&](const GameObject& obj) {
            if (!Seen(obj) || !IsUnder(obj, panel) || obj.name == "NextCaption") return;
            if (const RectTransform* rt = obj.GetComponent<RectTransform>()) items.push_back(rt->ScreenRect());
        };
        for (const Button* b : engine.FindObjectsOfType<Button>()) add(b->gameObject());
        for (const tenfold::TargetCoinStack* c : engine.FindObjectsOfType<tenfold::TargetCoinStack>())
            add(c->gameObject());
        // An object met by more than one search is added again, which changes nothing: only the
        // extremes of the rectangles are used.
        for (const Text* t : engine.FindObjectsOfType<Text>())
            if (!t->text.empty()) add(t->gameObject());
        // Starting values for a HUD with no items: the whole screen is room. On 1920x1080, an item
        // from x 40 to 300 moves left to 300 and one from 1600 to 1880 moves right to 1600, which
        // leaves a room 1300 wide.
        float top = h, left = 0, right = w;
        for (const Rect& r : items) {
            m.hudBox = Bounds(m.hudBox, r);
            if (w < h) {
                top = std::min(top, r.yMin());
            } else if (r.xMax() < w * 0.5f) {
                left = std::max(left, r.xMax());
            } else {
                // Takes whatever reaches the middle of the screen or passes it, so an item
                // straddling the middle counts as standing on the right.
                right = std::min(right, r.xMin());
            }
        }
        // The room starts at the bottom edge of the screen: full width up to the HUD in portrait,
        // full height between the two sides in landscape.
        m.room = {left, 0, right - left, top};
        m.left = left;
        m.right = w - right;
        m.top = h - top;
    };
    runner.Run(s);
    return m;
}

TEST(BoardShareTest, TheBoardFillsTheRoomTheHudLeavesOnEveryShape)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const Measure m = MeasureAt(screen);
        // Must come before the divisions below, as a missing sample has a room of zero area. It
        // also ends the test, so the screens after a failed one are not measured.
        ASSERT_TRUE(m.read);
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const float boardArea = m.board.width * m.board.height;
        // A board of 1000 x 1200 on a 1080 x 1920 screen covers 58% of it; with a room of 1080 x
        // 1500 the same board covers 74% of the room.
        const float ofScreen = boardArea / (w * h), ofRoom = boardArea / (m.room.width * m.room.height);
        std::printf("  %-32s board %4.0f x %4.0f px: %4.1f%% of the screen, %4.1f%% of the room left (%4.0f x %4.0f)\n",
                    screen.name, m.board.width, m.board.height, 100 * ofScreen, 100 * ofRoom, m.room.width,
                    m.room.height);
        const bool portrait = w < h;
        // In portrait the board spans the width (on a tablet's squarer screen, the height under
        // the band); in landscape the height, less what a back-row ten needs to rise in view (it
        // climbs five cells and grows by half), so a wide room keeps sky at its sides.
        EXPECT_GE(ofRoom, portrait ? 0.45f : 0.18f);
        // The share of the room alone would rise if the HUD grew and the room shrank. This second
        // floor, taken against the whole screen, catches that.
        EXPECT_GE(ofScreen, portrait ? 0.33f : 0.14f);
        if (portrait) {
            EXPECT_LT(m.top, 0.3f * h) << "the HUD stands along the top";
        } else {
            EXPECT_GT(m.left, 0) << "the HUD stands at the sides";
            EXPECT_GT(m.right, 0) << "the HUD stands at the sides";
        }
        // The board stays inside its room.
        EXPECT_GE(m.board.xMin(), m.room.xMin() - 1);
        // One pixel of slack is given on each side. The bottom is compared with -1 directly
        // because the room begins at y 0.
        EXPECT_LE(m.board.xMax(), m.room.xMax() + 1);
        EXPECT_LE(m.board.yMax(), m.room.yMax() + 1);
        EXPECT_GE(m.board.yMin(), -1);
    }
}

// The fullest board a shipped level can show: its own stacks, and every empty cell filled with a
// tall stack (seven to nine coins) of a colour none of its neighbours has, so that nothing merges.
std::vector<std::string> FullestBoards()
{
    // If the file cannot be read, the parse below throws on the empty input, so the test fails
    // instead of running with no boards.
    std::ifstream in(tenfold::ContentLoader::DefaultDir() + "/levels.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const nlohmann::json& level : doc["levels"]) {
        // Indexed [x][y], with -1 for an empty cell. The level's own stacks index it unchecked, so
        // their x and y must lie within 0 to 5.
        int colour[6][6];
        for (auto& row : colour)
            for (int& c : row) c = -1;
        nlohmann::json board = nlohmann::json::array();
        if (level.contains("board"))
            for (const nlohmann::json& b : level["board"]) {
                colour[b["x"].get<int>()][b["y"].get<int>()] = b["color"].get<int>();
                board.push_back(b);
            }
        // Gives each empty cell the lowest colour free among its four neighbours. Four neighbours
        // rule out at most four of the eight colours, so one is always found. On a level without
        // stacks this makes a chequerboard: (0,0) gets 0, (1,0) gets 1, (0,1) gets 1 and (1,1)
        // gets 0.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                if (colour[x][y] >= 0) continue;
                for (int c = 0; c < 8; ++c) {
                    // A cell off the board reads as -1, which equals no candidate colour, so edges
                    // and corners need no case of their own.
                    const auto at = [&](int i, int j) {
                        return i >= 0 && j >= 0 && i < 6 && j < 6 ? colour[i][j] : -1;
                    };
                    // The cells to the right and above have not been visited yet, but may already
                    // hold one of the level's own stacks.
                    if (at(x - 1, y) == c || at(x + 1, y) == c || at(x, y - 1) == c || at(x, y + 1) == c) continue;
                    colour[x][y] = c;
                    break;
                }
                // The heights vary so that neighbours differ: (0,0) gets 7 coins, (1,0) gets 8,
                // (2,0) gets 9 and (0,1) gets 9. A step in x shifts the remainder by one, a step
                // in y by two.
                board.push_back({{"x", x}, {"y", y}, {"color", colour[x][y]}, {"count", 7 + (x + 2 * y) % 3}});
            }
        // The level is const, so the keys read here with [] have to exist in each level; only
        // "board" is optional and tested for above.
        nlohmann::json s = {{"level",
                             {{"pieces", level["Total_No_Puzzles_Allowed"]},
                              {"targets", level["targets"]},
                              {"allowed", level["allowed"]},
                              {"board", board}}},
                            {"run_seconds", 4}};
        // One text per level in file order, so index i is level i + 1, as the test's trace prints
        // it.
        out.push_back(s.dump());
    }
    return out;
}

// Needs the render fixture because the label boxes come from the renderer after a drawn frame, not
// from objects in the scene.
class CountLabelTest : public RenderTest {};

TEST_F(CountLabelTest, OnTheFullestBoardOfEveryLevelNoCountLabelOverlapsAnotherTheHudOrTheEdge)
{
    const std::vector<std::string> boards = FullestBoards();
    // Keeps a short or empty level list from passing with little or nothing checked.
    ASSERT_GE(boards.size(), 40u);
    // Picked by position, so reordering kScreens changes what is tested here. The two extreme
    // shapes, 9:21 and 21:9, are not among them.
    const Screen sizes[] = {kScreens[0], kScreens[1], kScreens[2], kScreens[3], kScreens[4], kScreens[5], kScreens[6]};
    for (const Screen& screen : sizes)
        for (size_t level = 0; level < boards.size(); ++level) {
            SCOPED_TRACE(std::string(screen.name) + ", level " + std::to_string(level + 1));
            tenfold::Scenario s;
            std::vector<std::string> errors;
            ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(boards[level]), Shipped(), s, errors))
                << (errors.empty() ? "" : errors[0]);
            std::vector<Rect> labels, hud;
            bool drawn = false;
            tenfold::ScenarioRunner runner(Shipped());
            runner.screenWidth = screen.width;
            runner.screenHeight = screen.height;
            runner.onFrame = [&](Engine& engine) {
                // Stands before the early return, so the renderer observes each frame of the run
                // and not just the one that is drawn.
                renderer().Observe(engine);
                if (drawn || engine.time() < 3.6) return;
                drawn = true;
                // Draws first, then reads the label boxes. The HUD rectangles below are taken in
                // the same frame, so both lists describe one moment.
                Draw(engine);
                labels = renderer().countLabelBoxes();
                const auto* canvas = engine.FindObjectOfType<tenfold::CanvasManager>();
                const GameObject* panel = canvas ? canvas->ingamepanel.get() : nullptr;
                for (const Text* t : engine.FindObjectsOfType<Text>())
                    if (!t->text.empty() && Seen(t->gameObject()) && IsUnder(t->gameObject(), panel) &&
                        t->gameObject().name != "NextCaption")
                        hud.push_back(t->gameObject().GetComponent<RectTransform>()->ScreenRect());
                for (const Button* b : engine.FindObjectsOfType<Button>())
                    if (Seen(b->gameObject()) && IsUnder(b->gameObject(), panel))
                        hud.push_back(b->gameObject().GetComponent<RectTransform>()->ScreenRect());
                // Goal counters are taken wherever they stand, without the test for being under
                // the in-game panel that texts and buttons go through.
                for (const tenfold::TargetCoinStack* c : engine.FindObjectsOfType<tenfold::TargetCoinStack>())
                    if (Seen(c->gameObject()))
                        hud.push_back(c->gameObject().GetComponent<RectTransform>()->ScreenRect());
            };
            runner.Run(s);
            ASSERT_TRUE(drawn);
            // Every cell's stack and the two of the piece in play at the least.
            EXPECT_GE(labels.size(), 36u);
            const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
            int faults = 0;
            // The limit of five is looked at between labels, so one label with many overlaps can
            // still report more.
            for (size_t i = 0; i < labels.size() && faults < 5; ++i) {
                const Rect& a = labels[i];
                if (a.xMin() < 0 || a.yMin() < 0 || a.xMax() > w || a.yMax() > h) {
                    ADD_FAILURE() << "a count label leaves the screen at " << a.x << ", " << a.y;
                    ++faults;
                }
                // Starting at i + 1 compares each pair once and never a label with itself.
                for (size_t j = i + 1; j < labels.size(); ++j)
                    if (Overlap(a, labels[j]) > 0) {
                        ADD_FAILURE() << "two count labels overlap at " << a.x << ", " << a.y;
                        ++faults;
                    }
                for (const Rect& item : hud)
                    if (Overlap(a, item) > 0) {
                        ADD_FAILURE() << "a count label runs under the HUD at " << a.x << ", " << a.y;
                        ++faults;
                    }
            }
            // Sized to the cell: on a board that fills its room, digits of a readable height.
            std::vector<float> heights;
            for (const Rect& a : labels) heights.push_back(a.height);
            std::sort(heights.begin(), heights.end());
            if (!heights.empty()) {
                // Uses the median, so a few small labels do not decide the result. On a 1080 x
                // 1920 screen it must exceed 0.015 * 1080, about 16 px.
                EXPECT_GT(heights[heights.size() / 2], 0.015f * std::min(w, h));
            }
        }
}

// Popped fully in: every element above it stands at its own full scale (a panel's fit aside).
bool Rested(const GameObject& obj)
{
    // Starts at the object itself and goes up to the root. A label at scale 1 inside a panel still
    // growing at 0.6 is therefore not at rest. Canvas objects are passed over along with "Fit", so
    // a scale below 1 on them does not count as a pop; scales above 1 pass as well.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject().name != "Fit" && !t->gameObject().GetComponent<Canvas>() && t->localScale().x < 0.999f)
            return false;
    return true;
}

// A phone's screen in device pixels and its pixel ratio: CSS px = device px / ratio.
struct Phone {
    const char* name;
    int width, height;
    // At a ratio of 3, a screen 1170 wide is 390 CSS px, and the 12 px minimum for text is 36
    // device pixels.
    float ratio;
};

// What a player sees on the way: play with four counters and its goal panel, the settings, the
// win panel, both fail panels and the map.
struct Shown {
    // Scenario JSON, parsed afresh for each phone.
    const char* scenario;
    // Opens the settings once the run is past 5 s, so such a scenario has to run longer than that.
    bool openSettings = false;
    // Starts from a save file that the test writes before the run and removes after it.
    bool map = false;
};
const Shown kShown[] = {
    {R"({"shipped_level": 15, "run_seconds": 5})"},
    {R"({"shipped_level": 15, "run_seconds": 7})", true},
    {R"({"level": { "pieces": 5, "reward": 100, "targets": [{"color": 0, "count": 1}],
         "allowed": [{"color": 1, "prob": 1}], "board": [ {"x": 2, "y": 5, "color": 0, "count": 3},
         {"x": 3, "y": 5, "color": 0, "count": 3} ] },
         "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 12 })"},
    {R"({ "columns": 1, "rows": 1, "coins": 500,
         "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
         "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
         "moves": [0, 0], "run_seconds": 14 })"},
    {R"({ "level": { "pieces": 1, "targets": [{"color": 0, "count": 1}, {"color": 3, "count": 2}],
         "allowed": [{"color": 1, "prob": 1}] }, "moves": [2], "run_seconds": 14 })"},
    {R"({"start": "boot", "run_seconds": 5})", false, true},
};

TEST(MinimumSizeTest, OnAPhoneEveryTextIsTwelveCssPxAndEveryButtonFortyFourSquare)
{
    const Phone phones[] = {{"390x844 at 3x", 1170, 2532, 3},
                            {"844x390 at 3x", 2532, 1170, 3},
                            {"360x780 at 1.5x", 540, 1170, 1.5f},
                            {"780x360 at 1.5x", 1170, 540, 1.5f}};
    for (const Phone& phone : phones)
        for (const Shown& shown : kShown) {
            const char* scenario = shown.scenario;
            SCOPED_TRACE(std::string(phone.name) + ", " + scenario);
            tenfold::Scenario s;
            std::vector<std::string> errors;
            ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(scenario), Shipped(), s, errors));
            // The process id keeps test processes running side by side from sharing a save. Map
            // runs within one process reuse the name one after another.
            const std::filesystem::path save =
                std::filesystem::temp_directory_path() / ("tenfold-sizes-" + std::to_string(::getpid()) + ".json");
            if (shown.map) {
                // The stream is a temporary and closes at the end of this statement, so the save
                // is complete on disk before the run begins.
                std::ofstream(save) << R"({"version": 1, "entries": {
                    "DataLevelNo": {"type": "int", "value": 9}, "DataLevelShowNo": {"type": "int", "value": 9},
                    "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 2}}})";
                s.savePath = save.string();
            }
            int texts = 0, buttons = 0;
            std::vector<std::string> faults;
            // Below -0.5, so that a frame at time 0 is already read.
            double lastRead = -1;
            tenfold::ScenarioRunner runner(Shipped());
            runner.screenWidth = phone.width;
            runner.screenHeight = phone.height;
            runner.onFrame = [&](Engine& engine) {
                // Comes before the half-second gate and is tried each frame, but the button's
                // handler is called only while the settings report themselves closed.
                if (shown.openSettings && engine.time() > 5)
                    if (auto* settings = engine.FindObjectOfType<tenfold::SettingUI>())
                        if (!settings->SettingsState()) settings->SettingButtonListner();
                // Read twice a second: the play, the goal panel, the panels as they come.
                if (engine.time() < lastRead + 0.5) return;
                lastRead = engine.time();
                for (const Text* t : engine.FindObjectsOfType<Text>()) {
                    if (t->text.empty() || !Seen(t->gameObject())) continue;
                    // A text still popping in would measure smaller than the size it comes to rest
                    // at.
                    if (!Rested(t->gameObject())) continue;
                    ++texts;
                    // Font size times world scale gives device pixels, and the ratio turns them
                    // into CSS px: size 36 at scale 0.5 on a 1.5x phone is 18 / 1.5 = 12, just
                    // enough. The 0.05 below lets 11.95 pass.
                    const float css = t->fontSize * t->transform().lossyScale().y / phone.ratio;
                    if (css < 12 - 0.05f && faults.size() < 8)
                        faults.push_back(PathOf(t->gameObject()) + " \"" + t->text + "\" is " + std::to_string(css) +
                                         " CSS px");
                }
                for (const Button* b : engine.FindObjectsOfType<Button>()) {
                    // Buttons are not asked whether they are at rest: one that is seen and
                    // interactable is held to the full size at once.
                    if (!Seen(b->gameObject()) || !b->IsInteractable()) continue;
                    ++buttons;
                    const Rect r = b->gameObject().GetComponent<RectTransform>()->ScreenRect();
                    // Either side being short is a fault. 44 CSS px are 132 device pixels at 3x
                    // and 66 at 1.5x.
                    if ((r.width / phone.ratio < 44 - 0.05f || r.height / phone.ratio < 44 - 0.05f) &&
                        faults.size() < 8)
                        faults.push_back(PathOf(b->gameObject()) + " is " + std::to_string(r.width / phone.ratio) +
                                         " x " + std::to_string(r.height / phone.ratio) + " CSS px");
                }
            };
            runner.Run(s);
            if (shown.map) std::filesystem::remove(save);
            // Both counters add up over all samples of the run, so they show that something was
            // measured, not how many different elements there were.
            EXPECT_GT(texts, 2);
            EXPECT_GT(buttons, 0);
            // An element that is too small is noted again at each sample. Sorting puts equal
            // messages side by side, which std::unique needs to drop the repeats.
            std::sort(faults.begin(), faults.end());
            faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
}

} // namespace
} // namespace tf::rendertest

namespace tf::rendertest {
namespace {

// Plays forty levels on each of the nine screens, 360 short runs, and compares the projected box
// of the held piece with the screen and with its caption.
TEST(NextPieceTest, TheNextPieceIsWhollyOnScreenAndCaptionedNextOnEveryShape)
{
    for (const Screen& screen : kScreens)
        for (int level = 1; level <= 40; ++level) {
            SCOPED_TRACE(std::string(screen.name) + ", level " + std::to_string(level));
            tenfold::Scenario s;
            std::vector<std::string> errors;
            // The seed is derived from the level, so the levels are dealt from different seeds
            // while each run can be repeated exactly.
            const std::string text = R"({"shipped_level": )" + std::to_string(level) + R"(, "seed": )" +
                                     std::to_string(level * 7) + R"(, "run_seconds": 4})";
            ASSERT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(text), Shipped(), s, errors));
            bool read = false;
            std::vector<std::string> faults;
            tenfold::ScenarioRunner runner(Shipped());
            runner.screenWidth = screen.width;
            runner.screenHeight = screen.height;
            runner.onFrame = [&](Engine& engine) {
                const auto* dealer = engine.FindObjectOfType<tenfold::CoinSpawner>();
                const Camera* camera = Camera::main();
                // Until the dealer holds a next piece the frame is passed over without setting
                // read, so later frames try again up to the end of the run at 4 s.
                if (read || engine.time() < 3.5 || !dealer || !dealer->ShapeinHold || !camera) return;
                read = true;
                const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
                Rect preview{};
                for (const Ref<tenfold::Container>& stack : dealer->ShapeinHold->allContainers) {
                    if (!stack) continue;
                    // The stack's foot and its top coin, each to the edge of its coin.
                    const Vec3 foot = stack->transform().position();
                    const float r = 0.5f * std::fabs(stack->transform().lossyScale().x);
                    // Starting at the foot gives a stack whose coins are not found a box all the
                    // same.
                    float top = foot.y;
                    for (const tenfold::Coin* coin : engine.FindObjectsOfType<tenfold::Coin>())
                        if (coin->_CurrentContainer.get() == stack.get())
                            top = std::max(top, coin->transform().position().y);
                    for (const float y : {foot.y, top + 0.2f})
                        for (const float dx : {-r, r})
                            for (const float dz : {-r, r}) {
                                // Projects the eight corners of a box around the stack, since
                                // under a camera any of them may be the outermost on screen. With
                                // the foot at the origin, r 0.5 and the top coin at height 0.8,
                                // the corners lie at x and z of -0.5 and 0.5 and at heights 0 and
                                // 1.
                                const Vec3 p = camera->WorldToScreenPoint({foot.x + dx, y, foot.z + dz});
                                // The point gets a sliver of width because Bounds takes a box of
                                // zero width for empty and would discard the first corner.
                                preview = Bounds(preview, {p.x, p.y, 0.01f, 0.01f});
                            }
                }
                if (preview.width <= 0) faults.push_back("no next piece");
                if (preview.xMin() < 0 || preview.yMin() < 0 || preview.xMax() > w || preview.yMax() > h)
                    faults.push_back("the next piece leaves the screen");
                const GameObject* caption = engine.FindObject("NextCaption");
                const Text* t = caption ? caption->GetComponent<Text>() : nullptr;
                if (!t || t->text != "Next" || !Seen(*caption)) {
                    faults.push_back("no \"Next\" caption");
                    // Ends only this callback. Since read is already true, the faults gathered so
                    // far are still reported after the run.
                    return;
                }
                const Rect c = caption->GetComponent<RectTransform>()->ScreenRect();
                if (c.xMin() < 0 || c.yMin() < 0 || c.xMax() > w || c.yMax() > h)
                    faults.push_back("the caption leaves the screen");
                // The caption may be wider than the preview; only its middle has to lie between
                // the preview's sides.
                const float middle = c.x + c.width / 2;
                if (middle < preview.xMin() || middle > preview.xMax())
                    faults.push_back("the caption is not over the preview");
                // The caption may dip into the upper half of the preview. With a preview from y
                // 100 to 200, its lower edge must be at 150 or higher.
                if (c.yMin() < preview.yMax() - 0.5f * preview.height)
                    faults.push_back("the caption covers the preview");
            };
            runner.Run(s);
            ASSERT_TRUE(read) << "no next piece was dealt";
            // Non-fatal failures, so one bad level does not keep the remaining levels and screens
            // from being checked.
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
}

} // namespace
} // namespace tf::rendertest
