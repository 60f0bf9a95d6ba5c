// The daily level's result as a short text to share: the date, the stars, the pieces left and a
// line of one colour symbol per completed ten, in the order they were completed. Nothing in it
// tells how the level looks or how it was won.
#pragma once

#include <string>
#include <vector>

#include "config/ColorData.h"
#include "platform/services/Today.h"

namespace tenfold {

struct DailyShareFacts {
    tf::CalendarDay day;
    bool won = false;
    // 1 to 3 for a win.
    int stars = 0;
    int piecesLeft = 0;
    // The colour id of each completed ten, in order.
    std::vector<int> tenColours;
};

// A coloured emoji for a coin colour, by its hue: a square for the six with one, a heart for pink
// and teal, black or white for the colourless; a white square for an unknown colour.
std::string ColourSymbol(const tf::Material& coin);
std::string ColourSymbol(const std::vector<ColorData>& colours, int colorId);

// In the player's language (Texts).
std::string DailyShareText(const DailyShareFacts& facts, const std::vector<ColorData>& colours);

} // namespace tenfold
