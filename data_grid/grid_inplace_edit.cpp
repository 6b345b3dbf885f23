// The grid's in-place editor: construction, the message routing and the parts it keeps.
#include "data_grid/grid_inplace_edit.h"

#include "data_controls/edit_button_metrics.h"
#include "data_controls/mru_listbox.h"
#include "data_controls/popup_calculator.h"
#include "data_controls/popup_calendar.h"
#include "data_controls/popup_listbox.h"
#include "data_grid/column.h"
#include "data_grid/column_cell.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/flag_scope.h"
#include "platform/ui/control_canvas.h"
#include "platform/ui/shape.h"
#include "platform/ui/system_metrics.h"

// Keeps the grid as the host it asks for columns, edit text and limits, and binds the canvas to
// this editor's own window.
TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner, IGridInplaceEditHostEh& Grid)
    : TInplaceEdit(AOwner), ownerGrid_(&Grid), canvas_(std::make_unique<TControlCanvas>()) {
    // The editor owns this data source, and Notification clears the pointer if it is removed
    // first.
    dropDownSource_ = NewComponent<TDataSource>(this);
    canvas_->SetControl(this);
}

TDBGridInplaceEdit::~TDBGridInplaceEdit() {
    // The lookup grid is the column's: it only stops telling this editor of its end.
    if (dataListWindow_ != nullptr) {
        dataListWindow_->RemoveFreeNotification(this);
        // The window is taken out of this editor's children only while the editor is still its
        // parent, so the column's grid does not keep a parent that is going away.
        if (dataListWindow_->Parent() == this)
            dataListWindow_->SetParent(nullptr);
    }
}

// Grid() is the base editor's link to its grid. While that link is unset, no host is given, even
// though ownerGrid_ still points at one.
IGridInplaceEditHostEh* TDBGridInplaceEdit::OwnerGrid() const {
    return Grid() != nullptr ? ownerGrid_ : nullptr;
}

TColumnEh* TDBGridInplaceEdit::CurrentColumn() const {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    return grid != nullptr ? grid->EditedColumn() : nullptr;
}

// Only the cell the editor shows has parameters of its own: a hidden editor speaks for no cell.
bool TDBGridInplaceEdit::CellParamsReadOnly(bool& ReadOnly) const {
    // UpdateContents clears paramsReadOnlySet_ for each cell, and ApplyCellParams sets it only
    // when a handler changed the column's read-only state. On false the caller keeps its own
    // answer.
    if (!paramsReadOnlySet_ || !Visible())
        return false;
    ReadOnly = paramsReadOnly_;
    return true;
}

// The style comes first so the buttons and drop-down match the column. The font comes next because
// ApplyCellParams hands Font() to the grid and to the handlers.
void TDBGridInplaceEdit::UpdateContents() {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    TColumnEh* column = CurrentColumn();
    // Until this cell's parameters are read the last cell's read-only state must not answer.
    paramsReadOnlySet_ = false;
    // Without a grid or a column the editor falls back to a plain, left-aligned edit and lets the
    // base class load its text.
    if (grid == nullptr || column == nullptr) {
        SetEditStyle(esSimpleEh);
        SetTextAlignment(taLeftJustify);
        TInplaceEdit::UpdateContents();
        return;
    }
    SetEditStyle(ColumnEditStyle(*column));
    SetFont(*column->Font());
    // The grid's edit text has been through the column's cell-parameter handler already: the
    // editor shows it as it is, so a handler that decorates the text does not decorate it twice.
    const std::string editText = grid->CurrentCellEditText();
    ApplyCellParams(*grid, *column, editText);
    // Wrapping needs both the column's setting and the grid's room for it. A change recreates the
    // window through SetWordWrap.
    SetWordWrap(column->WordWrap() && grid->WordWrapRoom());
    LoadText(editText);
    mruList_ = column->MRUList();
}

// The colour, image and read-only state the cell-parameter handlers give the focused cell.
void TDBGridInplaceEdit::ApplyCellParams(IGridInplaceEditHostEh& Grid, TColumnEh& Column,
                                         const std::string& Text) {
    // Starts from the column's defaults and its colour, lets the grid adjust font, background and
    // state, and then runs the column's handler, so the handler has the last word.
    TColCellParamsEh params;
    Column.InitCellParams(params);
    params.Background = Column.Color();
    params.Font = Font();
    params.State = TGridDrawState{gdFocused};
    params.Text = Text;
    const bool columnReadOnly = !Column.IsEditable(false);
    params.ReadOnly = columnReadOnly;
    Grid.EditorCellParams(&Column, Font(), params.Background, params.State);
    Column.FireGetCellParams(true, &params);
    SetColor(params.Background);
    // The text stands where the cell shows it: amounts at the right of a right-aligned column.
    SetTextAlignment(params.Alignment);
    imageIndex_ = params.ImageIndex;
    // Only a change away from the column's own state is recorded. For example, an editable column
    // that a handler marks read-only sets ReadOnly and paramsReadOnly_ to true, while an unchanged
    // flag leaves ReadOnly as SetEditStyle set it.
    if (params.ReadOnly != columnReadOnly) {
        ReadOnly = params.ReadOnly;
        paramsReadOnlySet_ = true;
        paramsReadOnly_ = params.ReadOnly;
    }
}

// Called from UpdateContents only after the grid is known. The guard keeps these changes from
// counting as edits. The text is emptied before the new mask is set, and the value then goes in
// under that mask.
void TDBGridInplaceEdit::LoadText(const std::string& Value) {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    auto guard = ChangeGuardScope();
    SetText("");
    SetEditMask(grid->CurrentCellEditMask());
    SetText(Value);
    SetMaxLength(grid->CellEditLimit(), grid->CellEditLimitUnit());
}

// Chooses the control OpenDropDown shows. The pick list, calendar and calculator are made once and
// kept, the data list is borrowed from the column, and the drop-down style gets the calculator
// only for a numeric field.
void TDBGridInplaceEdit::SetEditStyle(TInplaceEditStyleEh Style) {
    activeEditStyle_ = Style;
    TColumnEh* column = CurrentColumn();
    switch (Style) {
        case esPickListEh:
            activeDropDown_ = EnsurePickList(column);
            break;
        case esDataListEh:
            activeDropDown_ = BorrowDataList(column);
            break;
        case esDateCalendarEh:
            if (calendarDropDown_ == nullptr) {
                calendarDropDown_ = NewComponent<TPopupMonthCalendarEh>(this);
                calendarDropDown_->SetVisible(false);
                calendarDropDown_->SetParent(this);
            }
            activeDropDown_ = calendarDropDown_;
            break;
        case esDropDownEh:
            activeDropDown_ = column != nullptr && dynamic_cast<TNumericField*>(column->Field()) != nullptr
                                  ? NewPopupCalculator()
                                  : nullptr;
            break;
        default:
            activeDropDown_ = nullptr;
            break;
    }
    // ReadOnly returns to the column's flag here. UpdateContents runs ApplyCellParams afterwards,
    // so a handler's read-only state wins.
    if (column != nullptr)
        ReadOnly = column->ReadOnly();
    Invalidate();
}

TPopupListboxEh* TDBGridInplaceEdit::EnsurePickList(TColumnEh* Column) {
    if (pickList_ == nullptr) {
        pickList_ = NewComponent<TPopupListboxEh>(this);
        pickList_->SetVisible(false);
        pickList_->SetParent(this);
        pickList_->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            PickListMouseUp(Sender, Button, Shift, X, Y);
        };
        // The images come from the column passed on the first call only. Later calls return the
        // existing list unchanged.
        pickList_->SetImages(Column != nullptr ? Column->ImageList() : nullptr);
        pickList_->SetItemHeight(GetFontTextHeight(pickList_));
        pickList_->SetCtl3D(true);
    }
    return pickList_;
}

// The lookup grid is the column's: the editor borrows it and hears when it goes.
TWinControl* TDBGridInplaceEdit::BorrowDataList(TColumnEh* Column) {
    IGridInplaceDataListEh* wanted = ColumnDataList(Column);
    // The same list is returned as it is. A different one first drops the free notification on the
    // old window, so Notification only reacts to the current one.
    if (wanted == dataList_)
        return dataListWindow_;
    if (dataListWindow_ != nullptr)
        dataListWindow_->RemoveFreeNotification(this);
    dataList_ = wanted;
    dataListWindow_ = wanted != nullptr ? &wanted->ListWindow() : nullptr;
    if (dataListWindow_ == nullptr)
        return nullptr;
    dataListWindow_->SetVisible(false);
    dataListWindow_->SetParentCtl3D(false);
    dataListWindow_->SetCtl3D(true);
    dataListWindow_->SetParent(this);
    // When the list closes up, the editor's drop-down closes with the list's accept flag.
    dataList_->SetOnListCloseUp([this](TObject*, bool Accept) { CloseDropDown(Accept); });
    dataListWindow_->FreeNotification(this);
    return dataListWindow_;
}

void TDBGridInplaceEdit::SetDataListKeyValue(const Variant& KeyValue) {
    if (dataList_ != nullptr)
        dataList_->SetKeyValue(KeyValue);
}

TPopupCalculatorEh* TDBGridInplaceEdit::NewPopupCalculator() {
    if (calculatorDropDown_ == nullptr) {
        calculatorDropDown_ = NewComponent<TPopupCalculatorEh>(this);
        calculatorDropDown_->SetVisible(false);
        calculatorDropDown_->SetParent(this);
        // When the editor already has a window, the calculator's window is made at once too.
        if (HandleAllocated())
            calculatorDropDown_->HandleNeeded();
    }
    return calculatorDropDown_;
}

bool TDBGridInplaceEdit::CalculatorAvailable() {
    TColumnEh* column = CurrentColumn();
    // This is the same test SetEditStyle uses to pick the calculator: the drop-down style on a
    // numeric field.
    return activeEditStyle_ == esDropDownEh && column != nullptr &&
           dynamic_cast<TNumericField*>(column->Field()) != nullptr;
}

void TDBGridInplaceEdit::SetWordWrap(bool Value) {
    // An unchanged value returns early, so the window is never remade for nothing. CreateParams
    // reads wordWrap_ when the window is made again.
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TDBGridInplaceEdit::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    // The formatting rectangle that keeps the text clear of the buttons and the image works in
    // multi-line mode only; without word wrap the line still scrolls sideways instead of wrapping.
    Params.Style |= ES_MULTILINE;
    if (wordWrap_)
        Params.Style &= ~ES_AUTOHSCROLL;
    IGridInplaceEditHostEh* grid = OwnerGrid();
    // This gives buttonAreaWidth_ a first width: one flat button plus its one-pixel separator, or
    // the width of a system scroll bar. PlaceButtonControls later sets the placed row's real
    // width.
    buttonAreaWidth_ =
        grid != nullptr && grid->Flat() ? ComputeFlatButtonWidth() + 1 : GetSystemMetrics(SM_CXVSCROLL);
}

void TDBGridInplaceEdit::TextChangedByUser() {
    userEdited_ = true;
    RefreshImageIndex();
}

void TDBGridInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TInplaceEdit::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The data list's window is handled first. Losing it also drops the interface pointer and
    // returns to the plain style.
    if (AComponent != nullptr && AComponent == dataListWindow_) {
        if (activeDropDown_ == AComponent)
            activeDropDown_ = nullptr;
        dataList_ = nullptr;
        dataListWindow_ = nullptr;
        SetEditStyle(esSimpleEh);
        return;
    }
    // Takes any part pointer by reference. A match clears that part, and also the active drop-down
    // when the part is the one on show.
    auto forget = [this, AComponent](auto*& part) {
        if (AComponent != part)
            return;
        if (activeDropDown_ == part)
            activeDropDown_ = nullptr;
        part = nullptr;
    };
    forget(pickList_);
    forget(calendarDropDown_);
    forget(calculatorDropDown_);
    forget(mruListWindow_);
    if (AComponent == dropDownSource_)
        dropDownSource_ = nullptr;
    // Button entries stay in the row; only the removed control or separator pointer is set to
    // nullptr in place.
    for (auto& line : buttonControls_) {
        if (AComponent == line.EditButtonControl)
            line.EditButtonControl = nullptr;
        if (AComponent == line.ButtonLine)
            line.ButtonLine = nullptr;
    }
}

// Paste, cut, clear and undo run with textChangeByUser_ held, so a Change they cause counts as the
// user's. AfterEditMessage runs while the flag is still held.
void TDBGridInplaceEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_CANCELMODE:
            CMCancelMode(Message);
            break;
        case WM_KILLFOCUS:
            WMKillFocus(Message);
            break;
        case WM_SETFOCUS:
            WMSetFocus(Message);
            break;
        case WM_SETCURSOR:
            WMSetCursor(Message);
            break;
        case WM_PASTE: {
            TFlagScope byUser(textChangeByUser_);
            WMPaste(Message);
            AfterEditMessage();
            break;
        }
        case WM_CUT:
        case WM_CLEAR: {
            TFlagScope byUser(textChangeByUser_);
            WMCutOrClear(Message);
            AfterEditMessage();
            break;
        }
        case WM_UNDO: {
            TFlagScope byUser(textChangeByUser_);
            TInplaceEdit::Dispatch(Message);
            AfterEditMessage();
            break;
        }
        case WM_PAINT:
            WMPaint(Message);
            break;
        case WM_LBUTTONDBLCLK:
            WMLButtonDblClk(Message);
            break;
        default:
            TInplaceEdit::Dispatch(Message);
            break;
    }
}
