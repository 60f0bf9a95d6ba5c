// A scripted level for the headless runner: the board, the pieces dealt first, the columns they
// are shot into and how long to run afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/ContainerCoinData.h"
#include "config/GameContent.h"
#include "config/LevelData.h"
#include "nlohmann/json.hpp"
#include "rules/LevelState.h"

namespace tenfold {

struct Scenario {
    int columns = 0; // 0: the shipped board size
    int rows = 0;
    bool tutorialDone = true;
    int coins = 0;
    unsigned long long seed = 1;
    LevelData level;
    // Stacks of each scripted piece by column: [0] left, [1] centre, [2] right.
    struct Piece {
        std::vector<ContainerCoinData> columns[3];
    };
    std::vector<Piece> deal;
    std::vector<int> moves;
    double runSeconds = 20;
    // Tools: instead of running `runSeconds` after the last move, stop as soon as the board is at
    // rest again (the next piece is offered) or the level is decided.
    bool stopAtRest = false;
    // Tools: with stopAtRest, run this long more once the rest (or the decision) is reached, for
    // the last completions and the outcome to settle.
    double settleAfterRest = 0;

    // Tools: play a shipped level (1-based; 0 plays `level`), and after the scripted moves go on
    // choosing columns by a policy until the level is decided or the pieces run out.
    int shippedLevel = 0;
    // Lookahead is played by the simulator (tools/Lookahead.h), which replays the runner with
    // scripted moves; the runner itself plays it as no policy.
    enum class Policy { None, Random, Greedy, Lookahead };
    Policy policy = Policy::None;

    // The daily level of this date ("2027-01-02"; "" for none), played as the map's Daily entry
    // plays it, with the shipped levels. With a start at boot the date is only the player's
    // today, for the map's Daily entry ("daily" among the buttons).
    std::string daily;

    // Start at the boot scene, as a player launching the game, with progress from the save store
    // (coins and tutorial then come from the save, not from this file).
    bool startAtBoot = false;
    // Buttons pressed in order, each as soon as it is shown and can be pressed: "play_on", "next",
    // "retry", "continue", "haptic", "settings", "play", "sound", "map" (the settings' way to the
    // map), "restart" (the settings' restart), "confirm" and "cancel" (the question asked before
    // a restart or a Play on), "undo", "replay_N" (the map icon of level N, a won level to play
    // again), "daily" (the map's Daily entry), "share" (a result panel's Share button), and
    // "tap": a tap on the screen while a break shows that a tap skips (the goal panel, the win
    // panel and its count-up, the map's won-level sequence).
    std::vector<std::string> buttons;
    // Per button: pressed only once this many moves have been played, and before the next move
    // (an entry {"button": "undo", "after_moves": 2}); -1 for a plain entry, pressed as soon as it
    // can be.
    std::vector<int> buttonAfterMoves;
    // Tools: continue a captured level instead of starting it (its level, coins and tutorial flag
    // replace the ones above).
    std::optional<LevelState> restore;
    // Set by the tool (--save PATH): the save file; empty runs on an in-memory store.
    std::string savePath;
    // Keep the level at every rest as the game does (the save's level record, the undo history).
    // Off by default: it costs a capture per shot, and only resume and undo need it. On for a
    // start at boot and for a run on a save file, which play as the game does.
    bool keepLevel = false;

    // The object name of a button the runner presses ("" for a tap, which has none), or nullopt
    // for an unknown one.
    static std::optional<std::string> ButtonObject(const std::string& button);

    // Reads a scenario against the shipped content (colours, board size); on a fault returns
    // false with one message per fault, each naming the place in the file.
    static bool Parse(const nlohmann::json& doc, const GameContent& content, Scenario& out,
                      std::vector<std::string>& errors);
    static bool Load(const std::string& path, const GameContent& content, Scenario& out,
                     std::vector<std::string>& errors);
};

} // namespace tenfold
