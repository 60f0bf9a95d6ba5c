// Merge groups: the same-colour flood fill over side neighbours, the upward chain, the merge tree
// and the scan that starts groups of three or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/MergeFixture.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;
constexpr int kBlue = 2;

// A set ignores order and hides duplicates, so a test that must rule out a stack listed twice has
// to check the list's size as well.
std::set<const Container*> AsSet(const std::vector<tf::Ref<Container>>& list)
{
    std::set<const Container*> out;
    for (const tf::Ref<Container>& c : list) out.insert(c.get());
    return out;
}

// Keeps order and duplicates, for lists that must match exactly.
std::vector<const Container*> Raw(const std::vector<tf::Ref<Container>>& list)
{
    std::vector<const Container*> out;
    for (const tf::Ref<Container>& c : list) out.push_back(c.get());
    return out;
}

// The L: A with B above it and C to its right.
struct LBoard {
    // The coins add up to 2 + 3 + 4 = 9, one short of the ten that completes a stack, so a merge
    // of the whole L leaves its coins on the board to be counted.
    explicit LBoard(MergeFixture& f) : A(f.Place(1, 1, kRed, 2)), B(f.Place(1, 2, kRed, 3)), C(f.Place(2, 1, kRed, 4))
    {
    }
    Container* A;
    Container* B;
    Container* C;
};

TEST(MergeGroups, TheLIsOneGroupWhicheverStackSeedsTheSearch)
{
    MergeFixture f;
    const LBoard l(f);
    // All three searches run on the same board, so a search must leave no mark behind that would
    // shut a stack out of the next one.
    for (Container* seed : {l.A, l.B, l.C}) {
        const std::vector<tf::Ref<Container>> group = seed->CheckNeighbours();
        EXPECT_EQ(group.size(), 3u);
        EXPECT_EQ(group.front(), seed) << "the seed comes first";
        EXPECT_EQ(AsSet(group), (std::set<const Container*>{l.A, l.B, l.C}));
    }
}

TEST(MergeGroups, TheLMergesOntoTheTopOfItsChainAsInTheWorkedExample)
{
    MergeFixture f;
    const LBoard l(f);
    // A and C are destroyed five seconds after they empty, and the end of this test looks at them
    // after that, which raw pointers would not allow.
    const tf::Ref<Container> A(l.A), B(l.B), C(l.C);

    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u) << "a group of three starts";
    EXPECT_TRUE(f.gm->AllPossibleMerges.empty()) << "a started group leaves the recorded list";
    EXPECT_TRUE(A->is_InSorting && B->is_InSorting && C->is_InSorting);
    // A and B form the upward chain, and C, which is not on it, hangs from A as its right-hand
    // child. The coins therefore travel from C to A and from A to B.
    EXPECT_EQ(Raw(A->Right_P_List), (std::vector<const Container*>{l.C}));
    EXPECT_TRUE(A->Left_P_List.empty() && A->Up_P_List.empty() && A->Down_P_List.empty());
    EXPECT_EQ(C->Main_Parent_Container, l.A);
    EXPECT_TRUE(B->CheckNeighBourStatus()) << "the chain's top has no children";
    EXPECT_FALSE(A->Main_Parent_Container);
    EXPECT_FALSE(B->Main_Parent_Container);

    // Frame of every change of each stack's count: C gives to A one coin at a time, then A gives
    // its six to B three at a time.
    struct Change {
        int frame;
        int by;
    };
    std::vector<Change> fromC, fromA;
    int lastC = 4, lastA = 2;
    // The limit of 240 frames is two seconds at 1/120 s, so a stalled merge ends the loop and
    // fails the checks below. It is also well inside the five seconds an emptied stack still
    // exists, so reading C and A here is valid.
    for (int frame = 1; frame <= 240 && !(C->isEmpty && A && A->isEmpty); ++frame) {
        f.host.Step();
        const int nowC = C->CoinData.Coin_Amount;
        const int nowA = A->CoinData.Coin_Amount;
        if (nowC != lastC) fromC.push_back({frame, lastC - nowC});
        // A's count first rises from 2 to 6 as C's coins come in. Only a fall is a transfer to B,
        // hence the less-than here, where C, which only gives, can use any change.
        if (nowA < lastA) fromA.push_back({frame, lastA - nowA});
        lastC = nowC;
        lastA = nowA;
    }
    // A pause of 0.015 s is two frames at 1/120 s.
    ASSERT_EQ(fromC.size(), 4u);
    for (size_t i = 0; i < fromC.size(); ++i) {
        EXPECT_EQ(fromC[i].by, 1);
        if (i > 0) {
            // 0.015 s is 1.8 frames, and the next coin can leave only on a whole frame, so the gap
            // is 2.
            EXPECT_EQ(fromC[i].frame - fromC[i - 1].frame, 2);
        }
    }
    ASSERT_EQ(fromA.size(), 2u);
    EXPECT_EQ(fromA[0].by, 3);
    EXPECT_EQ(fromA[1].by, 3);
    EXPECT_EQ(fromA[1].frame - fromA[0].frame, 2);
    // A must hold all six coins before it gives. If it started early, its batches would not be two
    // of three, and coins from C could arrive at a stack that had already emptied.
    EXPECT_GT(fromA[0].frame, fromC.back().frame) << "A passes its coins on only after collecting C";
    EXPECT_TRUE(C->isEmpty);
    EXPECT_TRUE(A->isEmpty);

    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_EQ(B->CoinData.Coin_Amount, 9);
    EXPECT_EQ(B->CoinsList.size(), 9u);
    EXPECT_EQ(MergeFixture::Label(*B), "9");
    EXPECT_FALSE(B->is_InSorting) << "the receiving stack is free again";
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
    // B was placed in row 2 and the cells above it were free, so once the merge is over it moves
    // up to row 5, the top of its column.
    EXPECT_EQ(B->CurrentCellbase, f.Cell(1, 5)) << "nine coins do not complete: the board is packed";
    // The emptied stacks leave this list as soon as their last coin goes, although their objects
    // linger until the wait below has passed.
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    f.host.RunFor(5.1);
    EXPECT_FALSE(A);
    EXPECT_FALSE(C);
}

TEST(MergeGroups, ThreeInAColumnGatherOnTheTopStack)
{
    MergeFixture f;
    Container* low = f.Place(2, 3, kRed, 2);
    Container* mid = f.Place(2, 4, kRed, 3);
    Container* top = f.Place(2, 5, kRed, 4);

    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u);
    // All three stacks lie on the chain itself, so the coins climb from low to mid to top with no
    // child links involved.
    for (const Container* c : {low, mid, top}) {
        EXPECT_TRUE(c->is_InSorting);
        EXPECT_TRUE(c->CheckNeighBourStatus()) << "chain stacks are never claimed as children";
        EXPECT_FALSE(c->Main_Parent_Container);
    }
    ASSERT_TRUE(f.RunUntilQuiet());
    EXPECT_TRUE(low->isEmpty);
    EXPECT_TRUE(mid->isEmpty);
    EXPECT_EQ(top->CoinData.Coin_Amount, 9);
    EXPECT_EQ(MergeFixture::Label(*top), "9");
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
}

TEST(MergeGroups, EveryOrderOfTheColumnGroupEndsOnTheTopStack)
{
    // The group's order decides the root: seeded at the top, the middle stack is the first whose
    // chain beats the seed's, and the bottom one hangs from it as a child.
    for (int seedRow : {3, 4, 5}) {
        // Each seed gets a fresh board, because a merge uses its stacks up. Rows 3, 4 and 5 hold
        // 2, 3 and 4 coins, nine in all, so the top stack keeps them and does not complete.
        MergeFixture f;
        Container* byRow[6] = {};
        for (int row = 3; row <= 5; ++row) byRow[row] = f.Place(2, row, kRed, row - 1);
        auto P = std::make_shared<PossibleListData>();
        P->P_Con_List = byRow[seedRow]->CheckNeighbours();
        // The group is recorded and started by hand because a scan would pick its own seed, and
        // the seed's place at the front of the list is what this test varies.
        f.gm->merges().Record({P});
        f.gm->CallTransfer(P);
        // Seeded in row 4, the middle stack has one stack above it and the bottom one has two, so
        // the bottom becomes the root and needs no parent. Seeded in row 3 it is the root from the
        // start. Only row 5 leaves it off the chain, as a child of the middle stack.
        EXPECT_EQ(byRow[3]->Main_Parent_Container, seedRow == 5 ? byRow[4] : nullptr) << "seed row " << seedRow;
        ASSERT_TRUE(f.RunUntilQuiet()) << "seed row " << seedRow;
        EXPECT_EQ(byRow[5]->CoinData.Coin_Amount, 9) << "seed row " << seedRow;
        EXPECT_TRUE(byRow[3]->isEmpty && byRow[4]->isEmpty) << "seed row " << seedRow;
    }
}

TEST(MergeGroups, TwoTouchingStacksAreRecordedButDoNotMerge)
{
    MergeFixture f;
    Container* a = f.Place(0, 5, kRed, 3);
    Container* b = f.Place(1, 5, kRed, 3);
    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->AllPossibleMerges.size(), 1u);
    EXPECT_EQ(AsSet(f.gm->AllPossibleMerges[0]->P_Con_List), (std::set<const Container*>{a, b}));
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
    // The pair has to stay put over time as well, so a second is allowed to pass before the counts
    // and marks are read.
    f.host.RunFor(1);
    EXPECT_EQ(a->CoinData.Coin_Amount, 3);
    EXPECT_EQ(b->CoinData.Coin_Amount, 3);
    EXPECT_FALSE(a->is_InSorting || b->is_InSorting || a->is_Sorting || b->is_Sorting);
}

TEST(MergeGroups, ABusyStackSplitsTheGroupItStandsIn)
{
    // A pair on the left and a pair on the right, joined only through the middle stack.
    enum class Busy { None, Sorting, InSorting, Merging };
    for (Busy busy : {Busy::None, Busy::Sorting, Busy::InSorting, Busy::Merging}) {
        MergeFixture f;
        Container* a = f.Place(0, 5, kRed, 1);
        Container* a2 = f.Place(0, 4, kRed, 1);
        Container* middle = f.Place(1, 5, kRed, 1);
        f.Place(2, 5, kRed, 1);
        f.Place(2, 4, kRed, 1);
        // At most one flag is set in each round, so each of the three must be enough by itself to
        // keep the stack out of a group.
        middle->is_Sorting = busy == Busy::Sorting;
        middle->is_InSorting = busy == Busy::InSorting;
        middle->isMerging = busy == Busy::Merging;

        // This search has to come before the scan. In the round with no busy stack the scan starts
        // the group and marks its members as busy, and a later search would no longer find all
        // five.
        const std::vector<tf::Ref<Container>> fromA = a->CheckNeighbours();
        f.gm->CheckForpossibleMerge();
        if (busy == Busy::None) {
            EXPECT_EQ(fromA.size(), 5u);
            ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u);
            EXPECT_EQ(f.gm->CurrentlyMerging[0]->P_Con_List.size(), 5u);
            continue;
        }
        EXPECT_EQ(AsSet(fromA), (std::set<const Container*>{a, a2})) << static_cast<int>(busy);
        EXPECT_TRUE(f.gm->CurrentlyMerging.empty()) << static_cast<int>(busy);
        // Cut off from each other, the two pairs are recorded separately and the middle stack
        // belongs to neither. Each has two members, below the three needed to start, although the
        // five would have merged together.
        ASSERT_EQ(f.gm->AllPossibleMerges.size(), 2u) << static_cast<int>(busy);
        for (const auto& group : f.gm->AllPossibleMerges) EXPECT_EQ(group->P_Con_List.size(), 2u);
    }
}

TEST(MergeGroups, DiagonalContactNeverJoinsStacks)
{
    MergeFixture f;
    Container* a = f.Place(1, 1, kRed, 1);
    Container* b = f.Place(1, 2, kRed, 1);
    f.Place(2, 3, kRed, 1); // diagonal to b
    f.Place(0, 0, kRed, 1); // diagonal to a
    f.Place(2, 0, kRed, 1); // diagonal to a
    // If corners counted as contact, all five stacks would form one group and the scan would start
    // it. By sides alone there is one pair and three single stacks.
    EXPECT_EQ(AsSet(a->CheckNeighbours()), (std::set<const Container*>{a, b}));
    f.gm->CheckForpossibleMerge();
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty());
}

TEST(MergeGroups, TheUpwardChainIsTheUnbrokenRunOfTheColourStraightAbove)
{
    struct Case {
        std::vector<int> colours; // rows 3, 4, 5
        int chainOfBottom;
    };
    const Case cases[] = {
        {{kRed, kRed, kRed}, 2},
        {{kRed, kBlue, kRed}, 0},
        {{kRed, kRed, kBlue}, 1},
    };
    for (const Case& c : cases) {
        MergeFixture f;
        std::vector<Container*> column;
        for (int row = 3; row <= 5; ++row)
            column.push_back(f.Place(4, row, c.colours[static_cast<size_t>(row - 3)], 1));
        // The count leaves out the stack it is asked of. Red, blue, red gives 0 even though the
        // top stack matches, because the blue one breaks the run.
        EXPECT_EQ(column[0]->checkOnlyUpperSideWithoutList(), c.chainOfBottom);
        std::vector<tf::Ref<Container>> chain;
        column[0]->checkOnlyUpperSide(chain);
        // Unlike the count, the list begins with the starting stack itself, so it is one longer:
        // three entries for a count of 2, and just the bottom stack for a count of 0.
        ASSERT_EQ(chain.size(), static_cast<size_t>(c.chainOfBottom + 1));
        for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i], column[i]) << "nearest first";
    }
}

TEST(MergeGroups, AStackAttachedOnceIsNeverAttachedAgain)
{
    MergeFixture f;
    const LBoard l(f);
    Container* elsewhere = f.Place(5, 5, kBlue, 1);
    // The parent must still hold a coin, since a link to an emptied stack does not count as a
    // parent. It is blue and outside the group, so it takes no part in the merge itself.
    l.C->Main_Parent_Container = elsewhere;

    auto P = std::make_shared<PossibleListData>();
    P->P_Con_List = {l.A, l.B, l.C};
    f.gm->merges().Record({P});
    f.gm->CallTransfer(P);
    // C stands to A's right and would be its child on an untouched L. With a parent already set it
    // is passed over, although the group lists it.
    EXPECT_TRUE(l.A->Right_P_List.empty());
    EXPECT_FALSE(l.C->is_InSorting);
    ASSERT_TRUE(f.RunUntilQuiet());
    // B's own 3 and A's 2 make 5. C's 4 coins stay where they are, and C is not emptied.
    EXPECT_EQ(l.B->CoinData.Coin_Amount, 5) << "only A's coins joined B";
    EXPECT_EQ(l.C->CoinData.Coin_Amount, 4);
    EXPECT_FALSE(l.C->isEmpty);
}

} // namespace
} // namespace tenfold::boardtest
