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

void TCustomDBGridEh::MouseMove(TShiftState Shift, int X, int Y) {
    press_->Point = {X, Y};
    if (press_->Mode() == TPressModeEh::TitleButton)
        MouseMoveTitle(X, Y);
    if (press_->FollowsCells() || press_->Mode() == TPressModeEh::SelectingRectOnly)
        MouseMoveTracking(Shift, X, Y);
    if (press_->Mode() == TPressModeEh::SelectingColumns) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X < d_->indicatorOffset_ || ColumnAtGridCol(cell.X) == nullptr)
            AutoScrollTick();
        else
            ExtendColumnSelection(cell.X);
    }
    const bool traced = d_->extOptions_.Contains(gxoTraceColSizingEh) &&
                        (GridState() == gsColSizing || press_->Mode() == TPressModeEh::SizingFrozen);
    if (traced || press_->Mode() == TPressModeEh::SizingFrozen)
        MouseMoveSizing(X);
    if (press_->Mode() == TPressModeEh::DraggingRows) {
        const TGridCoord cell = MouseCoord(X, Y);
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (cell.Y >= FixedRows() && cell.Y <= info.Vert.LastFullVisibleCell + 1)
            RowAtDragPoint(X, Y);
    }
    if (traced)
        TCustomControl::MouseMove(Shift, X, Y);
    else
        TCustomGrid::MouseMove(Shift, X, Y);
}

void TCustomDBGridEh::MouseMoveTitle(int X, int Y) {
    const TGridCoord cell = MouseCoord(X, Y);
    const bool over = cell.X == press_->PressedTitleColumn && cell.Y == 0 && ClientRect().Contains({X, Y});
    if (over != press_->TitlePressShown) {
        press_->TitlePressShown = over;
        InvalidateCell(press_->PressedTitleColumn, 0);
    }
    if (std::abs(X - press_->PressPoint.X) <= kColumnMoveSlack || !d_->options_.Contains(gdoColumnResizeEh))
        return;
    const TPoint press = press_->PressPoint;
    CancelMouseTracking();
    if (GetCaptureControl() != this)
        SetCaptureControl(this);
    Canvas()->Pen()->SetColor(clSilver);
    TCustomGrid::MouseDown(mbLeft, {}, press.X, press.Y);
}

void TCustomDBGridEh::MouseMoveTracking(TShiftState Shift, int X, int Y) {
    X = std::clamp(X, 0, std::max(0, ClientWidth() - 1));
    Y = std::clamp(Y, 0, std::max(0, ClientHeight() - 1));
    const TGridCoord cell = MouseCoord(X, Y);
    const bool moved = press_->Point.X != press_->PressPoint.X || press_->Point.Y != press_->PressPoint.Y;
    if (InDataRows(cell) && dataLink_->Active()) {
        const int distance = cell.Y - d_->topDataOffset_ - dataLink_->ActiveRecord();
        if (distance != 0)
            MoveRows(Shift.Contains(ssLeft) && moved, distance, GridDragState() != dgsSelectingRectEh, false);
    }
    if (press_->HorzAutoScroll && cell.X >= d_->indicatorOffset_ && cell.X != Col()) {
        MoveToColumn(cell.X, 0, false);
        TDBGridEhSelection* selection = selection_.get();
        if (GridDragState() == dgsSelectingRectEh && selection != nullptr && dataLink_->Active())
            selection->Rect().ExtendTo(GridColToDataCol(Col()), dataLink_->DataSet()->GetBookmark(), true);
    }
    press_->TrackingShift = Shift;
    AutoScrollTick();
}

void TCustomDBGridEh::MouseMoveSizing(int X) {
    if (press_->Mode() == TPressModeEh::SizingFrozen && !d_->extOptions_.Contains(gxoTraceColSizingEh)) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
        press_->FrozenSizingPos = X + press_->FrozenSizingOfs;
        SetSizingPos(press_->FrozenSizingPos);
        DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
        return;
    }
    const int pos = (UseRightToLeftAlignment() ? ClientWidth() - X : X) + press_->FrozenSizingOfs;
    TColumnEh* column = ColumnAtGridCol(press_->FrozenSizingCol);
    if (column == nullptr)
        return;
    const TRect cell = CellRect(press_->FrozenSizingCol, 0);
    const int left = UseRightToLeftAlignment() ? ClientWidth() - cell.Right : cell.Left;
    if (d_->autoFitColWidths_ && !ComponentState().Contains(csDesigning)) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const int count = ColCount();
        const int limit = info.Horz.GridBoundary + press_->FrozenSizingCol - count -
                          (count - press_->FrozenSizingCol) * GridLineWidth();
        if (pos >= limit)
            return;
    }
    press_->FrozenSizingPos = pos;
    column->SetWidth(std::max(1, pos - left));
}

void TCustomDBGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A right press took the mouse; its release gives it back whatever path the press took.
    TScopeExit release([this, right = Button == mbRight] {
        if (right && GetCaptureControl() == this)
            SetCaptureControl(nullptr);
    });
    if (press_->Mode() == TPressModeEh::SizingFrozen && !d_->extOptions_.Contains(gxoTraceColSizingEh))
        EndFrozenSizing();
    else if (press_->Mode() == TPressModeEh::DraggingRows)
        EndRowDrag(X, Y, true);
    if (press_->SelectionDragPending) {
        press_->SelectionDragPending = false;
        if (Shift.Contains(ssCtrl) && d_->options_.Contains(gdoRowSelectEh))
            selectedRows_->SelectCurrentRow(!selectedRows_->IsCurrentRowSelected());
        else if (d_->extOptions_.Contains(gxoClearSelectionEh))
            DropSelection();
    } else if (d_->extOptions_.Contains(gxoTraceColSizingEh) && GridState() == gsColSizing) {
        SetGridState(gsNormal);
        press_->EndDragState();
        return;
    }
    const TGridDragStateEh wasDragging = GridDragState();
    press_->EndDragState();
    if (GridState() == gsRowSizing)
        d_->rowSizedByMouse_ = true;
    if (press_->Mode() == TPressModeEh::TitleButton)
        MouseUpTitle(Button, Shift, X, Y);
    if (press_->FollowsCells())
        CancelMouseTracking();
    if (wasDragging != dgsNoneEh)
        StopScrollTimer();
    MouseUpEnd(Button, Shift, X, Y);
    press_->RightPressAsLeft = false;
}

void TCustomDBGridEh::EndFrozenSizing() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
    int before = 0;
    for (int col = 0; col < press_->FrozenSizingCol; ++col) before += info.Horz.Span(col);
    const int width = press_->FrozenSizingPos - before;
    if (width > 1)
        if (TColumnEh* column = ColumnAtGridCol(press_->FrozenSizingCol))
            column->SetWidth(width);
}

void TCustomDBGridEh::MouseUpTitle(TMouseButton& Button, TShiftState Shift, int X, int Y) {
    const int pressed = press_->PressedTitleColumn;
    const TGridCoord cell = MouseCoord(X, Y);
    const bool counts =
        ClientRect().Contains({X, Y}) && cell.Y == 0 && cell.X == pressed && InTitleLeafPart(pressed, Y);
    CancelMouseTracking();
    if (counts) {
        TColumnEh* column = ColumnAtGridCol(pressed);
        TitleClick(GridColToDataCol(pressed), column);
        d_->sortMarkingDeferred_ = Shift.Contains(ssCtrl);
        if (column != nullptr && d_->extOptions_.Contains(gxoAutoSortMarkingEh)) {
            column->Title()->CycleSortMarker(Shift.Contains(ssCtrl));
            if (!d_->sortMarkingDeferred_)
                SortMarkingChanged();
        }
    }
    if (press_->RightPressAsLeft) {
        press_->RightPressAsLeft = false;
        if (GetCaptureControl() == this)
            SetCaptureControl(nullptr);
        Button = mbLeft;
    }
}

void TCustomDBGridEh::MouseUpEnd(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TGridState baseState = GridState();
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (baseState == gsColSizing || baseState == gsRowSizing)
        return;
    if (TInplaceEdit* editor = InplaceEditor();
        editor != nullptr && editor->Visible() && editor->BoundsRect().Contains({X, Y}))
        return;
    const TGridCoord cell = MouseCoord(X, Y);
    TColumnEh* column = ColumnAtGridCol(cell.X);
    if (Button == mbLeft && column != nullptr) {
        if (cell.Y == 0 && cell.Y < ShowsTitles())
            TitleCellClick(column);
        else if (InDataRows(cell))
            CellClick(column);
    }
    d_->rowSizedByMouse_ = false;
    StepCellOnRelease(Shift, cell);
}

void TCustomDBGridEh::StepCellOnRelease(TShiftState Shift, TGridCoord Cell) {
    const TGridCoord pressed = press_->SteppedCell;
    press_->SteppedCell = {-1, -1};
    if (pressed.X < 0 || !(pressed == Cell) || Shift.Contains(ssDouble))
        return;
    TColumnEh* column = ColumnAtGridCol(Cell.X);
    if (column == nullptr || column->DblClickNextVal() || !column->IsEditable(false))
        return;
    column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
}

void TCustomDBGridEh::CancelMouseTracking() {
    if (!press_->Tracked())
        return;
    if (press_->Mode() == TPressModeEh::DraggingRows)
        EndRowDrag(press_->Point.X, press_->Point.Y, false);
    StopScrollTimer();
    if (press_->TitlePressShown && press_->PressedTitleColumn >= 0)
        InvalidateCell(press_->PressedTitleColumn, 0);
    press_->Leave();
    if (GetCaptureControl() == this)
        SetCaptureControl(nullptr);
}

void TCustomDBGridEh::ExtendColumnSelection(int GridCol) {
    TDBGridEhSelection* selection = selection_.get();
    TColumnEh* column = ColumnAtGridCol(GridCol);
    if (selection != nullptr && column != nullptr)
        selection->Columns().ExtendToColumn(column);
}
