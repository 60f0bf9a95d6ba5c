// A cell's occupancy: placing and freeing stacks, handing the cell to the first waiting stack,
// cleaning it, and the landing ring.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// Follows a cell as stacks are added, removed, queued and cleaned away. Occupancy gathers the
// claim, the item flag and the placed stack into one value, and ExpectOccupancy compares them one
// by one, so a failure shows which part is off and on which cell. Changes to occupancy are checked
// straight after the call, while destruction and the ring need a host step before they can be
// seen.
struct Occupancy {
    bool locked, added;
    const Container* placed;
};

Occupancy Of(const CellBase& c) { return {c.isPosLocked, c.itemAdded, c.ObjPlaced.get()}; }

void ExpectOccupancy(const CellBase& c, Occupancy want)
{
    const Occupancy got = Of(c);
    EXPECT_EQ(got.locked, want.locked) << c.gameObject().name;
    EXPECT_EQ(got.added, want.added) << c.gameObject().name;
    EXPECT_EQ(got.placed, want.placed) << c.gameObject().name;
}

TEST(CellOccupancy, AddAndRemoveMoveBetweenFreeClaimedAndHolding)
{
    BoardFixture f;
    CellBase* cell = f.Cell(2, 2);
    Container* stack = f.Loose(2, 1, 1);
    ExpectOccupancy(*cell, {false, false, nullptr});

    cell->isPosLocked = true; // claimed by a search
    cell->AddItem(stack);
    ExpectOccupancy(*cell, {true, true, stack});

    // Removing clears the claim too, which is why the next AddItem leaves the cell holding a stack
    // but unclaimed.
    cell->RemoveItem();
    ExpectOccupancy(*cell, {false, false, nullptr});

    // AddItem leaves the claim as it was.
    cell->AddItem(stack);
    ExpectOccupancy(*cell, {false, true, stack});
}

TEST(CellOccupancy, SourceCellsNeverHoldAStack)
{
    BoardFixture f;
    CellBase* source = f.gm->All_Source_Tiles[3].get();
    Container* stack = f.Loose(3, 1, 1);
    source->AddItem(stack);
    ExpectOccupancy(*source, {false, false, nullptr});
    // Both flags are set by hand to give RemoveItem something to clear; that they stay true shows
    // it leaves a source cell alone.
    source->isPosLocked = true;
    source->itemAdded = true;
    source->RemoveItem();
    EXPECT_TRUE(source->isPosLocked);
    EXPECT_TRUE(source->itemAdded);
}

TEST(CellOccupancy, FreeingACellHandsItToTheFirstWaitingStack)
{
    BoardFixture f;
    CellBase* entry = f.Cell(1, 0);
    Container* resident = f.Place(1, 0, 1, 2);
    Container* first = f.Loose(1, 2, 1);
    Container* second = f.Loose(1, 3, 1);
    // Both start outside the grid, so the checks can tell that only the stack taken from the queue
    // is let in.
    first->isOutofGrid = true;
    second->isOutofGrid = true;
    entry->NextInWaiting = {first, second};

    // Freeing and handing over happen in this one call: the cell ends up claimed again, now for
    // the first in the queue.
    entry->RemoveItem();

    ExpectOccupancy(*entry, {true, true, first});
    EXPECT_FALSE(first->isOutofGrid);
    EXPECT_TRUE(first->MovetowardsTargetCell);
    EXPECT_EQ(first->CurrentCellbase, entry);
    EXPECT_EQ(first->FinalTargetPosCellbase, entry);
    // No frame has run, so this checks the target the stack was given, not its arrival.
    EXPECT_TRUE(tf::NearlyEqual(first->Target_Grid_MovePos, entry->transform().position()));
    ASSERT_EQ(entry->NextInWaiting.size(), 1u);
    EXPECT_EQ(entry->NextInWaiting[0], second);
    EXPECT_TRUE(second->isOutofGrid);
    (void)resident;
}

TEST(CellOccupancy, AWaitingStackThatHasGoneIsPassedOver)
{
    BoardFixture f;
    CellBase* entry = f.Cell(1, 0);
    f.Place(1, 0, 1, 2);
    Container* gone = f.Loose(1, 2, 1);
    Container* next = f.Loose(1, 3, 1);
    entry->NextInWaiting = {gone, next};
    tf::Destroy(&gone->gameObject());
    // Destruction takes effect at the end of the frame. After the step the queue still has two
    // entries, the first of them dead.
    f.host.Step();

    entry->RemoveItem();

    ExpectOccupancy(*entry, {true, true, next});
    EXPECT_TRUE(entry->NextInWaiting.empty());
}

TEST(CellOccupancy, CleaningDestroysTheStackAndEveryWaitingStack)
{
    BoardFixture f;
    CellBase* entry = f.Cell(1, 0);
    Container* resident = f.Place(1, 0, 1, 2);
    Container* a = f.Loose(1, 2, 1);
    Container* b = f.Loose(1, 3, 1);
    f.gm->All_Containers_inPlayArea.emplace_back(a);
    f.gm->All_Containers_inPlayArea.emplace_back(b);
    entry->NextInWaiting = {a, b};
    // These references turn empty when their objects are destroyed, so they can be tested
    // afterwards where plain pointers would dangle.
    const tf::Ref<Container> refs[] = {resident, a, b};

    entry->CleanUpCell();

    ExpectOccupancy(*entry, {false, false, nullptr});
    EXPECT_TRUE(entry->NextInWaiting.empty());
    EXPECT_TRUE(f.gm->All_Containers_inPlayArea.empty());
    f.host.Step();
    for (const auto& r : refs) EXPECT_FALSE(r) << "destroyed at the end of the frame";
}

TEST(CellOccupancy, TheRingShowsOnlyOnAFreeCellThatIsAskedFor)
{
    BoardFixture f;
    CellBase* open = f.Cell(0, 5);
    CellBase* taken = f.Cell(1, 5);
    f.Place(1, 5, 1, 1);
    open->SetIndicator(true);
    taken->SetIndicator(true);
    // The ring follows the request during a frame, so a step is needed before looking at it.
    f.host.Step();
    EXPECT_TRUE(open->RingEffect->activeSelf());
    EXPECT_FALSE(taken->RingEffect->activeSelf());
    EXPECT_FALSE(taken->showIndicator) << "a taken cell drops the request";

    // A claim without a stack is enough to hide the ring and drop the request.
    open->isPosLocked = true;
    f.host.Step();
    EXPECT_FALSE(open->RingEffect->activeSelf());
    EXPECT_FALSE(open->showIndicator);
}

TEST(CellOccupancy, EmptyNeighbourIsTheFirstOfTheEightWithoutAStack)
{
    BoardFixture f;
    CellBase* centre = f.Cell(2, 2);
    EXPECT_EQ(centre->GetEmptyinNeighbours(), f.Cell(1, 2));
    f.Place(1, 2, 1, 1);
    f.Place(3, 2, 1, 1);
    // With (1, 2) and (3, 2) taken, (2, 3) comes ahead of the five other free neighbours.
    EXPECT_EQ(centre->GetEmptyinNeighbours(), f.Cell(2, 3));
    CellBase* corner = f.Cell(0, 0);
    f.Place(1, 0, 1, 1);
    f.Place(0, 1, 1, 1);
    // A corner has only three neighbours on the board, and this fills the last of them.
    f.Place(1, 1, 1, 1);
    EXPECT_EQ(corner->GetEmptyinNeighbours(), nullptr);
}

} // namespace
} // namespace tenfold::boardtest
