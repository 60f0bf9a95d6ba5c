// The play state: which counter a completed ten is sent to, and the outcome rules; and the board
// driving its one view of the screen, with a fake view in place of the HUD.
#include <gtest/gtest.h>

#include <vector>

#include "config/GameContent.h"
#include "rules/PlayState.h"
#include "support/BoardFixture.h"
#include "support/FakeView.h"

namespace tenfold {
namespace {

// Checks the play state alone and then through a whole board. Need builds one counter's demand,
// and lists of these go to Begin. The bare tests reserve counters by hand and, for the outcome
// rules, start and land a carrier step by step; the last test lets a completed stack on a fixture
// board take that path, with a fake view recording what it hears.
TargetCoinData Need(int color, int count)
{
    TargetCoinData t;
    t.CoinTypeNeeded.ColorNo = color;
    t.Count = count;
    return t;
}

TEST(PlayState, EachTenReservesACounterThatItsTensInFlightWillNotMeet)
{
    struct Case {
        const char* name;
        std::vector<TargetCoinData> targets;
        std::vector<int> colours; // tens sent, in order
        std::vector<int> picks;   // the counter each is sent to
    };
    // In the second case the first ten takes counter 1, the exact colour, the next falls back to
    // counter 0, and the third gets -1 because both are already reserved.
    const Case cases[] = {
        {"one counter of one takes one ten", {Need(1, 1)}, {1, 1}, {0, -1}},
        {"exact colour before any colour", {Need(kAnyColor, 1), Need(1, 1)}, {1, 1, 1}, {1, 0, -1}},
        {"a counter of two takes two", {Need(1, 2)}, {1, 1, 1}, {0, 0, -1}},
        {"another colour goes to any colour only", {Need(1, 1), Need(kAnyColor, 1)}, {2, 2}, {1, -1}},
        {"no counter wants it", {Need(1, 1)}, {3}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState play;
        play.Begin(c.targets, 5);
        // Each call uses up room on a counter, so the picks depend on the order of the tens.
        for (size_t i = 0; i < c.colours.size(); ++i) EXPECT_EQ(play.ReserveCounter(c.colours[i]), c.picks[i]);
        EXPECT_FALSE(play.AllTargetsMet()) << "nothing has landed yet";
    }
}

TEST(PlayState, TheOutcomeRulesReadOnlyThePlayState)
{
    PlayState play;
    play.Begin({Need(1, 1)}, 0);
    EXPECT_TRUE(play.PieceFailDue(true, false));
    EXPECT_FALSE(play.PieceFailDue(true, true)) << "a piece still in play can be shot";
    EXPECT_FALSE(play.PieceFailDue(false, false)) << "the board is still moving";
    // From the reservation to the landing the only target is covered but not met: both fail rules
    // must hold back, and so must the win.
    const int counter = play.ReserveCounter(1);
    play.CarrierStarted();
    EXPECT_TRUE(play.AllTargetsOnTheirWay());
    EXPECT_FALSE(play.PieceFailDue(true, false)) << "the last ten is on its way";
    EXPECT_FALSE(play.BoardFailDue(true, true)) << "no board fail while a ten flies";
    EXPECT_FALSE(play.WinDue());
    play.CarrierLanded();
    EXPECT_TRUE(play.CounterReached(counter));
    EXPECT_TRUE(play.WinDue());
    play.isGameFail = true;
    EXPECT_TRUE(play.WinDue()) << "a ten landing behind a fail panel still wins";
}

TEST(PlayViewPort, ACompletedTenFliesToWhereTheViewSaysAndTheViewHearsItLandAndTheWin)
{
    boardtest::BoardSetup setup;
    setup.levels = {LevelData{12, 100, {Need(1, 1)}, {}, {}}};
    boardtest::BoardFixture f(setup);
    auto* view = f.engine().CreateWithComponent<boardtest::FakeView>("FakeView");
    // The view has to be in place before CheckMerge, or it would miss the calls counted below.
    f.gm->CanvasManager = view;
    f.gm->play.Begin(f.gm->CurrentLevelTargetData.TargetCoins, 12);
    // Ten coins are a full stack, so CheckMerge can complete it with no neighbour.
    Container* stack = f.Place(2, 2, 1, 10);
    stack->CheckMerge();
    ASSERT_TRUE(f.host.RunUntil([&] { return view->winPanels > 0; }, 6));
    EXPECT_EQ(view->countersReached, std::vector<int>{0});
    EXPECT_TRUE(f.gm->isGameWin);
    EXPECT_TRUE(view->failPanels.empty());
}

} // namespace
} // namespace tenfold
