/*
 * Implements the grid's in-place editor on top of the masked edit. The grid drives it:
 * UpdateContents loads the current cell's mask, text and limit under the change guard, UpdateLoc
 * and Move place and show it, and HideWindow hides it and returns the focus. In the other
 * direction, Change hands each edit to grid_->UpdateText and DoExit reports leaving through
 * grid_->EditorExit. KeyDown and KeyPress pass navigation keys and characters to the grid and drop
 * what its Can hooks refuse. UpdateContents, Move and the key handlers use grid_ unchecked, so
 * SetGrid must run before them.
 */
#include "platform/ui/inplace_edit.h"

#include "platform/rtl/flag_scope.h"
#include "platform/ui/grid.h"
#include "platform/ui/system_parameters.h"
#include "platform/ui/virtual_keys.h"

// The editor starts hidden and outside the tab order; only Move shows it.
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetAutoSize(false);
    SetTabStop(false);
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetVisible(false);
}

TInplaceEdit::~TInplaceEdit() {
    if (grid_ != nullptr)
        grid_->EditorFreed(this);
}

void TInplaceEdit::UpdateContents() {
    // The guard keeps these SetText calls away from Change's write-back, so the cell is not
    // overwritten with the blank text set first.
    auto guard = ChangeGuardScope();
    SetText("");
    SetEditMask(grid_->GetEditMask(grid_->Col(), grid_->Row()));
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    SetMaxLength(grid_->GetEditLimit(), grid_->GetEditLimitUnit());
}

void TInplaceEdit::Move(const TRect& Loc) {
    // BoundsChanged sends messages to the window, so the handle is created before the bounds are
    // set.
    HandleNeeded();
    SetBoundsRect(Loc);
    SetVisible(true);
    BoundsChanged();
    // The editor takes the focus only from the grid, so showing it never pulls the focus away from
    // another control.
    if (grid_->Focused() && CanFocus())
        SetFocus();
}

void TInplaceEdit::UpdateLoc(const TRect& Loc) {
    if (Loc.IsEmpty()) {
        HideWindow();
        return;
    }
    Move(Loc);
}

void TInplaceEdit::HideWindow() {
    if (!Visible())
        return;
    // Leaving for another control, the focus is on its way already.
    bool hadFocus = Focused() && !leaving_;
    SetVisible(false);
    // Hiding a focused window would leave the focus nowhere, so it goes back to the grid.
    if (hadFocus && grid_ != nullptr && grid_->CanFocus())
        grid_->SetFocus();
}

void TInplaceEdit::Deselect() {
    SetSelStart(Length());
    SetSelLength(0);
}

void TInplaceEdit::BoundsChanged() {
    // The formatting rectangle is inset 2 px on the left, top and right; a 100x20 editor gets
    // {2,2,98,20}. EM_SCROLLCARET then brings the caret into view within it.
    TRect r{2, 2, Width() - 2, Height()};
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    Perform(EM_SCROLLCARET);
}

void TInplaceEdit::Change() {
    TCustomMaskEdit::Change();
    // Edits the user makes reach the cell at once; edits made while the guard is set (reloads) do
    // not.
    if (!changeGuard_ && grid_ != nullptr)
        grid_->UpdateText();
}

LRESULT TInplaceEdit::DialogCode() const {
    LRESULT code = TCustomMaskEdit::DialogCode();
    // With goTabs the editor asks for Tab, so KeyDown sees it and can pass it to the grid.
    if (grid_ != nullptr && grid_->Options().Contains(goTabs))
        code |= DLGC_WANTTAB;
    return code;
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    // The wheel always belongs to the grid; without a grid it is reported as unhandled.
    return grid_ != nullptr && grid_->GridMouseWheel(Shift, WheelDelta, MousePos);
}

void TInplaceEdit::DoExit() {
    TCustomMaskEdit::DoExit();
    // A grid that is being destroyed is not told.
    if (grid_ == nullptr || grid_->ComponentState().Contains(csDestroying))
        return;
    // leaving_ is set only for the EditorExit call, so a HideWindow reached from it does not pull
    // the focus back to the grid.
    TFlagScope leaving(leaving_);
    grid_->EditorExit();
}

bool TInplaceEdit::CaretAtStart() const {
    // True with the caret at 0 and nothing selected, or with everything selected, as a fresh
    // SelectAll leaves it (SelStart 0, SelLength 5, Length 5).
    return SelStart() == 0 && (SelLength() == 0 || SelLength() == Length());
}

bool TInplaceEdit::CaretAtEnd() const {
    // True with the caret at the end and nothing selected, or with the whole text selected.
    return SelStart() + SelLength() == Length() && (SelLength() == 0 || SelStart() == 0);
}

void TInplaceEdit::SendToGrid(WORD& Key, TShiftState Shift) {
    grid_->GridKeyDown(Key, Shift);
    // Key 0 marks the key as handled, which ends KeyDown.
    Key = 0;
}

void TInplaceEdit::GridKeyEvent(WORD& Key, TShiftState Shift) {
    if (grid_->OnKeyDown)
        grid_->OnKeyDown(grid_, Key, Shift);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    // With the editor always shown, arrows at the ends of the text move between cells.
    bool forward = grid_->Options().Contains(goAlwaysShowEditor);
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_ESCAPE:
            SendToGrid(Key, Shift);
            break;
        case VK_INSERT:
            // Plain Insert goes to the grid; Shift+Insert, which pastes, is dropped when the grid
            // forbids changes.
            if (Shift == TShiftState{})
                SendToGrid(Key, Shift);
            else if (Shift == TShiftState{ssShift} && !grid_->CanEditModify())
                Key = 0;
            break;
        case VK_LEFT:
        case VK_HOME:
            if (forward && (ctrl || CaretAtStart()))
                SendToGrid(Key, Shift);
            break;
        case VK_RIGHT:
        case VK_END:
            if (forward && (ctrl || CaretAtEnd()))
                SendToGrid(Key, Shift);
            break;
        case VK_F2:
            GridKeyEvent(Key, Shift);
            // F2 goes to the grid's OnKeyDown first; if the handler leaves it as F2, the caret
            // moves to the end and handling stops there.
            if (Key == VK_F2) {
                Deselect();
                return;
            }
            break;
        case VK_TAB:
            if (!Shift.Contains(ssAlt))
                SendToGrid(Key, Shift);
            break;
        case VK_DELETE:
            // Ctrl+Delete goes to the grid; plain Delete is dropped when the grid forbids changes.
            if (ctrl)
                SendToGrid(Key, Shift);
            else if (!grid_->CanEditModify())
                Key = 0;
            break;
        default:
            break;
    }
    if (Key == 0)
        return;
    // Keys not yet handled reach the grid's OnKeyDown, which can clear them before the edit sees
    // them.
    GridKeyEvent(Key, Shift);
    if (Key != 0)
        TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char32_t& Key) {
    // The grid sees every character first and may change it or clear it.
    grid_->GridKeyPress(Key);
    // Printable characters (32 and up, except 127) that the grid refuses are dropped with a beep.
    if (Key >= 32 && Key != 127 && !grid_->CanEditAcceptKey(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    switch (Key) {
        case U'\t':
        case 27:
            Key = 0;
            break;
        case U'\r':
            // Enter toggles between selecting everything and putting the caret at the end, and is
            // never typed.
            if (SelStart() == 0 && SelLength() == Length())
                Deselect();
            else
                SelectAll();
            Key = 0;
            break;
        case 0:
            break;
        default:
            // Backspace, Ctrl+V (22), Ctrl+X (24) and printable characters change the text, so
            // they are dropped when the grid forbids changes.
            if ((Key == U'\b' || Key == 22 || Key == 24 || Key >= 32) && !grid_->CanEditModify())
                Key = 0;
            break;
    }
    if (Key != 0)
        TCustomMaskEdit::KeyPress(Key);
}
