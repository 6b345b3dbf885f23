// The window system's standard edit actions (cut, copy, paste, delete, select all) served by the
// focused grid through its clipboard and delete operations, and enabled only when they can run.
#include <string_view>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"

#include "platform/db/dataset.h"
#include "platform/rtl/basic_action.h"
#include "platform/ui/clipboard.h"

namespace {

// Pairs the class name of a window-system action with the grid edit action it is served as.
// Matching is by exact name, so an action whose ClassName differs from these five is passed on to
// the base grid.
struct TStandardEditActionEh {
    std::string_view ClassName;
    TDBGridEhEditAction Action;
};

// StandardEditAction scans these five entries in order and stops at the first name that matches.
constexpr TStandardEditActionEh StandardEditActions[] = {
    {"TEditCut", geaCutEh},       {"TEditCopy", geaCopyEh},           {"TEditPaste", geaPasteEh},
    {"TEditDelete", geaDeleteEh}, {"TEditSelectAll", geaSelectAllEh},
};

// The grid action a standard edit action stands for; false for any other action.
bool StandardEditAction(TBasicAction* Action, TDBGridEhEditAction& Result) {
    // A null action gets an empty name, and no entry in the table has an empty name, so a null
    // action is never treated as an edit action.
    const std::string name = Action != nullptr ? Action->ClassName() : std::string();
    for (const TStandardEditActionEh& entry : StandardEditActions)
        if (entry.ClassName == name) {
            // Result is written only on a match; when the function returns false, the caller's
            // value is left as it was.
            Result = entry.Action;
            return true;
        }
    return false;
}

}  // namespace

// Requests go in a fixed order: the data link first, then the grid's own edit actions, then the
// base grid. The edit step runs only when the grid is focused, the action is one of the five, and
// EditActionAvailable allows it.
bool TCustomDBGridEh::ExecuteAction(TBasicAction* Action) {
    if (dataLink_->ExecuteAction(Action))
        return true;
    TDBGridEhEditAction editAction{};
    // Short-circuiting matters here: StandardEditAction is asked only when the grid is focused,
    // and availability is checked only for a matched action.
    if (!Focused() || !StandardEditAction(Action, editAction) || !EditActionAvailable(editAction))
        return TCustomGrid::ExecuteAction(Action);
    if (d_->editActionsHandler_ != nullptr)
        d_->editActionsHandler_->RunAction(this, editAction);
    // Returning true tells the window system the action was handled, so it is not offered to any
    // other control.
    return true;
}

// Follows the same chain as ExecuteAction, but sets Enabled instead of running the action. A
// focused grid claims every standard edit action, even an unavailable one, so the action shows
// disabled and no other control gets to enable it.
bool TCustomDBGridEh::UpdateAction(TBasicAction* Action) {
    if (dataLink_->UpdateAction(Action))
        return true;
    TDBGridEhEditAction editAction{};
    if (!Focused() || !StandardEditAction(Action, editAction))
        return TCustomGrid::UpdateAction(Action);
    Action->Enabled = EditActionAvailable(editAction);
    return true;
}

// Allowed by EditActions, possible in the grid's state, and with someone to carry it out.
bool TCustomDBGridEh::EditActionAvailable(TDBGridEhEditAction Action) {
    // Two checks come before any state check: the action must be in the EditActions set and a
    // handler must exist.
    if (!d_->editActions_.Contains(Action) || d_->editActionsHandler_ == nullptr)
        return false;
    switch (Action) {
        case geaCopyEh:
            return CheckCopyAction();
        case geaCutEh:
            // Cut needs both copy and delete to be possible.
            return CheckCopyAction() && CheckDeleteAction();
        case geaPasteEh:
            return CheckPasteAction();
        case geaDeleteEh:
            return CheckDeleteAction();
        case geaSelectAllEh:
            return CheckSelectAllAction();
    }
    // Reached only for a value outside the five handled actions.
    return false;
}

bool TCustomDBGridEh::CheckCopyAction() {
    // Copying needs an open dataset and a selection of some kind.
    return dataLink_->Active() && selection_ != nullptr && selection_->Kind() != gskNoneEh;
}

bool TCustomDBGridEh::CheckPasteAction() {
    if (!dataLink_->Active() || d_->readOnly_)
        return false;
    TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet->CanModify())
        return false;
    TClipboard* clipboard = Clipboard();
    if (!clipboard->HasFormat("VCLDBIF") && !clipboard->HasFormat(CF_TEXT_FORMAT) &&
        !clipboard->HasFormat(CF_UNICODETEXT_FORMAT))
        return false;
    // While a record is being inserted, paste may fill it even without update permission;
    // otherwise alopUpdateEh is required.
    return dataSet->State() == dsInsert || d_->allowedOperations_.Contains(alopUpdateEh);
}

bool TCustomDBGridEh::CheckSelectAllAction() {
    // Select-all needs at least one record, and gskAllEh among the allowed selection kinds.
    return dataLink_->Active() && !dataLink_->DataSet()->IsEmpty() &&
           d_->allowedSelections_.Contains(gskAllEh);
}

bool TCustomDBGridEh::CheckDeleteAction() {
    if (!dataLink_->Active() || d_->readOnly_ || selection_ == nullptr)
        return false;
    TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet->IsEmpty() || !dataSet->CanModify())
        return false;
    // Row and whole-grid selections need alopDeleteEh, while rectangle and column selections need
    // alopUpdateEh. Any other kind, including no selection, disables delete.
    switch (selection_->Kind()) {
        case gskRowsEh:
        case gskAllEh:
            return d_->allowedOperations_.Contains(alopDeleteEh);
        case gskRectangleEh:
        case gskColumnsEh:
            return d_->allowedOperations_.Contains(alopUpdateEh);
        default:
            return false;
    }
}
