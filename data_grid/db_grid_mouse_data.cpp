// A press on the data rows: the record and column pressed become current, cell, rectangle and
// row selections start, and the cell editor opens where the press asks for it.
#include "data_grid/column.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/db_grid_row_range.h"
#include "data_grid/grid_selection.h"
#include "data_grid/layout_scope.h"
#include "platform/db/dataset.h"
#include "platform/ui/inplace_edit.h"
#include "platform/ui/messages.h"
#include "platform/ui/mouse_capture.h"

namespace {

// Same test as the mouse file's: image-list and check-box columns step their values on clicks, and
// a null column never does.
bool SteppedCell(TColumnEh* Column) {
    if (Column == nullptr)
        return false;
    const TColumnCellKindEh kind = Column->CellKind();
    return kind == ckImageListEh || kind == ckCheckboxesEh;
}

// Where a cell's edit button takes presses: its width at the right edge, at the left in
// right-to-left columns.
bool InButtonArea(TColumnEh* Column, const TRect& CellRect, int X) {
    // Columns without edit buttons, or with a width of zero or less, have no button area.
    if (Column == nullptr)
        return false;
    const int width = Column->EditButtonsWidth();
    if (width <= 0)
        return false;
    // For a cell from 100 to 200 with 16 pixels of buttons, presses from 184 on hit the buttons,
    // or those below 116 in right-to-left columns.
    return Column->IsRightToLeft() ? X < CellRect.Left + width : X >= CellRect.Right - width;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMouseDataStepsEh {
    static void MouseDownSelect(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift,
                                TGridCoord Cell, TGridCoord OldCell, bool SelectionWasRect);
    static void MouseDownSelectRows(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift,
                                    TGridCoord Cell);
    static void MouseDownEditor(TCustomDBGridEh& Grid, TMouseButton Button, int X, int Y, TGridCoord Cell,
                                TGridCoord OldCell);
};

void TCustomDBGridEh::TStepsEh::MouseDownData(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift,
                                              int X, int Y, TGridCoord Cell) {
    // The old cell and the selection kind are taken before the record and column move, because the
    // selection steps compare against them.
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    const TGridCoord oldCell{Grid.Col(), Grid.Row()};
    const bool wasRect = Grid.selection_->Kind() == gskRectangleEh;
    {
        auto lock = LayoutLockScope(Grid);
        // Pending edits are written and the editor hidden before the current cell can change.
        Grid.dataLink_->UpdateRecord();
        Grid.HideEditor();
        const bool multi = Grid.d_->options_.Contains(gdoMultiSelectEh);
        const int dataRow = Cell.Y - Grid.d_->topDataOffset_;
        // For example, with one title row, a press on grid row 5 is data row 4; with active record
        // 2 the dataset moves by 2.
        const int distance = dataRow - Grid.dataLink_->ActiveRecord();
        // Shift with multi-select leaves the record in place, so MouseDownSelectRows can move
        // across the range itself. The exception is a data column without row select, where a
        // rectangle selection needs the record moved.
        if (TStepsEh::InDataRows(Grid, Cell) && distance != 0 &&
            (!Shift.Contains(ssShift) || !multi ||
             (!Grid.d_->options_.Contains(gdoRowSelectEh) && Cell.X >= Grid.d_->indicatorOffset_)))
            dataSet->MoveBy(distance);
        // Indicator presses keep the current column.
        if (Cell.X >= Grid.d_->indicatorOffset_)
            Grid.MoveToColumn(Cell.X, 0, false);
        // The selection and editor steps run only while the grid still holds the mouse capture
        // after the moves.
        if (GetCaptureControl() == &Grid)
            TMouseDataStepsEh::MouseDownSelect(Grid, Button, Shift, Cell, oldCell, wasRect);
    }
    if (GetCaptureControl() == &Grid)
        TMouseDataStepsEh::MouseDownEditor(Grid, Button, X, Y, Cell, oldCell);
}

void TCustomDBGridEh::TMouseDataStepsEh::MouseDownSelect(TCustomDBGridEh& Grid, TMouseButton Button,
                                                         TShiftState Shift, TGridCoord Cell,
                                                         TGridCoord OldCell, bool SelectionWasRect) {
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    TDBGridEhSelection* selection = Grid.selection_.get();
    const bool multi = Grid.d_->options_.Contains(gdoMultiSelectEh);
    const bool rowSelect = Grid.d_->options_.Contains(gdoRowSelectEh);
    const bool onIndicator = Cell.X < Grid.d_->indicatorOffset_;
    const bool plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift);
    const bool clears = Grid.d_->extOptions_.Contains(gxoClearSelectionEh);
    // Cell following starts only for data cells off the indicator, and never in multi-select
    // row-select mode.
    const bool followsCells = TStepsEh::InDataRows(Grid, Cell) && !onIndicator && (!multi || !rowSelect);
    if (followsCells) {
        Grid.press_->Enter(TPressModeEh::FollowingCells);
        Grid.press_->HorzAutoScroll = true;
        // A right press on an already selected cell keeps the selection; otherwise a plain press
        // with gxoClearSelectionEh resets it.
        const bool keep = Button == mbRight && selection != nullptr &&
                          selection->CellIsSelected(Grid.GridColToDataCol(Cell.X), dataSet->GetBookmark());
        if (plain && clears && !keep)
            Grid.selection_->Reset();
    }
    const bool rectAllowed = Grid.SelectionKindAllowed(gskRectangleEh);
    if (Button == mbLeft && !onIndicator && rectAllowed && !dataSet->IsEmpty() && selection != nullptr) {
        const std::string here = dataSet->GetBookmark();
        // When the selection was not yet a rectangle, it is first anchored at the cell current
        // before the press. The dataset steps back there, for example from row 7 to old row 3 by
        // -4, and then returns by bookmark.
        if (Shift.Contains(ssShift)) {
            if (!SelectionWasRect) {
                const int back = OldCell.Y - Grid.Row();
                dataSet->MoveBy(back);
                selection->Rect().ExtendTo(Grid.GridColToDataCol(OldCell.X), dataSet->GetBookmark(), false);
                dataSet->GotoBookmark(here);
            }
            selection->Rect().ExtendTo(Grid.GridColToDataCol(Cell.X), here, true);
        } else {
            selection->Rect().ExtendTo(Grid.GridColToDataCol(Cell.X), here, false);
        }
        // The mode tells a rectangle drag that follows cells apart from one that only grows the
        // rectangle.
        Grid.press_->Enter(followsCells ? TPressModeEh::SelectingRect : TPressModeEh::SelectingRectOnly);
    }
    // Rows are selected when row select is on, when the indicator was pressed, or when rectangles
    // are not allowed.
    if (Grid.SelectionKindAllowed(gskRowsEh) && (rowSelect || onIndicator || !rectAllowed))
        MouseDownSelectRows(Grid, Button, Shift, Cell);
}

void TCustomDBGridEh::TMouseDataStepsEh::MouseDownSelectRows(TCustomDBGridEh& Grid, TMouseButton Button,
                                                             TShiftState Shift, TGridCoord Cell) {
    const bool clears = Grid.d_->extOptions_.Contains(gxoClearSelectionEh);
    // Worked out after MouseDownData's move, so it is zero unless Shift with multi-select left the
    // record in place.
    const int distance = Cell.Y - Grid.d_->topDataOffset_ - Grid.dataLink_->ActiveRecord();
    const bool wasSelected = distance == 0 && Grid.selectedRows_->IsCurrentRowSelected();
    // Shift moves to the pressed row with toggling on, so the rows passed over are selected on the
    // way.
    if (Shift.Contains(ssShift) && distance != 0) {
        Grid.rowRange_->ToggleSelection = true;
        Grid.MoveRows(true, distance, true, false);
    } else if (Button == mbLeft && (Shift.Contains(ssCtrl) || !clears)) {
        Grid.selectedRows_->SelectCurrentRow(!Grid.selectedRows_->IsCurrentRowSelected());
    } else if (Button == mbLeft) {
        if (clears)
            Grid.DropSelection();
        Grid.selectedRows_->SelectCurrentRow(true);
    }
    // The anchor and whether it was selected before are kept for the row drag that may follow.
    // ToggleSelection is then set again for that drag.
    Grid.press_->Enter(TPressModeEh::SelectingRows);
    Grid.rowRange_->SetAnchor();
    Grid.rowRange_->AnchorWasSelected = wasSelected;
    Grid.rowRange_->ToggleSelection = Shift.Contains(ssCtrl) || !clears;
}

// After the move: the editor opens for the button area, a second press or an editor kept shown.
void TCustomDBGridEh::TMouseDataStepsEh::MouseDownEditor(TCustomDBGridEh& Grid, TMouseButton Button, int X,
                                                         int Y, TGridCoord Cell, TGridCoord OldCell) {
    // A press on the cell that was already current counts as a second press and opens the editor.
    const bool sameCell = Cell == OldCell;
    if (Button == mbLeft && Grid.KeepsEditorShown() &&
        (sameCell || Grid.d_->options_.Contains(gdoAlwaysShowEditorEh)))
        Grid.ShowCellEditor();
    TColumnEh* column = Grid.ColumnAtGridCol(Cell.X);
    // Right presses and indicator presses only refresh the editors and never open one.
    if (Button == mbRight || Cell.X < Grid.d_->indicatorOffset_) {
        Grid.RefreshEditors();
    } else if (Button == mbLeft && TStepsEh::InDataRows(Grid, Cell)) {
        const bool onButton = InButtonArea(column, Grid.CellRect(Cell.X, Cell.Y), X);
        if (Grid.d_->options_.Contains(gdoAlwaysShowEditorEh) || onButton || sameCell)
            Grid.ShowCellEditor();
        TInplaceEdit* editor = Grid.InplaceEditor();
        // A press on an edit button is passed on to the shown editor as a left button down. Mouse
        // tracking is cancelled first and the point is moved into the editor's client coordinates.
        if (onButton && editor != nullptr && editor->Visible()) {
            Grid.CancelMouseTracking();
            const TPoint at = editor->ScreenToClient(Grid.ClientToScreen({X, Y}));
            editor->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.X, at.Y));
        }
    }
    // The stepped cell is recorded only for image or check-box cells on data rows.
    if (TStepsEh::InDataRows(Grid, Cell) && SteppedCell(column))
        Grid.press_->SteppedCell = Cell;
}
