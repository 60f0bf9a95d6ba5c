// The glyph atlas baked at build time holds every glyph the interface writes with, and text
// measures and wraps by it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextureAtlas.h"

namespace tf::rendertest {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    TextureAtlas atlas{1024};
    FontAtlas font{atlas};
};

TEST_F(FontAtlasTest, EveryPrintableCharacterHasAnInkedGlyphInsideTheAtlas)
{
    ASSERT_TRUE(font.placed());
    std::u32string extras = U"\u00D7\u2026\u2713\u2605";
    std::u32string wanted;
    for (char32_t c = 32; c < 127; ++c) wanted += c;
    wanted += extras;
    const std::vector<unsigned char> distances = FontAtlas::BakedDistances();
    for (char32_t cp : wanted) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        ASSERT_TRUE(font.Has(cp));
        const BakedGlyph& g = font.Glyph(cp);
        EXPECT_EQ(static_cast<char32_t>(g.codepoint), cp);
        EXPECT_GT(g.advance, 0);
        if (cp == ' ') continue;
        ASSERT_GT(g.w, 0);
        ASSERT_GT(g.h, 0);
        ASSERT_LE(g.x + g.w, kBakedFont.atlasWidth);
        ASSERT_LE(g.y + g.h, kBakedFont.atlasHeight);
        // Inside the outline somewhere, and the distance band fades out before the glyph's edge.
        int inked = 0, edge = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const int d = distances[static_cast<size_t>((g.y + y) * kBakedFont.atlasWidth + g.x + x)];
                if (d > kBakedFont.onEdge) ++inked;
                if ((x == 0 || y == 0 || x == g.w - 1 || y == g.h - 1) && d >= kBakedFont.onEdge) ++edge;
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(edge, 0) << "the glyph is cut off at its cell's edge";
    }
}

// A build may send the Cyrillic glyphs apart: they lie on rows of their own, below every other
// glyph, and unpack there like the rest.
TEST_F(FontAtlasTest, CyrillicGlyphsLieBelowEveryOtherAndAreInked)
{
    const std::vector<unsigned char> distances = FontAtlas::BakedDistances();
    int cyrillic = 0;
    for (int i = 0; i < kBakedFont.glyphCount; ++i) {
        const BakedGlyph& g = kBakedGlyphs[i];
        if (g.w == 0) continue;
        SCOPED_TRACE(g.codepoint);
        const bool later = g.codepoint >= 0x400 && g.codepoint < 0x530;
        if (later) {
            ++cyrillic;
            EXPECT_GE(g.y, kBakedLaterRow);
        } else {
            EXPECT_LE(g.y + g.h, kBakedLaterRow);
        }
        int inked = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                inked +=
                    distances[static_cast<size_t>((g.y + y) * kBakedFont.atlasWidth + g.x + x)] > kBakedFont.onEdge;
        EXPECT_GT(inked, 0);
    }
    EXPECT_GT(cyrillic, 20) << "the Russian texts' letters are baked";
    // This build links them all: nothing is left to add.
    EXPECT_TRUE(font.complete());
    EXPECT_EQ(FontAtlas::LaterSize(), 0u);
    EXPECT_TRUE(font.AddLater(nullptr, 0));
}

// The glyphs go into the atlas as white of their distances' alpha, row for row where the font's
// region lies, and the atlas keeps nothing written past a block's edge.
TEST_F(FontAtlasTest, TheAtlasHoldsTheGlyphDistancesAsWhiteAlpha)
{
    ASSERT_TRUE(font.placed());
    const std::vector<unsigned char> distances = FontAtlas::BakedDistances();
    const BakedGlyph& g = font.Glyph('W');
    std::vector<GlyphQuad> quads;
    font.LineQuads("W", kBakedFont.pixelHeight, 0, 0, quads);
    ASSERT_EQ(quads.size(), 1u);
    const int left = static_cast<int>(std::lround(quads[0].u0 * static_cast<float>(atlas.size()))) - g.x;
    const int top = static_cast<int>(std::lround(quads[0].v1 * static_cast<float>(atlas.size()))) - g.y;
    int mismatched = 0;
    for (int y = 0; y < kBakedFont.atlasHeight; y += 7)
        for (int x = 0; x < kBakedFont.atlasWidth; ++x) {
            const std::uint8_t* p = atlas.Pixel(left + x, top + y);
            const unsigned char d = distances[static_cast<size_t>(y * kBakedFont.atlasWidth + x)];
            mismatched += p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != d;
        }
    EXPECT_EQ(mismatched, 0);

    TextureAtlas other{64};
    const AtlasRegion r = other.Allocate(8, 2, 4);
    const std::uint8_t alpha[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    other.SetWhiteRow(r.x, r.y, alpha, 8);
    EXPECT_EQ(other.Pixel(r.x + 7, r.y)[3], 8);
    other.SetWhiteRow(r.x, r.y + 1, alpha, 10); // past the block's right edge: nothing is written
    EXPECT_EQ(other.Pixel(r.x, r.y + 1)[3], 0);
}

TEST_F(FontAtlasTest, AMissingCharacterFallsBackToTheQuestionMark)
{
    EXPECT_FALSE(font.Has(0x4E2D));
    EXPECT_EQ(font.Glyph(0x4E2D).codepoint, '?');
}

TEST_F(FontAtlasTest, MeasuresScaleWithSizeAndAddUp)
{
    const float ab = font.Measure("ab", 40);
    EXPECT_NEAR(ab, font.Measure("a", 40) + font.Measure("b", 40), 1e-3f);
    EXPECT_NEAR(font.Measure("ab", 80), 2 * ab, 1e-3f);
    // UTF-8 is decoded: the multiplication sign is one glyph, not two bytes' worth.
    EXPECT_NEAR(font.Measure("\xC3\x97", 40), font.Glyph(0xD7).advance * 40 / kBakedFont.pixelHeight, 1e-3f);
}

TEST_F(FontAtlasTest, WrappingBreaksBetweenWordsSoThatEachLineFits)
{
    const std::string text = "stacks of ten complete\nand fly";
    const float width = font.Measure("stacks of ten", 30) + 1;
    const auto lines = font.Wrap(text, 30, width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "stacks of ten");
    EXPECT_EQ(lines[1], "complete");
    EXPECT_EQ(lines[2], "and fly");
    for (const std::string& l : lines) EXPECT_LE(font.Measure(l, 30), width);
    // Without a width only newlines break.
    EXPECT_EQ(font.Wrap(text, 30, 0).size(), 2u);
}

} // namespace
} // namespace tf::rendertest
