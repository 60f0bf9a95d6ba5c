// Writes and reads the board record under one store key: the board's stacks (cell, colour, coins),
// or the whole level at rest (LevelState, whose board part is this same record). No flow of the
// game saves the board yet; resuming a level is built on SaveLevel and GetLevel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "rules/LevelState.h"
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
    // Per cell that holds a placed stack, in list order: the cell's place on the board (row by row;
    // the cell's own index, column plus row, names several cells), the stack's colour and coin
    // count; then per held stack: the column it waits at, its colour and coin count.
    void UpdateSaveData(const std::vector<tf::Ref<CellBase>>& cellList,
                        const std::vector<tf::Ref<Container>>& holdContainers);
    // Writes an empty record.
    void ResetProgressioninGrid();
    // The stored record, or the current one when the store has none (or it does not read back).
    void GetData();

    // Writes the whole level under the same key: its board record plus everything else that
    // decides the rest of the level.
    void SaveLevel(const LevelState& level);
    // The level stored under the key. Nullopt with an empty `error` when the store holds none (or
    // only a board without the rest of a level, as older stores do); nullopt with `error` saying
    // why when the stored level is damaged or from a newer game.
    std::optional<LevelState> GetLevel(std::string& error) const;
    // No level to continue: a won or lost one, or one started afresh.
    void ClearLevel();
    // The level to continue at launch. A damaged record, or one from a newer game, is moved aside
    // under `SetAsideName()` (kept, never read again) with an error line, and nullopt returned.
    std::optional<LevelState> TakeStoredLevel();
    std::string SetAsideName() const { return saveName + ".setAside"; }

    const std::string& SaveName() const { return saveName; }

private:
    tf::SaveStore& store() const;

    std::string saveName = kDefaultSaveName;
};

} // namespace tenfold
