// Proves the level value exact: plays a game, captures the level at every rest, restores each
// capture (through its JSON text) into a fresh scene, plays on with the same policy and compares
// how it ends with the game that never stopped.
#pragma once

#include <string>
#include <vector>

#include "config/GameContent.h"
#include "tools/Scenario.h"

namespace tenfold {

struct RoundTripResult {
    int rests = 0; // captures restored and played on
    // One line per restored capture whose game ended otherwise, naming the rest and the first
    // difference; empty when every one ended the same.
    std::vector<std::string> mismatches;
    std::string error; // the uninterrupted game could not be played
};

class RoundTrip {
public:
    explicit RoundTrip(GameContent content) : content_(std::move(content)) {}
    // Game `seed` of shipped level `level` with `policy` (random or greedy). `everyNth` restores
    // every n-th rest only (1: all of them).
    RoundTripResult Run(int level, unsigned long long seed, Scenario::Policy policy, int everyNth = 1) const;

private:
    GameContent content_;
};

} // namespace tenfold
