// Reads back what was drawn and writes it as a PNG image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class Screenshot {
public:
    // The bound framebuffer's pixels as RGBA, top row first.
    static std::vector<std::uint8_t> ReadPixels(int width, int height);
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // The pixel at (x, y) with y from the bottom, as in screen space.
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, int width, int height, int x, int y);
};

} // namespace tf
