// The combo box's keys, wheel and mouse: completing typed text, the key-based search, stepping
// through the items and clearing a key-based box.
#include <algorithm>

#include "data_controls/db_combo_box.h"
#include "platform/db/field.h"
#include "platform/rtl/string_compare.h"
#include "platform/rtl/strings.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/input.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/virtual_keys.h"

namespace {

// True only while none of Shift, Ctrl and Alt is held, so that the wheel handlers below step
// through the items only on a plain wheel turn.
bool NoShiftKeys(TShiftState shift) {
    return !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
}

// The shift state must match exactly, so Ctrl+Shift+V or Ctrl+Shift+Insert is not taken as a
// paste.
bool IsPasteKey(WORD key, TShiftState shift) {
    return (key == 'V' && shift == TShiftState{ssCtrl}) ||
           (key == VK_INSERT && shift == TShiftState{ssShift});
}

// The first characters of text, as many as prefix has.
std::string Head(const std::string& text, std::size_t chars) {
    // Counting in UTF-32 code points keeps a multi-byte UTF-8 character whole; the min clamps a
    // short text, so Head("Red", 5) gives "Red".
    const std::u32string wide = Utf8ToUtf32(text);
    return Utf32ToUtf8(wide.substr(0, std::min(chars, wide.size())));
}

}  // namespace

// ---- Search and completion

void TCustomDBComboBoxEh::SetSelectionBackTo(int length) {
    // Selects from the typed length to the end, clamped to the text, so the item's untyped tail is
    // selected and the next key replaces it: after matching "Rose" with "Ro", the selection runs
    // from 2 to 4.
    SetSelection(std::min(length, TEdit::Length()), TEdit::Length());
}

bool TCustomDBComboBoxEh::LocateItemText(const std::string& Text, bool Partial) {
    // Nothing is searched unless the link can start editing.
    if (!DataLink()->BeginEditing())
        return false;
    const int old = itemIndex_;
    const std::size_t length = Utf8ToUtf32(Text).size();
    try {
        int found = -1;
        // A linear, case-insensitive scan where the first match wins. With items "Red" and "Rose"
        // and a partial "ro", Head("Red", 2) is "Re" and fails, so "Rose" at index 1 is taken.
        for (int i = 0; i < itemsCount_ && found < 0; ++i) {
            const std::string& item = items_->Get(i);
            if (AnsiCompareText(Partial ? Head(item, length) : item, Text) == 0)
                found = i;
        }
        if (found < 0) {
            // A key-based box keeps its current item when nothing matches; any other box clears it
            // to -1.
            if (!keyBased_)
                ApplyItemIndex(-1);
        } else {
            ApplyItemIndex(found);
            SetSelectionBackTo(static_cast<int>(length));
        }
    } catch (...) {
        // If the search or ApplyItemIndex throws, the old item is restored and the exception is
        // swallowed.
        ApplyItemIndex(old);
        return false;
    }
    // The result is true only when the chosen item actually changed.
    return itemIndex_ != old;
}

bool TCustomDBComboBoxEh::SearchTyped(const std::string& Text) {
    // A bound box with no field, or a link that cannot start editing, ignores typing.
    if ((!IsUnbound() && Field() == nullptr) || !DataLink()->BeginEditing())
        return false;
    // A backspace does not search; it grows the selection instead, so deleting moves the match
    // point back by one character.
    if (Text == "\b") {
        WidenSearchSelection();
        return false;
    }
    // The text before the caret plus the new key: with "Red" shown and the caret at 1, typing "o"
    // searches for "Ro".
    const std::string search = Head(this->Text(), static_cast<std::size_t>(SelStart())) + Text;
    RequestItems();
    return LocateItemText(search, true);
}

void TCustomDBComboBoxEh::WidenSearchSelection() {
    const int length = TEdit::Length();
    // When the whole text is selected, only its last character is selected. For empty text this
    // becomes SetSelection(0, 0).
    if (SelStart() == 0 && SelLength() == length) {
        SetSelection(std::max(length - 1, 0), length);
        return;
    }
    // Anchored at the selection's end, one character more towards the start.
    const int end = SelStart() + SelLength();
    // With "Rose", SelStart 2 and SelLength 2, end is 4 and the new start is 4-2-1 = 1, so "ose"
    // is selected. The start is clamped at 0.
    SetSelection(end, std::max(end - SelLength() - 1, 0));
}

void TCustomDBComboBoxEh::CompleteTyped(char32_t key) {
    const bool caretAtEnd = SelLength() == 0 && SelStart() == TEdit::Length();
    // When the caret is at the end with nothing selected, the whole text serves as the search
    // prefix.
    if (caretAtEnd && key != U'\b') {
        SearchTyped("");
        return;
    }
    const int caret = SelStart() + SelLength();
    // An exact match puts the caret back where it was (clamped to the new text), overriding the
    // selection that LocateItemText set.
    if (LocateItemText(Text(), false))
        SetSelection(std::min(caret, TEdit::Length()), TEdit::Length());
}

void TCustomDBComboBoxEh::PasteSearch() {
    // Pasted text is searched as if it had been typed after the caret; a read-only box or a
    // clipboard without text does nothing.
    if (!ReadOnly() && Clipboard()->HasText())
        SearchTyped(ClipboardTextToPaste());
}

// ---- Keys

void TCustomDBComboBoxEh::KeyPress(char32_t& Key) {
    // Cleared first, so a character left over from an earlier key is never completed.
    typedChar_ = 0;
    TCustomDBEditEh::KeyPress(Key);
    if (Key == 0)
        return;
    // Only printable characters (code 32 and up) open the list, and only if it is closed.
    if (dropDownBox_->AutoDrop() && Key >= 32 && !listVisible_)
        OpenDropDown();
    if (keyBased_) {
        if (!ReadOnly() && (Key == U'\b' || Key >= 32)) {
            // The whole character message goes to the search, and zeroing Key keeps the edit from
            // inserting it, so the text of a key-based box changes only by choosing an item.
            SearchTyped(CompleteKeyPress());
            Key = 0;
        }
        return;
    }
    // Completed once the edit has taken the character; a decimal point and Ctrl keys are left alone.
    if (Key != U'.' && GetKeyState(VK_CONTROL) >= 0 && !ReadOnly())
        typedChar_ = Key;
}

bool TCustomDBComboBoxEh::ClearsOnDelete() {
    const TField* field = Field();
    const bool required = !IsUnbound() && field != nullptr && field->Required;
    // BeginEditing is evaluated last, so editing is started only when every other condition
    // already allows clearing. An unbound box never counts as required.
    return keyBased_ && !required && !ReadOnly() && DataLink()->BeginEditing();
}

void TCustomDBComboBoxEh::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomDBEditEh::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if ((Key == VK_UP || Key == VK_DOWN) && !ReadOnly() && !listVisible_) {
        // In a word-wrapped box the arrows move between lines unless the whole text is selected.
        if (WordWrap() && !(SelStart() == 0 && SelLength() == TEdit::Length()))
            return;
        StepItem(Key == VK_UP);
        // Zeroing Key stops any further handling of the arrow.
        Key = 0;
    } else if (Key == VK_DELETE && ClearsOnDelete()) {
        SetValue(Variant::Null());
        Key = 0;
    } else if (keyBased_ && IsPasteKey(Key, Shift)) {
        PasteSearch();
        Key = 0;
    }
}

bool TCustomDBComboBoxEh::StepItem(bool IsPrior) {
    if (!DataLink()->BeginEditing())
        return false;
    RequestItems();
    const int index = itemIndex_;
    int next = index;
    if (IsPrior)
        next = index > 0 ? index - 1 : index == -1 ? itemsCount_ - 1 : index;
    else if (index < itemsCount_ - 1)
        next = index + 1;
    if (next != index) {
        ApplyItemIndex(next);
        SelectAll();
    }
    // Returns true even when the index did not move, so the wheel handlers report the turn as
    // handled.
    return true;
}

void TCustomDBComboBoxEh::MainButtonPressed(bool InMouseControl) {
    if (EditButton()->Style() != ebsUpDownEh) {
        TCustomDBEditEh::MainButtonPressed(InMouseControl);
        return;
    }
    // The upper arrow steps back, the lower one on.
    StepItem(!InMouseControl);
}

// ---- Wheel

bool TCustomDBComboBoxEh::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The base class gets the wheel first; items are stepped only if it did not handle it.
    if (TCustomDBEditEh::DoMouseWheelDown(Shift, MousePos))
        return true;
    return NoShiftKeys(Shift) && !ReadOnly() && StepItem(false);
}

bool TCustomDBComboBoxEh::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomDBEditEh::DoMouseWheelUp(Shift, MousePos))
        return true;
    return NoShiftKeys(Shift) && !ReadOnly() && StepItem(true);
}

// ---- Mouse

void TCustomDBComboBoxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!keyBased_) {
        TCustomDBEditEh::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A key-based box is a pick list: a press on its text drops it down instead of placing a caret.
    if (Button == mbLeft && ButtonsUsable() && !DroppedDown() && !Shift.Contains(ssDouble)) {
        if (CanFocus() && !Focused())
            SetFocus();
        // Marks this click as the one that opened the list, so its MouseUp leaves the list open.
        noClickCloseUp_ = true;
        OpenDropDown();
    }
    // The edit's own MouseDown is skipped, so no caret is placed or text selected.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomDBComboBoxEh::MouseMove(TShiftState Shift, int X, int Y) {
    if (keyBased_)
        TCustomControl::MouseMove(Shift, X, Y);
    else
        TCustomDBEditEh::MouseMove(Shift, X, Y);
    // While the list is open and this control holds the mouse capture, dragging into the list is
    // passed on to it.
    if (listVisible_ && GetCaptureControl() == this)
        PassDragToList(*this, X, Y);
}

void TCustomDBComboBoxEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!keyBased_) {
        TCustomDBEditEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !ClientRect().Contains({X, Y}))
        return;
    // The click that opened the list leaves it open; the next one closes it.
    if (listVisible_ && !noClickCloseUp_)
        CloseDropDown(false);
    noClickCloseUp_ = false;
}

void TCustomDBComboBoxEh::EditButtonDragged(TObject* Sender, TShiftState Shift, int X, int Y) {
    TCustomDBEditEh::EditButtonDragged(Sender, Shift, X, Y);
    auto* control = dynamic_cast<TControl*>(Sender);
    if (listVisible_ && control != nullptr && GetCaptureControl() == control)
        PassDragToList(*control, X, Y);
}

void TCustomDBComboBoxEh::PassDragToList(TControl& from, int X, int Y) {
    if (popupList_ == nullptr)
        return;
    // The point goes from the source's client coordinates to screen coordinates and then to the
    // list's client coordinates.
    const TPoint at = popupList_->ScreenToClient(from.ClientToScreen({X, Y}));
    if (!popupList_->ClientRect().Contains(at))
        return;
    // WM_CANCELMODE makes the source give up its capture, and a simulated left-button press then
    // lets the list take over the drag; MakeLParam packs X and Y.
    from.Perform(WM_CANCELMODE);
    popupList_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.X, at.Y));
}
