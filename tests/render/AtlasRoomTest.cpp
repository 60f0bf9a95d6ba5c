// The one texture atlas holds the font with every letter of the texts and every painted sprite
// after it, as the renderer fills it: a font grown by new languages must not push pictures out.
#include <gtest/gtest.h>

#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpritePainter.h"
#include "platform/render/TextureAtlas.h"

namespace tf::rendertest {
namespace {

TEST(AtlasRoomTest, TheFontAndEveryPaintedSpriteFitTheAtlasTogether)
{
    TextureAtlas atlas;
    const FontAtlas font{atlas};
    ASSERT_TRUE(font.placed());
    SpriteLibrary sprites;
    SpritePainter::PaintAll(atlas, sprites);
    std::vector<std::string> names = SpritePainter::SymbolNames();
    for (const std::string& n : SpritePainter::PictureNames()) names.push_back(n);
    for (const std::string& name : names) {
        ASSERT_TRUE(sprites.Has(name)) << name;
        EXPECT_TRUE(sprites.Find(name).region.valid()) << name << " found no room in the atlas";
    }
}

} // namespace
} // namespace tf::rendertest
