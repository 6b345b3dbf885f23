// Posting and deleting records: their place in the cache, their statuses and counts, and the
// statements that carry them to the server.
#include <exception>
#include <functional>

#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird/library_texts.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/rtl/value_scope.h"

using fibds::StoreValue;

namespace {

// The failure with the dataset's note in front of its message; its class and codes stay, so that
// IsConnectionLost still tells a loss. A silent abort stays silent.
[[noreturn]] void RaiseAsStored(const std::exception_ptr& failure, TObject* dataSet) {
    try {
        // A failure that is neither an EAbort nor an Exception matches no handler and leaves this
        // function as rethrow_exception raised it, without the note.
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        throw;
    } catch (Exception& e) {
        // The new message is the sender prefix, then SChangeStoredBeforeFailure, then a CRLF, then
        // the old message; the bare throw raises the same object again.
        e.Message = SenderPrefix(dataSet) + SChangeStoredBeforeFailure + "\r\n" + e.Message;
        throw;
    }
}

}  // namespace

// Must run inside a catch handler, because it stores std::current_exception. It returns false when
// no commit has happened during the change, and the caller then rethrows. Otherwise it keeps only
// the first such failure, so later ones do not replace it, and returns true so the caller swallows
// the failure until RunCommittable raises it.
bool TFIBCustomDataSet::KeepFailureAfterCommit() {
    if (!d_->changeCommitted_)
        return false;
    if (!d_->failureAfterCommit_)
        d_->failureAfterCommit_ = std::current_exception();
    return true;
}

// The three scopes hold the flags at their starting values for this change. After that, three
// outcomes follow. A failure before any commit passes out unchanged. A failure after a commit is
// raised with the stored note, and a kept failure is preferred over the one in flight. A change
// that returns normally still raises a failure that AutoCommitChange kept.
void TFIBCustomDataSet::TSteps::RunCommittable(TFIBCustomDataSet& dataSet,
                                               const std::function<void()>& change) {
    const TValueScope underWay(dataSet.d_->changeUnderWay_, true);
    const TValueScope committed(dataSet.d_->changeCommitted_, false);
    const TValueScope failure(dataSet.d_->failureAfterCommit_, std::exception_ptr());
    try {
        change();
    } catch (...) {
        if (!dataSet.d_->changeCommitted_)
            throw;
        RaiseAsStored(
            dataSet.d_->failureAfterCommit_ ? dataSet.d_->failureAfterCommit_ : std::current_exception(),
            &dataSet);
    }
    // Covers a commit failure that AutoCommitChange swallowed: the inherited Post or Delete
    // finished, yet the change must not look clean.
    if (dataSet.d_->failureAfterCommit_)
        RaiseAsStored(dataSet.d_->failureAfterCommit_, &dataSet);
}

// The inherited Post reaches InternalPost, so its auto-commit happens while changeUnderWay_ is
// true.
void TFIBCustomDataSet::Post() {
    TSteps::RunCommittable(*this, [this] { TDataSet::Post(); });
}

void TFIBCustomDataSet::Delete() {
    TSteps::RunCommittable(*this, [this] { TDataSet::Delete(); });
}

// The record goes to the end when there is no current record, when the buffer is flagged EOF, or
// when nothing is shown. Otherwise it goes at the current index, capped at fetchedCount_. For
// example, currentIndex_ 7 with fetchedCount_ 5 gives 5, just after the last fetched record.
int TFIBCustomDataSet::TSteps::InsertionIndex(const TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    if (dataSet.d_->currentIndex_ < 0 || dataSet.GetBookmarkFlag(buffer) == bfEOF ||
        dataSet.GetRecordCount() == 0)
        return TSteps::EndOfShownRecords(dataSet);
    return std::min(dataSet.d_->currentIndex_, dataSet.d_->fetchedCount_);
}

// The new record goes before the one at index; at the end it extends the cache.
void TFIBCustomDataSet::TSteps::PlaceInsertion(TFIBCustomDataSet& dataSet, int index, TRecordBuffer buffer) {
    // Only an index inside the fetched range needs a slot opened. At index == fetchedCount_ the
    // write itself extends the cache.
    if (index < dataSet.d_->fetchedCount_)
        dataSet.d_->cache_->InsertRecord(TSteps::CacheIndex(dataSet, index));
    // The write starts at StatusOffset, so the bytes of the buffer before it are not stored in the
    // cache.
    dataSet.d_->cache_->WriteRecord(TSteps::CacheIndex(dataSet, index) + 1,
                                    reinterpret_cast<const char*>(buffer) + StatusOffset, true);
}

void TFIBCustomDataSet::TSteps::PostToServer(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                             TRecordBuffer buffer, bool inserting, int index) {
    // The record is placed in the cache before the statement runs and is taken out again below if
    // the server refuses it.
    if (inserting)
        TSteps::PlaceInsertion(dataSet, index, buffer);
    try {
        dataSet.InternalPostRecord(statement, buffer);
    } catch (EDatabaseError& error) {
        // A record written at the end is left in place: it lies past fetchedCount_, which the
        // callers raise only after this returns.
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
    // counted is true when the record already carries a pending status, so it was counted before.
    // It keeps a second post of the same record from counting it twice.
    const bool needsCount = TSteps::ChangeNeedsCount(*this, buffer, inserting);
    const bool counted = needsCount && RecordStatus(buffer) != cusUnmodified;
    if (inserting) {
        statement = d_->insertQuery_;
        SetRecordStatus(buffer, cusInserted);
        index = TSteps::InsertionIndex(*this, buffer);
        // The chosen index is written into the buffer so that RecordIndexOf and WriteRecordToCache
        // find the new place.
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
        // On the server path a change counted earlier is now done, so the pending count drops.
        if (counted)
            --d_->pendingChanges_;
    }
    // Reached only when the post did not throw, so a refused insert never grows the count.
    if (inserting)
        ++d_->fetchedCount_;
    // Only a post that reached the server releases the blob streams. Cached edits keep theirs
    // until they are applied.
    if (!d_->cachedUpdates_)
        ReleaseBlobStreams(buffer, true, TACommit);
    // Both paths end with the final buffer in the cache, status included.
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
        // The record goes to the end of the shown records. When the dataset is not UniDirectional,
        // InternalLast has first been called.
        index = TSteps::EndOfShownRecords(*this);
    }
    // Keeps the index inside 0..fetchedCount_; with currentIndex_ -1 and no append, the record
    // goes first (index 0).
    index = std::clamp(index, 0, d_->fetchedCount_);
    StoreValue<std::int32_t>(buffer + RecordIndexOffset, index);
    SetRecordStatus(buffer, cusInserted);
    if (d_->cachedUpdates_) {
        TSteps::PlaceInsertion(*this, index, buffer);
        // Every cached add counts as one pending change, whatever the record's earlier status.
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
    // Deleting a record that was only inserted in the cache cancels it. An insert then a delete
    // leaves the pending count where it started (+1, then −1).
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
    // Both paths hide the record, so GetRecordCount drops by one even though fetchedCount_ is
    // unchanged.
    ++d_->hiddenCount_;
    // updatesPending_ is only ever set here, never cleared.
    if (d_->pendingChanges_ > 0)
        d_->updatesPending_ = true;
}

void TFIBCustomDataSet::DeleteRecordOnServer(TFIBQuery& statement, TRecordBuffer buffer) {
    // Steps run in order: transaction, parameters, execution, then status. A failing Execute
    // leaves the status and the cache untouched.
    StartUpdateTransaction();
    SetParamsFromRecord(statement, buffer);
    statement.Execute();
    // The status is stored before the auto-commit, so a commit failure that AutoCommitChange keeps
    // still finds the record marked as applied.
    SetRecordStatus(buffer, cusDeletedApplied);
    WriteRecordToCache(RecordIndexOf(buffer), buffer);
    if (!d_->cachedUpdates_)
        AutoCommitChange();
}

// The array values the record holds stay as set: they reach the server only with a post that goes
// through (fib_custom_dataset_arrays.cpp), so a refused one leaves none of them to put back.
void TFIBCustomDataSet::DoOnPostError(EDatabaseError& /*error*/, TDataAction& /*action*/) {}

void TFIBCustomDataSet::StartUpdateTransaction() {
    TFIBTransaction* transaction = UpdateTransaction();
    // The transaction is started only when it exists, is inactive and poStartTransaction is set.
    // Otherwise the statement runs in whatever state the transaction is in.
    if (transaction != nullptr && !transaction->Active() && d_->options_.Contains(poStartTransaction))
        transaction->StartTransaction();
}

void TFIBCustomDataSet::AutoCommitUpdate() {
    TFIBTransaction* transaction = UpdateTransaction();
    // Returns without doing anything unless auto-commit is on and an update transaction is active.
    if (!d_->autoCommit_ || transaction == nullptr || !transaction->Active())
        return;
    // autoCommitting_ lets NoteUpdateTransactionEnded tell this commit from any other ending of
    // the transaction.
    const TValueScope committing(d_->autoCommitting_, true);
    // A retaining commit is used when the update transaction is also the read transaction, or when
    // its TimeoutAction is not TACommit. A full Commit is used otherwise.
    if (transaction == Transaction() || transaction->TimeoutAction != TACommit)
        transaction->CommitRetaining();
    else
        transaction->Commit();
    // Skipped if Commit throws, for example from a handler of its end. NoteUpdateTransactionEnded
    // then sets the flag instead.
    if (d_->changeUnderWay_)
        d_->changeCommitted_ = true;
}

// The update transaction told its end: a commit of AutoCommitUpdate went through even when one
// who heard of it later fails.
void TFIBCustomDataSet::TSteps::NoteUpdateTransactionEnded(TFIBCustomDataSet& dataSet,
                                                           TTransactionAction action) {
    // Only the two commit actions count, and only while AutoCommitUpdate is committing inside a
    // RunCommittable change.
    if (dataSet.d_->changeUnderWay_ && dataSet.d_->autoCommitting_ &&
        (action == TACommit || action == TACommitRetaining))
        dataSet.d_->changeCommitted_ = true;
}

void TFIBCustomDataSet::AutoCommitChange() {
    try {
        AutoCommitUpdate();
    } catch (const Exception&) {
        // A commit failure before the change is committed goes out as is. After the commit it is
        // kept for RunCommittable to raise.
        if (!KeepFailureAfterCommit())
            throw;
    }
}
