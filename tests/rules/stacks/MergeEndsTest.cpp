// Every started merge ends and leaves no stack busy: the chain and the tree keep out of other
// merges, a run that brings no coins to its top still ends its group, no transfer is lost to a
// race, a stale parent link is no parent, late coins at a completing stack are handed on, and a
// group passed over by a scan is started when the merge before it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/board/CellBase.h"
#include "rules/coins/Coin.h"
#include "support/MergeFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;
constexpr int kBlue = 2;

bool Running(const MergeFixture& f, const std::shared_ptr<PossibleListData>& P)
{
    return std::find(f.gm->CurrentlyMerging.begin(), f.gm->CurrentlyMerging.end(), P) != f.gm->CurrentlyMerging.end();
}

std::shared_ptr<PossibleListData> Start(MergeFixture& f, Container* seed)
{
    auto P = std::make_shared<PossibleListData>();
    P->P_Con_List = seed->CheckNeighbours();
    f.gm->merges().Record({P});
    f.gm->CallTransfer(P);
    return P;
}

// Stacks still marked as sorting, in a merge tree or completing.
int Marked(const MergeFixture& f)
{
    int n = 0;
    for (const tf::Ref<Container>& c : f.gm->All_Containers_inPlayArea)
        if (c && !c->isEmpty && (c->is_Sorting || c->is_InSorting || c->isMerging)) ++n;
    return n;
}

// Gives every coin of `from` to `to` in a short flight, as coins still on their way do; with a
// delay the coins count for `to` at once but set off only later, as an excess give-away's do.
void FlyCoinsInto(Container* from, Container* to, float delay = 0)
{
    const std::vector<tf::Ref<Coin>> coins = from->CoinsList;
    for (size_t i = 0; i < coins.size(); ++i)
        coins[i]->JumpCoin(to, 3, tf::Ease::Linear, delay, 0.1f, false, i + 1 == coins.size(), false, nullptr, nullptr,
                           [] {});
}

// Column 1 holds A, B and, on top, X, which belongs to another merge (its flag set as that merge
// set it, with a child of its own). C stands left of A. A new group A, B, C must gather on B.
TEST(MergeEnds, TheUpwardChainStopsAtAStackOfAnotherMerge)
{
    struct Case {
        const char* name;
        std::function<void(Container&)> busy;
    };
    const Case cases[] = {
        {"in another tree", [](Container& x) { x.is_InSorting = true; }},
        {"exchanging coins", [](Container& x) { x.is_Sorting = true; }},
        {"completing", [](Container& x) { x.isMerging = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* A = f.Place(1, 3, kRed, 2);
        Container* B = f.Place(1, 4, kRed, 3);
        Container* X = f.Place(1, 5, kRed, 4);
        Container* C = f.Place(0, 3, kRed, 1);
        Container* Y = f.Place(2, 5, kRed, 1);
        c.busy(*X);
        Y->is_InSorting = true;
        Y->Main_Parent_Container = X;
        X->Right_P_List = {tf::Ref<Container>(Y)};

        const auto P = Start(f, A);
        ASSERT_EQ(P->P_Con_List.size(), 3u) << "the group search leaves X out";
        ASSERT_TRUE(f.host.RunUntil([&] { return !Running(f, P); }, 5)) << "the group ends";
        EXPECT_EQ(B->CoinData.Coin_Amount, 6) << "A's and C's coins end on B, the top of the chain";
        EXPECT_TRUE(A->isEmpty && C->isEmpty);
        EXPECT_EQ(X->CoinData.Coin_Amount, 4) << "X's merge is not joined";
        ASSERT_EQ(X->Right_P_List.size(), 1u) << "nor is its tree rebuilt";
        EXPECT_EQ(X->Right_P_List[0].get(), Y);
        EXPECT_EQ(Y->Main_Parent_Container.get(), X);
    }
}

// A group whose run brings no coins to its top stack is ended all the same, and the stacks left
// holding coins are free to merge again.
TEST(MergeEnds, ARunWithoutAFinalLandingEndsItsGroup)
{
    struct Case {
        const char* name;
        std::function<void(Container& top)> spoil;
    };
    const Case cases[] = {
        {"the top stack is gone", [](Container& top) { top.DestroyByCommand(); }},
        {"the top stack began completing", [](Container& top) { top.isMerging = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* A = f.Place(1, 4, kRed, 2);
        Container* B = f.Place(1, 5, kRed, 3);
        f.Place(0, 4, kRed, 1);
        const auto P = Start(f, A);
        ASSERT_EQ(P->P_Con_List.size(), 3u);
        c.spoil(*B);
        ASSERT_TRUE(f.host.RunUntil([&] { return !Running(f, P); }, 5)) << "the group ends";
        EXPECT_EQ(A->CoinData.Coin_Amount, 3) << "A collected its child and kept the coins";
        EXPECT_FALSE(A->is_InSorting);
        EXPECT_FALSE(A->Main_Parent_Container);
        EXPECT_TRUE(A->CheckNeighBourStatus());
    }
}

// An emptied stack lingers, hidden, for five seconds; a link to it is no parent link. X, once
// that stack's child, is the root now: its children's transfers end the merge, and it completes.
TEST(MergeEnds, AParentThatHasEmptiedIsNoParent)
{
    MergeFixture f;
    Container* X = f.Place(2, 5, kRed, 4);
    Container* L = f.Place(1, 5, kRed, 3);
    f.Place(3, 5, kRed, 3);
    Container* gone = f.Place(5, 0, kBlue, 2);
    for (const tf::Ref<Coin>& coin : std::vector<tf::Ref<Coin>>(gone->CoinsList)) gone->RemoveCoin(coin.get());
    ASSERT_TRUE(gone->isEmpty);
    f.gm->coins().CountCoinsDestroyed(2); // the two coins above went with no stack
    X->Main_Parent_Container = gone;
    L->Main_Parent_Container = gone;

    const auto P = Start(f, X);
    ASSERT_EQ(P->P_Con_List.size(), 3u);
    EXPECT_EQ(L->Main_Parent_Container.get(), X) << "L, linked to the emptied stack, joins the tree";
    ASSERT_TRUE(f.RunUntilQuiet(5)) << "the merge ends and the ten completes";
    EXPECT_EQ(f.gm->coinTally.tens, 1);
    EXPECT_TRUE(X->isEmpty);
    EXPECT_EQ(f.TotalCoinsOnBoard(), 0);
}

// S, the top of a one-stack chain, gets B's coins first and reaches ten; C still has to collect D
// before it gives. C's transfer must not lose the race with S's completion: all thirteen coins end
// on S, and the three beyond the ten go to a fresh stack.
TEST(MergeEnds, NoTransferIsLostWhileTheTopStackSettles)
{
    MergeFixture f;
    Container* B = f.Place(1, 5, kRed, 5);
    Container* S = f.Place(2, 5, kRed, 5);
    Container* C = f.Place(3, 5, kRed, 1);
    Container* D = f.Place(4, 5, kRed, 2);
    const auto P = Start(f, S);
    ASSERT_EQ(P->P_Con_List.size(), 4u);
    ASSERT_EQ(C->Main_Parent_Container.get(), S);
    ASSERT_EQ(D->Main_Parent_Container.get(), C);
    (void)B;

    ASSERT_TRUE(f.RunUntilQuiet(6)) << "no stack is left busy";
    EXPECT_EQ(f.gm->coinTally.tens, 1);
    EXPECT_TRUE(C->isEmpty && D->isEmpty) << "C gave D's coins and its own";
    EXPECT_EQ(f.TotalCoinsOnBoard(), 3) << "the excess of thirteen";
    EXPECT_EQ(Marked(f), 0);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

// A transfer refused for a reason of its own lets its giver go: coins, mark and link.
TEST(MergeEnds, ARefusedGiverIsFreeToMergeAgain)
{
    MergeFixture f;
    Container* parent = f.Place(2, 5, kRed, 2);
    Container* giver = f.Place(1, 5, kRed, 3);
    giver->Main_Parent_Container = parent;
    giver->is_InSorting = true;
    parent->isMerging = true;
    f.gm->StartRoutine(giver->ActivateTransfer(parent, false, parent, std::make_shared<PossibleListData>()));
    f.host.RunFor(0.5);
    EXPECT_EQ(giver->CoinData.Coin_Amount, 3);
    EXPECT_FALSE(giver->is_InSorting);
    EXPECT_FALSE(giver->Main_Parent_Container);
}

// Excess coins may go to an idle member of a running merge, the fullest of the colour, and are
// passed up its chain; not to the chain's top, nor to a member they would take to ten, which
// would complete inside the tree. The giver has 12, so 2 go; D is an idle red stack of 1.
TEST(MergeEnds, ExcessCoinsGoToAnIdleMemberOfARunningMergeBelowItsTop)
{
    struct Case {
        const char* name;
        int rootCoins, topCoins;
        bool toRoot; // else to D
    };
    const Case cases[] = {
        {"the chain's root of 7 (to 9)", 7, 9, true},
        {"the root of 8 would reach ten", 8, 9, false},
        {"the chain's top of 7", 9, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        Container* giver = f.Place(0, 5, kRed, 12);
        Container* root = f.Place(3, 4, kRed, c.rootCoins);
        Container* top = f.Place(3, 5, kRed, c.topCoins);
        Container* D = f.Place(5, 0, kRed, 1);
        auto P = std::make_shared<PossibleListData>();
        P->P_Con_List = {root, top};
        P->chain = {root, top};
        root->is_InSorting = top->is_InSorting = true;
        f.gm->merges().MarkStarted(P);
        EXPECT_EQ(f.gm->GetMatchingContainer(giver), c.toRoot ? root : D);
    }
}

// Two red groups run at once. A (4 + 4 + 4) ends with twelve while C's root X (7) still waits for
// the line of single coins below it. A's two excess coins go to X, the fullest red, not to the idle
// red D (1); X passes them up to C's top with its own, and both merges end.
TEST(MergeEnds, ExcessCoinsOfOneMergeJoinTheIdleRootOfAnotherAndTravelUpItsChain)
{
    MergeFixture f;
    Container* a = f.Place(0, 5, kRed, 4);
    f.Place(1, 5, kRed, 4);
    f.Place(0, 4, kRed, 4);
    Container* T = f.Place(5, 5, kRed, 1);
    Container* X = f.Place(5, 4, kRed, 7);
    for (int y = 0; y < 4; ++y) f.Place(5, y, kRed, 1);
    Container* D = f.Place(3, 0, kRed, 1);
    const auto A = Start(f, a);
    const auto C = Start(f, T);
    ASSERT_EQ(C->chain.size(), 2u);
    ASSERT_EQ(C->chain[0].get(), X) << "X is C's root, below its top";
    bool xTookThem = false;
    ASSERT_TRUE(f.host.RunUntil(
        [&] {
            xTookThem = xTookThem || X->CoinData.Coin_Amount == 9;
            return f.gm->coinTally.tens >= 1 && !X->ReceivingExcess() && xTookThem;
        },
        4))
        << "A completes and hands its excess on";
    EXPECT_EQ(D->CoinData.Coin_Amount, 1) << "the idle red D is passed over";
    ASSERT_TRUE(f.RunUntilQuiet(8));
    EXPECT_FALSE(Running(f, A));
    EXPECT_FALSE(Running(f, C));
    EXPECT_EQ(f.gm->coinTally.tens, 2) << "A's ten and C's: 7 + 4 + 1 + 2 is fourteen on T";
    EXPECT_EQ(f.TotalCoinsOnBoard(), 5) << "D's coin and T's four beyond its ten";
    EXPECT_EQ(Marked(f), 0);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

// A gift coin that lands on a stack still receiving excess coins leaves it marked as exchanging
// coins until the last excess coin has landed: no scan may take it into a group with coins on
// their way. S (13) hands 3 to R; the blue ten beside R completes meanwhile and gifts R a coin.
TEST(MergeEnds, AGiftLandingOnAStackReceivingExcessKeepsItMarked)
{
    MergeFixture f;
    Container* S = f.Place(0, 5, kRed, 13);
    Container* R = f.Place(3, 5, kRed, 2);
    Container* N = f.Place(4, 5, kBlue, 10);
    S->CheckMerge();
    ASSERT_TRUE(f.host.RunUntil([&] { return R->CoinData.Coin_Amount > 2; }, 2)) << "the excess sets off";
    N->CheckMerge();
    bool unmarkedInFlight = false;
    ASSERT_TRUE(f.host.RunUntil(
        [&] {
            unmarkedInFlight = unmarkedInFlight || (!R->is_Sorting && !R->checkCoinStatus());
            return R->CoinData.Coin_Amount == 6 && R->checkCoinStatus() && !R->is_Sorting;
        },
        4))
        << "the excess and the gift land";
    EXPECT_FALSE(unmarkedInFlight) << "R lost its mark while coins still flew to it";
    ASSERT_TRUE(f.RunUntilQuiet(4));
    EXPECT_EQ(Marked(f), 0);
    EXPECT_EQ(InvariantChecker::Check(*f.gm), "");
}

// Coins that reach a stack after its completion began are handed on, or complete a second ten;
// the stack is used up and the board comes to rest.
TEST(MergeEnds, CoinsArrivingAtACompletingStackAreHandedOn)
{
    struct Case {
        int late;
        int tens;
        int left; // coins on the board afterwards, on another stack
    };
    const Case cases[] = {{1, 1, 1}, {3, 1, 3}, {12, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        MergeFixture f;
        Container* S = f.Place(2, 5, kRed, 10);
        Container* from = f.Place(5, 0, kRed, c.late);
        S->CheckMerge();
        FlyCoinsInto(from, S);
        ASSERT_TRUE(f.RunUntilQuiet(8)) << "the completed stack does not stay busy";
        EXPECT_TRUE(S->isEmpty);
        EXPECT_EQ(f.gm->coinTally.tens, c.tens);
        EXPECT_EQ(f.TotalCoinsOnBoard(), c.left);
        EXPECT_EQ(Marked(f), 0);
    }
}

// The scan records the red group (first in scan order) and the blue one, and starts only the red.
// Its ten vanishes in smoke with no neighbour to gift, and no piece is left to set off another
// scan: the blue group must start all the same.
TEST(MergeEnds, AGroupPassedOverStartsWhenTheMergeBeforeItEnds)
{
    MergeFixture f;
    f.gm->Puzzles_remaining = 0;
    f.Place(5, 5, kRed, 4);
    f.Place(4, 5, kRed, 3);
    f.Place(3, 5, kRed, 3);
    Container* blue = f.Place(2, 5, kBlue, 1);
    f.Place(1, 5, kBlue, 1);
    f.Place(0, 5, kBlue, 1);
    f.gm->CheckForpossibleMerge();
    ASSERT_EQ(f.gm->CurrentlyMerging.size(), 1u);
    ASSERT_EQ(f.gm->AllPossibleMerges.size(), 1u) << "the blue group is passed over";
    EXPECT_EQ(f.gm->CurrentlyMerging[0]->P_Con_List[0]->CoinData.Coin_Color_Id, kRed);

    ASSERT_TRUE(f.host.RunUntil([&] { return *f.smokeMade > 0; }, 3));
    ASSERT_TRUE(f.RunUntilQuiet(5));
    EXPECT_EQ(blue->CoinData.Coin_Amount, 3) << "the blue group merged onto its root";
    EXPECT_EQ(f.TotalCoinsOnBoard(), 3);
}

// A completed stack hands its late coins on only once they are at rest. One coin is already
// there when the ten leaves; a second counts for the stack during the hand-on's settle pause but
// sets off only after that pause has ended. No coin is ever listed by two stacks, and both go on together.
TEST(MergeEnds, LateCoinsAreHandedOnOnlyOnceTheyHaveLanded)
{
    MergeFixture f;
    Container* S = f.Place(0, 5, kRed, 10);
    Container* first = f.Place(5, 0, kRed, 1);
    Container* second = f.Place(5, 1, kRed, 1);
    S->CheckMerge();
    const tf::Ref<Coin> early = first->CoinsList.front();
    FlyCoinsInto(first, S);
    std::string broken;
    const auto watch = [&] {
        if (broken.empty()) broken = InvariantChecker::Check(*f.gm);
        return !broken.empty();
    };
    ASSERT_TRUE(f.host.RunUntil([&] { return watch() || S->CoinData.Coin_Amount < 10; }, 2)) << "the ten leaves";
    ASSERT_EQ(broken, "");
    ASSERT_EQ(S->CoinData.Coin_Amount, 1) << "one coin stays behind";
    EXPECT_TRUE(early->is_reachePos && !early->is_moving) << "the ten leaves from coins at rest";
    f.host.RunFor(0.05); // into the hand-on's settle pause
    FlyCoinsInto(second, S, 0.3f);
    f.host.RunUntil([&] { return watch() || (S->isEmpty && f.Quiet()); }, 4);
    EXPECT_EQ(broken, "");
    EXPECT_TRUE(S->isEmpty);
    EXPECT_EQ(f.gm->coinTally.tens, 1);
    EXPECT_EQ(f.TotalCoinsOnBoard(), 2) << "both late coins on one stack";
    EXPECT_EQ(Marked(f), 0);
}

// The top of a group keeps its merge mark from its final landing to its settle test. Two stacks
// came to rest beside the top stack T after the group's tree was built; a scan made in between must
// not take T, ten coins and all, into a new group just as it begins completing.
TEST(MergeEnds, TheTopStackStaysInItsMergeUntilItsSettleTest)
{
    MergeFixture f;
    Container* T = f.Place(2, 5, kRed, 4);
    f.Place(2, 4, kRed, 3);
    f.Place(1, 4, kRed, 3);
    const auto P = Start(f, T);
    ASSERT_EQ(P->chain.size(), 2u) << "the chain climbs from (2, 4) to T";
    f.Place(3, 5, kRed, 1);
    f.Place(4, 5, kRed, 1);
    ASSERT_TRUE(f.host.RunUntil(
        [&] { return T->CoinData.Coin_Amount == 10 && T->checkCoinStatus() && T->CheckNeighBourStatus(); }, 3))
        << "the last coin lands on T";
    ASSERT_TRUE(Running(f, P)) << "its settle test is still to come";
    f.gm->CheckForpossibleMerge();
    EXPECT_EQ(f.gm->CurrentlyMerging.size(), 1u) << "T is in no second group";
    ASSERT_TRUE(f.RunUntilQuiet(3)) << "the ten completes and nothing waits on it";
    EXPECT_EQ(f.gm->coinTally.tens, 1);
    EXPECT_TRUE(T->isEmpty);
    EXPECT_EQ(f.TotalCoinsOnBoard(), 3) << "the two newcomers, one with T's gift coin";
}

// A completely full board: S's late coins find no stack and no free cell, so they leave with its
// ten. That ends S's completion, and the board is scanned: the idle green group starts. (S's
// neighbours are taken by another merge, so no gift coin lands and rescans in their stead.)
TEST(MergeEnds, LateCoinsLeavingWithTheTenEndTheCompletionWithAScan)
{
    BoardSetup setup;
    setup.colours.push_back(Colour(4, 0, 1, 1));
    constexpr int kGreen = 3;
    constexpr int kCyan = 4;
    MergeFixture f(setup);
    Container* S = f.Place(0, 5, kRed, 10);
    std::vector<Container*> group;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (x == 0 && y == 5) continue;
            const bool inGroup = y == 0 && x >= 3;
            Container* c = f.Place(x, y, inGroup ? kGreen : ((x + y) % 2 ? kBlue : kCyan), 1);
            if (inGroup) group.push_back(c);
        }
    }
    for (const auto& [x, y] : {std::pair{1, 5}, std::pair{0, 4}, std::pair{1, 4}}) {
        Container* n = f.Cell(x, y)->ObjPlaced.get();
        n->is_InSorting = true;
    }
    S->CheckMerge();
    Container* from = f.Loose(2, kRed, 2);
    FlyCoinsInto(from, S);
    ASSERT_TRUE(f.host.RunUntil([&] { return S->isEmpty; }, 3)) << "the ten and the late coins leave";
    EXPECT_EQ(*f.smokeMade, 2) << "the ten and then the late coins, in smoke";
    ASSERT_TRUE(f.host.RunUntil([&] { return group[0]->isEmpty || group[2]->isEmpty; }, 2)) << "the green group starts";
}

} // namespace
} // namespace tenfold::boardtest
