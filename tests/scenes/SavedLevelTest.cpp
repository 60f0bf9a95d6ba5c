// A saved level number outside the shipped levels (damage, or a save from other content) never
// plays an empty level: it wraps as the level loop does, or starts over, with one error line.
#include <gtest/gtest.h>

#include <climits>

#include "FlowFixture.h"
#include "rules/board/GridManager.h"

namespace tenfold::flowtest {
namespace {

// Boots with a stored level number, in or out of range, and follows it through the boot decision
// into the board. Each case gives the stored number and the level that must be played in a list of
// five looping to level 2. A number above 5 becomes 2 however far it is off, and one below 1
// becomes 1.
struct SavedLevelCase {
    const char* name;
    int stored;
    int played;
};

class SavedLevelTest : public FlowFixture, public ::testing::WithParamInterface<SavedLevelCase> {
protected:
    // Matches part of a line, and counts a line once even if the text occurs in it twice.
    int LinesWith(const std::string& text)
    {
        int n = 0;
        for (const tf::LogLine& line : log().lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_P(SavedLevelTest, PlaysALevelWithTargets)
{
    const SavedLevelCase& c = GetParam();
    // Five levels, play loops to level 2.
    Store({.tutorialDone = true, .levelNo = c.stored});
    Boot();
    // Level 1 goes straight to the game scene even with the tutorial done; higher levels arrive on
    // the map.
    ASSERT_TRUE(RunUntilArrived(c.played > 1 ? kMapSceneIndex : kGameSceneIndex));
    EXPECT_EQ(Int(kLevelNoAsset).Get(), c.played);
    const bool replaced = c.stored != c.played;
    EXPECT_EQ(LinesWith("SaveManager: saved LevelNo " + std::to_string(c.stored) + " lies outside 1 to 5; using " +
                        std::to_string(c.played)),
              replaced ? 1 : 0);

    engine().LoadSceneNow(kGameSceneIndex);
    tf::GameObject* board = engine().FindObject("GridManager");
    ASSERT_NE(board, nullptr);
    const GridManager* gm = board->GetComponent<GridManager>();
    // The board counts from 0: a stored 99 is played as level 2, which is entry 1.
    EXPECT_EQ(gm->CurrentLevelDataNo, c.played - 1);
    EXPECT_EQ(gm->Puzzles_remaining, content.Game.All_Level_Targets.front().Total_No_Puzzles_Allowed);
    EXPECT_EQ(LinesWith("is not in the level list"), 0);
}

// INT_MAX and INT_MIN are included because adding to or subtracting from them can overflow.
INSTANTIATE_TEST_SUITE_P(Cases, SavedLevelTest,
                         ::testing::Values(SavedLevelCase{"InRange", 3, 3}, SavedLevelCase{"Last", 5, 5},
                                           SavedLevelCase{"PastTheLast", 6, 2}, SavedLevelCase{"FarPast", 99, 2},
                                           SavedLevelCase{"TopOfInt", INT_MAX, 2}, SavedLevelCase{"Zero", 0, 1},
                                           SavedLevelCase{"Negative", -4, 1},
                                           SavedLevelCase{"BottomOfInt", INT_MIN, 1}),
                         [](const ::testing::TestParamInfo<SavedLevelCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tenfold::flowtest
