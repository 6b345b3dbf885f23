// Opening, closing and the window of record buffers.
#include "platform/db/dataset.h"

#include <algorithm>
#include <cstring>

#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/rtl/runtime.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/update_scope.h"

// Raises EDatabaseError and never returns. When the component has a non-empty name, that name and
// ": " come first, so a component named "Orders" with message "X" gives "Orders: X". Otherwise the
// message is used as it is.
void DatabaseError(const std::string& message, const TComponent* component) {
    if (component != nullptr && !component->Name().empty())
        throw EDatabaseError(component->Name() + ": " + message);
    throw EDatabaseError(message);
}

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

// The buffers went in BeforeDestruction, while the derived dataset could still free them. A
// dataset deleted without it still lets its data sources go, without calling the derived part.
TDataSet::~TDataSet() {
    // Each loop relies on SetDataSet(nullptr) taking the field out of fields_, or the source out
    // of dataSources_. If it did not, the count would never fall and the loop would not end. The
    // state is inactive before they go, so Active() is false while they detach.
    state_ = dsInactive;
    while (fields_.Count() > 0) fields_.Fields(fields_.Count() - 1)->SetDataSet(nullptr);
    while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
}

// A failure in Close is reported through InternalHandleException instead of leaving the method.
// That way the buffers are still freed and the data sources still let go.
void TDataSet::BeforeDestruction() {
    if (Active()) {
        try {
            Close();
        } catch (...) {
            InternalHandleException();
        }
    }
    // FreeRecordBuffer is virtual, so the buffers must be freed here, while the derived dataset is
    // still whole.
    SetBufferListSize(0);
    while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
    TComponent::BeforeDestruction();
}

// No Before/After close events run. CloseCursor calls InternalClose only if the derived cursor
// reports itself open, and then frees the buffers.
void TDataSet::ReleaseWithoutEvents() {
    state_ = dsInactive;
    while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
    CloseCursor();
}

void TDataSet::InitFieldDefs() {
    {
        auto update = UpdateScope(fieldDefs_);
        InternalInitFieldDefs();
        // The update ends before the definitions are marked updated. If InternalInitFieldDefs
        // throws, SetUpdated(true) is never reached.
        update.UndoNow();
    }
    fieldDefs_.SetUpdated(true);
}

void TDataSet::SetActive(bool value) {
    if (value == Active())
        return;
    if (value) {
        DoBeforeOpen();
        {
            // Runs only if OpenCursor throws. It releases whatever was opened and leaves the state
            // inactive, and the exception goes on, so neither AfterOpen nor AfterScroll fires.
            TScopeFail close([this] {
                CloseCursor();
                state_ = dsInactive;
            });
            OpenCursor();
        }
        SetState(dsBrowse);
        DoAfterOpen();
        // AfterScroll needs a record to be on, so it is skipped when the open found none.
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        DoBeforeClose();
        // The state becomes inactive before the cursor and the buffers are released.
        SetState(dsInactive);
        CloseCursor();
        DoAfterClose();
    }
}

void TDataSet::OpenCursor() {
    InternalOpen();
    // The window is as large as the requested count or the largest count any data source's links
    // ask for, whichever is bigger. One extra buffer is allocated as the spare. For example, a
    // request of 1 and a link asking for 10 gives 11 buffers and a BufferCount of 10.
    int count = requestedBufferCount_;
    for (const TDataSource* source : dataSources_) count = std::max(count, source->MaxLinkBufferCount());
    SetBufferListSize(count + 1);
    bufferCount_ = count;
    ClearBuffers();
    InternalFirst();
    GetNextRecords();
    // The flags are set after filling, because ClearBuffers and ActivateBuffers reset them. Eof is
    // true only when the dataset has no records.
    bof_ = true;
    eof_ = recordCount_ == 0;
}

void TDataSet::CloseCursor() {
    // Checking IsCursorOpen lets this also tidy up after an open that failed partway.
    if (IsCursorOpen())
        InternalClose();
    ClearBuffers();
    SetBufferListSize(0);
    bof_ = eof_ = false;
    modified_ = false;
}

void TDataSet::InternalHandleException() {
    platform::Runtime().Exceptions.HandleException(this);
}

void TDataSet::CheckActive() const {
    if (!Active())
        DatabaseError("Cannot perform this operation on a closed dataset", this);
}

void TDataSet::CheckInactive() const {
    if (Active())
        DatabaseError("Cannot perform this operation on an open dataset", this);
}

void TDataSet::CheckCanModify() const {
    if (!CanModify())
        DatabaseError("Cannot modify a read-only dataset", this);
}

TRecordBuffer TDataSet::ActiveBuffer() const {
    if (buffers_.empty())
        return nullptr;
    // The index is not range-checked; activeRecord_ is kept inside the filled records.
    return buffers_[static_cast<std::size_t>(activeRecord_)];
}

// Buffers are freed from the back through the derived FreeRecordBuffer, and new ones are added at
// the back. Resizing to 0 also zeroes BufferCount.
void TDataSet::SetBufferListSize(int size) {
    auto wanted = static_cast<std::size_t>(size);
    while (buffers_.size() > wanted) {
        FreeRecordBuffer(buffers_.back());
        buffers_.pop_back();
    }
    while (buffers_.size() < wanted) buffers_.push_back(AllocRecordBuffer());
    if (size == 0)
        bufferCount_ = 0;
}

void TDataSet::SetBufferCount(int value) {
    // Counts below 1 become 1. The request is stored even while closed, and the next open uses it.
    value = std::max(value, 1);
    requestedBufferCount_ = value;
    if (Active() && value != bufferCount_)
        ResizeWindow(value);
}

void TDataSet::UpdateBufferCount() {
    if (!Active())
        return;
    int count = requestedBufferCount_;
    for (const TDataSource* source : dataSources_) count = std::max(count, source->MaxLinkBufferCount());
    if (count != bufferCount_)
        ResizeWindow(count);
}

// On shrinking, drop is the number of leading records rotated out so that the active record fits.
// For example, with 10 records, active 7 and a new value of 5, drop is 3, the active record
// becomes 4 and the record count becomes 5. The buffers moved, so the cursor position is marked
// unknown. On growing, GetNextRecords fills the new slots.
void TDataSet::ResizeWindow(int value) {
    if (value < bufferCount_) {
        // Keep the active record inside the smaller window.
        int drop = std::max(0, activeRecord_ - (value - 1));
        for (int i = 0; i < drop; ++i) MoveBuffer(0, recordCount_ - 1);
        activeRecord_ -= drop;
        recordCount_ = std::min(recordCount_ - drop, value);
        CursorPosChanged();
    }
    SetBufferListSize(value + 1);
    bufferCount_ = value;
    GetNextRecords();
    // The links' windows point into buffers that moved.
    DataEvent(deDataSetChange, 0);
}

void TDataSet::SetActiveRecord(int index) {
    // An index outside the filled records is ignored.
    if (index >= 0 && index < recordCount_)
        activeRecord_ = index;
}

void TDataSet::NotifyDataSources(TDataEvent event, std::intptr_t info) {
    // Iterates over a copy, so a source that detaches inside its handler does not disturb the
    // loop.
    auto sources = dataSources_;
    for (TDataSource* source : sources) source->DataEvent(event, info);
}

void TDataSet::ClearBuffers() {
    recordCount_ = 0;
    activeRecord_ = 0;
    // A value of -1 means the cursor position is unknown. The next SetCurrentRecord then always
    // repositions the cursor.
    currentRecord_ = -1;
    bof_ = eof_ = false;
}

void TDataSet::ActivateBuffers() {
    // The record just fetched into buffer 0 (the spare when the window was empty) becomes the
    // only, active and current record.
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = eof_ = false;
}

// Moves one buffer pointer and shifts the buffers between by one place. Moving 0 to 3 turns
// [a,b,c,d] into [b,c,d,a]; moving 3 to 0 turns it into [d,a,b,c].
void TDataSet::MoveBuffer(int from, int to) {
    if (from == to)
        return;
    auto begin = buffers_.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

void TDataSet::SetCurrentRecord(int index) {
    if (currentRecord_ == index)
        return;
    TRecordBuffer buffer = buffers_[static_cast<std::size_t>(index)];
    // The bookmark flag decides how the derived cursor is placed: on the buffer's record, or at
    // the first or last end. Any other flag leaves the cursor as it is but still records the
    // index.
    switch (GetBookmarkFlag(buffer)) {
        case bfCurrent:
        case bfInserted:
            InternalSetToRecord(buffer);
            break;
        case bfBOF:
            InternalFirst();
            break;
        case bfEOF:
            InternalLast();
            break;
    }
    currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
    if (recordCount_ > 0)
        SetCurrentRecord(activeRecord_);
}

bool TDataSet::FetchIntoSpare(int anchor, TGetMode mode) {
    if (recordCount_ > 0)
        SetCurrentRecord(anchor);
    // The spare is the buffer just past the filled records. With an empty window the anchor is not
    // used, and GetRecord continues from wherever InternalFirst or InternalLast left the cursor.
    if (GetRecord(buffers_[static_cast<std::size_t>(recordCount_)], mode, true) != grOK) {
        // GetRecord may have moved the cursor even though it found nothing.
        CursorPosChanged();
        return false;
    }
    return true;
}

bool TDataSet::GetNextRecord() {
    if (!FetchIntoSpare(recordCount_ - 1, gmNext))
        return false;
    if (recordCount_ == 0) {
        ActivateBuffers();
        return true;
    }
    if (recordCount_ < bufferCount_)
        ++recordCount_;
    else
        MoveBuffer(0, recordCount_);
    currentRecord_ = recordCount_ - 1;
    return true;
}

bool TDataSet::GetPriorRecord() {
    if (!FetchIntoSpare(0, gmPrior))
        return false;
    if (recordCount_ == 0) {
        ActivateBuffers();
        return true;
    }
    // The fetched spare moves to the front. When the window is full, the last record's buffer
    // falls into the spare slot: [r1,r2,r3,new] becomes [new,r1,r2,r3] with 3 buffers.
    MoveBuffer(recordCount_, 0);
    if (recordCount_ < bufferCount_)
        ++recordCount_;
    currentRecord_ = 0;
    return true;
}

int TDataSet::GetNextRecords() {
    int fetched = 0;
    while (recordCount_ < bufferCount_ && GetNextRecord()) ++fetched;
    return fetched;
}

int TDataSet::GetPriorRecords() {
    int fetched = 0;
    while (recordCount_ < bufferCount_ && GetPriorRecord()) ++fetched;
    return fetched;
}
