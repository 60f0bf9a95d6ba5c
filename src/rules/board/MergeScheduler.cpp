#include "rules/board/MergeScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/RefList.h"
#include "platform/services/Log.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/board/RowData.h"
#include "rules/stacks/Container.h"
#include "rules/stacks/PossibleListData.h"

namespace tenfold {

void MergeScheduler::CheckForpossibleMerge()
{
    for (Group& g : AllPossibleMerges)
        if (g && g.use_count() == 1) spareGroups_.push_back(std::move(g));
    AllPossibleMerges.clear();
    std::vector<tf::Ref<Container>> candidates = std::move(scanCandidates_);
    std::vector<tf::Ref<Container>> found = std::move(scanGroup_);
    candidates.clear();
    GetContainersListFromPlayArea(candidates);
    for (const tf::Ref<Container>& ref : candidates) {
        Container* c = ref.get();
        if (!c || c->isEmpty || c->Travelling() || c->is_InSorting || c->is_Sorting || c->isMerging) continue;
        found.clear();
        c->CheckNeighbours(found);
        // Only a group that is recorded is made.
        if (found.empty() || !CheckForExistence(found)) continue;
        Group group;
        if (spareGroups_.empty()) {
            group = std::make_shared<PossibleListData>();
        } else {
            group = std::move(spareGroups_.back());
            spareGroups_.pop_back();
            group->transfersRunning = 0;
            group->finalLandings = 0;
            group->chain.clear();
        }
        group->P_Con_List.assign(found.begin(), found.end());
        AllPossibleMerges.push_back(std::move(group));
    }
    // Handed back before the groups start: starting one may scan again.
    candidates.clear();
    found.clear();
    scanCandidates_ = std::move(candidates);
    scanGroup_ = std::move(found);
    checkForTransfer();
}

void MergeScheduler::checkForTransfer()
{
    // Starting a group removes it from the list, so the group moving into its index is passed
    // over until a later scan records the board afresh.
    for (size_t i = 0; i < AllPossibleMerges.size(); ++i) {
        const std::shared_ptr<PossibleListData> P = AllPossibleMerges[i];
        if (P && P->P_Con_List.size() > 2) CallTransfer(P);
    }
}

void MergeScheduler::CheckForTransfer()
{
    checkMerge = false;
    CheckForpossibleMerge();
}

void MergeScheduler::CallTransfer(const std::shared_ptr<PossibleListData>& P)
{
    CurrentlyMerging.push_back(P);
    const std::vector<tf::Ref<Container>> members = P->P_Con_List;
    std::vector<int> chainLengths;
    for (const tf::Ref<Container>& c : members) chainLengths.push_back(c ? c->checkOnlyUpperSideWithoutList() : 0);
    int rootIndex = 0;
    try {
        rootIndex = GetMaxIndex(chainLengths);
    } catch (const std::invalid_argument& e) {
        // Only a group with no stacks gets here, which a scan never starts. The start is
        // abandoned without leaving the group marked as running, which would hold the deal up.
        tf::GameLog().Error(e.what());
        CurrentlyMerging.erase(std::remove(CurrentlyMerging.begin(), CurrentlyMerging.end(), P),
                               CurrentlyMerging.end());
        return;
    }
    Container* root = members[static_cast<size_t>(rootIndex)].get();
    if (!root) {
        CurrentlyMerging.erase(std::remove(CurrentlyMerging.begin(), CurrentlyMerging.end(), P),
                               CurrentlyMerging.end());
        return;
    }
    std::vector<tf::Ref<Container>> chain;
    root->checkOnlyUpperSide(chain);
    TempList_View.clear();
    for (const tf::Ref<Container>& c : chain)
        if (c) c->is_InSorting = true;
    for (const tf::Ref<Container>& c : chain)
        if (c) c->LoadAllNeighbours(chain);
    AllPossibleMerges.erase(std::remove(AllPossibleMerges.begin(), AllPossibleMerges.end(), P),
                            AllPossibleMerges.end());
    P->chain = chain;
    gm_.StartRoutine(StartTransferSequence(chain, P));
}

tf::Routine MergeScheduler::StartTransferSequence(std::vector<tf::Ref<Container>> TempList,
                                                  std::shared_ptr<PossibleListData> P)
{
    PossibleListData* const group = P.get();
    const tf::Ref<Container> Final = TempList.empty() ? tf::Ref<Container>() : TempList.back();
    // The references live at function scope and the loop has no early exits: locals scoped to a
    // loop body that spans a wait are destroyed twice by this compiler's coroutines.
    tf::Ref<Container> current;
    tf::Ref<Container> target;
    tf::Routine transfer;
    for (size_t i = 0; i < TempList.size(); ++i) {
        current = TempList[i];
        target = i + 1 < TempList.size() ? TempList[i + 1] : tf::Ref<Container>();
        if (current && !current->CheckNeighBourStatus())
            current->SortInternal(i + 1 == TempList.size(), Final.get(), P);
        co_await tf::Until([&current] { return !current || current->CheckNeighBourStatus(); });
        // A stack gone meanwhile is skipped: its transfer is left out.
        if (current && target && !target->isEmpty && !current->isMerging && !target->isMerging) {
            co_await tf::Until([&current, &target] {
                if (!current || !target) return true;
                return current->CheckNeighBourStatus() && !current->is_Sorting && !current->is_Internal_Sorting &&
                       !target->is_Sorting && !target->Travelling() && !current->Travelling();
            });
            // Awaited until its coins are launched: the next step's waits must see the stacks
            // marked, or a transfer into the target could begin first and refuse this one.
            if (current && target && !target->isEmpty) {
                transfer = current->ActivateTransfer(target, i + 2 == TempList.size(), Final, P);
                co_await transfer;
            }
        }
    }
    // A final landing ends the group through its settle test. A run that ends without one (a
    // step skipped or refused, a stack gone) ends the group here, or it would run for ever.
    if (!group) co_return;
    co_await tf::Until([group] { return group->transfersRunning <= 0; });
    if (group->finalLandings > 0) co_return;
    EndGroupWithoutLanding(TempList, P);
}

void MergeScheduler::EndGroupWithoutLanding(const std::vector<tf::Ref<Container>>& chain,
                                            const std::shared_ptr<PossibleListData>& P)
{
    EndGroup(P);
    // Whatever still holds coins leaves the tree and is free to merge again.
    const std::vector<tf::Ref<Container>>* const lists[] = {&chain, &P->P_Con_List};
    for (const std::vector<tf::Ref<Container>>* list : lists)
        for (const tf::Ref<Container>& ref : *list)
            if (Container* c = ref.get(); c && !c->isEmpty && !c->isMerging && c->is_InSorting) c->ReleaseFromMerge();
    Container* top = nullptr;
    for (size_t k = chain.size(); k-- > 0 && !top;)
        if (Container* c = chain[k].get(); c && !c->isEmpty) top = c;
    if (!top) {
        BoardReset_And_Check_For_Merge();
        return;
    }
    top->SetCoinText();
    // As after a final landing: ten or more completes, fewer packs the board and scans again.
    if (top->CoinData.Coin_Amount >= 10) Completing(top);
    top->CheckMerge();
}

int MergeScheduler::GetMaxIndex(const std::vector<int>& values)
{
    if (values.empty()) throw std::invalid_argument("The list is empty or null.");
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[0]) return static_cast<int>(i);
    return 0;
}

void MergeScheduler::GetContainersListFromPlayArea(std::vector<tf::Ref<Container>>& conList) const
{
    for (const RowData& row : gm_.AllRows) {
        for (size_t k = row.allCellsin_Row.size(); k-- > 0;) {
            const CellBase* cell = row.allCellsin_Row[k].get();
            if (!cell || !cell->itemAdded) continue;
            Container* c = cell->ObjPlaced.get();
            if (!c || c->Travelling() || c->is_Sorting || c->is_InSorting || tf::Contains(conList, c)) continue;
            conList.emplace_back(c);
        }
    }
}

bool MergeScheduler::CheckForExistence(const std::vector<tf::Ref<Container>>& list) const
{
    for (const tf::Ref<Container>& c : list)
        for (const std::shared_ptr<PossibleListData>& group : AllPossibleMerges)
            if (group && c && tf::Contains(group->P_Con_List, c.get())) return false;
    return true;
}

bool MergeScheduler::IsRunningChainTop(const Container* c) const
{
    for (const Group& group : CurrentlyMerging)
        if (group && !group->chain.empty() && group->chain.back() == c) return true;
    return false;
}

void MergeScheduler::BoardReset_And_Check_For_Merge()
{
    if (CheckingMovement) return;
    CheckingMovement = true;
    gm_.StartRoutine(MoveAllContainersInPlayArea());
    CheckingMovement = false;
}

tf::Routine MergeScheduler::MoveAllContainersInPlayArea()
{
    co_await tf::Until([this] { return gm_.CheckallContainerStatus(); });
    for (ColumnData& column : gm_.Allcolumns) {
        for (size_t p = column.allCellsinColumn.size(); p-- > 0;) {
            CellBase* cell = column.allCellsinColumn[p].get();
            if (!cell) continue;
            Container* c = cell->ObjPlaced.get();
            if (c && !c->isEmpty) c->Move_IN_Column();
        }
    }
    co_await tf::Until([this] { return gm_.CheckallContainerStatus(); });
    checkMerge = false;
    CheckForpossibleMerge();
}

void MergeScheduler::RescanWhenSettled() { gm_.StartRoutine(ScanWhenSettled()); }

tf::Routine MergeScheduler::ScanWhenSettled()
{
    co_await tf::Until([this] { return gm_.CheckallContainerStatus(); });
    CheckForpossibleMerge();
}

void MergeScheduler::MoveItemsinColumn(int columnid)
{
    if (columnid < 0 || static_cast<size_t>(columnid) >= gm_.Allcolumns.size()) return;
    // A copy: moving a stack up may pull a waiting stack into the column's cells. Made in a list
    // kept for it (a move started inside another makes its own).
    std::vector<tf::Ref<CellBase>> cells = std::move(columnCopy_);
    const auto& column = gm_.Allcolumns[static_cast<size_t>(columnid)].allCellsinColumn;
    cells.assign(column.begin(), column.end());
    for (size_t p = cells.size(); p-- > 0;) {
        CellBase* cell = cells[p].get();
        if (!cell) continue;
        if (Container* c = cell->ObjPlaced.get()) c->Move_Up_In_Column();
    }
    cells.clear();
    columnCopy_ = std::move(cells);
}

void MergeScheduler::Completing(Container* stack)
{
    if (stack && !stack->isEmpty && !tf::Contains(Currently_Merging_List, stack))
        Currently_Merging_List.emplace_back(stack);
}

void MergeScheduler::CompletionEnded(Container* stack)
{
    Currently_Merging_List.erase(std::remove(Currently_Merging_List.begin(), Currently_Merging_List.end(), stack),
                                 Currently_Merging_List.end());
}

void MergeScheduler::ForgetStack(Container* stack)
{
    for (const Group& group : AllPossibleMerges) {
        if (!group) continue;
        auto& list = group->P_Con_List;
        list.erase(std::remove(list.begin(), list.end(), stack), list.end());
    }
}

void MergeScheduler::EndGroup(const Group& P)
{
    CurrentlyMerging.erase(std::remove(CurrentlyMerging.begin(), CurrentlyMerging.end(), P), CurrentlyMerging.end());
}

bool MergeScheduler::GroupLanded(const Group& P, Container* top)
{
    // A group's merge ends once: a later settle test of the same group would clear the mark of a
    // stack that a scan has taken into a new group since the first one.
    if (P && std::find(CurrentlyMerging.begin(), CurrentlyMerging.end(), P) == CurrentlyMerging.end()) return false;
    top->is_InSorting = false;
    EndGroup(P);
    if (top->CoinData.Coin_Amount >= 10) Completing(top);
    return true;
}

} // namespace tenfold
