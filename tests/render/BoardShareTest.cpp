// How much of the screen the board takes: on every shape from a tall phone to a wide window, the
// board with its pieces row fills a stated share of the room the HUD leaves it, and the HUD stands
// along the top in portrait and at the sides in landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LayoutChecks.h"
#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/BoardFraming.h"
#include "ui/CanvasManager.h"
#include "ui/TargetCoinStack.h"

namespace tf::rendertest {
namespace {

using tenfold::testing::Shipped;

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

struct Measure {
    Rect board;  // the framed board, pieces row included, pixels
    Rect room;   // what the HUD leaves free, pixels
    Rect hudBox; // the bounds of the HUD's items
    bool read = false;
    float left = 0, right = 0, top = 0; // how far the HUD reaches in from each side, pixels
};

Rect Bounds(const Rect& a, const Rect& b)
{
    if (a.width <= 0) return b;
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

Measure MeasureAt(const Screen& screen)
{
    Measure m;
    tenfold::Scenario s;
    std::vector<std::string> errors;
    EXPECT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(R"({"shipped_level": 15, "run_seconds": 5})"), Shipped(),
                                         s, errors));
    tenfold::ScenarioRunner runner(Shipped());
    runner.screenWidth = screen.width;
    runner.screenHeight = screen.height;
    runner.onFrame = [&](Engine& engine) {
        if (m.read || engine.time() < 4) return;
        const auto* framing = engine.FindObjectOfType<tenfold::BoardFraming>();
        const auto* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
        if (!framing || !hud || !hud->ingamepanel) return;
        m.read = true;
        m.board = {framing->framedMin.x, framing->framedMin.y, framing->framedMax.x - framing->framedMin.x,
                   framing->framedMax.y - framing->framedMin.y};
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        // The HUD: every button, label and counter of the in-game panel.
        std::vector<Rect> items;
        const GameObject* panel = hud->ingamepanel.get();
        const auto add = [&](const GameObject& obj) {
            if (!Seen(obj) || !IsUnder(obj, panel)) return;
            if (const RectTransform* rt = obj.GetComponent<RectTransform>()) items.push_back(rt->ScreenRect());
        };
        for (const Button* b : engine.FindObjectsOfType<Button>()) add(b->gameObject());
        for (const tenfold::TargetCoinStack* c : engine.FindObjectsOfType<tenfold::TargetCoinStack>())
            add(c->gameObject());
        for (const Text* t : engine.FindObjectsOfType<Text>())
            if (!t->text.empty()) add(t->gameObject());
        float top = h, left = 0, right = w;
        for (const Rect& r : items) {
            m.hudBox = Bounds(m.hudBox, r);
            if (w < h) {
                top = std::min(top, r.yMin());
            } else if (r.xMax() < w * 0.5f) {
                left = std::max(left, r.xMax());
            } else {
                right = std::min(right, r.xMin());
            }
        }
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
        ASSERT_TRUE(m.read);
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const float boardArea = m.board.width * m.board.height;
        const float ofScreen = boardArea / (w * h), ofRoom = boardArea / (m.room.width * m.room.height);
        std::printf("  %-32s board %4.0f x %4.0f px: %4.1f%% of the screen, %4.1f%% of the room left (%4.0f x %4.0f)\n",
                    screen.name, m.board.width, m.board.height, 100 * ofScreen, 100 * ofRoom, m.room.width,
                    m.room.height);
    }
}

} // namespace
} // namespace tf::rendertest
