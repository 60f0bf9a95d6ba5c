// A level at rest as one value: everything that decides the rest of the game. Captured from the
// rules, written as versioned JSON (the save's board record) and restored into a fresh scene, it
// continues the game exactly: resume, undo, replays and the solver are built on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ContainerCoinData.h"
#include "config/PieceShape.h"

namespace tenfold {

struct LevelState {
    // Version 1: the first form. A reader refuses a version it does not know.
    static constexpr int kVersion = 1;

    struct Stack {
        // On the board: the cell's place, row by row from the shooter's row (row * columns +
        // column). Waiting outside a full column: that column.
        int cellIndex = 0;
        int color = 0;
        int count = 0;
    };
    struct Target {
        int color = 0;
        int remaining = 0;
    };
    struct Piece {
        PieceShape shape;
        // The coins of each stack, in the order the piece fills and fires them.
        std::vector<ContainerCoinData> stacks;
    };

    int level = 1;
    int columns = 0;
    int rows = 0;
    std::vector<Stack> cells;
    std::vector<Stack> waiting;
    std::vector<Target> targets;
    // Pieces still to deal: the one in play and the one shown next are not among them.
    int piecesToDeal = 0;
    std::optional<Piece> inPlay;
    std::optional<Piece> next;
    // Pieces a tool scripted that are still to come, before any random one.
    std::vector<Piece> scripted;
    // The dealer's generator, as tf::Random::SaveState writes it.
    std::string random;
    int secondChancesUsed = 0;
    int coins = 0;
    bool tutorialDone = true;
    // 0 before the tutorial's first shot, 1 after it, 2 once its first ten has landed.
    int tutorialStep = 0;
    // A won level played again from the map: its win leaves the saved level where it is.
    bool replay = false;
    // Undos the player has spent on this level so far.
    int undosUsed = 0;
    // Hints the player has asked for on this level so far.
    int hintsUsed = 0;
    // The daily level of this date (its day key, 20270102; 0 for none): `level` stays the saved
    // level, which the daily game leaves where it is.
    int daily = 0;
    // The colour of each ten completed so far, in order: the daily result's line to share.
    std::vector<int> tenColours;

    nlohmann::ordered_json ToJson() const;
    // The same record as either kind of JSON value, built directly (the save stores the plain kind).
    template <class J>
    J ToJsonAs() const;
    // The value, or nullopt with `error` naming the field and what is wrong with it.
    static std::optional<LevelState> FromJson(const nlohmann::json& j, std::string& error);
    static std::optional<LevelState> Parse(const std::string& text, std::string& error);

    // Equal when their JSON forms are.
    bool operator==(const LevelState& other) const { return ToJson() == other.ToJson(); }
};

} // namespace tenfold
