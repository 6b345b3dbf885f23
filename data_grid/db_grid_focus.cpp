// The grid taking and losing the focus: a sort held back while Ctrl was down runs when the focus
// leaves, and the selection repaints when the focus within the grid changed.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/inplace_filter_edit.h"

#include "platform/ui/inplace_edit.h"
#include "platform/ui/messages.h"

namespace {

bool FromWindow(TWinControl* Control, WPARAM Handle) {
    return Control != nullptr && Control->HandleAllocated() && static_cast<HWND>(Handle) == Control->Handle();
}

}  // namespace

void TCustomDBGridEh::TMessageHandlersEh::SetFocusMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    if (Grid.d_->options_.Contains(gdoRowSelectEh))
        Grid.InvalidateGridRow(Grid.Row());
    Grid.TCustomGrid::Dispatch(Message);
    if (Grid.FilterEditingActive() && Grid.FilterEditor() != nullptr &&
        !FromWindow(Grid.FilterEditor(), Message.WParam))
        Grid.FilterEditor()->SetFocus();
    Grid.RepaintSelectionOnFocusChange();
}

void TCustomDBGridEh::TMessageHandlersEh::KillFocusMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    if (Grid.d_->sortMarkingDeferred_ && !FromWindow(Grid.InplaceEditor(), Message.WParam)) {
        Grid.d_->sortMarkingDeferred_ = false;
        Grid.SortMarkingChanged();
    }
    if (Grid.d_->options_.Contains(gdoRowSelectEh))
        Grid.InvalidateGridRow(Grid.Row());
    Grid.TCustomGrid::Dispatch(Message);
    Grid.RepaintSelectionOnFocusChange();
}

void TCustomDBGridEh::RepaintSelectionOnFocusChange() {
    if (SelectionShownActive() != HasFocusWithin())
        InvalidateSelection();
}
