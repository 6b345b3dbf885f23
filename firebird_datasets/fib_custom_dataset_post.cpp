// Posting and deleting records: their place in the cache, their statuses and counts, and the
// statements that carry them to the server.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"

using fibds::StoreValue;

int TFIBCustomDataSet::InsertionIndex(TRecordBuffer buffer) const {
    if (d_->currentIndex_ < 0 || GetBookmarkFlag(buffer) == bfEOF || GetRecordCount() == 0)
        return d_->fetchedCount_;
    return std::min(d_->currentIndex_, d_->fetchedCount_);
}

// The new record goes before the one at index; at the end it extends the cache.
void TFIBCustomDataSet::PlaceInsertion(int index, TRecordBuffer buffer) {
    if (index < d_->fetchedCount_)
        d_->cache_->InsertRecord(CacheIndex(index));
    d_->cache_->WriteRecord(CacheIndex(index) + 1, reinterpret_cast<const char*>(buffer) + StatusOffset,
                            true);
}

void TFIBCustomDataSet::PostToServer(TFIBQuery& statement, TRecordBuffer buffer, bool inserting, int index) {
    if (inserting)
        PlaceInsertion(index, buffer);
    try {
        InternalPostRecord(statement, buffer);
    } catch (EDatabaseError& error) {
        if (inserting && index < d_->fetchedCount_)
            d_->cache_->DeleteRecord(CacheIndex(index) + 1);
        TDataAction action = daFail;
        DoOnPostError(error, action);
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
    const bool needsCount = ChangeNeedsCount(buffer, inserting);
    const bool counted = needsCount && RecordStatus(buffer) != cusUnmodified;
    if (inserting) {
        statement = d_->insertQuery_;
        SetRecordStatus(buffer, cusInserted);
        index = InsertionIndex(buffer);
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
            PlaceInsertion(index, buffer);
        WriteRecordToCache(index, buffer);
        d_->updatesPending_ = true;
    } else {
        PostToServer(*statement, buffer, inserting, index);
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
        PlaceInsertion(index, buffer);
        ++d_->pendingChanges_;
        d_->updatesPending_ = true;
    } else {
        PostToServer(*d_->insertQuery_, buffer, true, index);
    }
    ++d_->fetchedCount_;
    d_->currentIndex_ = index;
    WriteRecordToCache(index, buffer);
}

void TFIBCustomDataSet::CachedDelete(TRecordBuffer buffer) {
    if (RecordStatus(buffer) == cusInserted) {
        SetRecordStatus(buffer, cusUninserted);
        --d_->pendingChanges_;
    } else {
        SetRecordStatus(buffer, cusDeleted);
        ++d_->pendingChanges_;
    }
    WriteRecordToCache(RecordIndexOf(buffer), buffer);
}

void TFIBCustomDataSet::InternalDelete() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    if (!CanDelete())
        RaiseClientError(fceCannotDelete, {ComponentPath(this)});
    TRecordBuffer buffer = ActiveBuffer();
    if (d_->cachedUpdates_)
        CachedDelete(buffer);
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

// A failed post leaves the array fields' buffers as the record has them.
void TFIBCustomDataSet::DoOnPostError(EDatabaseError& /*error*/, TDataAction& /*action*/) {
    for (int i = 0; i < Fields().Count(); ++i) {
        if (auto* array = dynamic_cast<TFIBArrayField*>(Fields().Fields(i)))
            array->StoreBuffer();
    }
}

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
