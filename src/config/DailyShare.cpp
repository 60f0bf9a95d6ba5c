/*
 * Turns a day's result into shareable text and a coin colour into an emoji. The material's red,
 * green and blue are reduced to a hue, which is matched to the nearest entry of a fixed table
 * after greys and browns have been set apart. The text builder looks up each completed ten's
 * colour id in the colour list and appends its symbol in the order given; its wording comes from
 * the text table.
 */
#include "config/DailyShare.h"

#include <algorithm>
#include <cmath>

#include "config/Texts.h"

namespace tenfold {

namespace {

struct HueSymbol {
    float hue;
    const char* symbol;
};

// The hue (degrees) each symbol is drawn in on the common emoji fonts.
constexpr HueSymbol kHues[] = {
    {0, "\U0001F7E5"},   // red square
    {32, "\U0001F7E7"},  // orange square
    {55, "\U0001F7E8"},  // yellow square
    {110, "\U0001F7E9"}, // green square
    {185, "\U0001FA75"}, // light blue heart
    {215, "\U0001F7E6"}, // blue square
    {275, "\U0001F7EA"}, // purple square
    {320, "\U0001FA77"}, // pink heart
    {360, "\U0001F7E5"}, // red again, past the turn
};
constexpr const char* kBrown = "\U0001F7EB";
constexpr const char* kBlack = "\u2B1B";
constexpr const char* kWhite = "\u2B1C";

} // namespace

std::string ColourSymbol(const tf::Material& coin)
{
    const float r = coin.r, g = coin.g, b = coin.b;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    const float chroma = hi - lo;
    // Zero brightness is tested before the division, and whatever gets past this line has a chroma
    // above zero, so the hue formulas below can divide by it.
    if (hi <= 0 || chroma / hi < 0.15f) return hi < 0.5f ? kBlack : kWhite;
    float hue = 0;
    if (hi == r)
        hue = 60 * std::fmod((g - b) / chroma + 6, 6.0f);
    else if (hi == g)
        hue = 60 * ((b - r) / chroma + 2);
    else
        hue = 60 * ((r - g) / chroma + 4);
    // A dark orange is brown.
    if (hue > 15 && hue < 50 && hi < 0.55f) return kBrown;
    const HueSymbol* best = &kHues[0];
    // The nearest hue wins: (1, 0.5, 0) gives 30 and takes orange at 32. Hue 345 is 15 from the
    // closing 360 entry and 25 from pink, so it comes out red.
    for (const HueSymbol& h : kHues)
        if (std::fabs(h.hue - hue) < std::fabs(best->hue - hue)) best = &h;
    return best->symbol;
}

std::string ColourSymbol(const std::vector<ColorData>& colours, int colorId)
{
    for (const ColorData& c : colours)
        if (c.ColorNo == colorId) return ColourSymbol(c.col_material);
    return kWhite;
}

std::string DailyShareText(const DailyShareFacts& facts, const std::vector<ColorData>& colours)
{
    std::string text = Texts::Format("share.title", {{"date", tf::FormatCalendarDay(facts.day)}}) + "\n";
    // A win shows at least one filled star whatever count it carries, and a loss shows none.
    const int stars = facts.won ? std::clamp(facts.stars, 1, 3) : 0;
    for (int i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "\u2606";
    text += " ";
    text += facts.won ? Texts::Format("share.left", {{"n", std::to_string(std::max(0, facts.piecesLeft))}})
                      : Texts::Get("share.lost");
    if (!facts.tenColours.empty()) {
        text += "\n";
        for (const int colour : facts.tenColours) text += ColourSymbol(colours, colour);
    }
    return text;
}

} // namespace tenfold
