// Posting and deleting records: their place in the cache, their statuses and counts, and the
// statements that carry them to the server.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"

using fibds::StoreValue;

int TFIBCustomDataSet::TSteps::InsertionIndex(const TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    if (dataSet.d_->currentIndex_ < 0 || dataSet.GetBookmarkFlag(buffer) == bfEOF ||
        dataSet.GetRecordCount() == 0)
        return dataSet.d_->fetchedCount_;
    return std::min(dataSet.d_->currentIndex_, dataSet.d_->fetchedCount_);
}

// The new record goes before the one at index; at the end it extends the cache.
void TFIBCustomDataSet::TSteps::PlaceInsertion(TFIBCustomDataSet& dataSet, int index, TRecordBuffer buffer) {
    if (index < dataSet.d_->fetchedCount_)
        dataSet.d_->cache_->InsertRecord(TSteps::CacheIndex(dataSet, index));
    dataSet.d_->cache_->WriteRecord(TSteps::CacheIndex(dataSet, index) + 1,
                                    reinterpret_cast<const char*>(buffer) + StatusOffset, true);
}

void TFIBCustomDataSet::TSteps::PostToServer(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                             TRecordBuffer buffer, bool inserting, int index) {
    if (inserting)
        TSteps::PlaceInsertion(dataSet, index, buffer);
    try {
        dataSet.InternalPostRecord(statement, buffer);
    } catch (EDatabaseError& error) {
        if (inserting && index < dataSet.d_->fetchedCount_)
            dataSet.d_->cache_->DeleteRecord(TSteps::CacheIndex(dataSet, index) + 1);
        TDataAction action = daFail;
        dataSet.DoOnPostError(error, action);
        throw;
    }
}

void TFIBCustomDataSet::InternalPost() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    CheckEditState();
    TRecordBuffer buffer = ActiveBuffer();
    const bool inserting = State() == dsInsert;
    TFIBQuery* statement = d_->updateQuery_;
    int index = RecordIndexOf(buffer);
    const bool needsCount = TSteps::ChangeNeedsCount(*this, buffer, inserting);
    const bool counted = needsCount && RecordStatus(buffer) != cusUnmodified;
    if (inserting) {
        statement = d_->insertQuery_;
        SetRecordStatus(buffer, cusInserted);
        index = TSteps::InsertionIndex(*this, buffer);
        StoreValue<std::int32_t>(buffer + RecordIndexOffset, index);
        d_->currentIndex_ = index;
    } else if (RecordStatus(buffer) == cusUninserted) {
        SetRecordStatus(buffer, cusInserted);
        --d_->hiddenCount_;
    } else if (RecordStatus(buffer) == cusUnmodified) {
        SetRecordStatus(buffer, cusModified);
    }
    // Only cached changes stay pending; one posted to the server is done.
    if (d_->cachedUpdates_) {
        if (needsCount && !counted)
            ++d_->pendingChanges_;
        if (inserting)
            TSteps::PlaceInsertion(*this, index, buffer);
        WriteRecordToCache(index, buffer);
        d_->updatesPending_ = true;
    } else {
        TSteps::PostToServer(*this, *statement, buffer, inserting, index);
        if (counted)
            --d_->pendingChanges_;
    }
    if (inserting)
        ++d_->fetchedCount_;
    if (!d_->cachedUpdates_)
        ReleaseBlobStreams(buffer, true, TACommit);
    WriteRecordToCache(index, buffer);
    if (IsSorted())
        ResortCurrentRecord();
}

void TFIBCustomDataSet::InternalAddRecord(TRecordBuffer buffer, bool append) {
    if (!CanInsert())
        RaiseClientError(fceCannotInsert, {ComponentPath(this)});
    int index = d_->currentIndex_;
    if (append) {
        if (!d_->uniDirectional_)
            InternalLast();
        index = d_->fetchedCount_;
    }
    index = std::clamp(index, 0, d_->fetchedCount_);
    StoreValue<std::int32_t>(buffer + RecordIndexOffset, index);
    SetRecordStatus(buffer, cusInserted);
    if (d_->cachedUpdates_) {
        TSteps::PlaceInsertion(*this, index, buffer);
        ++d_->pendingChanges_;
        d_->updatesPending_ = true;
    } else {
        TSteps::PostToServer(*this, *d_->insertQuery_, buffer, true, index);
    }
    ++d_->fetchedCount_;
    d_->currentIndex_ = index;
    WriteRecordToCache(index, buffer);
}

void TFIBCustomDataSet::TSteps::CachedDelete(TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    if (dataSet.RecordStatus(buffer) == cusInserted) {
        dataSet.SetRecordStatus(buffer, cusUninserted);
        --dataSet.d_->pendingChanges_;
    } else {
        dataSet.SetRecordStatus(buffer, cusDeleted);
        ++dataSet.d_->pendingChanges_;
    }
    dataSet.WriteRecordToCache(dataSet.RecordIndexOf(buffer), buffer);
}

void TFIBCustomDataSet::InternalDelete() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    if (!CanDelete())
        RaiseClientError(fceCannotDelete, {ComponentPath(this)});
    TRecordBuffer buffer = ActiveBuffer();
    if (d_->cachedUpdates_)
        TSteps::CachedDelete(*this, buffer);
    else
        DeleteRecordOnServer(*d_->deleteQuery_, buffer);
    ++d_->hiddenCount_;
    if (d_->pendingChanges_ > 0)
        d_->updatesPending_ = true;
}

void TFIBCustomDataSet::DeleteRecordOnServer(TFIBQuery& statement, TRecordBuffer buffer) {
    StartUpdateTransaction();
    SetParamsFromRecord(statement, buffer);
    statement.Execute();
    SetRecordStatus(buffer, cusDeletedApplied);
    WriteRecordToCache(RecordIndexOf(buffer), buffer);
    if (!d_->cachedUpdates_)
        AutoCommitUpdate();
}

// The array values the record holds stay as set: they reach the server only with a post that goes
// through (fib_custom_dataset_arrays.cpp), so a refused one leaves none of them to put back.
void TFIBCustomDataSet::DoOnPostError(EDatabaseError& /*error*/, TDataAction& /*action*/) {}

void TFIBCustomDataSet::StartUpdateTransaction() {
    TFIBTransaction* transaction = UpdateTransaction();
    if (transaction != nullptr && !transaction->Active() && d_->options_.Contains(poStartTransaction))
        transaction->StartTransaction();
}

void TFIBCustomDataSet::AutoCommitUpdate() {
    TFIBTransaction* transaction = UpdateTransaction();
    if (!d_->autoCommit_ || transaction == nullptr || !transaction->Active())
        return;
    if (transaction == Transaction() || transaction->TimeoutAction != TACommit)
        transaction->CommitRetaining();
    else
        transaction->Commit();
}
