// Writes and reads a record of the board's stacks under one store key. No flow of the game saves
// the board yet: the record keeps cell indices and coin amounts, not colours.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "save/BoradSaveData.h"

namespace tf {
class SaveStore;
}

namespace tenfold {

class CellBase;
class Container;

class BoardItemSaveData {
public:
    static constexpr const char* kDefaultSaveName = "BoardItemSave";

    explicit BoardItemSaveData(std::string dataSaveName) : saveName(std::move(dataSaveName)) {}

    BoradSaveData BoardSaveData;

    // Rebuilds the record from the board, then writes it.
    void SaveData(const std::vector<tf::Ref<CellBase>>& cellList,
                  const std::vector<tf::Ref<Container>>& ContainersINHold);
    // Per cell that holds a placed stack, in list order: the cell's board index and the stack's
    // coin count; then per held stack: the column it waits at and its coin count.
    void UpdateSaveData(const std::vector<tf::Ref<CellBase>>& cellList,
                        const std::vector<tf::Ref<Container>>& holdContainers);
    // Writes an empty record.
    void ResetProgressioninGrid();
    // The stored record, or the current one when the store has none (or it does not read back).
    void GetData();

    const std::string& SaveName() const { return saveName; }

private:
    tf::SaveStore& store() const;

    std::string saveName = kDefaultSaveName;
};

} // namespace tenfold
