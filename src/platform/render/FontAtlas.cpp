/*
 * Copies the baked distance-field glyphs into the shared atlas and lays out text with them. The
 * constructor reserves a region and unpacks the rows linked into the build; when some are missing,
 * AddLater fills in the rest. Measure and LineQuads both decode with Decode and take advances from
 * Glyph, so measured widths match where the pen ends up. Glyph metrics stay in baked atlas pixels
 * and are scaled by size / pixelHeight on use.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>

namespace tf {

namespace {

// Unpacks the atlas rows [from, to) from `packed`, which holds them from row `from` on, handing
// each row to `put`. The prediction starts afresh at the top and at kBakedLaterRow: fontpack packs
// each part from its own rows, so that either unpacks alone.
template <typename Put>
void UnpackRows(const unsigned char* packed, int from, int to, Put&& put)
{
    const auto w = static_cast<size_t>(kBakedFont.atlasWidth);
    // Two rows are enough: row y goes into slot y % 2, so the other slot still holds row y - 1 for
    // the prediction. `put` must use its row at once, as the slot is overwritten two rows later.
    std::vector<unsigned char> kept(2 * w);
    for (int y = from; y < to; ++y) {
        unsigned char* row = &kept[static_cast<size_t>(y % 2) * w];
        const bool fresh = y == from || y == kBakedLaterRow;
        const unsigned char* above = fresh ? nullptr : &kept[static_cast<size_t>((y + 1) % 2) * w];
        UnpackBakedRow(&packed[static_cast<size_t>(y - from) * w], above, kBakedFont.atlasWidth, row);
        put(y, row);
    }
}

} // namespace

FontAtlas::FontAtlas(TextureAtlas& atlas) : atlas_(atlas)
{
    for (int i = 0; i < kBakedFont.glyphCount; ++i) index_[static_cast<std::uint32_t>(kBakedGlyphs[i].codepoint)] = i;
    region_ = atlas_.Allocate(kBakedFont.atlasWidth, kBakedFont.atlasHeight, 2);
    // index_ is filled before this return, so measuring and wrapping work even without a region;
    // LineQuads then emits no quads.
    if (!region_.valid()) return;
    UnpackRows(kBakedAtlasPacked, 0, kBakedAtlasPackedRows, [this](int y, const unsigned char* row) { Put(y, row); });
    complete_ = kBakedAtlasPackedRows >= kBakedFont.atlasHeight;
}

void FontAtlas::Put(int y, const unsigned char* row)
{
    atlas_.SetWhiteRow(region_.x, region_.y + y, row, kBakedFont.atlasWidth);
}

size_t FontAtlas::LaterSize()
{
    return static_cast<size_t>(kBakedFont.atlasHeight - kBakedAtlasPackedRows) *
           static_cast<size_t>(kBakedFont.atlasWidth);
}

bool FontAtlas::AddLater(const unsigned char* packed, size_t size)
{
    if (complete_) return true;
    // UnpackRows has no bound of its own and reads exactly LaterSize() bytes, so the size is
    // checked before anything is written.
    if (!region_.valid() || size != LaterSize()) return false;
    UnpackRows(packed, kBakedAtlasPackedRows, kBakedFont.atlasHeight,
               [this](int y, const unsigned char* row) { Put(y, row); });
    complete_ = true;
    return true;
}

const BakedGlyph& FontAtlas::Glyph(std::uint32_t codepoint) const
{
    auto it = index_.find(codepoint);
    if (it == index_.end()) it = index_.find('?');
    // A font without even '?' falls back to the first baked glyph, so the reference is valid as
    // long as the font has one glyph.
    return kBakedGlyphs[it != index_.end() ? it->second : 0];
}

float FontAtlas::LineHeight(float size) const
{
    // The descent is negative, so subtracting it adds height: ascent 30, descent -8 and gap 2
    // baked at 32 give 40 * 16 / 32 = 20 at size 16.
    return (kBakedFont.ascent - kBakedFont.descent + kBakedFont.lineGap) * size / kBakedFont.pixelHeight;
}

float FontAtlas::Measure(std::string_view utf8, float size) const
{
    float width = 0;
    for (std::uint32_t cp : Decode(utf8)) width += Glyph(cp).advance;
    return width * size / kBakedFont.pixelHeight;
}

std::vector<std::string> FontAtlas::Wrap(std::string_view utf8, float size, float maxWidth) const
{
    std::vector<std::string> lines;
    size_t start = 0;
    // `<=` keeps empty lines at the end: "a\n" gives "a" and "", and an empty text gives one empty
    // line.
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view paragraph = utf8.substr(start, end - start);
        if (maxWidth <= 0 || Measure(paragraph, size) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            size_t word = 0;
            while (word < paragraph.size()) {
                size_t next = paragraph.find(' ', word);
                if (next == std::string_view::npos) next = paragraph.size();
                const std::string_view w = paragraph.substr(word, next - word);
                const std::string candidate = line.empty() ? std::string(w) : line + " " + std::string(w);
                // Words are packed greedily. The first word of a line is taken whatever its width,
                // so an overlong word cannot stall the loop.
                if (!line.empty() && Measure(candidate, size) > maxWidth) {
                    lines.push_back(line);
                    line = std::string(w);
                } else {
                    line = candidate;
                }
                word = next + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

void FontAtlas::LineQuads(std::string_view utf8, float size, float x, float baseline, std::vector<GlyphQuad>& out) const
{
    const float k = size / kBakedFont.pixelHeight;
    const float s = static_cast<float>(atlas_.size());
    float pen = x;
    for (std::uint32_t cp : Decode(utf8)) {
        const BakedGlyph& g = Glyph(cp);
        if (g.w > 0 && region_.valid()) {
            GlyphQuad q;
            q.x0 = pen + static_cast<float>(g.xoff) * k;
            q.x1 = q.x0 + static_cast<float>(g.w) * k;
            // yoff counts down while text units go up, hence the minus: yoff -20, h 24 and k 0.5
            // on baseline 0 give y1 = 10 and y0 = -2.
            q.y1 = baseline - static_cast<float>(g.yoff) * k;
            q.y0 = q.y1 - static_cast<float>(g.h) * k;
            q.u0 = static_cast<float>(region_.x + g.x) / s;
            q.u1 = static_cast<float>(region_.x + g.x + g.w) / s;
            q.v0 = static_cast<float>(region_.y + g.y + g.h) / s; // bottom of the glyph
            q.v1 = static_cast<float>(region_.y + g.y) / s;
            out.push_back(q);
        }
        // Blanks emit no quad but still move the pen.
        pen += g.advance * k;
    }
}

float FontAtlas::Softness(float screenPixelsPerAtlasPixel) const
{
    const float s = std::max(screenPixelsPerAtlasPixel, 1e-3f);
    // The larger a glyph is on screen, the narrower its edge in distance units: 0.1 per atlas
    // pixel at scale 2 gives 0.035. The floor on the scale keeps a zero from dividing.
    return std::clamp(0.7f * DistancePerPixel() / s, 0.004f, 0.45f);
}

std::vector<unsigned char> FontAtlas::BakedDistances()
{
    const auto w = static_cast<size_t>(kBakedFont.atlasWidth);
    std::vector<unsigned char> out(w * static_cast<size_t>(kBakedFont.atlasHeight));
    auto put = [&out, w](int y, const unsigned char* row) { std::copy_n(row, w, &out[static_cast<size_t>(y) * w]); };
    UnpackRows(kBakedAtlasPacked, 0, kBakedAtlasPackedRows, put);
    return out;
}

std::vector<std::uint32_t> FontAtlas::Decode(std::string_view utf8)
{
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        std::uint32_t cp = c;
        if (c >= 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else if (c >= 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0x80) {
            cp = '?'; // a stray continuation byte
        }
        ++i;
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233. A
        // sequence cut off by the end of the text yields the bits read so far.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        out.push_back(cp);
    }
    return out;
}

} // namespace tf
