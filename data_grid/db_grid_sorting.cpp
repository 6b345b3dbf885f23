// Sorting by the titles' sort markers, and which selections the user may make.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_unit.h"

// Having no selection is always allowed. Any other kind needs gdoMultiSelectEh in the options and
// the kind in the allowed selections. Rectangles and whole columns are also refused while
// gdoRowSelectEh is set.
bool TCustomDBGridEh::SelectionKindAllowed(TGridSelectionKindEh Kind) const {
    if (Kind == gskNoneEh)
        return true;
    if (!d_->options_.Contains(gdoMultiSelectEh) || !d_->allowedSelections_.Contains(Kind))
        return false;
    if (Kind == gskRectangleEh || Kind == gskColumnsEh)
        return !d_->options_.Contains(gdoRowSelectEh);
    return true;
}

// Without gxoAutoSortMarkingEh, a marker change sorts nothing. An OnSortMarkersChange handler
// takes the place of ApplySorting; it does not run before it.
void TCustomDBGridEh::SortMarkingChanged() {
    if (!d_->extOptions_.Contains(gxoAutoSortMarkingEh))
        return;
    if (OnSortMarkersChange)
        OnSortMarkersChange(this);
    else
        ApplySorting();
}

TSortKeysEh TCustomDBGridEh::SortKeys() const {
    TSortKeysEh keys;
    // The keys keep the order of sortMarkedColumns_, and the flag is true for a column marked
    // smDownEh.
    for (const TColumnEh* column : sortMarkedColumns_)
        keys.push_back({column->FieldName(), column->SortMarker() == smDownEh});
    return keys;
}

void TCustomDBGridEh::ApplySorting() {
    if (TDBGridEhDataService* service = DBGridEhDataService())
        service->ApplySorting(this);
}
