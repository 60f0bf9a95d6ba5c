// The board record: what it records from a board, writing it under its name and reading it back.
#include <gtest/gtest.h>

#include "platform/services/SaveStore.h"
#include "rules/board/CellBase.h"
#include "save/BoardItemSaveData.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

// Runs the board record against a loaded scene and checks both its memory and the store. SaveData
// fills BoardSaveData from the tiles and the held stacks and writes it under the record's name. A
// second record made with the same name then calls GetData, so what it shows came through the
// store and not from the writer's memory.
class BoardItemSaveDataTest : public testing::GameSceneFixture {};

TEST_F(BoardItemSaveDataTest, RecordsEachCellWithAStackThenTheHeldStacksAndReadsThemBack)
{
    // The tutorial's board: 4 coins on (0, 5), 2 on (5, 5).
    Load(false);
    host.RunFor(0.5);
    std::vector<tf::Ref<Container>> held;
    // The stack stays on its cell while it is also passed as held, so its 2 coins are expected
    // twice: in the second cell entry and in the hold list.
    Container* waiting = Cell(5, 5)->ObjPlaced.get();
    ASSERT_NE(waiting, nullptr);
    held.push_back(tf::Ref<Container>(waiting));

    BoardItemSaveData record(BoardItemSaveData::kDefaultSaveName);
    record.SaveData(gm().All_Tiles, held);
    const BoradSaveData& saved = record.BoardSaveData;
    ASSERT_EQ(saved.CellSaveDatas.size(), 2u);
    EXPECT_EQ(saved.CellSaveDatas[0].cellIndex, Cell(0, 5)->CellIndex());
    ASSERT_EQ(saved.CellSaveDatas[0].PassengerDatas.size(), 1u);
    EXPECT_EQ(saved.CellSaveDatas[0].PassengerDatas[0].Amount, 4);
    EXPECT_EQ(saved.CellSaveDatas[1].cellIndex, Cell(5, 5)->CellIndex());
    EXPECT_EQ(saved.CellSaveDatas[1].PassengerDatas[0].Amount, 2);
    ASSERT_EQ(saved.ContainersinHold.size(), 1u);
    EXPECT_EQ(saved.ContainersinHold[0].PassengerDatas[0].Amount, 2);
    EXPECT_TRUE(engine().saveStore().HasKey("BoardItemSave"));

    // Spelling the name out pins the value of kDefaultSaveName: changing the constant would leave
    // existing records unread.
    BoardItemSaveData reader("BoardItemSave");
    reader.GetData();
    ASSERT_EQ(reader.BoardSaveData.CellSaveDatas.size(), 2u);
    EXPECT_EQ(reader.BoardSaveData.CellSaveDatas[1].cellIndex, saved.CellSaveDatas[1].cellIndex);
    EXPECT_EQ(reader.BoardSaveData.ContainersinHold.size(), 1u);

    // Saving again replaces the record rather than adding to it.
    record.SaveData(gm().All_Tiles, {});
    // The reader already holds 2 cells and 1 held stack, so GetData must replace them: adding
    // would give 4 cells.
    reader.GetData();
    EXPECT_EQ(reader.BoardSaveData.CellSaveDatas.size(), 2u);
    EXPECT_TRUE(reader.BoardSaveData.ContainersinHold.empty());
}

TEST_F(BoardItemSaveDataTest, AResetWritesAnEmptyRecordAndAMissingOneKeepsTheCurrent)
{
    Load(false);
    host.RunFor(0.5);
    BoardItemSaveData record("Board-A");
    record.SaveData(gm().All_Tiles, {});
    record.ResetProgressioninGrid();
    BoardItemSaveData reader("Board-A");
    // A marker cell, index 3 with amount 7, shows that the stored empty record overwrites what the
    // reader holds.
    reader.BoardSaveData.CellSaveDatas.push_back({3, {{7}}});
    reader.GetData();
    EXPECT_TRUE(reader.BoardSaveData.CellSaveDatas.empty());

    BoardItemSaveData other("Board-B");
    other.BoardSaveData.CellSaveDatas.push_back({3, {{7}}});
    other.GetData();
    ASSERT_EQ(other.BoardSaveData.CellSaveDatas.size(), 1u) << "nothing stored under its name";
    EXPECT_EQ(other.BoardSaveData.CellSaveDatas[0].PassengerDatas[0].Amount, 7);
    EXPECT_EQ(other.SaveName(), "Board-B");
}

} // namespace
} // namespace tenfold
