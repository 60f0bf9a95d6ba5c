/*
 * Keeps named sprite descriptions and symbol regions, starting from a few built-in shapes that a
 * later Define of the same name replaces. Lookups do not fail: Find ends at a fallback description
 * and Symbol at an empty region.
 */
#include "platform/render/SpriteLibrary.h"

namespace tf {

SpriteLibrary::SpriteLibrary()
{
    plain_.kind = SpriteDef::Kind::Plain;
    unknown_.kind = SpriteDef::Kind::RoundedRect;
    unknown_.cornerRadius = 16;
    unknown_.gradient = 0.06f;

    SpriteDef panel;
    panel.cornerRadius = 40;
    panel.gradient = 0.05f;
    sprites_["panel"] = panel;
    SpriteDef button;
    button.cornerRadius = -0.3f;
    button.gradient = 0.16f;
    sprites_["button"] = button;
    SpriteDef pill;
    pill.cornerRadius = -0.5f;
    pill.gradient = 0.08f;
    sprites_["pill"] = pill;
    SpriteDef frame;
    frame.cornerRadius = 28;
    frame.border = 6;
    frame.borderColor = Color::Rgba8(255, 255, 255, 230);
    sprites_["frame"] = frame;
    SpriteDef glow;
    glow.kind = SpriteDef::Kind::Glow;
    sprites_["glow"] = glow;
    SpriteDef shadow;
    shadow.kind = SpriteDef::Kind::Glow;
    shadow.tint = Color{0, 0, 0, 0.35f};
    sprites_["shadow"] = shadow;
}

void SpriteLibrary::DefineTinted(const std::string& name, const std::string& base, Color tint)
{
    // Works on a copy, so later changes to the base do not reach the new name. The base is
    // resolved through Find, so it may itself be a variant, and an unknown one yields the fallback
    // shape.
    SpriteDef def = Find(base);
    def.tint = def.tint * tint;
    sprites_[name] = def;
}

const SpriteDef& SpriteLibrary::Find(const std::string& name) const
{
    if (name.empty()) return plain_;
    // "stack_teal" draws as "stack" until someone defines it: a variant falls back to its base.
    for (std::string key = name;;) {
        // For "stack_teal_big" the keys tried are the full name, "stack_teal" and "stack". A name
        // whose only underscore is its first character stops at the fallback instead of searching
        // for an empty key.
        const auto it = sprites_.find(key);
        if (it != sprites_.end()) return it->second;
        const size_t cut = key.rfind('_');
        if (cut == std::string::npos || cut == 0) return unknown_;
        key.resize(cut);
    }
}

AtlasRegion SpriteLibrary::Symbol(const std::string& name) const
{
    const auto it = symbols_.find(name);
    return it == symbols_.end() ? AtlasRegion{} : it->second;
}

} // namespace tf
