// The game as it stands, in the words of the scenario runner's report: the board, the waiting
// stacks, the counters, the scene and the saved values. The runner's report and the web page's
// test hook are both made from these parts.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace tf {
class Engine;
}

namespace tenfold {

class GridManager;
class PieceController;

namespace StateReport {

// "board", "waiting", "pieces_remaining", "coins_total", "targets" and "completed" added to out.
void AddPlay(nlohmann::ordered_json& out, tf::Engine& engine, const GridManager* grid);
// "won", "failed_board", "failed_pieces" or "playing", from the level's flags now.
const char* Outcome(tf::Engine& engine, const GridManager* grid, int* failId = nullptr);
nlohmann::ordered_json Saved(tf::Engine& engine);
nlohmann::ordered_json LogLines(tf::Engine& engine, size_t newest = static_cast<size_t>(-1));
// Four decimals, divided (not multiplied) so the printed value is the short decimal one.
double Round4(double v);

// The whole report of a running game (no moves counted, no buttons), for the page's hook.
nlohmann::ordered_json Live(tf::Engine& engine);

// Where a piece's stacks would land beside the most stacks of their colour; ties go to the
// column nearest the middle so the choice does not drift to one side. -1 when none is reachable.
int GreedyColumn(const GridManager& grid, const PieceController& piece);
// Centre columns the piece can be shot into: its side columns need board columns too.
std::vector<int> ReachableColumns(const PieceController& piece, int columns);
// The board column the piece's centre stack aims at now, or -1.
int AimedColumn(const PieceController& piece);

} // namespace StateReport

} // namespace tenfold
