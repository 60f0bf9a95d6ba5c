#include "config/Stars.h"

#include <algorithm>
#include <cmath>

namespace tenfold {

int StarsEarned(const StarThresholds& level, bool won, int piecesLeft)
{
    if (!won) return 0;
    if (!level.Set()) return 1;
    if (piecesLeft >= level.three) return 3;
    if (piecesLeft >= level.two) return 2;
    return 1;
}

StarThresholds ThresholdsFromPlay(double greedyMedianLeft, double solverMedianLeft, int allowance)
{
    StarThresholds t;
    // A half piece of a median rounds up: a player has to reach the median, not come near it.
    t.two = std::max(1, static_cast<int>(std::ceil(greedyMedianLeft)));
    t.three = std::max(t.two + 1, static_cast<int>(std::ceil(solverMedianLeft)));
    // Three stars stay within reach of a level won with its last piece unplayed at best.
    const int most = std::max(2, allowance - 1);
    t.three = std::min(t.three, most);
    t.two = std::min(t.two, t.three - 1);
    return t;
}

} // namespace tenfold
