// Stacks in their columns: aiming, travelling to the landing cell, waiting outside a full
// column and entering when a cell frees, and packing against the far end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// Drives stacks on a six by six board and checks first what they claim, then where they end up.
// Place sets a stack on a cell, Fire shoots one into a column, and Loose makes one that still has
// to aim. A claim is made at once while the flight takes frames, so tests compare cells and flags
// right after a call and positions after RunUntilStill. Rows reads the claimed rows, ExpectAt
// compares positions, and Sparks finds the arrival effects by object name.
std::vector<tf::ParticleEffect*> Sparks(BoardFixture& f)
{
    std::vector<tf::ParticleEffect*> out;
    for (tf::ParticleEffect* p : f.engine().FindObjectsOfType<tf::ParticleEffect>())
        if (p->gameObject().name == "SparkEffect") out.push_back(p);
    return out;
}

// The row of the cell each listed stack stands on, or -1.
std::vector<int> Rows(const std::vector<Container*>& stacks)
{
    std::vector<int> out;
    for (const Container* s : stacks) out.push_back(s->CurrentCellbase ? s->CurrentCellbase->_cellCoordinates.y : -1);
    return out;
}

// Compares positions, not registration: a stack is registered on its cell while still on its way,
// so a correct row does not prove that it has arrived.
void ExpectAt(const Container& stack, const CellBase& cell)
{
    EXPECT_TRUE(tf::NearlyEqual(stack.transform().position(), cell.transform().position()))
        << stack.gameObject().name << " not at " << cell.gameObject().name;
}

TEST(ColumnMovement, AShotStackClaimsTheFarEndAtOnceAndTravelsThereAtMoveSpeed)
{
    BoardFixture f;
    Container* stack = f.Fire(3, 1, 2);
    CellBase* farEnd = f.Cell(3, 5);

    // Read before the flight is run. The early claim is what makes a following shot into the same
    // column pick the next cell.
    EXPECT_EQ(farEnd->ObjPlaced, stack) << "registered when sent, not on arrival";
    EXPECT_TRUE(farEnd->isPosLocked);
    EXPECT_TRUE(farEnd->itemAdded);
    EXPECT_EQ(stack->CurrentCellbase, farEnd);
    EXPECT_EQ(stack->FinalTargetPosCellbase, farEnd);
    EXPECT_EQ(stack->TargetCellColumn, f.Cell(3, 0)) << "the ray meets the column's entry cell first";
    EXPECT_EQ(stack->transform().parent(), f.gm->Container_Holder);
    EXPECT_TRUE(stack->MovetowardsTargetCell);
    // Marks the first flight into the column; it is cleared on arrival, and later moves up the
    // column make no sparks.
    EXPECT_TRUE(stack->is_First_toColumn);
    EXPECT_TRUE(stack->TrailEffect->activeSelf());

    const float step = f.gm->GameData.MoveSpeed * BoardFixture::kDt;
    tf::Vec3 last = stack->transform().position();
    int frames = 0;
    // The cap of 600 frames ends the loop with a failure instead of a hang if the stack does not
    // arrive.
    while (stack->MovetowardsTargetCell && frames < 600) {
        f.host.Step();
        ++frames;
        const float moved = tf::Distance(stack->transform().position(), last);
        // No frame may move further than one step. The exact length is asked for only while more
        // than a step is left, since the last move is cut to the remaining distance.
        EXPECT_LE(moved, step + 1e-4f) << "frame " << frames;
        const float left = tf::Distance(stack->transform().position(), farEnd->transform().position());
        if (stack->MovetowardsTargetCell && left > step) {
            EXPECT_NEAR(moved, step, 1e-4f) << "frame " << frames;
        }
        last = stack->transform().position();
    }
    // The flight is 7.2 units long, and dividing by the step gives the expected frames. Two frames
    // of slack cover the shortened last move and rounding.
    const float distance = 5.6f + 1.6f;
    EXPECT_NEAR(frames, distance / step, 2.0f);
    ExpectAt(*stack, *farEnd);
    EXPECT_FALSE(stack->MovetowardsTargetCell);
    EXPECT_FALSE(stack->is_First_toColumn);
    EXPECT_FALSE(stack->FinalTargetPosCellbase);
    EXPECT_FALSE(stack->TrailEffect->activeSelf());
}

TEST(ColumnMovement, TheFirstArrivalSparksInTheTopCoinsColourAndPunchesTheCoins)
{
    BoardFixture f;
    // Holds the far end so that the shot lands on row 4 and has a cell to move up to later.
    // Colours 3 and 2 differ, so the two do not merge.
    Container* blocker = f.Place(1, 5, 3, 1);
    Container* stack = f.Fire(1, 2, 2);
    ASSERT_TRUE(f.RunUntilStill());
    auto sparks = Sparks(f);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_TRUE(sparks[0]->playing);
    EXPECT_EQ(sparks[0]->startColor.name, "coin-2");
    // The last coin in the list is the top one, and the effect sits half a unit beyond it along z.
    const tf::Vec3 top = stack->CoinsList.back()->transform().position();
    EXPECT_TRUE(tf::NearlyEqual(sparks[0]->transform().position(), top + tf::Vec3{0, 0, 0.5f}));
    // The punch changes the scale from the next frame on, so one step is enough to see it.
    f.host.Step();
    EXPECT_FALSE(tf::NearlyEqual(stack->CoinsList[0]->transform().localScale(), tf::Vec3::One()))
        << "the coins punch on arrival";

    // Moving up later makes no sparks.
    BoardFixture::Empty(*blocker);
    // The move is asked for by hand, and it starts at once because row 5 has just been freed.
    stack->Move_Up_In_Column();
    EXPECT_TRUE(stack->MovetowardsTargetCell);
    // Long enough both for the one-cell move and for the first sparks to reach the end of their 2
    // s.
    f.host.RunFor(2.1);
    ExpectAt(*stack, *f.Cell(1, 5));
    EXPECT_TRUE(Sparks(f).empty()) << "the first sparks went after 2 s and no new ones came";
    EXPECT_TRUE(tf::NearlyEqual(stack->CoinsList[0]->transform().localScale(), tf::Vec3::One()));
}

TEST(ColumnMovement, StacksFiredIntoOneColumnStackUpFromTheFarEnd)
{
    BoardFixture f;
    f.Place(4, 5, 3, 1);
    Container* a = f.Fire(4, 1, 1);
    Container* b = f.Fire(4, 2, 1);
    // Row 5 is taken, so a claims row 4 and b, finding that claimed too, gets row 3.
    EXPECT_EQ(Rows({a, b}), (std::vector<int>{4, 3}));
    ASSERT_TRUE(f.RunUntilStill());
    ExpectAt(*a, *f.Cell(4, 4));
    ExpectAt(*b, *f.Cell(4, 3));
}

TEST(ColumnMovement, AStackShotIntoAFullColumnWaitsOutsideUntilTheEntryCellFrees)
{
    BoardFixture f;
    std::vector<Container*> column;
    for (int y = 0; y < 6; ++y) column.push_back(f.Place(2, y, 1 + y % 2, 1)); // no merge group
    CellBase* entry = f.Cell(2, 0);

    // Colour 2 differs from the colour 1 on the entry cell, so the waiting stack has no match next
    // to it.
    Container* late = f.Fire(2, 2, 3);
    EXPECT_TRUE(late->isOutofGrid);
    ASSERT_EQ(entry->NextInWaiting.size(), 1u);
    EXPECT_EQ(entry->NextInWaiting[0], late);
    // A waiting stack points at the entry cell although the cell points at another stack.
    // CurrentCellbase alone therefore does not prove that a stack stands on the board; isOutofGrid
    // tells the two apart.
    EXPECT_EQ(late->CurrentCellbase, entry);
    EXPECT_EQ(entry->ObjPlaced, column[0]) << "the waiting stack does not take the cell";
    // The waiting place is 1.4 units in front of the entry cell, on the side away from the board.
    const tf::Vec3 waitingSpot = entry->transform().position() - tf::Vec3{0, 0, 1.4f};
    EXPECT_TRUE(tf::NearlyEqual(late->Target_Grid_MovePos, waitingSpot));

    ASSERT_TRUE(f.RunUntilStill());
    EXPECT_TRUE(tf::NearlyEqual(late->transform().position(), waitingSpot));
    EXPECT_EQ(Sparks(f).size(), 1u) << "the first flight sparks even when it ends outside";
    EXPECT_TRUE(late->isOutofGrid);
    // A further second changes nothing: waiting does not time out while the entry cell is held.
    f.host.RunFor(1);
    EXPECT_TRUE(tf::NearlyEqual(late->transform().position(), waitingSpot));

    // Freeing the entry cell admits the stack within this call. The cell is claimed, the queue
    // emptied and the flag cleared before the stack has moved, so the checks below come before the
    // run.
    BoardFixture::Empty(*column[0]);
    EXPECT_EQ(entry->ObjPlaced, late);
    EXPECT_TRUE(entry->isPosLocked);
    EXPECT_FALSE(late->isOutofGrid);
    EXPECT_TRUE(entry->NextInWaiting.empty());
    ASSERT_TRUE(f.RunUntilStill());
    ExpectAt(*late, *entry);
}

TEST(ColumnMovement, AnEmptiedWaitingStackLeavesTheQueueAndTheEntryCellAlone)
{
    BoardFixture f;
    std::vector<Container*> column;
    for (int y = 0; y < 6; ++y) column.push_back(f.Place(2, y, 1 + y % 2, 1)); // no merge group
    CellBase* entry = f.Cell(2, 0);
    Container* late = f.Fire(2, 2, 1);
    ASSERT_TRUE(f.RunUntilStill());

    // The waiting stack's CurrentCellbase is the entry cell, which column[0] holds. Emptying it
    // must take it off the queue without clearing that cell, or column[0] would lose its place.
    BoardFixture::Empty(*late);

    EXPECT_TRUE(late->isEmpty);
    EXPECT_EQ(entry->ObjPlaced, column[0]);
    EXPECT_TRUE(entry->isPosLocked);
    EXPECT_TRUE(entry->NextInWaiting.empty());
}

TEST(ColumnMovement, MovingUpPacksAColumnAgainstTheFarEnd)
{
    BoardFixture f;
    // Rows 5, 3 and 1 leave gaps at 4, 2 and 0, so the two lower stacks have different distances
    // to go.
    Container* top = f.Place(1, 5, 1, 1);
    Container* middle = f.Place(1, 3, 2, 1);
    Container* low = f.Place(1, 1, 3, 1);
    // Gives one coin a trail, so that the reset has something to remove.
    middle->CoinsList[0]->Spawn_Trail_Short();

    // Packing has to work from the far end down: low ends on row 3, which is free only once middle
    // has gone from 3 to 4.
    f.gm->MoveItemsinColumn(1);

    EXPECT_EQ(Rows({top, middle, low}), (std::vector<int>{5, 4, 3}));
    for (int y = 0; y < 6; ++y) {
        // Three stacks fill rows 3 to 5. Both flags must also be cleared on the rows left behind,
        // or later shots would find them taken.
        const bool holds = y >= 3;
        EXPECT_EQ(f.Cell(1, y)->itemAdded, holds) << y;
        EXPECT_EQ(f.Cell(1, y)->isPosLocked, holds) << y;
    }
    EXPECT_FALSE(middle->CoinsList[0]->TrailRenderer) << "trails are reset before moving up";
    EXPECT_FALSE(top->MovetowardsTargetCell) << "the far-end stack stays";
    ASSERT_TRUE(f.RunUntilStill());
    ExpectAt(*middle, *f.Cell(1, 4));
    ExpectAt(*low, *f.Cell(1, 3));

    // Already packed: nothing moves.
    f.gm->MoveItemsinColumn(1);
    EXPECT_TRUE(f.gm->CheckallContainerMoveStatus());
}

TEST(ColumnMovement, TheBoardResetPacksEveryColumnAndLetsAWaitingStackIn)
{
    BoardFixture f;
    std::vector<Container*> full;
    for (int y = 0; y < 6; ++y) full.push_back(f.Place(0, y, 1 + y % 2, 1)); // no merge group
    // A lone stack in another column shows that the reset reaches beyond the column that was
    // emptied.
    Container* gapped = f.Place(4, 2, 2, 1);
    // Colour 3 matches neither of the column's colours, 1 and 2, so it waits without merging.
    Container* late = f.Fire(0, 3, 1);
    ASSERT_TRUE(f.RunUntilStill());

    BoardFixture::Empty(*full[5]);
    EXPECT_TRUE(late->isOutofGrid) << "the far end freeing does not free the entry cell";

    f.gm->BoardReset_And_Check_For_Merge();
    EXPECT_FALSE(f.gm->CheckingMovement);
    // The entry cell comes free only when full[0] moves from row 0 to row 1, so the admission is
    // waited for, not read straight after the reset.
    ASSERT_TRUE(f.host.RunUntil([&] { return !late->isOutofGrid; }, 1));
    ASSERT_TRUE(f.RunUntilStill());

    // The five remaining stacks go up one row, from 4 to 5 down to 0 to 1, and the waiting one
    // takes row 0.
    EXPECT_EQ(Rows({full[4], full[3], full[2], full[1], full[0], late}), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    for (int y = 0; y < 6; ++y) ExpectAt(*f.Cell(0, y)->ObjPlaced, *f.Cell(0, y));
    EXPECT_EQ(Rows({gapped}), (std::vector<int>{5}));
    EXPECT_TRUE(f.Cell(0, 0)->NextInWaiting.empty());
    // Entering from the queue must not add a second entry to the list of stacks in play.
    EXPECT_EQ(std::count(f.gm->All_Containers_inPlayArea.begin(), f.gm->All_Containers_inPlayArea.end(), late), 1);
}

TEST(ColumnMovement, AStackInTheLastCellDoesNotMoveUp)
{
    BoardFixture f;
    Container* top = f.Place(5, 5, 1, 1);
    top->Move_Up_In_Column();
    EXPECT_FALSE(top->MovetowardsTargetCell);
    EXPECT_EQ(top->CurrentCellbase, f.Cell(5, 5));
}

TEST(ColumnMovement, DraggableStacksAndStacksWithoutATargetStayPut)
{
    BoardFixture f;
    Container* dragged = f.Fire(2, 1, 1);
    // Set after firing, so the stack already has a target and the flag alone holds it back.
    dragged->isDraggable = true;
    Container* aimless = f.Loose(4, 1, 1);
    // The opposite case: the stack is told to move but has no cell to go to. It stays, and the
    // flag is left set.
    aimless->MovetowardsTargetCell = true;
    const tf::Vec3 a = dragged->transform().position();
    const tf::Vec3 b = aimless->transform().position();
    f.host.RunFor(0.5);
    EXPECT_TRUE(tf::NearlyEqual(dragged->transform().position(), a));
    EXPECT_TRUE(tf::NearlyEqual(aimless->transform().position(), b));
    EXPECT_TRUE(aimless->MovetowardsTargetCell);
    // Clearing the flag resumes the same flight to the cell claimed at firing, with no second
    // shot.
    dragged->isDraggable = false;
    ASSERT_TRUE(f.host.RunUntil([&] { return !dragged->MovetowardsTargetCell; }, 2));
    ExpectAt(*dragged, *f.Cell(2, 5));
}

TEST(ColumnAiming, RaysSetTheTargetColumnAndThePreviewLightsTheLandingCell)
{
    BoardFixture f;
    f.Place(2, 5, 1, 1);
    Container* stack = f.Loose(2, 1, 1);

    // One call sets the entry cell as the target column and the landing cell as the final target.
    // Row 5 is taken, so the landing cell is row 4.
    stack->ShootSplRay();
    EXPECT_EQ(stack->TargetCellColumn, f.Cell(2, 0));
    EXPECT_EQ(stack->FinalTargetPosCellbase, f.Cell(2, 4));
    EXPECT_TRUE(f.Cell(2, 4)->showIndicator);
    EXPECT_FALSE(f.Cell(2, 4)->isPosLocked) << "the preview does not claim";

    // Slide to the next column: the old light goes out, the new one comes on.
    stack->transform().SetPosition(stack->transform().position() + tf::Vec3{1.1f, 0, 0});
    // The 1.1 units moved take the ray to the neighbouring column. The call must put out the old
    // cell's light as well as set the new one.
    stack->ShootSplRay();
    EXPECT_EQ(stack->TargetCellColumn, f.Cell(3, 0));
    EXPECT_FALSE(f.Cell(2, 4)->showIndicator);
    EXPECT_TRUE(f.Cell(3, 5)->showIndicator);
    // The flag is set at once, but the ring object is read after a frame has run.
    f.host.Step();
    EXPECT_TRUE(f.Cell(3, 5)->RingEffect->activeSelf());

    // Off the board: nothing is hit and the target stays.
    stack->transform().SetPosition({50, 0, -1.6f});
    stack->ShootRay();
    stack->ShootSplRay();
    EXPECT_EQ(stack->TargetCellColumn, f.Cell(3, 0));
    EXPECT_TRUE(f.Cell(3, 5)->showIndicator);
}

TEST(ColumnAiming, AHitWithoutACellClearsTheTarget)
{
    BoardFixture f;
    Container* stack = f.Loose(1, 1, 1);
    stack->ShootRay();
    ASSERT_EQ(stack->TargetCellColumn, f.Cell(1, 0));
    tf::GameObject* wall = f.engine().CreateObject("Wall");
    // The wall needs the cells' layer for the ray to meet it. It stands 0.8 units ahead, in front
    // of the entry cell, so it is the first hit.
    wall->layer = CellBase::kPlayCellLayer;
    wall->transform().SetPosition(stack->transform().position() + tf::Vec3{0, 0, 0.8f});
    wall->AddComponent<tf::BoxCollider>(tf::Vec3{}, tf::Vec3{1, 1, 0.2f});
    // A hit on something that is no cell clears the target, whereas a ray that hits nothing leaves
    // the earlier target in place.
    stack->ShootRay();
    EXPECT_FALSE(stack->TargetCellColumn);
}

TEST(ColumnMovement, FiringWithoutAColumnIsRefusedWithAMessage)
{
    BoardFixture f;
    Container* stack = f.Loose(1, 1, 1);
    // No ray has been shot, so there is no target column. The stack must stay still and log the
    // message once.
    stack->MoveToColumn();
    EXPECT_FALSE(stack->MovetowardsTargetCell);
    EXPECT_EQ(f.log().Count("Container: Container was fired without a board column"), 1);
}

} // namespace
} // namespace tenfold::boardtest
