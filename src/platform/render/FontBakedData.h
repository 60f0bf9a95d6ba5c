// The glyph atlas baked from the interface font at build time (tools/fontbake writes the data).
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
extern const unsigned char kBakedAtlas[];

} // namespace tf
