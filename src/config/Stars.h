// The stars a won level earns, one to three, by the pieces left when it was won. Each level holds
// the pieces left that two and three stars need, measured by the balance tool: two where the
// greedy player's wins end (a player who plans beats it), three where the solver's do.
#pragma once

namespace tenfold {

struct StarThresholds {
    // Pieces left for two and three stars; absent (-1) in content that was never measured.
    int two = -1;
    int three = -1;

    bool Set() const { return two >= 0 && three >= 0; }
    bool operator==(const StarThresholds&) const = default;
};

// 0 for a level not won; a win earns 1, 2 or 3. A level without thresholds gives one star for any
// win: nothing measured says how good a win was.
int StarsEarned(const StarThresholds& level, bool won, int piecesLeft);

// The thresholds from measured play: two at the greedy player's median pieces left over its
// wins, three at the solver's, kept apart (three above two, two above nothing) and within the
// allowance. A median of a player that never won counts as nothing left.
StarThresholds ThresholdsFromPlay(double greedyMedianLeft, double solverMedianLeft, int allowance);

} // namespace tenfold
