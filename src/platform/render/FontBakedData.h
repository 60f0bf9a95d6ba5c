// The glyph atlas baked from the interface font at build time (tools/fontbake writes the data,
// tools/fontpack the packed form the game links).
// Distances are stored as bytes: `onEdge` on the outline, growing inwards by `distanceScale` per
// atlas pixel.
#pragma once

namespace tf {

struct BakedFont {
    int atlasWidth;
    int atlasHeight;
    float pixelHeight; // the size glyphs were baked at, in atlas pixels
    float ascent;      // above the baseline, atlas pixels
    float descent;     // below the baseline (negative), atlas pixels
    float lineGap;
    int onEdge;
    float distanceScale;
    int glyphCount;
};

struct BakedGlyph {
    int codepoint;
    int x, y, w, h; // place in the atlas, pixels (w = 0 for blanks such as the space)
    int xoff, yoff; // top-left of the bitmap from the pen on the baseline, y down
    float advance;  // pen advance, atlas pixels
};

extern const BakedFont kBakedFont;
extern const BakedGlyph kBakedGlyphs[];
// The atlas as tools/fontbake writes it (atlasWidth x atlasHeight distance bytes, top row first);
// only tools/fontpack links it.
extern const unsigned char kBakedAtlas[];
// The atlas as the game ships it (tools/fontpack writes it): each byte the difference, modulo 256,
// between the distance and its prediction from the left, upper and upper-left neighbours
// (left + upper - upper-left, clamped to a byte; missing neighbours are 0).
extern const unsigned char kBakedAtlasPacked[];
// The first atlas row of the glyphs a build may send apart (the Cyrillic script's; the atlas's
// height when there are none), and the rows kBakedAtlasPacked holds: all of them, those above
// kBakedLaterRow when the rest ship apart, or none when every row does. The rows above
// kBakedLaterRow and those from it on are each packed from their own rows only.
extern const int kBakedLaterRow;
extern const int kBakedAtlasPackedRows;

// One row of the atlas packed, and unpacked; `above` is the row above (unpacked), null for the top.
inline int PredictBaked(const unsigned char* row, const unsigned char* above, int x)
{
    const int left = x > 0 ? row[x - 1] : 0, up = above ? above[x] : 0, corner = above && x > 0 ? above[x - 1] : 0;
    const int p = left + up - corner;
    return p < 0 ? 0 : (p > 255 ? 255 : p);
}
inline void PackBakedRow(const unsigned char* row, const unsigned char* above, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(row[x] - PredictBaked(row, above, x));
}
inline void UnpackBakedRow(const unsigned char* packed, const unsigned char* above, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(packed[x] + PredictBaked(out, above, x));
}

} // namespace tf
