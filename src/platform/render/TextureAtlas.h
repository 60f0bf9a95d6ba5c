// One RGBA texture that holds every picture the renderer samples (the font's glyphs, symbols,
// sprites and a white texel), so that text, symbols and interface quads share a draw call. Only
// the allocated blocks are held in memory and sent; the rest of the texture is GL's own zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Gl.h"

namespace tf {

// A place in the atlas, in texture coordinates (0..1, v down the image rows).
struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int x = 0, y = 0, width = 0, height = 0; // pixels
    bool valid() const { return width > 0; }
};

class TextureAtlas {
public:
    explicit TextureAtlas(int size = 1024);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Reserves a block with `padding` free pixels around it; an invalid region when full.
    AtlasRegion Allocate(int width, int height, int padding = 4);
    // Pixels outside every allocated block stay transparent black: setting them does nothing.
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    const std::uint8_t* Pixel(int x, int y) const;
    // White pixels of the given alphas from (x, y) rightwards, all inside one allocated block (a
    // glyph row): the block is found once.
    void SetWhiteRow(int x, int y, const std::uint8_t* alpha, int count);
    int size() const { return size_; }
    // The texture coordinate of the atlas's white texel: plain colour through the textured path.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }

    // Sends the pixels to GL (with mipmaps); call with a current context.
    void Upload();
    GLuint texture() const { return texture_; }

private:
    struct Block {
        int x, y, width, height;
        std::vector<std::uint8_t> pixels; // RGBA rows, top first
        bool Holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
        size_t Index(int px, int py) const
        {
            return (static_cast<size_t>(py - y) * static_cast<size_t>(width) + static_cast<size_t>(px - x)) * 4;
        }
    };
    // The index of the block holding the pixel, or the number of blocks; the last one found is
    // tried first (pictures are painted a block at a time).
    size_t Find(int x, int y) const;

    int size_;
    std::vector<Block> blocks_;
    mutable size_t lastBlock_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    GLuint texture_ = 0;
};

} // namespace tf
