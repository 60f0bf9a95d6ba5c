// The interface font: the baked distance-field glyphs copied into the shared atlas, with the
// measuring, wrapping and quad layout that labels and interface text use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/FontBakedData.h"
#include "platform/render/TextureAtlas.h"

namespace tf {

// One glyph placed on a line: corners in text units (y up, origin at the pen on the baseline)
// and texture coordinates in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    explicit FontAtlas(TextureAtlas& atlas);

    // The glyph of a codepoint, or of '?' when the font lacks it.
    const BakedGlyph& Glyph(std::uint32_t codepoint) const;
    bool Has(std::uint32_t codepoint) const { return index_.count(codepoint) != 0; }
    bool placed() const { return region_.valid(); }
    // Every glyph's pixels are in the atlas. A build that sends glyphs apart (the Cyrillic ones
    // from kBakedLaterRow on, or all of them) has them blank until AddLater is handed their
    // packed rows, LaterSize() bytes; false when the bytes do not fit. The atlas is then to be
    // uploaded again.
    bool complete() const { return complete_; }
    static size_t LaterSize();
    bool AddLater(const unsigned char* packed, size_t size);

    // Sizes are the text's font size, in whatever units the caller draws in.
    float Ascent(float size) const { return kBakedFont.ascent * size / kBakedFont.pixelHeight; }
    float Descent(float size) const { return kBakedFont.descent * size / kBakedFont.pixelHeight; }
    float LineHeight(float size) const;
    float Measure(std::string_view utf8, float size) const;
    // Lines broken at newlines and, when maxWidth > 0, between words so that each fits (a word
    // longer than the width gets a line of its own).
    std::vector<std::string> Wrap(std::string_view utf8, float size, float maxWidth) const;
    void LineQuads(std::string_view utf8, float size, float x, float baseline, std::vector<GlyphQuad>& out) const;

    // The half width of the anti-aliased edge, in distance units, when one atlas pixel covers
    // `screenPixelsPerAtlasPixel` screen pixels.
    float Softness(float screenPixelsPerAtlasPixel) const;
    // Distance units per atlas pixel.
    float DistancePerPixel() const { return kBakedFont.distanceScale / 255.0f; }

    static std::vector<std::uint32_t> Decode(std::string_view utf8);
    // The baked atlas's distance bytes, unpacked (atlasWidth x atlasHeight, top row first; rows
    // sent apart are zero).
    static std::vector<unsigned char> BakedDistances();

private:
    void Put(int y, const unsigned char* row);

    TextureAtlas& atlas_;
    AtlasRegion region_;
    bool complete_ = false;
    std::unordered_map<std::uint32_t, int> index_;
};

} // namespace tf
