// The board controller of the game scene and the rules' front: it loads the level, builds the
// board, starts play (fresh or from a captured level), and answers the screen's and the tools'
// commands and questions. A level at rest is captured as one value (LevelState) and restored
// into a fresh scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/GameData.h"
#include "config/GameSceneValues.h"
#include "config/LevelData.h"
#include "config/PieceData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Material.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "rules/LevelState.h"
#include "rules/PlayState.h"
#include "rules/PlayView.h"
#include "rules/board/ColumnData.h"
#include "rules/board/MergeScheduler.h"
#include "rules/board/Outcome.h"
#include "rules/board/RowData.h"
#include "rules/coins/CoinFlow.h"

namespace tf {
class GameSignal;
class SharedBool;
class SharedInt;
class Transform;
} // namespace tf

namespace tenfold {

class CellBase;
class Coin;
class Container;
class Grid;
class InputControl;
struct PossibleListData;

class GridManager : public tf::Component {
public:
    GridManager();
    ~GridManager() override;

    ::tenfold::GameData GameData;
    PieceData OnboardingData;
    tf::SharedBool* OnboardingStatus = nullptr;
    tf::SharedInt* LevelNo = nullptr;
    tf::SharedInt* TotalCoins = nullptr;
    // A won level played again from the map (its number; 0 for none). A replay plays that level
    // without moving the saved one and pays only for the pieces left.
    tf::SharedInt* ReplayLevel = nullptr;
    bool Replaying() const { return replaying_; }
    // The day's level (its date's day key, 20270102; 0 for none) and the level the scene made for
    // that date. It plays without moving the saved level, and pays only for the pieces left.
    tf::SharedInt* DailyDate = nullptr;
    LevelData DailyLevelData;
    // The day's counted try is spent: this one is practice, paid nothing.
    bool DailyPractice = false;
    int Daily() const { return daily_; }
    // The colour of each ten completed, in order (kept with the level).
    std::vector<int> TenColours;
    // Undos spent on this level; the screen counts them, the level state keeps them.
    int UndosUsed = 0;
    // Hints asked for on this level, kept the same way.
    int HintsUsed = 0;
    // The screen: the HUD, through the one view the rules have of it.
    tf::Ref<PlayView> CanvasManager;
    // The scene flow (the level loader); absent in a scene started on its own.
    tf::Ref<PlayView> Flow;
    tf::Transform* TargetPos_1 = nullptr;
    tf::Transform* Container_Holder = nullptr;
    tf::Template smokeEffect;
    tf::Template StarTrail;
    float speed = 0;
    int Column = 6;
    int Row = 6;
    float minimumDistance_Value = 0.8f;
    int Container_Layer = 0;
    int Wall_Layer = 0;
    int Play_Cell_Layer = 1 << 6;
    tf::Template CellPrefab;
    tf::Template ContainerPrefab;
    tf::Template CoinPrefab;
    // The level's play state; the fields below are its own under their established names.
    PlayState play;
    int& Puzzles_remaining = play.Puzzles_remaining;
    std::vector<ColumnData> Allcolumns;
    std::vector<RowData> AllRows;
    // The game record's own list, not a copy.
    const std::vector<PieceShape>* AllShapesUsed = nullptr;
    std::vector<tf::Ref<CellBase>> All_Tiles;
    std::vector<tf::Ref<CellBase>> All_Source_Tiles;
    tf::Vec3 CellOffsetPos{0.1f, 0, 0.1f};
    tf::Vec3 CellSize{1, 0, 1};
    tf::Vec3 Grid_Total_Offset{};
    std::vector<tf::Ref<CellBase>> AllPlayAreaCells;
    int Source_Cells_No = 7;
    tf::Vec3 Source_Cells_Offset{};
    std::vector<tf::Ref<CellBase>> Item_Hold_Area_Cells;

private:
    std::unique_ptr<Grid> grid;

public:
    // Slot 3 is where a dealt piece enters play.
    std::vector<tf::Transform*> SnapPoints;
    std::vector<tf::Ref<Container>> All_Containers_inPlayArea;

private:
    MergeScheduler merges_{*this};
    CoinFlow coins_{*this};
    Outcome outcome_{*this};

public:
    // The merge scheduler's lists under their established names, read-only: it alone writes them.
    const std::vector<tf::Ref<Container>>& TempList_View = merges_.TempList_View;
    const std::vector<tf::Ref<Container>>& Currently_Merging_List = merges_.Currently_Merging_List;
    const std::vector<std::shared_ptr<PossibleListData>>& AllPossibleMerges = merges_.AllPossibleMerges;
    const std::vector<std::shared_ptr<PossibleListData>>& CurrentlyMerging = merges_.CurrentlyMerging;
    MergeScheduler& merges() { return merges_; }
    const MergeScheduler& merges() const { return merges_; }
    LevelData CurrentLevelTargetData;
    int CurrentLevelDataNo = 0;
    bool& isGameWin = play.isGameWin;
    bool& isGameFail = play.isGameFail;
    // A completed ten is still flying.
    bool TargetsMoving() const { return play.TensMoving(); }
    bool LockControlsFor_Tutorial = false;

private:
    tf::Ref<::tenfold::InputControl> _inputControl;
    bool replaying_ = false;
    int daily_ = 0;

public:
    tf::GameSignal* ShootShape = nullptr;
    tf::GameSignal* MergeComplete = nullptr;
    const bool& CheckingMovement = merges_.CheckingMovement;
    const bool& checkMerge = merges_.checkMerge;
    // Nothing sets it; kept for its name (the board-fail watch runs all the time).
    bool checkingFailGrid = false;

    // Copies the scene's values for the board (size, spacing, source line, layer). Call it
    // before the creation step runs, inside the construction of the scene.
    void ApplySceneValues(const GameSceneValues& values);

    // Creation step: level record, piece counter, the grid, the dealer's colour weights; a level
    // queued for restoring sets the play state here, before the HUD first reads it.
    void OnCreate() override;
    // Start-up step: the board-fail watch.
    void OnStart() override;
    // The landing rings asked for or dropped since the last frame; debug keys R, S and C, while
    // debug_keys::Enabled().
    void OnUpdate() override;
    // A cell's ring request changed: it is redrawn on the next frame and watched until it is off.
    void LightCell(CellBase* cell);

    CellBase* SpawnCellBase();
    CellBase* GetCellByCoordinate(tf::Vec2 coords) const;
    void SpawnLevelDefinedCoins();

    // ---- The level as one value ----
    // Called by the HUD when the goal panel has gone: deals the first pieces and places the
    // level's stacks, or, for a restored level, puts back its board and its pieces.
    void StartLevel();
    // Nothing is moving, merging, completing, flying or waiting, the level is undecided and a
    // piece is offered to the player: the one moment the level is a value.
    bool AtRest() const;
    // The level at rest (nullopt at any other moment).
    std::optional<LevelState> Capture() const;
    // The same record at any moment, for reports and checks; only a capture at rest restores
    // exactly.
    LevelState Snapshot() const;
    // Loads a fresh game scene that continues `state`: the level number, coin total and tutorial
    // flag are set now, the board and pieces when play starts. False, with `error`, for a value
    // this game cannot continue (the scene is then left as it is).
    static bool Restore(tf::Engine& engine, const LevelState& state, std::string& error);
    // Queues `state` for the next game scene built on this thread without loading one: for hosts
    // and tools that load the scene themselves. Same checks as Restore.
    static bool QueueRestore(const LevelState& state, std::string& error);
    // A restored level waits for StartLevel.
    bool Restoring() const { return restoring_.has_value(); }
    // Written by the tutorial overlay: 0 before its first shot, 1 after, 2 once its ten landed.
    int TutorialStep = 0;
    void SpawnLevelDefinedCoinsforTutorial();
    tf::Material GetMaterialCoin(int ColorID) const;
    tf::Material Get_Trail_MaterialCoin(int ColorID) const;
    void RetryLevel() { outcome_.RetryLevel(); }

    // Merge scheduling: forwards to the merge scheduler.
    void CheckForpossibleMerge() { merges_.CheckForpossibleMerge(); }
    void checkForTransfer() { merges_.checkForTransfer(); }
    void CheckForTransfer() { merges_.CheckForTransfer(); }
    void CallTransfer(const std::shared_ptr<PossibleListData>& P) { merges_.CallTransfer(P); }
    static int GetMaxIndex(const std::vector<int>& values) { return MergeScheduler::GetMaxIndex(values); }
    void GetContainersListFromPlayArea(std::vector<tf::Ref<Container>>& conList) const
    {
        merges_.GetContainersListFromPlayArea(conList);
    }
    bool CheckForExistence(const std::vector<tf::Ref<Container>>& list) const
    {
        return merges_.CheckForExistence(list);
    }
    void BoardReset_And_Check_For_Merge() { merges_.BoardReset_And_Check_For_Merge(); }
    void RescanWhenSettled() { merges_.RescanWhenSettled(); }
    void MoveItemsinColumn(int columnid) { merges_.MoveItemsinColumn(columnid); }
    // A stack leaves the board: its coins are counted as gone with it, it leaves the play area
    // and every recorded group. Called by the stack itself as it is emptied or destroyed.
    void RemoveContainerLinks(Container* c);
    // No stack exchanging coins, completing or completed.
    bool CheckallContainerStatus() const;
    // No stack busy or travelling, no packing starting, no group running, nothing completing:
    // what the drag waits for before the next piece.
    bool BoardAtRest() const;
    // No stack travelling.
    bool CheckallContainerMoveStatus() const;
    // A stack of the play area waits outside a full column (the board-fail watch asks each frame).
    bool AnyStackOutOfGrid() const;

    // Special coin giveaway and excess-coin targets: forwards to the coin flow.
    void GiveawaySpecialCoins(Container* _fromContainer) { coins_.GiveawaySpecialCoins(_fromContainer); }
    int GetNeighboursWithItems(Container* _fromContainer) const
    {
        return coins_.GetNeighboursWithItems(_fromContainer);
    }
    Container* GetMatchingContainer(Container* from_c) const { return coins_.GetMatchingContainer(from_c); }
    Container* GetNewContainerData(Container* from_c) { return coins_.GetNewContainerData(from_c); }
    CellBase* GetEmptyCellbase(Container* from_c) { return coins_.GetEmptyCellbase(from_c); }
    Container* Get_New_Container(CellBase* c, Container* from_c) { return coins_.Get_New_Container(c, from_c); }
    void SendExcessWithCompletedTen(Container* from_c, int q) { coins_.SendExcessWithCompletedTen(from_c, q); }
    const std::vector<tf::Ref<Coin>>& PendingGiftCoins() const { return coins_.PendingGiftCoins(); }
    using CoinTally = CoinFlow::CoinTally;
    // The coin flow's tally, read-only: it alone writes it.
    const CoinTally& coinTally = coins_.coinTally;
    CoinFlow& coins() { return coins_; }
    const CoinFlow& coins() const { return coins_; }

    // Completed tens and their counters: forwards to the outcome.
    int ReserveCounter(int color) { return outcome_.ReserveCounter(color); }
    tf::Vec3 CounterPosition(int index, tf::Vec3 fallback) const { return outcome_.CounterPosition(index, fallback); }
    void CarrierStarted() { play.CarrierStarted(); }
    void PlaySmoke(const std::vector<tf::Ref<Coin>>& coins, tf::Vec3 fallback) const
    {
        coins_.PlaySmoke(coins, fallback);
    }
    void CarrierLanded(int index) { outcome_.CarrierLanded(index); }

    // Win, fail and moves.
    // One piece fewer to deal (the dealer calls it as a piece enters play); `animate` is unused:
    // the HUD draws the count from the play state.
    void Reduce_Puzzle_Count(bool animate);
    // The pieces the HUD's counter shows: those still to deal plus one offered or in hand and not
    // yet shot. It reads what the goal panel read at the first shot and falls by one per shot.
    int PiecesToShoot() const;
    // Pieces the player never shot: those still to deal and one dealt but not yet shot.
    int PiecesNotShot() const;
    // The level has targets and the tens on their way meet every one of them.
    bool TargetsAllOnTheirWay() const { return !play.targets().empty() && play.AllTargetsOnTheirWay(); }
    // The outcome's rules and commands under their established names.
    void CheckWin() { outcome_.CheckWin(); }
    bool checkgridFail() const { return outcome_.checkgridFail(); }
    bool CheckTargetAndremainigItems() const { return outcome_.CheckTargetAndremainigItems(); }
    tf::Routine CheckGameFail() { return outcome_.CheckGameFail(); }
    tf::Routine FailDueToNo_pieces() { return outcome_.FailDueToNo_pieces(); }
    void AddCoins(int Amount) { outcome_.AddCoins(Amount); }
    static int SaturatingAdd(int a, int b) { return Outcome::SaturatingAdd(a, b); }
    void AdvanceLevel() { outcome_.AdvanceLevel(); }
    void LevelCompleted() { outcome_.LevelCompleted(); }
    void CleanUp2Rows() { outcome_.CleanUp2Rows(); }
    void Add5ExtraPieces() { outcome_.Add5ExtraPieces(); }
    Outcome& outcome() { return outcome_; }
    const Outcome& outcome() const { return outcome_; }

    // ---- A read-only view of the board for the screen ----
    struct CellSpot {
        tf::Vec3 position;
        GridCoordinate at;
    };
    // Every board cell, row by row: where it stands and its coordinates.
    std::vector<CellSpot> BoardCells() const;
    // Where a stack shot into `column` would come to rest, or nullopt for a full or unknown column.
    std::optional<tf::Vec3> LandingCellPosition(int column) const;
    // How a completed ten leaves the board (see Container): the HUD frames its rise.
    static tf::Vec3 CarrierRise();
    static float CarrierScale();
    // The tutorial overlay starts the scripted deal.
    void StartTutorial();

    // Read by tests and tools.
    Grid* board() const { return grid.get(); }

private:
    friend class Outcome; // it reads the input and the piece in play

    void SpawnPreBoard(const std::vector<PreBoardData>& entries);
    // Why a value cannot be continued in this scene ("" when it can).
    std::string RestoreProblem(const LevelState& state) const;
    void RestoreBoard(const LevelState& state);
    const ColorData* FindColor(int ColorID) const;
    bool PieceInPlay() const;

    std::optional<LevelState> restoring_;
    std::vector<tf::Ref<CellBase>> litCells_;
    // The board-wide status answers, kept while nothing they read changed: the flags are
    // watched, a stack gone marks a change, and the list is taken by its size and storage.
    struct StatusKept {
        std::uint64_t marks = ~std::uint64_t{0}, destroyed = 0;
        size_t size = 0;
        const void* data = nullptr;
        bool answer = false;
        bool operator==(const StatusKept& o) const
        {
            return marks == o.marks && destroyed == o.destroyed && size == o.size && data == o.data;
        }
    };
    StatusKept StatusNow() const;
    // Whether a stack in play matches `pred`, kept in `kept` until a change (see StatusNow).
    template <class Pred>
    bool AnyStackKept(StatusKept& kept, Pred pred) const;
    mutable StatusKept statusKept_, moveStatusKept_, outOfGridKept_;
};

} // namespace tenfold
