// Keeping a local sort after a post or a refresh: the changed record is searched for by halves in
// the order (passing over itself) and its map entry moved to where the order wants it.
#include <algorithm>

#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/rtl/scope_exit.h"

void TFIBCustomDataSet::MoveRecord(int from, int to) {
    to = std::max(to, 1);
    if (to > d_->fetchedCount_) {
        TSteps::FetchToEnd(*this);
        to = std::min(to, d_->fetchedCount_);
    }
    d_->cache_->MoveRecord(TSteps::CacheIndex(*this, from - 1), TSteps::CacheIndex(*this, to - 1));
    Resync({});
}

void TFIBCustomDataSet::ResortCurrentRecord() {
    if (!d_->options_.Contains(poKeepSorting) || !IsSorted()) {
        TSteps::ClearSortInfo(*this);
        return;
    }
    TRecordBuffer active = ActiveBuffer();
    if (active == nullptr)
        return;
    // A new record is not yet a current one: its number comes from its buffer.
    const int recNo = RecordIndexOf(active) + 1;
    if (State() != dsBrowse)
        SetState(dsBrowse);
    if (recNo <= 0)
        return;
    const bool visibleRecno = d_->options_.Contains(poVisibleRecno);
    const bool wasFiltered = Filtered();
    BeginInternalUpdate();
    d_->options_.Exclude(poVisibleRecno);
    d_->resortingRecNo_ = recNo;
    TScopeExit finish([&] {
        EndInternalUpdate();
        d_->resortingRecNo_ = -1;
        if (visibleRecno)
            d_->options_.Include(poVisibleRecno);
        if (wasFiltered)
            SetFiltered(true);
    });
    if (wasFiltered) {
        SetFiltered(false);
        First();
        SetRecNo(recNo);
    }
    const std::string names = SortFieldNames();
    TSteps::LocateInSortOrder(*this, names, FieldValues(names), {eloInSortedDS, eloNearest});
    const int found = GetRecNo();
    const int target = recNo >= found || Eof() ? found : found - 1;
    if (target != recNo)
        MoveRecord(recNo, target);
    // The moved record stays in the row of the window it was shown in.
    d_->currentIndex_ = target - 1;
    Resync({});
    SkipResyncAfterPost();
    finish.UndoNow();
}
