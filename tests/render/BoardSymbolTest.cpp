// Colour is never the only cue on the board: every stack's symbol shows on the near half of its
// top coin's face, in an ink that stands out from the coin, at a portrait and a landscape size.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "TopCoins.h"

namespace tf::rendertest {
namespace {

// The coin mesh's top face: radius 0.38 at height 0.955; the symbol's square on its near half.
constexpr float kFaceY = 0.955f;
constexpr float kFace = 0.38f;
constexpr float kHalf = 0.5f * kFace;
constexpr float kCentreZ = -0.5f * kFace;

float Difference(const std::uint8_t* a, const float* b)
{
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dr * dr + dg * dg + db * db);
}

struct Top {
    int color = 0;
    std::vector<Vec2> face;   // points of the face beside the symbol
    std::vector<Vec2> symbol; // a grid over the symbol's square
};

class BoardSymbolTest : public RenderTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BoardSymbolTest, EveryStacksSymbolShowsOnItsTopFace)
{
    const auto [width, height] = GetParam();
    std::vector<Top> tops;
    const Frame frame =
        DrawTopCoins(ShippedContent(), "full_board_symbols.json", width, height,
                     [&](const Camera& camera, const tenfold::Container& stack, const MeshRenderer& mesh) {
                         const Mat4 model = mesh.transform().LocalToWorld();
                         const auto screen = [&](float x, float z) {
                             const Vec3 s = camera.WorldToScreenPoint(model.TransformPoint({x, kFaceY, z}));
                             return Vec2{s.x, s.y};
                         };
                         Top top;
                         top.color = stack.CoinData.Coin_Color_Id;
                         for (const float x : {-0.32f, 0.32f}) top.face.push_back(screen(x, -0.1f));
                         for (int i = 0; i < 9; ++i)
                             for (int j = 0; j < 9; ++j)
                                 top.symbol.push_back(screen(-kHalf + kHalf * 2 * static_cast<float>(i) / 8,
                                                             kCentreZ - kHalf + kHalf * 2 * static_cast<float>(j) / 8));
                         tops.push_back(top);
                     });
    ASSERT_FALSE(frame.pixels.empty());
    ASSERT_EQ(tops.size(), 36u) << "a full board";

    for (const Top& top : tops) {
        float face[3] = {0, 0, 0};
        for (Vec2 p : top.face) {
            const std::uint8_t* px = frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
            for (int k = 0; k < 3; ++k) face[k] += px[k] / static_cast<float>(top.face.size());
        }
        int marked = 0;
        for (Vec2 p : top.symbol)
            if (Difference(frame.At(static_cast<int>(p.x), static_cast<int>(p.y)), face) > 90) ++marked;
        // A symbol's strokes cover part of its square; a faint or hidden one leaves it the face's.
        EXPECT_GE(marked, 8) << "colour " << top.color << ": only " << marked
                             << " of 81 points of the symbol's square stand out from the face";
    }
}

std::string SizeName(const ::testing::TestParamInfo<std::pair<int, int>>& size)
{
    return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSymbolTest,
                         ::testing::Values(std::pair<int, int>{1080, 1920}, std::pair<int, int>{1920, 1080}), SizeName);

} // namespace
} // namespace tf::rendertest
