// Targets must read without telling colours apart: drawn in greyscale, every colour's target icon
// differs from every other's (each carries its colour's symbol), and the any-colour target has a
// look of its own.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "config/ContentLoader.h"
#include "config/GameContent.h"
#include "platform/core/GameObject.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/TargetCoinStack.h"
#include "ui/TargetCounterTemplate.h"

namespace tf::rendertest {
namespace {

class TargetIconTest : public RenderTest {};

TEST_F(TargetIconTest, EveryColoursTargetIconDiffersFromEveryOtherInGreyscale)
{
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    ASSERT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors));
    UseGameSprites(content);
    std::vector<tenfold::ColorData> colours = content.Game.AllColorData;
    tenfold::ColorData any;
    any.ColorNo = tenfold::kAnyColor;
    any.UiStackImage = "stack_any";
    colours.push_back(any);

    // One icon after another in the same place, each drawn alone and read as grey levels.
    constexpr int kSide = 200;
    constexpr float kIconArea = 140 * 170;
    HeadlessHost host(1.0f / 60, kSide, kSide);
    Engine& engine = host.engine();
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = {kSide, kSide};
    std::vector<std::vector<float>> greys;
    for (const tenfold::ColorData& colour : colours) {
        GameObject* icon = engine.Instantiate(tenfold::MakeTargetCounterTemplate(), {kSide / 2.0f, kSide / 2.0f, 0}, {},
                                              &root->transform());
        auto* counter = icon->GetComponent<tenfold::TargetCoinStack>();
        ASSERT_NE(counter, nullptr);
        tenfold::TargetCoinData target;
        target.CoinTypeNeeded = colour;
        target.Count = 3;
        counter->InitTarget(target, nullptr);
        host.Step();
        const Frame f = Draw(engine);
        if (std::getenv("ICON_DEBUG"))
            Screenshot::WritePng("/tmp/h15s/icon" + std::to_string(colour.ColorNo) + ".png", kSide, kSide, f.pixels);
        std::vector<float> grey;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const std::uint8_t* p = f.At(x, y);
                grey.push_back(0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]);
            }
        greys.push_back(grey);
        Destroy(icon);
        host.Step();
    }

    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) {
            // The share of the icon's pixels whose grey level differs clearly between the two: at
            // least a blob of some 17 x 17 pixels, a symbol's worth of difference.
            int differing = 0;
            for (size_t i = 0; i < greys[a].size(); ++i)
                if (std::fabs(greys[a][i] - greys[b][i]) > 40) ++differing;
            const float share = static_cast<float>(differing) / kIconArea;
            EXPECT_GT(share, 0.012f) << "colour " << colours[a].ColorNo << " and colour " << colours[b].ColorNo
                                     << " look alike in grey: " << share * 100 << "% of pixels differ";
        }
}

} // namespace
} // namespace tf::rendertest
