/*
 * Carries one level from set-up to play and turns it into a value that a later scene can continue.
 * ApplySceneValues must come first, since OnCreate sizes the grid from those fields; OnCreate then
 * picks the level, begins the play state and vets a queued restore, and StartLevel later puts
 * stacks and pieces down. Snapshot and QueueRestore form the other half of that path: the queued
 * value waits in a thread-local slot until the next OnCreate empties it. Questions about stacks in
 * motion are answered from All_Containers_inPlayArea through small caches that depend on every
 * relevant change being marked.
 */
#include "rules/board/GridManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "config/AssetNames.h"
#include "config/DebugKeys.h"
#include "config/LevelLoop.h"
#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/RefList.h"
#include "platform/core/Transform.h"
#include "platform/core/Watched.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenEngine.h"
#include "rules/board/CellBase.h"
#include "rules/board/Grid.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "rules/stacks/PossibleListData.h"

namespace tenfold {

namespace {

// A level queued for the next game scene built on this thread (tools play games side by side).
thread_local std::optional<LevelState> queuedRestore;

} // namespace

// Defined here rather than in the header because the header only forward-declares Grid, and
// destroying the unique_ptr that holds it needs the full type.
GridManager::GridManager() = default;
GridManager::~GridManager() = default;

void GridManager::ApplySceneValues(const GameSceneValues& values)
{
    // Column and Row are also what RestoreProblem compares a saved board with, and Column is the
    // stride of the saved cell indices.
    Column = values.Column;
    Row = values.Row;
    CellSize = values.CellSize;
    CellOffsetPos = values.CellOffsetPos;
    Grid_Total_Offset = values.Grid_Total_Offset;
    Source_Cells_No = values.Source_Cells_No;
    Source_Cells_Offset = values.Source_Cells_Offset;
    Play_Cell_Layer = values.Play_Cell_Layer;
}

void GridManager::OnCreate()
{
    engine().targetFrameRate = 120;
    // May be null when the object has no such component; the methods below test it before use and
    // then report no piece held.
    _inputControl = gameObject().GetComponent<::tenfold::InputControl>();

    // Replay numbers count from 1. With 30 levels, 1 to 30 are accepted; 31 or -1 leaves
    // replaying_ false and is written back as 0, so the bad number does not linger in the shared
    // value.
    const int replay = ReplayLevel ? ReplayLevel->Get() : 0;
    replaying_ = replay >= 1 && static_cast<size_t>(replay) <= GameData.All_Level_Targets.size();
    if (ReplayLevel && replay != 0 && !replaying_) ReplayLevel->Set(0);
    daily_ = DailyDate ? DailyDate->Get() : 0;
    // A date without targets means no level was made for it, so play falls back to the replay or
    // saved level. DailyDate cannot be null here, because a non-zero daily_ was read from it.
    if (daily_ != 0 && DailyLevelData.TargetCoins.empty()) {
        tf::GameLog().Error("GridManager: no level made for the daily date " + std::to_string(daily_));
        DailyDate->Set(0);
        daily_ = 0;
    }
    // The day's level is no replay, whatever a replay left behind.
    if (daily_ != 0) replaying_ = false;
    // Level numbers count from 1 and the list from 0: level 5 is entry 4. For a daily level this
    // is still the saved level's number; only the target data chosen below differs.
    const int levelNo = replaying_ ? replay : LevelNo ? LevelNo->Get() : 1;
    if (!LevelNo) tf::GameLog().Error("GridManager: no LevelNo asset set; playing level 1");
    CurrentLevelDataNo = levelNo - 1;
    TenColours.clear();
    if (daily_ != 0) {
        CurrentLevelTargetData = DailyLevelData;
    } else if (CurrentLevelDataNo >= 0 && static_cast<size_t>(CurrentLevelDataNo) < GameData.All_Level_Targets.size()) {
        CurrentLevelTargetData = GameData.All_Level_Targets[static_cast<size_t>(CurrentLevelDataNo)];
    } else {
        // Refused rather than guessed: an empty level deals nothing and asks for nothing.
        tf::GameLog().Error("GridManager: level " + std::to_string(levelNo) + " is not in the level list (" +
                            std::to_string(GameData.All_Level_Targets.size()) + " levels)");
        CurrentLevelTargetData = LevelData{};
    }
    // Must run before the restore checks: RestoreProblem compares the saved targets with the ones
    // begun here, and RestoreRemaining then overwrites their counts.
    play.Begin(CurrentLevelTargetData.TargetCoins, CurrentLevelTargetData.Total_No_Puzzles_Allowed);
    restoring_ = std::move(queuedRestore);
    // Moving out of an optional leaves it engaged, so without this reset the next scene on this
    // thread would find a hollow state and try to restore it.
    queuedRestore.reset();

    All_Containers_inPlayArea.clear();
    tf::ChangeMarks::Note(); // the checkers' cue
    AllShapesUsed = nullptr;
    AllShapesUsed = &GameData.AllShapesUsed;
    SnapPoints.clear();

    grid = std::make_unique<Grid>(Column, Row, Grid_Total_Offset, CellSize, CellOffsetPos, this);

    if (restoring_) {
        // A refused state only clears restoring_. Nothing has been copied from it yet, so the
        // level begun above stands and StartLevel takes the fresh path.
        if (const std::string problem = RestoreProblem(*restoring_); !problem.empty()) {
            tf::GameLog().Error("GridManager: the saved level cannot be continued (" + problem + "); it starts afresh");
            restoring_.reset();
        } else {
            // Only counters are restored at this stage; restoring_ stays set so that StartLevel
            // can rebuild the board and the pieces from it.
            std::vector<int> remaining;
            for (const LevelState::Target& t : restoring_->targets) remaining.push_back(t.remaining);
            play.RestoreRemaining(remaining);
            Puzzles_remaining = restoring_->piecesToDeal;
            play.secondChancesUsed = restoring_->secondChancesUsed;
            TutorialStep = restoring_->tutorialStep;
            UndosUsed = restoring_->undosUsed;
            HintsUsed = restoring_->hintsUsed;
            TenColours = restoring_->tenColours;
        }
    }

    CoinSpawner::Instance()->LoadAllowedColorsData();
}

void GridManager::OnStart() { StartRoutine(CheckGameFail()); }

std::vector<GridManager::CellSpot> GridManager::BoardCells() const
{
    // Null entries are left out, so a position in the result is not necessarily the same position
    // in All_Tiles; use the coordinates to identify a cell.
    std::vector<CellSpot> spots;
    spots.reserve(All_Tiles.size());
    for (const tf::Ref<CellBase>& cell : All_Tiles)
        if (cell) spots.push_back({cell->transform().position(), cell->CellCoordinates()});
    return spots;
}

std::optional<tf::Vec3> GridManager::LandingCellPosition(int column) const
{
    // The negative test has to come first: cast to size_t, -1 would become a huge number.
    if (column < 0 || static_cast<size_t>(column) >= Allcolumns.size()) return std::nullopt;
    const CellBase* cell = Allcolumns[static_cast<size_t>(column)].GetemptyCellDummy();
    if (!cell) return std::nullopt;
    return cell->transform().position();
}

tf::Vec3 GridManager::CarrierRise() { return Container::CarrierRise(); }
float GridManager::CarrierScale() { return Container::CarrierScale(); }

void GridManager::StartTutorial() { CoinSpawner::Instance()->Starting_Coins_Spawn(); }

void GridManager::LightCell(CellBase* cell)
{
    // Duplicates are refused so that a cell asked for several times is refreshed once per frame.
    if (cell && !tf::Contains(litCells_, cell)) litCells_.emplace_back(cell);
}

void GridManager::OnUpdate()
{
    // Only the cells whose ring was asked for or is still shown: most frames none.
    if (!litCells_.empty())
        litCells_.erase(std::remove_if(litCells_.begin(), litCells_.end(),
                                       [](const tf::Ref<CellBase>& c) { return !c || !c->RefreshRing(); }),
                        litCells_.end());
    // The ring pass stands above this return because it is needed in normal play as well, with the
    // debug keys off.
    if (!debug_keys::Enabled()) return;
    const tf::Input& input = engine().input();
    if (input.KeyDown('R')) RetryLevel();
    if (input.KeyDown('S')) checkForTransfer();
    if (input.KeyDown('C')) outcome_.OpenWinPanel();
}

CellBase* GridManager::SpawnCellBase()
{
    // Callers have to expect null: a missing template is logged and no object is made.
    if (!CellPrefab) {
        tf::GameLog().Error("GridManager: no cell template set");
        return nullptr;
    }
    tf::GameObject* obj = tf::Instantiate(CellPrefab, transform().position(), {}, &transform());
    return obj->GetComponent<CellBase>();
}

CellBase* GridManager::GetCellByCoordinate(tf::Vec2 coords) const
{
    // Null before OnCreate has built the grid, the same answer as for coordinates that match no
    // cell.
    return grid ? grid->GetCellByCoordinate(coords) : nullptr;
}

void GridManager::SpawnLevelDefinedCoins() { SpawnPreBoard(CurrentLevelTargetData.AllPreBoardDatas); }

// ---- The level as one value ----

void GridManager::StartLevel()
{
    CoinSpawner* dealer = CoinSpawner::Instance();
    if (!restoring_) {
        dealer->Starting_Coins_Spawn();
        SpawnLevelDefinedCoins();
        return;
    }
    // The state is moved to a local and restoring_ cleared before anything is spawned, so
    // Restoring() already reads false while the board is being rebuilt.
    const LevelState state = std::move(*restoring_);
    restoring_.reset();
    RestoreBoard(state);
    dealer->RestorePieces(state.scripted, state.inPlay, state.next);
    // Last, so that nothing made above draws from it: the next draw is the one the captured game
    // would have made.
    engine().random().LoadState(state.random);
}

void GridManager::RestoreBoard(const LevelState& state)
{
    CoinSpawner* dealer = CoinSpawner::Instance();
    for (const LevelState::Stack& s : state.cells) {
        // Undoes the packing in Snapshot: on a board 6 wide, index 15 gives column 15 % 6 = 3 and
        // row 15 / 6 = 2. This holds only for the same Column, which RestoreProblem has checked.
        const int column = s.cellIndex % Column;
        const int row = s.cellIndex / Column;
        CellBase* cell = GetCellByCoordinate({static_cast<float>(column), static_cast<float>(row)});
        if (!cell) continue;
        TargetCoinData data;
        data.CoinTypeNeeded.ColorNo = s.color;
        data.Count = s.count;
        dealer->SpawnBoardData(cell, data);
    }
}

std::string GridManager::RestoreProblem(const LevelState& s) const
{
    if (s.daily != daily_)
        return "the daily level of " + std::to_string(s.daily) + ", not of " + std::to_string(daily_);
    if (s.columns != Column || s.rows != Row)
        return "a board of " + std::to_string(s.columns) + "x" + std::to_string(s.rows) + ", not " +
               std::to_string(Column) + "x" + std::to_string(Row);
    // Equal sizes are also what lets the loop below index both lists with the same i.
    if (s.targets.size() != play.targets().size())
        return std::to_string(s.targets.size()) + " targets; level " + std::to_string(CurrentLevelDataNo + 1) +
               " has " + std::to_string(play.targets().size());
    // Targets must agree in order and colour, and progress can only lower a count. If the level
    // asks for 3 of a colour, a saved remainder of 1 passes and 4 is refused.
    for (size_t i = 0; i < s.targets.size(); ++i)
        if (s.targets[i].color != play.targets()[i].color || s.targets[i].remaining > play.targets()[i].remaining)
            return "target " + std::to_string(i + 1) + " is not the level's";
    if (!s.waiting.empty()) return "stacks wait outside a full column";
    if (!s.tutorialDone) return "the tutorial was still running";
    if (!s.inPlay) return "no piece in play";
    // Tried on a temporary generator, so the check leaves the engine's own random state untouched.
    if (!tf::Random().LoadState(s.random)) return "the dealer's random state does not read";
    return {};
}

bool GridManager::AtRest() const
{
    // ObjectToMove must be set: a piece already picked up or still on its way does not count as
    // offered, and the level is then not at rest.
    const InputControl* input = _inputControl.get();
    if (!input || !input->ObjectToMove || !input->canMoveShape || input->isDragging || input->InputLocked())
        return false;
    if (!play.Undecided() || TargetsMoving() || !coins_.PendingGiftCoins().empty()) return false;
    // Stacks queued at a cell have no place on the restored board; both restore checks refuse a
    // state that lists them.
    for (const tf::Ref<CellBase>& cell : All_Tiles)
        if (cell && !cell->NextInWaiting.empty()) return false;
    return BoardAtRest();
}

std::optional<LevelState> GridManager::Capture() const
{
    if (!AtRest()) return std::nullopt;
    return Snapshot();
}

LevelState GridManager::Snapshot() const
{
    LevelState s;
    // A replay records the level being replayed; otherwise, daily levels included, this is the
    // saved level number, or 1 without the asset.
    s.level = replaying_ ? CurrentLevelDataNo + 1 : LevelNo ? LevelNo->Get() : 1;
    s.replay = replaying_;
    s.daily = daily_;
    s.tenColours = TenColours;
    s.columns = Column;
    s.rows = Row;
    // In the order of the play-area list, not of the cells: the excess-coin search breaks ties by
    // that order, so a restored board must list its stacks as the captured one did.
    for (const tf::Ref<Container>& ref : All_Containers_inPlayArea) {
        const Container* stack = ref.get();
        const CellBase* cell = stack ? stack->CurrentCellbase.get() : nullptr;
        // Keeps only settled board stacks. The cell must name this very stack as its placed
        // object, so a stack that merely refers to a cell is left out.
        if (!cell || cell->isSourceCell || !cell->itemAdded || cell->ObjPlaced != stack) continue;
        const GridCoordinate at = cell->CellCoordinates();
        const ContainerCoinData& d = stack->CoinData;
        // Row times width plus column: the stack at column 3, row 2 of a board 6 wide is stored as
        // 2 * 6 + 3 = 15.
        s.cells.push_back({at.y * Column + at.x, d.Coin_Color_Id, d.Coin_Amount});
    }
    for (const tf::Ref<CellBase>& ref : All_Tiles) {
        if (const CellBase* cell = ref.get())
            for (const tf::Ref<Container>& queued : cell->NextInWaiting)
                if (queued)
                    s.waiting.push_back(
                        {cell->CellCoordinates().x, queued->CoinData.Coin_Color_Id, queued->CoinData.Coin_Amount});
    }
    for (const PlayState::Target& t : play.targets()) s.targets.push_back({t.color, t.remaining});
    s.piecesToDeal = Puzzles_remaining;
    const InputControl* input = _inputControl.get();
    // Falls back to the piece in hand while it is unshot, which matters for snapshots taken
    // mid-drag; a capture at rest always has an offered piece.
    const PieceController* offered = input ? input->ObjectToMove.get() : nullptr;
    if (!offered && input && input->currentObjectInMovement && !input->currentObjectInMovement->isShot())
        offered = input->currentObjectInMovement.get();
    if (offered) s.inPlay = CoinSpawner::Describe(*offered);
    const CoinSpawner* dealer = CoinSpawner::Instance();
    if (dealer->ShapeinHold) s.next = CoinSpawner::Describe(*dealer->ShapeinHold);
    for (const CoinSpawner::ScriptedPiece& p : dealer->ScriptedDeals) s.scripted.push_back({p.record, p.coins});
    s.random = const_cast<GridManager*>(this)->engine().random().SaveState();
    s.secondChancesUsed = play.secondChancesUsed;
    s.coins = TotalCoins ? TotalCoins->Get() : 0;
    // Without the onboarding flag the tutorial counts as done, so such a state is not refused on
    // that ground.
    s.tutorialDone = !OnboardingStatus || OnboardingStatus->Get();
    s.tutorialStep = TutorialStep;
    s.undosUsed = UndosUsed;
    s.hintsUsed = HintsUsed;
    return s;
}

bool GridManager::QueueRestore(const LevelState& state, std::string& error)
{
    // Covers only what can be judged without a scene. Board size, daily date and targets are
    // checked by RestoreProblem once the new scene exists, so a state accepted here can still end
    // in a fresh start.
    error.clear();
    if (!state.tutorialDone)
        error = "the tutorial was still running";
    else if (!state.inPlay)
        error = "no piece in play";
    else if (!state.waiting.empty())
        error = "stacks wait outside a full column";
    else if (!tf::Random().LoadState(state.random))
        error = "the dealer's random state does not read";
    // A refusal leaves an earlier queued state in place; a success replaces it.
    if (!error.empty()) return false;
    queuedRestore = state;
    return true;
}

bool GridManager::Restore(tf::Engine& engine, const LevelState& state, std::string& error)
{
    // Comes before the shared values are written, so a refused state changes neither the level
    // number, the coins nor the scene.
    if (!QueueRestore(state, error)) return false;
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(state.level);
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(state.coins);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(state.tutorialDone);
    engine.LoadScene(kGameSceneIndex);
    return true;
}

void GridManager::SpawnLevelDefinedCoinsforTutorial() { SpawnPreBoard(OnboardingData.AllPreBoardDatas); }

void GridManager::SpawnPreBoard(const std::vector<PreBoardData>& entries)
{
    for (const PreBoardData& entry : entries) {
        const GridCoordinate at = entry.GridCoordinate;
        CellBase* cell = GetCellByCoordinate({static_cast<float>(at.x), static_cast<float>(at.y)});
        // One bad entry costs only its own stack: it is logged and the remaining entries are still
        // placed.
        if (!cell || cell->isPosLocked) {
            // Built by appending: the optimiser warns falsely about a chain of string additions.
            std::string message = "GridManager: pre-placed stack at (";
            message.append(std::to_string(at.x)).append(", ").append(std::to_string(at.y)).append(")");
            message.append(cell ? " lands on a taken cell; skipped" : " is off the board; skipped");
            tf::GameLog().Error(message);
            continue;
        }
        CoinSpawner::Instance()->SpawnBoardData(cell, entry.CoinData);
    }
}

const ColorData* GridManager::FindColor(int ColorID) const
{
    // The first match wins. The pointer leads into GameData's own list, so do not keep it across a
    // change to that list.
    for (const ColorData& c : GameData.AllColorData)
        if (c.ColorNo == ColorID) return &c;
    tf::GameLog().Error("GridManager: no colour with id " + std::to_string(ColorID));
    return nullptr;
}

tf::Material GridManager::GetMaterialCoin(int ColorID) const
{
    const ColorData* c = FindColor(ColorID);
    // An unknown id yields a default material; FindColor has already logged it.
    return c ? c->col_material : tf::Material{};
}

tf::Material GridManager::Get_Trail_MaterialCoin(int ColorID) const
{
    const ColorData* c = FindColor(ColorID);
    return c ? c->TrailColor : tf::Material{};
}

void GridManager::RemoveContainerLinks(Container* c)
{
    if (!c) return;
    // The coins a stack still holds as it leaves the board go with it. Counted once: a second
    // call finds the stack gone from the play area.
    if (tf::Contains(All_Containers_inPlayArea, c)) coins_.CountStackLeaving(*c);
    All_Containers_inPlayArea.erase(std::remove(All_Containers_inPlayArea.begin(), All_Containers_inPlayArea.end(), c),
                                    All_Containers_inPlayArea.end());
    tf::ChangeMarks::Note(); // the checkers' cue
    // Runs even if the stack had already left the play area, so that no recorded group keeps it.
    merges_.ForgetStack(c);
}

bool GridManager::BoardAtRest() const
{
    // Looks at the board alone; AtRest adds the input, the outcome, flying tens, pending gift
    // coins and queued stacks.
    return CheckallContainerStatus() && merges_.Idle() && CheckallContainerMoveStatus();
}

GridManager::StatusKept GridManager::StatusNow() const
{
    // These four values stand for the state of the list. Size and storage alone miss a swap: with
    // 5 stacks, one erased and one appended, both can read the same, and only the change mark
    // tells. Code that alters the list must therefore call ChangeMarks::Note, as
    // RemoveContainerLinks does.
    return {tf::ChangeMarks::Count(), engine().DestroyedCount(), All_Containers_inPlayArea.size(),
            All_Containers_inPlayArea.data()};
}

// Polled every frame by several waits and the input: each question looks through the stacks
// only after a change, and keeps its answer until the next one.
template <class Pred>
bool GridManager::AnyStackKept(StatusKept& kept, Pred pred) const
{
    // Taken before the scan, so a change made during it forces a new scan next time. Each question
    // needs its own StatusKept, since the comparison ignores the answer and a shared one would
    // return another question's result. The initial marks value of all ones keeps the first call
    // from matching.
    StatusKept now = StatusNow();
    if (now == kept) return kept.answer;
    now.answer = false;
    for (const tf::Ref<Container>& c : All_Containers_inPlayArea)
        if (c && pred(*c)) {
            now.answer = true;
            break;
        }
    kept = now;
    return now.answer;
}

bool GridManager::CheckallContainerStatus() const
{
    // True for an empty board. A predicate given to AnyStackKept may read only state whose changes
    // are marked, or the kept answer goes stale.
    return !AnyStackKept(statusKept_,
                         [](const Container& c) { return c.is_Sorting || c.isMerging || c.iscompleted_Container; });
}

bool GridManager::AnyStackOutOfGrid() const
{
    return AnyStackKept(outOfGridKept_, [](const Container& c) { return c.isOutofGrid; });
}

bool GridManager::CheckallContainerMoveStatus() const
{
    return !AnyStackKept(moveStatusKept_, [](const Container& c) { return c.Travelling(); });
}

// ---- Win, fail and moves ----

void GridManager::Reduce_Puzzle_Count(bool animate)
{
    (void)animate;
    // Not clamped here; the two counts below treat a negative value as 0.
    --Puzzles_remaining;
}

int GridManager::PiecesToShoot() const
{
    // Dealing lowers Puzzles_remaining as the piece becomes held, so the sum stays put: 9 to deal
    // plus 1 offered shows 10, still 10 while dragged, 9 once shot, and 8 + 1 = 9 after the next
    // deal.
    const InputControl* input = _inputControl.get();
    const bool held =
        input && (input->ObjectToMove || (input->currentObjectInMovement && !input->currentObjectInMovement->isShot()));
    return std::max(0, Puzzles_remaining) + (held ? 1 : 0);
}

// Differs from PiecesToShoot for a piece let go but not yet marked shot: with 4 to deal, that one
// still shows 5 while this gives 4, because PieceInPlay asks for a drag in progress.
int GridManager::PiecesNotShot() const { return std::max(0, Puzzles_remaining) + (PieceInPlay() ? 1 : 0); }

bool GridManager::PieceInPlay() const
{
    const InputControl* input = _inputControl.get();
    // Dealt and not yet picked up, or picked up and not yet let go.
    return input && (input->ObjectToMove || (input->isDragging && input->currentObjectInMovement));
}

} // namespace tenfold
