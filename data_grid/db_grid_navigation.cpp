// Moving the current record and column for the keys: by rows (selecting the rows passed or
// stretching a block of cells), to a column, through the tab stops, and past the last record into
// a new one.
#include <algorithm>

#include "data_grid/column.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_row_range.h"
#include "data_grid/grid_export_position.h"
#include "data_grid/grid_selection.h"
#include "data_grid/layout_scope.h"
#include "platform/db/dataset.h"
#include "platform/rtl/flag_scope.h"

namespace {

bool UntouchedInsert(TDataSet& dataSet, const TGridDataLinkEh& link) {
    return dataSet.State() == dsInsert && !dataSet.Modified() && !link.Modified();
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TNavigationStepsEh {
    static void AfterMove(TCustomDBGridEh& Grid);
    static TDBGridEhSelection* BlockSelection(const TCustomDBGridEh& Grid);
    static bool EnterColumn(TCustomDBGridEh& Grid, int GridCol);
    static void StretchBlock(TCustomDBGridEh& Grid, int Distance, bool ToEnd);
};

TDBGridEhSelection* TCustomDBGridEh::TNavigationStepsEh::BlockSelection(const TCustomDBGridEh& Grid) {
    return Grid.dataLink_->Active() ? Grid.selection_.get() : nullptr;
}

void TCustomDBGridEh::TNavigationStepsEh::AfterMove(TCustomDBGridEh& Grid) {
    // A resize that came while the move held the layout is applied now.
    if (Grid.d_->layoutPending_)
        Grid.ApplyLayoutChange();
    if (Grid.LayoutLockCount() == 0)
        TStepsEh::PaintNow(Grid);
}

void TCustomDBGridEh::MoveDown(bool Extend) {
    if (!dataLink_->Active())
        return;
    TDataSet* dataSet = dataLink_->DataSet();
    if (UntouchedInsert(*dataSet, *dataLink_)) {
        // A new record nobody typed into is not followed by another.
        if (dataSet->Eof())
            return;
        dataSet->Cancel();
    } else {
        MoveRows(Extend, 1, !d_->allowedSelections_.Contains(gskRectangleEh), false);
    }
    if (dataSet->Eof() && dataSet->CanModify() && !d_->readOnly_ && d_->options_.Contains(gdoEditingEh) &&
        d_->allowedOperations_.Contains(alopAppendEh))
        dataSet->Append();
}

void TCustomDBGridEh::MoveUp(bool Extend) {
    if (!dataLink_->Active())
        return;
    TDataSet* dataSet = dataLink_->DataSet();
    if (UntouchedInsert(*dataSet, *dataLink_) && dataSet->Eof())
        dataSet->Cancel();
    else
        MoveRows(Extend, -1, !d_->allowedSelections_.Contains(gskRectangleEh), false);
}

void TCustomDBGridEh::TabToColumn(bool Forward) {
    DropSelection();
    {
        auto lock = LayoutLockScope(*this);
        const int start = Col();
        int col = start;
        for (;;) {
            col += Forward ? 1 : -1;
            if (col >= ColCount()) {
                MoveDown(false);
                col = d_->indicatorOffset_;
            } else if (col < d_->indicatorOffset_) {
                MoveUp(false);
                col = ColCount() - 1;
            }
            if (col == start)
                break;
            if (TabStops(col) && ColWidths(col) > 0) {
                MoveToColumn(col, 0, false);
                break;
            }
        }
    }
    TNavigationStepsEh::AfterMove(*this);
}

void TCustomDBGridEh::MoveRows(bool Select, int Distance, bool WithRows, bool ToEnd) {
    {
        auto lock = LayoutLockScope(*this);
        if (WithRows || d_->options_.Contains(gdoRowSelectEh))
            rowRange_->StepRows(Select && d_->allowedSelections_.Contains(gskRowsEh), Distance, ToEnd);
        else if (Select && d_->allowedSelections_.Contains(gskRectangleEh) &&
                 TNavigationStepsEh::BlockSelection(*this) != nullptr)
            TNavigationStepsEh::StretchBlock(*this, Distance, ToEnd);
        else
            dataLink_->MoveBy(Distance);
    }
    TNavigationStepsEh::AfterMove(*this);
}

void TGridRowRangeEh::StepRows(bool MaySelect, int Distance, bool ToEnd) {
    const int step = Distance < 0 ? -1 : 1;
    const bool selecting = grid_.Options().Contains(gdoMultiSelectEh) && grid_.dataLink_->Active();
    if (selecting && !MaySelect) {
        grid_.DropSelection();
        anchor_.clear();
    }
    TDataSet* dataSet = grid_.dataLink_->DataSet();
    TBookmarkListEh& rows = *grid_.selectedRows_;
    if (selecting && MaySelect && anchorRecNoStale_ && !anchor_.empty())
        RereadAnchorRecNo();
    for (int done = 0; ToEnd || done < std::abs(Distance); ++done) {
        if (selecting && MaySelect) {
            if (anchor_.empty() || rows.Count() == 0 || !dataSet->BookmarkValid(anchor_)) {
                SetAnchor();
                rows.SelectCurrentRow(ToggleSelection ? !AnchorWasSelected : true);
            } else if (SideOfAnchor() * step < 0) {
                const bool was = rows.IsCurrentRowSelected();
                rows.SelectCurrentRow(ToggleSelection ? !was : false);
            }
        }
        if (grid_.dataLink_->MoveBy(step) == 0)
            break;
        if (selecting && MaySelect) {
            const bool was = rows.IsCurrentRowSelected();
            rows.SelectCurrentRow(ToggleSelection ? !was : true);
        }
    }
}

void TGridRowRangeEh::SetAnchor() {
    TDataSet* dataSet = grid_.dataLink_->DataSet();
    anchor_ = dataSet->GetBookmark();
    anchorRecNo_ = dataSet->RecNo();
    anchorRecNoStale_ = false;
    AnchorWasSelected = grid_.selectedRows_->IsCurrentRowSelected();
}

// The anchor's record number as the records are shown now. Reading it means going to the anchor
// and back, with the grid's window of records kept; from the anchor itself it is at hand.
void TGridRowRangeEh::RereadAnchorRecNo() {
    TDataSet* dataSet = grid_.dataLink_->DataSet();
    if (dataSet->State() != dsBrowse || dataSet->RecNo() <= 0 || !dataSet->BookmarkValid(anchor_))
        return;
    int recNo = 0;
    if (dataSet->CompareBookmarks(dataSet->GetBookmark(), anchor_) == 0) {
        recNo = dataSet->RecNo();
    } else {
        TGridDataPositionEh(*grid_.DataLink()).Run([&] {
            dataSet->GotoBookmark(anchor_);
            recNo = dataSet->RecNo();
        });
    }
    // Giving the records back to the controls marked the number stale once more.
    anchorRecNo_ = std::max(recNo, 0);
    anchorRecNoStale_ = false;
}

// -1, 0 or 1 as the current record lies above, on or below the range's anchor as the grid shows them.
// Record numbers follow the order shown; bookmarks only the order the records were read in, which a
// local sort leaves behind.
int TGridRowRangeEh::SideOfAnchor() const {
    TDataSet* dataSet = grid_.dataLink_->DataSet();
    const int recNo = dataSet->RecNo();
    if (recNo > 0 && anchorRecNo_ > 0)
        return (recNo > anchorRecNo_) - (recNo < anchorRecNo_);
    const int order = dataSet->CompareBookmarks(dataSet->GetBookmark(), anchor_);
    return (order > 0) - (order < 0);
}

void TCustomDBGridEh::TNavigationStepsEh::StretchBlock(TCustomDBGridEh& Grid, int Distance, bool ToEnd) {
    TDBGridEhSelection* selection = BlockSelection(Grid);
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    if (selection->Kind() != gskRectangleEh)
        selection->Rect().ExtendTo(Grid.SelectedColumnIndex(), dataSet->GetBookmark(), false);
    if (!ToEnd)
        Grid.dataLink_->MoveBy(Distance);
    else if (Distance > 0)
        dataSet->Last();
    else
        dataSet->First();
    selection->Rect().ExtendTo(Grid.SelectedColumnIndex(), dataSet->GetBookmark(), true);
}

void TCustomDBGridEh::MoveToColumn(int GridCol, int Direction, bool Extend) {
    TDBGridEhSelection* block =
        Extend && !d_->options_.Contains(gdoRowSelectEh) && d_->allowedSelections_.Contains(gskRectangleEh)
            ? TNavigationStepsEh::BlockSelection(*this)
            : nullptr;
    if (block != nullptr && block->Kind() != gskRectangleEh)
        block->Rect().ExtendTo(SelectedColumnIndex(), dataLink_->DataSet()->GetBookmark(), false);
    dataLink_->UpdateRecord();
    int col = std::clamp(GridCol, static_cast<int>(d_->indicatorOffset_), std::max(ColCount() - 1, 0));
    if (Direction != 0) {
        while (col >= d_->indicatorOffset_ && col < ColCount() && ColWidths(col) < 1) col += Direction;
        if (col < d_->indicatorOffset_ || col >= ColCount())
            return;
    }
    if (col != Col() && !TNavigationStepsEh::EnterColumn(*this, col))
        return;
    if (block != nullptr)
        block->Rect().ExtendTo(SelectedColumnIndex(), dataLink_->DataSet()->GetBookmark(), true);
    GridEndIncrementalSearch();
}

// False when OnColumnExit moved to a column of its own choosing.
bool TCustomDBGridEh::TNavigationStepsEh::EnterColumn(TCustomDBGridEh& Grid, int GridCol) {
    const int from = Grid.Col();
    if (!Grid.d_->columnExitRunning_) {
        TFlagScope exiting(Grid.d_->columnExitRunning_);
        Grid.ColExit();
        if (Grid.Col() != from)
            return false;
    }
    if (!Grid.d_->options_.Contains(gdoAlwaysShowEditorEh))
        Grid.HideEditor();
    if (!Grid.d_->options_.Contains(gdoRowSelectEh)) {
        // A frozen column is already in view: the current cell moves without scrolling.
        if (GridCol < Grid.d_->indicatorOffset_ + Grid.d_->frozenCols_)
            Grid.MoveColRow(GridCol, Grid.Row(), true, false);
        else
            Grid.SetCol(GridCol);
    }
    TColumnEh* column = Grid.ColumnAtGridCol(GridCol);
    if (column != nullptr && !StepsInPlace(*column) && Grid.d_->options_.Contains(gdoAlwaysShowEditorEh) &&
        !Grid.FilterEditingActive())
        Grid.ShowCellEditor();
    Grid.ColEnter();
    return true;
}
