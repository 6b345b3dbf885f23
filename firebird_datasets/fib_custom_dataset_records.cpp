// Record buffers, bookmarks, record numbers and counts.
#include <algorithm>
#include <cstring>

#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_p.h"

using fibds::LoadValue;
using fibds::StoreValue;

// The buffer always reaches past calcFieldsOffset_. For example, a record size of 40 with
// calcFieldsOffset_ 48 allocates 49 bytes.
TRecordBuffer TFIBCustomDataSet::AllocRecordBuffer() {
    return new std::byte[static_cast<std::size_t>(
        std::max(d_->recordBufferSize_, d_->calcFieldsOffset_ + 1))];
}

// The delete[] matches the new[] in AllocRecordBuffer. The caller's pointer is cleared.
void TFIBCustomDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
    delete[] buffer;
    buffer = nullptr;
}

void TFIBCustomDataSet::InternalInitRecord(TRecordBuffer buffer) {
    std::memset(buffer, 0, static_cast<std::size_t>(d_->recordBufferSize_));
    // Null flags are one byte per column, from column 1, so every column of a fresh record reads
    // as null.
    for (int column = 1; column <= d_->descriptors_.Count(); ++column)
        TSteps::SetColumnNull(buffer, column, true);
}

void TFIBCustomDataSet::ClearCalcFields(TRecordBuffer buffer) {
    std::memset(buffer + d_->calcFieldsOffset_, 0, static_cast<std::size_t>(CalcFieldsSize()));
}

TCachedUpdateStatus TFIBCustomDataSet::RecordStatus(TRecordBuffer buffer) const {
    return static_cast<TCachedUpdateStatus>(buffer[StatusOffset]);
}

void TFIBCustomDataSet::SetRecordStatus(TRecordBuffer buffer, TCachedUpdateStatus status) {
    buffer[StatusOffset] = static_cast<std::byte>(status);
}

std::int32_t TFIBCustomDataSet::RecordIndexOf(TRecordBuffer buffer) const {
    return LoadValue<std::int32_t>(buffer + RecordIndexOffset);
}

// Columns count from 1, so a flag never overlaps the status byte at StatusOffset. Any nonzero byte
// means null.
bool TFIBCustomDataSet::TSteps::ColumnIsNull(TRecordBuffer buffer, int column) {
    return buffer[StatusOffset + column] != std::byte{0};
}

void TFIBCustomDataSet::TSteps::SetColumnNull(TRecordBuffer buffer, int column, bool isNull) {
    buffer[StatusOffset + column] = isNull ? std::byte{1} : std::byte{0};
}

TBookmarkFlag TFIBCustomDataSet::GetBookmarkFlag(TRecordBuffer buffer) const {
    return static_cast<TBookmarkFlag>(buffer[BookmarkFlagOffset]);
}

void TFIBCustomDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
    buffer[BookmarkFlagOffset] = static_cast<std::byte>(flag);
}

// A UniDirectional cache reuses its places, so its bookmarks carry the record's own number.
std::int32_t TFIBCustomDataSet::TSteps::BookmarkNumber(const TFIBCustomDataSet& dataSet, int index) {
    if (dataSet.d_->uniDirectional_)
        return index + 1;
    // Without a cache the number is 0, which IndexOfBookmark never accepts.
    return dataSet.d_->cache_ ? dataSet.d_->cache_->MapRecNo(index + 1) : 0;
}

// Undoes BookmarkNumber and gives -1 for a number that no longer maps. On a UniDirectional
// dataset, number 3 with 5 fetched and cached gives index 2.
int TFIBCustomDataSet::TSteps::IndexOfBookmark(const TFIBCustomDataSet& dataSet, const char* bookmark) {
    const std::int32_t number = LoadValue<std::int32_t>(bookmark);
    if (dataSet.d_->uniDirectional_)
        return number >= 1 && number <= dataSet.d_->fetchedCount_ && TSteps::IsCached(dataSet, number - 1)
                   ? number - 1
                   : -1;
    return dataSet.d_->cache_ && number > 0 && dataSet.d_->cache_->ContainsRecord(number)
               ? dataSet.d_->cache_->IndexOfPhysical(number)
               : -1;
}

void TFIBCustomDataSet::GetBookmarkData(TRecordBuffer buffer, char* data) const {
    const std::int32_t physical = TSteps::BookmarkNumber(*this, RecordIndexOf(buffer));
    std::int32_t window = 0;
    // The window position is the last matching buffer slot, or 0 when none matches.
    for (int i = 0; i <= BufferedRecordCount() && i <= BufferCount(); ++i)
        if (Buffer(i) == buffer)
            window = i;
    // The bookmark holds the physical number in its first four bytes and the window position in
    // the next four.
    StoreValue<std::int32_t>(data, physical);
    StoreValue<std::int32_t>(data + 4, window);
}

void TFIBCustomDataSet::SetBookmarkData(TRecordBuffer buffer, const char* data) {
    // A bookmark that no longer maps leaves the buffer with record index -1.
    StoreValue<std::int32_t>(buffer + RecordIndexOffset, TSteps::IndexOfBookmark(*this, data));
}

void TFIBCustomDataSet::InternalGotoBookmark(const char* bookmark) {
    const int index = TSteps::IndexOfBookmark(*this, bookmark);
    if (index < 0)
        DatabaseError("Record not found", this);
    d_->currentIndex_ = index;
}

void TFIBCustomDataSet::InternalSetToRecord(TRecordBuffer buffer) {
    d_->currentIndex_ = RecordIndexOf(buffer);
}

bool TFIBCustomDataSet::BookmarkValid(const TBookmark& bookmark) const {
    return bookmark.size() == BookmarkBytes && TSteps::IndexOfBookmark(*this, bookmark.data()) >= 0;
}

// Only the physical numbers are compared. The window positions play no part in the order.
int TFIBCustomDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
    if (a.size() < 4 || b.size() < 4)
        return TDataSet::CompareBookmarks(a, b);
    const std::int32_t left = LoadValue<std::int32_t>(a.data());
    const std::int32_t right = LoadValue<std::int32_t>(b.data());
    return left < right ? -1 : (left == right ? 0 : 1);
}

int TFIBCustomDataSet::GetRecordCount() const {
    // On a UniDirectional dataset the count is capped at bufferChunks_ once that many records are
    // fetched.
    if (d_->uniDirectional_ && d_->fetchedCount_ >= d_->bufferChunks_)
        return d_->bufferChunks_;
    // Deleted and uninserted records stay fetched but hidden: 10 fetched with 2 deleted gives 8.
    return d_->fetchedCount_ - d_->hiddenCount_;
}

int TFIBCustomDataSet::GetRecNo() const {
    // In dsFilter state the zero-based current index is returned as it stands.
    if (State() == dsFilter)
        return d_->currentIndex_;
    TRecordBuffer buffer = ActiveRecordBuffer();
    if (!Active() || buffer == nullptr || GetBookmarkFlag(buffer) != bfCurrent)
        return 0;
    return RecordIndexOf(buffer) + 1;
}

void TFIBCustomDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    // A value past the fetched records fetches to the end first. With 30 rows in all, SetRecNo(50)
    // lands on 30, and with no rows it returns without scrolling.
    value = std::max(value, 1);
    if (value > d_->fetchedCount_) {
        TSteps::FetchToEnd(*this);
        value = std::min(value, d_->fetchedCount_);
    }
    if (value <= 0 || value == GetRecNo())
        return;
    DoBeforeScroll();
    d_->currentIndex_ = value - 1;
    Resync({.Exact = false, .Center = true});
    DoAfterScroll();
}

bool TFIBCustomDataSet::IsSequenced() const {
    // Rows still to come, or lost to a failed fetch, make the count and the numbers unknown.
    if (d_->selectQuery_ == nullptr || !TSteps::AllRowsFetched(*this) || d_->uniDirectional_)
        return false;
    return !(Filtered() && d_->fetchedCount_ > 0);
}

TCachedUpdateStatus TFIBCustomDataSet::CachedUpdateStatus() const {
    TRecordBuffer buffer = ActiveRecordBuffer();
    return buffer == nullptr ? cusUnmodified : RecordStatus(buffer);
}

TUpdateStatus TFIBCustomDataSet::UpdateStatus() const {
    switch (CachedUpdateStatus()) {
        case cusModified:
            return usModified;
        case cusInserted:
            return usInserted;
        case cusDeleted:
        // A cached insert that was deleted again reads as deleted.
        case cusUninserted:
            return usDeleted;
        default:
            return usUnmodified;
    }
}

TRecordBuffer TFIBCustomDataSet::TSteps::FieldDataBuffer(const TFIBCustomDataSet& dataSet) {
    if (!dataSet.Active())
        return nullptr;
    // The old values are rebuilt into tempBuffer_ from the cache. The pointer stays valid only
    // until the next call reuses that buffer.
    if (dataSet.State() == dsOldValue) {
        TRecordBuffer active = dataSet.ActiveBuffer();
        // An inserted record has no old image, and without a cache there is nothing to rebuild
        // from.
        if (active == nullptr || dataSet.GetBookmarkFlag(active) == bfInserted || !dataSet.d_->cache_)
            return nullptr;
        dataSet.d_->tempBuffer_.assign(static_cast<std::size_t>(dataSet.d_->recordBufferSize_), std::byte{0});
        auto* self = const_cast<TFIBCustomDataSet*>(&dataSet);
        self->InitRecordBuffer(dataSet.RecordIndexOf(active), dataSet.d_->tempBuffer_.data(), true);
        return dataSet.d_->tempBuffer_.data();
    }
    if (dataSet.State() == dsNewValue)
        return dataSet.ActiveBuffer();
    return dataSet.ActiveRecordBuffer();
}
