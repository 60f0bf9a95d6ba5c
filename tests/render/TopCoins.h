// Plays a scenario of the render tests' own and draws its board once the goal panel has gone,
// handing over each placed stack's top coin as it stood in that frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

using TopCoinVisit = std::function<void(const Camera&, const tenfold::Container&, const MeshRenderer&)>;

// The shipped content, or a failed assertion.
inline tenfold::GameContent ShippedContent()
{
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    EXPECT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors));
    return content;
}

// The frame drawn 3.5 s in (empty when the scenario did not get there); `visit` sees each top coin.
inline Frame DrawTopCoins(const tenfold::GameContent& content, const std::string& scenarioFile, int width, int height,
                          const TopCoinVisit& visit)
{
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    EXPECT_TRUE(tenfold::Scenario::Load(std::string(TENFOLD_TEST_DIR) + "/scenarios/" + scenarioFile, content, scenario,
                                        errors))
        << (errors.empty() ? "" : errors[0]);
    Frame frame;
    tenfold::ScenarioRunner runner(content);
    runner.screenWidth = width;
    runner.screenHeight = height;
    runner.onFrame = [&](Engine& engine) {
        if (!frame.pixels.empty() || engine.time() < 3.5) return; // after the goal panel has gone
        frame = Draw(engine);
        const Camera* camera = Camera::main();
        const auto* grid = engine.FindObjectOfType<tenfold::GridManager>();
        EXPECT_TRUE(camera && grid);
        if (!camera || !grid) return;
        for (const Ref<tenfold::CellBase>& cell : grid->All_Tiles) {
            const tenfold::Container* stack = cell ? cell->ObjPlaced.get() : nullptr;
            if (!stack || stack->CoinsList.empty() || !stack->CoinsList.back()) continue;
            const MeshRenderer* mesh = stack->CoinsList.back()->_CoinMesh;
            EXPECT_NE(mesh, nullptr);
            if (mesh) visit(*camera, *stack, *mesh);
        }
    };
    runner.Run(scenario);
    EXPECT_TRUE(runner.error().empty()) << runner.error();
    EXPECT_FALSE(frame.pixels.empty()) << "the scenario ended before the frame was drawn";
    return frame;
}

} // namespace tf::rendertest
