#include "tools/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "game/GameScene.h"
#include "tools/InvariantChecker.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/pieces/PieceTemplate.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/FlowScenes.h"
#include "rules/stacks/Container.h"
#include "ui/CanvasManager.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

using nlohmann::ordered_json;

bool PieceOffered(const InputControl& input, const GridManager& grid)
{
    (void)grid;
    return input.ObjectToMove && input.canMoveShape && !input.isDragging && !input.InputLocked();
}

// Won or lost, or about to be won: the last target's ten is on its way and input has stopped.
bool LevelDecided(const GridManager& grid) { return grid.isGameWin || grid.isGameFail || grid.TargetsAllOnTheirWay(); }

int AimedColumn(const PieceController& piece)
{
    const Container* centre = piece.CenterObject.get();
    if (!centre || !centre->TargetCellColumn) return -1;
    return centre->TargetCellColumn->CellCoordinates().x;
}

// Long enough for the reward animation and a covered scene change after the last button.
constexpr double kAfterPressSeconds = 6;

// Four decimals, divided (not multiplied) so the printed value is the short decimal one.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Centre columns the piece can be shot into: its side columns need board columns too.
std::vector<int> ReachableColumns(const PieceController& piece, int columns)
{
    std::vector<int> out;
    for (int c = 0; c < columns; ++c)
        if ((piece.col_1.empty() || c >= 1) && (piece.col_3.empty() || c + 1 < columns)) out.push_back(c);
    return out;
}

int SameColourNeighbours(const GridManager& grid, const CellBase* cell, int color)
{
    if (!cell) return 0;
    int n = 0;
    for (const tf::Ref<CellBase>& nb : cell->NeighboursList)
        if (nb && nb->itemAdded && nb->ObjPlaced && nb->ObjPlaced->CoinData.Coin_Color_Id == color) ++n;
    (void)grid;
    return n;
}

// Where the stacks would land beside the most stacks of their colour; ties go to the column
// nearest the middle so the choice does not drift to one side.
int GreedyColumn(const GridManager& grid, const PieceController& piece, const std::vector<int>& options)
{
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
            if ((*cols[side])[0])
                total += SameColourNeighbours(grid, landing, (*cols[side])[0]->CoinData.Coin_Color_Id);
        }
        return total;
    };
    for (int c : options) {
        const int s = score(c);
        const bool nearer = best >= 0 && s == bestScore && std::fabs(c - middle) < std::fabs(best - middle);
        if (s > bestScore || nearer) {
            best = c;
            bestScore = s;
        }
    }
    return best;
}

} // namespace

ordered_json ScenarioRunner::Run(const Scenario& scenario)
{
    error_.clear();
    last_ = {};
    GameContent content = content_;
    int levelNo = 1;
    if (scenario.shippedLevel > 0 || scenario.startAtBoot) {
        levelNo = std::max(1, scenario.shippedLevel);
    } else {
        content.Game.All_Level_Targets = {scenario.level};
        content.Game.Loop_Level_From = 1;
    }
    if (scenario.columns > 0) content.Scene.Column = scenario.columns;
    if (scenario.rows > 0) content.Scene.Row = scenario.rows;

    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    tf::Engine& engine = host.engine();
    engine.random().Seed(scenario.seed);
    if (!scenario.savePath.empty()) engine.SetSaveStore(std::make_unique<tf::FileSaveStore>(scenario.savePath));
    if (!scenario.startAtBoot) {
        // Started straight in the game scene: the scenario, not a save, says where the player is.
        tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(levelNo);
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(scenario.coins);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(scenario.tutorialDone);
    }
    InstallInvariantChecks();
    RegisterFlowScenes(engine, content);
    RegisterGameScenes(engine, content);
    engine.LoadSceneNow(scenario.startAtBoot ? kBootSceneIndex : kGameSceneIndex);

    // The game scene may come and go (retry, next level, the map); these follow the live one.
    tf::Ref<GridManager> gridRef;
    tf::Ref<CoinSpawner> dealerRef;
    tf::Ref<InputControl> inputRef;
    bool scriptedDealt = false;
    const PieceTemplate::Layout layout{content.Scene.CellSize.x + content.Scene.CellOffsetPos.x,
                                       content.Scene.CellSize.z + content.Scene.CellOffsetPos.z};
    auto follow = [&] {
        if (gridRef || engine.activeSceneIndex() != kGameSceneIndex) return;
        gridRef = engine.FindObjectOfType<GridManager>();
        dealerRef = engine.FindObjectOfType<CoinSpawner>();
        inputRef = engine.FindObjectOfType<InputControl>();
        if (!gridRef || !dealerRef || scriptedDealt) return;
        // Scripted pieces go to the first game scene's dealer, before its first deal.
        scriptedDealt = true;
        for (const Scenario::Piece& p : scenario.deal) {
            PieceShape shape;
            shape.name = "scripted";
            for (int c = 0; c < 3; ++c) shape.columns[c] = static_cast<int>(p.columns[c].size());
            shape.MinMaxValue = {-1000, 1000}; // the board narrows it
            CoinSpawner::ScriptedPiece scripted;
            scripted.shape = PieceTemplate::Make(shape, gridRef->ContainerPrefab, layout, gridRef);
            for (int c : {1, 0, 2})
                scripted.coins.insert(scripted.coins.end(), p.columns[c].begin(), p.columns[c].end());
            dealerRef->ScriptedDeals.push_back(std::move(scripted));
        }
    };
    follow();

    std::string outcome = "playing";
    int failId = -1;
    std::uint64_t violationFrame = 0;
    double violationTime = 0;
    size_t nextButton = 0;
    int buttonPhase = 0; // 0 waiting for the button, 1 pressed, 2 released
    tf::Vec2 buttonAt{};
    bool clicked = false;
    tf::ListenerId clickListener = 0;
    tf::Ref<tf::Button> pressing;
    bool dragging = false; // the runner's own finger is on a piece
    double lastPress = -1;

    // Finds a button that a player could press now: shown, opaque and interactable.
    auto available = [&](const std::string& name) -> tf::Button* {
        tf::GameObject* obj = engine.FindObject(Scenario::ButtonObject(name));
        if (!obj || !obj->activeInHierarchy()) return nullptr;
        tf::Button* b = obj->GetComponent<tf::Button>();
        if (!b || !b->IsInteractable() || tf::AlphaGroup::EffectiveAlpha(*obj) < 0.99f) return nullptr;
        return b;
    };
    // Presses and releases the next button with the real pointer, one frame each.
    auto pressButtons = [&] {
        if (dragging || nextButton >= scenario.buttons.size() || !error_.empty()) return;
        if (buttonPhase == 0) {
            tf::Button* b = available(scenario.buttons[nextButton]);
            if (!b) return;
            const tf::RectTransform* rt = b->gameObject().GetComponent<tf::RectTransform>();
            if (!rt) return;
            const tf::Rect r = rt->ScreenRect();
            buttonAt = {r.x + r.width / 2, r.y + r.height / 2};
            pressing = b;
            clicked = false;
            clickListener = b->onClick.AddListener([&clicked] { clicked = true; });
            host.PointerPress(buttonAt);
            buttonPhase = 1;
        } else if (buttonPhase == 1) {
            host.PointerRelease(buttonAt);
            buttonPhase = 2;
        } else {
            if (pressing) pressing->onClick.RemoveListener(clickListener);
            if (!clicked)
                error_ = "button " + std::to_string(nextButton + 1) + " (" + scenario.buttons[nextButton] +
                         ") was shown but a press did not reach it";
            ++nextButton;
            buttonPhase = 0;
            lastPress = engine.time();
        }
    };
    auto step = [&] {
        host.Step();
        follow();
        if (GridManager* g = gridRef.get()) {
            // The board's bookkeeping is checked after every frame, in every build; the first fault is kept.
            if (last_.invariantViolation.empty()) {
                last_.invariantViolation = InvariantChecker::Check(*g);
                violationFrame = engine.frameCount();
                violationTime = engine.time();
            }
            if (g->isGameWin) {
                outcome = "won";
            } else if (g->isGameFail) {
                const CanvasManager* hud = engine.FindObjectOfType<CanvasManager>();
                failId = hud ? hud->FailID : 0;
                outcome = failId == 0 ? "failed_board" : "failed_pieces";
            } else if (outcome != "won") {
                outcome = "playing"; // a second chance puts the level back in play
            }
        }
        pressButtons();
        if (onFrame) onFrame(engine);
    };
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end - 1e-9) {
            step();
            if (done()) return true;
        }
        return done();
    };

    const tf::Input& in = engine.input();
    const float screenW = static_cast<float>(in.screenWidth());
    const float screenH = static_cast<float>(in.screenHeight());
    const float frameStep = std::clamp(host.frameTime() * content.Game.SnapSpeed, 0.0f, 1.0f);
    const float worldPerPixel = content.Game.SnapThreshold * frameStep;
    // The level is decided (running out of pieces ends in the fail routine, or in a win).
    auto over = [&] {
        const GridManager* g = gridRef.get();
        return g && (g->isGameWin || g->isGameFail);
    };
    auto offered = [&] { return gridRef && inputRef && buttonPhase == 0 && PieceOffered(*inputRef, *gridRef); };
    // A policy plays on past the scripted moves, within the level's allowance and a margin.
    const size_t policyMoves = scenario.policy == Scenario::Policy::None
                                   ? 0
                                   : static_cast<size_t>(std::max(0, gridRef ? gridRef->Puzzles_remaining : 0)) + 60;

    int played = 0;
    for (size_t m = 0; m < scenario.moves.size() + policyMoves; ++m) {
        if (!runUntil([&] { return offered() || over(); }, offerTimeoutSeconds)) break;
        if (!offered()) break;
        GridManager* grid = gridRef.get();
        InputControl* input = inputRef.get();
        PieceController* piece = input->ObjectToMove.get();
        const tf::Ref<PieceController> pieceRef(piece);
        // The scene is not changed under a move: buttons wait while the finger is on the piece.
        auto sceneGone = [&] { return !gridRef || !inputRef; };

        int column = 0;
        if (m < scenario.moves.size()) {
            column = scenario.moves[m];
        } else {
            const std::vector<int> options = ReachableColumns(*piece, static_cast<int>(grid->Allcolumns.size()));
            if (options.empty()) break;
            column = scenario.policy == Scenario::Policy::Greedy
                         ? GreedyColumn(*grid, *piece, options)
                         : options[static_cast<size_t>(engine.random().Range(0, static_cast<int>(options.size())))];
        }

        // Press in the lower half, then slide until the centre stack aims at the column. A press
        // in a frame where the input stands aside (a merge began meanwhile) picks nothing up; the
        // player lifts the finger and tries again once the piece is offered.
        dragging = true;
        tf::Vec2 pointer{screenW * 0.5f, screenH * 0.25f};
        for (int attempt = 0; attempt < 5 && !sceneGone(); ++attempt) {
            host.PointerPress(pointer);
            step();
            if (sceneGone() || (input->isDragging && input->currentObjectInMovement == piece)) break;
            host.PointerRelease(pointer);
            step();
            runUntil([&] { return sceneGone() || (PieceOffered(*input, *grid) && input->ObjectToMove == piece); },
                     offerTimeoutSeconds);
        }
        if (sceneGone()) {
            dragging = false;
            continue;
        }
        const CellBase* entry = column >= 0 && column < static_cast<int>(grid->Allcolumns.size()) &&
                                        !grid->Allcolumns[static_cast<size_t>(column)].allCellsinColumn.empty()
                                    ? grid->Allcolumns[static_cast<size_t>(column)].allCellsinColumn[0].get()
                                    : nullptr;
        bool aimed = false;
        // Frames where the input stands aside (a merge is running) do not move the piece; the
        // finger holds still through them, within a generous allowance.
        int still = 0;
        for (int f = 0; f < 600 && still < 120 * 120 && entry && pieceRef && !sceneGone(); ++f) {
            const Container* centre = piece->CenterObject.get();
            if (!centre) break;
            if (!grid->CheckallContainerStatus()) {
                ++still;
                --f;
                step();
                continue;
            }
            const float rayX = centre->transform().position().x + centre->RayOffset.x;
            const float dx = entry->transform().position().x - rayX;
            if (AimedColumn(*piece) == column && std::fabs(dx) < 0.05f) {
                aimed = true;
                break;
            }
            pointer.x += std::clamp(dx / worldPerPixel, -240.0f, 240.0f);
            host.PointerMove(pointer);
            step();
        }
        if (sceneGone()) {
            dragging = false;
            continue;
        }
        if (!aimed && pieceRef && AimedColumn(*piece) == column) aimed = true;
        // The level was decided while the piece was in hand: input has stopped, as for a player.
        if (!aimed && LevelDecided(*grid)) {
            host.PointerRelease(pointer);
            step();
            dragging = false;
            break;
        }
        if (!aimed) {
            error_ = "move " + std::to_string(m + 1) + ": the piece cannot reach column " + std::to_string(column);
            host.PointerRelease(pointer);
            dragging = false;
            break;
        }
        host.PointerRelease(pointer);
        step();
        // A release in a frame where the input stands aside (a merge started meanwhile) is not
        // seen and the piece stays in hand; a player taps again once the board is quiet.
        for (int retry = 0; retry < 5 && !sceneGone() && pieceRef && !pieceRef->isShot() && input->isDragging;
             ++retry) {
            runUntil([&] { return sceneGone() || (grid->CheckallContainerStatus() && input->CanMoveRelese); },
                     offerTimeoutSeconds);
            if (sceneGone()) break;
            host.PointerPress(pointer);
            step();
            host.PointerRelease(pointer);
            step();
        }
        dragging = false;
        if (sceneGone()) continue;
        if (pieceRef && !pieceRef->isShot() && LevelDecided(*grid)) break;
        if (pieceRef && !pieceRef->isShot()) {
            error_ =
                "move " + std::to_string(m + 1) + ": the game refused the release at column " + std::to_string(column);
            break;
        }
        ++played;
    }
    if (error_.empty()) runUntil([&] { return !error_.empty(); }, scenario.runSeconds);
    // Buttons still to be pressed get their chance, within the same allowance again.
    if (error_.empty() && nextButton < scenario.buttons.size())
        runUntil([&] { return nextButton >= scenario.buttons.size() || !error_.empty(); }, offerTimeoutSeconds);
    if (error_.empty() && nextButton < scenario.buttons.size())
        error_ = "button " + std::to_string(nextButton + 1) + " (" + scenario.buttons[nextButton] + ") was never shown";
    // What a press starts (the reward count-up, a scene transition) plays out before the report.
    if (lastPress >= 0 && engine.time() < lastPress + kAfterPressSeconds)
        runUntil([] { return false; }, lastPress + kAfterPressSeconds - engine.time());

    last_.movesPlayed = played;
    last_.simSeconds = engine.time();
    last_.outcome = outcome;
    GridManager* grid = gridRef.get();

    ordered_json out;
    if (!error_.empty()) out["error"] = error_;
    out["sim_seconds"] = Round4(engine.time());
    out["frames"] = engine.frameCount();
    out["moves_played"] = played;

    std::vector<const CellBase*> cells;
    if (grid)
        for (const tf::Ref<CellBase>& c : grid->All_Tiles)
            if (c) cells.push_back(c.get());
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
    if (const CanvasManager* hud = engine.FindObjectOfType<CanvasManager>())
        for (const tf::Ref<TargetCoinStack>& t : hud->allTargets)
            if (t) targets.push_back({{"color", t->ColorTypeNeeded}, {"remaining", t->CountRemaining}});
    out["targets"] = targets;
    out["completed"] = grid ? grid->coinTally.tens : 0;
    if (last_.invariantViolation.empty())
        out["invariants"] = "ok";
    else
        out["invariants"] = {
            {"frame", violationFrame}, {"t", Round4(violationTime)}, {"violation", last_.invariantViolation}};

    out["outcome"] = outcome;
    out["fail_id"] = outcome.rfind("failed", 0) == 0 ? ordered_json(failId) : ordered_json(nullptr);
    out["buttons_pressed"] = nextButton;
    out["scene"] = engine.activeSceneIndex();
    out["saved"] = ordered_json::parse(engine.saveStore().Dump().dump());

    ordered_json log = ordered_json::array();
    for (const tf::LogLine& line : engine.log().lines())
        log.push_back({{"t", Round4(line.time)},
                       {"level", line.level == tf::LogLevel::Error ? "error" : "info"},
                       {"text", line.text}});
    out["log"] = log;
    return out;
}

} // namespace tenfold
