/*
 * A data-aware check box that shows a field, or an unbound value kept in its data link, as
 * checked, unchecked or grayed. Data comes in through the link's data-change hook to DataChange,
 * which shows what FieldState reads. A click or accelerator goes through Toggle and SetState,
 * which put the record into edit, show the new state and write it back through CommitData, either
 * by OnUpdateData or by PostStateToField. Non-boolean fields are matched by text against the
 * valueChecked_ and valueUnchecked_ name lists.
 */
#include "data_controls/db_check_box.h"

#include "data_controls/pending_edit.h"
#include "data_controls/variants_equal.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/field_list.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_compare.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/virtual_keys.h"

// Each ExtractFieldName call takes the next name from the list and advances pos, and the names are
// compared case-insensitively. With "Yes" and "Y" in the list, "y" matches; an empty list matches
// nothing.
bool CheckBoxValueInList(std::string_view text, std::string_view list) {
    std::size_t pos = 0;
    while (pos < list.size())
        if (AnsiCompareText(ExtractFieldName(list, pos), text) == 0)
            return true;
    return false;
}

// These states need no text comparison: no field shows unchecked, a null value shows grayed, and a
// boolean field shows its value. nullopt leaves the choice to the value lists.
std::optional<TCheckBoxState> CheckBoxStateWithoutText(const TField* field) {
    if (field == nullptr)
        return cbUnchecked;
    if (field->IsNull())
        return cbGrayed;
    if (field->DataType() == ftBoolean)
        return field->AsBoolean() ? cbChecked : cbUnchecked;
    return std::nullopt;
}

// Only the first name is written back: with "Yes" and "Y" listed, checking the box writes "Yes".
std::string CheckBoxFirstValue(std::string_view list) {
    std::size_t pos = 0;
    return ExtractFieldName(list, pos);
}

TCustomDBCheckBoxEh::TCustomDBCheckBoxEh(TComponent* AOwner) : TButtonControl(AOwner) {
    ControlStyle.Exclude(csDoubleClicks);
    ControlStyle.Include(csReplicatable);
    SetBounds(Left(), Top(), 97, 17);
    SetParentColor(true);
    // An unbound box starts from false, which FieldState shows as unchecked.
    dataLink_.SetValue(Variant(false));
    // The link reports new data to DataChange and asks for the edit to be saved through
    // CommitData.
    dataLink_.DataChangeHook = [this](TFieldDataLinkEh*) { DataChange(); };
    dataLink_.UpdateDataHook = [this](TFieldDataLinkEh*) { CommitData(); };
}

TCustomDBCheckBoxEh::~TCustomDBCheckBoxEh() {
    // Letting go of the data source must not call back into a control half gone.
    dataLink_.DataChangeHook = nullptr;
    dataLink_.UpdateDataHook = nullptr;
    dataLink_.SetDataSource(nullptr);
}

void TCustomDBCheckBoxEh::Notification(TComponent* AComponent, TOperation Operation) {
    TButtonControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == DataSource())
        SetDataSource(nullptr);
}

void TCustomDBCheckBoxEh::SetDataSource(TDataSource* value) {
    dataLink_.SetDataSource(value);
    if (value != nullptr)
        value->FreeNotification(this);
}

TCheckBoxState TCustomDBCheckBoxEh::FieldState() const {
    // For an unbound box, true is checked, false is unchecked, and anything else, null included,
    // is grayed.
    if (IsUnbound()) {
        const Variant& value = dataLink_.UnboundValue();
        if (VariantsEqual(value, Variant(true)))
            return cbChecked;
        return VariantsEqual(value, Variant(false)) ? cbUnchecked : cbGrayed;
    }
    const TField* field = Field();
    if (const auto fixed = CheckBoxStateWithoutText(field))
        return *fixed;
    // This is reached only with a field whose value is neither null nor boolean. A text found in
    // both lists counts as checked, and a text in neither shows grayed.
    const std::string text = field->Text();
    if (CheckBoxValueInList(text, valueChecked_))
        return cbChecked;
    return CheckBoxValueInList(text, valueUnchecked_) ? cbUnchecked : cbGrayed;
}

void TCustomDBCheckBoxEh::DataChange() {
    ApplyState(FieldState());
    // ApplyState marks the box modified, but the state now matches the data, so the mark is
    // cleared.
    modified_ = false;
}

void TCustomDBCheckBoxEh::SetValueChecked(const std::string& value) {
    valueChecked_ = value;
    // The lists decide how a field's text reads, so the field is read again.
    DataChange();
}

void TCustomDBCheckBoxEh::SetValueUnchecked(const std::string& value) {
    valueUnchecked_ = value;
    DataChange();
}

void TCustomDBCheckBoxEh::SetChecked(bool value) {
    SetState(value ? cbChecked : cbUnchecked);
}

void TCustomDBCheckBoxEh::SetState(TCheckBoxState value) {
    // Putting the record into edit first lets CommitData write into the current record.
    if (!IsUnbound())
        dataLink_.Edit();
    ApplyState(value);
    // Inside OnUpdateData the handler's own state change is only shown; posting is left to the
    // handler.
    if (dataPosting_)
        return;
    // A refused value leaves the field's old one: show it again.
    TScopeFail showField([this] { dataLink_.ReloadRecord(); });
    CommitData();
}

void TCustomDBCheckBoxEh::ApplyState(TCheckBoxState value) {
    // An unchanged state does nothing: there is no click, no repaint and no modified mark.
    if (value == state_)
        return;
    state_ = value;
    if (HandleAllocated())
        Perform(BM_SETCHECK, static_cast<WPARAM>(value));
    // Click, and with it OnClick, follows a state change from the user or from the data alike,
    // unless clicks are disabled.
    if (!ClicksDisabled())
        Click();
    Invalidate();
    modified_ = true;
}

void TCustomDBCheckBoxEh::Click() {
    Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
    TButtonControl::Click();
}

void TCustomDBCheckBoxEh::Toggle() {
    // Nothing changes when the link cannot begin editing.
    if (!dataLink_.BeginEditing())
        return;
    // With allowGrayed_ the cycle is unchecked, grayed, checked, unchecked; without it, the box
    // flips between unchecked and checked.
    switch (state_) {
        case cbUnchecked:
            SetState(allowGrayed_ ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
    dataLink_.SetModified();
    Invalidate();
}

void TCustomDBCheckBoxEh::CommitData() {
    bool handled = false;
    if (OnUpdateData) {
        // The handler may set the state itself; that must not post again.
        TFlagScope posting(dataPosting_);
        OnUpdateData(this, handled);
    }
    // A handler that sets handled to true takes over the write completely.
    if (!handled)
        PostStateToField();
}

void TCustomDBCheckBoxEh::PostStateToField() {
    if (IsUnbound()) {
        // Grayed stores Null, and the other states store true or false, so FieldState reads the
        // same state back.
        dataLink_.SetValue(state_ == cbGrayed ? Variant::Null() : Variant(state_ == cbChecked));
        return;
    }
    TField* field = Field();
    if (field == nullptr)
        return;
    // Grayed clears the field to null whatever its type. A boolean field takes the check directly,
    // and other fields take the first name of the matching list.
    if (state_ == cbGrayed)
        field->Clear();
    else if (field->DataType() == ftBoolean)
        field->SetAsBoolean(Checked());
    else
        field->SetText(CheckBoxFirstValue(Checked() ? valueChecked_ : valueUnchecked_));
}

void TCustomDBCheckBoxEh::SetAlignment(TLeftRight value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    // The new setting takes effect through a recreated window, as it does in SetFlat.
    RecreateWnd();
}

void TCustomDBCheckBoxEh::SetFlat(bool value) {
    if (value == flat_)
        return;
    flat_ = value;
    RecreateWnd();
}

void TCustomDBCheckBoxEh::SetAlwaysShowBorder(bool value) {
    if (value == alwaysShowBorder_)
        return;
    alwaysShowBorder_ = value;
    Invalidate();
}

void TCustomDBCheckBoxEh::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CN_COMMAND:
            // The high word of WParam is the notification code. Only BN_CLICKED toggles, and it
            // returns without the base handling.
            if (((Message.WParam >> 16) & 0xFFFF) != BN_CLICKED)
                break;
            if (!ClicksDisabled())
                Toggle();
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press on a box that could not take the focus is dropped entirely.
            if (!TakeFocusForPress())
                return;
            break;
        case CM_DIALOGCHAR:
            // An accelerator for the caption focuses the box, toggles it only if the focus was
            // taken, and reports the character as used.
            if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                if (Focused())
                    Toggle();
                Message.Result = 1;
                return;
            }
            break;
        case CM_WANTSPECIALKEY:
            // Escape undoes the control's change before it may close the dialog.
            if (Message.WParam == VK_ESCAPE && modified_) {
                Message.Result = 1;
                return;
            }
            break;
        case CM_EXIT:
            // The edit is written to the record as focus leaves, and the base handling still
            // follows.
            CommitOnExit();
            break;
        case CM_WRITEEDITS:
            // The form's pending-edit requests are answered here and are not passed on.
            WritePendingEdit(dataLink_);
            return;
        case CM_POSTEDITS:
            PostPendingEdit(dataLink_);
            return;
        case WM_CANCELMODE:
        case CM_CANCELMODE:
            CancelMode(Message);
            return;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            mouseAboveControl_ = Message.Msg == CM_MOUSEENTER;
            Invalidate();
            break;
        case WM_KILLFOCUS:
            // Losing focus mid-press drops the pressed look that KeyUp would otherwise clear.
            spacePressed_ = false;
            break;
        case CM_CTL3DCHANGED:
            RecreateWnd();
            break;
        default:
            break;
    }
    TButtonControl::Dispatch(Message);
}

bool TCustomDBCheckBoxEh::TakeFocusForPress() {
    if (Focused())
        return true;
    // Taking the focus must not toggle the box: the press does that when it is released.
    const bool disabled = ClicksDisabled();
    {
        SetClicksDisabled(true);
        // The earlier clicks-disabled setting is restored even if SetFocus raises.
        TScopeExit restore([this, disabled] { SetClicksDisabled(disabled); });
        if (CanFocus())
            SetFocus();
    }
    return Focused();
}

void TCustomDBCheckBoxEh::CommitOnExit() {
    // If the record cannot be updated, the focus returns here and the error propagates.
    TScopeFail stay([this] { SetFocus(); });
    dataLink_.UpdateRecord();
}

void TCustomDBCheckBoxEh::CancelMode(TMessage& Message) {
    // This is read before the base handling, which may end the press state.
    const bool leftDown = ControlState.Contains(csLButtonDown);
    TButtonControl::Dispatch(Message);
    // Releasing at (-1, -1), outside the control, ends the mouse press without counting as a
    // click.
    if (leftDown)
        Perform(WM_LBUTTONUP, 0, MakeLParam(-1, -1));
}

void TCustomDBCheckBoxEh::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_SPACE) {
        spacePressed_ = true;
        Invalidate();
    }
    TButtonControl::KeyDown(Key, Shift);
}

void TCustomDBCheckBoxEh::KeyUp(WORD& Key, TShiftState Shift) {
    if (Key == VK_SPACE) {
        spacePressed_ = false;
        Invalidate();
    }
    TButtonControl::KeyUp(Key, Shift);
}

void TCustomDBCheckBoxEh::KeyPress(char32_t& Key) {
    TButtonControl::KeyPress(Key);
    // Backspace and space begin editing. Escape reloads the record, which undoes the box's change
    // (see CM_WANTSPECIALKEY).
    if (Key == U'\b' || Key == U' ')
        dataLink_.BeginEditing();
    else if (Key == U'\x1b')
        dataLink_.ReloadRecord();
}

void TCustomDBCheckBoxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TButtonControl::MouseDown(Button, Shift, X, Y);
    Invalidate();
}

void TCustomDBCheckBoxEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TButtonControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

void TCustomDBCheckBoxEh::Resize() {
    TButtonControl::Resize();
    Invalidate();
}
