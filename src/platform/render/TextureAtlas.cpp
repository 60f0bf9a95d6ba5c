/*
 * Packs pictures into one square texture in rows called shelves, and keeps a CPU copy of each
 * block. Allocate hands out the place, the pixel setters fill the block that holds the point, and
 * Upload sends all blocks to GL. Pixels set after an Upload show only after the next one.
 */
#include "platform/render/TextureAtlas.h"

#include <algorithm>

namespace tf {

TextureAtlas::TextureAtlas(int size) : size_(size)
{
    const AtlasRegion white = Allocate(4, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(white.x + x, white.y + y, 255, 255, 255, 255);
    // The middle of the 4 by 4 block, at pixel 6 of the texture, so linear filtering finds white
    // texels on both sides.
    whiteU_ = (static_cast<float>(white.x) + 2) / static_cast<float>(size_);
    whiteV_ = (static_cast<float>(white.y) + 2) / static_cast<float>(size_);
}

TextureAtlas::~TextureAtlas()
{
    if (texture_) glDeleteTextures(1, &texture_);
}

AtlasRegion TextureAtlas::Allocate(int width, int height, int padding)
{
    const int w = width + 2 * padding, h = height + 2 * padding;
    // A block that does not fit in the rest of the shelf starts a new one below the tallest block
    // so far. In a 1024 atlas the white block takes 12 pixels, so eight cells of 120 reach 972 and
    // a ninth moves down.
    if (shelfX_ + w > size_) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (w > size_ || shelfY_ + h > size_) return {};
    AtlasRegion r;
    r.x = shelfX_ + padding;
    r.y = shelfY_ + padding;
    r.width = width;
    r.height = height;
    const float s = static_cast<float>(size_);
    r.u0 = static_cast<float>(r.x) / s;
    r.v0 = static_cast<float>(r.y) / s;
    r.u1 = static_cast<float>(r.x + width) / s;
    r.v1 = static_cast<float>(r.y + height) / s;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    blocks_.push_back({r.x, r.y, width, height,
                       std::vector<std::uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)});
    return r;
}

size_t TextureAtlas::Find(int x, int y) const
{
    if (lastBlock_ < blocks_.size() && blocks_[lastBlock_].Holds(x, y)) return lastBlock_;
    // Remembering the hit changes lastBlock_ even in const calls, so reads too must stay on one
    // thread at a time.
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].Holds(x, y)) return lastBlock_ = i;
    return blocks_.size();
}

const std::uint8_t* TextureAtlas::Pixel(int x, int y) const
{
    static const std::uint8_t kClear[4] = {0, 0, 0, 0};
    const size_t i = Find(x, y);
    return i < blocks_.size() ? &blocks_[i].pixels[blocks_[i].Index(x, y)] : kClear;
}

void TextureAtlas::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const size_t i = Find(x, y);
    if (i == blocks_.size()) return;
    std::uint8_t* p = &blocks_[i].pixels[blocks_[i].Index(x, y)];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void TextureAtlas::SetWhiteRow(int x, int y, const std::uint8_t* alpha, int count)
{
    const size_t i = Find(x, y);
    // A block is a rectangle, so a row whose two ends are inside lies inside as a whole. A row
    // that runs over is dropped, not cut.
    if (i == blocks_.size() || count <= 0 || !blocks_[i].Holds(x + count - 1, y)) return;
    std::uint8_t* p = &blocks_[i].pixels[blocks_[i].Index(x, y)];
    for (int k = 0; k < count; ++k, p += 4) {
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha[k];
    }
}

void TextureAtlas::Upload()
{
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A texture made without data starts transparent black; the blocks go in over it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (const Block& b : blocks_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, b.pixels.data());
    // Must follow the block uploads, since the smaller levels are computed from what the base
    // level holds now.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace tf
