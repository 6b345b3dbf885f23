// Taking back cached changes, re-reading one record from the server and dropping one from the cache.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird/string_list_utils.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/scope_exit.h"

void TFIBCustomDataSet::CancelUpdates() {
    auto controls = ControlsDisabledScope(*this);
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    if (d_->updatesPending_ && d_->cachedUpdates_) {
        for (int index = 0; index < d_->fetchedCount_; ++index) RevertRecordUpdate(index, false);
        d_->pendingChanges_ = 0;
        d_->updatesPending_ = false;
        d_->cache_->ClearChangeLog();
        ReapplyRecordFilter();
    }
    controls.UndoNow();
}

void TFIBCustomDataSet::RevertRecordUpdate(int index, bool reinsert) {
    if (!d_->cache_ || index < 0 || index >= d_->fetchedCount_ || !TSteps::IsCached(*this, index))
        return;
    const int n = TSteps::CacheIndex(*this, index) + 1;
    std::vector<std::byte> record(static_cast<std::size_t>(d_->recordBufferSize_));
    InitRecordBuffer(index, record.data(), false);
    TRecordBuffer buffer = record.data();
    const bool logged =
        d_->cache_->Logging() && d_->cache_->FindChangePos(d_->cache_->MapRecNo(n), false) != 0;
    // A change made under another master record stays hidden whatever its status becomes.
    const int hiding = TSteps::OfOtherMaster(*this, index) ? 0 : 1;
    // Text written through a blob field's stream goes back with the rest of the record.
    ReleaseBlobStreams(buffer, false, TARollback);
    switch (RecordStatus(buffer)) {
        case cusModified:
            d_->cache_->RestoreOldRecord(n);
            RecordImageChanged(index);
            return;
        case cusInserted:
            SetRecordStatus(buffer, cusUninserted);
            d_->hiddenCount_ += hiding;
            break;
        case cusDeleted:
            // A record edited before its delete gets its fetched values back.
            if (logged) {
                d_->cache_->RestoreOldRecord(n);
                InitRecordBuffer(index, buffer, false);
            }
            SetRecordStatus(buffer, cusUnmodified);
            d_->hiddenCount_ -= hiding;
            break;
        case cusUninserted:
            if (!reinsert)
                return;
            SetRecordStatus(buffer, cusInserted);
            d_->hiddenCount_ -= hiding;
            d_->pendingChanges_ += 2;
            break;
        default:
            return;
    }
    WriteRecordToCache(index, buffer);
}

bool TFIBCustomDataSet::RefreshRecordByQuery(TFIBQuery& statement, TRecordBuffer buffer) {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    if (IsEmptyStrings(statement.SQL()) || !Active()) {
        if (d_->fetchedCount_ > d_->hiddenCount_)
            RaiseClientError(fceCannotRefresh, {ComponentPath(this)});
        return false;
    }
    TFIBTransaction* transaction = statement.Transaction();
    if (d_->options_.Contains(poStartTransaction) && transaction != nullptr && !transaction->Active())
        transaction->StartTransaction();
    if (!d_->cachedUpdates_)
        SaveOldRecord(buffer);
    if (!statement.Open()) {
        SetParamsFromRecord(statement, buffer);
        statement.Execute();
    }
    bool found = false;
    {
        TScopeExit close([&statement] { statement.Close(); });
        if (statement.SQLType() == SQLExecProcedure || statement.Next() != nullptr) {
            FetchAndStore(statement, RecordIndexOf(buffer), buffer);
            found = true;
        }
        close.UndoNow();
    }
    if (!found && d_->options_.Contains(poRefreshDeletedRecord)) {
        RemoveFromCache();
        DoAfterRefresh();
    }
    return found;
}

void TFIBCustomDataSet::RemoveFromCache() {
    CheckDatasetOpen(" do delete from cache ");
    auto controls = ControlsDisabledScope(*this);
    TRecordBuffer buffer = ActiveRecordBuffer();
    SetRecordStatus(buffer, cusDeletedApplied);
    ++d_->hiddenCount_;
    WriteRecordToCache(RecordIndexOf(buffer), buffer);
    Resync({});
    // Filling the window leaves the cursor on its last row; a resync that follows (the refresh's,
    // the post's) starts from the cursor, so it goes back to the neighbour made current.
    UpdateCursorPos();
    controls.UndoNow();
}

void TFIBCustomDataSet::InternalRefresh() {
    TRecordBuffer buffer = ActiveRecordBuffer();
    if (buffer == nullptr || GetBookmarkFlag(buffer) != bfCurrent)
        return;
    // A record found deleted is gone: the neighbour made current keeps its place.
    if (RefreshRecordByQuery(*d_->refreshQuery_, buffer) && IsSorted())
        ResortCurrentRecord();
    if (d_->detailConditions_.Contains(dcForceMasterRefresh))
        RefreshMaster();
}
