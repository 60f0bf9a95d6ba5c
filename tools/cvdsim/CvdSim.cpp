// A screenshot as a player with a colour-vision deficiency sees it, through the same simulation
// the content check measures the coin colours with (tools/screenshots makes the README's pair).
//
//   cvdsim protanopia|deuteranopia|tritanopia|greyscale IN.png OUT.png
#include <iostream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "config/Palette.h"

int main(int argc, char** argv)
{
    using tenfold::Palette;
    if (argc != 4) {
        std::cerr << "usage: cvdsim protanopia|deuteranopia|tritanopia|greyscale IN.png OUT.png\n";
        return 2;
    }
    Palette::Vision vision = Palette::Vision::Normal;
    for (Palette::Vision v : Palette::kVisions)
        if (std::string(Palette::Name(v)) == argv[1]) vision = v;
    if (vision == Palette::Vision::Normal) {
        std::cerr << "cvdsim: no simulation named " << argv[1] << "\n";
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[2], &w, &h, &channels, 4);
    if (!pixels) {
        std::cerr << "cvdsim: cannot read " << argv[2] << "\n";
        return 1;
    }
    // Screenshots repeat colours along a row: the last one is remembered.
    unsigned last = 0xFFFFFFFFu, lastOut = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        unsigned char* p = pixels + i * 4;
        const unsigned key = static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
        if (key != last) {
            const Palette::Rgb s = Palette::Simulate({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, vision);
            const auto byte = [](float c) { return static_cast<unsigned>(c * 255.0f + 0.5f); };
            last = key;
            lastOut = byte(s.r) << 16 | byte(s.g) << 8 | byte(s.b);
        }
        p[0] = static_cast<unsigned char>(lastOut >> 16);
        p[1] = static_cast<unsigned char>(lastOut >> 8);
        p[2] = static_cast<unsigned char>(lastOut);
    }
    const int ok = stbi_write_png(argv[3], w, h, 4, pixels, w * 4);
    stbi_image_free(pixels);
    if (!ok) {
        std::cerr << "cvdsim: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
