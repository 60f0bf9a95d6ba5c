// A level's declared difficulty and the band of greedy win rates that each one promises. The
// balance tool and the curve test measure every level against its band.
#pragma once

#include <string>

namespace tenfold {

enum class Difficulty { Unset, Easy, Normal, Hard, VeryHard };

// Share of games the greedy policy wins, lowest and highest, both ends included.
struct WinRateBand {
    double lo = 0;
    double hi = 1;
    bool Holds(double rate) const { return rate >= lo && rate <= hi; }
};

// "easy", "normal", "hard", "very hard"; "unset" for a level that declares none.
const char* DifficultyName(Difficulty d);
// False, leaving `out` alone, for a name that is not one of the four.
bool ParseDifficulty(const std::string& name, Difficulty& out);
// Easy at least 90%, normal 60 to 90%, hard 30 to 60%, very hard 15 to 30%; unset: anything.
WinRateBand GreedyBand(Difficulty d);

} // namespace tenfold
