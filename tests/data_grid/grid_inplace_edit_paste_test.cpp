// The grid editor in a plain text cell, typed into and pasted into through the headless host: it
// takes no more than the field stores, counted as the field counts it; a paste takes the clipboard's
// first line (a wrapped cell: the text without its trailing line breaks); and the first paste into
// a browsing record is kept, whichever way it comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data_grid/grid_inplace_edit.h"
#include "platform/db/string_fields.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit_messages.h"
#include "tests/data_grid/headless_grid_form.h"
#include "tests/support/add_field.h"
#include "tests/support/memory_dataset.h"

namespace {

using TSizeUnit = TStringField::TSizeUnit;

// Two visits with a note of at most ten (bytes or characters).
struct NoteGrid : ::testing::Test, HeadlessGridForm {
    TMemoryDataSet visits;
    TStringField* note = nullptr;

    NoteGrid() {
        visits.SetColumns({"ROOM", "NOTE"});
        visits.SetColumnType(0, ftString, 10);
        visits.SetColumnType(1, ftString, 10);
        visits.AddRow({"101", "first"});
        visits.AddRow({"205", "second"});
        AddField<TStringField>(visits, "ROOM", fkData, 10);
        note = AddField<TStringField>(visits, "NOTE", fkData, 10);
        visits.Open();
        CreateForm(500, 300);
        PlaceGrid({0, 0, 480, 200});
        auto* source = NewComponent<TDataSource>(form);
        source->SetDataSet(&visits);
        for (const char* name : {"ROOM", "NOTE"}) Columns().Add()->SetFieldName(name);
        ShowGrid(source);
    }
    ~NoteGrid() override {
        grid->SetDataSource(nullptr);
        visits.BeforeDestruction();
    }

    TDBGridInplaceEdit* Editor() const { return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor()); }
    // The first visit's note cell, its editor open with the whole text selected; the record browsing.
    TDBGridInplaceEdit* OpenNote() {
        visits.First();
        grid->SetCol(2);
        Press(VK_F2);
        Editor()->SelectAll();
        return Editor();
    }
    // A key with the text the window system gives it (Ctrl+V gives the control code 22).
    void PressWithText(WORD key, TShiftState shift, const std::string& text) {
        ui.KeyDown(key, shift, text);
        ui.KeyUp(key, shift);
        ui.ProcessMessages();
    }
    // Leaves the row, which posts the edited cell.
    std::string Posted() {
        Press(VK_DOWN);
        EXPECT_EQ(visits.State(), dsBrowse);
        visits.First();
        return VarToStr(visits.StoredRow(0)[1]);
    }
};

TEST_F(NoteGrid, TypingAndPastingStopWhereTheNoteIsFullAsTheFieldCountsIt) {
    struct Case {
        TSizeUnit Unit;
        const char* Typed;
        const char* Pasted;
        const char* Shown;
    };
    const Case cases[] = {
        {TSizeUnit::Bytes, "Жалобы на боль", nullptr, "Жалоб"},
        {TSizeUnit::Bytes, "ok Жалобы", nullptr, "ok Жал"},
        {TSizeUnit::Bytes, nullptr, "Жалобы на боль", "Жалоб"},
        {TSizeUnit::Chars, "Жалобы на боль", nullptr, "Жалобы на "},
        {TSizeUnit::Chars, nullptr, "Жалобы на боль", "Жалобы на "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Typed ? c.Typed : c.Pasted) +
                     (c.Unit == TSizeUnit::Bytes ? " bytes" : " chars"));
        note->SetSizeUnit(c.Unit);
        OpenNote();
        if (c.Typed != nullptr) {
            Type(c.Typed);
        } else {
            Clipboard()->SetAsText(c.Pasted);
            PressWithText('V', {ssCtrl}, "\x16");
        }
        EXPECT_EQ(Editor()->Text(), c.Shown);
        EXPECT_EQ(Posted(), c.Shown) << "what is stored is what was shown";
    }
}

// A cell copied from a spreadsheet is its text and a line feed: the cell takes the text. The first
// paste puts the browsing record into edit and is kept, by the keys and by the message a menu's
// Paste sends.
TEST_F(NoteGrid, TheFirstPasteIntoABrowsingRecordIsKeptWithoutItsLineBreak) {
    struct Way {
        const char* Name;
        std::function<void(NoteGrid&)> Paste;
    };
    const Way ways[] = {
        {"Ctrl+V", [](NoteGrid& t) { t.PressWithText('V', {ssCtrl}, "\x16"); }},
        {"Shift+Insert", [](NoteGrid& t) { t.Press(VK_INSERT, {ssShift}); }},
        {"WM_PASTE", [](NoteGrid& t) { t.Editor()->Perform(WM_PASTE); }},
    };
    for (const Way& way : ways) {
        for (const char* clipboard : {"310\n", "310\r\n", "310\n311\n312\n"}) {
            SCOPED_TRACE(std::string(way.Name) + " " + clipboard);
            OpenNote();
            ASSERT_EQ(visits.State(), dsBrowse);
            Clipboard()->SetAsText(clipboard);
            way.Paste(*this);
            EXPECT_EQ(Editor()->Text(), "310");
            EXPECT_EQ(Posted(), "310");
            visits.First();
            visits.Edit();
            note->SetAsString("first");
            visits.Post();
        }
    }
}

// A cut, a Delete or a Backspace in a browsing record puts it into edit before the text changes:
// going into edit loads the cell afresh, which would bring the removed text back. The cut text is
// on the clipboard, and the record stores what the cell shows.
TEST_F(NoteGrid, TheFirstCutOrDeleteInABrowsingRecordIsKept) {
    struct Way {
        const char* Name;
        std::function<void(NoteGrid&)> Remove;
        const char* Clipboard;  // what the cut leaves there
    };
    const Way ways[] = {
        {"Ctrl+X", [](NoteGrid& t) { t.PressWithText('X', {ssCtrl}, "\x18"); }, "ir"},
        {"Shift+Delete", [](NoteGrid& t) { t.Press(VK_DELETE, {ssShift}); }, "ir"},
        {"WM_CUT", [](NoteGrid& t) { t.Editor()->Perform(WM_CUT); }, "ir"},
        {"WM_CLEAR", [](NoteGrid& t) { t.Editor()->Perform(WM_CLEAR); }, "untouched"},
        {"Delete", [](NoteGrid& t) { t.Press(VK_DELETE); }, "untouched"},
        {"Backspace", [](NoteGrid& t) { t.PressWithText(VK_BACK, {}, "\b"); }, "untouched"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        OpenNote();
        Editor()->SetSelStart(1);
        Editor()->SetSelLength(2);
        ASSERT_EQ(visits.State(), dsBrowse);
        Clipboard()->SetAsText("untouched");
        way.Remove(*this);
        EXPECT_EQ(Editor()->Text(), "fst");
        EXPECT_EQ(Clipboard()->AsText(), way.Clipboard);
        EXPECT_EQ(Posted(), "fst");
        visits.First();
        visits.Edit();
        note->SetAsString("first");
        visits.Post();
    }
}

// A cell that wraps its text keeps the lines of a paste, but not the line break at its end.
TEST_F(NoteGrid, AWrappedCellKeepsThePastedLinesButNotTheTrailingBreak) {
    grid->SetRowHeight(60);
    Column(1)->SetWordWrap(true);
    OpenNote();
    ASSERT_TRUE(Editor()->WordWrap());
    Clipboard()->SetAsText("a\r\nb\r\n");
    PressWithText('V', {ssCtrl}, "\x16");
    EXPECT_EQ(Editor()->Text(), "a\r\nb");
    EXPECT_EQ(grid->EditText(), "a\r\nb");
    EXPECT_EQ(visits.State(), dsEdit);
}

}  // namespace
