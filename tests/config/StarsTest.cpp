// Stars: a won level earns one to three by the pieces left, against thresholds the content holds
// (or one star for any win where it holds none), and the balance tool's rule that sets them.
#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "config/Stars.h"

namespace tenfold {
namespace {

// Checks the star rules from both ends: what a finished level earns, how thresholds follow from
// measured play, and how they are read from the levels file. The first two run tables through
// plain functions, while the last edits a ContentFolder and loads it. A StarThresholds holds the
// pieces needed for two and for three stars, and a default one counts as unset.
TEST(Stars, EarnedByThePiecesLeftAtTheWin)
{
    // Both thresholds are inclusive: 2 pieces left earn one star, 3 earn two, 6 still two and 7
    // three.
    const StarThresholds level{3, 7};
    struct Case {
        bool won;
        int left;
        int stars;
    };
    const Case cases[] = {
        {false, 12, 0}, {true, 0, 1}, {true, 2, 1}, {true, 3, 2}, {true, 6, 2}, {true, 7, 3}, {true, 15, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarsEarned(level, c.won, c.left), c.stars) << (c.won ? "won" : "lost") << " with " << c.left;
    EXPECT_EQ(StarsEarned(StarThresholds{}, true, 15), 1) << "a level never measured: one star for any win";
    EXPECT_EQ(StarsEarned(StarThresholds{}, false, 15), 0);
}

TEST(Stars, ThresholdsComeFromGreedyAndSolverMediansKeptApartAndReachable)
{
    struct Case {
        const char* why;
        double greedy, solver;
        int allowance;
        StarThresholds expected;
    };
    // Medians round up (3.5 to 4), two stars need at least 1 piece, and three need at least one
    // more than two. The cap is the allowance less the piece a win must use: with 12, three stops
    // at 11 and two at 10, even from medians of 14 and 15.
    const Case cases[] = {
        {"two at greedy's median, three at the solver's", 4, 9, 20, {4, 9}},
        {"half a piece rounds up: the median has to be reached", 3.5, 8.5, 20, {4, 9}},
        {"greedy winning on its last piece still leaves two stars to earn", 0, 6, 20, {1, 6}},
        {"a solver no better than greedy still puts three above two", 5, 5, 20, {5, 6}},
        {"three stars never past the most a win can leave", 10, 30, 12, {10, 11}},
        {"two moves down to make room for three", 14, 15, 12, {10, 11}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThresholdsFromPlay(c.greedy, c.solver, c.allowance), c.expected) << c.why;
}

TEST(Stars, ThresholdsLoadFromTheContentAndAbsentOnesAreUnset)
{
    test::ContentFolder folder("stars");
    folder.Doc("levels.json")["levels"][2]["stars"] = {2, 8};
    folder.Doc("levels.json")["levels"][3].erase("stars");
    GameContent content;
    std::vector<ContentError> errors, warnings;
    ASSERT_TRUE(ContentLoader::Load(folder.Write(), content, errors, warnings))
        << (errors.empty() ? "" : errors.front().Format());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front().Format();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(content.Game.All_Level_Targets.at(2).stars, (StarThresholds{2, 8}));
    EXPECT_FALSE(content.Game.All_Level_Targets.at(3).stars.Set());
}

} // namespace
} // namespace tenfold
