#include "tools/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "config/DailyLevel.h"
#include "game/GameScene.h"
#include "game/HintGiver.h"
#include "game/HintSearch.h"
#include "game/LevelKeeper.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Share.h"
#include "platform/services/Today.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/pieces/PieceTemplate.h"
#include "rules/stacks/Container.h"
#include "save/BoardItemSaveData.h"
#include "scenes/FlowScenes.h"
#include "scenes/MapManager.h"
#include "scenes/SceneContoller.h"
#include "tools/InvariantChecker.h"
#include "tools/SoundReport.h"
#include "tools/StateReport.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/PanelControl.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

using nlohmann::ordered_json;

bool PieceOffered(const InputControl& input)
{
    return input.ObjectToMove && input.canMoveShape && !input.isDragging && !input.InputLocked();
}

// Long enough for the reward animation and a covered scene change after the last button.
constexpr double kAfterPressSeconds = 6;

using StateReport::AimedColumn;
using StateReport::Round4;

// One run of a scenario: the headless game, the runner's finger on it, and what the run came to.
// The game scene may come and go (retry, next level, the map); the run follows the live one.
class ScenarioPlay {
public:
    ScenarioPlay(const Scenario& scenario, const GameContent& shipped, const tf::SoundBank* sounds,
                 double offerTimeoutSeconds, const std::function<void(tf::Engine&)>& onFrame,
                 const std::function<void(const LevelState&, int)>& onRest, int screenWidth, int screenHeight);

    // The scripted moves and the policy's, then the rest of the run and the buttons left.
    void Play();
    ordered_json Report();

    std::string error;
    ScenarioRunner::Stats stats;
    bool wantReport = true;

private:
    enum class Move { Played, Skipped, Again, Stop };

    // The content as the scenario changes it, or nothing when it plays the shipped content as it is.
    static std::optional<GameContent> ContentFor(const Scenario& scenario, const GameContent& shipped);
    static int LevelNoFor(const Scenario& scenario);

    void Follow();
    void DealScripted();
    void Step();
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void ReadOutcome();

    tf::Button* Available(const std::string& name);
    bool TapWanted();
    bool ButtonsLeft() const { return nextButton_ < scenario_.buttons.size(); }
    bool ButtonDue() const;
    void PressButtons();

    bool Offered() const;
    bool Decided() const;
    bool SceneGone() const { return !grid_ || !input_; }
    bool WaitForOffer();
    int ChooseColumn(size_t m, const PieceController& piece);
    Move PlayMove(size_t m);
    bool PickUp(PieceController& piece, tf::Vec2& pointer);
    bool AimAt(const tf::Ref<PieceController>& piece, int column, tf::Vec2& pointer);
    bool Release(const tf::Ref<PieceController>& piece, tf::Vec2 pointer);
    void Finish();
    // How the board stands at the end, for a policy that compares where its choices lead.
    void MeasureBoard();

    const Scenario& scenario_;
    const std::optional<GameContent> changed_;
    const GameContent& content_;
    const double offerTimeout_;
    const std::function<void(tf::Engine&)>& onFrame_;
    const std::function<void(const LevelState&, int)>& onRest_;
    tf::HeadlessHost host_;
    tf::Engine& engine_;
    const PieceTemplate::Layout layout_;
    float screenW_ = 0, screenH_ = 0;

    tf::Ref<GridManager> grid_;
    tf::Ref<CoinSpawner> dealer_;
    tf::Ref<InputControl> input_;
    bool scriptedDealt_ = false;

    std::string outcome_ = "playing";
    int failId_ = -1;
    std::uint64_t violationFrame_ = 0;
    double violationTime_ = 0;

    size_t nextButton_ = 0;
    int buttonPhase_ = 0; // 0 waiting for the button, 1 pressed, 2 released
    tf::Vec2 buttonAt_{};
    bool clicked_ = false;
    tf::ListenerId clickListener_ = 0;
    tf::Ref<tf::Button> pressing_;
    double lastPress_ = -1;

    bool dragging_ = false; // the runner's own finger is on a piece
    int played_ = 0;
};

std::optional<GameContent> ScenarioPlay::ContentFor(const Scenario& scenario, const GameContent& shipped)
{
    const bool ownLevel = scenario.shippedLevel <= 0 && !scenario.startAtBoot && scenario.daily.empty();
    if (!ownLevel && scenario.columns <= 0 && scenario.rows <= 0) return std::nullopt;
    GameContent content = shipped;
    if (ownLevel) {
        content.Game.All_Level_Targets = {scenario.level};
        content.Game.Loop_Level_From = 1;
    }
    if (scenario.columns > 0) content.Scene.Column = scenario.columns;
    if (scenario.rows > 0) content.Scene.Row = scenario.rows;
    return content;
}

int ScenarioPlay::LevelNoFor(const Scenario& scenario)
{
    return scenario.shippedLevel > 0 || scenario.startAtBoot ? std::max(1, scenario.shippedLevel) : 1;
}

ScenarioPlay::ScenarioPlay(const Scenario& scenario, const GameContent& shipped, const tf::SoundBank* sounds,
                           double offerTimeoutSeconds, const std::function<void(tf::Engine&)>& onFrame,
                           const std::function<void(const LevelState&, int)>& onRest, int screenWidth, int screenHeight)
    : scenario_(scenario), changed_(ContentFor(scenario, shipped)), content_(changed_ ? *changed_ : shipped),
      offerTimeout_(offerTimeoutSeconds), onFrame_(onFrame), onRest_(onRest),
      host_(1.0f / 120.0f, screenWidth, screenHeight),
      engine_(host_.engine()), layout_{content_.Scene.CellSize.x + content_.Scene.CellOffsetPos.x,
                                       content_.Scene.CellSize.z + content_.Scene.CellOffsetPos.z}
{
    engine_.random().Seed(scenario.seed);
    if (!scenario.savePath.empty()) {
        // Saved as the game saves: once at the end of each frame that changed something.
        auto store = std::make_unique<tf::FileSaveStore>(scenario.savePath, false);
        store->saveAtEndOfFrame = true;
        engine_.SetSaveStore(std::move(store));
    }
    if (!scenario.startAtBoot) {
        // Started straight in the game scene: the scenario, not a save, says where the player is.
        tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(LevelNoFor(scenario));
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(scenario.coins);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(scenario.tutorialDone);
    }
    tf::ForgetSharedText();
    // The day the player lives in; without a date of the scenario's, the clock's.
    tf::CalendarDay day;
    if (tf::ParseCalendarDay(scenario.daily, day)) {
        tf::FixToday(day);
        if (!scenario.startAtBoot) tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(tf::DayKey(day));
    } else {
        tf::UnfixToday();
    }
    if (scenario.restore) {
        const LevelState& state = *scenario.restore;
        tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(state.level);
        tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(state.daily);
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(state.coins);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(state.tutorialDone);
        std::string problem;
        if (!GridManager::QueueRestore(state, problem)) error = "the level to restore: " + problem;
    }
    // The bank the game would read for itself on its first scene, already read.
    if (sounds) engine_.audio().Load(*sounds);
    InstallInvariantChecks();
    LevelKeeper::SetEnabled(scenario.keepLevel || scenario.startAtBoot || !scenario.savePath.empty());
    RegisterFlowScenes(engine_, content_);
    RegisterGameScenes(engine_, content_);
    engine_.LoadSceneNow(scenario.startAtBoot ? kBootSceneIndex : kGameSceneIndex);

    const tf::Input& in = engine_.input();
    screenW_ = static_cast<float>(in.screenWidth());
    screenH_ = static_cast<float>(in.screenHeight());
    Follow();
}

void ScenarioPlay::Follow()
{
    if (grid_ || engine_.activeSceneIndex() != kGameSceneIndex) return;
    grid_ = engine_.FindObjectOfType<GridManager>();
    dealer_ = engine_.FindObjectOfType<CoinSpawner>();
    input_ = engine_.FindObjectOfType<InputControl>();
    if (grid_ && dealer_ && !scriptedDealt_) DealScripted();
}

// Scripted pieces go to the first game scene's dealer, before its first deal.
void ScenarioPlay::DealScripted()
{
    scriptedDealt_ = true;
    for (const Scenario::Piece& p : scenario_.deal) {
        PieceShape shape;
        shape.name = "scripted";
        for (int c = 0; c < 3; ++c) shape.columns[c] = static_cast<int>(p.columns[c].size());
        shape.MinMaxValue = {-1000, 1000}; // the board narrows it
        CoinSpawner::ScriptedPiece scripted;
        scripted.shape = PieceTemplate::Make(shape, grid_->ContainerPrefab, layout_, grid_);
        scripted.record = shape;
        for (int c : {1, 0, 2}) scripted.coins.insert(scripted.coins.end(), p.columns[c].begin(), p.columns[c].end());
        dealer_->ScriptedDeals.push_back(std::move(scripted));
    }
}

void ScenarioPlay::Step()
{
    host_.Step();
    Follow();
    if (GridManager* g = grid_.get()) {
        // The board's bookkeeping is checked after every frame, in every build; the first fault is kept.
        if (stats.invariantViolation.empty()) {
            stats.invariantViolation = InvariantChecker::Check(*g);
            violationFrame_ = engine_.frameCount();
            violationTime_ = engine_.time();
        }
        ReadOutcome();
    }
    PressButtons();
    if (onFrame_) onFrame_(engine_);
}

bool ScenarioPlay::RunUntil(const std::function<bool()>& done, double seconds)
{
    const double end = engine_.time() + seconds;
    while (engine_.time() < end - 1e-9) {
        Step();
        if (done()) return true;
    }
    return done();
}

void ScenarioPlay::ReadOutcome()
{
    const GridManager& g = *grid_;
    if (g.isGameWin) {
        outcome_ = "won";
    } else if (g.isGameFail) {
        failId_ = std::max(0, g.play.FailId);
        outcome_ = failId_ == 0 ? "failed_board" : "failed_pieces";
    } else if (outcome_ != "won") {
        outcome_ = "playing"; // a second chance puts the level back in play
    }
}

// A button a player could press now: shown, opaque, interactable, and the one a press at its
// centre reaches through the event system (no panel backdrop, transition or fade over it).
bool ScenarioPlay::TapWanted()
{
    // A break a tap skips: the goal panel, the open win panel before the map, the map's won-level
    // sequence. Not while a scene change covers the screen.
    if (const SceneContoller* transition = SceneContoller::Instance(); transition && transition->isLoaded) return false;
    bool wanted = false;
    for (const GoalIndicator* goal : engine_.FindObjectsOfType<GoalIndicator>()) wanted = wanted || goal->Showing();
    for (const CanvasManager* hud : engine_.FindObjectsOfType<CanvasManager>())
        wanted = wanted || (hud->Winpanel && hud->Winpanel->is_PanelActive && (!hud->nextused || hud->CountingUp()));
    for (const MapManager* map : engine_.FindObjectsOfType<MapManager>()) wanted = wanted || map->Animating();
    if (!wanted) return false;
    // Somewhere no button answers: the tap is the break's, not a button's.
    for (const tf::UIEventSystem* events : engine_.FindObjectsOfType<tf::UIEventSystem>()) {
        if (!events->enabled) continue;
        for (const float y : {0.5f, 0.62f, 0.38f, 0.75f, 0.25f}) {
            const tf::Vec2 at{screenW_ * 0.5f, screenH_ * y};
            if (!events->Raycast(at).button) {
                buttonAt_ = at;
                return true;
            }
        }
    }
    return false;
}

tf::Button* ScenarioPlay::Available(const std::string& name)
{
    const std::optional<std::string> objectName = Scenario::ButtonObject(name);
    if (!objectName || objectName->empty()) return nullptr;
    // A map icon is tapped once the map holds still, as a player aims at one.
    if (name.rfind("replay_", 0) == 0)
        for (const MapManager* map : engine_.FindObjectsOfType<MapManager>())
            if (!map->Settled()) return nullptr;
    tf::GameObject* obj = engine_.FindObject(*objectName);
    if (!obj || !obj->activeInHierarchy()) return nullptr;
    tf::Button* b = obj->GetComponent<tf::Button>();
    if (!b || !b->IsInteractable() || tf::AlphaGroup::EffectiveAlpha(*obj) < 0.99f) return nullptr;
    const tf::RectTransform* rt = obj->GetComponent<tf::RectTransform>();
    if (!rt) return nullptr;
    const tf::Rect r = rt->ScreenRect();
    buttonAt_ = {r.x + r.width / 2, r.y + r.height / 2};
    for (const tf::UIEventSystem* events : engine_.FindObjectsOfType<tf::UIEventSystem>())
        if (events->enabled) return events->Raycast(buttonAt_).button == b ? b : nullptr;
    return nullptr;
}

// Presses and releases the next button with the real pointer, one frame each.
bool ScenarioPlay::ButtonDue() const
{
    if (!ButtonsLeft() || nextButton_ >= scenario_.buttonAfterMoves.size()) return false;
    const int after = scenario_.buttonAfterMoves[nextButton_];
    return after >= 0 && played_ >= after;
}

void ScenarioPlay::PressButtons()
{
    if (dragging_ || !ButtonsLeft() || !error.empty()) return;
    // A button meant for after a number of moves waits for them.
    if (nextButton_ < scenario_.buttonAfterMoves.size() && scenario_.buttonAfterMoves[nextButton_] > played_) return;
    const bool tap = Scenario::ButtonObject(scenario_.buttons[nextButton_]).value_or("x").empty();
    if (tap) {
        if (buttonPhase_ == 0) {
            if (!TapWanted()) return;
            host_.PointerPress(buttonAt_);
            buttonPhase_ = 1;
        } else if (buttonPhase_ == 1) {
            host_.PointerRelease(buttonAt_);
            buttonPhase_ = 2;
        } else {
            ++nextButton_;
            buttonPhase_ = 0;
            lastPress_ = engine_.time();
        }
        return;
    }
    if (buttonPhase_ == 0) {
        tf::Button* b = Available(scenario_.buttons[nextButton_]);
        if (!b) return;
        pressing_ = b;
        clicked_ = false;
        clickListener_ = b->onClick.AddListener([this] { clicked_ = true; });
        host_.PointerPress(buttonAt_);
        buttonPhase_ = 1;
    } else if (buttonPhase_ == 1) {
        host_.PointerRelease(buttonAt_);
        buttonPhase_ = 2;
    } else {
        if (pressing_) pressing_->onClick.RemoveListener(clickListener_);
        if (!clicked_)
            error = "button " + std::to_string(nextButton_ + 1) + " (" + scenario_.buttons[nextButton_] +
                    ") was shown but a press did not reach it";
        ++nextButton_;
        buttonPhase_ = 0;
        lastPress_ = engine_.time();
    }
}

// A button due now goes first: the next move waits until it is pressed.
bool ScenarioPlay::Offered() const
{
    return grid_ && input_ && buttonPhase_ == 0 && !ButtonDue() && PieceOffered(*input_);
}

// Won or lost, or about to be won: the last target's ten is on its way and input has stopped.
// (Running out of pieces ends in the fail routine.)
bool ScenarioPlay::Decided() const
{
    const GridManager* g = grid_.get();
    return g && (g->isGameWin || g->isGameFail || g->TargetsAllOnTheirWay());
}

// Once the level is decided or its scene gone, only a button still to be pressed (Play on,
// Retry, Play on the map) can bring a piece back; without one the moves end.
bool ScenarioPlay::WaitForOffer()
{
    // A transition under way (Play pressed on the map) is still on its way to a level.
    const auto changing = [] {
        const SceneContoller* transition = SceneContoller::Instance();
        return transition && transition->isLoaded;
    };
    RunUntil(
        [&] {
            return Offered() || ((SceneGone() || Decided()) && !ButtonsLeft() && !(SceneGone() && changing())) ||
                   !error.empty();
        },
        offerTimeout_);
    return Offered() && error.empty();
}

int ScenarioPlay::ChooseColumn(size_t m, const PieceController& piece)
{
    if (m < scenario_.moves.size()) return scenario_.moves[m];
    const std::vector<int> options = StateReport::ReachableColumns(piece, static_cast<int>(grid_->Allcolumns.size()));
    if (options.empty()) return -1;
    if (scenario_.policy == Scenario::Policy::Greedy) return StateReport::GreedyColumn(*grid_, piece);
    return options[static_cast<size_t>(engine_.random().Range(0, static_cast<int>(options.size())))];
}

void ScenarioPlay::Play()
{
    // A policy plays on past the scripted moves, within the level's allowance and a margin.
    const size_t policyMoves =
        scenario_.policy == Scenario::Policy::None || scenario_.policy == Scenario::Policy::Lookahead
            ? 0
            : static_cast<size_t>(std::max(0, grid_ ? grid_->Puzzles_remaining : 0)) + 60;
    const size_t moves = scenario_.moves.size() + policyMoves;
    for (size_t m = 0; m < moves;) {
        const Move result = PlayMove(m);
        if (result == Move::Stop) break;
        if (result == Move::Played) ++played_;
        // A move cut short by the level's end is played again if play resumes.
        if (result != Move::Again) ++m;
    }
    Finish();
}

ScenarioPlay::Move ScenarioPlay::PlayMove(size_t m)
{
    if (!WaitForOffer()) return Move::Stop;
    if (onRest_)
        if (const std::optional<LevelState> state = grid_->Capture()) onRest_(*state, played_);
    PieceController* piece = input_->ObjectToMove.get();
    const tf::Ref<PieceController> pieceRef(piece);
    const int column = ChooseColumn(m, *piece);
    if (column < 0 && m >= scenario_.moves.size()) return Move::Stop;

    // The scene is not changed under a move: buttons wait while the finger is on the piece.
    dragging_ = true;
    tf::Vec2 pointer{screenW_ * 0.5f, screenH_ * 0.25f};
    const bool picked = PickUp(*piece, pointer);
    const bool aimed = picked && !SceneGone() && AimAt(pieceRef, column, pointer);
    if (SceneGone()) {
        dragging_ = false;
        return Move::Skipped;
    }
    if (!aimed) {
        host_.PointerRelease(pointer);
        dragging_ = false;
        // The level was decided while the piece was in hand: input has stopped, as for a player.
        if (Decided()) {
            Step();
            return Move::Again;
        }
        error = "move " + std::to_string(m + 1) + ": the piece cannot reach column " + std::to_string(column);
        return Move::Stop;
    }
    const bool shot = Release(pieceRef, pointer);
    dragging_ = false;
    if (SceneGone()) return Move::Skipped;
    if (shot) return Move::Played;
    if (Decided()) return Move::Again;
    error = "move " + std::to_string(m + 1) + ": the game refused the release at column " + std::to_string(column);
    return Move::Stop;
}

// Presses in the lower half. A press in a frame where the input stands aside (a merge began
// meanwhile) picks nothing up; the player lifts the finger and tries again once the piece is
// offered.
bool ScenarioPlay::PickUp(PieceController& piece, tf::Vec2& pointer)
{
    for (int attempt = 0; attempt < 5 && !SceneGone(); ++attempt) {
        host_.PointerPress(pointer);
        Step();
        if (SceneGone() || (input_->isDragging && input_->currentObjectInMovement == &piece)) break;
        host_.PointerRelease(pointer);
        Step();
        RunUntil([&] { return SceneGone() || (PieceOffered(*input_) && input_->ObjectToMove == &piece); },
                 offerTimeout_);
    }
    return !SceneGone();
}

// Slides until the centre stack aims at the column.
bool ScenarioPlay::AimAt(const tf::Ref<PieceController>& piece, int column, tf::Vec2& pointer)
{
    const std::vector<ColumnData>& columns = grid_->Allcolumns;
    const CellBase* entry = column >= 0 && column < static_cast<int>(columns.size()) &&
                                    !columns[static_cast<size_t>(column)].allCellsinColumn.empty()
                                ? columns[static_cast<size_t>(column)].allCellsinColumn[0].get()
                                : nullptr;
    // Frames where the input stands aside (a merge is running) do not move the piece; the finger
    // holds still through them, within a generous allowance.
    int still = 0;
    for (int f = 0; f < 600 && still < 120 * 120 && entry && piece && !SceneGone(); ++f) {
        const Container* centre = piece->CenterObject.get();
        if (!centre) break;
        if (input_->InputLocked()) {
            // Held still until the level's end, if that is what stopped the input.
            if (Decided()) return false;
            ++still;
            --f;
            Step();
            continue;
        }
        const float rayX = centre->transform().position().x + centre->RayOffset.x;
        const float dx = entry->transform().position().x - rayX;
        if (AimedColumn(*piece) == column && std::fabs(dx) < 0.05f) return true;
        // The finger steers where the piece is heading; the piece eases after it.
        const float heading = input_->dragGoalX - piece->transform().position().x;
        pointer.x += std::clamp((dx - heading) * input_->PixelsPerUnit(*piece), -240.0f, 240.0f);
        host_.PointerMove(pointer);
        Step();
    }
    return !SceneGone() && piece && AimedColumn(*piece) == column;
}

// Lets go; true once the piece is shot. A release in a frame where the input stands aside (a
// merge started meanwhile) is not seen and the piece stays in hand; a player taps again once the
// board is quiet.
bool ScenarioPlay::Release(const tf::Ref<PieceController>& piece, tf::Vec2 pointer)
{
    host_.PointerRelease(pointer);
    Step();
    for (int retry = 0; retry < 5 && !SceneGone() && piece && !piece->isShot() && input_->isDragging; ++retry) {
        RunUntil([&] { return SceneGone() || Decided() || !input_->InputLocked(); }, offerTimeout_);
        if (SceneGone() || Decided()) break;
        host_.PointerPress(pointer);
        Step();
        host_.PointerRelease(pointer);
        Step();
    }
    return !piece || piece->isShot();
}

void ScenarioPlay::Finish()
{
    // At rest: the next piece is offered, or the outcome is set (a level whose last tens are
    // still flying is decided but not yet won).
    if (error.empty() && scenario_.stopAtRest) {
        RunUntil(
            [this] {
                const GridManager* g = grid_.get();
                return !error.empty() || Offered() || SceneGone() || g->isGameWin || g->isGameFail;
            },
            offerTimeout_);
        if (error.empty() && scenario_.settleAfterRest > 0)
            RunUntil([this] { return !error.empty(); }, scenario_.settleAfterRest);
    } else if (error.empty())
        RunUntil([this] { return !error.empty(); }, scenario_.runSeconds);
    // Buttons still to be pressed get their chance, within the same allowance again.
    if (error.empty() && ButtonsLeft()) RunUntil([this] { return !ButtonsLeft() || !error.empty(); }, offerTimeout_);
    if (error.empty() && ButtonsLeft())
        error =
            "button " + std::to_string(nextButton_ + 1) + " (" + scenario_.buttons[nextButton_] + ") was never shown";
    // What a press starts (the reward count-up, a scene transition) plays out before the report.
    if (lastPress_ >= 0 && engine_.time() < lastPress_ + kAfterPressSeconds)
        RunUntil([] { return false; }, lastPress_ + kAfterPressSeconds - engine_.time());

    stats.movesPlayed = played_;
    stats.simSeconds = engine_.time();
    stats.outcome = outcome_;
    if (grid_ && wantReport) stats.finalState = grid_->Snapshot().ToJson();
    MeasureBoard();
}

void ScenarioPlay::MeasureBoard()
{
    const GridManager* grid = grid_.get();
    if (!grid) return;
    const BoardMeasure m = tenfold::MeasureBoard(*grid);
    stats.targetsLeft += m.targetsLeft;
    stats.tens = m.tens;
    stats.emptyCells += m.emptyCells;
    stats.sameColourPairs += m.sameColourPairs;
    stats.waitingOutside += m.waitingOutside;
    if (Offered() && input_ && input_->ObjectToMove)
        stats.offeredColumns =
            StateReport::ReachableColumns(*input_->ObjectToMove, static_cast<int>(grid->Allcolumns.size()));
}

ordered_json ScenarioPlay::Report()
{
    GridManager* grid = grid_.get();

    ordered_json out;
    if (!error.empty()) out["error"] = error;
    out["sim_seconds"] = Round4(engine_.time());
    out["frames"] = engine_.frameCount();
    out["moves_played"] = played_;

    StateReport::AddPlay(out, engine_, grid);
    if (stats.invariantViolation.empty())
        out["invariants"] = "ok";
    else
        out["invariants"] = {
            {"frame", violationFrame_}, {"t", Round4(violationTime_)}, {"violation", stats.invariantViolation}};

    out["outcome"] = outcome_;
    out["fail_id"] = outcome_.rfind("failed", 0) == 0 ? ordered_json(failId_) : ordered_json(nullptr);
    out["buttons_pressed"] = nextButton_;
    out["scene"] = engine_.activeSceneIndex();
    // The player's controls as they stand at the end: the pause of the open settings, the level
    // played (and whether as a replay), the undos left, and whether a level is kept to resume.
    out["paused"] = engine_.playPaused();
    if (grid) {
        out["level_played"] = grid->CurrentLevelDataNo + 1;
        out["replay"] = grid->Replaying();
        tf::CalendarDay daily;
        const bool isDaily = tf::DayFromKey(grid->Daily(), daily);
        out["daily"] = isDaily ? ordered_json(tf::FormatCalendarDay(daily)) : ordered_json(nullptr);
        if (isDaily) out["practice"] = grid->DailyPractice;
        out["undos_used"] = grid->UndosUsed;
        out["hints_used"] = grid->HintsUsed;
    }
    // The column the hint's arrow stands over at the end, or -1.
    const HintGiver* hints = engine_.FindObjectOfType<HintGiver>();
    out["hint_column"] = hints ? hints->ShownColumn() : -1;
    out["level_kept"] = engine_.saveStore().HasKey(BoardItemSaveData::kDefaultSaveName);
    if (!tf::LastSharedText().empty()) out["shared"] = tf::LastSharedText();
    out["saved"] = StateReport::Saved(engine_);
    out["log"] = StateReport::LogLines(engine_);
    out["sounds"] = SoundReport(engine_.audio());
    return out;
}

} // namespace

ordered_json ScenarioRunner::Run(const Scenario& scenario)
{
    // Before the engine is made: the run starts from the shared values' first values.
    tf::AssetRegistry::ResetAll();
    if (!sounds_) {
        auto bank = std::make_shared<tf::SoundBank>();
        std::vector<tf::ContentError> errors;
        tf::ContentLoader loader;
        // A faulty bank is left for the game to read, so that its run logs the faults as it does.
        if (tf::LoadSoundBank(loader, *bank, errors)) sounds_ = std::move(bank);
    }
    ScenarioPlay play(scenario, content_, sounds_.get(), offerTimeoutSeconds, onFrame, onRest, screenWidth,
                      screenHeight);
    play.wantReport = report;
    play.Play();
    ordered_json out = report ? play.Report() : ordered_json();
    error_ = play.error;
    last_ = play.stats;
    return out;
}

} // namespace tenfold
