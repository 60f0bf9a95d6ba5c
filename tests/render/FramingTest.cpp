// The board's framing on phones, tablets and a landscape desktop: the whole board on screen,
// never cut at the sides on tall phones, down toward the bottom rather than leaving the lower
// third empty, and never stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Camera.h"
#include "platform/core/MeshRenderer.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/TargetCoinStack.h"

namespace tf::rendertest {
namespace {

struct Screen {
    const char* name;
    int width, height;
};

struct BoardOnScreen {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    float nearTileAspect = 0; // projected width over height of the nearest middle tile
};

BoardOnScreen Frame(const Screen& s)
{
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    EXPECT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors));
    AssetRegistry::ResetAll();
    AssetRegistry::Bool(tenfold::kOnboardingStatusAsset).Set(true);
    HeadlessHost host(1.0f / 60, s.width, s.height);
    tenfold::RegisterGameScenes(host.engine(), content);
    host.engine().LoadSceneNow(tenfold::kGameSceneIndex);
    host.Step();

    BoardOnScreen out;
    const Camera* camera = Camera::main();
    const auto* grid = host.engine().FindObjectOfType<tenfold::GridManager>();
    EXPECT_TRUE(camera && grid);
    if (!camera || !grid) return out;
    for (const Ref<tenfold::CellBase>& cell : grid->All_Tiles) {
        const Mat4 m = cell->_sp->transform().LocalToWorld();
        std::vector<Vec3> corners;
        for (Vec3 c : {Vec3{-0.5f, 0, -0.5f}, Vec3{0.5f, 0, -0.5f}, Vec3{0.5f, 0, 0.5f}, Vec3{-0.5f, 0, 0.5f}})
            corners.push_back(camera->WorldToScreenPoint(m.TransformPoint(c)));
        for (const Vec3& p : corners) {
            out.left = std::min(out.left, p.x);
            out.right = std::max(out.right, p.x);
            out.bottom = std::min(out.bottom, p.y);
            out.top = std::max(out.top, p.y);
        }
        const tenfold::GridCoordinate at = cell->CellCoordinates();
        if (at.x == 2 && at.y == 0) out.nearTileAspect = (corners[1].x - corners[0].x) / (corners[3].y - corners[0].y);
    }
    return out;
}

TEST(FramingTest, TheBoardFitsTheScreenWithoutStretchingOnEveryShape)
{
    const Screen screens[] = {{"reference phone", 1080, 1920}, {"tall phone", 1080, 2340},
                              {"small phone", 720, 1280},      {"half-size phone", 540, 960},
                              {"tablet", 1536, 2048},          {"desktop, landscape", 1920, 1080}};
    float aspect = 0;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const BoardOnScreen b = Frame(s);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        EXPECT_GE(b.left, 0.02f * w);
        EXPECT_LE(b.right, 0.98f * w);
        EXPECT_GE(b.bottom, 0.15f * h) << "room below the board for the piece in play";
        EXPECT_LE(b.bottom, 0.33f * h) << "the board comes down into the lower third";
        EXPECT_LE(b.top, 0.8f * h) << "the board runs up under the top of the screen";
        EXPECT_NEAR((b.left + b.right) / 2, w / 2, 0.01f * w) << "centred across";
        if (aspect == 0) aspect = b.nearTileAspect;
        EXPECT_NEAR(b.nearTileAspect, aspect, 0.01f * aspect) << "a tile changes shape with the screen";
    }
}

bool InAPiece(const tenfold::Container& stack)
{
    for (const Transform* t = stack.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<tenfold::PieceController>()) return true;
    return false;
}

// Where the coins of a ten completed on the back row are seen on a screen of that size: two reds
// of three on the back row and a red four shot between them. `seconds` limits the following to
// the first part of the flight.
struct TenOnScreen {
    int frames = 0;
    float left = 1e9f, right = -1e9f, lowest = 1e9f, highest = -1e9f;
    // The HUD's labels (level, coins, pieces, undo, settings) a coin of the ten passed over.
    std::set<std::string> labelsCrossed;
};

// The HUD's own labels, not the counters the ten flies to.
std::vector<std::pair<std::string, Rect>> HudLabels(Engine& engine)
{
    std::vector<std::pair<std::string, Rect>> out;
    for (const Text* t : engine.FindObjectsOfType<Text>()) {
        const GameObject& obj = t->gameObject();
        if (t->text.empty() || !obj.activeInHierarchy() || !Canvas::RootOf(obj)) continue;
        bool onCounter = false;
        for (const Transform* p = &obj.transform(); p; p = p->parent())
            if (p->gameObject().GetComponent<tenfold::TargetCoinStack>()) onCounter = true;
        const RectTransform* rt = obj.GetComponent<RectTransform>();
        if (onCounter || !rt || obj.name == "NextCaption") continue;
        if (AlphaGroup::EffectiveAlpha(obj) < 0.5f) continue;
        const Rect r = rt->ScreenRect();
        if (r.width > 0 && r.height > 0 && r.width < 0.9f * engine.input().screenWidth()) out.push_back({obj.name, r});
    }
    return out;
}

TenOnScreen FollowTheTen(const Screen& screen, double seconds)
{
    TenOnScreen seen;
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    EXPECT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors));
    std::vector<std::string> parseErrors;
    tenfold::Scenario s;
    EXPECT_TRUE(tenfold::Scenario::Parse(nlohmann::json::parse(R"({
        "level": { "pieces": 8, "targets": [{"color": 0, "count": 2}], "allowed": [{"color": 1, "prob": 1}],
                   "board": [ {"x": 1, "y": 5, "color": 0, "count": 3}, {"x": 2, "y": 5, "color": 0, "count": 3} ] },
        "deal": [ {"col_2": [{"color": 0, "count": 4}]} ], "moves": [2], "run_seconds": 7 })"),
                                         content, s, parseErrors));
    double flightStart = -1;
    tenfold::ScenarioRunner runner(content);
    runner.screenWidth = screen.width;
    runner.screenHeight = screen.height;
    runner.onFrame = [&](Engine& engine) {
        const auto* grid = engine.FindObjectOfType<tenfold::GridManager>();
        const Camera* camera = Camera::main();
        if (!grid || !camera || !grid->TargetsMoving()) return;
        if (flightStart < 0) flightStart = engine.time();
        if (engine.time() > flightStart + seconds) return;
        ++seen.frames;
        const std::vector<std::pair<std::string, Rect>> labels = HudLabels(engine);
        // Every coin but those of the pieces (the next one slides in from the side): the ten on
        // its way among them.
        for (const tenfold::Coin* coin : engine.FindObjectsOfType<tenfold::Coin>()) {
            const tenfold::Container* stack = coin->_CurrentContainer.get();
            if (stack && InAPiece(*stack)) continue;
            const Vec3 p = camera->WorldToScreenPoint(coin->transform().position());
            seen.left = std::min(seen.left, p.x);
            seen.right = std::max(seen.right, p.x);
            seen.lowest = std::min(seen.lowest, p.y);
            seen.highest = std::max(seen.highest, p.y);
            for (const auto& [name, r] : labels)
                if (p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax())
                    seen.labelsCrossed.insert(name);
        }
    };
    runner.Run(s);
    return seen;
}

TEST(FramingTest, ACompletedTenRisesFromTheBackRowWithoutLeavingTheScreen)
{
    // The rise, before the flight toward the counter begins: the ten grows below the top.
    for (const Screen& screen : {Screen{"tall phone", 1080, 2340}, Screen{"desktop, landscape", 1920, 1080}}) {
        SCOPED_TRACE(screen.name);
        const TenOnScreen seen = FollowTheTen(screen, 0.25);
        ASSERT_GT(seen.frames, 0) << "no ten flew";
        ASSERT_LT(seen.lowest, seen.highest) << "no coin of the ten was followed";
        EXPECT_GE(seen.lowest, 0);
        EXPECT_LE(seen.highest, static_cast<float>(screen.height)) << "the ten rises off the top";
    }
}

TEST(FramingTest, ACompletedTenFliesToItsCounterOnScreenFromStartToEnd)
{
    // Followed until it reaches its counter: its path bends toward the counter without leaving
    // the screen at the side or the top, and passes over none of the HUD's labels.
    const Screen screens[] = {
        {"tall phone", 1080, 2340},          {"reference phone", 1080, 1920}, {"tablet", 1536, 2048},
        {"desktop, landscape", 1920, 1080},  {"small phone", 540, 960},       {"phone 390x844 at 3x", 1170, 2532},
        {"small desktop window", 1280, 720}, {"phone landscape", 2532, 1170}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const TenOnScreen seen = FollowTheTen(screen, 60);
        ASSERT_GT(seen.frames, 10) << "no ten flew";
        EXPECT_GE(seen.left, 0) << "the path bends off the left of the screen";
        EXPECT_LE(seen.right, static_cast<float>(screen.width));
        EXPECT_LE(seen.highest, static_cast<float>(screen.height)) << "the ten leaves by the top";
        for (const std::string& name : seen.labelsCrossed) ADD_FAILURE() << "the ten flies over the HUD's " << name;
    }
}

} // namespace
} // namespace tf::rendertest
