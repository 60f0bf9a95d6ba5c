/*
 * Turns the running game into JSON and answers small questions about the piece in play. Live
 * builds the whole report: it finds the grid, lets AddPlay write the board and counters, then adds
 * the invariant check, the outcome, the save, the log and the sounds. A null grid is accepted
 * throughout that path and gives empty lists and zero counts. GreedyColumn stands apart from the
 * report: it scores the columns a piece can reach against the board as it is now.
 */
#include "tools/StateReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "scenes/FlowScenes.h"
#include "tools/InvariantChecker.h"
#include "tools/SoundReport.h"
#include "ui/CanvasManager.h"
#include "ui/TargetCoinStack.h"

namespace tenfold::StateReport {

namespace {

using nlohmann::ordered_json;

// Counts a neighbour only when it is marked filled and also holds a stack, since the colour is
// read from that stack. A null cell counts 0.
int SameColourNeighbours(const CellBase* cell, int color)
{
    if (!cell) return 0;
    int n = 0;
    for (const tf::Ref<CellBase>& nb : cell->NeighboursList)
        if (nb && nb->itemAdded && nb->ObjPlaced && nb->ObjPlaced->CoinData.Coin_Color_Id == color) ++n;
    return n;
}

} // namespace

std::vector<int> ReachableColumns(const PieceController& piece, int columns) { return piece.ReachableColumns(columns); }

// For example 1.20833 becomes 12083.3, rounds to 12083 and gives 1.2083.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Both the centre stack and its target cell may be missing, and either case gives -1.
int AimedColumn(const PieceController& piece)
{
    const Container* centre = piece.CenterObject.get();
    if (!centre || !centre->TargetCellColumn) return -1;
    return centre->TargetCellColumn->CellCoordinates().x;
}

// Each reachable centre is scored by adding up its three side by side stacks, each on the cell it
// would land on. With centre 2 the stacks go to columns 1, 2 and 3: neighbours of 1, 0 and 2 score
// 3, but if column 3 is full the total is 1 + 0 - 10 = -9. Only the board as it stands counts, not
// the piece's other stacks or merges that would follow.
int GreedyColumn(const GridManager& grid, const PieceController& piece)
{
    const std::vector<int> options = ReachableColumns(piece, static_cast<int>(grid.Allcolumns.size()));
    int best = -1, bestScore = std::numeric_limits<int>::min();
    const double middle = (static_cast<double>(grid.Allcolumns.size()) - 1) / 2;
    auto score = [&](int centre) {
        int total = 0;
        const std::vector<tf::Ref<Container>>* cols[3] = {&piece.col_1, &piece.col_2, &piece.col_3};
        for (int side = 0; side < 3; ++side) {
            const int column = centre + side - 1;
            if (column < 0 || column >= static_cast<int>(grid.Allcolumns.size()) || cols[side]->empty()) continue;
            const CellBase* landing = grid.Allcolumns[static_cast<size_t>(column)].GetemptyCellDummy();
            if (!landing) {
                total -= 10; // a full column: the stack would wait outside
                continue;
            }
            if ((*cols[side])[0]) total += SameColourNeighbours(landing, (*cols[side])[0]->CoinData.Coin_Color_Id);
        }
        return total;
    };
    for (int c : options) {
        const int s = score(c);
        // Strictly nearer, so of two equally near columns the one listed first stays: with four
        // columns the middle is 1.5, and columns 1 and 2 tie. The test on best keeps the starting
        // -1 out of the distance.
        const bool nearer = best >= 0 && s == bestScore && std::fabs(c - middle) < std::fabs(best - middle);
        if (s > bestScore || nearer) {
            best = c;
            bestScore = s;
        }
    }
    return best;
}

void AddPlay(ordered_json& out, tf::Engine& engine, const GridManager* grid)
{
    (void)engine; // everything reported comes from the rules
    std::vector<const CellBase*> cells;
    if (grid)
        for (const tf::Ref<CellBase>& c : grid->All_Tiles)
            if (c) cells.push_back(c.get());
    // Sorted by column, then row, so the report's order does not depend on the order of the grid's
    // tile list.
    std::sort(cells.begin(), cells.end(), [](const CellBase* a, const CellBase* b) {
        const GridCoordinate ca = a->CellCoordinates(), cb = b->CellCoordinates();
        return ca.x != cb.x ? ca.x < cb.x : ca.y < cb.y;
    });
    ordered_json board = ordered_json::array();
    for (const CellBase* c : cells) {
        const Container* s = c->ObjPlaced.get();
        if (!c->itemAdded || !s || s->CoinData.Coin_Amount <= 0) continue;
        board.push_back({{"x", c->CellCoordinates().x},
                         {"y", c->CellCoordinates().y},
                         {"color", s->CoinData.Coin_Color_Id},
                         {"count", s->CoinData.Coin_Amount}});
    }
    out["board"] = board;

    ordered_json waiting = ordered_json::array();
    // Waiting stacks keep their queue order within a cell.
    for (const CellBase* c : cells)
        for (const tf::Ref<Container>& s : c->NextInWaiting)
            if (s)
                waiting.push_back({{"x", c->CellCoordinates().x},
                                   {"color", s->CoinData.Coin_Color_Id},
                                   {"count", s->CoinData.Coin_Amount}});
    out["waiting"] = waiting;
    out["pieces_remaining"] = grid ? grid->Puzzles_remaining : 0;
    out["coins_total"] = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();

    ordered_json targets = ordered_json::array();
    if (grid)
        for (const PlayState::Target& t : grid->play.targets())
            targets.push_back({{"color", t.color}, {"remaining", t.remaining}});
    out["targets"] = targets;
    out["completed"] = grid ? grid->coinTally.tens : 0;
}

// A win is tested before a fail, so it prevails if both flags are set. failId is written only for
// a fail, and a negative id counts as 0, the full board.
const char* Outcome(tf::Engine& engine, const GridManager* grid, int* failId)
{
    if (!grid) return "playing";
    if (grid->isGameWin) return "won";
    if (!grid->isGameFail) return "playing";
    (void)engine;
    const int id = std::max(0, grid->play.FailId);
    if (failId) *failId = id;
    return id == 0 ? "failed_board" : "failed_pieces";
}

// The store is written to a string and parsed back, with invalid bytes replaced on the way; the
// library's default handling would throw on them.
ordered_json Saved(tf::Engine& engine)
{
    // A record may hold text that is no valid UTF-8; the report's writer meets only text it can encode.
    return ordered_json::parse(
        engine.saveStore().Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

ordered_json LogLines(tf::Engine& engine, size_t newest)
{
    const auto lines = engine.log().lines();
    // With 500 lines and newest 200 this starts at 300. The comparison comes first because 50 -
    // 200 would wrap round in an unsigned type.
    const size_t from = newest < lines.size() ? lines.size() - newest : 0;
    ordered_json log = ordered_json::array();
    for (size_t i = from; i < lines.size(); ++i)
        log.push_back({{"t", Round4(lines[i].time)},
                       {"level", lines[i].level == tf::LogLevel::Error ? "error" : "info"},
                       // A line may quote damaged bytes (a save's key, a path); written as text.
                       {"text", tf::Printable(lines[i].text)}});
    return log;
}

ordered_json Live(tf::Engine& engine)
{
    // Outside the game scene the grid is null, so the report shows an empty board, invariants "ok"
    // and the outcome "playing".
    GridManager* grid = engine.activeSceneIndex() == kGameSceneIndex ? engine.FindObjectOfType<GridManager>() : nullptr;
    ordered_json out;
    out["sim_seconds"] = Round4(engine.time());
    out["frames"] = engine.frameCount();
    AddPlay(out, engine, grid);
    const std::string violation = grid ? InvariantChecker::Check(*grid) : std::string();
    if (violation.empty())
        out["invariants"] = "ok";
    else
        out["invariants"] = {{"frame", engine.frameCount()}, {"t", Round4(engine.time())}, {"violation", violation}};
    int failId = -1;
    const std::string outcome = Outcome(engine, grid, &failId);
    out["outcome"] = outcome;
    // A prefix test that covers both failed outcomes; otherwise failId still holds its -1 and null
    // is reported.
    out["fail_id"] = outcome.rfind("failed", 0) == 0 ? ordered_json(failId) : ordered_json(nullptr);
    out["scene"] = engine.activeSceneIndex();
    out["saved"] = Saved(engine);
    out["log"] = LogLines(engine, 200);
    out["sounds"] = SoundReport(engine.audio());
    return out;
}

} // namespace tenfold::StateReport
