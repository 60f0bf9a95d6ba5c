// Plays a scenario headless through the real game scene and the real input path, then reports
// the board, the waiting stacks, the counters, the log and the sounds heard as JSON.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/GameContent.h"
#include "nlohmann/json.hpp"
#include "rules/LevelState.h"
#include "tools/Scenario.h"

namespace tf {
class Engine;
struct SoundBank;
} // namespace tf

namespace tenfold {

class ScenarioRunner {
public:
    explicit ScenarioRunner(GameContent content) : content_(std::move(content)) {}

    // The report. When a move could not be played (a column the piece cannot reach, a release
    // the game refused) error() says which, the report carries it and shows the game as it was.
    nlohmann::ordered_json Run(const Scenario& scenario);
    const std::string& error() const { return error_; }

    // Off for tools that read only last() (the simulator, the lookahead player): Run then returns
    // an empty report and skips writing the log, the sounds and the final snapshot out as JSON.
    bool report = true;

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
        // How the board stood at the end, for a policy that compares where its choices lead.
        int targetsLeft = 0;             // completed stacks the HUD counters still want
        int tens = 0;                    // stacks of ten completed
        int emptyCells = 0;              // board cells without a stack
        int sameColourPairs = 0;         // neighbouring stacks of one colour, each pair once
        int waitingOutside = 0;          // stacks left outside a full column: the board fail to come
        std::vector<int> offeredColumns; // where the piece offered at the end can go, if one is
        // The level as it stood at the end (a snapshot, at rest or not).
        nlohmann::ordered_json finalState;
    };
    const Stats& last() const { return last_; }

    // Called after every frame, e.g. to draw and capture the screen at a chosen moment.
    std::function<void(tf::Engine&)> onFrame;
    // Called at every rest before a move is chosen, with the captured level and the moves played
    // so far.
    std::function<void(const LevelState&, int)> onRest;

private:
    GameContent content_;
    std::string error_;
    Stats last_;
    // The shipped sound bank, read once and handed to every run's engine, so that a game does not
    // read and check the file again. Empty until the first run; unread when the file is faulty.
    std::shared_ptr<const tf::SoundBank> sounds_;
};

} // namespace tenfold
