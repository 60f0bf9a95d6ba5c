// Plays a scenario headless through the real game scene and the real input path, then reports
// the board, the waiting stacks, the counters and the log as JSON.
#pragma once

#include <string>

#include "config/GameContent.h"
#include "nlohmann/json.hpp"
#include "tools/Scenario.h"

namespace tenfold {

class ScenarioRunner {
public:
    explicit ScenarioRunner(GameContent content) : content_(std::move(content)) {}

    // The report, or an empty object with error() set when the run could not be played
    // (a move whose column the piece cannot reach, a release the game refused).
    nlohmann::ordered_json Run(const Scenario& scenario);
    const std::string& error() const { return error_; }

    // Longest wait for the game to offer the next piece before the run gives up on the moves.
    double offerTimeoutSeconds = 120;

private:
    GameContent content_;
    std::string error_;
};

} // namespace tenfold
