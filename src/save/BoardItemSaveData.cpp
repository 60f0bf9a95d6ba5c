/*
 * Turns the live board into a plain record and moves that record between memory and the store
 * under one key. Saving rebuilds the whole record from the cells and held stacks first, while
 * loading and resetting replace the copy in memory.
 */
#include "save/BoardItemSaveData.h"

#include "platform/core/Engine.h"
#include "platform/services/SaveStore.h"
#include "rules/board/CellBase.h"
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
    BoardSaveData.CellSaveDatas.clear();
    BoardSaveData.ContainersinHold.clear();
    for (const tf::Ref<CellBase>& ref : cellList) {
        const CellBase* cell = ref.get();
        // Skipped cells leave no entry, so an entry's position says nothing about its cell. With
        // stacks of 4 and 7 coins on the cells indexed 1 and 3, the list holds just (1, 4) and (3,
        // 7).
        if (!cell || !cell->itemAdded || !cell->ObjPlaced) continue;
        CellSaveData entry;
        entry.cellIndex = cell->CellIndex();
        entry.PassengerDatas.push_back({cell->ObjPlaced->CoinData.Coin_Amount});
        BoardSaveData.CellSaveDatas.push_back(std::move(entry));
    }
    for (const tf::Ref<Container>& ref : holdContainers) {
        const Container* stack = ref.get();
        if (!stack) continue;
        CellSaveData entry;
        // Here the field carries a column id, not a board index, so the two lists must be read
        // differently.
        entry.cellIndex = stack->column_id;
        entry.PassengerDatas.push_back({stack->CoinData.Coin_Amount});
        BoardSaveData.ContainersinHold.push_back(std::move(entry));
    }
}

void BoardItemSaveData::ResetProgressioninGrid()
{
    BoardSaveData = BoradSaveData{};
    store().SetRecord(saveName, BoardSaveData);
}

void BoardItemSaveData::GetData() { BoardSaveData = store().GetRecord(saveName, BoardSaveData); }

} // namespace tenfold
