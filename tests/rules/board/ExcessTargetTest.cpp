// Where a stack's excess coins go: the fullest idle stack of its colour, else a fresh stack on a
// landing cell away from the giver's column; and what happens when no such cell is found.
#include <gtest/gtest.h>

#include <set>

#include "support/MergeFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;
constexpr int kBlue = 2;

// Fills every cell of column x with blue stacks.
void FillColumn(BoardFixture& f, int x)
{
    for (int y = 0; y < f.gm->Row; ++y) f.Place(x, y, kBlue, 1);
}

TEST(ExcessTarget, TheFullestIdleStackOfTheColourWinsAndTheLaterOneOnATie)
{
    struct Case {
        const char* name;
        int first, second;
        int winner; // 0 the first stack, 1 the second
    };
    const Case cases[] = {{"4 and 7", 4, 7, 1}, {"7 and 4", 7, 4, 0}, {"5 and 5", 5, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* giver = f.Place(2, 5, kRed, 13);
        Container* a = f.Place(0, 5, kRed, c.first);
        Container* b = f.Place(5, 5, kRed, c.second);
        f.Place(4, 5, kBlue, 9);
        EXPECT_EQ(f.gm->GetMatchingContainer(giver), c.winner == 0 ? a : b);
    }
}

TEST(ExcessTarget, BusyFullWaitingAndOtherColouredStacksAreNeverChosen)
{
    struct Case {
        const char* name;
        tf::Watched<bool> Container::*flag;
        int coins;
    };
    const Case cases[] = {
        {"waiting outside a column", &Container::isOutofGrid, 8},
        {"travelling", &Container::MovetowardsTargetCell, 8},
        {"exchanging coins", &Container::is_Sorting, 8},
        {"completing", &Container::isMerging, 8},
        {"completed", &Container::iscompleted_Container, 8},
        {"emptied out", &Container::isEmpty, 8},
        {"ten coins", nullptr, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* giver = f.Place(2, 5, kRed, 13);
        Container* idle = f.Place(0, 5, kRed, 2);
        Container* other = f.Place(5, 5, kRed, c.coins);
        if (c.flag) other->*c.flag = true;
        EXPECT_EQ(f.gm->GetMatchingContainer(giver), idle);
    }
    MergeFixture f;
    Container* giver = f.Place(2, 5, kRed, 13);
    f.Place(0, 5, kBlue, 2);
    EXPECT_EQ(f.gm->GetMatchingContainer(giver), nullptr);
}

TEST(ExcessTarget, AFreshStackLandsAwayFromTheGiversColumn)
{
    std::set<int> columns;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MergeFixture f;
        f.engine().random().Seed(seed);
        Container* giver = f.Place(2, 5, kRed, 13);
        Container* fresh = f.gm->GetNewContainerData(giver);
        ASSERT_NE(fresh, nullptr);
        CellBase* cell = fresh->CurrentCellbase.get();
        ASSERT_NE(cell, nullptr);
        columns.insert(cell->_cellCoordinates.x);
        EXPECT_EQ(cell->_cellCoordinates.y, 5) << "the landing cell of an empty column is its far end";
        EXPECT_EQ(cell->ObjPlaced, fresh);
        EXPECT_TRUE(cell->isPosLocked);
        EXPECT_EQ(fresh->TargetCellColumn.get(), cell);
        EXPECT_EQ(fresh->CoinData.Coin_Color_Id, kRed);
        EXPECT_EQ(fresh->CoinData.Coin_Amount, 0);
        EXPECT_EQ(fresh->counter, 0);
        EXPECT_TRUE(fresh->CoinsList.empty());
        EXPECT_EQ(f.gm->All_Containers_inPlayArea.back(), fresh);
        f.host.RunFor(0.2);
        EXPECT_TRUE(tf::NearlyEqual(fresh->transform().position(), cell->transform().position())) << "it stays put";
        EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
    }
    EXPECT_EQ(columns, (std::set<int>{0, 4, 5}));
}

TEST(ExcessTarget, OnTheBoardsEdgeOnlyTheOneSideColumnIsExcluded)
{
    std::set<int> columns;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MergeFixture f;
        f.engine().random().Seed(seed);
        Container* giver = f.Place(0, 5, kRed, 13);
        columns.insert(f.gm->GetNewContainerData(giver)->CurrentCellbase->_cellCoordinates.x);
    }
    EXPECT_EQ(columns, (std::set<int>{2, 3, 4, 5}));
}

// Columns 0, 3, 4 and 5 full: the columns away from the giver (2) have no room, so each try takes
// a random column and often a full one. The stack still gets one of the columns with room.
TEST(ExcessTarget, WhenBothTriesFindNoCellAColumnWithRoomIsTaken)
{
    std::set<int> columns;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MergeFixture f;
        f.engine().random().Seed(seed);
        for (int x : {0, 3, 4, 5}) FillColumn(f, x);
        Container* giver = f.Place(2, 5, kRed, 13);
        Container* fresh = f.gm->GetNewContainerData(giver);
        ASSERT_NE(fresh, nullptr) << "seed " << seed;
        const GridCoordinate at = fresh->CurrentCellbase->_cellCoordinates;
        columns.insert(at.x);
        EXPECT_EQ(at.y, at.x == 2 ? 4 : 5) << "just below the giver in its own column";
    }
    EXPECT_EQ(columns, (std::set<int>{1, 2}));
}

TEST(ExcessTarget, AFullBoardMakesNoStack)
{
    MergeFixture f;
    for (int x = 0; x < 6; ++x)
        if (x != 2) FillColumn(f, x);
    for (int y = 0; y < 5; ++y) f.Place(2, y, kBlue, 1);
    Container* giver = f.Place(2, 5, kRed, 13);
    const size_t before = f.gm->All_Containers_inPlayArea.size();
    EXPECT_EQ(f.gm->GetNewContainerData(giver), nullptr);
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), before);
}

// With no cell for a fresh stack, the excess goes where the completed ten goes: here no counter
// takes red, so it vanishes in smoke, and the stack is left with its full tens.
TEST(ExcessTarget, ExcessWithNowhereToGoLeavesWithTheTen)
{
    MergeFixture f;
    Container* giver = f.Place(2, 5, kRed, 13);
    const std::vector<tf::Ref<Coin>> before = giver->CoinsList;
    f.gm->SendExcessWithCompletedTen(giver, 3);
    EXPECT_EQ(giver->CoinData.Coin_Amount, 10);
    EXPECT_EQ(giver->CoinsList.size(), 10u);
    EXPECT_EQ(giver->counter, 10);
    EXPECT_EQ(*f.smokeMade, 1);
    EXPECT_EQ(f.gm->coinTally.goneWithTens, 3);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
    f.host.Step();
    for (size_t i = 10; i < 13; ++i) EXPECT_FALSE(before[i]) << "the three top coins are gone";
    EXPECT_EQ(MergeFixture::Label(*giver), "10");
}

// The same through a real completion: on a full board a stack of 13 has nowhere to put its three
// excess coins, so they go up in smoke like the ten after them, and the stack is used up.
TEST(ExcessTarget, AFullBoardSendsTheExcessAfterTheTen)
{
    MergeFixture f;
    // Blue and green in a checkerboard touch no stack of their own colour.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (x != 2 || y != 5) f.Place(x, y, (x + y) % 2 ? kBlue : 3, 1);
    Container* giver = f.Place(2, 5, kRed, 13);
    const tf::Ref<Container> ref(giver);
    giver->CheckMerge();
    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_TRUE(!ref || ref->isEmpty);
    EXPECT_EQ(*f.smokeMade, 2) << "one puff for the excess, one for the ten";
    EXPECT_EQ(f.gm->coinTally.goneWithTens, 13);
    for (const tf::Ref<Container>& c : f.gm->All_Containers_inPlayArea)
        EXPECT_NE(c->CoinData.Coin_Color_Id, kRed) << "no stack was made for the excess";
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

} // namespace
} // namespace tenfold::boardtest
