// The short search behind the hint button. From a captured rest, every column the offered piece
// can enter is played to the next rest, and the rests reached are ranked as the lookahead player
// ranks a board; the best column is the hint. The shots are played by the real rules in an engine
// of its own, with shared values and services of its own, so that nothing the search plays (a
// win, coins, a sound) reaches the game on screen.
// It works in slices: a simulated frame is one unit of work and a board built for a shot a few,
// so the game can give it a fixed share of each frame. It is deterministic: the same rest gives
// the same hint.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "config/GameContent.h"
#include "rules/LevelState.h"

namespace tenfold {

class GridManager;

// How a board at rest stands for a player who looks one shot ahead: what the counters still
// want, the tens made, the room left and the same-coloured neighbours.
struct BoardMeasure {
    int targetsLeft = 0;     // completed stacks the HUD counters still want
    int tens = 0;            // stacks of ten completed
    int emptyCells = 0;      // board cells without a stack
    int sameColourPairs = 0; // neighbouring stacks of one colour, each pair once
    int waitingOutside = 0;  // stacks left outside a full column: the board fail to come
};
BoardMeasure MeasureBoard(const GridManager& grid);
// Higher is better; a win above everything, a loss (or one on its way) below.
double RankBoard(const BoardMeasure& board, bool won, bool lost);

class HintSearch {
public:
    // Work units a board built for one shot costs: about what as many simulated frames do.
    static constexpr int kBuildUnits = 8;
    // Game time of the search's frames; coarser than the game's own, which changes nothing the
    // rules decide and halves the work.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // `columns`: where the piece offered at `rest` can go, in the order tried.
    HintSearch(std::shared_ptr<const GameContent> content, LevelState rest, std::vector<int> columns);
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Works for at most `units`; true once the answer is there.
    bool Step(int units);
    bool Done() const { return done_; }
    // The column to shoot; -1 when no column could be played.
    int Column() const { return best_; }
    int UnitsLastStep() const { return unitsLastStep_; }
    int UnitsTotal() const { return unitsTotal_; }

private:
    struct World;
    enum class Phase { Build, Offer, Settle };

    bool Work(int& units);
    void Build();
    void Score(double score);
    void Next();

    std::shared_ptr<const GameContent> content_;
    LevelState rest_;
    std::vector<int> columns_;
    std::unique_ptr<World> world_;
    size_t candidate_ = 0;
    Phase phase_ = Phase::Build;
    int framesInPhase_ = 0;
    bool done_ = false;
    int best_ = -1;
    double bestScore_ = 0;
    int unitsLastStep_ = 0;
    int unitsTotal_ = 0;
};

} // namespace tenfold
