/*
 * Copies the bound framebuffer into a tightly packed RGBA vector, turns it top row first, and
 * passes such vectors on to the PNG writer. The vector carries no dimensions, so the same width
 * and height have to go with it through each step.
 */
#include "platform/render/Screenshot.h"

#include <algorithm>

#include "platform/render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tf {

std::vector<std::uint8_t> Screenshot::ReadPixels(int width, int height)
{
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images store the top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> out(rows.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &out[static_cast<size_t>(y) * stride]);
    // Blending can leave partial alpha in the framebuffer; forcing 255 keeps the saved picture
    // opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

const std::uint8_t* Screenshot::At(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y)
{
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Turns a y counted from the bottom into a stored row: with height 720, y = 0 selects row 719,
    // the last one.
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

} // namespace tf
