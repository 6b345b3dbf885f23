// Selecting in TEdit by keys, mouse and EM_ messages; the clipboard, undo and the edit's flags.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/mask_edit.h"
#include "tests/platform/ui/edit_keys.h"

namespace {

// The masked edit is the one under test and gets the focus in SetUp; the plain edit serves as a
// place to move the focus to and as the multi-line paste target.
class EditForm : public TForm {
  public:
    explicit EditForm(TComponent* owner) : TForm(owner) {
        edit = NewComponent<TMaskEdit>(this);
        edit->SetParent(this);
        edit->SetBounds(10, 10, 200, 21);
        // With AutoSelect off, focusing does not select all the text, so each selection comes from
        // keys, mouse or messages alone.
        edit->AutoSelect = false;
        // Counts OnChange calls made by the masked edit.
        edit->OnChange = [this](TObject*) { ++changes; };
        other = NewComponent<TEdit>(this);
        other->SetParent(this);
        other->SetBounds(10, 50, 200, 21);
    }
    TMaskEdit* edit;
    TEdit* other;
    int changes = 0;
};

class EditSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before each test so no test sees text copied by an earlier one.
        Clipboard()->Clear();
        Application->CreateForm(&form);
        form->Show();
        ui.ProcessMessages();
        form->edit->SetFocus();
    }
    // Plays a key script; braced names such as {S-LEFT} or {C-V} stand for keys and chords, as the
    // cases below use them.
    void Keys(const std::string& keys) { edit_keys::Play(ui, keys); }
    // Sends straight to the edit's window, so the message skips the keyboard path.
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) {
        return SendMessage(form->edit->Handle(), msg, w, l);
    }
    // Returns the start and the length of the selection, not its end.
    std::pair<int, int> Sel() { return {form->edit->SelStart(), form->edit->SelLength()}; }
    platform::ui::HeadlessSession ui;
    EditForm* form = nullptr;
};

TEST_F(EditSelectionTest, KeysSelectAndTheClipboardCarriesText) {
    struct Case {
        const char* Keys;
        const char* Text;
        const char* Clipboard;
        std::pair<int, int> Selection;
    };
    // Tracing the first case: "hello world" leaves the caret at 11, five Shift+Left select "world"
    // (6..11) and copy it, End collapses the selection to 11, and pasting gives 16 characters with
    // the caret at 16. In the third, Ctrl+Left goes to 4, "two" is copied, and pasting at Home
    // leaves the caret at 3.
    const Case cases[] = {
        {"hello world{S-LEFT}{S-LEFT}{S-LEFT}{S-LEFT}{S-LEFT}{C-C}{END}{C-V}",
         "hello worldworld",
         "world",
         {16, 0}},
        {"hello world{HOME}{S-END}{C-X}", "", "hello world", {0, 0}},
        {"one two{C-LEFT}{S-END}{C-C}{HOME}{C-V}", "twoone two", "two", {3, 0}},
        {"abc{S-HOME}{RIGHT}", "abc", "", {3, 0}},
        {"abc{S-HOME}{LEFT}", "abc", "", {0, 0}},
        {"abcd{LEFT}{LEFT}{S-RIGHT}{S-DEL}", "abd", "c", {2, 0}},
        {"abcd{HOME}{S-RIGHT}{C-INS}{END}{S-INS}", "abcda", "a", {5, 0}},
        {"abc{S-LEFT}{DEL}", "ab", "", {2, 0}},
        {"abc{S-HOME}x", "x", "", {1, 0}},
    };
    // Each case starts from an empty clipboard and an empty edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Clipboard()->Clear();
        form->edit->Clear();
        Keys(c.Keys);
        EXPECT_EQ(form->edit->Text(), c.Text);
        EXPECT_EQ(Clipboard()->AsText(), c.Clipboard);
        EXPECT_EQ(Sel(), c.Selection);
    }
}

TEST_F(EditSelectionTest, ClipboardMessagesAndWhatForbidsThem) {
    form->edit->SetText("secret");
    // A start of 0 with an end of -1 selects the whole text.
    Send(EM_SETSEL, 0, -1);
    Send(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "secret");
    // 2..4 is "cr"; cutting it leaves "seet", and pasting it at 4 gives "seetcr".
    Send(EM_SETSEL, 2, 4);
    Send(WM_CUT);
    EXPECT_EQ(form->edit->Text(), "seet");
    EXPECT_EQ(Clipboard()->AsText(), "cr");
    Send(EM_SETSEL, 4, 4);
    Send(WM_PASTE);
    EXPECT_EQ(form->edit->Text(), "seetcr");
    // WM_CLEAR removes "see" without touching the clipboard, which still holds "cr".
    Send(EM_SETSEL, 0, 3);
    Send(WM_CLEAR);
    EXPECT_EQ(form->edit->Text(), "tcr");

    // A password never reaches the clipboard; a read-only edit copies but takes nothing.
    form->edit->SetPasswordChar(U'*');
    Send(EM_SETSEL, 0, -1);
    Send(WM_COPY);
    Send(WM_CUT);
    // The clipboard still holds "cr" from the earlier cut and the text is unchanged, so neither
    // the copy nor the cut of a password took effect.
    EXPECT_EQ(Clipboard()->AsText(), "cr");
    EXPECT_EQ(form->edit->Text(), "tcr");
    form->edit->SetPasswordChar(0);
    // While the edit is read-only, cut, paste, typing, Backspace and Delete all leave "tcr", yet
    // copy still fills the clipboard.
    form->edit->ReadOnly = true;
    Send(WM_CUT);
    Send(WM_PASTE);
    Keys("x{BS}{DEL}");
    EXPECT_EQ(form->edit->Text(), "tcr");
    Send(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "tcr");
}

TEST_F(EditSelectionTest, PastingKeepsToMaxLengthAndToTheMask) {
    Clipboard()->SetAsText("123456789");
    form->edit->SetMaxLength(5);
    form->edit->SetText("ab");
    form->edit->SetSelStart(1);
    // With the caret at 1, "ab" leaves room for three of the nine digits: "a123b". A second paste
    // finds no room and changes nothing.
    Send(WM_PASTE);
    EXPECT_EQ(form->edit->Text(), "a123b");
    Send(WM_PASTE);
    EXPECT_EQ(form->edit->Text(), "a123b");

    form->edit->SetMaxLength(0);
    // EditText shows each blank as '_'. Pasting "12a45" stops at 'a', which does not fit a digit
    // place, so only "12" goes in; "3-45" then fills the rest.
    form->edit->SetEditMask("000-00;0;_");
    form->edit->SetText("");
    Clipboard()->SetAsText("12a45");
    form->edit->SetSelStart(0);
    Send(WM_PASTE);
    EXPECT_EQ(form->edit->EditText(), "12_-__");
    Clipboard()->SetAsText("3-45");
    Send(WM_PASTE);
    EXPECT_EQ(form->edit->EditText(), "123-45");
}

// MaxLength counts characters or UTF-8 bytes; what does not fit whole stays out, so a letter of two
// bytes never goes in by half, and a selection typed over gives back its own room.
TEST_F(EditSelectionTest, MaxLengthCountsCharactersOrUtf8Bytes) {
    constexpr auto kChars = TEditLengthUnit::Chars;
    constexpr auto kBytes = TEditLengthUnit::Bytes;
    struct Case {
        TEditLengthUnit Unit;
        int MaxLength;
        const char* Start;
        const char* Keys;       // typed after the caret went to the end
        const char* Clipboard;  // then pasted, when given
        const char* Text;
    };
    // Cyrillic letters take two bytes in UTF-8 and '€' takes three. At 5 bytes, "аб" is 4 and a
    // third letter would make 6, so it stays out; "a"+"бв" is exactly 5; at 6, "aбв" is 5 and "г"
    // would make 7.
    const Case cases[] = {
        {kChars, 5, "", "абвгдеж", nullptr, "абвгд"},
        {kBytes, 5, "", "абвгдеж", nullptr, "аб"},
        {kBytes, 5, "a", "бвгд", nullptr, "aбв"},
        {kBytes, 6, "", "aбвгд", nullptr, "aбв"},
        {kBytes, 5, "", "", "абвгд", "аб"},
        {kBytes, 5, "ab", "", "€€", "ab€"},
        {kBytes, 4, "аб", "x", nullptr, "аб"},
        {kBytes, 4, "аб", "{S-LEFT}xy", nullptr, "аxy"},
        {kBytes, 4, "аб", "{S-LEFT}xyz", nullptr, "аxy"},
        {kBytes, 4, "абв", "{BS}{BS}x", nullptr, "аx"},
        {kChars, 4, "аб", "{S-LEFT}xyz", nullptr, "аxyz"},
        {kBytes, 0, "", "абвгдеж", nullptr, "абвгдеж"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Start) + " + " + c.Keys + " + " + (c.Clipboard ? c.Clipboard : ""));
        // The limit is lifted before SetText so a start text longer than the previous case's limit
        // goes in whole; the new limit is set only afterwards.
        form->edit->SetMaxLength(0);
        form->edit->SetText(c.Start);
        form->edit->SetMaxLength(c.MaxLength, c.Unit);
        Keys(std::string("{END}") + c.Keys);
        if (c.Clipboard != nullptr) {
            Clipboard()->SetAsText(c.Clipboard);
            Keys("{C-V}");
        }
        EXPECT_EQ(form->edit->Text(), c.Text);
    }
}

// A paste takes the clipboard's first line into an edit of one line, and a text without the line
// breaks at its end into one of many lines; a trailing CR or LF never goes in.
TEST_F(EditSelectionTest, APasteTakesTheFirstLineIntoOneLine) {
    struct Case {
        const char* Clipboard;
        const char* OneLine;
        const char* Lines;
    };
    const Case cases[] = {
        {"310\n", "310", "310"},
        {"310\r\n", "310", "310"},
        {"310\r", "310", "310"},
        {"a\tb\nc\td\n", "a\tb", "a\tb\nc\td"},
        {"one\r\ntwo\r\n\r\n", "one", "one\r\ntwo"},
        {"\nlater", "", "\nlater"},
        {"\r\n", "", ""},
        {"plain", "plain", "plain"},
    };
    // The plain edit is made multi-line and remade, so its window is made again with the setting
    // in place.
    TEdit* lines = form->other;
    lines->SetMultiline(true);
    lines->RecreateWnd();
    // Each clipboard text is checked through TextToPaste and through three paste paths into the
    // one-line edit, then through a paste into the multi-line edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Clipboard);
        EXPECT_EQ(TextToPaste(c.Clipboard, false), c.OneLine);
        EXPECT_EQ(TextToPaste(c.Clipboard, true), c.Lines);
        Clipboard()->SetAsText(c.Clipboard);
        form->edit->SetText("");
        Keys("{C-V}");
        EXPECT_EQ(form->edit->Text(), c.OneLine) << "Ctrl+V";
        form->edit->SetText("");
        Keys("{S-INS}");
        EXPECT_EQ(form->edit->Text(), c.OneLine) << "Shift+Insert";
        form->edit->SetText("");
        Send(WM_PASTE);
        EXPECT_EQ(form->edit->Text(), c.OneLine) << "WM_PASTE";
        lines->SetText("");
        lines->PasteFromClipboard();
        EXPECT_EQ(lines->Text(), c.Lines) << "multi-line";
    }
}

TEST_F(EditSelectionTest, UndoTakesBackARunOfTypingAndUndoingAgainRedoes) {
    form->edit->SetText("start");
    // SetText leaves nothing to undo.
    EXPECT_FALSE(Send(EM_CANUNDO));
    Keys("{END} one");
    Keys("{S-HOME}{DEL}");
    EXPECT_EQ(form->edit->Text(), "");
    // The first undo takes back the deletion; the second undoes that undo, deleting again.
    Send(WM_UNDO);
    EXPECT_EQ(form->edit->Text(), "start one");
    Send(WM_UNDO);
    EXPECT_EQ(form->edit->Text(), "");
    form->edit->SetText("fresh");
    EXPECT_FALSE(form->edit->CanUndo());
    Keys("{END}12");
    // "12" typed in one run is taken back by a single Ctrl+Z; the next one brings it back.
    Keys("{C-Z}");
    EXPECT_EQ(form->edit->Text(), "fresh");
    Keys("{C-Z}");
    EXPECT_EQ(form->edit->Text(), "fresh12");

    // In a masked edit undo brings back the blanks and literals too.
    form->edit->SetEditMask("00-00;1;_");
    form->edit->SetText("");
    Keys("12");
    // Undo here leaves "1_-__", the blanks and the dash included.
    Send(EM_UNDO);
    EXPECT_EQ(form->edit->EditText(), "1_-__");
}

TEST_F(EditSelectionTest, SelectionMessages) {
    form->edit->SetText("0123456789");
    // Both outputs start at 99, so an output the edit did not write would show up.
    DWORD start = 99, end = 99;
    struct Case {
        WPARAM From;
        LPARAM To;
        DWORD Start;
        DWORD End;
    };
    // A reversed range is put in order; -1 as the end and 100 both end at the text's length of 10;
    // a start of -1 leaves the 0..0 selection set just before.
    const Case cases[] = {
        {2, 5, 2, 5}, {5, 2, 2, 5}, {3, -1, 3, 10}, {0, 100, 0, 10}, {static_cast<WPARAM>(-1), 0, 0, 0}};
    for (const Case& c : cases) {
        Send(EM_SETSEL, 0, 0);
        Send(EM_SETSEL, c.From, c.To);
        LRESULT packed = Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.Start) << c.From << ".." << c.To;
        EXPECT_EQ(end, c.End) << c.From << ".." << c.To;
        // The return packs the start in the low word and the end in the high word.
        EXPECT_EQ(packed, MakeLong(static_cast<int>(c.Start), static_cast<int>(c.End)));
    }
    // With no output pointers the packed return still reports the selection.
    EXPECT_EQ(Send(EM_GETSEL), MakeLong(0, 0));
    EXPECT_EQ(Send(WM_GETDLGCODE) & DLGC_HASSETSEL, DLGC_HASSETSEL);
    EXPECT_EQ(Send(EM_GETMARGINS), MakeLong(1, 1));
}

TEST_F(EditSelectionTest, TheMouseSelectsByDraggingAndWordsByDoubleClicking) {
    // Headless text: 8-point characters are 7 pixels wide; the text starts 3 pixels in.
    form->other->SetFocus();
    form->edit->SetText("alpha beta gamma");
    TPoint origin{form->edit->Left() + 3, form->edit->Top() + 10};
    // Column n is at 3 + 7n pixels from the edit's left; y 10 falls inside the 21-pixel height.
    auto at = [&](int column) { return TPoint{origin.X + column * 7, origin.Y}; };
    platform::ui::PostMouseDown(*form, mbLeft, {}, at(6));
    platform::ui::PostMouseMove(*form, {ssLeft}, at(10));
    platform::ui::PostMouseUp(*form, mbLeft, {}, at(10));
    ui.ProcessMessages();
    EXPECT_TRUE(form->edit->Focused());
    // Dragging from column 6 to 10 selects "beta": start 6, length 4.
    EXPECT_EQ(Sel(), std::make_pair(6, 4));
    // A Shift+press at column 2 moves the free end and keeps the anchor at 6, giving start 2,
    // length 4.
    platform::ui::PostMouseDown(*form, mbLeft, {ssShift}, at(2));
    platform::ui::PostMouseUp(*form, mbLeft, {}, at(2));
    ui.ProcessMessages();
    EXPECT_EQ(Sel(), std::make_pair(2, 4));
    // Time is moved on so the two clicks below are not paired with the earlier press; the pair
    // then counts as a double click on column 13, inside "gamma" (11..16).
    ui.Advance(1000);
    platform::ui::PostMouseDown(*form, mbLeft, {}, at(13));
    platform::ui::PostMouseUp(*form, mbLeft, {}, at(13));
    platform::ui::PostMouseDown(*form, mbLeft, {}, at(13));
    platform::ui::PostMouseUp(*form, mbLeft, {}, at(13));
    ui.ProcessMessages();
    EXPECT_EQ(form->edit->SelText(), "gamma");
}

TEST_F(EditSelectionTest, ALongLineScrollsToKeepTheCaretInView) {
    form->edit->SetWidth(60);
    ui.TypeText("abcdefghijklmnopqrstuvwxyz");
    TRect rect;
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // With a width of 60 the text rectangle runs from 3 to 57, room for 54 pixels, while 26
    // letters take 182.
    EXPECT_EQ(rect, Rect(3, 2, 57, form->edit->Height() - 2));
    auto x = [&](int index) {
        // The low word is read as a signed short, so a character scrolled off to the left gives a
        // negative x.
        return static_cast<int>(static_cast<short>(Send(EM_POSFROMCHAR, index) & 0xFFFF));
    };
    EXPECT_LT(x(0), rect.Left);
    EXPECT_GE(x(26), rect.Left);
    EXPECT_LT(x(26), rect.Right);
    Keys("{HOME}");
    EXPECT_EQ(x(0), rect.Left);
    // What is drawn starts scrolled too: the last letters are painted, the first are not.
    Keys("{END}");
    // The first repaint draws the view after End; the log is then cleared, so it holds only what
    // the second repaint draws.
    form->edit->Repaint();
    ui.System().TextLog().Drawn.clear();
    form->edit->Repaint();
    bool drawnFromLeft = false;
    for (const auto& d : ui.System().TextLog().Drawn)
        drawnFromLeft |= d.At.X >= form->edit->Left() + rect.Left && d.Text.rfind("abc", 0) == 0;
    EXPECT_FALSE(drawnFromLeft);
    // Deleting from the end brings the line back rather than scroll past its end.
    Keys("{END}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}");
    EXPECT_EQ(x(0), rect.Left);
}

// Each message reaches the edit: typed "0123", "12" selected, then the message. Multi-line, as
// only such an edit keeps to a formatting rectangle.
TEST_F(EditSelectionTest, MessagesChangeTheEditsStateAndText) {
    static const char replacement[] = "xy";
    static const TRect formatRect = Rect(4, 2, 150, 60);
    form->edit->SetMultiline(true);
    form->edit->SetBounds(10, 10, 200, 80);
    struct Case {
        const char* name;
        UINT msg;
        WPARAM w;
        LPARAM l;
        LRESULT result;
        // A predicate that checks on the edit whether the message took effect.
        std::function<bool(TMaskEdit&)> took;
    };
    const Case cases[] = {
        {"EM_SETMODIFY", EM_SETMODIFY, 0, 0, 0, [](TMaskEdit& e) { return !e.Modified(); }},
        {"EM_LIMITTEXT", EM_LIMITTEXT, 3, 0, 0, [](TMaskEdit& e) { return e.MaxLength() == 3; }},
        {"EM_SETPASSWORDCHAR", EM_SETPASSWORDCHAR, '*', 0, 0,
         [](TMaskEdit& e) { return e.PasswordChar() == U'*'; }},
        {"EM_SETREADONLY", EM_SETREADONLY, 1, 0, 1, [](TMaskEdit& e) { return e.ReadOnly; }},
        {"EM_EMPTYUNDOBUFFER", EM_EMPTYUNDOBUFFER, 0, 0, 0, [](TMaskEdit& e) { return !e.CanUndo(); }},
        {"EM_REPLACESEL", EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(replacement), 0,
         [](TMaskEdit& e) { return e.Text() == "0xy3" && e.CanUndo(); }},
        {"EM_SETRECT", EM_SETRECT, 0, reinterpret_cast<LPARAM>(&formatRect), 0,
         [](TMaskEdit& e) {
             TRect rect;
             SendMessage(e.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
             return rect == formatRect;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMaskEdit& edit = *form->edit;
        // Read-only, password and limit may be left from the previous case; any of them would
        // block or change the typing below.
        edit.ReadOnly = false;
        edit.SetPasswordChar(0);
        edit.SetMaxLength(0);
        edit.Clear();
        Keys("0123");
        Send(EM_SETSEL, 1, 3);
        // ASSERT stops the case early, so the EM_SETMODIFY and EM_EMPTYUNDOBUFFER checks always
        // start from true flags.
        ASSERT_TRUE(edit.Modified() && edit.CanUndo());
        EXPECT_EQ(Send(c.msg, c.w, c.l), c.result);
        EXPECT_TRUE(c.took(edit));
    }
}

TEST_F(EditSelectionTest, MultiLineTextHasLinesAndAFormattingRectangle) {
    form->edit->SetMultiline(true);
    form->edit->SetBounds(10, 10, 200, 80);
    form->edit->SetText("first\r\nsecond\r\n\r\nlast");
    EXPECT_EQ(Send(EM_GETLINECOUNT), 4);
    struct Case {
        int Char;
        int Line;
    };
    // Offsets: "first" 0..4, its CR LF 5..6, "second" 7..12, CR LF 13..14, the empty line's CR LF
    // 15..16, "last" from 17. A break belongs to the line it ends, and 100, past the end, gives
    // the last line.
    for (Case c : {Case{0, 0}, Case{5, 0}, Case{7, 1}, Case{13, 1}, Case{15, 2}, Case{17, 3}, Case{100, 3}})
        EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(c.Char)), c.Line) << c.Char;
    TRect wanted = Rect(20, 5, 150, 70);
    Send(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&wanted));
    TRect rect;
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, wanted);
    // Lines start at the rectangle's left edge, one line height apart, from its top.
    LRESULT first = Send(EM_POSFROMCHAR, 7);
    LRESULT second = Send(EM_POSFROMCHAR, 17);
    EXPECT_EQ(first & 0xFFFF, 20);
    EXPECT_EQ(first >> 16, 5 + 13);
    EXPECT_EQ(second >> 16, 5 + 3 * 13);
    form->edit->SetSelStart(9);
    Keys("{DOWN}");
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 2);
    Keys("{DOWN}{END}{ENTER}x");
    EXPECT_EQ(form->edit->Text(), "first\r\nsecond\r\n\r\nlast\r\nx");
    // Backspace takes a line break whole.
    Keys("{BS}{BS}");
    EXPECT_EQ(form->edit->Text(), "first\r\nsecond\r\n\r\nlast");
}

TEST_F(EditSelectionTest, FlagsCaseAndPassword) {
    Keys("ab");
    EXPECT_TRUE(form->edit->Modified());
    EXPECT_EQ(Send(EM_GETMODIFY), 1);
    // SetText clears Modified.
    form->edit->SetText("x");
    EXPECT_FALSE(form->edit->Modified());
    // Upper case converts the text already there and each typed letter, Cyrillic ones included.
    form->edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(form->edit->Text(), "X");
    Keys("{END}жy");
    EXPECT_EQ(form->edit->Text(), "XЖY");
    form->edit->SetCharCase(ecLowerCase);
    EXPECT_EQ(form->edit->Text(), "xжy");
    // In lower case, text set in code is converted too.
    form->edit->SetText("MiXeD");
    EXPECT_EQ(form->edit->Text(), "mixed");

    form->edit->SetCharCase(ecNormal);
    form->edit->SetPasswordChar(U'*');
    form->edit->SetText("pw");
    ui.System().TextLog().Drawn.clear();
    form->edit->Repaint();
    // No drawn string contains the password.
    for (const auto& d : ui.System().TextLog().Drawn) EXPECT_EQ(d.Text.find("pw"), std::string::npos);
}

TEST_F(EditSelectionTest, AutoSizeFitsTheHeightToTheFont) {
    form->other->Font()->SetSize(20);
    // 27 * 6 / 5 is 162 / 5 = 32 in integer division, so the height is 40.
    EXPECT_EQ(form->other->Height(), 27 * 6 / 5 + 8);
    form->other->SetAutoSize(false);
    form->other->Font()->SetSize(8);
    // With AutoSize off, a smaller font leaves the height at 40.
    EXPECT_EQ(form->other->Height(), 27 * 6 / 5 + 8);
}

}  // namespace
