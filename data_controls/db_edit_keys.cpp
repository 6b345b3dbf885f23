// The edit control's messages, keys and focus: what begins editing, what is refused, Escape, and
// committing when the focus leaves.
#include <algorithm>

#include "data_controls/db_edit.h"
#include "data_controls/mru_listbox.h"
#include "data_controls/pending_edit.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"
#include "platform/ui/input.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/system_parameters.h"
#include "platform/ui/top_level.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Messages by which the user changes the text: the clipboard ones here, keys in DefaultHandler.
bool IsClipboardEditMessage(UINT msg) {
    return msg == WM_PASTE || msg == WM_CUT || msg == WM_UNDO || msg == WM_CLEAR;
}

}  // namespace

// In inplace mode the holder's window procedure sees each message first and can stop it by
// returning false, then the inplace handling may take it; MRU list keys come next, and only what
// is left reaches the mask edit.
void TCustomDBEditEh::WndProc(TMessage& Message) {
    if (inplaceMode_ && !HolderWindowProc(Message))
        return;
    if (inplaceMode_ && InplaceMessage(Message))
        return;
    if (MRUListKey(Message))
        return;
    TCustomMaskEdit::WndProc(Message);
}

// MouseOffTheText runs before every case, so a mouse message it claims reaches neither the cases
// below nor the base handler.
void TCustomDBEditEh::Dispatch(TMessage& Message) {
    if (MouseOffTheText(Message))
        return;
    switch (Message.Msg) {
        case CM_GETDATALINK:
            // The link is handed out as a raw pointer, and dataLink_ keeps ownership of it.
            Message.Result = reinterpret_cast<LRESULT>(dataLink_.get());
            return;
        // A text the field refuses is dropped; the rest of the record is kept.
        case CM_WRITEEDITS:
            // The reload is what drops a refused text: WriteFields catches the exception from
            // UpdateRecord and calls this in its place.
            WritePendingEdit(*dataLink_, [this] { dataLink_->ReloadRecord(); });
            return;
        case CM_POSTEDITS:
            // Same dropping as for writing, after which CheckBrowseMode leaves the edit state.
            PostPendingEdit(*dataLink_, [this] { dataLink_->ReloadRecord(); });
            return;
        case CM_EDITIMAGECHANGEDEH:
            ImageChanged();
            return;
        case CM_IGNOREEDITDOWNEH:
            // Its only use is to be found waiting by the next press of the button.
            return;
        case CM_WANTSPECIALKEY:
            // The key comes in WParam; a result of 1 claims it, and otherwise the message goes on
            // to the base handler.
            if (WantsSpecialKey(static_cast<WORD>(Message.WParam))) {
                Message.Result = 1;
                return;
            }
            break;
        case WM_CHAR:
            // WParam holds one character, kept as UTF-8 in completeKeyPress_; the message is not
            // consumed.
            completeKeyPress_ = Utf32ToUtf8(std::u32string(1, static_cast<char32_t>(Message.WParam)));
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_UNDO:
            // Editing begins before the base handler changes the text; the break then leads to
            // IsClipboardEditMessage, so the change is also marked as the user's.
            BeginEditingUnlessReadOnly();
            break;
        case WM_SETFOCUS:
            // The base handler runs first, so the border and the repaint use the new focus state.
            TCustomMaskEdit::Dispatch(Message);
            RefreshBorderState();
            Invalidate();
            return;
        case WM_KILLFOCUS:
            TCustomMaskEdit::Dispatch(Message);
            // WParam names the window that gets the focus, passed on to decide whether the MRU
            // list closes; a child still holding the mouse is then made to let go.
            CloseMRUListOnExit(static_cast<HWND>(Message.WParam));
            RefreshBorderState();
            Invalidate();
            CancelChildCapture();
            return;
        case WM_CANCELMODE:
        case CM_CANCELMODE:
            // After the list and any child capture are dealt with, the message still goes on to
            // the base handler.
            CancelMode(Message);
            break;
        case CM_ENABLEDCHANGED:
        case CM_COLORCHANGED:
            TCustomMaskEdit::Dispatch(Message);
            // The base handler applies the new enabled state or colour before the button controls
            // are updated from it.
            UpdateEditButtonControlsState();
            return;
        case CM_MOUSEENTER:
            CMMouseEnter(Message);
            return;
        case CM_MOUSELEAVE:
            CMMouseLeave(Message);
            return;
        case CM_HINTSHOW:
            CMHintShow(Message);
            return;
        case CM_PARENTSHOWHINTCHANGED:
            CMParentShowHintChanged(Message);
            return;
        case CM_SYSCOLORCHANGE:
            CMSysColorChange(Message);
            return;
        case WM_NCPAINT:
            WMNCPaint(Message);
            return;
        case WM_SETCURSOR:
            // Outside the buttons and the image the cursor is left to the base handler.
            if (ArrowOverButtonsOrImage(Message))
                return;
            break;
        default:
            break;
    }
    // The four clipboard messages, WM_CLEAR included, are marked as the user's change only while
    // the base handler runs.
    if (IsClipboardEditMessage(Message.Msg)) {
        TFlagScope byUser(userTextChanged_);
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
    TCustomMaskEdit::Dispatch(Message);
}

void TCustomDBEditEh::DefaultHandler(TMessage& Message) {
    // Only the edit window's own response to a key is the user's change: what the key handlers
    // did before (beginning to edit reloads the record) is not.
    if (Message.Msg == WM_CHAR || Message.Msg == WM_KEYDOWN) {
        TFlagScope byUser(userTextChanged_);
        TCustomMaskEdit::DefaultHandler(Message);
        return;
    }
    TCustomMaskEdit::DefaultHandler(Message);
}

// Returning true swallows the message. The wheel still scrolls over the buttons, and while any
// control holds the mouse a drag goes on. Only points over the buttons' row or image that no child
// control covers are dropped.
bool TCustomDBEditEh::MouseOffTheText(const TMessage& Message) const {
    // The buttons themselves take their presses; the rest of their row and the image are no text.
    if (!IsMouseMessage(Message.Msg) || Message.Msg == WM_MOUSEWHEEL || GetCaptureControl() != nullptr)
        return false;
    const TPoint at = PointFromLParam(Message.LParam);
    return PointInButtonsOrImage(at) && ControlAtPos(at, false) == nullptr;
}

bool TCustomDBEditEh::ArrowOverButtonsOrImage(TMessage& Message) {
    TPoint pointer;
    // The low word of WM_SETCURSOR's LParam is the hit-test code; only the client area counts, and
    // since the message carries no point, the pointer's screen position is read and turned into
    // client coordinates.
    if (LoWordSigned(Message.LParam) != HTCLIENT || !GetCursorPos(pointer) ||
        !PointInButtonsOrImage(ScreenToClient(pointer)))
        return false;
    platform::ui::ShowPointer(*this, crArrow);
    // A result of 1 tells the window that the cursor has been set, so the base handler must not
    // set it again.
    Message.Result = 1;
    return true;
}

// Enter and Escape are claimed while the MRU list is dropped down with an item highlighted; Escape
// is also claimed while the text is modified, so KeyPress can revert it. With the list closed and
// nothing modified, Escape returns false.
bool TCustomDBEditEh::WantsSpecialKey(WORD key) const {
    const bool listOpen = mruList_->DroppedDown() && mruListBox_ != nullptr && mruListBox_->ItemIndex() >= 0;
    if ((key == VK_RETURN || key == VK_ESCAPE) && listOpen)
        return true;
    return key == VK_ESCAPE && Modified();
}

LRESULT TCustomDBEditEh::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS;
    // Arrows, characters and selection are always wanted; Tab only when the inplace holder's own
    // dialog code asks for it.
    if (inplaceMode_ && editHolder_ != nullptr && (editHolder_->Perform(WM_GETDLGCODE) & DLGC_WANTTAB) != 0)
        code |= DLGC_WANTTAB;
    return code;
}

void TCustomDBEditEh::BeginEditingUnlessReadOnly() {
    if (!readOnly_)
        dataLink_->BeginEditing();
}

// buttonControls_ is in button order: index 0 is editButton_, and index i above 0 is editButtons_
// item i-1, so with three controls, i == 2 reads editButtons_ item 1. A shortcut of 0 means none.
// The first match is pressed and clicked; the autoRepeat result is not used.
bool TCustomDBEditEh::ButtonShortCut(WORD key, TShiftState shift) {
    const TShortCut pressed = ShortCut(key, shift);
    for (std::size_t i = 0; i < buttonControls_.size(); ++i) {
        const TEditButtonEh& button =
            i == 0 ? *editButton_ : *editButtons_->GetButton(static_cast<int>(i) - 1);
        if (button.ShortCut() == 0 || button.ShortCut() != pressed)
            continue;
        TEditButtonControlEh& control = *buttonControls_[i].EditButtonControl;
        bool autoRepeat = false;
        control.FireOnDown(false, autoRepeat);
        control.Click();
        return true;
    }
    return false;
}

// The holder's editor key handler goes first and can consume the key by zeroing it; the base
// handler can too, and a matching button shortcut consumes it.
void TCustomDBEditEh::KeyDown(WORD& Key, TShiftState Shift) {
    if (inplaceMode_ && editHolderIntf_ != nullptr) {
        editHolderIntf_->EditorKeyDown(this, Key, Shift);
        if (Key == 0)
            return;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (ButtonShortCut(Key, Shift)) {
        Key = 0;
        return;
    }
    const bool ctrlOnly = Shift == TShiftState{ssCtrl};
    // Ctrl alone, without Shift or Alt, is required. The key is not consumed, and selecting begins
    // no editing.
    if (Key == 'A' && ctrlOnly) {
        SelectAll();
        return;
    }
    // The platform's edit pastes, cuts and undoes on the key itself, so editing begins here too.
    const bool clipboardOrUndo = ((Key == 'V' || Key == 'X' || Key == 'Z') && ctrlOnly) ||
                                 (Key == VK_DELETE && Shift.Contains(ssShift));
    // Delete alone, Shift+Insert (paste), Shift+Delete (cut) and Ctrl with V, X or Z all begin
    // editing unless the control is read-only.
    if (Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift)) || clipboardOrUndo)
        BeginEditingUnlessReadOnly();
}

void TCustomDBEditEh::KeyUp(WORD& Key, TShiftState Shift) {
    if (inplaceMode_ && editHolderIntf_ != nullptr) {
        editHolderIntf_->EditorKeyUp(this, Key, Shift);
        if (Key == 0)
            return;
    }
    TCustomMaskEdit::KeyUp(Key, Shift);
}

void TCustomDBEditEh::KeyPress(char32_t& Key) {
    if (inplaceMode_ && editHolderIntf_ != nullptr) {
        editHolderIntf_->EditorKeyPress(this, Key);
        if (Key == 0)
            return;
    }
    TCustomMaskEdit::KeyPress(Key);
    if (Key == 0)
        return;
    // Printable characters the field will not accept beep and are dropped; an unbound link or one
    // without a field checks none.
    if (!IsUnbound() && Field() != nullptr && Key >= 32 && !AcceptsChar(Key)) {
        MessageBeep(0);
        Key = 0;
        return;
    }
    // Backspace, Ctrl+V (22), Ctrl+X (24) and every printable character begin editing.
    if (Key == U'\b' || Key == 22 || Key == 24 || Key >= 32) {
        BeginEditingUnlessReadOnly();
    } else if (Key == 27) {
        // Escape (27) reloads the field's value over the typed text, selects it all and is
        // consumed.
        dataLink_->ReloadRecord();
        SelectAll();
        Key = 0;
        return;
    }
    // The key handlers run before the edit window acts on the key, so the empty text is still the
    // text before the backspace.
    if (Key == U'\b' && Text().empty())
        OpenMRUListOnBackspace();
    // Enter, Tab and line feed are consumed so the multi-line window does not insert them into the
    // text.
    if (Key == U'\r' || Key == U'\t' || Key == U'\n')
        Key = 0;
}

void TCustomDBEditEh::DoEnter() {
    SetFocusedState(true);
    TCustomMaskEdit::DoEnter();
    // The window is multi-line, which the platform's edit never selects on entry by itself.
    if (AutoSelect && GetKeyState(VK_LBUTTON) >= 0)
        SelectAll();
}

void TCustomDBEditEh::DoExit() {
    {
        // Runs only if the base DoExit or UpdateRecord throws. It selects the text and takes the
        // focus back so the value can be corrected, and the exception still leaves DoExit,
        // skipping the two calls after the block.
        TScopeFail stay([this] {
            SelectAll();
            SetFocus();
        });
        TCustomMaskEdit::DoExit();
        dataLink_->UpdateRecord();
    }
    SetFocusedState(false);
    CheckCursor();
}

void TCustomDBEditEh::CheckCursor() {
    // In a masked edit with no selection, the caret moves back two places and stops at 0: 5
    // becomes 3, and 1 becomes 0.
    if (IsMasked() && HandleAllocated() && SelLength() == 0)
        SetSelStart(std::max(0, SelStart() - 2));
}

void TCustomDBEditEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
    // A press that did not bring the focus here must not keep the mouse.
    if (Button == mbLeft && !Focused() && GetCaptureControl() == this)
        ReleaseCapture();
}

void TCustomDBEditEh::CancelChildCapture() {
    TControl* capture = GetCaptureControl();
    // Only a direct child holding the mouse is cancelled; capture held by this control or by any
    // other control is left alone.
    if (capture != nullptr && capture != this && capture->Parent() == this)
        capture->Perform(WM_CANCELMODE);
}

void TCustomDBEditEh::CancelMode(TMessage& Message) {
    // Cancel-mode from the edit itself, its list or the list's parts leaves the list open.
    auto* from = reinterpret_cast<TControl*>(Message.LParam);
    const bool own = from == this || (from != nullptr && mruListBox_ != nullptr &&
                                      (from == mruListBox_ || from->Parent() == mruListBox_));
    if (Message.Msg == CM_CANCELMODE && own)
        return;
    if (mruList_->DroppedDown())
        mruList_->CloseUp(false);
    CancelChildCapture();
}
