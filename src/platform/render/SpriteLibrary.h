// What each sprite name draws: a picture painted into the atlas, a rounded rectangle with a
// gradient, or a soft glow; and the coin symbols by name. Unknown names draw as a tinted rounded
// rectangle, so an interface still reads while its art is missing; a name "base_variant" that is
// not defined draws as "base".
#pragma once

#include <map>
#include <string>

#include "platform/render/TextureAtlas.h"
#include "platform/ui/Color.h"

namespace tf {

struct SpriteDef {
    enum class Kind {
        Plain,       // a flat rectangle of the image's colour
        RoundedRect, // corner radius, vertical gradient and border, drawn as a distance field
        Picture,     // a region of the atlas
        Glow,        // a soft radial falloff
    };
    Kind kind = Kind::RoundedRect;
    AtlasRegion region;
    // Rounded rectangles: the corner radius in the element's units; a negative value is a
    // fraction of the shorter side (-0.5 makes a pill).
    float cornerRadius = 16;
    // The top is lighter and the bottom darker by this share.
    float gradient = 0;
    float border = 0;
    Color borderColor = Color::Clear();
    // Multiplies the image's colour.
    Color tint = Color::White();
    // Pictures keep their proportions, centred in the element.
    bool preserveAspect = true;
};

class SpriteLibrary {
public:
    SpriteLibrary();

    void Define(const std::string& name, const SpriteDef& def) { sprites_[name] = def; }
    // Another name for a sprite with its own tint (e.g. a colour's stack icon).
    void DefineTinted(const std::string& name, const std::string& base, Color tint);
    bool Has(const std::string& name) const { return sprites_.count(name) != 0; }
    const SpriteDef& Find(const std::string& name) const;

    void DefineSymbol(const std::string& name, const AtlasRegion& region) { symbols_[name] = region; }
    // The picture of a coin symbol; invalid when the name is unknown.
    AtlasRegion Symbol(const std::string& name) const;

private:
    std::map<std::string, SpriteDef> sprites_;
    std::map<std::string, AtlasRegion> symbols_;
    SpriteDef plain_;
    SpriteDef unknown_;
};

} // namespace tf
