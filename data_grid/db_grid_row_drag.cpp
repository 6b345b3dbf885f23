// Dragging records by the indicator to move them: the drag starts on a (selected) record's
// indicator, a dotted line shows where the records would land, and the drop asks the program or
// the dataset's features to move them.
#include <vector>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/grid_unit.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pen.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/win_control.h"

namespace {

constexpr int kDragInterval = 60;

// GetKeyState sets the high bit while the key is down at the time of the current message.
bool KeyHeld(int VirtualKey) {
    return (GetKeyState(VirtualKey) & 0x8000) != 0;
}

}  // namespace

// The record at a data row of the link's window, read without moving the dataset.
template <class Read>
static auto ReadBufferedRecord(TGridDataLinkEh& Link, int DataRow, Read read) {
    // The link's buffer is pointed at DataRow only for the read. The scope exit restores the saved
    // active record even if read throws, so the dataset itself is never scrolled.
    const int saved = Link.ActiveRecord();
    Link.SetActiveRecord(DataRow);
    TScopeExit back([&Link, saved] { Link.SetActiveRecord(saved); });
    return read(*Link.DataSet());
}

// A drag starts only on an indicator column of a buffered data row, with the link active and
// gxoRecordMovingEh on. With row selection allowed, the record must already be selected and Shift,
// Alt and Ctrl must be up, so those presses are left to the selection. With CheckOnly the call
// returns before any drag state is written.
bool TCustomDBGridEh::BeginRowDrag(int X, int Y, bool CheckOnly) {
    TGridPressEh::TRowDragEh& drag = press_->RowDrag;
    if (!dataLink_->Active() || !d_->extOptions_.Contains(gxoRecordMovingEh))
        return false;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 || cell.X >= d_->indicatorOffset_ || !TStepsEh::InDataRows(*this, cell) ||
        dataLink_->DataSet()->IsEmpty())
        return false;
    // The grid row becomes a row of the link's buffer; for example, with topDataOffset_ 1 and
    // cell.Y 3 it is buffer row 2.
    const int dataRow = cell.Y - d_->topDataOffset_;
    if (dataRow >= dataLink_->RecordCount())
        return false;
    const TBookmark bookmark =
        ReadBufferedRecord(*dataLink_, dataRow, [](TDataSet& DataSet) { return DataSet.GetBookmark(); });
    const int level = HasMemTable() ? TreeLevelAtPoint(X, Y) : -1;
    if (SelectionKindAllowed(gskRowsEh)) {
        if (!selectedRows_->Contains(bookmark) || KeyHeld(VK_SHIFT) || KeyHeld(VK_MENU) ||
            KeyHeld(VK_CONTROL))
            return false;
    }
    if (CheckOnly)
        return true;
    drag.SourceRow = drag.TargetRow = cell.Y;
    drag.SourceBookmark = bookmark;
    drag.SourceLevel = level;
    drag.TargetLevel = level;
    if (!CanStartRowDrag())
        return false;
    // The mode is entered before the first DrawDropLine, which draws nothing outside DraggingRows.
    // Pending painting is flushed first so the inverted line lands on the finished picture.
    press_->Enter(TPressModeEh::DraggingRows);
    TStepsEh::PaintNow(*this);
    drag.LineStart = HasMemTable() ? TreeLevelAtPoint(X, Y) : 0;
    DrawDropLine();
    StartScrollTimer(kDragInterval);
    return true;
}

// The line goes under the target row when the target lies below the source. For example, source 3
// and target 5 put it at row 5's bottom. On the source row itself it goes under only when the
// target level is shallower than the source's.
bool TCustomDBGridEh::DropLineBelow() const {
    const TGridPressEh::TRowDragEh& drag = press_->RowDrag;
    return drag.SourceRow < drag.TargetRow ||
           (drag.SourceRow == drag.TargetRow && drag.SourceLevel > drag.TargetLevel);
}

// The line is inverted, so a second draw at the same place erases it. Callers therefore draw once
// to erase, change the target, then draw again.
void TCustomDBGridEh::DrawDropLine() {
    const TGridPressEh::TRowDragEh& drag = press_->RowDrag;
    if (press_->Mode() != TPressModeEh::DraggingRows || drag.TargetRow < 0)
        return;
    const TRect row = CellRect(0, drag.TargetRow);
    const int y = DropLineBelow() ? row.Bottom : row.Top;
    DrawInvertedDotLine({drag.LineStart, y}, {ClientWidth(), y}, 5, clWhite);
}

// With the pointer still inside the target row nothing changes. Past the last data row the dataset
// is moved one record beyond the buffer's end. For example, with count 10 and active 4, MoveBy(6)
// scrolls the window by one. Above the data rows, MoveBy(-(4+1)) scrolls it back by one. The line
// is erased before the scroll and redrawn after it. The target moves only if MoveSelectedRecords,
// in check mode, accepts the row and level.
void TCustomDBGridEh::RowAtDragPoint(int X, int Y) {
    TGridPressEh::TRowDragEh& drag = press_->RowDrag;
    const int level = TreeLevelAtPoint(X, Y);
    if (HasMemTable() || !dataLink_->Active())
        return;
    TDataSet& dataSet = *dataLink_->DataSet();
    const TGridCoord cell = MouseCoord(X, Y);
    const TRect target = CellRect(0, drag.TargetRow);
    if (cell.Y == drag.TargetRow && Y >= target.Top && Y < target.Bottom)
        return;
    const int firstRow = d_->topDataOffset_;
    const int lastRow = d_->topDataOffset_ + dataLink_->RecordCount() - 1;
    const TRect last = CellRect(0, lastRow);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int row = cell.Y;
    if (Y >= last.Bottom || Y >= info.Vert.GridBoundary) {
        DrawDropLine();
        dataSet.MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord());
        DrawDropLine();
        row = d_->topDataOffset_ + dataLink_->RecordCount() - 1;
    } else if (Y < info.Vert.FixedBoundary) {
        DrawDropLine();
        dataSet.MoveBy(-(dataLink_->ActiveRecord() + 1));
        DrawDropLine();
        row = firstRow;
    }
    if (row < firstRow || row > lastRow)
        return;
    if (!MoveSelectedRecords(row - d_->topDataOffset_, level, true))
        return;
    DrawDropLine();
    drag.TargetRow = row;
    drag.TargetLevel = level;
    DrawDropLine();
}

// The line is erased while the mode is still DraggingRows, because DrawDropLine draws nothing
// after Leave. Records move only when dropped, when EndGridRowDrag agrees, and when the row or the
// level changed.
void TCustomDBGridEh::EndRowDrag(int X, int Y, bool Dropped) {
    TGridPressEh::TRowDragEh& drag = press_->RowDrag;
    StopScrollTimer();
    DrawDropLine();
    press_->Leave();
    int origin = drag.SourceRow;
    int destination = drag.TargetRow;
    // Levels count only in a memory-table view; a plain dataset has none to change.
    const bool otherLevel = HasMemTable() && drag.TargetLevel != drag.SourceLevel;
    if (Dropped && EndGridRowDrag(origin, destination, {X, Y}) &&
        (drag.TargetRow != drag.SourceRow || otherLevel))
        MoveSelectedRecords(drag.TargetRow - d_->topDataOffset_, drag.TargetLevel, false);
    drag = {};
}

// With no rows selected, only the record the drag started on is moved.
bool TCustomDBGridEh::MoveSelectedRecords(int TargetRecNo, int TreeLevel, bool CheckOnly) {
    std::vector<std::string> bookmarks;
    for (int i = 0; i < selectedRows_->Count(); ++i) bookmarks.push_back(selectedRows_->ItemAt(i));
    if (bookmarks.empty())
        bookmarks.push_back(press_->RowDrag.SourceBookmark);
    return MoveRecords(bookmarks, TargetRecNo, TreeLevel, CheckOnly);
}

bool TCustomDBGridEh::MoveRecords(const std::vector<std::string>& Bookmarks, int TargetRecNo, int TreeLevel,
                                  bool CheckOnly) {
    // TargetRecNo comes as the target's data row; the record number of the record buffered there
    // goes on.
    int recNo = -1;
    // recNo stays -1 when the link is inactive or the target row lies outside the buffered window.
    if (dataLink_->Active() && TargetRecNo >= 0 && TargetRecNo < dataLink_->RecordCount())
        recNo =
            ReadBufferedRecord(*dataLink_, TargetRecNo, [](TDataSet& DataSet) { return DataSet.RecNo(); });
    // An assigned OnRecordsMove handler decides alone; the default move is not tried.
    if (OnRecordsMove)
        return OnRecordsMove(this, Bookmarks, recNo, TreeLevel, CheckOnly);
    return MoveRecordsDefault(Bookmarks, recNo, TreeLevel, CheckOnly);
}

// The record in the middle of the window and its offset from the active record are saved so the
// same window can be rebuilt after the move. With count 10 and active 7, offset is 7+1-5 = 3 and
// middleRow is 4; with count 9 and active 2, offset is -2 and middleRow is again 4.
bool TCustomDBGridEh::MoveRecordsDefault(const std::vector<std::string>& Bookmarks, int TargetRecNo,
                                         int /*TreeLevel*/, bool CheckOnly) {
    TDataSet* dataSet = dataLink_->DataSet();
    TDBGridEhDataService* service = DBGridEhDataService();
    if (HasMemTable() || dataSet == nullptr || service == nullptr || !dataLink_->Active())
        return false;
    const int count = dataLink_->RecordCount();
    const int offset = dataLink_->ActiveRecord() + ((count + 1) % 2) - count / 2;
    const int middleRow = dataLink_->ActiveRecord() - offset;
    int middle = -1;
    if (middleRow >= 0 && middleRow < count)
        middle = ReadBufferedRecord(*dataLink_, middleRow, [](TDataSet& DataSet) { return DataSet.RecNo(); });
    const bool moved = service->MoveRecords(this, Bookmarks, TargetRecNo, CheckOnly);
    if (CheckOnly)
        return moved;
    // Record numbers start at 1, so a middle of 0 or -1 skips the restore. SetRecNo followed by
    // MoveBy(offset) puts the active record back at the same offset from the window's middle.
    if (middle > 0) {
        dataSet->SetRecNo(middle);
        dataSet->MoveBy(offset);
    }
    return moved;
}
