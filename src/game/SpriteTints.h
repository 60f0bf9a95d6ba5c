// The game's pictures that are a base sprite in a colour of the content: each colour's coin-stack
// icon and the level map's looks. Hosts hand them to their renderer's sprite library.
#pragma once

#include <string>
#include <vector>

#include "config/GameContent.h"
#include "platform/ui/Color.h"

namespace tenfold {

struct SpriteTint {
    std::string name;
    std::string base;
    tf::Color tint;
};

std::vector<SpriteTint> GameSpriteTints(const GameContent& content);

} // namespace tenfold
