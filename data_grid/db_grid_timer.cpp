// Timer 1 of the grid window: auto-scrolling while the mouse selects past an edge of the data
// cells, and following the pointer while records are dragged.
#include <algorithm>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/grid_selection.h"
#include "data_grid/layout_scope.h"
#include "platform/db/dataset.h"
#include "platform/ui/input.h"
#include "platform/ui/timers.h"

namespace {

// The host's timers never fire at 0 ms; the window system's shortest interval stands in.
constexpr int kShortestTimerMs = 10;
// Rows moved per tick: one per 6 pixels past the edge, at most 8.
constexpr int kPixelsPerRow = 6;
constexpr int kMostRowsPerTick = 8;

// The interval is 200 ms less PerPixel for each pixel outside, floored at 0. With PerPixel 15 and
// 10 px out, 200 - 150 = 50 ms. From 14 px out it is 0, which StartScrollTimer raises to
// kShortestTimerMs.
int TickInterval(int Distance, int PerPixel) {
    return std::max(0, 200 - PerPixel * Distance);
}

// How far a position lies outside the span [Low, High): the distance in pixels, and in Dir the side
// (-1 before, 1 after, 0 inside).
int DistanceOutside(int Pos, int Low, int High, int& Dir) {
    // For Low 100 and High 300: Pos 90 gives Dir -1 and distance 10. Pos 300 gives Dir 1 and
    // distance 1, since High itself is already outside. Pos 150 gives 0 and 0.
    Dir = Pos < Low ? -1 : (Pos >= High ? 1 : 0);
    if (Dir < 0)
        return Low - Pos;
    return Dir > 0 ? Pos - High + 1 : 0;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TAutoScrollStepsEh {
    static void AutoScrollCells(TCustomDBGridEh& Grid, int X, int Y);
    static void AutoScrollColumns(TCustomDBGridEh& Grid, int X);
};

// The interval is remembered unclamped, so a repeated call with the same value leaves the running
// timer alone. A requested 0 is sent as 10 ms but stored as 0.
void TCustomDBGridEh::StartScrollTimer(int Interval) {
    if (press_->ScrollTimerInterval == Interval)
        return;
    SetTimer(Handle(), ScrollTimerId, static_cast<UINT>(std::max(Interval, kShortestTimerMs)));
    press_->ScrollTimerInterval = Interval;
}

// -1 marks the timer as stopped. KillTimer runs only if it was running and a handle exists, but
// the mark is reset either way.
void TCustomDBGridEh::StopScrollTimer() {
    if (press_->ScrollTimerInterval >= 0 && HandleAllocated())
        KillTimer(Handle(), ScrollTimerId);
    press_->ScrollTimerInterval = -1;
}

// The data cells shown, in client pixels (right and bottom outside).
TRect TCustomDBGridEh::TStepsEh::DataCellsPixels(TCustomDBGridEh& Grid) {
    // The bottom edge sums row heights from TopRow down to the last data row and is clamped to the
    // grid's boundary. The left edge is the indicator columns' total width, so a pointer over the
    // indicator counts as outside.
    TGridDrawInfoEh info;
    Grid.CalcGridDrawInfo(info);
    const TGridRect area = Grid.DataCellArea();
    int bottom = info.Vert.FixedBoundary;
    for (int row = Grid.TopRow(); row <= area.Bottom && bottom < info.Vert.GridBoundary; ++row)
        bottom += info.Vert.Span(row);
    bottom = std::min(bottom, info.Vert.GridBoundary);
    int left = 0;
    for (int col = 0; col < Grid.d_->indicatorOffset_; ++col) left += info.Horz.Span(col);
    return TRect{left, info.Vert.FixedBoundary, info.Horz.GridBoundary, bottom};
}

void TCustomDBGridEh::AutoScrollTick() {
    if (press_->Mode() == TPressModeEh::SelectingColumns)
        TAutoScrollStepsEh::AutoScrollColumns(*this, press_->Point.X);
    else
        TAutoScrollStepsEh::AutoScrollCells(*this, press_->Point.X, press_->Point.Y);
}

void TCustomDBGridEh::TAutoScrollStepsEh::AutoScrollColumns(TCustomDBGridEh& Grid, int X) {
    const TRect data = TStepsEh::DataCellsPixels(Grid);
    TGridDrawInfo info;
    Grid.CalcDrawInfo(info);
    int distance = 0;
    // Past the right edge, this scrolls one column and extends the selection to the column after
    // the last fully visible one. If nothing is left to scroll, it extends to the last column.
    if (X >= data.Right) {
        distance = X - data.Right + 1;
        if (info.Horz.LastFullVisibleCell < Grid.ColCount() - 1) {
            Grid.SetLeftCol(Grid.LeftCol() + 1);
            Grid.CalcDrawInfo(info);
            TStepsEh::ExtendColumnSelection(Grid,
                                            std::min(info.Horz.LastFullVisibleCell + 1, Grid.ColCount() - 1));
        } else {
            TStepsEh::ExtendColumnSelection(Grid, Grid.ColCount() - 1);
        }
    } else if (X < info.Horz.FixedBoundary) {
        distance = info.Horz.FixedBoundary - X;
        if (Grid.LeftCol() > Grid.FixedCols())
            Grid.SetLeftCol(Grid.LeftCol() - 1);
        TStepsEh::ExtendColumnSelection(Grid, Grid.LeftCol());
    } else {
        return;
    }
    Grid.StartScrollTimer(TickInterval(distance, 10));
}

void TCustomDBGridEh::TAutoScrollStepsEh::AutoScrollCells(TCustomDBGridEh& Grid, int X, int Y) {
    const TRect data = TStepsEh::DataCellsPixels(Grid);
    TGridDrawInfo info;
    Grid.CalcDrawInfo(info);
    int vertDir = 0;
    const int vert = DistanceOutside(Y, data.Top, data.Bottom, vertDir);
    int horzDir = 0;
    const int horz = DistanceOutside(X, data.Left, data.Right, horzDir);
    if (vertDir == 0 && horzDir == 0) {
        Grid.StopScrollTimer();
        return;
    }
    // At six pixels per row, capped at eight: 20 px below gives 3 rows and 60 px gives 8. Under 6
    // px vertically, only the sideways moves happen.
    const int rows = vertDir * std::min(vert / kPixelsPerRow, kMostRowsPerTick);
    {
        // Layout work waits until the scope ends, so the row moves, column moves and selection
        // changes of one tick settle together.
        auto lock = LayoutLockScope(Grid);
        if (Grid.GridDragState() != dgsSelectingRectEh && rows != 0)
            Grid.MoveRows(Grid.press_->TrackingShift.Contains(ssLeft), rows, false, false);
        if (horzDir != 0) {
            if (Grid.press_->HorzAutoScroll) {
                if (horzDir < 0 && Grid.LeftCol() > Grid.FixedCols())
                    Grid.SetLeftCol(Grid.LeftCol() - 1);
                else if (horzDir > 0 && info.Horz.LastFullVisibleCell < Grid.ColCount() - 1)
                    Grid.SetLeftCol(Grid.LeftCol() + 1);
            }
            if (Grid.GridDragState() != dgsSelectingRowsEh)
                Grid.MoveToColumn(Grid.Col() + horzDir, horzDir, false);
        }
        if (Grid.GridDragState() == dgsSelectingRectEh) {
            if (rows != 0 && Grid.dataLink_->Active())
                Grid.dataLink_->DataSet()->MoveBy(rows);
            TDBGridEhSelection* selection = Grid.selection_.get();
            if (selection != nullptr && selection->Kind() == gskRectangleEh && Grid.dataLink_->Active()) {
                // When scrolled fully left and moving left, the rectangle extends to data column 0
                // instead of the current column.
                const int col =
                    Grid.LeftCol() == Grid.FixedCols() && horzDir < 0 ? 0 : Grid.GridColToDataCol(Grid.Col());
                selection->Rect().ExtendTo(col, Grid.dataLink_->DataSet()->GetBookmark(), true);
            }
        }
    }
    // It paints at once only when no outer layout lock remains.
    if (Grid.LayoutLockCount() == 0)
        TStepsEh::PaintNow(Grid);
    Grid.StartScrollTimer(TickInterval(std::max(vert, horz), 15));
}

// Up and down move by records. With ActiveRecord 3 and RecordCount 10, up moves -4 to just before
// the buffer and down moves 7 to just after it. The base grid then gets only the other directions.
void TCustomDBGridEh::TimedScroll(TGridScrollDirection Direction) {
    if (dataLink_->Active()) {
        if (Direction.Contains(sdUp))
            dataLink_->MoveBy(-(dataLink_->ActiveRecord() + 1));
        else if (Direction.Contains(sdDown))
            dataLink_->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord());
        Direction = Direction - TGridScrollDirection{sdUp, sdDown};
    }
    if (Direction != TGridScrollDirection{})
        TCustomGrid::TimedScroll(Direction);
}

// The base grid sees the message first. A cell or column press then scrolls, and a record drag
// tracks the pointer in client coordinates.
void TCustomDBGridEh::TMessageHandlersEh::ScrollTimerMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    Grid.TCustomGrid::Dispatch(Message);
    if (Grid.press_->FollowsCells() || Grid.press_->Mode() == TPressModeEh::SelectingColumns) {
        Grid.AutoScrollTick();
    } else if (Grid.press_->Mode() == TPressModeEh::DraggingRows) {
        TPoint pointer;
        GetCursorPos(pointer);
        pointer = Grid.ScreenToClient(pointer);
        Grid.RowAtDragPoint(pointer.X, pointer.Y);
    }
}
