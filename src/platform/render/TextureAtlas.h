// One RGBA texture that holds every picture the renderer samples (the font's glyphs, symbols,
// sprites and a white texel), so that text, symbols and interface quads share a draw call.
#pragma once

#include <cstddef>
#include <cstdint>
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
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    const std::uint8_t* Pixel(int x, int y) const { return &pixels_[Index(x, y)]; }
    int size() const { return size_; }
    // The texture coordinate of the atlas's white texel: plain colour through the textured path.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }

    // Sends the pixels to GL (with mipmaps); call with a current context.
    void Upload();
    GLuint texture() const { return texture_; }

private:
    size_t Index(int x, int y) const
    {
        return (static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4;
    }

    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    GLuint texture_ = 0;
};

} // namespace tf
