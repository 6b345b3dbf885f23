// Permission hooks, the checks before posting, and the before and after steps of editing.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird/string_list_utils.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/db/data_source.h"
#include "platform/rtl/exceptions.h"

bool TFIBCustomDataSet::CanEdit() const {
    if (!IsEmptyStrings(UpdateSQL()))
        return true;
    TRecordBuffer buffer = ActiveBuffer();
    return d_->cachedUpdates_ && buffer != nullptr && RecordStatus(buffer) == cusInserted;
}

bool TFIBCustomDataSet::CanInsert() const {
    return !IsEmptyStrings(InsertSQL());
}

bool TFIBCustomDataSet::CanDelete() const {
    return !IsEmptyStrings(DeleteSQL());
}

void TFIBCustomDataSet::CheckEditState() const {
    const std::string path = ComponentPath(this);
    switch (State()) {
        case dsEdit:
            if (!CanEdit())
                RaiseClientError(fceCannotUpdate, {path});
            return;
        case dsInsert:
            if (!CanInsert())
                RaiseClientError(fceCannotInsert, {path});
            return;
        default:
            RaiseClientError(fceNotInEditMode, {path});
    }
}

// A before-event handler may have closed the dataset; nothing can go on then.
void TFIBCustomDataSet::TSteps::CheckStillOpen(const TFIBCustomDataSet& dataSet, const char* eventName) {
    if (!dataSet.Active())
        RaiseClientError(fceDatasetClosed,
                         {std::string("continue after ") + eventName, ComponentPath(&dataSet)});
}

void TFIBCustomDataSet::TSteps::LoadArrayBuffers(TFIBCustomDataSet& dataSet) {
    for (int i = 0; i < dataSet.Fields().Count(); ++i) {
        if (auto* array = dynamic_cast<TFIBArrayField*>(dataSet.Fields().Fields(i)))
            array->LoadBuffer();
    }
}

void TFIBCustomDataSet::SaveOldRecord(TRecordBuffer buffer) {
    const int index = RecordIndexOf(buffer);
    if (d_->cache_ && index >= 0 && index < d_->fetchedCount_)
        d_->cache_->SaveOldRecord(TSteps::CacheIndex(*this, index) + 1);
}

void TFIBCustomDataSet::DoBeforeEdit() {
    ApplyPendingMasterScroll();
    PrepareModifyStatement(ukModify);
    if (!CanEdit())
        Abort();
    TRecordBuffer buffer = ActiveBuffer();
    const TCachedUpdateStatus status = RecordStatus(buffer);
    // Without the change log the one old image may hold another record: save it at every edit, or
    // the update would go out with that record's key. With the log, a modified record keeps the
    // image from before its first edit.
    if (!d_->cachedUpdates_ || status == cusUnmodified || status == cusInserted)
        SaveOldRecord(buffer);
    TDataSet::DoBeforeEdit();
    TSteps::CheckStillOpen(*this, "BeforeEdit");
    TSteps::LoadArrayBuffers(*this);
}

void TFIBCustomDataSet::DoBeforeInsert() {
    TSteps::CheckDetailsCanFollow(*this);
    ApplyPendingMasterScroll();
    PrepareModifyStatement(ukInsert);
    if (!CanInsert())
        Abort();
    TDataSet::DoBeforeInsert();
}

void TFIBCustomDataSet::DoAfterInsert() {
    TSteps::LoadArrayBuffers(*this);
    TDataSet::DoAfterInsert();
}

void TFIBCustomDataSet::DoBeforeDelete() {
    TSteps::CheckDetailsCanFollow(*this);
    ApplyPendingMasterScroll();
    PrepareModifyStatement(ukDelete);
    if (!CanDelete())
        Abort();
    TRecordBuffer buffer = ActiveBuffer();
    // A modified record's log entry holds its fetched image: reverting the delete brings that back,
    // and the delete goes out with the fetched key.
    if (!d_->cachedUpdates_ || RecordStatus(buffer) != cusModified)
        SaveOldRecord(buffer);
    TDataSet::DoBeforeDelete();
    TSteps::CheckStillOpen(*this, "BeforeDelete");
}

void TFIBCustomDataSet::DoBeforePost() {
    if (State() == dsEdit || State() == dsInsert)
        TDataSet::DoBeforePost();
    TSteps::CheckStillOpen(*this, "BeforePost");
    PreparePost();
}

void TFIBCustomDataSet::DoBeforeCancel() {
    TDataSet::DoBeforeCancel();
    TSteps::CheckStillOpen(*this, "BeforeCancel");
}

void TFIBCustomDataSet::DoAfterDelete() {
    FinishModification(ukDelete);
    TDataSet::DoAfterDelete();
    if (d_->detailConditions_.Contains(dcForceMasterRefresh) && !d_->cachedUpdates_)
        RefreshMaster();
}

void TFIBCustomDataSet::RefreshMaster() {
    TDataSource* source = GetDataSource();
    TDataSet* master = source != nullptr ? source->DataSet() : nullptr;
    if (master != nullptr && master->Active())
        master->Refresh();
}

void TFIBCustomDataSet::InternalInsert() {
    TRecordBuffer buffer = ActiveBuffer();
    const TBookmarkFlag flag = GetBookmarkFlag(buffer);
    if (d_->currentIndex_ >= 0 && (flag == bfEOF || (flag == bfBOF && GetRecordCount() == 0)))
        --d_->currentIndex_;
    ReleaseBlobStreams(buffer, false, TARollback);
}

// The first value written to an unchanged or new record counted it as pending.
bool TFIBCustomDataSet::TSteps::ChangeNeedsCount(TFIBCustomDataSet& dataSet, TRecordBuffer buffer,
                                                 bool inserting) {
    const int index = dataSet.RecordIndexOf(buffer);
    if (inserting || index < 0 || index >= dataSet.d_->fetchedCount_)
        return true;
    std::vector<std::byte> record(static_cast<std::size_t>(dataSet.d_->recordBufferSize_));
    dataSet.InitRecordBuffer(index, record.data(), false);
    return dataSet.RecordStatus(record.data()) == cusUnmodified;
}

// A change cancelled before its post leaves nothing pending. The record's blob streams keep
// their text apart from the buffer (the cache names them), so they are put back too: also after a
// post the server refused, whose blobs were written already.
void TFIBCustomDataSet::InternalCancel() {
    TRecordBuffer buffer = ActiveBuffer();
    if (buffer != nullptr && RecordStatus(buffer) != cusUnmodified &&
        TSteps::ChangeNeedsCount(*this, buffer, State() == dsInsert))
        --d_->pendingChanges_;
    ReleaseBlobStreams(buffer, false, TARollback);
}
