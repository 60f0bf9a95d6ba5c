#include "tools/ScenarioRunner.h"

#include <algorithm>
#include <cmath>

#include "board/CellBase.h"
#include "board/ColumnData.h"
#include "board/GridManager.h"
#include "game/GameScene.h"
#include "pieces/CoinSpawner.h"
#include "pieces/InputControl.h"
#include "pieces/PieceController.h"
#include "pieces/PieceTemplate.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "stacks/Container.h"

namespace tenfold {

namespace {

using nlohmann::ordered_json;

bool PieceOffered(const InputControl& input, const GridManager& grid)
{
    return input.ObjectToMove && input.canMoveShape && input.CanMoveRelese && !input.isDragging &&
           !grid.isGameWin && !grid.isGameFail && !grid.LockControlsFor_Tutorial && grid.CheckallContainerStatus();
}

int AimedColumn(const PieceController& piece)
{
    const Container* centre = piece.CenterObject.get();
    if (!centre || !centre->TargetCellColumn) return -1;
    return centre->TargetCellColumn->CellCoordinates().x;
}

// Four decimals, divided (not multiplied) so the printed value is the short decimal one.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

} // namespace

ordered_json ScenarioRunner::Run(const Scenario& scenario)
{
    error_.clear();
    GameContent content = content_;
    content.Game.All_Level_Targets = {scenario.level};
    content.Game.Loop_Level_From = 1;
    if (scenario.columns > 0) content.Scene.Column = scenario.columns;
    if (scenario.rows > 0) content.Scene.Row = scenario.rows;

    tf::AssetRegistry::ResetAll();
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(1);
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(scenario.coins);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(scenario.tutorialDone);

    tf::HeadlessHost host;
    tf::Engine& engine = host.engine();
    engine.random().Seed(scenario.seed);
    RegisterGameScenes(engine, content);
    engine.LoadSceneNow(kGameSceneIndex);

    GridManager* grid = engine.FindObjectOfType<GridManager>();
    CoinSpawner* dealer = engine.FindObjectOfType<CoinSpawner>();
    InputControl* input = engine.FindObjectOfType<InputControl>();
    if (!grid || !dealer || !input) {
        error_ = "the game scene did not build";
        return {};
    }

    // Scripted pieces go to the dealer before its first deal, which happens on the first frame.
    const PieceTemplate::Layout layout{content.Scene.CellSize.x + content.Scene.CellOffsetPos.x,
                                       content.Scene.CellSize.z + content.Scene.CellOffsetPos.z};
    for (const Scenario::Piece& p : scenario.deal) {
        PieceShape shape;
        shape.name = "scripted";
        for (int c = 0; c < 3; ++c) shape.columns[c] = static_cast<int>(p.columns[c].size());
        shape.MinMaxValue = {-1000, 1000}; // the board narrows it
        CoinSpawner::ScriptedPiece scripted;
        scripted.shape = PieceTemplate::Make(shape, grid->ContainerPrefab, layout, grid);
        for (int c : {1, 0, 2})
            scripted.coins.insert(scripted.coins.end(), p.columns[c].begin(), p.columns[c].end());
        dealer->ScriptedDeals.push_back(std::move(scripted));
    }

    const tf::Input& in = engine.input();
    const float screenW = static_cast<float>(in.screenWidth());
    const float screenH = static_cast<float>(in.screenHeight());
    const float frame = host.frameTime();
    const float step = std::clamp(frame * grid->GameData.SnapSpeed, 0.0f, 1.0f);
    const float worldPerPixel = grid->GameData.SnapThreshold * step;

    int played = 0;
    for (size_t m = 0; m < scenario.moves.size(); ++m) {
        const int column = scenario.moves[m];
        if (!host.RunUntil([&] { return PieceOffered(*input, *grid); }, offerTimeoutSeconds)) break;
        PieceController* piece = input->ObjectToMove.get();
        const tf::Ref<PieceController> pieceRef(piece);

        // Press in the lower half, then slide until the centre stack aims at the column.
        tf::Vec2 pointer{screenW * 0.5f, screenH * 0.25f};
        host.PointerPress(pointer);
        host.Step();
        const CellBase* entry = column < static_cast<int>(grid->Allcolumns.size()) &&
                                        !grid->Allcolumns[static_cast<size_t>(column)].allCellsinColumn.empty()
                                    ? grid->Allcolumns[static_cast<size_t>(column)].allCellsinColumn[0].get()
                                    : nullptr;
        bool aimed = false;
        for (int f = 0; f < 600 && entry && pieceRef; ++f) {
            const Container* centre = piece->CenterObject.get();
            if (!centre) break;
            const float rayX = centre->transform().position().x + centre->RayOffset.x;
            const float dx = entry->transform().position().x - rayX;
            if (AimedColumn(*piece) == column && std::fabs(dx) < 0.05f) {
                aimed = true;
                break;
            }
            const float pixels = std::clamp(dx / worldPerPixel, -240.0f, 240.0f);
            pointer.x += pixels;
            host.PointerMove(pointer);
            host.Step();
        }
        if (!aimed && pieceRef && AimedColumn(*piece) == column) aimed = true;
        if (!aimed) {
            error_ = "move " + std::to_string(m + 1) + ": the piece cannot reach column " + std::to_string(column);
            host.PointerRelease(pointer);
            return {};
        }
        host.PointerRelease(pointer);
        host.Step();
        if (pieceRef && !pieceRef->isShot()) {
            error_ = "move " + std::to_string(m + 1) + ": the game refused the release at column " +
                     std::to_string(column);
            return {};
        }
        ++played;
    }
    host.RunFor(scenario.runSeconds);

    ordered_json out;
    out["sim_seconds"] = Round4(engine.time());
    out["frames"] = engine.frameCount();
    out["moves_played"] = played;

    ordered_json board = ordered_json::array();
    std::vector<const CellBase*> cells;
    for (const tf::Ref<CellBase>& c : grid->All_Tiles)
        if (c) cells.push_back(c.get());
    std::sort(cells.begin(), cells.end(), [](const CellBase* a, const CellBase* b) {
        const GridCoordinate ca = a->CellCoordinates(), cb = b->CellCoordinates();
        return ca.x != cb.x ? ca.x < cb.x : ca.y < cb.y;
    });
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
    for (const CellBase* c : cells)
        for (const tf::Ref<Container>& s : c->NextInWaiting)
            if (s)
                waiting.push_back({{"x", c->CellCoordinates().x},
                                   {"color", s->CoinData.Coin_Color_Id},
                                   {"count", s->CoinData.Coin_Amount}});
    out["waiting"] = waiting;
    out["pieces_remaining"] = grid->Puzzles_remaining;
    out["coins_total"] = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();

    ordered_json log = ordered_json::array();
    for (const tf::LogLine& line : engine.log().lines())
        log.push_back({{"t", Round4(line.time)},
                       {"level", line.level == tf::LogLevel::Error ? "error" : "info"},
                       {"text", line.text}});
    out["log"] = log;
    return out;
}

} // namespace tenfold
