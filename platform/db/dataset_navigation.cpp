// Moving the cursor and the window with it: First, Last, MoveBy, Resync and bookmarks.
#include <algorithm>

#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"

// The scope guard is armed before the fetches, so if InternalFirst or a fetch throws, bof_ is
// still set and listeners still get deDataSetChange. The window is rebuilt from the start:
// GetNextRecord loads the first record and GetNextRecords fills the rest of the buffers.
void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    {
        TScopeExit changed([this] {
            bof_ = true;
            DataEvent(deDataSetChange, 0);
        });
        InternalFirst();
        GetNextRecord();
        GetNextRecords();
        // An empty result leaves the dataset at both ends at once.
        eof_ = recordCount_ == 0;
        changed.UndoNow();
    }
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    {
        // Mirrors First: if the backward fill throws, the guard still marks eof_ and announces the
        // change.
        TScopeExit changed([this] {
            eof_ = true;
            DataEvent(deDataSetChange, 0);
        });
        InternalLast();
        GetPriorRecord();
        GetPriorRecords();
        // The window was filled backwards, so the newest record sits in the last used slot. Five
        // records give activeRecord_ 4; an empty window gives 0, not -1.
        activeRecord_ = std::max(recordCount_ - 1, 0);
        bof_ = recordCount_ == 0;
        changed.UndoNow();
    }
    DoAfterScroll();
}

// Returns the signed number of records actually passed, which is smaller than distance when an end
// is hit. For example, MoveBy(10) with three records left returns 3 and sets eof_.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (distance == 0)
        return 0;
    if ((distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    // A move refused before it starts leaves the ends as they were.
    DoBeforeScroll();
    // Both flags are cleared once the move starts; a loop sets one again only when a fetch finds
    // no further record.
    bof_ = eof_ = false;
    int moved = 0;
    int scrollOffset = 0;
    while (distance > 0) {
        // Inside the window only the index moves; at its last slot another record must be fetched.
        if (activeRecord_ < recordCount_ - 1) {
            ++activeRecord_;
        } else {
            // The choice is taken before GetNextRecord runs, so the fetch's effect on the window
            // cannot change it. With bufferCount_ 3, recordCount_ 3 and activeRecord_ 2, MoveBy(2)
            // fetches twice, keeps activeRecord_ at 2 and ends with scrollOffset -2.
            bool windowFull = recordCount_ >= bufferCount_;
            if (!GetNextRecord()) {
                eof_ = true;
                break;
            }
            if (windowFull)
                --scrollOffset;
            else
                ++activeRecord_;
        }
        --distance;
        ++moved;
    }
    while (distance < 0) {
        if (activeRecord_ > 0) {
            --activeRecord_;
        } else {
            // Before the first buffered record the window shifts down by one, so activeRecord_
            // stays 0 while scrollOffset counts the shift.
            if (!GetPriorRecord()) {
                bof_ = true;
                break;
            }
            ++scrollOffset;
        }
        ++distance;
        --moved;
    }
    // When nothing moved, no scroll event or DoAfterScroll is sent, even though DoBeforeScroll
    // already ran.
    if (moved != 0) {
        DataEvent(deDataSetScroll, scrollOffset);
        DoAfterScroll();
    }
    return moved;
}

// Falls back to the next record, then the prior one, when the cursor's own record cannot be read.
// grEOF means none of the three exists.
TGetResult TDataSet::FetchCurrentOrNear(TRecordBuffer buffer) {
    for (TGetMode mode : {gmCurrent, gmNext, gmPrior}) {
        if (GetRecord(buffer, mode, false) == grOK)
            return grOK;
    }
    return grEOF;
}

void TDataSet::Resync(TResyncMode mode) {
    // The slot just past the shown records is used to read the cursor's record without overwriting
    // any visible buffer.
    TRecordBuffer spare = buffers_[static_cast<std::size_t>(recordCount_)];
    if (mode.Exact) {
        CursorPosChanged();
        if (GetRecord(spare, gmCurrent, false) != grOK)
            DatabaseError("Record not found", this);
    } else if (FetchCurrentOrNear(spare) != grOK) {
        // No record is reachable, so the window is emptied and both ends are set.
        ClearBuffers();
        eof_ = bof_ = true;
        DataEvent(deDataSetChange, 0);
        return;
    }
    // Chooses how many records go above the active one. Center with bufferCount_ 5 gives 2;
    // otherwise the current row position is kept.
    int before = mode.Center ? (bufferCount_ - 1) / 2 : activeRecord_;
    // The freshly read record becomes slot 0, and the window is grown around it.
    MoveBuffer(recordCount_, 0);
    ActivateBuffers();
    TScopeExit changed([this] { DataEvent(deDataSetChange, 0); });
    int prior = 0;
    while (prior < before && GetPriorRecord()) ++prior;
    GetNextRecords();
    prior += GetPriorRecords();
    activeRecord_ = prior;
    changed.UndoNow();
}

bool TDataSet::BookmarkAvailable() const {
    // Only a real record qualifies: browse, edit or insert state, a non-empty dataset, and an
    // active buffer flagged bfCurrent.
    return (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) && !IsEmpty() &&
           GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const {
    // An empty bookmark means that no bookmark was available.
    if (!BookmarkAvailable())
        return {};
    TBookmark bookmark(static_cast<std::size_t>(BookmarkSize()), '\0');
    GetBookmarkData(ActiveBuffer(), bookmark.data());
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    // An empty bookmark is ignored before any scroll event fires.
    if (bookmark.empty())
        return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark.data());
    // Exact makes a vanished record raise "Record not found"; Center puts it in the middle of the
    // window.
    Resync({.Exact = true, .Center = true});
    DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
    // An empty bookmark orders before a non-empty one, and two empty ones are equal. For example,
    // ("", x) gives 0 - 1 = -1.
    if (a.empty() || b.empty())
        return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
    // Otherwise compares the bookmarks byte-wise and returns -1, 0 or 1.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    DoBeforeRefresh();
    // The cursor is set to the active record before the refresh, so Resync can find the same
    // record again.
    UpdateCursorPos();
    InternalRefresh();
    // A non-exact resync keeps the row position and falls back to a neighbour if the record is
    // gone.
    Resync({});
    DoAfterRefresh();
}
