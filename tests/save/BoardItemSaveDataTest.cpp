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
    Container* waiting = Cell(5, 5)->ObjPlaced.get();
    ASSERT_NE(waiting, nullptr);
    held.push_back(tf::Ref<Container>(waiting));

    BoardItemSaveData record(BoardItemSaveData::kDefaultSaveName);
    record.SaveData(gm().All_Tiles, held);
    const BoradSaveData& saved = record.BoardSaveData;
    ASSERT_EQ(saved.CellSaveDatas.size(), 2u);
    // Each cell by its place on the board, row by row, with its stack's colour.
    EXPECT_EQ(saved.CellSaveDatas[0].cellIndex, 5 * gm().Column + 0);
    EXPECT_EQ(saved.CellSaveDatas[0].Color, Cell(0, 5)->ObjPlaced->CoinData.Coin_Color_Id);
    ASSERT_EQ(saved.CellSaveDatas[0].PassengerDatas.size(), 1u);
    EXPECT_EQ(saved.CellSaveDatas[0].PassengerDatas[0].Amount, 4);
    EXPECT_EQ(saved.CellSaveDatas[1].cellIndex, 5 * gm().Column + 5);
    EXPECT_EQ(saved.CellSaveDatas[1].PassengerDatas[0].Amount, 2);
    ASSERT_EQ(saved.ContainersinHold.size(), 1u);
    EXPECT_EQ(saved.ContainersinHold[0].PassengerDatas[0].Amount, 2);
    EXPECT_TRUE(engine().saveStore().HasKey("BoardItemSave"));

    BoardItemSaveData reader("BoardItemSave");
    reader.GetData();
    ASSERT_EQ(reader.BoardSaveData.CellSaveDatas.size(), 2u);
    EXPECT_EQ(reader.BoardSaveData.CellSaveDatas[1].cellIndex, saved.CellSaveDatas[1].cellIndex);
    EXPECT_EQ(reader.BoardSaveData.ContainersinHold.size(), 1u);

    // Saving again replaces the record rather than adding to it.
    record.SaveData(gm().All_Tiles, {});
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
    reader.BoardSaveData.CellSaveDatas.push_back({3, -1, {{7}}});
    reader.GetData();
    EXPECT_TRUE(reader.BoardSaveData.CellSaveDatas.empty());

    BoardItemSaveData other("Board-B");
    other.BoardSaveData.CellSaveDatas.push_back({3, -1, {{7}}});
    other.GetData();
    ASSERT_EQ(other.BoardSaveData.CellSaveDatas.size(), 1u) << "nothing stored under its name";
    EXPECT_EQ(other.BoardSaveData.CellSaveDatas[0].PassengerDatas[0].Amount, 7);
    EXPECT_EQ(other.SaveName(), "Board-B");
}

TEST_F(BoardItemSaveDataTest, TheWholeLevelIsKeptUnderTheBoardRecordsKeyAndAnOlderRecordHoldsNone)
{
    Load(false);
    host.RunFor(0.5);
    LevelState level = gm().Snapshot();
    level.piecesToDeal = 9;
    BoardItemSaveData record(BoardItemSaveData::kDefaultSaveName);
    record.SaveLevel(level);
    std::string error;
    const std::optional<LevelState> back = record.GetLevel(error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, level);
    // Its board part is the board record: the reader of the older form reads it too.
    record.GetData();
    EXPECT_EQ(record.BoardSaveData.CellSaveDatas.size(), level.cells.size());

    // An older store: the board alone, no colour, no level around it.
    engine().saveStore().SetRecord(
        "BoardItemSave", nlohmann::json::parse(R"({"CellSaveDatas":[{"cellIndex":3,"PassengerDatas":[{"Amount":7}]}],
                                                             "ContainersinHold":[]})"));
    EXPECT_FALSE(record.GetLevel(error));
    EXPECT_EQ(error, "") << "no level is stored: nothing is wrong";
    record.GetData();
    ASSERT_EQ(record.BoardSaveData.CellSaveDatas.size(), 1u);
    EXPECT_EQ(record.BoardSaveData.CellSaveDatas[0].Color, -1) << "loads as before, colour unknown";

    nlohmann::json newer = nlohmann::json::parse(level.ToJson().dump());
    newer["version"] = 2;
    engine().saveStore().SetRecord("BoardItemSave", newer);
    EXPECT_FALSE(record.GetLevel(error));
    EXPECT_EQ(error.rfind("level state.version: 2", 0), 0u) << error;
}

} // namespace
} // namespace tenfold
