// The selection's kind and the dispatch of each question to the part that holds that kind.
#include "data_grid/grid_selection.h"

#include "data_grid/bookmark_list.h"
#include "data_grid/columns.h"
#include "platform/rtl/scope_exit.h"

// Both parts are created here, so Columns() and Rect() can return references without a null check.
TDBGridEhSelection::TDBGridEhSelection(IGridSelectionHostEh* Grid)
    : columns_(std::make_unique<TDBGridEhSelectionCols>(Grid, this)),
      grid_(Grid),
      rect_(std::make_unique<TDBGridEhSelectionRect>(Grid, this)) {}

TDBGridEhSelection::~TDBGridEhSelection() = default;

TBookmarkListEh* TDBGridEhSelection::RowList() const {
    // The list belongs to the grid and may be null, so every caller checks it.
    return grid_->SelectedRows();
}

void TDBGridEhSelection::ChangeKind(TGridSelectionKindEh Kind) {
    // When the kind is unchanged, the grid's editors are left alone.
    if (Kind == kind_)
        return;
    kind_ = Kind;
    grid_->RefreshEditors();
}

bool TDBGridEhSelection::CellIsSelected(int DataCol, const std::string& Bookmark) {
    switch (kind_) {
        case gskRowsEh:
            return RowList() != nullptr && RowList()->Contains(Bookmark);
        case gskRectangleEh:
            // A negative DataCol is not a data column, so it is never selected.
            return DataCol >= 0 && rect_->CellSelected(DataCol, Bookmark);
        case gskColumnsEh: {
            TDBGridColumnsEh* columns = grid_->Columns();
            // A stale index past the columns' count reads as not selected instead of reaching
            // ColumnAt.
            if (DataCol < 0 || columns == nullptr || DataCol >= columns->Count())
                return false;
            return columns_->Contains(columns->ColumnAt(DataCol));
        }
        case gskAllEh:
            return true;
        case gskNoneEh:
            break;
    }
    return false;
}

void TDBGridEhSelection::ClearKind() {
    switch (kind_) {
        case gskRowsEh:
            if (RowList() != nullptr)
                RowList()->Clear();
            break;
        case gskRectangleEh:
            rect_->Reset();
            break;
        case gskColumnsEh:
            columns_->Clear();
            break;
        case gskAllEh:
            // The whole-grid kind keeps no list, so clearing it only repaints the grid.
            grid_->InvalidateWholeGrid();
            break;
        case gskNoneEh:
            break;
    }
}

void TDBGridEhSelection::FinishReset() {
    kind_ = gskNoneEh;
    // The editor hidden during the selection comes back only if the grid always shows it.
    if (grid_->EditorAlwaysShown() && grid_->KeepsEditorShown())
        grid_->ShowCellEditor();
}

void TDBGridEhSelection::Reset() {
    // The guard also runs FinishReset when ClearKind throws, so the kind still ends as none.
    TScopeExit finish([this] { FinishReset(); });
    ClearKind();
    finish.UndoNow();
}

void TDBGridEhSelection::Clear() {
    // While the grid is being freed, nothing is cleared, repainted or reshown.
    if (grid_->GridDestroying()) {
        kind_ = gskNoneEh;
        return;
    }
    Reset();
}

void TDBGridEhSelection::SelectWholeGrid() {
    if (kind_ == gskAllEh)
        return;
    // The old kind's contents are cleared first, so a row list, for example, does not stay filled
    // under the whole-grid kind.
    if (kind_ != gskNoneEh)
        Reset();
    kind_ = gskAllEh;
    grid_->InvalidateWholeGrid();
}

void TDBGridEhSelection::Revalidate() {
    // For example, a rows kind whose list is null or holds zero bookmarks drops to none. The other
    // kinds are never changed here.
    const bool noRows = kind_ == gskRowsEh && (RowList() == nullptr || RowList()->Count() == 0);
    const bool noColumns = kind_ == gskColumnsEh && columns_->Count() == 0;
    if (!noRows && !noColumns)
        return;
    kind_ = gskNoneEh;
    grid_->InvalidateWholeGrid();
}

void TDBGridEhSelection::LinkStateChanged(bool Active) {
    // The row list hears of the change first. The whole selection is then reset whether the link
    // became active or not.
    if (RowList() != nullptr)
        RowList()->LinkStateChanged(Active);
    Reset();
}

TGridRect TDBGridEhSelection::AsGridRect() {
    switch (kind_) {
        case gskRowsEh:
            return RowList() != nullptr ? RowList()->AsGridRect() : EmptyGridRectEh;
        case gskRectangleEh:
            return rect_->AsGridRect();
        case gskColumnsEh:
            return columns_->AsGridRect();
        case gskAllEh:
            // The whole-grid kind covers every cell, from 0,0 to the grid's column and row counts.
            return {0, 0, grid_->GridColCount(), grid_->GridRowCount()};
        case gskNoneEh:
            break;
    }
    return EmptyGridRectEh;
}

void TDBGridEhSelection::NotifyChanged() {
    grid_->SelectionChanged();
}
