// The grid's side of what its columns ask of it: its sort-marking and column-line options, whether
// a cell may be edited, and the cell editor's state.
#include "data_grid/db_grid.h"
#include "platform/db/dataset.h"
#include "platform/ui/inplace_edit.h"

bool TCustomDBGridEh::MultiSortMarking() const {
    return ExtOptions().Contains(gxoMultiSortMarkingEh);
}

bool TCustomDBGridEh::ColLinesShown() const {
    return Options().Contains(gdoColLinesEh);
}

bool TCustomDBGridEh::GridAllowsCellEdit() {
    TGridDataLinkEh* link = DataLink();
    if (link == nullptr || !link->Active())
        return false;
    TDataSet* dataSet = link->DataSet();
    const bool inserting = dataSet != nullptr && dataSet->State() == dsInsert;
    if (!AllowedOperations().Contains(alopUpdateEh) && !inserting)
        return false;
    // An empty dataset is edited by adding its first record.
    const bool empty = dataSet != nullptr && dataSet->IsEmpty();
    return !empty || AllowedOperations().Contains(alopInsertEh) || AllowedOperations().Contains(alopAppendEh);
}

bool TCustomDBGridEh::EditorShown() {
    return InplaceEditor() != nullptr && InplaceEditor()->Visible();
}

std::string TCustomDBGridEh::EditorText() {
    return InplaceEditor() != nullptr ? InplaceEditor()->Text() : std::string();
}

bool TCustomDBGridEh::EditorShowing() {
    return EditorShown() && InplaceEditor()->IsShowing();
}
