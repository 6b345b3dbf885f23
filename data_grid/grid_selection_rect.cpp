// A block of cells between an anchor cell and a moving cell; the rows are records, ordered by the
// dataset's bookmark comparison, and only the buffered (shown) records are ever looked at.
#include <algorithm>
#include <string>

#include "data_controls/system_adapters.h"
#include "data_grid/active_record_keeper.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_selection.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"

namespace {

// Overlap must be strict: rectangles that only share an edge count as apart, and DifferenceRects
// returns them both whole.
bool Intersect(const TRect& A, const TRect& B) {
    return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
           std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

// Edges count as inside.
bool InEither(const TRect& A, const TRect& B, TPoint P) {
    // Edges are inclusive, so a corner of the union that lies on a block's border still counts as
    // inside it.
    auto in = [P](const TRect& r) {
        return P.X >= r.Left && P.X <= r.Right && P.Y >= r.Top && P.Y <= r.Bottom;
    };
    return in(A) || in(B);
}

// The rectangle from P1 (or P2) to P3 (or P2), when P1 or P2 lies in one of the blocks.
bool BuildRect(const TRect& A, const TRect& B, TPoint P1, TPoint P2, TPoint P3, TRect& Result) {
    if (InEither(A, B, P1)) {
        const TPoint bottomRight = InEither(A, B, P3) ? P3 : P2;
        Result = {P1.X, P1.Y, bottomRight.X, bottomRight.Y};
        return true;
    }
    if (InEither(A, B, P2)) {
        Result = {P2.X, P2.Y, P3.X, P3.Y};
        return true;
    }
    return false;
}

}  // namespace

// Returns the area in one rectangle but not the other as up to four strips: left, top, right and
// bottom of the intersection. Slots not built stay empty rectangles. Example: A {0,0,10,10} and B
// {0,0,10,20} give union {0,0,10,20} and intersection {0,0,10,10}. The left, top and right strips
// come out with no width or height. The bottom strip is built as {0,20,10,20}, and setting Top to
// 10 makes it {0,10,10,20}, exactly the part of B outside A.
std::array<TRect, 4> DifferenceRects(const TRect& A, const TRect& B) {
    std::array<TRect, 4> result{};
    if (!Intersect(A, B)) {
        result[0] = A;
        result[1] = B;
        return result;
    }
    const TRect u{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::max(A.Bottom, B.Bottom)};
    const TRect i{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom)};
    if (BuildRect(A, B, {u.Left, u.Top}, {u.Left, i.Top}, {u.Left, i.Bottom}, result[0]))
        result[0].Right = i.Left;
    if (BuildRect(A, B, {i.Left, u.Top}, {i.Right, u.Top}, {u.Right, u.Top}, result[1]))
        result[1].Bottom = i.Top;
    if (BuildRect(A, B, {u.Right, i.Top}, {u.Right, i.Bottom}, {u.Right, u.Bottom}, result[2]))
        result[2].Left = i.Right;
    if (BuildRect(A, B, {u.Left, u.Bottom}, {i.Left, u.Bottom}, {i.Right, u.Bottom}, result[3]))
        result[3].Top = i.Bottom;
    return result;
}

TDBGridEhSelectionRect::TDBGridEhSelectionRect(IGridSelectionHostEh* Grid, TDBGridEhSelection* Owner)
    : grid_(Grid), owner_(Owner) {}

// Both cells go back to their defaults, and the whole grid is repainted rather than any
// difference.
void TDBGridEhSelectionRect::Reset() {
    anchorCell_ = {};
    movingCell_ = {};
    grid_->InvalidateWholeGrid();
    owner_->NotifyChanged();
}

// A block is only usable with a data source, a dataset behind it and an active link.
bool TDBGridEhSelectionRect::IsUsable() const {
    TDataSource* source = grid_->DataLink()->DataSource();
    return source != nullptr && source->DataSet() != nullptr && grid_->DataLink()->Active();
}

void TDBGridEhSelectionRect::CheckUsable(const char* Where) const {
    if (!IsUsable())
        throw EInvalidGridOperation(std::string("Error in ") + Where);
}

int TDBGridEhSelectionRect::Compare(const std::string& A, const std::string& B) const {
    // Without a dataset (a cell picked while it closes) the bookmarks are only told apart.
    const TDataSet* dataSet = grid_->DataLink()->DataSet();
    return dataSet != nullptr ? DataSetCompareBookmarkStrings(*dataSet, A, B) : A.compare(B);
}

// Gives the earlier of the two rows in dataset order; on a tie it gives the anchor's bookmark.
// GetBottomRow gives the later one, also the anchor on a tie.
std::string TDBGridEhSelectionRect::TopRowBookmark() const {
    CheckUsable("TDBGridEhSelectionRect.TopRowBookmark");
    return Compare(anchorCell_.RowBookmark, movingCell_.RowBookmark) <= 0 ? anchorCell_.RowBookmark
                                                                          : movingCell_.RowBookmark;
}

std::string TDBGridEhSelectionRect::GetBottomRow() const {
    CheckUsable("TDBGridEhSelectionRect.GetBottomRow");
    return Compare(anchorCell_.RowBookmark, movingCell_.RowBookmark) < 0 ? movingCell_.RowBookmark
                                                                         : anchorCell_.RowBookmark;
}

// Moves the dataset's cursor through the block from the top row to the bottom row inclusive,
// calling Visit at each record. It stops early at Eof. The cursor is left on the last record
// visited, so a caller that needs its place back must restore it.
void TDBGridEhSelectionRect::ForEachRow(TDataSet& DataSet, const std::function<void()>& Visit) const {
    const std::string bottom = GetBottomRow();
    DataSet.GotoBookmark(TopRowBookmark());
    while (!DataSet.Eof()) {
        Visit();
        if (DataSet.CompareBookmarks(DataSet.GetBookmark(), bottom) == 0)
            break;
        DataSet.Next();
    }
}

int TDBGridEhSelectionRect::LeftColIndex() const {
    CheckUsable("TDBGridEhSelectionRect.LeftColIndex");
    return std::min(anchorCell_.ColumnIndex, movingCell_.ColumnIndex);
}

int TDBGridEhSelectionRect::RightColIndex() const {
    CheckUsable("TDBGridEhSelectionRect.RightColIndex");
    return std::max(anchorCell_.ColumnIndex, movingCell_.ColumnIndex);
}

// A cell is inside only when its bookmark lies between the top and bottom rows inclusive, and its
// data column lies between the left and right columns inclusive.
bool TDBGridEhSelectionRect::CellSelected(int DataCol, const std::string& Bookmark) const {
    CheckUsable("function TDBGridEhSelectionRect.CellSelected");
    if (Compare(TopRowBookmark(), Bookmark) > 0 || Compare(GetBottomRow(), Bookmark) < 0)
        return false;
    return DataCol >= LeftColIndex() && DataCol <= RightColIndex();
}

// With no anchor yet, or without KeepAnchor, the clicked cell becomes both corners. A block of one
// cell is not kept as a rectangle: for example, anchor and moving cell both at column 2 on the
// same record set the kind back to none. Without a window, the corners change but nothing is
// repainted or notified.
void TDBGridEhSelectionRect::ExtendTo(int DataCol, const std::string& Bookmark, bool KeepAnchor) {
    if (owner_->Kind() != gskRectangleEh)
        owner_->Reset();
    const TDBCell oldAnchor = anchorCell_;
    const TDBCell oldMoving = movingCell_;
    if (anchorCell_.ColumnIndex == -1 || !KeepAnchor)
        anchorCell_ = {DataCol, Bookmark};
    movingCell_ = {DataCol, Bookmark};
    if (anchorCell_.ColumnIndex != movingCell_.ColumnIndex ||
        Compare(anchorCell_.RowBookmark, movingCell_.RowBookmark) != 0)
        owner_->ChangeKind(gskRectangleEh);
    else if (owner_->Kind() == gskRectangleEh)
        owner_->ChangeKind(gskNoneEh);
    if (!grid_->GridHasWindow())
        return;
    // Only what differs between the old block and the new one is painted again.
    const TRect oldBox = oldAnchor.ColumnIndex == -1 ? TRect{}
                                                     : CellsBox(oldAnchor.ColumnIndex, oldAnchor.RowBookmark,
                                                                oldMoving.RowBookmark, oldMoving.ColumnIndex);
    const TRect newBox = CellsBox(anchorCell_.ColumnIndex, anchorCell_.RowBookmark, movingCell_.RowBookmark,
                                  movingCell_.ColumnIndex);
    for (const TRect& part : DifferenceRects(oldBox, newBox)) grid_->InvalidateClientRect(part);
    owner_->NotifyChanged();
}

// Moves the link's active record to Index to read its bookmark, so callers wrap these lookups in
// an ActiveRecordKeeper.
std::string TDBGridEhSelectionRect::BufferedBookmark(int Index) const {
    grid_->DataLink()->SetActiveRecord(Index);
    return grid_->DataLink()->DataSet()->GetBookmark();
}

// Searches only the buffered records, and returns -1 for a record that is not shown.
int TDBGridEhSelectionRect::BufferIndexOfBookmark(const std::string& Bookmark) const {
    for (int i = 0; i < grid_->DataLink()->RecordCount(); ++i)
        if (Compare(BufferedBookmark(i), Bookmark) == 0)
            return i;
    return -1;
}

// A top row above the first buffered record clamps to row 0, and one that is not buffered at all
// maps to count, below the shown rows. For example, with 10 records and a bookmark earlier than
// record 0, the result is 0.
int TDBGridEhSelectionRect::FirstBoxRow(const std::string& Bookmark) const {
    const int count = grid_->DataLink()->RecordCount();
    if (count == 0 || Compare(Bookmark, BufferedBookmark(0)) < 0)
        return 0;
    const int index = BufferIndexOfBookmark(Bookmark);
    return index >= 0 ? index : count;
}

// A bottom row after the last buffered record maps to the visible row count, so the box runs to
// the foot of the shown data.
int TDBGridEhSelectionRect::LastBoxRow(const std::string& Bookmark) const {
    const int count = grid_->DataLink()->RecordCount();
    if (count > 0 && Compare(Bookmark, BufferedBookmark(count - 1)) <= 0)
        return BufferIndexOfBookmark(Bookmark);
    return grid_->VisibleDataRowCount();
}

// Gives the client rectangle of the block clipped to the shown rows, or an empty one when the grid
// is not usable. Columns and bookmarks are put in order first. The keeper's scope ends before the
// grid is asked for coordinates, and TopDataOffset turns buffer rows into grid rows.
TRect TDBGridEhSelectionRect::CellsBox(int Col1, const std::string& Bookmark1, const std::string& Bookmark2,
                                       int Col2) const {
    if (!IsUsable())
        return {};
    const int left = std::min(Col1, Col2);
    const int right = std::max(Col1, Col2);
    const bool ordered = Compare(Bookmark1, Bookmark2) <= 0;
    const std::string& upper = ordered ? Bookmark1 : Bookmark2;
    const std::string& lower = ordered ? Bookmark2 : Bookmark1;
    int first = 0;
    int last = 0;
    {
        ActiveRecordKeeper keeper(*grid_->DataLink());
        first = FirstBoxRow(upper);
        last = LastBoxRow(lower);
    }
    const int above = grid_->TopDataOffset();
    return grid_->CellsBoxRect(grid_->DataColToGridCol(left), first + above, grid_->DataColToGridCol(right),
                               last + above);
}

// The rows are the first buffered record at or after the top bookmark and the last at or before
// the bottom one. The result is empty when the link is inactive or the block has no shown record.
TGridRect TDBGridEhSelectionRect::AsGridRect() const {
    const int left = grid_->DataColToGridCol(LeftColIndex());
    const int right = grid_->DataColToGridCol(RightColIndex());
    TGridDataLinkEh& link = *grid_->DataLink();
    if (!link.Active())
        return EmptyGridRectEh;
    const std::string top = TopRowBookmark();
    const std::string bottom = GetBottomRow();
    int topRow = -1;
    int bottomRow = -1;
    {
        ActiveRecordKeeper keeper(link);
        for (int i = 0; i < link.RecordCount(); ++i) {
            const std::string bookmark = BufferedBookmark(i);
            if (topRow < 0 && Compare(bookmark, top) >= 0)
                topRow = i;
            if (Compare(bookmark, bottom) <= 0)
                bottomRow = i;
        }
    }
    if (topRow < 0 || bottomRow < 0)
        return EmptyGridRectEh;
    const int above = grid_->TopDataOffset();
    return {left, topRow + above, right, bottomRow + above};
}
