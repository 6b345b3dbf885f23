// The edit messages TEdit answers, each sent to its handler: the selection, the edit's settings,
// undo and the clipboard, then the formatting rectangle, lines and positions. Keys and characters
// come through DefaultHandler (edit_input.cpp); the rest go to TCustomControl.
#include "platform/ui/edit.h"

void TEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        // The selection.
        case EM_GETSEL:
            // Each message goes to its handler. Messages not named here go on to
            // DispatchLayoutMessage, and from there to TCustomControl::Dispatch.
            return GetSel(Message);
        case EM_SETSEL:
            return SetSelMessage(Message);
        case EM_REPLACESEL:
            return ReplaceSelMessage(Message);
        case EM_SCROLLCARET:
            return ScrollCaretMessage(Message);
        // The edit's settings.
        case EM_GETMODIFY:
            return GetModifyMessage(Message);
        case EM_SETMODIFY:
            return SetModifyMessage(Message);
        case EM_LIMITTEXT:
            // EM_LIMITTEXT counts characters. SetMaxLength turns a negative limit into 0, which
            // sets no limit.
            return SetMaxLength(static_cast<int>(Message.WParam));
        case EM_SETPASSWORDCHAR:
            return SetPasswordChar(static_cast<char32_t>(Message.WParam));
        case EM_SETREADONLY:
            return SetReadOnlyMessage(Message);
        // Undo and the clipboard.
        case EM_CANUNDO:
            return CanUndoMessage(Message);
        case EM_UNDO:
        case WM_UNDO:
            // EM_UNDO and WM_UNDO share one handler, so both report whether there was an edit to
            // undo.
            return UndoMessage(Message);
        case EM_EMPTYUNDOBUFFER:
            return ClearUndo();
        case WM_CUT:
            return CutToClipboard();
        case WM_COPY:
            return CopyToClipboard();
        case WM_PASTE:
            return PasteFromClipboard();
        case WM_CLEAR:
            // WM_CLEAR removes the selection without touching the clipboard.
            return ClearSelection();
        default:
            return DispatchLayoutMessage(Message);
    }
}

// The formatting rectangle, the lines and the positions of characters (edit_layout.cpp).
void TEdit::DispatchLayoutMessage(TMessage& Message) {
    switch (Message.Msg) {
        case EM_GETRECT:
            return GetRectMessage(Message);
        case EM_SETRECT:
        case EM_SETRECTNP:
            // LParam is read as a TRect pointer. EM_SETRECT repaints, and EM_SETRECTNP does not.
            return SetFormatRect(reinterpret_cast<const TRect*>(Message.LParam), Message.Msg == EM_SETRECT);
        case EM_LINESCROLL:
            return LineScroll(Message);
        case EM_GETFIRSTVISIBLELINE:
            return FirstVisibleLineMessage(Message);
        case EM_GETLINECOUNT:
            return LineCountMessage(Message);
        case EM_LINEFROMCHAR:
            return LineFromCharMessage(Message);
        case EM_LINELENGTH:
            return LineLengthMessage(Message);
        case EM_LINEINDEX:
            return LineIndexMessage(Message);
        case EM_GETMARGINS:
            // The margins are fixed at one, packed into both halves of the result.
            Message.Result = MakeLong(1, 1);
            return;
        case EM_CHARFROMPOS:
            return CharFromPosMessage(Message);
        case EM_POSFROMCHAR:
            return PosFromCharMessage(Message);
        default:
            return TCustomControl::Dispatch(Message);
    }
}

void TEdit::GetSel(TMessage& Message) const {
    // Start and end come out in order, whatever way the selection was made: an anchor of 5 and a
    // caret of 2 give 2 and 5. The optional DWORD pointers are written only when they are nonzero.
    auto start = static_cast<DWORD>(SelStart());
    auto end = static_cast<DWORD>(SelStart() + SelLength());
    if (Message.WParam != 0)
        *reinterpret_cast<DWORD*>(Message.WParam) = start;
    if (Message.LParam != 0)
        *reinterpret_cast<DWORD*>(Message.LParam) = end;
    Message.Result = MakeLong(static_cast<int>(start), static_cast<int>(end));
}

void TEdit::SetSelMessage(TMessage& Message) {
    // WParam is passed through intptr_t so that -1 comes out negative. A negative start collapses
    // the selection at the caret. A negative end reaches the text's end, so (0, -1) selects all.
    auto start = static_cast<int>(static_cast<std::intptr_t>(Message.WParam));
    auto end = static_cast<int>(Message.LParam);
    if (start < 0) {
        SetSelection(caret_, caret_);
        return;
    }
    if (end < 0)
        end = Length();
    SetSelection(start, end);
}

void TEdit::ReplaceSelMessage(const TMessage& Message) {
    // A null LParam inserts nothing. The text goes through InsertText, so a descendant's editing
    // rules and MaxLength apply to it.
    if (Message.LParam != 0)
        InsertText(reinterpret_cast<const char*>(Message.LParam));
}

void TEdit::ScrollCaretMessage(TMessage& Message) {
    ScrollCaret();
    Message.Result = 1;
}

void TEdit::GetModifyMessage(TMessage& Message) const {
    Message.Result = modified_ ? 1 : 0;
}

void TEdit::SetModifyMessage(const TMessage& Message) {
    modified_ = Message.WParam != 0;
}

void TEdit::SetReadOnlyMessage(TMessage& Message) {
    // The result is always 1.
    ReadOnly = Message.WParam != 0;
    Message.Result = 1;
}

void TEdit::CanUndoMessage(TMessage& Message) const {
    Message.Result = CanUndo() ? 1 : 0;
}

// Answers whether there was an edit to undo, then undoes it.
void TEdit::UndoMessage(TMessage& Message) {
    // The result is taken before Undo runs, so it tells whether anything was undone.
    CanUndoMessage(Message);
    Undo();
}

void TEdit::GetRectMessage(const TMessage& Message) const {
    if (Message.LParam != 0)
        *reinterpret_cast<TRect*>(Message.LParam) = EditRect();
}

void TEdit::FirstVisibleLineMessage(TMessage& Message) const {
    // A single-line edit answers with its first visible character instead of a line.
    Message.Result = multiline_ ? firstLine_ : FirstVisibleChar();
}

void TEdit::LineCountMessage(TMessage& Message) const {
    // The count is of lines as laid out, so wrapped lines count one by one.
    Message.Result = static_cast<LRESULT>(Lines().size());
}

// WParam: a character (-1: the selection's start).
void TEdit::LineFromCharMessage(TMessage& Message) const {
    // A negative WParam stands for the selection's start.
    Message.Result =
        LineOf(static_cast<int>(Message.WParam) < 0 ? SelStart() : static_cast<int>(Message.WParam));
}

// WParam: a character of the line (-1: the caret).
void TEdit::LineLengthMessage(TMessage& Message) const {
    std::vector<Line> lines = Lines();
    int index = static_cast<int>(Message.WParam) < 0 ? caret_ : static_cast<int>(Message.WParam);
    // The length is of the line holding the character, without its line break.
    Message.Result = lines[static_cast<std::size_t>(LineOf(index))].Length;
}

// WParam: the line (-1: the caret's); -1 for a line the edit does not have.
void TEdit::LineIndexMessage(TMessage& Message) const {
    std::vector<Line> lines = Lines();
    int line = static_cast<int>(Message.WParam) < 0 ? LineOf(caret_) : static_cast<int>(Message.WParam);
    Message.Result =
        line >= 0 && line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)].Start : -1;
}

void TEdit::CharFromPosMessage(TMessage& Message) const {
    int index = CharFromPos(PointFromLParam(Message.LParam));
    // LParam holds a client point. The result packs the nearest character and its line.
    Message.Result = MakeLong(index, LineOf(index));
}

void TEdit::PosFromCharMessage(TMessage& Message) const {
    TPoint p = PosFromChar(static_cast<int>(Message.WParam));
    // The result packs the character's client X and Y.
    Message.Result = MakeLong(p.X, p.Y);
}
