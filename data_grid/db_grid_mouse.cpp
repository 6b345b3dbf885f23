// A mouse press in the grid: double clicks on borders and stepping cells, sizing frozen and
// scrolling columns, title buttons, selecting columns, rows and blocks of cells, and moving to the
// record and column pressed.
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/grid_cell_type.h"
#include "data_grid/grid_selection.h"
#include "platform/db/dataset.h"
#include "platform/ui/canvas.h"
#include "platform/ui/inplace_edit.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/pen.h"

namespace {

// The interval handed to StartScrollTimer when a press starts selecting columns by their titles.
constexpr int kSelectInterval = 60;

// True only for image-list and check-box columns. A null column gives false, so callers can pass
// ColumnAtGridCol's result straight in.
bool SteppedByClicks(TColumnEh* Column) {
    if (Column == nullptr)
        return false;
    const TColumnCellKindEh kind = Column->CellKind();
    return kind == ckImageListEh || kind == ckCheckboxesEh;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMouseDownStepsEh {
    static bool MouseDownDoubleClick(TCustomDBGridEh& Grid, TShiftState Shift, int X, int Y);
    static void MouseDownSelectColumn(TCustomDBGridEh& Grid, TShiftState Shift, TGridCoord Cell);
    static bool MouseDownSizing(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift, int X, int Y);
    static bool MouseDownTitle(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift, int X, int Y,
                               TGridCoord Cell);
};

// Grid columns include the indicator columns, so the grid column is first turned into a data
// column index.
TColumnEh* TCustomDBGridEh::ColumnAtGridCol(int GridCol) const {
    return ColumnAt(GridColToDataCol(GridCol));
}

// In multi-title mode the group captions above a column's own caption are no title button.
bool TCustomDBGridEh::InTitleLeafPart(int GridCol, int Y) {
    // Titles without multi-title mode, and columns outside the leaf list, count as all leaf, so
    // the whole title cell can act as a button.
    const int index = GridColToDataCol(GridCol);
    if (!d_->useMultiTitle_ || index < 0 || index >= static_cast<int>(d_->leafColumns_.size()))
        return true;
    const THeadTreeNode* leaf = d_->leafColumns_[static_cast<std::size_t>(index)].FLeaf;
    // The leaf caption fills the bottom NodeHeight pixels of the title cell. For example, with the
    // cell bottom at 60 and a node height of 20, only Y from 40 down is the leaf part; a missing
    // leaf node counts everywhere.
    return leaf == nullptr || Y >= CellRect(GridCol, 0).Bottom - leaf->NodeHeight;
}

// The data rows run from the first data row down to DataCellArea's bottom row, both included, so
// title rows above them never count.
bool TCustomDBGridEh::TStepsEh::InDataRows(TCustomDBGridEh& Grid, TGridCoord Cell) {
    return Cell.Y >= Grid.d_->topDataOffset_ && Cell.Y <= Grid.DataCellArea().Bottom;
}

void TCustomDBGridEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The window system captures left presses itself.
    if (Button == mbRight)
        SetCaptureControl(this);
    // SteppedCell is cleared on every press, so only a double click or a data press in this same
    // press can set it again.
    press_->SteppedCell = {-1, -1};
    press_->PressPoint = {X, Y};
    press_->Point = {X, Y};
    // Nothing else happens when the grid cannot take the focus, not even the base control's
    // handling.
    if (!TryFocusGrid())
        return;
    // A press anywhere in the data cells ends a running filter edit before the press is handled.
    if (FilterEditingActive() && TStepsEh::DataCellsPixels(*this).Contains({X, Y}))
        StopFilterEditing();
    // A left double press always ends here, whatever MouseDownDoubleClick returns.
    if (Shift.Contains(ssDouble) && Button == mbLeft) {
        TMouseDownStepsEh::MouseDownDoubleClick(*this, Shift, X, Y);
        return;
    }
    // Borders are tested before the cell is looked up, because a border press must size rather
    // than select or move.
    if (Button == mbLeft && TMouseDownStepsEh::MouseDownSizing(*this, Button, Shift, X, Y))
        return;
    const TGridCoord cell = MouseCoord(X, Y);
    // Presses outside every cell, such as empty space past the last column, only reach the base
    // control.
    if (cell.X < 0 || cell.Y < 0) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Title rows first check the column-selection zone, then title buttons and the base grid's
    // moving and sizing.
    if (cell.Y < d_->topDataOffset_) {
        if (TStepsEh::ColumnSelectZone(*this, X, Y)) {
            TMouseDownStepsEh::MouseDownSelectColumn(*this, Shift, cell);
            return;
        }
        if (TMouseDownStepsEh::MouseDownTitle(*this, Button, Shift, X, Y, cell))
            return;
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    int areaCol = 0;
    int areaRow = 0;
    // Footer rows and a closed dataset have no record to move to, so they only reach the base
    // control.
    if (CellVertArea(GetCellType(cell.X, cell.Y, areaCol, areaRow)) == gctFooterRowEh ||
        !dataLink_->Active()) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Row dragging and tree node toggling take the press first. Only when neither claims it do the
    // record move, the selection and the editor follow.
    if (!BeginRowDrag(X, Y, false) && !ToggleTreeNodeAt(X, Y))
        TStepsEh::MouseDownData(*this, Button, Shift, X, Y, cell);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Fits a column to its contents on its border, or steps an image or check-box cell.
bool TCustomDBGridEh::TMouseDownStepsEh::MouseDownDoubleClick(TCustomDBGridEh& Grid, TShiftState Shift, int X,
                                                              int Y) {
    TSizingHitEh hit = Grid.SizingHitAt(X, Y);
    TGridDragStateEh frozen = dgsNoneEh;
    // A frozen column's border counts as a column border even when the base grid does not report
    // one there.
    if (hit.State != gsColSizing && Grid.FrozenSizingHit(X, Y, hit.Ofs, hit.Pos, hit.Index, frozen))
        hit.State = gsColSizing;
    Grid.press_->OptimizedOnDoubleClick = false;
    // With gxoDblClickOptimizeColWidthEh, a double click on a column border fits that column's
    // width to its contents.
    if (hit.State == gsColSizing && Grid.d_->extOptions_.Contains(gxoDblClickOptimizeColWidthEh)) {
        if (TColumnEh* column = Grid.ColumnAtGridCol(hit.Index)) {
            Grid.OptimizeColumnWidths(column);
            Grid.press_->OptimizedOnDoubleClick = true;
        }
    } else {
        const TGridCoord cell = Grid.MouseCoord(X, Y);
        TColumnEh* column = Grid.ColumnAtGridCol(cell.X);
        // Stepping happens only on data rows of image or check-box columns that ask for it. Shift
        // steps back by one, otherwise the value steps forward by one.
        if (TStepsEh::InDataRows(Grid, cell) && SteppedByClicks(column) && column->DblClickNextVal())
            column->StepValue(Shift.Contains(ssShift) ? -1 : 1);
    }
    // After a width fit the double click stops: neither the pending double-click callback nor the
    // base control sees it.
    if (Grid.press_->OptimizedOnDoubleClick)
        return true;
    if (Grid.press_->PendingDblClick)
        Grid.press_->PendingDblClick(&Grid);
    Grid.TCustomControl::MouseDown(mbLeft, Shift, X, Y);
    return false;
}

// A press on a frozen column's border or on a border the base grid sizes.
bool TCustomDBGridEh::TMouseDownStepsEh::MouseDownSizing(TCustomDBGridEh& Grid, TMouseButton Button,
                                                         TShiftState Shift, int X, int Y) {
    TGridDragStateEh frozen = dgsNoneEh;
    // On a hit, FrozenSizingHit fills the press's frozen sizing offset, position and column, which
    // the sizing drag then works from.
    if (Grid.FrozenSizingHit(X, Y, Grid.press_->FrozenSizingOfs, Grid.press_->FrozenSizingPos,
                             Grid.press_->FrozenSizingCol, frozen)) {
        Grid.press_->Enter(TPressModeEh::SizingFrozen);
        Grid.SetSizingPos(Grid.press_->FrozenSizingPos);
        // Without tracing, the grid is painted first, so the sizing line is drawn over a finished
        // picture.
        if (!Grid.d_->extOptions_.Contains(gxoTraceColSizingEh)) {
            TStepsEh::PaintNow(Grid);
            TGridDrawInfo info;
            Grid.CalcDrawInfo(info);
            Grid.DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
        }
        return true;
    }
    const TSizingHitEh hit = Grid.SizingHitAt(X, Y);
    if (hit.State == gsNormal)
        return false;
    // Pending cell edits are written to the record before any border sizing begins.
    Grid.dataLink_->UpdateRecord();
    // With tracing, the grid runs the column sizing itself. In right-to-left layout the position
    // is mirrored, for example 500 pixels of client width and a hit at 120 give 380.
    if (hit.State == gsColSizing && Grid.d_->extOptions_.Contains(gxoTraceColSizingEh) && Button == mbLeft) {
        Grid.SetGridState(gsColSizing);
        Grid.press_->FrozenSizingCol = hit.Index;
        Grid.press_->FrozenSizingOfs = hit.Ofs;
        Grid.press_->FrozenSizingPos =
            Grid.UseRightToLeftAlignment() ? Grid.ClientWidth() - hit.Pos : hit.Pos;
        Grid.SetSizingPos(Grid.press_->FrozenSizingPos);
        return true;
    }
    // Row sizing and untraced column sizing are left to the base grid; the press still counts as
    // handled.
    Grid.TCustomGrid::MouseDown(Button, Shift, X, Y);
    return true;
}

void TCustomDBGridEh::TMouseDownStepsEh::MouseDownSelectColumn(TCustomDBGridEh& Grid, TShiftState Shift,
                                                               TGridCoord Cell) {
    Grid.InvalidateColumn(Cell.X);
    // The mode and the scroll timer start before the null checks, so a drag over the titles runs
    // even when no column or selection is there.
    Grid.press_->Enter(TPressModeEh::SelectingColumns);
    Grid.StartScrollTimer(kSelectInterval);
    TDBGridEhSelection* selection = Grid.selection_.get();
    TColumnEh* column = Grid.ColumnAtGridCol(Cell.X);
    if (selection == nullptr || column == nullptr)
        return;
    // Shift extends the column selection to this column, Ctrl toggles it, and a plain press
    // selects it alone.
    if (Shift.Contains(ssShift)) {
        selection->Columns().ExtendToColumn(column);
    } else if (Shift.Contains(ssCtrl)) {
        selection->Columns().ToggleColumn(column);
    } else {
        // Pending painting is done before the selection is replaced by a single column.
        TStepsEh::PaintNow(Grid);
        selection->Columns().SelectColumn(column, false);
    }
}

// A press on a title: a title button held down, or the base grid's column moving and sizing.
bool TCustomDBGridEh::TMouseDownStepsEh::MouseDownTitle(TCustomDBGridEh& Grid, TMouseButton Button,
                                                        TShiftState Shift, int X, int Y, TGridCoord Cell) {
    const bool designing = Grid.ComponentState().Contains(csDesigning);
    TColumnEh* column = Grid.ColumnAtGridCol(Cell.X);
    // Title buttons act only on title rows, outside design time, on a real column, and on its leaf
    // caption in multi-title mode.
    if (Cell.Y < Grid.ShowsTitles() && column != nullptr && !designing && Grid.InTitleLeafPart(Cell.X, Y)) {
        // With column resizing on, a right press on a title acts as a left one, and
        // RightPressAsLeft records the swap.
        if (Button == mbRight && Grid.d_->options_.Contains(gdoColumnResizeEh)) {
            Grid.press_->RightPressAsLeft = true;
            Button = mbLeft;
        }
        if (Button == mbLeft) {
            bool enabled = column->Title()->TitleButton();
            // The title's own button setting goes through CheckTitleButton, with the data column
            // index, before it decides whether the button is pressed.
            Grid.CheckTitleButton(Grid.GridColToDataCol(Cell.X), column, enabled);
            if (enabled) {
                // The button is shown pressed by repainting just its cell; the press ends here.
                Grid.press_->Enter(TPressModeEh::TitleButton);
                Grid.press_->PressedTitleColumn = Cell.X;
                Grid.press_->TitlePressShown = true;
                Grid.InvalidateCell(Cell.X, Cell.Y);
                return true;
            }
        }
    }
    // Without design time or column resizing, the title press is not handled here, and MouseDown
    // gives it to the base control.
    if (!designing && !Grid.d_->options_.Contains(gdoColumnResizeEh))
        return false;
    // A press on the top indicator title cell with multi-select clears any selection, or selects
    // the whole grid when nothing is selected.
    if (Cell.X < Grid.d_->indicatorOffset_ && Cell.Y == 0 && Grid.d_->options_.Contains(gdoMultiSelectEh) &&
        Grid.dataLink_->Active() && Grid.SelectionKindAllowed(gskAllEh)) {
        if (Grid.selection_->Kind() != gskNoneEh)
            Grid.selection_->Clear();
        else
            Grid.selection_->SelectWholeGrid();
        Grid.RefreshEditors();
    }
    // Pending edits are written, and the pen is set silver, before the base grid takes the press
    // for moving or sizing columns.
    Grid.dataLink_->UpdateRecord();
    Grid.Canvas()->Pen()->SetColor(clSilver);
    Grid.TCustomGrid::MouseDown(Button, Shift, X, Y);
    return true;
}
