// The grid's keys: the shortcuts of the search and the value from above, Ctrl with a key for the
// ends of the data and the clipboard, the plain keys for moving, editing, inserting and deleting.
#include "data_grid/bookmark_list.h"
#include "data_grid/column.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_row_range.h"
#include "data_grid/grid_selection.h"
#include "data_grid/grid_unit.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Without a registered unit, a fixed set of Ctrl shortcuts is built on each call. Ctrl+F appears
// twice in it, so two of the actions share one key.
TDBGridEhShortcuts GridShortcuts() {
    if (const TDBGridEhUnit* unit = DBGridEhUnit())
        return unit->Shortcuts();
    return {ShortCut('F', {ssCtrl}), ShortCut(VK_RETURN, {ssCtrl}), ShortCut(VK_RETURN, {ssCtrl, ssShift}),
            ShortCut(222, {ssCtrl}), ShortCut('F', {ssCtrl})};
}

// Only Shift, Ctrl and Alt are compared; any other state in the set does not count against the
// result.
bool NoModifiers(TShiftState Shift) {
    return (Shift * TShiftState{ssShift, ssCtrl, ssAlt}) == TShiftState{};
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TKeyStepsEh {
    static void ClearStepCellByKey(TCustomDBGridEh& Grid);
    static void CtrlKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift);
    static void DeleteByKey(TCustomDBGridEh& Grid);
    static void EndOrHomeKey(TCustomDBGridEh& Grid, bool End, bool Multi);
    static void EscapeKey(TCustomDBGridEh& Grid);
    static void InsertKey(TCustomDBGridEh& Grid, bool Shift);
    static void OpenFindDialog(TCustomDBGridEh& Grid);
    static void PasteByKey(TCustomDBGridEh& Grid);
    static void PlainKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift);
    static bool RunEditAction(TCustomDBGridEh& Grid, TDBGridEhEditAction Action);
    static bool ShortcutKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift);
    static void SideKey(TCustomDBGridEh& Grid, int Step, bool Multi);
};

// Sets ToggleSelection before any handling, so every later move sees it: Ctrl held, or
// gxoClearSelectionEh off, makes moves toggle the selection. The inherited handler runs first and
// can consume the key by zeroing it. Left and Right swap under right-to-left alignment so later
// steps move on screen the way the arrow points. Each branch that fully handles the key zeroes it
// so the caller stops.
void TCustomDBGridEh::KeyDown(WORD& Key, TShiftState Shift) {
    rowRange_->ToggleSelection = Shift.Contains(ssCtrl) || !d_->extOptions_.Contains(gxoClearSelectionEh);
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (TStepsEh::StartFilterEditingByKey(*this, Key, Shift)) {
        Key = 0;
        return;
    }
    // Key is a reference, so the swapped value is also what the caller receives.
    if (UseRightToLeftAlignment() && (Key == VK_LEFT || Key == VK_RIGHT))
        Key = Key == VK_LEFT ? VK_RIGHT : VK_LEFT;
    // Shortcuts are looked at only while the link is active and the grid accepts the key. A key
    // claimed here never reaches the Ctrl or plain handling below.
    if (dataLink_->Active() && CanGridAcceptKey(Key, Shift) &&
        TKeyStepsEh::ShortcutKeyDown(*this, Key, Shift)) {
        Key = 0;
        return;
    }
    if (Shift.Contains(ssCtrl))
        TKeyStepsEh::CtrlKeyDown(*this, Key, Shift);
    else
        TKeyStepsEh::PlainKeyDown(*this, Key, Shift);
    // This runs after the plain handling and the key is not zeroed there, so Shift+Delete, after
    // its cut action, still clears a step cell.
    if (Key == VK_DELETE && !Shift.Contains(ssCtrl))
        TKeyStepsEh::ClearStepCellByKey(*this);
}

// The search, find and value-from-above shortcuts, and the keys a running search takes.
bool TCustomDBGridEh::TKeyStepsEh::ShortcutKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift) {
    // The branches are tried in order, so when one key is bound to several shortcuts, the earliest
    // branch wins. A true return makes KeyDown zero the key.
    const TDBGridEhShortcuts keys = GridShortcuts();
    const TShortCut pressed = ShortCut(Key, Shift);
    const bool dialogFind = Grid.d_->extOptions_.Contains(gxoDialogFindEh);
    if (pressed == keys.CopyValueFromAbove) {
        Grid.CopyValueFromPrevious();
    } else if (pressed == keys.InplaceSearch && Grid.d_->extOptions_.Contains(gxoIncSearchEh)) {
        // When the find key and the search key are the same, a second press during a search ends
        // the search and opens the find dialog instead of restarting the search.
        if (Grid.InplaceSearching() && dialogFind && keys.FindDialog == keys.InplaceSearch) {
            Grid.GridEndIncrementalSearch();
            OpenFindDialog(Grid);
        } else {
            // A new search starts with empty text and a timeout of -1.
            Grid.GridIncrementalSearch("", -1, ismNewEh);
        }
    } else if (pressed == keys.FindDialog && dialogFind) {
        OpenFindDialog(Grid);
    } else if (!Grid.InplaceSearching()) {
        // Without a running search no further key is claimed here, so Enter, Escape and Backspace
        // fall through to the plain keys.
        return false;
    } else if (NoModifiers(Shift) && (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F2)) {
        Grid.GridEndIncrementalSearch();
    } else if (NoModifiers(Shift) && Key == VK_BACK) {
        TStepsEh::SearchBackspace(Grid);
    } else if (pressed == keys.SearchNext) {
        Grid.GridIncrementalSearch("", Grid.InplaceSearchTimeout(), ismNextEh);
    } else if (pressed == keys.SearchPrior) {
        Grid.GridIncrementalSearch("", Grid.InplaceSearchTimeout(), ismPriorEh);
    } else {
        return false;
    }
    return true;
}

// The dialog opens only through the unit's FindHook, with empty text and an empty set. Without a
// unit or a hook the key does nothing.
void TCustomDBGridEh::TKeyStepsEh::OpenFindDialog(TCustomDBGridEh& Grid) {
    const TDBGridEhUnit* unit = DBGridEhUnit();
    if (unit != nullptr && unit->FindHook)
        unit->FindHook(&Grid, "", {}, Grid.FindDialogModal());
}

// Shift extends the selection only with gdoMultiSelectEh; otherwise it just stops the selection
// from being dropped. Without Shift, every vertical move drops the selection first.
void TCustomDBGridEh::TKeyStepsEh::CtrlKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift) {
    const bool shift = Shift.Contains(ssShift);
    const bool multi = shift && Grid.d_->options_.Contains(gdoMultiSelectEh);
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    if (!shift && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP ||
                   Key == VK_DOWN))
        Grid.DropSelection();
    switch (Key) {
        case VK_PRIOR:
        case VK_UP:
            // MoveBy(-ActiveRecord()) goes to the first buffered record. For example, an active
            // record of 3 moves back by 3, to record 0.
            if (multi)
                Grid.MoveRows(true, -Grid.dataLink_->ActiveRecord(), true, false);
            else
                Grid.dataLink_->MoveBy(-Grid.dataLink_->ActiveRecord());
            break;
        case VK_NEXT:
        case VK_DOWN: {
            // This is the distance to the last buffered record. For example, 10 records with
            // active record 3 give 10 - 3 - 1 = 6.
            const int distance = Grid.dataLink_->RecordCount() - Grid.dataLink_->ActiveRecord() - 1;
            if (multi)
                Grid.MoveRows(true, distance, true, false);
            else
                Grid.dataLink_->MoveBy(distance);
            break;
        }
        case VK_END:
        case VK_HOME:
            if (multi)
                Grid.MoveRows(true, Key == VK_END ? 1 : -1, true, true);
            else if (dataSet != nullptr && Key == VK_END)
                dataSet->Last();
            else if (dataSet != nullptr)
                dataSet->First();
            break;
        case VK_LEFT:
            // Ctrl+Left goes to the first data column past the indicator. Ctrl+Right goes to the
            // last grid column, stepping back toward the start.
            Grid.MoveToColumn(Grid.d_->indicatorOffset_, 1, false);
            break;
        case VK_RIGHT:
            Grid.MoveToColumn(Grid.ColCount() - 1, -1, false);
            break;
        case VK_INSERT:
        case 'C':
            // Copy runs only when something is selected and geaCopyEh is allowed.
            if (Grid.selection_->Kind() != gskNoneEh && Grid.d_->editActions_.Contains(geaCopyEh))
                RunEditAction(Grid, geaCopyEh);
            break;
        case VK_DELETE:
            DeleteByKey(Grid);
            break;
        case 'A':
            // Select-all needs both the edit action and the allowed selection kind.
            if (Grid.d_->editActions_.Contains(geaSelectAllEh) &&
                Grid.d_->allowedSelections_.Contains(gskAllEh))
                Grid.selection_->SelectWholeGrid();
            break;
        case 'V':
            PasteByKey(Grid);
            break;
        case 'X':
            if (Grid.d_->editActions_.Contains(geaCutEh))
                RunEditAction(Grid, geaCutEh);
            break;
        default:
            break;
    }
}

void TCustomDBGridEh::TKeyStepsEh::PasteByKey(TCustomDBGridEh& Grid) {
    // During a search, the clipboard text becomes a new search text in place of the old one, and
    // nothing is pasted.
    if (Grid.InplaceSearching())
        Grid.GridIncrementalSearch(Clipboard()->AsText(), Grid.InplaceSearchTimeout(), ismNewEh);
    else if (Grid.d_->editActions_.Contains(geaPasteEh))
        RunEditAction(Grid, geaPasteEh);
}

// Reports false when there is no handler or the handler refuses the action. Only DeleteByKey acts
// on the result.
bool TCustomDBGridEh::TKeyStepsEh::RunEditAction(TCustomDBGridEh& Grid, TDBGridEhEditAction Action) {
    if (Grid.d_->editActionsHandler_ == nullptr ||
        !Grid.d_->editActionsHandler_->ActionPossible(&Grid, Action))
        return false;
    Grid.d_->editActionsHandler_->RunAction(&Grid, Action);
    return true;
}

void TCustomDBGridEh::TKeyStepsEh::DeleteByKey(TCustomDBGridEh& Grid) {
    // The edit-action delete wins when it runs. If the handler is missing or refuses, deletion
    // falls back to records.
    if (Grid.d_->editActions_.Contains(geaDeleteEh) && Grid.selection_->Kind() != gskNoneEh &&
        RunEditAction(Grid, geaDeleteEh))
        return;
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    // ConfirmDelete comes last, so the question is asked only when a delete could actually happen.
    if (Grid.d_->readOnly_ || dataSet == nullptr || dataSet->IsEmpty() || !dataSet->CanModify() ||
        !Grid.d_->allowedOperations_.Contains(alopDeleteEh) || !Grid.ConfirmDelete())
        return;
    TBookmarkListEh* rows = Grid.SelectedRows();
    // With bookmarked rows, all of them are deleted; otherwise only the current record is.
    if (rows != nullptr && rows->Count() > 0)
        rows->DeleteSelectedRecords();
    else
        dataSet->Delete();
}

bool TCustomDBGridEh::ConfirmDelete() {
    // Fewer than two selected rows, including none, gets the single-record question.
    const std::string text = selectedRows_->Count() < 2 ? "Delete record?" : "Delete all selected records?";
    if (!d_->options_.Contains(gdoConfirmDeleteEh))
        return true;
    // Any answer but Cancel counts as consent.
    return MessageBox(text, "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

void TCustomDBGridEh::TKeyStepsEh::PlainKeyDown(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift) {
    // As with Ctrl, Shift extends the selection only with gdoMultiSelectEh.
    const bool shift = Shift.Contains(ssShift);
    const bool multi = shift && Grid.d_->options_.Contains(gdoMultiSelectEh);
    const bool rectAllowed = Grid.d_->allowedSelections_.Contains(gskRectangleEh);
    switch (Key) {
        case VK_TAB:
            // Tab moves between columns only with gdoTabsEh and without Alt. Shift reverses the
            // direction.
            if (!Shift.Contains(ssAlt) && Grid.d_->options_.Contains(gdoTabsEh))
                Grid.TabToColumn(!shift);
            break;
        case VK_RETURN:
            if (Grid.d_->extOptions_.Contains(gxoEnterAsTabEh))
                Grid.TabToColumn(!shift);
            break;
        case VK_ESCAPE:
            EscapeKey(Grid);
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            // Paging moves by one screen of data rows. For example, 20 visible rows move 20
            // records forward or -20 back.
            const int distance = Key == VK_NEXT ? Grid.VisibleDataRowCount() : -Grid.VisibleDataRowCount();
            if (multi) {
                // When rectangular selections are allowed, the third argument is false.
                Grid.MoveRows(true, distance, !rectAllowed, false);
            } else {
                Grid.DropSelection();
                Grid.dataLink_->MoveBy(distance);
            }
            break;
        }
        case VK_END:
        case VK_HOME:
            EndOrHomeKey(Grid, Key == VK_END, multi);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            SideKey(Grid, Key == VK_RIGHT ? 1 : -1, multi);
            break;
        case VK_UP:
            Grid.MoveUp(shift);
            break;
        case VK_DOWN:
            Grid.MoveDown(shift);
            break;
        case VK_INSERT:
            InsertKey(Grid, shift);
            break;
        case VK_DELETE:
            if (shift && Grid.d_->editActions_.Contains(geaCutEh))
                RunEditAction(Grid, geaCutEh);
            break;
        case VK_F2:
            Grid.SetEditorMode(true);
            break;
        default:
            break;
    }
}

void TCustomDBGridEh::TKeyStepsEh::EscapeKey(TCustomDBGridEh& Grid) {
    // Escape resets the link, drops the selection, and hides the editor unless
    // gdoAlwaysShowEditorEh keeps it shown.
    Grid.dataLink_->Reset();
    Grid.DropSelection();
    if (!Grid.d_->options_.Contains(gdoAlwaysShowEditorEh))
        Grid.HideEditor();
    const TGridState state = Grid.GridState();
    // A row or column resize, a column move, a frozen-area resize or a row drag in progress is
    // ended through WM_CANCELMODE.
    if (state == gsRowSizing || state == gsColSizing || state == gsColMoving ||
        Grid.GridDragState() == dgsSizingFrozenEh || Grid.GridDragState() == dgsDraggingRowsEh)
        Grid.Perform(WM_CANCELMODE, 0, 0);
}

void TCustomDBGridEh::TKeyStepsEh::EndOrHomeKey(TCustomDBGridEh& Grid, bool End, bool Multi) {
    // With more than one data column and no row selection, Home and End move across columns. For
    // example, ColCount 5 with an indicator leaves 4 data columns. Otherwise they go to the first
    // or last record.
    if (Grid.ColCount() - Grid.d_->indicatorOffset_ > 1 && !Grid.d_->options_.Contains(gdoRowSelectEh)) {
        Grid.MoveToColumn(End ? Grid.ColCount() - 1 : Grid.d_->indicatorOffset_, End ? -1 : 1, Multi);
        return;
    }
    if (Multi) {
        Grid.MoveRows(true, End ? 1 : -1, true, true);
        return;
    }
    Grid.DropSelection();
    if (TDataSet* dataSet = Grid.dataLink_->DataSet()) {
        if (End)
            dataSet->Last();
        else
            dataSet->First();
    }
}

void TCustomDBGridEh::TKeyStepsEh::SideKey(TCustomDBGridEh& Grid, int Step, bool Multi) {
    // With row selection the cell does not move; the view scrolls one column instead. The new left
    // column must lie from FixedCols() up to ColCount() - 1, or nothing happens. For example,
    // LeftCol 2 with Step -1 and FixedCols 2 stays at 2.
    if (Grid.d_->options_.Contains(gdoRowSelectEh)) {
        const int left = Grid.LeftCol() + Step;
        if (left >= Grid.FixedCols() && left < Grid.ColCount())
            Grid.SetLeftCol(left);
        return;
    }
    if (!Multi)
        Grid.DropSelection();
    Grid.MoveToColumn(Grid.Col() + Step, Step, Multi);
}

void TCustomDBGridEh::TKeyStepsEh::InsertKey(TCustomDBGridEh& Grid, bool Shift) {
    // Shift+Insert pastes, or feeds the clipboard text into a running search.
    if (Shift) {
        PasteByKey(Grid);
        return;
    }
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    if (dataSet == nullptr || !dataSet->CanModify() || Grid.d_->readOnly_ ||
        !Grid.d_->options_.Contains(gdoEditingEh))
        return;
    Grid.DropSelection();
    // Insert is preferred over Append when both are allowed. With neither allowed, only the
    // selection is dropped.
    if (Grid.d_->allowedOperations_.Contains(alopInsertEh))
        dataSet->Insert();
    else if (Grid.d_->allowedOperations_.Contains(alopAppendEh))
        dataSet->Append();
}

// Delete empties a check box or an image cell, which have no editor to clear them in.
void TCustomDBGridEh::TKeyStepsEh::ClearStepCellByKey(TCustomDBGridEh& Grid) {
    TColumnEh* column = Grid.CurrentColumnEh();
    // Row selection, a missing column, or a column that does not step in place leaves the cell
    // alone.
    if (Grid.d_->options_.Contains(gdoRowSelectEh) || column == nullptr || !StepsInPlace(*column))
        return;
    TField* field = column->Field();
    // Required fields and columns that are not editable keep their value. The value becomes null
    // only when the link enters editing.
    if (field == nullptr || field->Required || !column->IsEditable(false))
        return;
    if (Grid.dataLink_->Edit())
        field->SetValue(Variant::Null());
}
