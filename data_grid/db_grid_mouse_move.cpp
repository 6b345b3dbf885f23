// The mouse moving with a button held and its release: a title press that follows the pointer or
// turns into a column move, selections stretching with auto-scroll, columns sized as the pointer
// goes, records dragged, and what a release completes.
#include <algorithm>

#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/grid_selection.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/inplace_edit.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/pen.h"

namespace {

// A title press dragged further than this sideways becomes a column move.
constexpr int kColumnMoveSlack = 3;

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMouseMoveStepsEh {
    static void EndFrozenSizing(TCustomDBGridEh& Grid);
    static void MouseMoveSizing(TCustomDBGridEh& Grid, int X);
    static void MouseMoveTitle(TCustomDBGridEh& Grid, int X, int Y);
    static void MouseMoveTracking(TCustomDBGridEh& Grid, TShiftState Shift, int X, int Y);
    static void MouseUpEnd(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift, int X, int Y);
    static void MouseUpTitle(TCustomDBGridEh& Grid, TMouseButton& Button, TShiftState Shift, int X, int Y);
    static void StepCellOnRelease(TCustomDBGridEh& Grid, TShiftState Shift, TGridCoord Cell);
};

// Point is stored before any step runs, so MouseMoveTracking compares it with PressPoint to tell
// whether the pointer has moved since the press. The mode checks below are separate ifs, not a
// chain, so more than one step can run on the same move.
void TCustomDBGridEh::MouseMove(TShiftState Shift, int X, int Y) {
    press_->Point = {X, Y};
    if (press_->Mode() == TPressModeEh::TitleButton)
        TMouseMoveStepsEh::MouseMoveTitle(*this, X, Y);
    if (press_->FollowsCells() || press_->Mode() == TPressModeEh::SelectingRectOnly)
        TMouseMoveStepsEh::MouseMoveTracking(*this, Shift, X, Y);
    if (press_->Mode() == TPressModeEh::SelectingColumns) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X < d_->indicatorOffset_ || ColumnAtGridCol(cell.X) == nullptr)
            AutoScrollTick();
        else
            TStepsEh::ExtendColumnSelection(*this, cell.X);
    }
    // True only with gxoTraceColSizingEh set, while the base grid is sizing a column or a frozen
    // border is being sized.
    const bool traced = d_->extOptions_.Contains(gxoTraceColSizingEh) &&
                        (GridState() == gsColSizing || press_->Mode() == TPressModeEh::SizingFrozen);
    if (traced || press_->Mode() == TPressModeEh::SizingFrozen)
        TMouseMoveStepsEh::MouseMoveSizing(*this, X);
    // Only rows from the first non-fixed row down to one past the last fully visible row count.
    // For example, with LastFullVisibleCell 20, rows up to 21 are accepted, so the partly shown
    // row still takes the drag.
    if (press_->Mode() == TPressModeEh::DraggingRows) {
        const TGridCoord cell = MouseCoord(X, Y);
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (cell.Y >= FixedRows() && cell.Y <= info.Vert.LastFullVisibleCell + 1)
            RowAtDragPoint(X, Y);
    }
    // With traced sizing, TCustomGrid's handler is skipped and the call goes straight to
    // TCustomControl's.
    if (traced)
        TCustomControl::MouseMove(Shift, X, Y);
    else
        TCustomGrid::MouseMove(Shift, X, Y);
}

// The pressed look of the title follows the pointer on or off the pressed title cell. The cell is
// repainted only when that changes.
void TCustomDBGridEh::TMouseMoveStepsEh::MouseMoveTitle(TCustomDBGridEh& Grid, int X, int Y) {
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    const bool over =
        cell.X == Grid.press_->PressedTitleColumn && cell.Y == 0 && Grid.ClientRect().Contains({X, Y});
    if (over != Grid.press_->TitlePressShown) {
        Grid.press_->TitlePressShown = over;
        Grid.InvalidateCell(Grid.press_->PressedTitleColumn, 0);
    }
    // With kColumnMoveSlack 3, a press at X 100 stays a title press up to X 97 or 103. At X 104 it
    // is handed over, but only with gdoColumnResizeEh set.
    if (std::abs(X - Grid.press_->PressPoint.X) <= kColumnMoveSlack ||
        !Grid.d_->options_.Contains(gdoColumnResizeEh))
        return;
    // The press point is read before CancelMouseTracking calls Leave on the press.
    const TPoint press = Grid.press_->PressPoint;
    Grid.CancelMouseTracking();
    // CancelMouseTracking gives up the capture if the grid held it, so it is taken back to keep
    // the moves coming to the grid.
    if (GetCaptureControl() != &Grid)
        SetCaptureControl(&Grid);
    Grid.Canvas()->Pen()->SetColor(clSilver);
    // A left press with no shift keys is replayed to TCustomGrid at the original press point. The
    // base grid then takes over from where the title was pressed, not from where the drag has
    // reached.
    Grid.TCustomGrid::MouseDown(mbLeft, {}, press.X, press.Y);
}

void TCustomDBGridEh::TMouseMoveStepsEh::MouseMoveTracking(TCustomDBGridEh& Grid, TShiftState Shift, int X,
                                                           int Y) {
    // The pointer is clamped into the client area, so a drag outside maps to the edge cell. With
    // ClientWidth 300, X -20 becomes 0 and X 450 becomes 299. The max keeps the range valid for a
    // zero-width client.
    X = std::clamp(X, 0, std::max(0, Grid.ClientWidth() - 1));
    Y = std::clamp(Y, 0, std::max(0, Grid.ClientHeight() - 1));
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    const bool moved = Grid.press_->Point.X != Grid.press_->PressPoint.X ||
                       Grid.press_->Point.Y != Grid.press_->PressPoint.Y;
    if (TStepsEh::InDataRows(Grid, cell) && Grid.dataLink_->Active()) {
        // The rows to move are the shown row minus the title rows minus the active record. For
        // example, cell.Y 7, topDataOffset_ 1 and ActiveRecord 3 give 3 rows down. Rows are
        // selected only with the left button held after the pointer has moved, and whole rows are
        // taken unless a block of cells is being selected.
        const int distance = cell.Y - Grid.d_->topDataOffset_ - Grid.dataLink_->ActiveRecord();
        if (distance != 0)
            Grid.MoveRows(Shift.Contains(ssLeft) && moved, distance,
                          Grid.GridDragState() != dgsSelectingRectEh, false);
    }
    // The current column follows the pointer only over data columns, and only when horizontal
    // auto-scroll is on for this press.
    if (Grid.press_->HorzAutoScroll && cell.X >= Grid.d_->indicatorOffset_ && cell.X != Grid.Col()) {
        Grid.MoveToColumn(cell.X, 0, false);
        TDBGridEhSelection* selection = Grid.selection_.get();
        // While a block is being dragged out, it stretches to the new current column at the
        // current record.
        if (Grid.GridDragState() == dgsSelectingRectEh && selection != nullptr && Grid.dataLink_->Active())
            selection->Rect().ExtendTo(Grid.GridColToDataCol(Grid.Col()),
                                       Grid.dataLink_->DataSet()->GetBookmark(), true);
    }
    // The shift state is kept so that later auto-scroll ticks use the keys of the last move.
    Grid.press_->TrackingShift = Shift;
    Grid.AutoScrollTick();
}

// An untraced frozen border moves only a line. DrawSizingLine runs once at the old position and
// once at the new one. For example, X 180 with FrozenSizingOfs -3 puts the line at 177.
void TCustomDBGridEh::TMouseMoveStepsEh::MouseMoveSizing(TCustomDBGridEh& Grid, int X) {
    if (Grid.press_->Mode() == TPressModeEh::SizingFrozen &&
        !Grid.d_->extOptions_.Contains(gxoTraceColSizingEh)) {
        TGridDrawInfo info;
        Grid.CalcDrawInfo(info);
        Grid.DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
        Grid.press_->FrozenSizingPos = X + Grid.press_->FrozenSizingOfs;
        Grid.SetSizingPos(Grid.press_->FrozenSizingPos);
        Grid.DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
        return;
    }
    // In the traced case, positions are measured from the right edge under right-to-left
    // alignment. ClientWidth 400 and X 100 give 300 plus the offset, and the column's left edge is
    // mirrored the same way.
    const int pos =
        (Grid.UseRightToLeftAlignment() ? Grid.ClientWidth() - X : X) + Grid.press_->FrozenSizingOfs;
    TColumnEh* column = Grid.ColumnAtGridCol(Grid.press_->FrozenSizingCol);
    if (column == nullptr)
        return;
    const TRect cell = Grid.CellRect(Grid.press_->FrozenSizingCol, 0);
    const int left = Grid.UseRightToLeftAlignment() ? Grid.ClientWidth() - cell.Right : cell.Left;
    // With auto-fitted widths, a position at or past the limit is ignored. With GridBoundary 500,
    // FrozenSizingCol 2, ColCount 6 and GridLineWidth 1, the limit is 500+2-6-4 = 492.
    if (Grid.d_->autoFitColWidths_ && !Grid.ComponentState().Contains(csDesigning)) {
        TGridDrawInfo info;
        Grid.CalcDrawInfo(info);
        const int count = Grid.ColCount();
        const int limit = info.Horz.GridBoundary + Grid.press_->FrozenSizingCol - count -
                          (count - Grid.press_->FrozenSizingCol) * Grid.GridLineWidth();
        if (pos >= limit)
            return;
    }
    Grid.press_->FrozenSizingPos = pos;
    // The width never drops below 1. Position 150 with left edge 160 gives 1.
    column->SetWidth(std::max(1, pos - left));
}

void TCustomDBGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A right press took the mouse; its release gives it back whatever path the press took.
    TScopeExit release([this, right = Button == mbRight] {
        if (right && GetCaptureControl() == this)
            SetCaptureControl(nullptr);
    });
    // An untraced frozen border is set here. A row drag ends with its drop applied, unlike
    // CancelMouseTracking, which ends it without.
    if (press_->Mode() == TPressModeEh::SizingFrozen && !d_->extOptions_.Contains(gxoTraceColSizingEh))
        TMouseMoveStepsEh::EndFrozenSizing(*this);
    else if (press_->Mode() == TPressModeEh::DraggingRows)
        EndRowDrag(X, Y, true);
    // A press on the selection that never became a drag is handled here. With Ctrl under row
    // selection it toggles the current row; otherwise gxoClearSelectionEh drops the selection.
    if (press_->SelectionDragPending) {
        press_->SelectionDragPending = false;
        if (Shift.Contains(ssCtrl) && d_->options_.Contains(gdoRowSelectEh))
            selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
        else if (d_->extOptions_.Contains(gxoClearSelectionEh))
            DropSelection();
    } else if (d_->extOptions_.Contains(gxoTraceColSizingEh) && GridState() == gsColSizing) {
        // A traced column resize has already set the widths, so the base grid's release and the
        // click handling below are skipped.
        SetGridState(gsNormal);
        press_->EndDragState();
        release.UndoNow();
        return;
    }
    // The drag state is read before EndDragState, so the scroll timer is still stopped for a drag
    // that was running.
    const TGridDragStateEh wasDragging = GridDragState();
    press_->EndDragState();
    // The flag lets the release know the rows were sized by the mouse. MouseUpEnd clears it.
    if (GridState() == gsRowSizing)
        d_->rowSizedByMouse_ = true;
    // MouseUpTitle can rewrite Button to mbLeft, and MouseUpEnd sees the rewritten button.
    if (press_->Mode() == TPressModeEh::TitleButton)
        TMouseMoveStepsEh::MouseUpTitle(*this, Button, Shift, X, Y);
    if (press_->FollowsCells())
        CancelMouseTracking();
    if (wasDragging != dgsNoneEh)
        StopScrollTimer();
    TMouseMoveStepsEh::MouseUpEnd(*this, Button, Shift, X, Y);
    // The right-as-left flag lasts one press.
    press_->RightPressAsLeft = false;
    release.UndoNow();
}

void TCustomDBGridEh::TMouseMoveStepsEh::EndFrozenSizing(TCustomDBGridEh& Grid) {
    TGridDrawInfo info;
    Grid.CalcDrawInfo(info);
    // The line drawn during the drag is taken off first.
    Grid.DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
    int before = 0;
    // The new width is the line's position minus the spans of all columns before the border. For
    // example, spans 12 and 80 with the line at 150 give 58. A width of 1 or less leaves the
    // column as it was.
    for (int col = 0; col < Grid.press_->FrozenSizingCol; ++col) before += info.Horz.Span(col);
    const int width = Grid.press_->FrozenSizingPos - before;
    if (width > 1)
        if (TColumnEh* column = Grid.ColumnAtGridCol(Grid.press_->FrozenSizingCol))
            column->SetWidth(width);
}

void TCustomDBGridEh::TMouseMoveStepsEh::MouseUpTitle(TCustomDBGridEh& Grid, TMouseButton& Button,
                                                      TShiftState Shift, int X, int Y) {
    const int pressed = Grid.press_->PressedTitleColumn;
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    // A title click counts only when the release falls inside the client area, on the same title
    // cell that was pressed, within its leaf part.
    const bool counts = Grid.ClientRect().Contains({X, Y}) && cell.Y == 0 && cell.X == pressed &&
                        Grid.InTitleLeafPart(pressed, Y);
    Grid.CancelMouseTracking();
    if (counts) {
        TColumnEh* column = Grid.ColumnAtGridCol(pressed);
        Grid.TitleClick(Grid.GridColToDataCol(pressed), column);
        // With Ctrl, the sort markers cycle but SortMarkingChanged is not called, so several
        // columns can be marked before the change is announced.
        Grid.d_->sortMarkingDeferred_ = Shift.Contains(ssCtrl);
        if (column != nullptr && Grid.d_->extOptions_.Contains(gxoAutoSortMarkingEh)) {
            column->Title()->CycleSortMarker(Shift.Contains(ssCtrl));
            if (!Grid.d_->sortMarkingDeferred_)
                Grid.SortMarkingChanged();
        }
    }
    // A right press treated as a left one gives up the capture and is finished as a left release
    // by the base grid and the click handling.
    if (Grid.press_->RightPressAsLeft) {
        Grid.press_->RightPressAsLeft = false;
        if (GetCaptureControl() == &Grid)
            SetCaptureControl(nullptr);
        Button = mbLeft;
    }
}

void TCustomDBGridEh::TMouseMoveStepsEh::MouseUpEnd(TCustomDBGridEh& Grid, TMouseButton Button,
                                                    TShiftState Shift, int X, int Y) {
    // The state is read before TCustomGrid::MouseUp, because a release that ends column or row
    // sizing must not also count as a click.
    const TGridState baseState = Grid.GridState();
    Grid.TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (baseState == gsColSizing || baseState == gsRowSizing)
        return;
    // A release over the visible in-place editor belongs to the editor: no click and no value
    // step.
    if (TInplaceEdit* editor = Grid.InplaceEditor();
        editor != nullptr && editor->Visible() && editor->BoundsRect().Contains({X, Y}))
        return;
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    TColumnEh* column = Grid.ColumnAtGridCol(cell.X);
    if (Button == mbLeft && column != nullptr) {
        // Clicks are reported only for the left button over a column: the title row when titles
        // are shown, otherwise data rows.
        if (cell.Y == 0 && cell.Y < Grid.ShowsTitles())
            Grid.TitleCellClick(column);
        else if (TStepsEh::InDataRows(Grid, cell))
            Grid.CellClick(column);
    }
    Grid.d_->rowSizedByMouse_ = false;
    StepCellOnRelease(Grid, Shift, cell);
}

void TCustomDBGridEh::TMouseMoveStepsEh::StepCellOnRelease(TCustomDBGridEh& Grid, TShiftState Shift,
                                                           TGridCoord Cell) {
    const TGridCoord pressed = Grid.press_->SteppedCell;
    // The stepped cell is used up by every release, so an old press cannot step a value on a later
    // release.
    Grid.press_->SteppedCell = {-1, -1};
    // A value steps only when the release lands on the pressed cell and is not part of a double
    // click. Columns that step on double click, and columns that can't be edited, are left alone.
    // Shift steps backwards.
    if (pressed.X < 0 || !(pressed == Cell) || Shift.Contains(ssDouble))
        return;
    TColumnEh* column = Grid.ColumnAtGridCol(Cell.X);
    if (column == nullptr || column->DblClickNextVal() || !column->IsEditable(false))
        return;
    column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
}

void TCustomDBGridEh::CancelMouseTracking() {
    // This does nothing when no press is being followed, so it can be called again from cancel
    // mode, a title drag or a release.
    if (!press_->Tracked())
        return;
    // A row drag stopped here is ended without applying it, at the last pointer position.
    if (press_->Mode() == TPressModeEh::DraggingRows)
        EndRowDrag(press_->Point.X, press_->Point.Y, false);
    StopScrollTimer();
    // The title cell is repainted so it loses its pressed look.
    if (press_->TitlePressShown && press_->PressedTitleColumn >= 0)
        InvalidateCell(press_->PressedTitleColumn, 0);
    press_->Leave();
    if (GetCaptureControl() == this)
        SetCaptureControl(nullptr);
}

void TCustomDBGridEh::TStepsEh::ExtendColumnSelection(TCustomDBGridEh& Grid, int GridCol) {
    TDBGridEhSelection* selection = Grid.selection_.get();
    TColumnEh* column = Grid.ColumnAtGridCol(GridCol);
    // Nothing is extended without a selection object or a column under the pointer.
    if (selection != nullptr && column != nullptr)
        selection->Columns().ExtendToColumn(column);
}
