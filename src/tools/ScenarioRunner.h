// Plays a scenario headless through the real game scene and the real input path, then reports
// the board, the waiting stacks, the counters, the log and the sounds heard as JSON.
#pragma once

#include <functional>
#include <string>

#include "config/GameContent.h"
#include "nlohmann/json.hpp"
#include "tools/Scenario.h"

namespace tf {
class Engine;
}

namespace tenfold {

class ScenarioRunner {
public:
    explicit ScenarioRunner(GameContent content) : content_(std::move(content)) {}

    // The report. When a move could not be played (a column the piece cannot reach, a release
    // the game refused) error() says which, the report carries it and shows the game as it was.
    nlohmann::ordered_json Run(const Scenario& scenario);
    const std::string& error() const { return error_; }

    // Longest wait for the game to offer the next piece before the run gives up on the moves.
    double offerTimeoutSeconds = 120;
    // The screen the run plays on, in pixels.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // What the last run came to, for tools that play many games.
    struct Stats {
        std::string outcome = "playing"; // "won", "failed_board", "failed_pieces" or "playing"
        int movesPlayed = 0;
        double simSeconds = 0;
        std::string invariantViolation; // empty when every check held
    };
    const Stats& last() const { return last_; }

    // Called after every frame, e.g. to draw and capture the screen at a chosen moment.
    std::function<void(tf::Engine&)> onFrame;

private:
    GameContent content_;
    std::string error_;
    Stats last_;
};

} // namespace tenfold
