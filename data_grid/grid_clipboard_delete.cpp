// Deleting the selection: the selected records, or the selected cells cleared (a block or
// whole columns), or every record; asked first with the grid's confirm-delete option.
#include <vector>

#include "data_controls/library_texts.h"
#include "data_grid/bookmark_list.h"
#include "data_grid/column.h"
#include "data_grid/column_value_field.h"
#include "data_grid/columns.h"
#include "data_grid/grid_clipboard.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_export_position.h"
#include "data_grid/grid_import.h"
#include "data_grid/grid_selection.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"

namespace {

// The question before the kind's delete; true to go on.
bool ConfirmGridDelete(IGridEditActionsHostEh& Grid, TGridSelectionKindEh Kind) {
    // Selection kinds not named here leave the text empty and go on unasked, as does a grid that
    // does not ask first; otherwise only Cancel stops the delete.
    std::string text;
    if (Kind == gskRowsEh)
        text = Grid.SelectedRows()->Count() < 2 ? "Delete record?" : "Delete all selected records?";
    else if (Kind == gskRectangleEh || Kind == gskColumnsEh)
        text = SClearSelectedCells;
    else if (Kind == gskAllEh)
        text = "Delete all selected records?";
    if (text.empty() || !Grid.DeleteAsksFirst())
        return true;
    return MessageBox(text, "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

// The field's own dataset is put into edit when it can be modified and is not already editing or
// inserting; the field is cleared only once that dataset is editing or inserting, so an
// unmodifiable dataset keeps its values.
void ClearRowCells(const std::vector<TColumnEh*>& Columns) {
    for (TColumnEh* column : Columns) {
        if (!column->IsEditable(false))
            continue;
        TField* field = ColumnValueField(*column);
        if (field == nullptr || field->DataSet() == nullptr)
            continue;
        TDataSet& dataSet = *field->DataSet();
        if (dataSet.CanModify() && dataSet.State() != dsEdit && dataSet.State() != dsInsert)
            dataSet.Edit();
        if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
            field->Clear();
    }
}

// From and To are collection indexes, both included and clamped to the collection; hidden and null
// columns are skipped. With five columns and column 1 hidden, From -1 and To 2 give columns 0 and
// 2.
std::vector<TColumnEh*> VisibleColumnsBetween(IGridEditActionsHostEh& Grid, int From, int To) {
    std::vector<TColumnEh*> columns;
    for (int i = std::max(From, 0); i <= To && i < Grid.Columns()->Count(); ++i)
        if (TColumnEh* column = Grid.Columns()->ColumnAt(i); column != nullptr && column->Visible())
            columns.push_back(column);
    return columns;
}

// The bookmarks are copied out first, so the walk runs over a fixed list while records are
// deleted; the selection is reset only after its records are gone.
void DeleteSelectedRows(IGridEditActionsHostEh& Grid, TDataSet& DataSet) {
    std::vector<std::string> bookmarks;
    for (int i = 0; i < Grid.SelectedRows()->Count(); ++i)
        bookmarks.push_back(Grid.SelectedRows()->ItemAt(i));
    {
        auto controls = ControlsDisabledScope(DataSet);
        for (const std::string& bookmark : bookmarks) {
            DataSet.GotoBookmark(bookmark);
            DataSet.Delete();
        }
        controls.UndoNow();
    }
    Grid.Selection()->Reset();
}

void ClearRectangle(IGridEditActionsHostEh& Grid, TDataSet& DataSet) {
    TDBGridEhSelectionRect& rect = Grid.Selection()->Rect();
    const std::vector<TColumnEh*> columns =
        VisibleColumnsBetween(Grid, rect.LeftColIndex(), rect.RightColIndex());
    // The columns are worked out once, and the rectangle moves the dataset to each of its rows in
    // turn, where the same cells are cleared.
    rect.ForEachRow(DataSet, [&columns] { ClearRowCells(columns); });
}

void ClearColumns(IGridEditActionsHostEh& Grid, TDataSet& DataSet) {
    TDBGridEhSelectionCols& selected = Grid.Selection()->Columns();
    std::vector<TColumnEh*> columns;
    for (int i = 0; i < selected.Count(); ++i)
        if (TColumnEh* column = selected.Items(i))
            columns.push_back(column);
    // Every record from the first, because a column selection covers whole columns.
    DataSet.First();
    while (!DataSet.Eof()) {
        ClearRowCells(columns);
        DataSet.Next();
    }
}

// A delete that leaves the same record first (a dataset showing deleted records, a delete that
// does nothing) ends the walk instead of repeating it for ever.
void DeleteAllRecords(TDataSet& DataSet) {
    DataSet.First();
    while (!DataSet.IsEmpty() && !DataSet.Eof()) {
        const std::string before = DataSet.GetBookmark();
        DataSet.Delete();
        // Goes back to the first record after each delete instead of relying on where the delete
        // left the cursor.
        DataSet.First();
        if (!DataSet.IsEmpty() && !DataSet.Eof() &&
            DataSet.CompareBookmarks(DataSet.GetBookmark(), before) == 0)
            break;
    }
}

}  // namespace

void GridDeleteSelection(IGridEditActionsHostEh* Grid, bool WholeGrid) {
    // WholeGrid turns any selection into deleting every record.
    const TGridSelectionKindEh kind = WholeGrid ? gskAllEh : Grid->Selection()->Kind();
    TDataSource* source = Grid->DataLink()->DataSource();
    TDataSet* dataSet = source != nullptr ? source->DataSet() : nullptr;
    // Without a selection or an open dataset nothing happens, and no question is asked.
    if (kind == gskNoneEh || dataSet == nullptr || !dataSet->Active())
        return;
    if (!ConfirmGridDelete(*Grid, kind))
        return;
    switch (kind) {
        case gskRowsEh:
            return DeleteSelectedRows(*Grid, *dataSet);
        case gskRectangleEh:
            // Clearing cells runs inside TGridDataPositionEh, as exporting does; the record
            // deletes in the other branches do not.
            return TGridDataPositionEh(*Grid->DataLink()).Run([&] { ClearRectangle(*Grid, *dataSet); });
        case gskColumnsEh:
            return TGridDataPositionEh(*Grid->DataLink()).Run([&] { ClearColumns(*Grid, *dataSet); });
        // Any kind not handled above, gskAllEh among them, deletes every record with the controls
        // disabled throughout.
        default: {
            auto controls = ControlsDisabledScope(*dataSet);
            DeleteAllRecords(*dataSet);
            controls.UndoNow();
        }
    }
}
