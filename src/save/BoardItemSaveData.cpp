/*
 * Turns the board's placed and waiting stacks into a record and hands it to the engine's save
 * store, or stores and reads back a whole level. Both forms share the key saveName, so writing one
 * replaces the other. Readers tell them apart by the "version" field, which marks a whole level.
 * BoardSaveData is the working copy of the board part: saving rebuilds it from the live stacks,
 * while the level calls leave it untouched.
 */
#include "save/BoardItemSaveData.h"

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/stacks/Container.h"

namespace tenfold {

tf::SaveStore& BoardItemSaveData::store() const { return tf::Engine::Current().saveStore(); }

void BoardItemSaveData::SaveData(const std::vector<tf::Ref<CellBase>>& cellList,
                                 const std::vector<tf::Ref<Container>>& ContainersINHold)
{
    UpdateSaveData(cellList, ContainersINHold);
    store().SetRecord(saveName, BoardSaveData);
}

void BoardItemSaveData::UpdateSaveData(const std::vector<tf::Ref<CellBase>>& cellList,
                                       const std::vector<tf::Ref<Container>>& holdContainers)
{
    // Both lists are emptied first, so a repeated call rebuilds the record instead of appending to
    // it.
    BoardSaveData.CellSaveDatas.clear();
    BoardSaveData.ContainersinHold.clear();
    for (const tf::Ref<CellBase>& ref : cellList) {
        const CellBase* cell = ref.get();
        // The flag alone is not enough: ObjPlaced is dereferenced below, so a cell whose stack
        // reference reads absent is skipped.
        if (!cell || !cell->itemAdded || !cell->ObjPlaced) continue;
        CellSaveData entry;
        const GridCoordinate at = cell->CellCoordinates();
        const GridManager* board = cell->_gridManager.get();
        // With 5 columns, x = 2 and y = 3 give 3 * 5 + 2 = 17. Without a board the row drops out
        // and the index is just x.
        entry.cellIndex = at.y * (board ? board->Column : 0) + at.x;
        entry.Color = cell->ObjPlaced->CoinData.Coin_Color_Id;
        entry.PassengerDatas.push_back({cell->ObjPlaced->CoinData.Coin_Amount});
        BoardSaveData.CellSaveDatas.push_back(std::move(entry));
    }
    for (const tf::Ref<Container>& ref : holdContainers) {
        const Container* stack = ref.get();
        if (!stack) continue;
        CellSaveData entry;
        // For a held stack cellIndex carries a column id, not a place on the board.
        entry.cellIndex = stack->column_id;
        entry.Color = stack->CoinData.Coin_Color_Id;
        entry.PassengerDatas.push_back({stack->CoinData.Coin_Amount});
        BoardSaveData.ContainersinHold.push_back(std::move(entry));
    }
}

void BoardItemSaveData::ResetProgressioninGrid()
{
    BoardSaveData = BoradSaveData{};
    store().SetRecord(saveName, BoardSaveData);
}

void BoardItemSaveData::GetData()
{
    const nlohmann::json record = store().GetRecord(saveName, nlohmann::json());
    // A whole level keeps its board record under "board".
    if (!record.is_object() || !record.contains("version") || !record.contains("board")) {
        BoardSaveData = store().GetRecord(saveName, BoardSaveData);
        return;
    }
    try {
        // The conversion finishes before the assignment, so a throw leaves BoardSaveData as it
        // was.
        BoardSaveData = record.at("board").get<BoradSaveData>();
    } catch (const nlohmann::json::exception& e) {
        tf::GameLog().Error("BoardItemSaveData: the board of record \"" + saveName +
                            "\" does not convert: " + e.what());
    }
}

void BoardItemSaveData::SaveLevel(const LevelState& level)
{
    // Built as the store's kind of value: a trip through text cost more than the rest of the frame.
    store().SetRecord(saveName, level.ToJsonAs<nlohmann::json>());
}

void BoardItemSaveData::ClearLevel()
{
    if (store().HasKey(saveName)) store().DeleteKey(saveName);
}

std::optional<LevelState> BoardItemSaveData::TakeStoredLevel()
{
    std::string error;
    std::optional<LevelState> level = GetLevel(error);
    // An empty error covers both a level that was read and a store without one; either result is
    // passed on as it is.
    if (error.empty()) return level;
    tf::GameLog().Error("BoardItemSaveData: the level in progress does not read (" + error +
                        "); it is set aside and the level starts afresh");
    // The raw record is copied before the key is deleted, so its content survives unparsed. A
    // later set-aside overwrites this copy.
    store().SetRecord(SetAsideName(), store().GetRecord(saveName, nlohmann::json()));
    store().DeleteKey(saveName);
    return std::nullopt;
}

std::optional<LevelState> BoardItemSaveData::GetLevel(std::string& error) const
{
    // Cleared first, because callers tell "nothing stored" from "damaged" by this text alone.
    error.clear();
    const nlohmann::json record = store().GetRecord(saveName, nlohmann::json());
    // Nothing stored, or a board record of the older form without the rest of a level.
    if (!record.is_object() || !record.contains("version")) return std::nullopt;
    return LevelState::FromJson(record, error);
}

} // namespace tenfold
