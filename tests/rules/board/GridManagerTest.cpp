// The board controller: level choice, colour lookups, pre-placed stacks, debug keys, the piece
// counter and the board-wide queries.
#include <string>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/ui/Text.h"
#include "rules/stacks/PossibleListData.h"
#include "scenes/LevelLoader.h"
#include "support/BoardFixture.h"
#include "ui/CanvasManager.h"

namespace tenfold::boardtest {
namespace {

// Builds a setup of two level records that differ in both piece count and number of colours, so
// that either figure tells a test which record was loaded. The number passed in is not checked
// here, which lets a test ask for a level beyond the two, such as 3.
BoardSetup TwoLevels(int levelNo)
{
    BoardSetup setup;
    LevelData first;
    first.Total_No_Puzzles_Allowed = 12;
    first.AllowedColors = {ProbilityOfColors{Colour(1, 1, 0, 0), 1}};
    LevelData second;
    second.Total_No_Puzzles_Allowed = 3;
    second.AllowedColors = {ProbilityOfColors{Colour(2, 0, 0, 1), 1}, ProbilityOfColors{Colour(3, 0, 1, 0), 0.5f}};
    setup.levels = {first, second};
    setup.levelNo = levelNo;
    return setup;
}

TEST(GridManagerSetup, TheLevelNumberPicksTheRecordAndThePieceCount)
{
    struct Case {
        int levelNo;
        int index;
        int pieces;
        size_t colours;
    };
    // Level numbers count from one and indices from zero: level 2 reads index 1, the record with 3
    // pieces and two colours.
    const Case cases[] = {{1, 0, 12, 1}, {2, 1, 3, 2}};
    for (const Case& c : cases) {
        BoardFixture f(TwoLevels(c.levelNo));
        EXPECT_EQ(f.gm->CurrentLevelDataNo, c.index);
        EXPECT_EQ(f.gm->Puzzles_remaining, c.pieces);
        EXPECT_EQ(f.gm->CurrentLevelTargetData.Total_No_Puzzles_Allowed, c.pieces);
        EXPECT_EQ(f.dealer->AllowedColors.size(), c.colours) << "the dealer loads the level's colours";
        // Compares addresses, not contents: the controller has to point at the list inside its own
        // GameData, so a copy with equal entries would fail here.
        EXPECT_EQ(f.gm->AllShapesUsed, &f.gm->GameData.AllShapesUsed);
        EXPECT_EQ(f.engine().targetFrameRate, 120);
        EXPECT_FALSE(f.gm->isGameWin);
        EXPECT_FALSE(f.gm->isGameFail);
    }
}

TEST(GridManagerSetup, ALevelOutsideTheListIsRefusedWithAMessage)
{
    // The refusal happens while the fixture sets the board up, so the message is already in the
    // log when the constructor returns. The 36 cells checked below are six columns of six rows.
    BoardFixture f(TwoLevels(3));
    EXPECT_EQ(f.log().Count("GridManager: level 3 is not in the level list (2 levels)"), 1);
    EXPECT_EQ(f.gm->Puzzles_remaining, 0);
    EXPECT_EQ(f.gm->All_Tiles.size(), 36u) << "the board is still built";
}

TEST(GridManagerSetup, ColourLookupsTakeTheFirstMatchingEntry)
{
    BoardSetup setup;
    // Id 4 appears twice on purpose, first as red and then as blue. The red component is 1 in the
    // first entry and 0 in the second, so reading r shows which of the two a lookup returned.
    setup.colours = {Colour(4, 1, 0, 0), Colour(2, 0, 1, 0), Colour(4, 0, 0, 1)};
    BoardFixture f(setup);
    EXPECT_EQ(f.gm->GetMaterialCoin(4).name, "coin-4");
    EXPECT_EQ(f.gm->GetMaterialCoin(4).r, 1);
    EXPECT_EQ(f.gm->Get_Trail_MaterialCoin(4).r, 1);
    EXPECT_EQ(f.gm->Get_Trail_MaterialCoin(2).name, "trail-2");
    // The log is counted before and after the failing lookup. The zero here shows that the single
    // message counted afterwards comes from asking for id 9 and not from the setup or the lookups
    // above.
    EXPECT_EQ(f.log().Count("GridManager: no colour with id 9"), 0);
    EXPECT_EQ(f.gm->GetMaterialCoin(9).name, "");
    EXPECT_EQ(f.log().Count("GridManager: no colour with id 9"), 1);
}

TEST(GridManagerSetup, PrePlacedStacksStandStillOnTheirCells)
{
    BoardSetup setup;
    LevelData level;
    level.Total_No_Puzzles_Allowed = 5;
    // The arguments are column, row, colour and coin count, in the order the want table below
    // repeats them.
    level.AllPreBoardDatas = {PreBoard(0, 5, 1, 3), PreBoard(0, 4, 1, 2), PreBoard(2, 5, 2, 4)};
    setup.levels = {level};
    BoardFixture f(setup);
    f.gm->SpawnLevelDefinedCoins();

    // An ASSERT, because the loop below indexes three entries. The stacks are expected in the
    // order of the level's entries, which is what lets want[i] describe entry i.
    ASSERT_EQ(f.gm->All_Containers_inPlayArea.size(), 3u);
    struct Want {
        int x, y, colour, count;
    };
    const Want want[] = {{0, 5, 1, 3}, {0, 4, 1, 2}, {2, 5, 2, 4}};
    for (size_t i = 0; i < 3; ++i) {
        Container* stack = f.gm->All_Containers_inPlayArea[i].get();
        CellBase* cell = f.Cell(want[i].x, want[i].y);
        // The link between cell and stack is kept on both sides, so both are checked: the cell
        // names its stack and is locked, and the stack names that cell as its current place and as
        // its target. A target other than the current cell would mean the stack still had
        // somewhere to go.
        EXPECT_EQ(cell->ObjPlaced, stack);
        EXPECT_TRUE(cell->isPosLocked);
        EXPECT_EQ(stack->CurrentCellbase, cell);
        EXPECT_EQ(stack->TargetCellColumn, cell);
        EXPECT_EQ(stack->CoinData.Coin_Color_Id, want[i].colour);
        EXPECT_EQ(stack->CoinData.Coin_Amount, want[i].count);
        EXPECT_EQ(static_cast<int>(stack->CoinsList.size()), want[i].count);
    }
    // Taken by value, so that it keeps the old position while the board runs for a second.
    const tf::Vec3 before = f.gm->All_Containers_inPlayArea[0]->transform().position();
    f.host.RunFor(1.0);
    EXPECT_TRUE(tf::NearlyEqual(f.gm->All_Containers_inPlayArea[0]->transform().position(), before));
    EXPECT_TRUE(f.gm->CheckallContainerMoveStatus());
    EXPECT_TRUE(f.gm->AllPossibleMerges.empty()) << "no scan runs before the first shot arrives";
}

TEST(GridManagerSetup, FaultyPrePlacedEntriesAreSkipped)
{
    BoardSetup setup;
    LevelData level;
    level.Total_No_Puzzles_Allowed = 5;
    // One entry for each outcome: column 7 lies outside the six columns, the first (1, 1) is
    // placed, and the second (1, 1) finds that cell taken. One stack out of three remains.
    level.AllPreBoardDatas = {PreBoard(7, 0, 1, 3), PreBoard(1, 1, 1, 2), PreBoard(1, 1, 2, 2)};
    setup.levels = {level};
    BoardFixture f(setup);
    f.gm->SpawnLevelDefinedCoins();
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    EXPECT_EQ(f.log().Count("GridManager: pre-placed stack at (7, 0) is off the board; skipped"), 1);
    EXPECT_EQ(f.log().Count("GridManager: pre-placed stack at (1, 1) lands on a taken cell; skipped"), 1);
    // Colour 1 belongs to the earlier of the two entries for this cell, so the later one neither
    // replaced nor recoloured it.
    EXPECT_EQ(f.Cell(1, 1)->ObjPlaced->CoinData.Coin_Color_Id, 1);
}

TEST(GridManagerSetup, TheTutorialPlacesItsOwnStacks)
{
    BoardFixture f;
    // Filled after the fixture is built, so the tutorial call has to read this list at the time it
    // runs. The default setup's level list is left untouched.
    f.gm->OnboardingData.AllPreBoardDatas = {PreBoard(3, 5, 2, 1)};
    f.gm->SpawnLevelDefinedCoinsforTutorial();
    ASSERT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    EXPECT_EQ(f.Cell(3, 5)->ObjPlaced, f.gm->All_Containers_inPlayArea[0]);
}

TEST(GridManagerDebugKeys, KeysActOncePerPressAndOnlyWhileEnabled)
{
    // The switch is static and outlives the fixture, so the value found here is put back on the
    // last line; otherwise later tests would run with debug keys on. The checks in between are all
    // EXPECTs, which do not return early, so a failed one cannot skip the restore.
    const bool enabledBefore = LevelLoader::DebugKeysEnabled();
    BoardFixture f;
    f.Place(0, 5, 1, 1);
    f.Place(1, 5, 1, 1);
    // This board has no scene to reload and no HUD: each key leaves its trace in the log.
    const char* retried = "Scene -1 is not registered";
    const char* noHud = "GridManager: the win panel needs the CanvasManager, which this scene does not have";
    // Presses all three keys and then runs a single frame, so that whatever they trigger has
    // happened by the time the log is read.
    const auto press = [&f] {
        f.host.Key('R');
        f.host.Key('S');
        f.host.Key('C');
        f.host.Step();
    };
    // The disabled case goes first because log counts add up over the test: zero now means that
    // the one message of each kind seen later came from the enabled press.
    LevelLoader::SetDebugKeys(false);
    press();
    EXPECT_EQ(f.log().Count(retried), 0);
    EXPECT_EQ(f.log().Count(noHud), 0);

    LevelLoader::SetDebugKeys(true);
    press();
    EXPECT_EQ(f.log().Count(retried), 1);
    EXPECT_EQ(f.log().Count(noHud), 1);
    EXPECT_TRUE(f.gm->CurrentlyMerging.empty()) << "two stacks make no group to start";
    EXPECT_FALSE(f.gm->isGameWin);
    // Another frame with no new key press; a key still taken as pressed would log a second retry
    // here.
    f.host.Step();
    EXPECT_EQ(f.log().Count(retried), 1) << "a key acts once per press";
    LevelLoader::SetDebugKeys(enabledBefore);
}

TEST(GridManagerPieceCounter, CountingDownUpdatesTheLabels)
{
    BoardFixture f;
    tf::Engine& engine = f.engine();
    auto* counter = engine.CreateObject("Count")->AddComponent<tf::Text>();
    auto* dummy = engine.CreateObject("Dummy")->AddComponent<tf::Text>();
    tf::GameObject* home2 = engine.CreateObject("Text_Pos_2");
    tf::GameObject* home1 = engine.CreateObject("Text_Pos_1");
    // The homes are 2 apart. A slide therefore takes the counter from 1 to 3 and the dummy from -1
    // to 1, the figures checked further down.
    home2->transform().SetPosition({1, 0, 0});
    home1->transform().SetPosition({-1, 0, 0});
    counter->transform().SetPosition({1, 0, 0});
    dummy->transform().SetPosition({-1, 0, 0});
    // The labels are the HUD's: the board only tells its view the new count.
    auto* hud = engine.CreateWithComponent<CanvasManager>("CanvasManager");
    hud->PuzzlePiece_Count_Text = counter;
    hud->Dummy_Piece_Count_Text = dummy;
    hud->Text_Pos_2 = &home2->transform();
    hud->Text_Pos_1 = &home1->transform();
    hud->_GridManager = f.gm;
    f.gm->CanvasManager = hud;
    f.gm->Puzzles_remaining = 3;

    // The HUD draws the pieces still to shoot from the play state once a frame: a shot takes the
    // count down with a slide, a second chance's five more pieces show at once.
    f.host.Step();
    // Read from the board instead of assumed to be 3, and the later checks are written relative to
    // it, so the test does not depend on how PiecesToShoot derives its number from
    // Puzzles_remaining.
    const int base = f.gm->PiecesToShoot();
    EXPECT_EQ(counter->text, std::to_string(base));
    --f.gm->Puzzles_remaining;
    // Long enough for the slide, the wait and the swap to finish, so the next change starts with
    // both labels at home.
    f.host.RunFor(0.6);
    EXPECT_EQ(counter->text, std::to_string(base - 1));
    // The count stood at base - 1, so five more make base + 4. One frame is enough to show it
    // because a rise is written straight to the counter.
    f.gm->Puzzles_remaining += 5;
    f.host.Step();
    EXPECT_EQ(counter->text, std::to_string(base + 4)) << "a rise slides nothing";
    EXPECT_TRUE(tf::NearlyEqual(counter->transform().position(), {1, 0, 0}));

    --f.gm->Puzzles_remaining;
    f.host.Step();
    EXPECT_EQ(counter->text, std::to_string(base + 4)) << "the old value slides out";
    EXPECT_EQ(dummy->text, std::to_string(base + 3));
    f.host.RunFor(0.2);
    // The old count heads right by the width between the homes, the new one into its place.
    const float midCounter = counter->transform().position().x;
    const float midDummy = dummy->transform().position().x;
    // Halfway along, the counter would be at 2 and the dummy at 0. The margin of half a unit on
    // each side proves that both are on the move without fixing the exact easing.
    EXPECT_GT(midCounter, 1.5f);
    EXPECT_LT(midCounter, 2.5f);
    EXPECT_GT(midDummy, -0.5f);
    EXPECT_LT(midDummy, 0.5f);
    // About 0.37 s after the change the labels have reached their ends but the wait before the
    // swap is not over, so the counter still shows the old value at x = 3.
    f.host.RunFor(0.17);
    EXPECT_NEAR(counter->transform().position().x, 3.0f, 1e-4);
    EXPECT_NEAR(dummy->transform().position().x, 1.0f, 1e-4);
    EXPECT_EQ(counter->text, std::to_string(base + 4)) << "the swap waits 0.05 s after the slide";
    // At about 0.5 s the swap is done: the counter takes the new value and both labels jump back
    // to their homes, ready for the next slide.
    f.host.RunFor(0.13);
    EXPECT_EQ(counter->text, std::to_string(base + 3));
    EXPECT_TRUE(tf::NearlyEqual(counter->transform().position(), {1, 0, 0}));
    EXPECT_TRUE(tf::NearlyEqual(dummy->transform().position(), {-1, 0, 0}));
}

TEST(GridManagerQueries, StatusQueriesReadTheStacksFlags)
{
    BoardFixture f;
    // With no stacks on the board there is nothing busy and nothing moving, so both queries answer
    // true.
    EXPECT_TRUE(f.gm->CheckallContainerStatus());
    EXPECT_TRUE(f.gm->CheckallContainerMoveStatus());
    Container* shot = f.Fire(2, 1, 1);
    EXPECT_TRUE(f.gm->CheckallContainerStatus()) << "travelling is not tested";
    EXPECT_FALSE(f.gm->CheckallContainerMoveStatus());
    ASSERT_TRUE(f.RunUntilStill());
    // Pairs a flag of the stack, held as a pointer to member, with whether it should make
    // CheckallContainerStatus answer false. The two rows marked false guard against the query
    // counting flags it should ignore.
    struct Flag {
        tf::Watched<bool> Container::*flag;
        bool busy;
    };
    const Flag flags[] = {{&Container::is_Sorting, true},
                          {&Container::isMerging, true},
                          {&Container::iscompleted_Container, true},
                          {&Container::is_InSorting, false},
                          {&Container::isEmpty, false}};
    for (const Flag& fl : flags) {
        shot->*fl.flag = true;
        EXPECT_EQ(f.gm->CheckallContainerStatus(), !fl.busy);
        // Cleared before the next round, so that each flag is judged alone.
        shot->*fl.flag = false;
    }
}

// The answers are kept between changes: a busy stack listed, a listed one gone and a flag set
// back are each seen at the next question.
TEST(GridManagerQueries, KeptStatusAnswersFollowEveryChange)
{
    BoardFixture f;
    Container* busy = f.Loose(3, 1, 1);
    busy->is_Sorting = true;
    // Makes sure the busy stack is off the list. The question that follows then fixes a true
    // answer, and listing the stack again must overturn it although no flag changes in between.
    std::erase(f.gm->All_Containers_inPlayArea, tf::Ref<Container>(busy));
    ASSERT_TRUE(f.gm->CheckallContainerStatus());
    f.gm->All_Containers_inPlayArea.emplace_back(busy);
    EXPECT_FALSE(f.gm->CheckallContainerStatus()) << "listed";
    // The list entry is not erased, so the answer has to notice that the stack behind the entry
    // has gone.
    tf::Destroy(&busy->gameObject());
    f.host.Step();
    EXPECT_TRUE(f.gm->CheckallContainerStatus()) << "gone, though still listed";

    Container* moving = f.Fire(2, 1, 1);
    EXPECT_FALSE(f.gm->CheckallContainerMoveStatus());
    ASSERT_TRUE(f.RunUntilStill());
    EXPECT_TRUE(f.gm->CheckallContainerMoveStatus());
    moving->isMerging = true;
    EXPECT_FALSE(f.gm->CheckallContainerStatus());
    moving->isMerging = false;
    EXPECT_TRUE(f.gm->CheckallContainerStatus());
}

// The board-fail watch asks each frame whether a stack waits outside a full column; the kept
// answer follows the flag both ways, the list, and a stack gone.
TEST(GridManagerQueries, AStackWaitingOutsideIsSeenAtTheNextQuestion)
{
    BoardFixture f;
    Container* stack = f.Fire(2, 1, 1);
    ASSERT_TRUE(f.RunUntilStill());
    // Asking now puts a false answer in place before the flag is raised; without it the first
    // check below could pass on a fresh computation.
    ASSERT_FALSE(f.gm->AnyStackOutOfGrid());
    stack->isOutofGrid = true;
    EXPECT_TRUE(f.gm->AnyStackOutOfGrid()) << "waiting";
    stack->isOutofGrid = false;
    EXPECT_FALSE(f.gm->AnyStackOutOfGrid()) << "in again";
    stack->isOutofGrid = true;
    ASSERT_TRUE(f.gm->AnyStackOutOfGrid());
    // The flag stays raised from here to the end, so the next answers change through the list and
    // the stack's destruction alone.
    std::erase(f.gm->All_Containers_inPlayArea, tf::Ref<Container>(stack));
    EXPECT_FALSE(f.gm->AnyStackOutOfGrid()) << "off the list";
    f.gm->All_Containers_inPlayArea.emplace_back(stack);
    EXPECT_TRUE(f.gm->AnyStackOutOfGrid()) << "listed again";
    tf::Destroy(&stack->gameObject());
    f.host.Step();
    EXPECT_FALSE(f.gm->AnyStackOutOfGrid()) << "gone, though still listed";
}

TEST(GridManagerQueries, ForgettingAStackDropsItFromThePlayAreaAndRecordedGroups)
{
    BoardFixture f;
    Container* a = f.Place(0, 5, 1, 1);
    Container* b = f.Place(1, 5, 1, 1);
    Container* stranger = f.Loose(3, 1, 1);
    // Both groups hold the same two stacks and differ only in how they are registered, one
    // recorded and one started. Any difference after the removal therefore comes from that.
    auto recorded = std::make_shared<PossibleListData>();
    recorded->P_Con_List = {a, b};
    auto running = std::make_shared<PossibleListData>();
    running->P_Con_List = {a, b};
    f.gm->merges().Record({recorded});
    f.gm->merges().MarkStarted(running);

    // A stack that is in neither the play area nor a group goes first, to show that the call
    // leaves everyone else's entries in place.
    f.gm->RemoveContainerLinks(stranger);
    EXPECT_EQ(f.gm->All_Containers_inPlayArea.size(), 2u);
    EXPECT_EQ(recorded->P_Con_List.size(), 2u);

    f.gm->RemoveContainerLinks(a);
    ASSERT_EQ(f.gm->All_Containers_inPlayArea.size(), 1u);
    EXPECT_EQ(f.gm->All_Containers_inPlayArea[0], b);
    ASSERT_EQ(recorded->P_Con_List.size(), 1u);
    EXPECT_EQ(recorded->P_Con_List[0], b);
    EXPECT_EQ(running->P_Con_List.size(), 2u) << "started groups are left alone";
    // The answer follows the recorded groups and is false when the stack is found: b is still in
    // the recorded group, while a is left only in the started one, which does not count.
    EXPECT_FALSE(f.gm->CheckForExistence({b}));
    EXPECT_TRUE(f.gm->CheckForExistence({a}));
}

TEST(GridManagerQueries, GetMaxIndexFindsTheFirstValueAboveTheFirst)
{
    struct Case {
        std::vector<int> values;
        int expected;
    };
    // The result is the first index whose value exceeds the value at index 0, not the index of the
    // largest: {0, 1, 2} gives 1, although 2 is larger. In {3, 3, 4} the equal value at index 1 is
    // passed over, giving 2. When nothing exceeds the first value, as in {2, 1, 0} or {5}, the
    // answer is 0.
    const Case cases[] = {{{0, 2, 2}, 1}, {{0, 1, 2}, 1}, {{2, 1, 0}, 0}, {{1, 2, 3}, 1}, {{5}, 0}, {{3, 3, 4}, 2}};
    for (const Case& c : cases) EXPECT_EQ(GridManager::GetMaxIndex(c.values), c.expected);
    // Written out as a try block so that the message can be checked along with the type; an
    // exception of another type is not caught here and fails the test.
    try {
        GridManager::GetMaxIndex({});
        FAIL() << "an empty list is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The list is empty or null.");
    }
}

} // namespace
} // namespace tenfold::boardtest

namespace tenfold::boardtest {
namespace {

TEST(GridManagerQueries, ScanSeedsGoRowByRowFromTheLastColumnAndSkipBusyStacks)
{
    BoardFixture f;
    Container* a = f.Place(0, 5, 1, 1);
    Container* b = f.Place(4, 5, 1, 1);
    Container* c = f.Place(2, 4, 1, 1);
    Container* d = f.Place(5, 4, 1, 1);
    Container* busy = f.Place(3, 4, 1, 1);
    // Placed at column 3 of row 4, this stack would come between d and c if busy stacks were not
    // skipped.
    busy->is_Sorting = true;
    std::vector<tf::Ref<Container>> seeds;
    f.gm->GetContainersListFromPlayArea(seeds);
    // Row 4 comes before row 5, and within a row the higher column comes first: (5, 4), (2, 4),
    // then (4, 5), (0, 5). The stacks were placed in a different order, so the result cannot
    // simply be the order of placing.
    const std::vector<tf::Ref<Container>> expected = {d, c, b, a};
    EXPECT_EQ(seeds, expected);
}

} // namespace
} // namespace tenfold::boardtest
