// The whole scene graph draws without GL errors, and a full board stays within its draw calls.
#include <string>
#include <vector>

#include "GlFixture.h"
#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

namespace tf::rendertest {
namespace {

class SceneRenderTest : public RenderTest {};

TEST_F(SceneRenderTest, EveryMeshSpriteEffectAndLabelDrawsWithoutAGlError)
{
    // The scene is put together by hand, without a scenario, so that it can hold names no level
    // would use and show that they draw without a GL error as well.
    Engine engine;
    engine.input().SetScreenSize(540, 960);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->transform().SetPosition({0, 11.5f, -8.5f});
    cam->transform().SetEulerAngles({52, 0, 0});
    cam->AddComponent<Camera>();

    // Every mesh the library knows and one it does not, each with a symbol and a label.
    std::vector<std::string> meshes = renderer().meshes().Names();
    // An unknown name has to get through the renderer like the known ones.
    meshes.push_back("no_such_mesh");
    const std::vector<std::string> symbols = SpritePainter::SymbolNames();
    for (size_t i = 0; i < meshes.size(); ++i) {
        GameObject* obj = engine.CreateObject(meshes[i]);
        // Lays the objects out four to a row: number 5 lands at x = -0.5, z = 1.
        obj->transform().SetPosition({static_cast<float>(i % 4) - 1.5f, 0, static_cast<float>(i / 4)});
        // Every third object, from the first on, is half transparent, so both opaque and blended
        // meshes are drawn. The symbols start over when there are more meshes than symbols.
        auto* r = obj->AddComponent<MeshRenderer>(
            meshes[i], Material{"m", 0.3f, 0.6f, 0.9f, i % 3 ? 1.0f : 0.5f, symbols[i % symbols.size()]});
        r->label = std::to_string(i);
        r->labelVisible = true;
    }
    for (const char* effect : {"sparks", "smoke", "confetti", "stars", "no_such_effect"}) {
        auto* e = engine.CreateObject(effect)->AddComponent<ParticleEffect>(effect, true);
        e->SetStartColor({"c", 1, 0.5f, 0.2f, 1, {}});
    }
    // A trail needs movement to have any length; the frame loop below carries this object along.
    GameObject* flyer = engine.CreateObject("flyer");
    auto* trail = flyer->AddComponent<TrailRenderer>();
    trail->emitting = true;
    trail->material = {"trail", 1, 0.8f, 0.3f, 0.8f, {}};
    engine.CreateObject("world label")->AddComponent<Text>("12");

    Canvas* canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
    std::vector<std::string> sprites = {"", "panel", "button", "pill", "frame", "glow", "shadow", "no_such_sprite"};
    for (const std::string& s : SpritePainter::SymbolNames()) sprites.push_back(s);
    for (const std::string& s : SpritePainter::PictureNames()) sprites.push_back(s);
    GameObject* masked = engine.CreateObject("masked", &canvas->transform());
    auto* maskRect = masked->AddComponent<RectTransform>();
    maskRect->sizeDelta = {900, 900};
    // The mask and the fading group sit on the parent, so each image and label below is drawn
    // through both.
    maskRect->mask = true;
    masked->AddComponent<AlphaGroup>()->SetAlpha(0.8f);
    for (size_t i = 0; i < sprites.size(); ++i) {
        GameObject* obj = engine.CreateObject("image " + sprites[i], &masked->transform());
        auto* rt = obj->AddComponent<RectTransform>();
        rt->sizeDelta = {120, 120};
        // Six to a row and 140 apart, which leaves gaps of 20 between images of 120: number 7 goes
        // to (-260, -260).
        rt->SetAnchoredPosition({-400 + 140.0f * static_cast<float>(i % 6), -400 + 140.0f * static_cast<float>(i / 6)});
        auto* image = obj->AddComponent<Image>(sprites[i]);
        // The method repeats every three images and the amount every two, so the first six already
        // pair each method value with both a partial and a full fill.
        image->fillMethod = static_cast<Image::FillMethod>(i % 3);
        image->SetFillAmount(i % 2 ? 1.0f : 0.6f);
        // The escaped bytes are UTF-8, which takes the text past plain ASCII.
        obj->AddComponent<Text>("Tenfold " + std::to_string(i) + " \xC3\x97 \xE2\x98\x85");
    }

    for (int f = 0; f < 12; ++f) {
        // Moves before the step, so the trail has a new point to take up: from x = -2 in the first
        // frame to 2.4 in the last.
        flyer->transform().SetPosition({-2 + 0.4f * static_cast<float>(f), 1, 2});
        engine.Step(1.0f / 30);
        const Frame frame = Draw(engine);
        ASSERT_EQ(frame.error, static_cast<GLenum>(GL_NO_ERROR)) << "frame " << f;
        EXPECT_GT(frame.stats.drawCalls, 0);
    }
}

TEST_F(SceneRenderTest, AFullBoardOfNineCoinStacksDrawsInAtMostFiftyDrawCalls)
{
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> contentErrors;
    ASSERT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, contentErrors));
    // Neighbours never share a colour, so nothing merges.
    nlohmann::json board = nlohmann::json::array();
    // A step in x changes the colour by 1 and a step in y by 2, and neither is a multiple of 8:
    // (0,0), (1,0) and (0,1) get 0, 1 and 2.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) board.push_back({{"x", x}, {"y", y}, {"color", (x + 2 * y) % 8}, {"count", 9}});
    // No moves are played, so the board stays as it was set up until the picture is taken shortly
    // before the end at 3.5 seconds.
    const nlohmann::json doc = {{"level",
                                 {{"pieces", 5},
                                  {"targets", {{{"color", 0}, {"count", 1}}}},
                                  {"allowed", {{{"color", 0}, {"prob", 1.0}}}},
                                  {"board", board}}},
                                {"moves", nlohmann::json::array()},
                                {"run_seconds", 3.5}};
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    ASSERT_TRUE(tenfold::Scenario::Parse(doc, content, scenario, errors)) << (errors.empty() ? "" : errors[0]);

    Frame frame;
    int coins = 0;
    tenfold::ScenarioRunner runner(content);
    runner.onFrame = [&](Engine& engine) {
        // The filled frame doubles as the mark that the work is done, so the coins are counted
        // once.
        if (!frame.pixels.empty() || engine.time() < 3.4) return; // after the goal panel has gone
        frame = Draw(engine);
        for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) coins += r->mesh == "coin";
    };
    runner.Run(scenario);
    // Checked ahead of the picture, so that a failed run reports its own reason rather than a
    // missing frame.
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_EQ(frame.error, static_cast<GLenum>(GL_NO_ERROR));
    // 36 stacks of nine make 324 coins; coins elsewhere in the scene may add to that.
    EXPECT_GE(coins, 36 * 9);
    // Fifty calls for at least 324 coins can only be kept when coins share calls; one call each
    // would be over six times too many.
    EXPECT_LE(frame.stats.drawCalls, 50) << frame.stats.vertices << " vertices";
}

} // namespace
} // namespace tf::rendertest
