// Each stack's colour is what the player sees where its top coin is drawn.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "platform/core/MeshRenderer.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/stacks/Container.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

namespace tf::rendertest {
namespace {

// Plays a scenario, captures one settled frame, and checks that the colour the rules hold for each
// stack is the one visible on its top coin. The frame and the projected rim points are gathered in
// the same callback, so both belong to the same camera and coin positions. After the run, each rim
// pixel votes for its nearest palette colour and the votes are compared with the stack's colour.
struct TopCoin {
    int color = 0;
    std::vector<Vec2> rim; // screen points on the top face's raised rim
};

// The palette colour a pixel is nearest to once brightness is set aside (lighting changes it).
int NearestColour(const std::uint8_t* px, const std::vector<tenfold::ColorData>& palette)
{
    // Dividing by the sum cancels brightness: (0.8, 0.4, 0.2) and (0.4, 0.2, 0.1) both become
    // about (0.57, 0.29, 0.14). The floor on the sum keeps a black pixel from dividing by zero.
    auto chroma = [](float r, float g, float b) {
        const float sum = std::max(r + g + b, 1e-3f);
        return Vec3{r / sum, g / sum, b / sum};
    };
    const Vec3 p = chroma(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f);
    int best = -1;
    float bestDistance = 1e9f;
    for (const tenfold::ColorData& c : palette) {
        const Vec3 q = chroma(c.col_material.r, c.col_material.g, c.col_material.b);
        const float d = Distance(p, q);
        // On a tie the earlier palette entry wins; an empty palette leaves the result at -1.
        if (d < bestDistance) {
            bestDistance = d;
            best = c.ColorNo;
        }
    }
    return best;
}

class TopCoinColourTest : public RenderTest {};

TEST_F(TopCoinColourTest, EachStacksColourShowsOnItsTopCoin)
{
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> contentErrors;
    ASSERT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, contentErrors));
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    ASSERT_TRUE(tenfold::Scenario::Load(std::string(TENFOLD_TEST_DIR) + "/scenarios/eight_colours_at_rest.json",
                                        content, scenario, errors))
        << (errors.empty() ? "" : errors[0]);

    Frame frame;
    std::vector<TopCoin> tops;
    tenfold::ScenarioRunner runner(content);
    runner.onFrame = [&](Engine& engine) {
        // The filled frame doubles as the done flag, so only the first frame at or after 3.5
        // seconds is captured.
        if (!frame.pixels.empty() || engine.time() < 3.5) return; // after the goal panel has gone
        frame = Draw(engine);
        const Camera* camera = Camera::main();
        const auto* grid = engine.FindObjectOfType<tenfold::GridManager>();
        // A failed assertion here leaves only the callback, not the test; the run carries on.
        ASSERT_TRUE(camera && grid);
        for (const Ref<tenfold::CellBase>& cell : grid->All_Tiles) {
            const tenfold::Container* stack = cell ? cell->ObjPlaced.get() : nullptr;
            if (!stack || stack->CoinsList.empty() || !stack->CoinsList.back()) continue;
            const MeshRenderer* mesh = stack->CoinsList.back()->_CoinMesh;
            ASSERT_NE(mesh, nullptr);
            TopCoin top;
            top.color = stack->CoinData.Coin_Color_Id;
            // The coin mesh's rim sits between radius 0.40 and its bevel, on top (y = 1).
            const Mat4 model = mesh->transform().LocalToWorld();
            // Sixteen points, 22.5 degrees apart; k = 4 gives about (0, 1, 0.43) in the mesh's own
            // space.
            for (int k = 0; k < 16; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / 16;
                const Vec3 s =
                    camera->WorldToScreenPoint(model.TransformPoint({0.43f * std::cos(a), 1, 0.43f * std::sin(a)}));
                top.rim.push_back({s.x, s.y});
            }
            tops.push_back(top);
        }
    };
    runner.Run(scenario);
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    ASSERT_FALSE(frame.pixels.empty()) << "the scenario ended before the frame was drawn";
    EXPECT_EQ(frame.error, static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(tops.size(), 8u);

    std::map<int, bool> seen;
    for (const TopCoin& top : tops) {
        std::map<int, int> votes;
        for (Vec2 p : top.rim)
            ++votes[NearestColour(frame.At(static_cast<int>(p.x), static_cast<int>(p.y)), content.Game.AllColorData)];
        // Up to four of the sixteen points may read as another colour. A colour without votes
        // reads as zero, since the map creates missing entries.
        EXPECT_GE(votes[top.color], 12) << "colour " << top.color << " shows on only " << votes[top.color]
                                        << " of 16 rim points of its top coin";
        seen[top.color] = true;
    }
    // Eight stacks with eight distinct ids; two stacks sharing a colour would leave seven.
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
} // namespace tf::rendertest
