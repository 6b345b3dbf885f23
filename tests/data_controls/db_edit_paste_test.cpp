// The data-aware edit takes no more than its text field stores, counted as the field counts it
// (characters or UTF-8 bytes), and a paste: the clipboard's first line, kept on the first try while
// the record is browsing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/string_fields.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit_messages.h"
#include "platform/ui/virtual_keys.h"
#include "tests/data_controls/db_edit_test_support.h"

namespace {

using TSizeUnit = TStringField::TSizeUnit;

struct DBEditPasteForm : DBEditForm {
    TStringField& Name() { return dynamic_cast<TStringField&>(*ds.FieldByName("NAME")); }
    // The edit bound to NAME anew, so that it takes the field's limit as the field counts it now.
    void BindName(TSizeUnit unit) {
        edit->SetDataSource(nullptr);
        edit->SetMaxLength(0);
        Name().SetSizeUnit(unit);
        Bind("NAME");
    }
    // A key with the text the window system gives it (Ctrl+V gives the control code 22).
    void PressWithText(WORD key, TShiftState shift, const std::string& text) {
        ui.KeyDown(key, shift, text);
        ui.KeyUp(key, shift);
        ui.ProcessMessages();
    }
    // Tab writes the field; the post stores it.
    std::string Posted() {
        Press(VK_TAB);
        ds.Post();
        return Stored(0, kName);
    }
};

TEST_F(DBEditPasteForm, TypingAndPastingStopWhereTheFieldIsFull) {
    ds.Open();
    struct Case {
        TSizeUnit Unit;
        const char* Typed;
        const char* Pasted;
        const char* Shown;
    };
    // NAME holds 20: ten Cyrillic letters as bytes, twenty as characters.
    const Case cases[] = {
        {TSizeUnit::Bytes, "Иванова Анна", nullptr, "Иванова Ан"},
        {TSizeUnit::Bytes, "Ivanova Анна Петровна", nullptr, "Ivanova Анна П"},
        {TSizeUnit::Bytes, nullptr, "Иванова Анна Петровна", "Иванова Ан"},
        {TSizeUnit::Chars, "Иванова Анна Петровна", nullptr, "Иванова Анна Петровн"},
        {TSizeUnit::Chars, nullptr, "Иванова Анна Петровна\n", "Иванова Анна Петровн"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Typed ? c.Typed : c.Pasted) +
                     (c.Unit == TSizeUnit::Bytes ? " bytes" : " chars"));
        BindName(c.Unit);
        Focus();
        if (c.Typed != nullptr) {
            Type(c.Typed);
        } else {
            Clipboard()->SetAsText(c.Pasted);
            PressWithText('V', {ssCtrl}, "\x16");
        }
        EXPECT_EQ(edit->Text(), c.Shown);
        EXPECT_EQ(Posted(), c.Shown) << "what is stored is what was shown";
    }
}

// A cell copied from a spreadsheet is its text and a line feed: the edit takes the text, on the
// first paste into the browsing record, by the keys and by the message a menu's Paste sends.
TEST_F(DBEditPasteForm, TheFirstPasteIntoABrowsingRecordIsKeptWithoutItsLineBreak) {
    struct Way {
        const char* Name;
        std::function<void(DBEditPasteForm&)> Paste;
    };
    const Way ways[] = {
        {"Ctrl+V", [](DBEditPasteForm& t) { t.PressWithText('V', {ssCtrl}, "\x16"); }},
        {"Shift+Insert", [](DBEditPasteForm& t) { t.Press(VK_INSERT, {ssShift}); }},
        {"WM_PASTE", [](DBEditPasteForm& t) { t.edit->Perform(WM_PASTE); }},
    };
    Bind("NAME");
    for (const Way& way : ways) {
        for (const char* clipboard : {"310\n", "310\r\n", "310\n311\n"}) {
            SCOPED_TRACE(std::string(way.Name) + " " + clipboard);
            ASSERT_EQ(ds.State(), dsBrowse);
            Focus();
            Clipboard()->SetAsText(clipboard);
            way.Paste(*this);
            EXPECT_EQ(edit->Text(), "310");
            EXPECT_EQ(Posted(), "310");
            ds.Edit();
            Name().SetAsString("Ivanov");
            ds.Post();
        }
    }
}

}  // namespace
