/*
 * Setters that change the connection, mode or identifier clear initialized_, so the next Read,
 * Write, Seek, Size or string call loads the blob, or starts empty for writing, through
 * EnsureInitialized. Reads and writes work on buffer_ at position_; WriteToServer creates a new
 * server blob from it, while oldBuffer_ and keepOldPending_ hold the data Cancel restores.
 */
#include "firebird/blob_stream.h"

#include <algorithm>
#include <cstring>

#include "firebird/blob_handle.h"
#include "firebird/blob_routines.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"

bool IsEmptyBlobID(const ISC_QUAD& id) {
    return id.gds_quad_high == 0 && id.gds_quad_low == 0;
}

TFIBBlobStream::TFIBBlobStream(int fieldNo, std::vector<TFIBBlobStream*>* list)
    : streamList_(list), fieldNo_(fieldNo) {
    if (streamList_) {
        // Recorded before the push, so it equals the stream's slot.
        indexInList_ = static_cast<int>(streamList_->size());
        streamList_->push_back(this);
    }
}

TFIBBlobStream::~TFIBBlobStream() {
    if (streamList_ && indexInList_ >= 0 && indexInList_ < static_cast<int>(streamList_->size())) {
        // Swap-and-pop: the last entry takes this slot and its index; from [A, B, C], destroying A
        // leaves [C, B] with C at 0. When this stream is last it simply pops itself.
        TFIBBlobStream* last = streamList_->back();
        (*streamList_)[static_cast<std::size_t>(indexInList_)] = last;
        last->indexInList_ = indexInList_;
        streamList_->pop_back();
    }
}

void TFIBBlobStream::SetDatabase(isc_db_handle* database) {
    database_ = database;
    initialized_ = false;
}

void TFIBBlobStream::SetTransaction(isc_tr_handle* transaction) {
    // A raw handle clears the transaction object, so errors go to RaiseServerError instead.
    transactionObject_ = nullptr;
    transaction_ = transaction;
    initialized_ = false;
}

void TFIBBlobStream::SetDatabase(TFIBDatabase* database) {
    library_ = database ? &database->GetClientLibrary() : nullptr;
    databaseFilters_ = database ? &database->BlobFilters() : nullptr;
    SetDatabase(database ? database->HandleAddress() : nullptr);
}

void TFIBBlobStream::SetTransaction(TFIBTransaction* transaction) {
    SetTransaction(transaction ? transaction->HandleAddress() : nullptr);
    // Set after the raw setter, which would otherwise clear it again.
    transactionObject_ = transaction;
}

void TFIBBlobStream::SetUpdateTransaction(TFIBTransaction* transaction) {
    updateTransaction_ = transaction ? transaction->HandleAddress() : nullptr;
}

void TFIBBlobStream::SetMode(TBlobStreamMode mode) {
    mode_ = mode;
    initialized_ = false;
}

void TFIBBlobStream::SetBlobID(const ISC_QUAD& id) {
    blobId_ = id;
    initialized_ = false;
    // A new identifier means the buffer no longer matches a written blob.
    written_ = false;
}

void TFIBBlobStream::CheckReadable() const {
    if (mode_ == bmWrite)
        RaiseClientError(fceBlobCannotBeRead);
}

void TFIBBlobStream::CheckWritable() const {
    if (mode_ == bmRead)
        RaiseClientError(fceBlobCannotBeWritten);
}

void TFIBBlobStream::CheckHandles() const {
    if (!database_ || *database_ == 0)
        RaiseClientError(database_ ? fceDatabaseClosed : fceDatabaseNotAssigned, {"BlobStream"});
    if (!transaction_ || *transaction_ == 0)
        RaiseClientError(transaction_ ? fceNotInTransaction : fceTransactionNotAssigned, {"BlobStream"});
    if (!library_)
        RaiseClientError(fceDatabaseNotAssigned, {"BlobStream"});
}

void TFIBBlobStream::Check(ISC_STATUS status) {
    // With a transaction object every status, 0 included, goes through it; otherwise only a
    // nonzero status raises.
    if (transactionObject_)
        transactionObject_->RaiseIfFailed(transactionObject_->ResetFpuAndMarkUsed(status));
    else if (status != 0)
        RaiseServerError(*library_, this);
}

void TFIBBlobStream::EnsureInitialized() {
    if (initialized_)
        return;
    // Write mode, or read-write with no blob yet, starts from an empty buffer instead of reading
    // the server.
    if (mode_ == bmWrite || (mode_ == bmReadWrite && IsEmptyBlobID(blobId_)))
        ClearBlob();
    else
        OpenBlob();
    // Set only after loading succeeded, so a failed load is tried again on the next call.
    initialized_ = true;
}

// A failed read closes the blob on the way out, through the handle.
void TFIBBlobStream::OpenBlob() {
    CheckReadable();
    CheckHandles();
    TBlobHandle blob(*library_);
    Check(blob.Open(database_, transaction_, &blobId_));
    LoadBlobData(blob);
    Check(blob.Close());
}

void TFIBBlobStream::LoadBlobData(TBlobHandle& blob) {
    const TBlobInfo info = GetBlobInfo(library_, blob.Address());
    segments_ = info.Segments;
    maxSegment_ = info.MaxSegment;
    blobType_ = info.BlobType;
    buffer_.assign(static_cast<std::size_t>(std::max(info.TotalLength, 0)), '\0');
    ReadBlob(library_, blob.Address(), buffer_.data(), static_cast<std::int32_t>(buffer_.size()));
    // Filtered before decoding; the write path does the reverse, encoding and then filtering.
    if (TIBBlobFilters* filters = Filters())
        filters->DoFilter(buffer_, false, blobSubType_);
    if (textCoding_->NeedsDecoding(buffer_)) {
        std::string text;
        textCoding_->Decode(buffer_, text);
        buffer_ = std::move(text);
    }
    position_ = 0;
    modified_ = false;
}

std::int64_t TFIBBlobStream::Read(void* buffer, std::int64_t count) {
    CheckReadable();
    EnsureInitialized();
    const auto size = static_cast<std::int64_t>(buffer_.size());
    if (count <= 0 || position_ >= size)
        return 0;
    // Size 10, position 7, count 5 gives n = 3; a position past the end yields 0.
    const std::int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, buffer_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

void TFIBBlobStream::KeepOldWhenPending() {
    if (keepOldPending_)
        KeepAsOldBuffer();
}

std::int64_t TFIBBlobStream::Write(const void* buffer, std::int64_t count) {
    CheckWritable();
    EnsureInitialized();
    // If the old data is still to be kept, the first change moves it to oldBuffer_ and works on
    // from an empty buffer.
    KeepOldWhenPending();
    if (count > 0) {
        const auto end = static_cast<std::size_t>(position_ + count);
        // Writing past the end extends with zero bytes: size 4, position 6, count 2 grows to 8
        // with bytes 4 and 5 zero.
        if (end > buffer_.size())
            buffer_.resize(end, '\0');
        std::memcpy(buffer_.data() + position_, buffer, static_cast<std::size_t>(count));
        position_ += count;
        modified_ = true;
        written_ = false;
    }
    return count;
}

std::int64_t TFIBBlobStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    EnsureInitialized();
    std::int64_t target = offset;
    if (origin == soCurrent)
        target = position_ + offset;
    else if (origin == soEnd)
        target = static_cast<std::int64_t>(buffer_.size()) + offset;
    // Positions past the end are allowed; only a negative target is refused, before position_
    // changes.
    if (target < 0)
        throw EStreamError("Blob stream position before its start");
    position_ = target;
    return position_;
}

std::int64_t TFIBBlobStream::Size() {
    EnsureInitialized();
    return static_cast<std::int64_t>(buffer_.size());
}

void TFIBBlobStream::SetSize(std::int64_t newSize) {
    EnsureInitialized();
    buffer_.resize(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 0)), '\0');
    written_ = false;
}

std::string TFIBBlobStream::GetAsString() {
    CheckReadable();
    EnsureInitialized();
    return buffer_;
}

void TFIBBlobStream::LoadFromStream(TStream& source) {
    CheckWritable();
    EnsureInitialized();
    KeepOldWhenPending();
    // The whole source is taken, whatever its position was.
    source.SetPosition(0);
    const std::int64_t size = source.Size();
    std::string data(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    source.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    buffer_ = std::move(data);
    position_ = 0;
    modified_ = true;
    written_ = false;
}

void TFIBBlobStream::ClearBlob() {
    CheckWritable();
    Truncate();
    blobId_ = ISC_QUAD{};
}

void TFIBBlobStream::Truncate() {
    // Data not yet set aside moves to oldBuffer_ instead of being discarded.
    if (keepOldPending_)
        KeepAsOldBuffer();
    else
        buffer_.clear();
    written_ = false;
}

void TFIBBlobStream::KeepAsOldBuffer() {
    oldBuffer_ = std::move(buffer_);
    oldBlobId_ = blobId_;
    buffer_.clear();
    // Cleared so that later changes keep this old data until it is replaced.
    keepOldPending_ = false;
}

void TFIBBlobStream::Cancel() {
    // Nothing loaded or nothing changed means nothing to undo.
    if (!initialized_ || !modified_)
        return;
    buffer_ = oldBuffer_;
    blobId_ = oldBlobId_;
    modified_ = false;
    written_ = false;
    // The restored data is set aside again at the next change.
    keepOldPending_ = true;
}

void TFIBBlobStream::WriteToServer(bool keepOnly, bool force) {
    if (!initialized_ || mode_ == bmRead || !(modified_ || force))
        return;
    if (keepOnly) {
        // keepOnly never touches the server: the current data becomes the baseline the next change
        // sets aside.
        keepOldPending_ = true;
        modified_ = false;
        return;
    }
    if (written_ && !force)
        return;
    CheckHandles();
    std::string data = textCoding_->EncodeOrRaise(buffer_, "The text of a blob");
    TBlobHandle blob(*library_);
    // Created in the update transaction when set; the server writes the new identifier into
    // blobId_, while oldBlobId_ keeps the previous one.
    Check(blob.Create(database_, UpdateTRHandle(), &blobId_));
    if (TIBBlobFilters* filters = Filters())
        filters->DoFilter(data, true, blobSubType_);
    WriteBlob(library_, blob.Address(), data.data(), static_cast<std::int32_t>(data.size()));
    Check(blob.Close());
    written_ = true;
}

void TFIBBlobStream::CommitBlob() {
    // Write first, while modified_ is still set; the keepOnly call clears it, so the reverse order
    // would write nothing.
    WriteToServer(false, false);
    WriteToServer(true, false);
}

// A blob is open on the server only within one read or one write, each closing it through its own
// handle before it returns, so between calls there is nothing to close.
void TFIBBlobStream::CloseBlob() {}
