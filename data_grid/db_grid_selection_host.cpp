// The grid's side of what the selection and the selected-rows list ask of it: a client rectangle
// repainted and the selection-change event fired with the grid as its sender.
#include "data_grid/db_grid.h"
#include "platform/ui/window_update.h"

void TCustomDBGridEh::InvalidateClientRect(const TRect& Rect) {
    InvalidateRect(Handle(), &Rect, false);
}

void TCustomDBGridEh::SelectionChanged() {
    if (OnSelectionChange)
        OnSelectionChange(this);
}
