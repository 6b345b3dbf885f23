// Rows: how many the grid has and how high the filler row is, the current row following the
// dataset's active record, and the data rows scrolled with the dataset.
#include <algorithm>
#include <cstdlib>

#include "data_grid/column.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_inplace_search.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_row_range.h"
#include "data_grid/db_grid_scroll_state.h"
#include "data_grid/grid_routines.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/scroll_info.h"
#include "platform/ui/window_update.h"

namespace {

bool AnyColumnHidesDuplicates(TDBGridColumnsEh* Columns) {
    for (int i = 0; Columns != nullptr && i < Columns->Count(); ++i)
        if (Columns->ColumnAt(i)->HideDuplicates())
            return true;
    return false;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TRowStepsEh {
    static void FollowRecordCount(TCustomDBGridEh& Grid);
    static void FollowVertScrollBar(TCustomDBGridEh& Grid);
    static void InvalidateFooterRows(TCustomDBGridEh& Grid);
    static void ScrollDataRows(TCustomDBGridEh& Grid, int Distance);
    static void ShowDataMove(TCustomDBGridEh& Grid, int Distance);
    static TRect WholeRowRect(TCustomDBGridEh& Grid, int ARow);
};

void TCustomDBGridEh::RecalcRowCount() {
    if (!dataLink_)
        return;
    const int top = d_->topDataOffset_;
    if (top >= RowCount()) {
        if (Row() > top)
            SetRow(top);
        SetRowCount(top + 1);
    }
    if (FixedRows() != top)
        SetFixedRows(top);
    const int line = RowLineWidth();
    const int rowSpan = DefaultRowHeight() + line;
    int used = 0;
    if (ShowsTitles() > 0)
        used += RowHeights(0) + line;
    used +=
        SubTitleRowCount() * rowSpan + d_->footerRowCount_ * rowSpan + (d_->footerRowCount_ > 0 ? line : 0);
    TStepsEh::SetRowHeightsKeepingTitle(*this, DefaultRowHeight());
    const int oldRowCount = RowCount();
    if (TopRow() != FixedRows())
        SetTopRow(FixedRows());
    const int client = ClientHeight();
    if (dataLink_->Active() && dataLink_->RecordCount() != 0 && HandleAllocated()) {
        dataLink_->SetBufferCount(std::max(1, (client - used) / rowSpan));
        const int records = dataLink_->RecordCount();
        const int rows = records + top;
        if (d_->footerRowCount_ == 0) {
            SetRowCount(rows);
        } else {
            SetRowCount(rows + d_->footerRowCount_ + 1);
            const int filler = std::max(0, client - used - records * rowSpan);
            if (RowHeights(rows) != filler)
                SetRowHeights(rows, filler);
        }
        ActiveRecordChanged();
    } else {
        SetRowCount(top + 1);
        if (d_->footerRowCount_ > 0 && HandleAllocated()) {
            SetRowCount(top + 1 + d_->footerRowCount_ + 1);
            const int filler = std::max(0, client - used - rowSpan);
            if (RowHeights(top + 1) != filler)
                SetRowHeights(top + 1, filler);
        }
    }
    if (RowCount() != oldRowCount)
        Invalidate();
}

void TCustomDBGridEh::ActiveRecordChanged() {
    if (!search_->KeepSearch)
        GridEndIncrementalSearch();
    if (!dataLink_->Active() || !HandleAllocated() || ComponentState().Contains(csLoading))
        return;
    const int target = dataLink_->ActiveRecord() + d_->topDataOffset_;
    if (target != Row() && target < RowCount()) {
        if (!d_->options_.Contains(gdoAlwaysShowEditorEh))
            HideEditor();
        MoveColRow(Col(), target, true, false);
        RefreshEditors();
        return;
    }
    TField* field = SelectedField();
    if (field != nullptr && EditorShown() && field->Text() != EditorText())
        RefreshEditors();
}

void TCustomDBGridEh::LinkDataSetChanged() {
    rowRange_->MarkRecordsMoved();
    if (!HandleAllocated())
        return;
    RecalcRowCount();
    TRowStepsEh::FollowVertScrollBar(*this);
    ActiveRecordChanged();
    RefreshEditors();
    ValidateRect(Handle(), nullptr);
    InvalidateRect(Handle(), nullptr, false);
}

// A window that was not full takes the records a move brings into it (a dataset that fetches as it
// goes): the data rows are laid out again for them, or the current record would land on the filler
// or a footer row below the data rows, or rows of the window would not show.
void TCustomDBGridEh::TRowStepsEh::FollowRecordCount(TCustomDBGridEh& Grid) {
    if (Grid.dataLink_->RecordCount() != Grid.DataRowCount())
        Grid.RecalcRowCount();
}

// The bar may appear or go: auto-fitted widths then need the client width the bar leaves.
void TCustomDBGridEh::TRowStepsEh::FollowVertScrollBar(TCustomDBGridEh& Grid) {
    const bool shown = IsScrollBarVisible(Grid.Handle(), SB_VERT);
    Grid.RefreshVertScrollBar();
    if (shown != IsScrollBarVisible(Grid.Handle(), SB_VERT) && Grid.d_->autoFitColWidths_ &&
        !Grid.ComponentState().Contains(csDesigning)) {
        Grid.BeginLayout();
        Grid.PostDeferredUpdate();
    }
}

TRect TCustomDBGridEh::TRowStepsEh::WholeRowRect(TCustomDBGridEh& Grid, int ARow) {
    TRect rect = Grid.BoxRect(0, ARow, Grid.ColCount() - 1, ARow);
    rect.Left = 0;
    rect.Right = Grid.ClientWidth();
    return rect;
}

// The first move since the grid painted is drawn as it happens: its row marks and, when the rows
// scrolled, their pixels. Later moves before the next paint only move the current row; what they
// change on screen waits for the message loop, which applies every such move at once.
void TCustomDBGridEh::LinkDataSetScrolled(int Distance) {
    if (!HandleAllocated())
        return;
    if (!scroll_->MovedSincePaint) {
        scroll_->MovedSincePaint = true;
        TRowStepsEh::ShowDataMove(*this, Distance);
        return;
    }
    TRowStepsEh::FollowRecordCount(*this);
    ActiveRecordChanged();
    if (Distance != 0) {
        HideEditor();
        if (d_->options_.Contains(gdoAlwaysShowEditorEh))
            ShowEditor();
    }
    if (!scroll_->MovesWaiting) {
        scroll_->MovesWaiting = true;
        PostMessage(Handle(), WM_DATA_MOVES_EH, 0, DeferredLayoutMarkEh);
    }
}

void TCustomDBGridEh::TRowStepsEh::ShowDataMove(TCustomDBGridEh& Grid, int Distance) {
    const int oldRow = Grid.Row();
    const TRect oldRect = WholeRowRect(Grid, oldRow);
    FollowRecordCount(Grid);
    FollowVertScrollBar(Grid);
    Grid.ActiveRecordChanged();
    InvalidateRect(Grid.Handle(), &oldRect, false);
    const TRect newRect = WholeRowRect(Grid, Grid.Row());
    InvalidateRect(Grid.Handle(), &newRect, false);
    if (Distance != 0) {
        Grid.HideEditor();
        TScopeExit showAgain([&Grid] {
            if (Grid.d_->options_.Contains(gdoAlwaysShowEditorEh))
                Grid.ShowEditor();
        });
        if (std::abs(Distance) > Grid.VisibleDataRowCount()) {
            Grid.Invalidate();
        } else {
            ScrollDataRows(Grid, Distance);
            if (Grid.d_->indicatorOffset_ > 0) {
                Grid.InvalidateCell(0, oldRow);
                Grid.InvalidateCell(0, Grid.Row());
            }
        }
        if (AnyColumnHidesDuplicates(Grid.columns_.get()))
            Grid.InvalidateRow(Grid.d_->topDataOffset_);
        showAgain.UndoNow();
    }
    InvalidateFooterRows(Grid);
}

void TCustomDBGridEh::TRowStepsEh::InvalidateFooterRows(TCustomDBGridEh& Grid) {
    for (int row = Grid.RowCount() - Grid.d_->footerRowCount_; row < Grid.RowCount(); ++row)
        Grid.InvalidateRow(row);
}

// The moves that waited since the first: the scroll bar follows once, and the rows, their indicator
// and the footers are painted afresh once, whichever rows the moves passed.
void TCustomDBGridEh::TMessageHandlersEh::ApplyWaitingMoves(TCustomDBGridEh& Grid) {
    if (!Grid.scroll_->MovesWaiting)
        return;
    Grid.scroll_->MovesWaiting = false;
    if (Grid.ComponentState().Contains(csDestroying) || !Grid.HandleAllocated())
        return;
    ::DropPendingMessage(Grid.Handle(), WM_DATA_MOVES_EH);
    TRowStepsEh::FollowVertScrollBar(Grid);
    TRect rows = TRowStepsEh::WholeRowRect(Grid, Grid.DataCellArea().Top);
    rows.Bottom = Grid.ClientHeight();
    InvalidateRect(Grid.Handle(), &rows, false);
}

// Paints what is invalid now, with the moves that wait for the message loop applied first.
void TCustomDBGridEh::TStepsEh::PaintNow(TCustomDBGridEh& Grid) {
    TMessageHandlersEh::ApplyWaitingMoves(Grid);
    Grid.Update();
}

// Moves the data rows' pixels by Distance rows; what comes into view is painted afresh. Only whole
// rows move: the strip below the last whole row (a row partly shown, or the grid's background under
// the rows) is painted afresh, or the row the move brings in at the bottom would show that strip's
// old pixels over its top. Once moved pixels wait for a paint, a further move repaints the rows
// instead: one paint then serves every move since, where moving the pixels again would cost a copy
// of the rows per record.
void TCustomDBGridEh::TRowStepsEh::ScrollDataRows(TCustomDBGridEh& Grid, int Distance) {
    const TGridRect area = Grid.DataCellArea();
    const int span = Grid.DefaultRowHeight() + Grid.RowLineWidth();
    TRect rect = WholeRowRect(Grid, area.Top);
    const int end = Grid.d_->footerRowCount_ > 0
                        ? WholeRowRect(Grid, area.Bottom).Bottom + Grid.RowLineWidth()
                        : Grid.ClientHeight();
    rect.Bottom = end;
    if (Grid.scroll_->ScrollWaitsForPaint) {
        InvalidateRect(Grid.Handle(), &rect, false);
        return;
    }
    rect.Bottom = rect.Top + std::max(0, end - rect.Top) / span * span;
    ScrollWindowEx(Grid.Handle(), 0, -Distance * span, &rect, &rect, nullptr, nullptr, SW_INVALIDATE);
    if (rect.Bottom < end) {
        const TRect strip{rect.Left, rect.Bottom, rect.Right, end};
        InvalidateRect(Grid.Handle(), &strip, false);
    }
    Grid.scroll_->ScrollWaitsForPaint = true;
}

// A row the user sized gives every row its height: the grid's rows are all alike.
void TCustomDBGridEh::RowHeightsChanged() {
    if (d_->rowSizedByMouse_) {
        d_->rowSizedByMouse_ = false;
        const int end = RowCount() - (d_->footerRowCount_ > 0 ? d_->footerRowCount_ + 1 : 0);
        for (int row = ShowsTitles(); row < end; ++row) {
            if (RowHeights(row) == DefaultRowHeight())
                continue;
            d_->rowLines_ = 0;
            SetRowHeight(RowHeights(row));
            RefreshVertScrollBar();
            break;
        }
    }
    TCustomGrid::RowHeightsChanged();
}
