// The grid editor's drop-down: opening the list of the cell's edit style under the cell, and
// closing it up, the choice written to the cell only when accepted and when the grid allows it.
#include "data_controls/drop_down_placement.h"
#include "data_controls/edit_button_control.h"
#include "data_controls/mru_list.h"
#include "data_controls/popup_calculator.h"
#include "data_controls/popup_calendar.h"
#include "data_controls/popup_listbox.h"
#include "data_controls/spec_row.h"
#include "data_controls/variant_kinds.h"
#include "data_grid/column.h"
#include "data_grid/column_drop_down_box.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_inplace_edit.h"
#include "data_grid/grid_inplace_edit_drop_down_lists.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/field_list.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_styles.h"

namespace {

// Returns the first edit button, which is the one latched down while a list is open; with no
// buttons it gives nullptr and latching is skipped.
TEditButtonControlEh* MainButton(const TEditButtonControlList& Controls) {
    return Controls.empty() ? nullptr : Controls.front().EditButtonControl;
}

// Walks up the parent chain from the control of the focused window. It is true when Control has
// the focus itself or holds the focused control, and false when the focused window maps to no
// control.
bool FocusWithin(TWinControl& Control) {
    for (TControl* focused = FindControl(GetFocus()); focused != nullptr; focused = focused->Parent())
        if (focused == &Control)
            return true;
    return false;
}

// Every key field of the lookup field may be written.
bool KeyFieldsModifiable(TField& Field) {
    const std::vector<std::string> names = SplitFieldNames(Field.KeyFields);
    // A lookup field with no key fields counts as not writable, so a lookup choice is never stored
    // for it.
    if (names.empty())
        return false;
    for (const std::string& name : names) {
        TField* key = Field.DataSet()->FindField(name);
        // A key name the dataset lacks blocks the choice, just as a read-only key field does.
        if (key == nullptr || !key->CanModify())
            return false;
    }
    return true;
}

}  // namespace

// Does nothing if a list is already shown or if the drop-down, column or grid is missing. The list
// starts at the editor's width before its own preparation.
void TDBGridInplaceEdit::OpenDropDown() {
    TColumnEh* column = CurrentColumn();
    IGridInplaceEditHostEh* grid = OwnerGrid();
    if (listShown_ || activeDropDown_ == nullptr || column == nullptr || grid == nullptr)
        return;
    activeDropDown_->SetWidth(Width());
    if (activeDropDown_ == dataListWindow_) {
        // If the lookup list cannot be prepared, it is not shown at all.
        if (!PrepareLookupDropDown(*this, *dataList_, *column, *dropDownSource_, grid->EditKeyValue()))
            return;
        // Reset for each opening, so that at close TakeDropDownChoice copies the column order back
        // only when the user moved columns in this drop-down.
        listColumnsReordered_ = false;
        dataList_->SetOnColumnMove([this](TObject*, int, int) { listColumnsReordered_ = true; });
        dataList_->SetLookupAutoFitColWidths(column->DropDownBox()->AutoFitColWidths());
    } else if (activeDropDown_ == calendarDropDown_) {
        PrepareCalendarDropDown(*this, *calendarDropDown_, *column);
    } else if (activeDropDown_ == calculatorDropDown_) {
        PrepareCalculatorDropDown(*calculatorDropDown_, Text(), grid->Flat());
        SetSelLength(0);
    } else if (activeDropDown_ == pickList_) {
        PreparePickListDropDown(*this, *pickList_, *column);
    }
    if (mruList_ != nullptr && mruList_->DroppedDown())
        MRUListClosed(false);
    ShowDropDown(*column);
}

void TDBGridInplaceEdit::ShowDropDown(TColumnEh& Column) {
    TWinControl& list = *activeDropDown_;
    // The list is placed by the editor, aligned to its left edge, and shown without activation.
    // The editor then takes the focus back, so keys keep arriving through WndProc.
    const TPoint at = PlaceDropDownByControl(this, &list, daLeft);
    list.SetBounds(at.X, at.Y, list.Width(), list.Height());
    ShowWindow(list.Handle(), SW_SHOWNOACTIVATE);
    list.SetVisible(true);
    if (&list == dataListWindow_) {
        if (TSizeGripEh* grip = dataList_->SizeGrip())
            grip->SetVisible(Column.DropDownSizing());
        // Sizes the lookup list to whole rows for its current row count.
        dataList_->SetRowCount(dataList_->ListRowCount());
        // Cleared on each opening, so a size is written back to the column only after resizing in
        // this drop-down.
        dataList_->SetSizeGripResized(false);
    } else if (&list == pickList_) {
        if (TSizeGripEh* grip = pickList_->SizeGrip())
            grip->SetVisible(Column.DropDownSizing());
        pickList_->SetSizeGripResized(false);
    }
    listShown_ = true;
    Invalidate();
    if (CanFocus())
        SetFocus();
    if (TEditButtonControlEh* button = MainButton(buttonControls_))
        button->SetLatchedDown(true);
    dropDownOpen_ = true;
}

void TDBGridInplaceEdit::CloseDropDown(bool Accept) {
    // Before the early return, focus comes back from inside the list to the editor, even when no
    // list is marked shown.
    if (activeDropDown_ != nullptr && FocusWithin(*activeDropDown_) && CanFocus())
        SetFocus();
    if (!listShown_ || activeDropDown_ == nullptr)
        return;
    // Marked closed first: the cancel-mode below may come back here.
    listShown_ = false;
    if (TEditButtonControlEh* button = MainButton(buttonControls_))
        button->SetLatchedDown(false);
    if (TControl* capture = GetCaptureControl())
        capture->Perform(WM_CANCELMODE);
    TColumnEh* column = CurrentColumn();
    // The choice is read before HideDropDown, which detaches the list's data source and empties
    // the drop-down source.
    const Variant value = column != nullptr ? TakeDropDownChoice(*column) : Variant::Null();
    HideDropDown();
    if (column == nullptr)
        return;
    if (!Accept) {
        // Moving through these lists put their row text into the editor (ShowListTextInEditor). On
        // cancel the grid's own edit text is shown again.
        if (activeDropDown_ == dataListWindow_ || activeDropDown_ == pickList_)
            ShowGridText();
        return;
    }
    if (activeDropDown_ == dataListWindow_)
        AcceptLookupChoice(*column, value);
    else if (activeDropDown_ == calendarDropDown_)
        AcceptCalendarChoice(*column);
    else if (activeDropDown_ == calculatorDropDown_)
        AcceptCalculatorChoice(*column);
    else if (activeDropDown_ == pickList_)
        AcceptPickListChoice(*column, value);
}

// The key or item the list stands on; what the user's resizing leaves for the next drop-down.
Variant TDBGridInplaceEdit::TakeDropDownChoice(TColumnEh& Column) {
    if (activeDropDown_ == dataListWindow_) {
        if (dataList_->SizeGripResized()) {
            Column.SetDropDownRows(dataList_->ListRowCount());
            Column.SetDropDownWidth(dataList_->ListWindow().Width());
        }
        if (listColumnsReordered_)
            Column.DropDownSpecRow()->SetCellsText(dataList_->SpecRow()->CellsText());
        return dataList_->KeyValue();
    }
    if (activeDropDown_ != pickList_)
        return Variant::Null();
    // The check on item height avoids a division by zero. For example, a client height of 160 with
    // 16-pixel items stores 10 drop-down rows.
    if (pickList_->SizeGripResized() && pickList_->ItemHeight() > 0) {
        Column.SetDropDownRows(pickList_->ClientHeight() / pickList_->ItemHeight());
        Column.SetDropDownWidth(pickList_->Width());
    }
    const int index = pickList_->ItemIndex();
    if (index < 0)
        return Variant::Null();
    // With a key list, the item's index picks the key. Index 2 of 5 keys returns key 2, and an
    // index past the last key returns Null, which AcceptPickListChoice treats as no choice.
    if (Column.HasKeyList() && Column.KeyList()->Count() > 0)
        return index < Column.KeyList()->Count() ? Variant((*Column.KeyList())[index]) : Variant::Null();
    return Variant((*pickList_->Items())[index]);
}

void TDBGridInplaceEdit::HideDropDown() {
    TWinControl& list = *activeDropDown_;
    // The window is hidden only if its handle already exists, so hiding never creates one.
    if (list.HandleAllocated())
        SetWindowPos(list.Handle(), 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    list.SetVisible(false);
    dropDownOpen_ = false;
    if (&list == dataListWindow_) {
        dataList_->SetLookupAutoFitColWidths(false);
        dataList_->SetListSource(nullptr);
        // The grid is the column's and outlives this editor's hold on it.
        dataList_->SetOnColumnMove(nullptr);
    }
    if (dropDownSource_ != nullptr)
        dropDownSource_->SetDataSet(nullptr);
    Invalidate();
}

// The editor shows the grid's edit text again without telling the grid of a change.
void TDBGridInplaceEdit::ShowGridText() {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    if (grid == nullptr)
        return;
    auto guard = ChangeGuardScope();
    SetText(grid->EditText());
}

void TDBGridInplaceEdit::AcceptLookupChoice(TColumnEh& Column, const Variant& Value) {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    TField* field = Column.Field();
    if (field == nullptr || !KeyFieldsModifiable(*field))
        return;
    // The list's text is read before the record is put into edit.
    const std::string selected = dataList_->SelectedText();
    {
        // If an exception leaves this block, the editor shows the field's current text followed by
        // a space.
        TScopeFail showField([this, field] { SetText(field->Text() + " "); });
        // Asking the grid and the column already puts the record into edit.
        if (!grid->GridBeginFieldEdit() || !Column.IsEditable(true))
            return;
        field->DataSet()->Edit();
        // The key value and text are stored in the grid only while the data link is in edit mode.
        // The editor still shows the chosen text afterwards unless the grid or column refused the
        // edit above.
        if (grid->DataLink()->Editing()) {
            grid->DataLink()->MarkModified();
            grid->StoredEditKeyValue() = Value;
            grid->StoreEditText(selected);
        }
    }
    SetText(selected);
    SelectAll();
}

void TDBGridInplaceEdit::AcceptCalendarChoice(TColumnEh& Column) {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    if (!Column.IsEditable(true) || !grid->GridBeginFieldEdit())
        return;
    const TDateTime date = calendarDropDown_->Date();
    grid->DataLink()->DataSet()->Edit();
    // The date goes straight into the cell as text and as a date value. The editor's text is left
    // to the cell.
    Column.PutCellValue(DateToStr(date), Variant::FromDateTime(date), false);
}

void TDBGridInplaceEdit::AcceptCalculatorChoice(TColumnEh& Column) {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    if (!Column.IsEditable(true) || !grid->GridBeginFieldEdit())
        return;
    const Variant value = calculatorDropDown_->FetchPopupValue();
    // A value that is not a plain number leaves the editor and the grid unchanged.
    if (!HoldsPlainNumber(value))
        return;
    // The number is written into the editor and stored as the grid's edit text. It reaches the
    // field only when the grid posts that text.
    SetText(FloatToStr(value.AsDouble()));
    grid->StoreEditText(Text());
    SelectAll();
}

void TDBGridInplaceEdit::AcceptPickListChoice(TColumnEh& Column, const Variant& Value) {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    if (Value.IsNull() || !grid->GridBeginFieldEdit())
        return;
    const int index = pickList_->ItemIndex();
    // With a key list, Value is the key, so the editor shows the item's text. Without one, Value
    // already is the item text.
    if (Column.HasKeyList() && Column.KeyList()->Count() > 0 && index >= 0)
        SetText((*pickList_->Items())[index]);
    else
        SetText(Value.AsString());
    grid->StoreEditText(Text());
    RefreshImageIndex();
}

void TDBGridInplaceEdit::PickListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                         int Y) {
    (void)Sender;
    (void)Shift;
    // Releasing the left button closes the pick list. The item is taken only when the release is
    // inside the list's client area.
    if (Button == mbLeft && pickList_ != nullptr)
        CloseDropDown(pickList_->ClientRect().Contains({X, Y}));
}
