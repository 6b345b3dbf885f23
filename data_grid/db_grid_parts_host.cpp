// The grid's side of what the title tree's build asks of it: the height of its first row.
#include "data_grid/db_grid.h"

int TCustomDBGridEh::FirstRowHeight() const {
    return RowCount() > 0 ? RowHeights(0) : DefaultRowHeight();
}
