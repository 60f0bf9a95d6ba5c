// Checks loaded content against what play needs: colours that exist, levels that can be played
// and won, stacks on the board, pieces that fit it. Faults are named by file and place.
#pragma once

#include <string>
#include <vector>

#include "config/ContentError.h"
#include "config/GameContent.h"

namespace tenfold {

class ContentChecker {
public:
    // Which files the content came from intact. Checks that lean on a file that could not be read
    // at all are skipped, so one broken file does not bury the report in faults of its own making.
    struct Sources {
        bool scene, game, colors, pieces, levels, tutorial;
    };

    static constexpr Sources kAllSources{true, true, true, true, true, true};

    // A piece column holds at most this many stacks, front to back.
    static constexpr int kMaxColumnDepth = 2;
    // A stack standing on the board at the start holds 1 to this many coins; ten would complete
    // at once with nothing to set it off.
    static constexpr int kMaxStartingCoins = 9;
    // The tutorial runs on level 1 and deals this many of its pieces: its two scripted pieces, the
    // one held in play counted once. With fewer the second could never be dealt.
    static constexpr int kTutorialLevelPieces = 2;
    // The dealt piece enters play on source cell 3.
    static constexpr int kMinSourceCells = 4;
    // Upper bounds, so that no content builds a board that takes minutes or gigabytes, or a level
    // whose reward count-up (one step and one save per coin) takes hours.
    static constexpr int kMaxColumns = 16;
    static constexpr int kMaxRows = 16;
    static constexpr int kMaxSourceCells = 32;
    static constexpr int kMaxPieces = 1000;
    static constexpr int kMaxTargetCount = 1000;
    static constexpr int kMaxReward = 10000;
    // Enough to take back every shot of a long level; more is a typing slip.
    static constexpr int kMaxUndos = 99;
    static constexpr int kMaxHints = 99;
    static constexpr int kMaxPlayOnCost = 1000000;
    // World units: far beyond any layout, well inside a float's exact range.
    static constexpr float kMaxLength = 1000;
    // The layout the camera frames, in world units: the board's cells and the gaps between them,
    // and every place (the board's offset, the source line, the piece slots, the camera) within
    // this far of the middle. The shipped board is 6 cells of 1 with gaps of 0.1.
    static constexpr float kMinCellSize = 0.25f;
    static constexpr float kMaxCellSize = 4;
    static constexpr float kMaxCellGap = 2;
    static constexpr float kMaxPosition = 100;
    static constexpr float kMaxAngle = 360;
    static constexpr float kMinFieldOfView = 5;
    static constexpr float kMaxFieldOfView = 170;
    static constexpr float kMaxNextScale = 4;
    // The one layer board cells are on; the source cells (and everything else) are on layer 0,
    // and a ray that met those would aim at no column.
    static constexpr int kPlayCellLayerMask = 1 << 6;
    // Speeds in world units a second: below the lowest a piece and a stack crawl (the easing of a
    // dragged piece lags the finger by seconds), above the highest a frame jumps the board.
    static constexpr float kMinSpeed = 1;
    static constexpr float kMaxSpeed = 10000;
    static constexpr float kMaxSnapThreshold = 10;
    static constexpr float kMaxCoinGap = 2;
    static constexpr float kMaxJump = 100;
    // At most this share of the board's cells may hold a stack at the start: a level leaves room
    // to play.
    static constexpr float kMaxStartingFill = 0.5f;
    // A dealt stack holds 1 to 3 coins, evenly (as the dealer deals them): 2 on average.
    static constexpr int kDealtCoinsMin = 1;
    static constexpr int kDealtCoinsMax = 3;

    static void Check(const GameContent& content, std::vector<ContentError>& errors,
                      std::vector<ContentError>& warnings, const Sources& sources = kAllSources);

private:
    ContentChecker(const GameContent& content, std::vector<ContentError>& errors, std::vector<ContentError>& warnings,
                   const Sources& sources);

    void Run();
    void Scene();
    void Game();
    void Colors();
    void Pieces();
    // Every board column can take a stack from every piece template within its drag limits.
    void Reach(const std::string& at, const PieceShape& shape);
    void Levels();
    void Allowed(const std::string& at, const LevelData& level);
    void Targets(const std::string& at, const LevelData& level);
    // The coins a level's pieces and board bring, on average, cover what its targets need.
    void Supply(const std::string& at, const LevelData& level);
    // Stacks on the board at the start leave room to play.
    void Room(const std::string& at, const LevelData& level);
    void Tutorial();
    // Pre-placed stacks: on the board, one per cell, 1 to 9 coins of a known colour.
    void Board(const char* file, const std::string& path, const std::vector<PreBoardData>& board);
    // A colour reference outside the level targets, where "any colour" means nothing.
    void ColorRef(const char* file, const std::string& where, int id);
    bool KnownColor(int id) const;

    void Error(const char* file, const std::string& where, const std::string& what);
    void Warning(const char* file, const std::string& where, const std::string& what);

    const GameContent& c_;
    std::vector<ContentError>& errors_;
    std::vector<ContentError>& warnings_;
    Sources src_;
};

} // namespace tenfold
