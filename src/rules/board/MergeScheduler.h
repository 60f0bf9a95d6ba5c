// The merge scheduler: the board scan, the groups waiting and running, the stacks completing, and
// packing the columns. It alone writes those lists; stacks and coins report to it ("this stack
// is completing", "this group landed", "forget this stack") instead of editing them.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tenfold {

class CellBase;
class Container;
class GridManager;
struct PossibleListData;

class MergeScheduler {
public:
    using Group = std::shared_ptr<PossibleListData>;

    explicit MergeScheduler(GridManager& board) : gm_(board) {}

    // ---- What it holds (read-only outside) ----
    // Groups found by the last scan, waiting to start.
    const std::vector<Group>& possible() const { return AllPossibleMerges; }
    // Groups started and not yet ended.
    const std::vector<Group>& running() const { return CurrentlyMerging; }
    // Stacks whose completion (with any hand-on of excess coins) is running.
    const std::vector<tf::Ref<Container>>& completing() const { return Currently_Merging_List; }
    // Set to the gift receivers by a give-away, emptied when a group starts; nothing reads it.
    const std::vector<tf::Ref<Container>>& inspected() const { return TempList_View; }
    bool packingStarting() const { return CheckingMovement; }
    bool Idle() const { return !CheckingMovement && CurrentlyMerging.empty() && Currently_Merging_List.empty(); }

    // ---- The scan and the groups ----
    // Records every group of touching stacks of one colour (seeds idle and at rest), then starts
    // those of three or more.
    void CheckForpossibleMerge();
    // Starts the recorded groups of three or more. Starting one removes it from the list, so the
    // group moving into its index is passed over until a later scan records the board afresh.
    void checkForTransfer();
    void CheckForTransfer();
    void CallTransfer(const Group& P);
    // Packs the columns once no stack is exchanging coins or completing, then scans.
    void BoardReset_And_Check_For_Merge();
    // Scans once no stack is exchanging coins or completing, without packing.
    void RescanWhenSettled();
    void MoveItemsinColumn(int columnid);
    // The index of the first value greater than the one at index 0 (0 when none is): not the
    // index of the largest. Throws std::invalid_argument("The list is empty or null.") on an empty
    // list.
    static int GetMaxIndex(const std::vector<int>& values);
    void GetContainersListFromPlayArea(std::vector<tf::Ref<Container>>& conList) const;
    bool CheckForExistence(const std::vector<tf::Ref<Container>>& list) const;
    // The stack is the top of the chain of a started group: its coins gather there.
    bool IsRunningChainTop(const Container* c) const;

    // ---- Reports from stacks and coins ----
    // The stack completes (ten or more): listed once, unless it has been emptied.
    void Completing(Container* stack);
    // Its completion is over (or it left the board).
    void CompletionEnded(Container* stack);
    // The stack left the board: it leaves every recorded group.
    void ForgetStack(Container* stack);
    // The last coin of a final transfer of P settled on `top`: the first such report ends P
    // (false for a later one, which must leave `top` alone), and a top of ten or more completes.
    bool GroupLanded(const Group& P, Container* top);
    // Records groups as a scan would (replacing what the last scan recorded), and marks a group as
    // started or ended: for tests and tools that stage a board by hand.
    void Record(std::vector<Group> groups) { AllPossibleMerges = std::move(groups); }
    void MarkStarted(const Group& P) { CurrentlyMerging.push_back(P); }
    void EndGroup(const Group& P);
    // A packing being started lasts no time at all; tests hold that moment to look at it.
    void HoldPackingStart(bool on) { CheckingMovement = on; }
    // The gift receivers of a give-away, for inspection.
    void Inspect(std::vector<tf::Ref<Container>> receivers) { TempList_View = std::move(receivers); }
    void ClearMergeFlag() { checkMerge = false; }

private:
    friend class GridManager; // its references under the established names

    tf::Routine StartTransferSequence(std::vector<tf::Ref<Container>> TempList, Group P);
    // Ends a started group whose chain run brought no coins to its top stack: its stacks are
    // released and the highest one left is tested as a final stack would be.
    void EndGroupWithoutLanding(const std::vector<tf::Ref<Container>>& chain, const Group& P);
    tf::Routine MoveAllContainersInPlayArea();
    tf::Routine ScanWhenSettled();

    GridManager& gm_;
    std::vector<Group> AllPossibleMerges;
    std::vector<Group> CurrentlyMerging;
    std::vector<tf::Ref<Container>> Currently_Merging_List;
    std::vector<tf::Ref<Container>> TempList_View;
    // A scan's working lists, kept between scans so that a scan of a still board allocates
    // nothing; a scan started inside another finds them taken and makes its own.
    std::vector<tf::Ref<Container>> scanCandidates_;
    std::vector<tf::Ref<Container>> scanGroup_;
    // Groups of the last scan that nothing else held any more (no merge started from them): the
    // next scan records into them.
    std::vector<Group> spareGroups_;
    std::vector<tf::Ref<CellBase>> columnCopy_;
    // Set only while the packing routine is being started: a packing asked for from inside its
    // own first step does not start a second one.
    bool CheckingMovement = false;
    // Only ever cleared; nothing reads it.
    bool checkMerge = false;
};

} // namespace tenfold
