#include "game/SpriteTints.h"

namespace tenfold {

std::vector<SpriteTint> GameSpriteTints(const GameContent& content)
{
    std::vector<SpriteTint> tints;
    bool any = false;
    for (const ColorData& c : content.Game.AllColorData) {
        const tf::Material& m = c.col_material;
        if (c.UiStackImage.empty()) continue;
        tints.push_back({c.UiStackImage, "stack", {m.r, m.g, m.b, 1}});
        any = any || c.UiStackImage == "stack_any";
    }
    if (!any) tints.push_back({"stack_any", "stack", {0.85f, 0.85f, 0.85f, 1}});
    // The level map: a level's circle in its three looks, its glow, padlock and Play.
    // Deep enough for the white level numbers to read at 4.5 : 1 or better; the padlock is light,
    // for it stands on the dark background beside its circle.
    tints.push_back({"map/circle-completed", "circle", {0.12f, 0.46f, 0.22f, 1}});
    tints.push_back({"map/circle-current", "circle", {0.70f, 0.29f, 0.0f, 1}});
    tints.push_back({"map/circle-locked", "circle", {0.27f, 0.30f, 0.40f, 1}});
    tints.push_back({"map/glow", "glow", {1.0f, 0.85f, 0.4f, 1}});
    tints.push_back({"map/lock", "padlock", {0.93f, 0.94f, 0.98f, 1}});
    tints.push_back({"map/hard-badge", "button", {0.84f, 0.2f, 0.24f, 1}});
    tints.push_back({"map/play-button", "button", {0.12f, 0.43f, 0.16f, 1}});
    return tints;
}

} // namespace tenfold
