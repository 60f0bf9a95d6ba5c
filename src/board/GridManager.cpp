/*
 * Prepares the board for the current level and decides which stacks merge, in what order and when.
 * A scan walks the rows for idle stacks, asks each for its matching neighbours and records the
 * groups that do not overlap. A recorded group of more than two stacks is turned into a chain, and
 * a coroutine then passes coins along it from one stack to the next towards the last. The busy
 * flags on the stacks are the shared state that ties this together: scans skip flagged stacks, and
 * the coroutines wait for the flags to clear. Moving the stacks in their columns ends in a fresh
 * scan, so one merge can lead to another.
 */
#include "board/GridManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/CellBase.h"
#include "board/Grid.h"
#include "pieces/CoinSpawner.h"
#include "pieces/InputControl.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Text.h"
#include "stacks/Container.h"
#include "stacks/PossibleListData.h"

namespace tenfold {

namespace {

template <class T> bool Contains(const std::vector<tf::Ref<T>>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool Travelling(const Container& c) { return c.MovetowardsTargetCell; }

} // namespace

GridManager::GridManager() = default;
GridManager::~GridManager() = default;

// OnCreate hands the column and row counts, cell size and offsets to the Grid it builds, so they
// have to be set before it runs.
void GridManager::ApplySceneValues(const GameSceneValues& values)
{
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
    isGameWin = false;
    isGameFail = false;
    _inputControl = gameObject().GetComponent<::tenfold::InputControl>();
    Currently_Merging_List.clear();

    // Level numbers start at 1 and the level list at 0, so level 1 reads entry 0. Without the
    // asset the game falls back to level 1 and logs it.
    const int levelNo = LevelNo ? LevelNo->Get() : 1;
    if (!LevelNo) tf::GameLog().Error("GridManager: no LevelNo asset set; playing level 1");
    CurrentLevelDataNo = levelNo - 1;
    // Both ends are checked: level 0 gives index -1 and fails the first test, and in a list of 30
    // levels, level 31 gives index 30 and fails the second.
    if (CurrentLevelDataNo >= 0 && static_cast<size_t>(CurrentLevelDataNo) < GameData.All_Level_Targets.size()) {
        CurrentLevelTargetData = GameData.All_Level_Targets[static_cast<size_t>(CurrentLevelDataNo)];
    } else {
        // Refused rather than guessed: an empty level deals nothing and asks for nothing.
        tf::GameLog().Error("GridManager: level " + std::to_string(levelNo) + " is not in the level list (" +
                            std::to_string(GameData.All_Level_Targets.size()) + " levels)");
        CurrentLevelTargetData = LevelData{};
    }
    Puzzles_remaining = CurrentLevelTargetData.Total_No_Puzzles_Allowed;

    All_Containers_inPlayArea.clear();
    AllShapesUsed = nullptr;
    AllShapesUsed = &GameData.AllShapesUsed;
    SnapPoints.clear();

    grid = std::make_unique<Grid>(Column, Row, Grid_Total_Offset, CellSize, CellOffsetPos, this);

    CoinSpawner::Instance()->LoadAllowedColorsData();
}

void GridManager::OnUpdate()
{
    const tf::Input& input = engine().input();
    if (input.KeyDown('R')) RetryLevel();
    if (input.KeyDown('S')) checkForTransfer();
    if (input.KeyDown('C')) OpenWinPanel();
}

// Returns null when no template is set, and also when the template carries no CellBase, so callers
// need to check. The new cell starts at the manager's own position.
CellBase* GridManager::SpawnCellBase()
{
    if (!CellPrefab) {
        tf::GameLog().Error("GridManager: no cell template set");
        return nullptr;
    }
    tf::GameObject* obj = tf::Instantiate(CellPrefab, transform().position(), {}, &transform());
    return obj->GetComponent<CellBase>();
}

CellBase* GridManager::GetCellByCoordinate(tf::Vec2 coords) const
{
    return grid ? grid->GetCellByCoordinate(coords) : nullptr;
}

void GridManager::SpawnLevelDefinedCoins() { SpawnPreBoard(CurrentLevelTargetData.AllPreBoardDatas); }

void GridManager::SpawnLevelDefinedCoinsforTutorial() { SpawnPreBoard(OnboardingData.AllPreBoardDatas); }

// Serves both the level's own stacks and the tutorial's. A bad entry costs only itself: it is
// logged with its coordinate and the loop goes on to the next.
void GridManager::SpawnPreBoard(const std::vector<PreBoardData>& entries)
{
    for (const PreBoardData& entry : entries) {
        const GridCoordinate at = entry.GridCoordinate;
        CellBase* cell = GetCellByCoordinate({static_cast<float>(at.x), static_cast<float>(at.y)});
        const std::string where = "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
        if (!cell) {
            tf::GameLog().Error("GridManager: pre-placed stack at " + where + " is off the board; skipped");
            continue;
        }
        if (cell->isPosLocked) {
            tf::GameLog().Error("GridManager: pre-placed stack at " + where + " lands on a taken cell; skipped");
            continue;
        }
        CoinSpawner::Instance()->SpawnBoardData(cell, entry.CoinData);
    }
}

// Searches by ColorNo, not by position in the list, and the first match wins. The result points
// into GameData, so it must not be kept across a change to AllColorData. Null means the id is
// unknown, which is logged here, so callers need not log it again.
const ColorData* GridManager::FindColor(int ColorID) const
{
    for (const ColorData& c : GameData.AllColorData)
        if (c.ColorNo == ColorID) return &c;
    tf::GameLog().Error("GridManager: no colour with id " + std::to_string(ColorID));
    return nullptr;
}

// An unknown colour yields a default material, so a coin can still be set up.
tf::Material GridManager::GetMaterialCoin(int ColorID) const
{
    const ColorData* c = FindColor(ColorID);
    return c ? c->col_material : tf::Material{};
}

tf::Material GridManager::Get_Trail_MaterialCoin(int ColorID) const
{
    const ColorData* c = FindColor(ColorID);
    return c ? c->TrailColor : tf::Material{};
}

void GridManager::RetryLevel()
{
    // The scene loader arrives with the scene flow; until then a retry cannot reload anything.
    tf::GameLog().Error("GridManager: RetryLevel needs the LevelLoader, which this build does not have");
}

void GridManager::OpenWinPanel()
{
    tf::GameLog().Error("GridManager: the win panel needs the CanvasManager, which this build does not have");
}

// ---- Merge scheduling ----

void GridManager::CheckForpossibleMerge()
{
    // Groups left from the last scan may no longer match the board, so each scan starts from
    // nothing. Groups already started are unaffected: they have left this list, and their
    // coroutine holds its own pointer.
    AllPossibleMerges.clear();
    std::vector<tf::Ref<Container>> candidates;
    GetContainersListFromPlayArea(candidates);
    for (const tf::Ref<Container>& ref : candidates) {
        Container* c = ref.get();
        // The candidate list has already dropped travelling and sorting stacks, but isEmpty and
        // isMerging are tested only here.
        if (!c || c->isEmpty || Travelling(*c) || c->is_InSorting || c->is_Sorting || c->isMerging) continue;
        auto group = std::make_shared<PossibleListData>();
        group->P_Con_List = c->CheckNeighbours();
        // Neighbouring stacks tend to find the same group. If the first stack records A, B and C,
        // a later result of B, A and C is refused, so no stack is put in two groups. A group of
        // two is recorded as well and claims its members, though it is not started.
        if (!group->P_Con_List.empty() && CheckForExistence(group->P_Con_List)) AllPossibleMerges.push_back(group);
    }
    checkForTransfer();
}

void GridManager::checkForTransfer()
{
    // Starting a group removes it from the list, so the group moving into its index is passed
    // over until a later scan records the board afresh.
    for (size_t i = 0; i < AllPossibleMerges.size(); ++i) {
        // Holds the group by its own pointer, because CallTransfer erases it from the list while
        // it is still in use. With three groups of three stacks, the first pass starts the first
        // group and the second pass starts the third.
        const std::shared_ptr<PossibleListData> P = AllPossibleMerges[i];
        if (P && P->P_Con_List.size() > 2) CallTransfer(P);
    }
}

// Differs from checkForTransfer by more than a capital letter: this one scans the board again
// before starting groups, while the other starts only what is already recorded.
void GridManager::CheckForTransfer()
{
    checkMerge = false;
    CheckForpossibleMerge();
}

void GridManager::CallTransfer(const std::shared_ptr<PossibleListData>& P)
{
    CurrentlyMerging.push_back(P);
    // Working on a copy keeps members and chainLengths in step, so an index into one names the
    // same stack in the other.
    const std::vector<tf::Ref<Container>> members = P->P_Con_List;
    std::vector<int> chainLengths;
    // A stack that is gone counts as 0 instead of being left out, which would shift the later
    // indices.
    for (const tf::Ref<Container>& c : members) chainLengths.push_back(c ? c->checkOnlyUpperSideWithoutList() : 0);
    int rootIndex = 0;
    try {
        rootIndex = GetMaxIndex(chainLengths);
    } catch (const std::invalid_argument& e) {
        tf::GameLog().Error(e.what());
        return;
    }
    Container* root = members[static_cast<size_t>(rootIndex)].get();
    if (!root) return;
    std::vector<tf::Ref<Container>> chain;
    root->checkOnlyUpperSide(chain);
    TempList_View.clear();
    // The whole chain is marked before LoadAllNeighbours is called on its first stack. The mark
    // also keeps these stacks out of any scan that happens while the coroutine is waiting.
    for (const tf::Ref<Container>& c : chain)
        if (c) c->is_InSorting = true;
    for (const tf::Ref<Container>& c : chain)
        if (c) c->LoadAllNeighbours(chain);
    // The group leaves the list before its coroutine starts, so a later checkForTransfer cannot
    // start it twice.
    AllPossibleMerges.erase(std::remove(AllPossibleMerges.begin(), AllPossibleMerges.end(), P),
                            AllPossibleMerges.end());
    StartRoutine(StartTransferSequence(chain, P));
}

// Works down the chain one link at a time. For A, B, C it sorts A and sends it to B, sorts B and
// sends it to C with islastContainer set, then sorts C with isFinal set. The parameters are taken
// by value because the coroutine outlives the caller's local chain; a reference would dangle after
// the first wait.
tf::Routine GridManager::StartTransferSequence(std::vector<tf::Ref<Container>> TempList,
                                               std::shared_ptr<PossibleListData> P)
{
    // Calling back() on an empty vector is undefined, so this test has to come first.
    if (TempList.empty()) co_return;
    const tf::Ref<Container> Final = TempList.back();
    for (size_t i = 0; i < TempList.size(); ++i) {
        const tf::Ref<Container> current = TempList[i];
        const bool isFinal = i + 1 == TempList.size();
        if (current && !current->CheckNeighBourStatus()) current->SortInternal(isFinal, Final.get(), P);
        // A stack destroyed during the wait also ends it; otherwise the sequence would hang on a
        // stack that can no longer change.
        co_await tf::Until([current] { return !current || current->CheckNeighBourStatus(); });
        if (!current || i + 1 >= TempList.size()) continue;
        const tf::Ref<Container> target = TempList[i + 1];
        if (!target || target->isEmpty || current->isMerging || target->isMerging) continue;
        // Both ends must be at rest before coins move: neither sorting nor travelling. A lost
        // stack ends this wait too, and the test after it sorts out which case occurred.
        co_await tf::Until([current, target] {
            if (!current || !target) return true;
            return current->CheckNeighBourStatus() && !current->is_Sorting && !current->is_Internal_Sorting &&
                   !target->is_Sorting && !Travelling(*target) && !Travelling(*current);
        });
        // Checked again because the target may have been emptied or destroyed while the coroutine
        // was suspended.
        if (!current || !target || target->isEmpty) continue;
        const bool islastContainer = i + 2 == TempList.size();
        // The transfer is started, not awaited, so the loop moves on to the next stack at once.
        // Only the waits above hold it back.
        StartRoutine(current->ActivateTransfer(target, islastContainer, Final, P));
    }
}

int GridManager::GetMaxIndex(const std::vector<int>& values)
{
    if (values.empty()) throw std::invalid_argument("The list is empty or null.");
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[0]) return static_cast<int>(i);
    return 0;
}

// Appends to conList without clearing it, and lists a stack once even if two cells hold it. The
// order matters, since the scan lets the earlier stack claim a group: rows run in list order and
// each row from its last cell to its first.
void GridManager::GetContainersListFromPlayArea(std::vector<tf::Ref<Container>>& conList) const
{
    for (const RowData& row : AllRows) {
        // The index is tested before it is lowered, so a row of 3 visits 2, 1, 0 and an empty row
        // visits nothing, without the unsigned index wrapping.
        for (size_t k = row.allCellsin_Row.size(); k-- > 0;) {
            const CellBase* cell = row.allCellsin_Row[k].get();
            if (!cell || !cell->itemAdded) continue;
            Container* c = cell->ObjPlaced.get();
            if (!c || Travelling(*c) || c->is_Sorting || c->is_InSorting || Contains(conList, c)) continue;
            conList.emplace_back(c);
        }
    }
}

// True means the stacks are free: none of them is in a group already recorded in this scan.
bool GridManager::CheckForExistence(const std::vector<tf::Ref<Container>>& list) const
{
    for (const tf::Ref<Container>& c : list)
        for (const std::shared_ptr<PossibleListData>& group : AllPossibleMerges)
            if (group && c && Contains(group->P_Con_List, c.get())) return false;
    return true;
}

void GridManager::BoardReset_And_Check_For_Merge()
{
    if (CheckingMovement) return;
    CheckingMovement = true;
    StartRoutine(MoveAllContainersInPlayArea());
    CheckingMovement = false;
}

tf::Routine GridManager::MoveAllContainersInPlayArea()
{
    // Sorting, merging and completed stacks are left to finish first, so that none is moved
    // halfway through.
    co_await tf::Until([this] { return CheckallContainerStatus(); });
    for (ColumnData& column : Allcolumns) {
        for (size_t p = column.allCellsinColumn.size(); p-- > 0;) {
            CellBase* cell = column.allCellsinColumn[p].get();
            if (!cell) continue;
            Container* c = cell->ObjPlaced.get();
            if (c && !c->isEmpty) c->Move_IN_Column();
        }
    }
    co_await tf::Until([this] { return CheckallContainerStatus(); });
    checkMerge = false;
    CheckForpossibleMerge();
}

void GridManager::MoveItemsinColumn(int columnid)
{
    // The negative test comes before the cast, and a column outside the board is ignored without a
    // log.
    if (columnid < 0 || static_cast<size_t>(columnid) >= Allcolumns.size()) return;
    // A copy: moving a stack up may pull a waiting stack into the column's cells.
    const std::vector<tf::Ref<CellBase>> cells = Allcolumns[static_cast<size_t>(columnid)].allCellsinColumn;
    for (size_t p = cells.size(); p-- > 0;) {
        CellBase* cell = cells[p].get();
        if (!cell) continue;
        // Unlike MoveAllContainersInPlayArea, this neither waits for busy stacks nor passes over
        // empty ones.
        if (Container* c = cell->ObjPlaced.get()) c->Move_Up_In_Column();
    }
}

// Call this when a stack leaves play. It stops the status checks from waiting on the stack and
// takes it out of groups not yet started. A group cut from three to two stays recorded, but
// checkForTransfer then passes it over.
void GridManager::RemoveContainerLinks(Container* c)
{
    if (!c) return;
    All_Containers_inPlayArea.erase(std::remove(All_Containers_inPlayArea.begin(), All_Containers_inPlayArea.end(), c),
                                    All_Containers_inPlayArea.end());
    for (const std::shared_ptr<PossibleListData>& group : AllPossibleMerges) {
        if (!group) continue;
        auto& list = group->P_Con_List;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
}

// True when no stack in play is sorting, merging or completed, which includes an empty board.
// Travelling stacks do not count here; CheckallContainerMoveStatus covers those.
bool GridManager::CheckallContainerStatus() const
{
    const std::vector<tf::Ref<Container>> snapshot = All_Containers_inPlayArea;
    for (const tf::Ref<Container>& c : snapshot)
        if (c && (c->is_Sorting || c->isMerging || c->iscompleted_Container)) return false;
    return true;
}

bool GridManager::CheckallContainerMoveStatus() const
{
    const std::vector<tf::Ref<Container>> snapshot = All_Containers_inPlayArea;
    for (const tf::Ref<Container>& c : snapshot)
        if (c && Travelling(*c)) return false;
    return true;
}

// ---- Win, fail and moves ----

void GridManager::Reduce_Puzzle_Count(bool animate)
{
    // The old number is written first because this label carries it as it slides away. With 5
    // pieces left it shows 5, the count drops to 4, and the second label brings in the 4.
    if (PuzzlePiece_Count_Text) PuzzlePiece_Count_Text->SetText(std::to_string(Puzzles_remaining));
    --Puzzles_remaining;
    // Without animation, or with either label unset, the new number is simply written in place.
    if (!animate || !PuzzlePiece_Count_Text || !Dummy_Piece_Count_Text) {
        if (PuzzlePiece_Count_Text) PuzzlePiece_Count_Text->SetText(std::to_string(Puzzles_remaining));
        return;
    }
    Dummy_Piece_Count_Text->SetText(std::to_string(Puzzles_remaining));
    tf::TweenEngine& tweens = engine().tweens();
    tweens.MoveX(PuzzlePiece_Count_Text->transform(), 2, 0.35f).SetEase(tf::Ease::Linear);
    tweens.MoveX(Dummy_Piece_Count_Text->transform(), 0, 0.35f)
        .SetEase(tf::Ease::Linear)
        .OnComplete([this] { StartRoutine(ResetCounterLabels()); });
}

// Puts the two labels back for the next count. The main label takes the new number before it jumps
// back, so the old one is not seen again at its place. The zero-length moves make the jump
// immediate.
tf::Routine GridManager::ResetCounterLabels()
{
    co_await tf::Seconds(0.05);
    tf::TweenEngine& tweens = engine().tweens();
    if (PuzzlePiece_Count_Text) {
        PuzzlePiece_Count_Text->SetText(std::to_string(Puzzles_remaining));
        if (Text_Pos_2) tweens.Move(PuzzlePiece_Count_Text->transform(), Text_Pos_2->position(), 0);
    }
    if (Dummy_Piece_Count_Text && Text_Pos_1) tweens.Move(Dummy_Piece_Count_Text->transform(), Text_Pos_1->position(), 0);
}

tf::Routine GridManager::CheckGameFail()
{
    // The board-fail check comes with the win and fail rules.
    co_return;
}

tf::Routine GridManager::FailDueToNo_pieces()
{
    // The piece-fail check comes with the win and fail rules.
    co_return;
}

} // namespace tenfold
