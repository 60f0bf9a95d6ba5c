// The board controller's merge scheduling: which recorded groups a scan starts, how the root of a
// group is chosen, and how the settle-and-rescan loop picks up what a scan passed over.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rules/stacks/PossibleListData.h"
#include "support/MergeFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;
constexpr int kBlue = 2;

bool Holds(const PossibleListData& group, const Container* c)
{
    for (const tf::Ref<Container>& m : group.P_Con_List)
        if (m == c) return true;
    return false;
}

// A scan records into the groups the last scan left unheld: a group still held elsewhere (a
// merge that started from it) keeps its stacks, and every scan reads the board as it is now.
TEST(MergeScheduling, AScanReadsTheBoardAfreshAndLeavesHeldGroupsAlone)
{
    MergeFixture f;
    Container* a = f.Place(0, 5, kRed, 2);
    Container* b = f.Place(1, 5, kRed, 3);
    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->AllPossibleMerges.size(), 1u);
    const std::shared_ptr<PossibleListData> held = f.gm->AllPossibleMerges[0];
    ASSERT_EQ(held->P_Con_List.size(), 2u);

    // A third colour beside them: the next scan records it on its own, and the pair again.
    Container* c = f.Place(3, 5, kBlue, 4);
    for (int scan = 0; scan < 3; ++scan) {
        f.gm->CheckForpossibleMerge();
        ASSERT_EQ(f.gm->AllPossibleMerges.size(), 2u) << "scan " << scan;
        int pairs = 0, singles = 0;
        for (const auto& g : f.gm->AllPossibleMerges) {
            EXPECT_NE(g, held) << "a held group is never recorded into";
            if (g->P_Con_List.size() == 2u && Holds(*g, a) && Holds(*g, b)) ++pairs;
            if (g->P_Con_List.size() == 1u && Holds(*g, c)) ++singles;
            EXPECT_EQ(g->transfersRunning, 0);
            EXPECT_TRUE(g->chain.empty());
        }
        EXPECT_EQ(pairs, 1);
        EXPECT_EQ(singles, 1);
    }
    EXPECT_EQ(held->P_Con_List.size(), 2u);
    EXPECT_TRUE(Holds(*held, a) && Holds(*held, b));
}

TEST(MergeScheduling, TwoTouchingStacksAreRecordedAndNeverStarted)
{
    MergeFixture f;
    Container* a = f.Place(0, 5, kRed, 2);
    Container* b = f.Place(1, 5, kRed, 3);
    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->AllPossibleMerges.size(), 1u);
    EXPECT_EQ(f.gm->AllPossibleMerges[0]->P_Con_List.size(), 2u);
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());

    // The debug key starts recorded groups by the same rule: a pair stays put.
    f.host.Key('S');
    f.host.RunFor(1.0);
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
    EXPECT_FALSE(a->is_InSorting);
    EXPECT_FALSE(b->is_InSorting);
    EXPECT_EQ(a->CoinData.Coin_Amount + b->CoinData.Coin_Amount, 5);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

// Three red columns of three, apart from one another: the scan records them from the last column
// down, so A is column 5, B column 3 and C column 1.
TEST(MergeScheduling, TheStartWalkStartsAAndCAndLeavesBForALaterScan)
{
    MergeFixture f;
    std::vector<Container*> column[6];
    for (int x : {5, 3, 1})
        for (int y : {3, 4, 5}) column[x].push_back(f.Place(x, y, kRed, 1));
    f.gm->CheckForpossibleMerge();

    ASSERT_EQ(f.gm->CurrentlyMerging.size(), 2u);
    EXPECT_TRUE(Holds(*f.gm->CurrentlyMerging[0], column[5][0]));
    EXPECT_TRUE(Holds(*f.gm->CurrentlyMerging[1], column[1][0]));
    ASSERT_EQ(f.gm->AllPossibleMerges.size(), 1u) << "B is passed over and stays recorded";
    EXPECT_TRUE(Holds(*f.gm->AllPossibleMerges[0], column[3][0]));
    for (Container* c : column[3]) EXPECT_FALSE(c->is_InSorting);
    for (Container* c : column[5]) EXPECT_TRUE(c->is_InSorting);

    // A's settle test packs the board and scans again, which starts B.
    ASSERT_TRUE(f.RunUntilQuiet());
    for (int x : {5, 3, 1}) {
        const Container* top = f.Cell(x, 5)->ObjPlaced.get();
        ASSERT_NE(top, nullptr) << "column " << x;
        EXPECT_EQ(top->CoinData.Coin_Amount, 3) << "column " << x;
        EXPECT_FALSE(f.Cell(x, 4)->itemAdded) << "column " << x;
    }
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 3u);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

// Six red stacks in columns 2 and 3, rows 3 to 5, one coin each: upward chains are 2 at row 3,
// 1 at row 4 and 0 at row 5. The group's order decides the root, and the root's chain top gets
// every coin.
TEST(MergeScheduling, TheRootIsTheFirstMemberWhoseChainBeatsTheFirstMembers)
{
    struct Case {
        const char* name;
        int order[3][2]; // the group's members as (x, y)
        int topX;        // the column whose row-5 stack ends with every coin
    };
    const Case cases[] = {
        {"lengths 0, 2, 2: the second", {{2, 5}, {2, 3}, {3, 3}}, 2},
        {"lengths 0, 1, 2: the second, not the longest", {{2, 5}, {3, 4}, {2, 3}}, 3},
        {"lengths 2, 1, 0: the first", {{2, 3}, {3, 4}, {2, 5}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        for (int x : {2, 3})
            for (int y : {3, 4, 5}) f.Place(x, y, kRed, 1);
        auto group = std::make_shared<PossibleListData>();
        for (const auto& at : c.order) group->P_Con_List.emplace_back(f.Cell(at[0], at[1])->ObjPlaced.get());
        f.gm->merges().Record({group});
        f.gm->CallTransfer(group);
        EXPECT_TRUE(f.gm->AllPossibleMerges.empty());
        ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u);

        ASSERT_TRUE(f.RunUntilQuiet());
        ASSERT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
        const Container* last = f.gm->All_Containers_inPlayArea[0].get();
        EXPECT_EQ(last->CurrentCellbase.get(), f.Cell(c.topX, 5));
        EXPECT_EQ(last->CoinData.Coin_Amount, 6);
        EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
        EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
    }
}

TEST(MergeScheduling, AGroupWithoutStacksIsRefusedAndLeavesNothingRunning)
{
    MergeFixture f;
    auto empty = std::make_shared<PossibleListData>();
    f.gm->merges().Record({empty});
    f.gm->CallTransfer(empty);
    EXPECT_EQ(f.log().Count("The list is empty or null."), 1);
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty()) << "an abandoned start must not hold the deal up";
}

TEST(MergeScheduling, ANewcomerBesideTwoIdleStacksJoinsTheirGroupAndStartsIt)
{
    MergeFixture f;
    f.Place(0, 5, kRed, 2);
    f.Place(1, 5, kRed, 2);
    f.Place(3, 5, kBlue, 1);
    Container* newcomer = f.Fire(2, kRed, 1);
    ASSERT_TRUE(f.host.RunUntil([&] { return !f.gm->CurrentlyMerging.empty(); }, 2.0));
    ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u);
    const PossibleListData& group = *f.gm->CurrentlyMerging[0];
    ASSERT_EQ(group.P_Con_List.size(), 3u);
    EXPECT_EQ(group.P_Con_List[0], f.Cell(1, 5)->ObjPlaced) << "the travelling newcomer is no seed";
    EXPECT_TRUE(Holds(group, newcomer));

    ASSERT_TRUE(f.RunUntilQuiet());
    const Container* gathered = f.Cell(1, 5)->ObjPlaced.get();
    ASSERT_NE(gathered, nullptr);
    EXPECT_EQ(gathered->CoinData.Coin_Amount, 5);
    EXPECT_FALSE(f.Cell(0, 5)->itemAdded);
    EXPECT_FALSE(f.Cell(2, 5)->itemAdded);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

TEST(MergeScheduling, AGroupStillTravellingIsFoundByTheLastArrival)
{
    MergeFixture f;
    // Three stacks fired into one column together: the first arrivals see groups of one and two.
    Container* first = f.Fire(4, kRed, 1);
    ASSERT_TRUE(f.host.RunUntil([&] { return !first->MovetowardsTargetCell; }, 2.0));
    f.Fire(4, kRed, 1);
    f.Fire(4, kRed, 1);
    ASSERT_TRUE(f.RunUntilQuiet());
    const Container* top = f.Cell(4, 5)->ObjPlaced.get();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->CoinData.Coin_Amount, 3);
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
}

TEST(MergeScheduling, ForgettingAStrangerChangesNoListAndNoTally)
{
    MergeFixture f;
    f.Place(0, 5, kRed, 2);
    f.Place(1, 5, kRed, 1);
    f.gm->CheckForpossibleMerge();
    Container* stranger = f.Loose(3, kRed, 4);
    const GridManager::CoinTally before = f.gm->coinTally;
    f.gm->RemoveContainerLinks(stranger);
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 2u);
    EXPECT_EQ(f.gm->AllPossibleMerges[0]->P_Con_List.size(), 2u);
    EXPECT_EQ(f.gm->coinTally.destroyedWithStacks, before.destroyedWithStacks);
}

} // namespace
} // namespace tenfold::boardtest
