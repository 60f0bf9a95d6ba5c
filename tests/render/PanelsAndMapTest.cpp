// What the result panels and the map put on screen: an open win or fail panel shows its body, and
// the map shows its level icons. Each element is drawn once as it is and once hidden; the pixels
// at its centre must change, and no GL error may be raised.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GlFixture.h"
#include "config/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MapIcon.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/CanvasManager.h"
#include "ui/PanelControl.h"

namespace tf::rendertest {
namespace {

// Reads a scenario from JSON text and checks it against the shipped content. It uses EXPECT
// because ASSERT needs a void function: a rejected scenario marks the test failed, yet the caller
// still gets `s` as the parser left it and goes on.
tenfold::Scenario Parse(const std::string& text)
{
    tenfold::Scenario s;
    std::vector<std::string> errors;
    EXPECT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(text), Shipped(), s, errors))
        << (errors.empty() ? "" : errors[0]);
    return s;
}

// How much the picture changes, at the most, across points of `element` when it is hidden: its
// centre and points toward its left and right edges (a panel's middle may hold a picture of its own).
int ChangeWhenHidden(Engine& engine, GameObject& element, GLenum& error)
{
    const RectTransform* rt = element.GetComponent<RectTransform>();
    // An element without a RectTransform counts as unchanged, and `error` is left untouched, so
    // callers set it to GL_NO_ERROR first.
    if (!rt) return 0;
    // The rect is read before the element is hidden, so both pictures are sampled at the same
    // pixels.
    const Rect r = rt->ScreenRect();
    const Frame shown = Draw(engine);
    // Nothing here steps the engine between the two draws, so the element's absence is what sets
    // them apart. It is switched back on afterwards because the run goes on and other elements may
    // still be measured.
    element.SetActive(false);
    const Frame hidden = Draw(engine);
    element.SetActive(true);
    // An error from the first picture wins; the second picture's is reported only when the first
    // had none.
    error = shown.error != GL_NO_ERROR ? shown.error : hidden.error;
    int most = 0;
    // The three points share the middle height. A rect at x 100 and 200 wide is sampled at x 200,
    // 130 and 270.
    for (float fx : {0.5f, 0.15f, 0.85f}) {
        const int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height / 2);
        const std::uint8_t* a = shown.At(x, y);
        const std::uint8_t* b = hidden.At(x, y);
        // Points without a pixel in either picture are skipped, so an element wholly outside gives
        // 0. The red, green and blue differences are summed, from 0 to 765: (200, 100, 50) against
        // (180, 90, 50) gives 20 + 10 + 0 = 30, which is still too little for the tests' "greater
        // than 30".
        if (a && b) most = std::max(most, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
    }
    return most;
}

class PanelsAndMapTest : public RenderTest {};

TEST_F(PanelsAndMapTest, AnOpenWinPanelShowsItsBody)
{
    // The target asks for one of colour 0, and the board and the deal hold 3 + 3 + 4 = 10 of that
    // colour, so the single move is enough to win.
    tenfold::Scenario s = Parse(R"({
        "level": { "pieces": 5, "reward": 100, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}],
                   "board": [ {"x": 2, "y": 5, "color": 0, "count": 3}, {"x": 3, "y": 5, "color": 0, "count": 3} ] },
        "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 10 })");
    // Minus one means not measured yet. A measurement gives 0 or more, which both stops the
    // callback from measuring again and lets the assertions tell a panel that never opened from
    // one that opened but drew nothing.
    int change = -1;
    GLenum error = GL_NO_ERROR;
    tenfold::ScenarioRunner runner(Shipped());
    // The callback holds the test's locals by reference and must be set before Run, which calls it
    // for its frames. The HUD and its panel may not exist in early frames, hence the null checks.
    runner.onFrame = [&](Engine& engine) {
        renderer().Observe(engine);
        const auto* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
        if (change >= 0 || !hud || !hud->Winpanel || !hud->Winpanel->is_PanelActive) return;
        GameObject* next = hud->Winpanel->NextButton.get();
        if (!next || !next->activeInHierarchy() || next->transform().localScale().x < 0.99f) return; // still popping in
        change = ChangeWhenHidden(engine, *hud->Winpanel->Container, error);
    };
    runner.Run(s);
    ASSERT_GE(change, 0) << "the win panel never opened";
    EXPECT_GT(change, 30);
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PanelsAndMapTest, AnOpenFailPanelShowsItsBody)
{
    // One cell and two pieces of different colours, neither of them the target's colour 0: the
    // board fills up with the target unmet.
    tenfold::Scenario s = Parse(R"({
        "columns": 1, "rows": 1,
        "level": { "pieces": 5, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 1, "prob": 1}] },
        "deal": [ {"col_2": [{"color": 1, "count": 1}]}, {"col_2": [{"color": 2, "count": 1}]} ],
        "moves": [0, 0], "run_seconds": 10 })");
    int change = -1;
    GLenum error = GL_NO_ERROR;
    // Engine time of the first frame on which the panel was active; negative until then.
    double openedAt = -1;
    tenfold::ScenarioRunner runner(Shipped());
    runner.onFrame = [&](Engine& engine) {
        renderer().Observe(engine);
        const auto* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
        if (change >= 0 || !hud || !hud->FailPanel || !hud->FailPanel->is_PanelActive) return;
        if (openedAt < 0) openedAt = engine.time();
        // Measured by time, not by a button's scale as for the win panel. A panel first seen at
        // 4.0 is measured from 7.0 on, so the run must last at least three seconds beyond the
        // opening or `change` stays at -1.
        if (engine.time() < openedAt + 3) return; // its pop-in has played
        change = ChangeWhenHidden(engine, *hud->FailPanel->Container2, error);
    };
    runner.Run(s);
    ASSERT_GE(change, 0) << "the fail panel never opened";
    EXPECT_GT(change, 30);
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PanelsAndMapTest, TheMapShowsItsIcons)
{
    // A returning player on level 3 arrives at the map.
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("tenfold-map-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the runner starts. The process id in its name keeps test processes running
    // side by side from sharing a save.
    std::ofstream(save) << R"({"version": 1, "entries": {
        "DataLevelNo": {"type": "int", "value": 3}, "DataLevelShowNo": {"type": "int", "value": 3},
        "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 2}}})";
    tenfold::Scenario s = Parse(R"({"start": "boot", "run_seconds": 4})");
    s.savePath = save.string();
    // Icons whose centre is on the screen, and those among them whose hiding changes the picture.
    // Counting both tells a map that is scrolled away from icons that do not draw.
    int shownIcons = 0, iconsOnScreen = 0;
    bool drawn = false;
    GLenum error = GL_NO_ERROR;
    tenfold::ScenarioRunner runner(Shipped());
    runner.onFrame = [&](Engine& engine) {
        renderer().Observe(engine);
        if (drawn || engine.time() < 3.5) return;
        // Set before the loop, so the icons are measured on one frame only, even if none is found.
        drawn = true;
        const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
        for (tenfold::MapIcon* icon : engine.FindObjectsOfType<tenfold::MapIcon>()) {
            GameObject* circle = icon->CircleObject.get();
            const RectTransform* rt = circle ? circle->GetComponent<RectTransform>() : nullptr;
            if (!rt) continue;
            const Rect r = rt->ScreenRect();
            const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            // Only the centre has to be on the screen; an icon cut by the edge still counts.
            if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
            ++iconsOnScreen;
            GLenum e = GL_NO_ERROR;
            if (ChangeWhenHidden(engine, *circle, e) > 30) ++shownIcons;
            // A clean icon does not wipe out an error that an earlier one raised.
            if (e != GL_NO_ERROR) error = e;
        }
    };
    runner.Run(s);
    // Removed before the assertions, since a failing ASSERT leaves the function at once and would
    // leave the file behind.
    std::filesystem::remove(save);
    ASSERT_TRUE(drawn);
    // An icon may sit under the top bar or the Play button at the edges of the view.
    EXPECT_GE(iconsOnScreen, 3);
    EXPECT_GE(shownIcons, 3);
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace tf::rendertest

namespace tf::rendertest {
namespace {

TEST_F(PanelsAndMapTest, AfterAWonLevelTheMapsConfettiIsSeen)
{
    // Back from a won level 3: the map lights level 4 with confetti.
    UseGameSprites(Shipped());
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("tenfold-confetti-" + std::to_string(::getpid()) + ".json");
    std::ofstream(save) << R"({"version": 1, "entries": {
        "DataLevelNo": {"type": "int", "value": 4}, "DataLevelShowNo": {"type": "int", "value": 4},
        "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 0}}})";
    tenfold::Scenario s = Parse(R"({"start": "boot", "run_seconds": 5})");
    s.savePath = save.string();
    int mostConfetti = 0;
    double litAt = -1;
    tenfold::ScenarioRunner runner(Shipped());
    runner.onFrame = [&](Engine& engine) {
        renderer().Observe(engine);
        // The log line is searched for only until it first appears; that frame's time starts the
        // window in which pictures are taken.
        if (litAt < 0 && engine.log().Contains("Current Visual - Update")) litAt = engine.time();
        // Every sixth frame within 0.6 seconds of the lighting is drawn and counted, which catches
        // a short burst without reading back each frame.
        if (litAt < 0 || engine.time() > litAt + 0.6 || engine.frameCount() % 6 != 0) return;
        // The confetti's pink and sky blue are colours the map has nowhere else.
        const Frame f = Draw(engine);
        int confetti = 0;
        // Every second pixel in both directions is looked at, so a count of 100 stands for about
        // 400 pixels.
        for (int y = 0; y < f.height; y += 2)
            for (int x = 0; x < f.width; x += 2) {
                const std::uint8_t* p = f.At(x, y);
                // (230, 90, 110) counts as pink; the lower bound on blue keeps out a plain red
                // such as (230, 40, 20).
                const bool pink = p[0] > 200 && p[1] < 130 && p[2] < 130 && p[2] > 50;
                // (80, 160, 240) counts as sky blue; a pale (200, 220, 255) fails on its red.
                const bool sky = p[2] > 200 && p[0] < 120 && p[1] > 120 && p[1] < 190;
                if (pink || sky) ++confetti;
            }
        // The best single frame counts, so frames before or after the burst do no harm.
        mostConfetti = std::max(mostConfetti, confetti);
    };
    runner.Run(s);
    std::filesystem::remove(save);
    ASSERT_GE(litAt, 0) << "the current level was never lit";
    EXPECT_GT(mostConfetti, 100) << "no frame shows the confetti";
}

} // namespace
} // namespace tf::rendertest

namespace tf::rendertest {
namespace {

Rect RectOfObject(const GameObject* obj)
{
    // A missing object, or one without a RectTransform, gives a default Rect; the coin check below
    // takes a width of 0 or less as "not there".
    const RectTransform* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : Rect{};
}

bool Overlaps(const Rect& a, const Rect& b)
{
    // Both comparisons are strict, so rects that only touch do not overlap: 0 to 10 and 10 to 20
    // give 10 > 10, which is false. A rect without size overlaps nothing either.
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin());
}

// Only rects are read and nothing is drawn, so this test does without the GL fixture. Each screen
// gets a run of its own with a freshly written save.
TEST(MapLayoutTest, TheCurrentLevelShowsBelowTheHeaderWithItsPathBadgeAndLockApartAndACoinByTheTotal)
{
    // A returning player on level 9, a hard level, with level 10 locked above it.
    struct Screen {
        const char* name;
        int width, height;
    };
    for (const Screen& screen : {Screen{"phone", 1170, 2532}, Screen{"phone landscape", 2532, 1170},
                                 Screen{"tablet", 1536, 2048}, Screen{"desktop", 1280, 720}}) {
        SCOPED_TRACE(screen.name);
        const std::filesystem::path save =
            std::filesystem::temp_directory_path() / ("tenfold-maplayout-" + std::to_string(::getpid()) + ".json");
        std::ofstream(save) << R"({"version": 1, "entries": {
            "DataLevelNo": {"type": "int", "value": 9}, "DataLevelShowNo": {"type": "int", "value": 9},
            "DataOnboardingStatus": {"type": "bool", "value": true}, "DataHomeStatus": {"type": "int", "value": 2},
            "DataTotalCoins": {"type": "int", "value": 340}}})";
        tenfold::Scenario s = Parse(R"({"start": "boot", "run_seconds": 5})");
        s.savePath = save.string();
        bool read = false;
        // Faults are gathered inside the callback and reported after the run, so one bad spot does
        // not hide the others.
        std::vector<std::string> faults;
        int steps = 0, badges = 0;
        tenfold::ScenarioRunner runner(Shipped());
        // The size has to be set before Run for the interface to be laid out for it.
        runner.screenWidth = screen.width;
        runner.screenHeight = screen.height;
        runner.onFrame = [&](Engine& engine) {
            if (read || engine.time() < 4.5) return;
            read = true;
            const Rect bar = RectOfObject(engine.FindObject("TopBar"));
            const Rect play = RectOfObject(engine.FindObject("PlayButton"));
            const Rect coin = RectOfObject(engine.FindObject("CoinIcon"));
            const Rect total = RectOfObject(engine.FindObject("CoinsText"));
            if (coin.width <= 0) faults.push_back("no coin by the total");
            // The second condition also catches a coin above or below the total, which overlaps
            // nothing but does not end where the total begins. One pixel of slack is allowed
            // there.
            if (Overlaps(coin, total) || coin.xMax() > total.xMin() + 1)
                faults.push_back("the coin is not beside the total");
            // Filled for all the icons before any step is checked, because a step belonging to one
            // icon may lie on another's circle.
            std::vector<Rect> circles;
            for (tenfold::MapIcon* icon : engine.FindObjectsOfType<tenfold::MapIcon>()) {
                const Rect circle = RectOfObject(icon->CircleObject.get());
                circles.push_back(circle);
                if (icon->IconData.isCurrent) {
                    if (Overlaps(circle, bar)) faults.push_back("the header covers the current level");
                    if (Overlaps(circle, play)) faults.push_back("the Play button covers the current level");
                    if (circle.yMin() < 0 || circle.yMax() > static_cast<float>(screen.height))
                        faults.push_back("the current level is off screen");
                }
                GameObject* badge = icon->HardBadge.get();
                GameObject* lock = icon->Lock_Icon.get();
                if (badge && badge->activeInHierarchy()) {
                    // Counted even when the icon has no lock showing, so the test can tell that a
                    // hard level was there to check.
                    ++badges;
                    if (lock && lock->activeInHierarchy() && Overlaps(RectOfObject(badge), RectOfObject(lock)))
                        faults.push_back("the HARD badge of level " + std::to_string(icon->LevelNo) +
                                         " covers its lock");
                }
            }
            std::vector<const GameObject*> path;
            // Steps are direct children of an icon, found by name.
            for (tenfold::MapIcon* icon : engine.FindObjectsOfType<tenfold::MapIcon>())
                for (const Transform* t : icon->transform().children())
                    if (t->gameObject().name == "PathStep") path.push_back(&t->gameObject());
            for (const GameObject* obj : path) {
                ++steps;
                const Rect r = RectOfObject(obj);
                for (const Rect& c : circles)
                    if (Overlaps(r, c)) {
                        faults.push_back("a step of the path lies on an icon");
                        break;
                    }
            }
        };
        runner.Run(s);
        std::filesystem::remove(save);
        ASSERT_TRUE(read);
        EXPECT_GT(badges, 0) << "no hard level shown";
        EXPECT_GE(steps, 3 * 20) << "a path of steps joins the icons";
        // Sorted first because unique drops only neighbouring repeats; many steps can raise the
        // same message.
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
}

} // namespace
} // namespace tf::rendertest
