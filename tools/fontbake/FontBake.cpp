// Build-time tool: bakes a signed-distance glyph atlas from a TrueType font and writes it as a C++
// source file, so that the game draws crisp text at any size without shipping or parsing a font.
//
//   fontbake FONT.ttf OUT.cpp [TEXTS...]
//
// Besides printable ASCII it bakes every character the text files hold (UTF-8), so that each
// language of the game's texts finds all its letters in the atlas.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

// Glyph size in atlas pixels and the distance band around each outline. The renderer reads these
// back from the generated file, so changing them here is enough.
constexpr float kPixelHeight = 56.0f;
constexpr int kPadding = 8;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;
// Wide and short: the renderer's atlas fills in shelves, and the sprites that follow the font need
// the rows below it (1016 plus the atlas's padding fits the 1024 atlas beside nothing else).
constexpr int kAtlasWidth = 1016;

struct Baked {
    int codepoint = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int xoff = 0, yoff = 0;
    float advance = 0;
    std::vector<unsigned char> pixels;
};

// The codepoints of UTF-8 text; a malformed byte is skipped.
void AddUtf8(const std::string& text, std::vector<int>& cps)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
            ++i;
            continue;
        }
        int cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        if (cp >= 32) cps.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
}

std::vector<int> Codepoints(const std::vector<std::string>& texts)
{
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    // A few the interface uses: multiplication sign, bullet, ellipsis, check mark, star.
    for (int c : {0x00D7, 0x2022, 0x2026, 0x2713, 0x2605}) cps.push_back(c);
    for (const std::string& t : texts) AddUtf8(t, cps);
    std::sort(cps.begin(), cps.end());
    cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
    return cps;
}

// A float literal that C++ reads back exactly enough ("56.0f", never "56f").
std::string Float(float v)
{
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(4);
    s << v << 'f';
    return s.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: fontbake FONT.ttf OUT.cpp [TEXTS...]\n";
        return 2;
    }
    std::vector<std::string> texts;
    for (int i = 3; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::cerr << "fontbake: cannot read " << argv[i] << "\n";
            return 1;
        }
        texts.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "fontbake: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::cerr << "fontbake: " << argv[1] << " is not a font stb_truetype can read\n";
        return 1;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kPixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);

    std::vector<Baked> glyphs;
    for (int cp : Codepoints(texts)) {
        if (cp != ' ' && stbtt_FindGlyphIndex(&font, cp) == 0) continue; // the font lacks it
        Baked g;
        g.codepoint = cp;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&font, scale, cp, kPadding, kOnEdge, kDistanceScale, &g.w, &g.h, &g.xoff, &g.yoff);
        if (sdf) {
            g.pixels.assign(sdf, sdf + static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            g.w = g.h = 0;
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first; one pixel apart so that filtering never mixes two glyphs.
    std::vector<Baked*> order;
    for (Baked& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Baked* a, const Baked* b) { return a->h > b->h; });
    int x = 1, y = 1, shelf = 0;
    for (Baked* g : order) {
        if (g->w == 0) continue;
        if (x + g->w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + 1;
        shelf = std::max(shelf, g->h);
    }
    // Only as tall as the glyphs need: the font shares the renderer's one atlas with the sprites.
    const int height = (y + shelf + 1 + 3) / 4 * 4;
    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
    for (const Baked& g : glyphs)
        for (int row = 0; row < g.h; ++row)
            std::copy_n(&g.pixels[static_cast<size_t>(row * g.w)], g.w,
                        &atlas[static_cast<size_t>((g.y + row) * kAtlasWidth + g.x)]);

    std::ostringstream out;
    out << "// Generated by tools/fontbake from " << argv[1] << "; do not edit.\n";
    out << "#include \"platform/render/FontBakedData.h\"\n\nnamespace tf {\n\n";
    out << "const BakedFont kBakedFont = {" << kAtlasWidth << ", " << height << ", " << Float(kPixelHeight) << ", "
        << Float(static_cast<float>(ascent) * scale) << ", " << Float(static_cast<float>(descent) * scale) << ", "
        << Float(static_cast<float>(lineGap) * scale) << ", " << static_cast<int>(kOnEdge) << ", "
        << Float(kDistanceScale) << ", " << glyphs.size() << "};\n\n";
    out << "const BakedGlyph kBakedGlyphs[] = {\n";
    for (const Baked& g : glyphs)
        out << "    {" << g.codepoint << ", " << g.x << ", " << g.y << ", " << g.w << ", " << g.h << ", " << g.xoff
            << ", " << g.yoff << ", " << Float(g.advance) << "},\n";
    out << "};\n\nconst unsigned char kBakedAtlas[] = {\n";
    for (size_t i = 0; i < atlas.size(); ++i) {
        out << static_cast<int>(atlas[i]) << ',';
        if (i % 32 == 31) out << '\n';
    }
    out << "};\n\n} // namespace tf\n";

    // Written only when it changed, so that a rebuild of the tool does not rebuild the renderer.
    const std::string text = out.str();
    std::ifstream old(argv[2], std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == text) return 0;
    std::ofstream file(argv[2], std::ios::binary);
    file << text;
    if (!file) {
        std::cerr << "fontbake: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
