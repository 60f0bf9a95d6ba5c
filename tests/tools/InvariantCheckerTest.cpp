// The invariant checker: silent on a sound board, and naming the first broken rule on a board
// broken on purpose, one rule at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/coins/Coin.h"
#include "rules/stacks/Container.h"
#include "support/BoardFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

// The starting position for nearly every test here: three stacks with 3 + 2 + 1 = 6 coins, the
// total that the conservation message counts from. The pointers only refer to stacks on the
// fixture's board, so they must not be used after it is gone.
struct Board {
    BoardFixture f;
    Container* a = nullptr; // red, 3 coins at (0, 5)
    Container* b = nullptr; // red, 2 coins at (1, 5)
    Container* c = nullptr; // blue, 1 coin at (3, 5)
    // Place takes column, row, colour and number of coins, so the first call puts 3 coins of
    // colour 1 at (0, 5).
    Board()
    {
        a = f.Place(0, 5, 1, 3);
        b = f.Place(1, 5, 1, 2);
        c = f.Place(3, 5, 2, 1);
    }
};

TEST(InvariantChecker, ASoundBoardPasses)
{
    Board board;
    // An empty text means that no rule is broken.
    EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "");
    Container* shot = board.f.Fire(4, 2, 3);
    EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "") << "a stack on its way counts for its cell at once";
    // The same board is checked again after the landing, once the stack really stands on (4, 5),
    // the cell that was counted for it in flight.
    ASSERT_TRUE(board.f.RunUntilStill());
    EXPECT_EQ(shot->CurrentCellbase.get(), board.f.Cell(4, 5));
    EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "");
}

// One way to break a board. The expected text is compared whole, so a change to the wording in the
// checker has to be repeated here.
struct BrokenRule {
    const char* name;
    std::function<void(Board&)> breakIt;
    const char* expected;
};

// One way to break each rule, and how the check names it.
std::vector<BrokenRule> BrokenRules()
{
    // The check names only the first broken rule it meets, so a case that touches several things
    // also mends the side effects that would be reported in place of its own rule.
    return {
        {"count and list disagree", [](Board& s) { s.a->Coins.RawData().Coin_Amount = 4; },
         "stack of colour 1 at (0, 5) lists 3 coins but counts 4"},
        {"a coin of another colour",
         [](Board& s) {
             // The coin moves from a to c, and both counts are set to match their lists: 3 - 1 = 2
             // and 1 + 1 = 2. The total stays 6, so the colour is all that is wrong.
             s.c->Coins.RawList().push_back(s.a->CoinsList.back());
             s.a->Coins.RawList().pop_back();
             s.a->Coins.RawData().Coin_Amount = 2;
             s.c->Coins.RawData().Coin_Amount = 2;
         },
         "stack of colour 2 at (3, 5) holds a coin of colour 1"},
        {"a coin in two stacks",
         [](Board& s) {
             // The coin stays in a as well. Both stacks have colour 1 and b's count is raised to
             // its 3 listed coins, which leaves the double listing as the fault to name.
             s.b->Coins.RawList().push_back(s.a->CoinsList.back());
             s.b->Coins.RawData().Coin_Amount = 3;
         },
         "stack of colour 1 at (1, 5) lists a coin another stack lists too"},
        {"a coin put in place of another", [](Board& s) { s.b->Coins.RawList()[0] = s.a->CoinsList[0]; },
         "stack of colour 1 at (1, 5) lists a coin another stack lists too"},
        {"a coin recoloured where it lies",
         [](Board& s) {
             // A copy, so the stack keeps colour 1 and only its second coin becomes colour 2.
             ContainerCoinData blue = s.a->CoinData;
             blue.Coin_Color_Id = 2;
             s.a->CoinsList[1]->InitCoin(blue, s.a);
         },
         "stack of colour 1 at (0, 5) holds a coin of colour 2"},
        {"a cell naming a stack that stands elsewhere", [](Board& s) { s.f.Cell(2, 5)->AddItem(s.a); },
         "cell (2, 5) holds a stack of colour 1 at (0, 5) that stands elsewhere"},
        {"a cell marked holding without a stack", [](Board& s) { s.f.Cell(2, 5)->itemAdded = true; },
         "cell (2, 5) is marked holding but names no live stack"},
        {"a cell naming a stack without being marked", [](Board& s) { s.f.Cell(1, 5)->itemAdded = false; },
         "cell (1, 5) names a stack but is not marked holding"},
        {"two stacks on one cell",
         [](Board& s) {
             // The cell lets go of b first; otherwise it would go on naming a stack that stands
             // elsewhere. After the next line both stacks give (0, 5) as their place, which is why
             // the message names the same position twice.
             s.f.Cell(1, 5)->RemoveItem();
             s.b->CurrentCellbase = s.f.Cell(0, 5);
         },
         "cell (0, 5) holds two stacks: a stack of colour 1 at (0, 5) and a stack of colour 1 at (0, 5)"},
        {"a stack its cell has forgotten", [](Board& s) { s.f.Cell(3, 5)->RemoveItem(); },
         "a stack of colour 2 at (3, 5) is not placed on its cell"},
        {"a coin lost without a trace",
         [](Board& s) {
             // The count follows the list down to 2, so the stack agrees with itself and only the
             // total gives the loss away: 6 made against 2 + 2 + 1 = 5 listed.
             s.a->Coins.RawList().pop_back();
             s.a->Coins.RawData().Coin_Amount = 2;
         },
         "coins not conserved: 6 made, 5 in stacks, 0 gift coins waiting, 0 gone with tens, 0 removed with "
         "their stacks"},
    };
}

TEST(InvariantChecker, EachBrokenRuleIsNamed)
{
    for (const BrokenRule& c : BrokenRules()) {
        SCOPED_TRACE(c.name);
        // A new board for each case, since a break is not undone.
        Board board;
        c.breakIt(board);
        EXPECT_EQ(InvariantChecker::Check(*board.f.gm), c.expected);
    }
}

// The check reuses its verdict while nothing it reads has changed: a rule broken right after a
// sound check, with no frame between, is still named.
TEST(InvariantChecker, EachBrokenRuleIsNamedRightAfterASoundCheck)
{
    for (const BrokenRule& c : BrokenRules()) {
        SCOPED_TRACE(c.name);
        Board board;
        ASSERT_EQ(InvariantChecker::Check(*board.f.gm), "");
        // Nothing has changed since the first check, so the rule is broken while a verdict is
        // there to be reused.
        ASSERT_EQ(InvariantChecker::Check(*board.f.gm), "");
        c.breakIt(board);
        EXPECT_EQ(InvariantChecker::Check(*board.f.gm), c.expected);
    }
}

// Flags of motion (coins flying, stacks merging or completing) are not what the check reads: they
// flip without a look through the board, and a rule broken among them is still named.
TEST(InvariantChecker, MotionAloneCostsNoWholeCheckAndHidesNoBrokenRule)
{
    for (const BrokenRule& c : BrokenRules()) {
        SCOPED_TRACE(c.name);
        Board board;
        ASSERT_EQ(InvariantChecker::Check(*board.f.gm), "");
        // Read after the first check, so that one is not counted. The counter belongs to the class
        // and not to this board, so only its difference means anything.
        const std::uint64_t whole = InvariantChecker::WholeChecks();
        Coin* coin = board.a->CoinsList[0].get();
        // Three passes set is_moving to true, false and true, and is_reachePos to the opposite, so
        // each flag is seen changing both ways.
        for (int i = 0; i < 3; ++i) {
            coin->is_moving = i % 2 == 0;
            coin->is_reachePos = i % 2 != 0;
            board.b->isMerging = i % 2 == 0;
            board.c->is_Sorting = i % 2 == 0;
            ASSERT_EQ(InvariantChecker::Check(*board.f.gm), "");
        }
        // Equal means that none of the three checks in the loop looked through the whole board.
        EXPECT_EQ(InvariantChecker::WholeChecks(), whole);
        c.breakIt(board);
        EXPECT_EQ(InvariantChecker::Check(*board.f.gm), c.expected);
        // The break must cost at least one whole check; a verdict taken from reuse would have
        // hidden it.
        EXPECT_GT(InvariantChecker::WholeChecks(), whole);
    }
}

TEST(InvariantChecker, DestroyedStacksAndCoinsStillListedAreCaught)
{
    {
        // The braces end this board before the next one is built.
        Board board;
        tf::Destroy(&board.c->gameObject());
        // One frame runs between the destruction and the check. The test takes the stack off no
        // list itself, so the play area still names it.
        board.f.host.Step();
        EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "the play area lists a destroyed stack");
    }
    {
        Board board;
        // Only the coin's object is destroyed; b's list and count stay at 2, so they still agree
        // and the dead entry is what gets named.
        tf::Destroy(&board.b->CoinsList.front()->gameObject());
        board.f.host.Step();
        EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "stack of colour 1 at (1, 5) lists a destroyed coin");
    }
}

TEST(InvariantChecker, StacksRemovedWithTheirCoinsKeepTheBooksBalanced)
{
    Board board;
    board.f.Cell(0, 5)->CleanUpCell();
    board.f.host.Step();
    // The 3 coins of the stack at (0, 5) are booked as removed with it, so the sum still holds: 6
    // made = 3 in stacks + 3 removed.
    EXPECT_EQ(board.f.gm->coinTally.destroyedWithStacks, 3);
    EXPECT_EQ(InvariantChecker::Check(*board.f.gm), "");
}

TEST(InvariantChecker, TheSceneComponentLogsTheFirstViolationOnce)
{
    Board board;
    InvariantChecker* checker = board.f.engine().CreateObject("Checker")->AddComponent<InvariantChecker>();
    checker->_gridManager = board.f.gm;
    checker->checkEveryFrame = true;
    // Three frames on a sound board come first, to show that the component stays silent until a
    // rule is broken.
    board.f.host.StepFrames(3);
    EXPECT_TRUE(checker->violation.empty());
    board.a->Coins.RawData().Coin_Amount = 9;
    // The rule stays broken through all three frames, yet the count below asks for a single log
    // line.
    board.f.host.StepFrames(3);
    EXPECT_EQ(checker->violation, "stack of colour 1 at (0, 5) lists 3 coins but counts 9");
    EXPECT_GT(checker->violationFrame, 0u);
    EXPECT_EQ(board.f.log().Count("Invariant violated: stack of colour 1 at (0, 5) lists 3 coins but counts 9"), 1);
    // Three more frames with the same break must not add a second line.
    board.f.host.StepFrames(3);
    EXPECT_EQ(board.f.log().Count("Invariant violated: stack of colour 1 at (0, 5) lists 3 coins but counts 9"), 1);
    // The count is still wrong at this point, and a check asked for by hand reports that by
    // returning false.
    EXPECT_FALSE(checker->CheckNow());
}

} // namespace
} // namespace tenfold::boardtest
