// The strong player of the balance tool. Before each shot it plays the game forward once for
// every column the piece can reach, from the same seed and the same earlier shots (the game is
// deterministic), until the board is at rest, and shoots where the board came out best.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/GameContent.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {

class Lookahead {
public:
    explicit Lookahead(GameContent content) : middle_((content.Scene.Column - 1) / 2.0), runner_(std::move(content))
    {
        runner_.report = false; // the trials are ranked by their stats alone
    }

    // Plays shipped level `level` (1-based) seeded with `seed`; the stats are those of the game as
    // it was played, with every shot chosen.
    const ScenarioRunner::Stats& Play(int level, unsigned long long seed);
    const ScenarioRunner::Stats& last() const { return result_; }
    // Why the last game could not be played to its end; empty when it was.
    const std::string& error() const { return error_; }
    // The columns shot in the last game, in order: replaying them as scripted moves replays it.
    const std::vector<int>& moves() const { return moves_; }

    // Called every frame of the game as it was played, the final replay of every chosen shot
    // (the candidates' replays are the player's own thinking): the simulator's freeze watch.
    std::function<void(tf::Engine&)> onFinalFrame;
    // How long the final replay runs on after the last shot, as the simulator's other games do.
    double finalRunSeconds = 3;

    // Higher is better: a win above everything, a loss below everything, otherwise the targets
    // advanced first, then the tens completed, the room left and stacks of one colour side by side.
    static double Score(const ScenarioRunner::Stats& s);

private:
    double middle_; // the board's middle column, where ties go
    ScenarioRunner runner_;
    ScenarioRunner::Stats result_;
    std::vector<int> moves_;
    std::string error_;
};

} // namespace tenfold
