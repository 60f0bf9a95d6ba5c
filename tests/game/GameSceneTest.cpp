// The game scene assembled from content: its objects and wiring, and the deal it starts with,
// the level's or the tutorial's.
#include <gtest/gtest.h>

#include "config/ContentLoader.h"
#include "platform/core/Camera.h"
#include "rules/pieces/PieceTemplate.h"
#include "support/GameSceneFixture.h"
#include "ui/BoardFraming.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeShape;
using testing::PreBoard;
using testing::Weight;

// Adds nothing to the fixture and only gives these tests their own suite name. Tests change
// content before calling Load, since the scene is built from it at that moment.
class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, IsRegisteredAsSceneTwoNamedGame)
{
    // Load is not used here because the registration itself is under test. The two stored values
    // that choose between tutorial and level are therefore set by hand, and the scene is asked for
    // by its name, with one frame run before it is checked.
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
    tf::AssetRegistry::Int(kLevelNoAsset).Set(1);
    RegisterGameScenes(engine(), content);
    engine().LoadScene("Game");
    host.Step();
    EXPECT_EQ(engine().activeSceneIndex(), 2);
    EXPECT_EQ(engine().activeSceneName(), "Game");
    EXPECT_NE(engine().FindObjectOfType<GridManager>(), nullptr);
}

TEST_F(GameSceneTest, ObjectsAreBuiltAndWiredFromContent)
{
    // Sizes chosen to differ from each other, so that swapped columns and rows would show: 5
    // columns of 7 rows make the 35 tiles, and Allcolumns must hold 5, not 7.
    content.Scene.Column = 5;
    content.Scene.Row = 7;
    content.Scene.NextHoldPos = {2, 0, -3};
    Load();
    GridManager& board = gm();
    EXPECT_EQ(board.gameObject().name, "GridManager");
    EXPECT_EQ(board.gameObject().GetComponent<InputControl>(), &input());
    EXPECT_EQ(board.All_Tiles.size(), 35u);
    EXPECT_EQ(board.Allcolumns.size(), 5u);
    EXPECT_EQ(board.SnapPoints.size(), static_cast<size_t>(content.Scene.Source_Cells_No));
    ASSERT_NE(board.Container_Holder, nullptr);
    EXPECT_EQ(board.Container_Holder->gameObject().name, "Container_Holder");
    // Addresses are compared, not values: the board has to hold the registry's own shared objects,
    // or a change made through the registry would not reach it.
    EXPECT_EQ(board.ShootShape, &tf::AssetRegistry::Signal(kShootShapeSignal));
    EXPECT_EQ(board.LevelNo, &tf::AssetRegistry::Int(kLevelNoAsset));

    CoinSpawner& spawner = dealer();
    EXPECT_EQ(engine().FindObject("CoinSpawner"), &spawner.gameObject());
    // The dealer, the input and the board refer to one another, so each link is checked from the
    // side that holds it.
    EXPECT_EQ(spawner._gridManager.get(), &board);
    EXPECT_EQ(spawner.InputControl.get(), &input());
    EXPECT_EQ(input()._CoinSpawner.get(), &spawner);
    EXPECT_EQ(input()._GridManager.get(), &board);
    ASSERT_NE(spawner.NextHoldPos, nullptr);
    EXPECT_TRUE(tf::NearlyEqual(spawner.NextHoldPos->position(), {2, 0, -3}));
    EXPECT_EQ(spawner.ShapeTemplates.size(), content.Game.AllShapesUsed.size());
    EXPECT_EQ(spawner.playSlot(), 3);

    tf::Camera* camera = tf::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(tf::NearlyEqual(camera->transform().position(), content.Scene.CameraPosition));
    // The framing zooms from the content's view angle, so the angle in use is near it, not it.
    const BoardFraming* framing = camera->gameObject().GetComponent<BoardFraming>();
    ASSERT_NE(framing, nullptr);
    EXPECT_EQ(framing->baseFieldOfView, content.Scene.CameraFieldOfView);
    EXPECT_EQ(framing->grid.get(), &gm());
}

TEST_F(GameSceneTest, TheLevelOfLevelNoIsPlayedWithItsPiecesColoursAndStacks)
{
    LevelData second;
    second.Total_No_Puzzles_Allowed = 12;
    second.AllowedColors = {Weight(4, 0.5f), Weight(2, 0.25f)};
    second.AllPreBoardDatas = {PreBoard(1, 4, 2, 3), PreBoard(4, 5, 4, 6)};
    content.Game.All_Level_Targets.push_back(second);
    // Level numbers count from 1 and the list from 0, so level 2 is the entry at index 1, the one
    // just added.
    Load(true, 2);

    EXPECT_EQ(gm().CurrentLevelDataNo, 1);
    // 12 pieces less the one in play leave 11. The piece in hold already exists but is not yet
    // taken off.
    EXPECT_EQ(gm().Puzzles_remaining, 11) << "the piece in play has been counted off";
    ASSERT_EQ(dealer().AllowedColors.size(), 2u);
    EXPECT_EQ(dealer().AllowedColors[0].ColorData.ColorNo, 4);
    EXPECT_EQ(dealer().AllowedColors[1].ColorData.ColorNo, 2);
    ASSERT_NE(waiting(), nullptr);
    EXPECT_TRUE(dealer().ShapeinHold);
    // The colours are drawn at random by weight, so the test accepts either allowed colour and
    // does not depend on the draw.
    for (const auto& stack : waiting()->allContainers)
        EXPECT_TRUE(stack->CoinData.Coin_Color_Id == 4 || stack->CoinData.Coin_Color_Id == 2);

    ASSERT_EQ(gm().All_Containers_inPlayArea.size(), 2u);
    // The same numbers in the same order as the PreBoard calls above: column, row, colour, coins.
    const struct {
        int x, y, colour, coins;
    } placed[] = {{1, 4, 2, 3}, {4, 5, 4, 6}};
    for (const auto& p : placed) {
        CellBase* cell = Cell(p.x, p.y);
        ASSERT_TRUE(cell->ObjPlaced);
        EXPECT_TRUE(cell->isPosLocked);
        EXPECT_EQ(cell->ObjPlaced->CoinData.Coin_Color_Id, p.colour);
        EXPECT_EQ(cell->ObjPlaced->CoinData.Coin_Amount, p.coins);
        // The amount is a number and CoinsList holds the coins themselves; the two have to agree
        // for each stack.
        EXPECT_EQ(cell->ObjPlaced->CoinsList.size(), static_cast<size_t>(p.coins));
    }
    EXPECT_FALSE(log().Contains("Onboarding Items"));
}

TEST_F(GameSceneTest, WithoutTheTutorialDoneTheScriptedPiecesAreDealt)
{
    content.Game.All_Level_Targets[0].Total_No_Puzzles_Allowed = 5;
    // A stack that must not appear: cell (2, 2) is checked to be empty below, which shows that the
    // tutorial's board replaced the level's.
    content.Game.All_Level_Targets[0].AllPreBoardDatas = {PreBoard(2, 2, 0, 1)};
    Load(false);
    host.Step();
    EXPECT_TRUE(log().Contains("Onboarding Items"));
    EXPECT_EQ(gm().Puzzles_remaining, 4) << "only the piece in play is counted off; the one in hold waits its turn";

    // The tutorial's board stacks, not the level's.
    EXPECT_FALSE(Cell(2, 2)->ObjPlaced);
    ASSERT_TRUE(Cell(0, 5)->ObjPlaced);
    EXPECT_EQ(Cell(0, 5)->ObjPlaced->CoinData.Coin_Color_Id, 3);
    ASSERT_TRUE(Cell(5, 5)->ObjPlaced);
    EXPECT_EQ(Cell(5, 5)->ObjPlaced->CoinData.Coin_Amount, 2);

    PieceController& first = *waiting();
    ASSERT_EQ(first.allContainers.size(), 2u);
    EXPECT_EQ(first.allContainers[0]->CoinData.Coin_Color_Id, 1);
    EXPECT_EQ(first.allContainers[0]->CoinData.Coin_Amount, 2);
    EXPECT_EQ(first.allContainers[1]->CoinData.Coin_Color_Id, 2);
    EXPECT_EQ(first.allContainers[1]->CoinData.Coin_Amount, 3);

    // Kept by reference so that its address can be compared after the shot. The piece that enters
    // play must be this very object, not a new one dealt like it.
    PieceController& second = *dealer().ShapeinHold;
    EXPECT_TRUE(tf::NearlyEqual(second.transform().localScale(), {0.3f, 0.3f, 0.3f}));
    EXPECT_TRUE(tf::NearlyEqual(second.transform().position(), content.Scene.NextHoldPos));
    EXPECT_EQ(second.allContainers[0]->CoinData.Coin_Color_Id, 4);
    EXPECT_EQ(second.allContainers[0]->CoinData.Coin_Amount, 1);

    // The scripted next piece counts off as it enters play, once; a random one follows it.
    Tap();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(waiting(), &second);
    // The count goes from 5 to 4 with the first piece and to 3 with this one. Taking the held
    // piece off both when dealt and when it enters play would give 2.
    EXPECT_EQ(gm().Puzzles_remaining, 3) << "five pieces: two dealt into play, three to come";
    ASSERT_TRUE(dealer().ShapeinHold);
    EXPECT_EQ(dealer().ShapeinHold->gameObject().name, "Single");
}

TEST_F(GameSceneTest, EveryLoadStartsFromNothing)
{
    Load();
    // A tf::Ref turns false once its object is destroyed, so it can be tested after the reload,
    // where a plain reference to the old board would dangle.
    const tf::Ref<GridManager> before(&gm());
    // A shot and a second of play give the old scene something to leave behind; two untouched
    // loads would look alike even if pieces or stacks were carried over.
    Tap();
    host.RunFor(1);
    Load();
    EXPECT_FALSE(before);
    EXPECT_EQ(gm().Puzzles_remaining, 2);
    EXPECT_TRUE(gm().All_Containers_inPlayArea.empty());
    EXPECT_EQ(engine().FindObjectsOfType<CoinSpawner>().size(), 1u);
    // One piece in play and one in hold. A higher number would mean that pieces of the first load
    // had survived.
    EXPECT_EQ(engine().FindObjectsOfType<PieceController>().size(), 2u);
}

TEST_F(GameSceneTest, TheShippedContentGivesAPlayableScene)
{
    std::vector<ContentError> errors;
    // Replaces the fixture's content for the rest of the test, so both loads and the shape checks
    // below use the shipped data.
    ASSERT_TRUE(ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) << errors.size() << " faults";
    for (bool tutorialDone : {true, false}) {
        SCOPED_TRACE(tutorialDone ? "level 1" : "tutorial");
        Load(tutorialDone);
        host.Step(); // the waiting piece aims from the frame after the deal
        ASSERT_NE(waiting(), nullptr);
        // Fetched anew in each pass, because the next Load destroys the piece along with its
        // scene.
        PieceController& piece = *waiting();
        ASSERT_TRUE(piece.CenterObject);
        ASSERT_TRUE(piece.CenterObject->TargetCellColumn) << "the play slot stands in front of a column";
        Tap();
        ASSERT_TRUE(piece.isShot());
        // Being shot is not enough: the next piece must also become ready to pick up, which shows
        // that play goes on after the first shot.
        ASSERT_TRUE(RunUntilWaiting());
    }
    // Every shape, at both ends of its drag range, has a board column for each of its columns.
    for (const PieceShape& shape : content.Game.AllShapesUsed) {
        SCOPED_TRACE(shape.name);
        // Built straight from the template and not dealt, so every shape is covered whatever the
        // random deal would pick. It uses the board of the last scene loaded.
        tf::GameObject* obj = tf::Instantiate(PieceTemplate::Make(shape, gm().ContainerPrefab, {}, &gm()));
        const PieceController& made = *obj->GetComponent<PieceController>();
        // Gives the index of the column whose centre lies nearest to x. The huge starting distance
        // lets the first column be taken, and the strict comparison keeps the lower index on a
        // tie.
        const auto column = [&](float x) {
            float best = 1e9f;
            int found = -1;
            for (int c = 0; c < content.Scene.Column; ++c)
                if (std::fabs(ColumnX(c) - x) < best) {
                    best = std::fabs(ColumnX(c) - x);
                    found = c;
                }
            return found;
        };
        // The range belongs to the middle column, so a shape with a col_1 may go no further left
        // than column 1, leaving column 0 for its side.
        EXPECT_GE(column(made.MinMaxValue.x), made.col_1.empty() ? 0 : 1);
        // The same on the right. With 6 columns, a shape that has a col_3 must stop at 6 - 1 - 1 =
        // 4, so that its side stands over column 5; without one it may reach 5.
        EXPECT_LE(column(made.MinMaxValue.y), content.Scene.Column - 1 - (made.col_3.empty() ? 0 : 1));
    }
}

} // namespace
} // namespace tenfold
