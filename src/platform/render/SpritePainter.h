// Paints the renderer's pictures into the atlas from distance functions: the coin symbols (one
// per colour, so colour-blind players tell stacks apart) and the interface icons (coin stack,
// coin, padlock, tick, hand, cross, arrow), and names them in the sprite library.
#pragma once

#include <string>
#include <vector>

namespace tf {

class TextureAtlas;
class SpriteLibrary;

class SpritePainter {
public:
    // Pixels per side of each picture.
    static constexpr int kSize = 112;

    static void PaintAll(TextureAtlas& atlas, SpriteLibrary& library);
    static std::vector<std::string> SymbolNames();
    static std::vector<std::string> PictureNames();
};

} // namespace tf
