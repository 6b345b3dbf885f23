// TEdit: keys, characters and the mouse.
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/edit.h"
#include "platform/ui/virtual_keys.h"

// WM_CHAR and WM_KEYDOWN stop here and never reach TCustomControl::DefaultHandler; every other
// message goes on to the base class.
void TEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
        case WM_CHAR:
            CharMessage(Message);
            return;
        case WM_KEYDOWN:
            KeyDownMessage(Message);
            return;
        default:
            TCustomControl::DefaultHandler(Message);
    }
}

// While ReadOnly is set, every character is dropped, Backspace included.
void TEdit::CharMessage(TMessage& Message) {
    auto ch = static_cast<char32_t>(Message.WParam);
    if (ReadOnly)
        return;
    if (ch == U'\b')
        DeleteChars(false);
    else if (ch == U'\r' && multiline_)
        InsertText("\r\n");
    // Control codes (Ctrl+letters among them) are keys, handled on WM_KEYDOWN.
    else if (ch >= 32 && ch != 127)
        TypeChar(ch);
}

void TEdit::KeyDownMessage(TMessage& Message) {
    EditKey(static_cast<WORD>(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TEdit::MoveCaret(int index, bool extend) {
    // With extend, the anchor stays and the selection grows or shrinks from it. Without it, both
    // ends go to index, so any selection collapses.
    SetSelection(extend ? anchor_ : index, index);
}

// Steps back over blanks (any code point up to space), then over the word before them. In "ab
// cd", index 6 gives 4 and index 4 gives 0. The index is first clamped to the text.
int TEdit::WordStart(int index) const {
    std::u32string text = Utf8ToUtf32(text_);
    auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(text.size())));
    while (i > 0 && text[i - 1] <= U' ') --i;
    while (i > 0 && text[i - 1] > U' ') --i;
    return static_cast<int>(i);
}

// Steps over the rest of the word, then over the blanks after it, so it stops at the next word's
// start. In "ab  cd", index 0 gives 4.
int TEdit::WordEnd(int index) const {
    std::u32string text = Utf8ToUtf32(text_);
    auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(text.size())));
    while (i < text.size() && text[i] > U' ') ++i;
    while (i < text.size() && text[i] <= U' ') ++i;
    return static_cast<int>(i);
}

bool TEdit::EditKey(WORD key, TShiftState shift) {
    bool extend = shift.Contains(ssShift);
    // Ctrl held together with Alt does not count as Ctrl, so such combinations are not taken as
    // shortcuts.
    bool ctrl = shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    // Without Shift an arrow leaves a selection at its own end.
    bool collapse = !extend && SelLength() > 0;
    std::vector<Line> lines = Lines();
    // This is the line the caret is on, as laid out and wrapped. Home and End of a multi-line edit
    // use it.
    const Line& line = lines[static_cast<std::size_t>(LineOf(caret_))];
    switch (key) {
        case VK_LEFT:
            MoveCaret(collapse ? SelStart() : ctrl ? WordStart(caret_) : caret_ - 1, extend);
            return true;
        case VK_RIGHT:
            MoveCaret(collapse ? SelStart() + SelLength() : ctrl ? WordEnd(caret_) : caret_ + 1, extend);
            return true;
        case VK_HOME:
            MoveCaret(ctrl || !multiline_ ? 0 : line.Start, extend);
            return true;
        case VK_END:
            // Line.Length leaves out the line break, so End stops before the CR LF.
            MoveCaret(ctrl || !multiline_ ? Length() : line.Start + line.Length, extend);
            return true;
        case VK_UP:
        case VK_DOWN: {
            if (!multiline_)
                return false;
            TPoint p = PosFromChar(caret_);
            // The caret keeps its X position, and CharFromPos picks the character one line height
            // above or below it.
            MoveCaret(CharFromPos({p.X, p.Y + (key == VK_UP ? -1 : 1) * LineHeight() + 1}), extend);
            return true;
        }
        case VK_DELETE:
            // Shift+Delete cuts. Plain Delete deletes forward unless ReadOnly is set. The key
            // counts as handled either way.
            if (extend)
                CutToClipboard();
            else if (!ReadOnly)
                DeleteChars(true);
            return true;
        case VK_INSERT:
            if (ctrl)
                CopyToClipboard();
            else if (extend)
                PasteFromClipboard();
            // Plain Insert does nothing and is let go on.
            return ctrl || extend;
        default:
            break;
    }
    // The letter shortcuts below need Ctrl without Alt.
    if (!ctrl)
        return false;
    switch (key) {
        case 'C':
            CopyToClipboard();
            return true;
        case 'X':
            CutToClipboard();
            return true;
        case 'V':
            PasteFromClipboard();
            return true;
        case 'Z':
            Undo();
            return true;
        default:
            return false;
    }
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) {
            TFlagScope focusing(clickFocusing_);
            // clickFocusing_ stays set only while SetFocus runs.
            SetFocus();
        }
        int index = CharFromPos({X, Y});
        if (Shift.Contains(ssDouble)) {
            // On a double click, WordStart starts from index + 1 so that a click on a word's first
            // character keeps that word. In "ab  cd", a click at 4 selects 4 to 6 ("cd").
            SetSelection(WordStart(std::min(index + 1, Length())), WordEnd(index));
        } else {
            MoveCaret(index, Shift.Contains(ssShift));
            // A drag starts here. MouseMove extends the selection until the left button goes up.
            mouseSelecting_ = true;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (mouseSelecting_)
        MoveCaret(CharFromPos({X, Y}), true);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft)
        mouseSelecting_ = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
