// The invariant checks that take time to break: each is silent through sound play that comes
// close to it, and names the stack or group once the condition has lasted too long.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "rules/stacks/PossibleListData.h"
#include "support/MergeFixture.h"
#include "tools/InvariantChecker.h"

namespace tenfold::boardtest {
namespace {

constexpr int kRed = 1;

// Steps frame by frame, checking after each one as the runner does; the first verdict is kept.
std::string CheckFor(MergeFixture& f, double seconds)
{
    const double end = f.engine().time() + seconds;
    while (f.engine().time() < end) {
        f.host.Step();
        const std::string found = InvariantChecker::Check(*f.gm);
        if (!found.empty()) return found;
    }
    return "";
}

TEST(InvariantOverTime, SoundMergesAndCompletionsPass)
{
    // Thirteen coins gather on one stack, hand three on and complete: the longest quiet stretches
    // of ordinary play, all inside the limits.
    MergeFixture f;
    f.Place(1, 5, kRed, 5);
    Container* S = f.Place(2, 5, kRed, 5);
    f.Place(3, 5, kRed, 1);
    f.Place(4, 5, kRed, 2);
    auto P = std::make_shared<PossibleListData>();
    P->P_Con_List = S->CheckNeighbours();
    f.gm->merges().Record({P});
    f.gm->CallTransfer(P);
    EXPECT_EQ(CheckFor(f, 6), "");
    EXPECT_EQ(f.gm->coinTally.tens, 1);
}

TEST(InvariantOverTime, EachRuleIsNamedOnceItHasLastedTooLong)
{
    struct Case {
        const char* name;
        std::function<void(MergeFixture&)> breakIt;
        double runFor;
        std::string expected;
    };
    const Case cases[] = {
        {"a stack of twelve that never completes", [](MergeFixture& f) { f.Place(2, 5, kRed, 12); }, 6,
         "stack of colour 1 at (2, 5) has held 12 coins for 5.0 s without completing"},
        {"a group that never ends",
         [](MergeFixture& f) {
             f.Place(2, 5, kRed, 3);
             f.gm->merges().MarkStarted(std::make_shared<PossibleListData>());
         },
         3, "1 started merge group(s) still running after 2.0 s with nothing in flight"},
        {"a tree mark left behind", [](MergeFixture& f) { f.Place(2, 5, kRed, 3)->is_InSorting = true; }, 2,
         "stack of colour 1 at (2, 5) has kept its merge-tree mark for 1.0 s outside every running merge"},
        {"a sorting mark left behind", [](MergeFixture& f) { f.Place(2, 5, kRed, 3)->is_Sorting = true; }, 2,
         "stack of colour 1 at (2, 5) has kept its sorting mark for 1.0 s outside every running merge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        c.breakIt(f);
        EXPECT_EQ(InvariantChecker::Check(*f.gm), "") << "nothing is wrong at first";
        EXPECT_EQ(CheckFor(f, c.runFor), c.expected);
    }
}

} // namespace
} // namespace tenfold::boardtest
