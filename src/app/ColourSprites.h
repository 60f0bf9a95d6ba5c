// The pictures the game's interface names beyond the renderer's own, for the web entry point:
// the same tints the window gives them.
#pragma once

#include "config/GameContent.h"
#include "game/SpriteTints.h"
#include "platform/render/SpriteLibrary.h"

namespace tenfold {

inline void RegisterColourSprites(tf::SpriteLibrary& sprites, const GameContent& content)
{
    for (const SpriteTint& t : GameSpriteTints(content))
        if (!sprites.Has(t.name)) sprites.DefineTinted(t.name, t.base, t.tint);
}

} // namespace tenfold
