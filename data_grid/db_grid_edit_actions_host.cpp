// The grid's side of what an edit-actions handler asks of it: whether deleting asks first.
#include "data_grid/db_grid.h"

bool TCustomDBGridEh::DeleteAsksFirst() const {
    return Options().Contains(gdoConfirmDeleteEh);
}
