/*
 * Runs the lookup grid fixture through table cases and single tests. Each choice case gets a fresh
 * fixture, runs its steps, then compares the key, whether the special row is chosen, the search
 * text and the chosen entry's text. Other tests cover case-insensitive Cyrillic search, arrow keys
 * scrolling instead of stepping when the horizontal bar shows, how the list field follows index,
 * text and column moves, the error for an unknown list field, and special-row cells moving with
 * their columns.
 */
#include <functional>

#include "data_grid/grid_scroll_bar.h"
#include "tests/data_grid/lookup_grid_fixture.h"

namespace lookup_grid_test {
namespace {

// What the grid shows after a case: the key, whether the special row stands for it, the running
// search text and the chosen entry's text.
struct ChoiceCase {
    const char* name;
    std::function<void(LookupGridFixture&)> run;
    Variant key;
    bool specSelected;
    std::string search;
    std::string selectedText;
};

// The case table is built once, on the first call, and reused afterwards.
const std::vector<ChoiceCase>& ChoiceCases() {
    static const std::vector<ChoiceCase> cases = {
        {"a key equal to the special row's value selects it",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.grid->SetKeyValue(3);
             f.grid->SetKeyValue(Variant::Null());
         },
         Variant::Null(), true, "", "(нет)"},
        {"a key missing from the list shows the special row while ShowIfNotInKeyList is on",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.grid->SetKeyValue(99);
         },
         99, true, "", "(нет)"},
        {"a key missing from the list leaves the special row off and the list at its start",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.grid->SpecRow()->SetShowIfNotInKeyList(false);
             // Last moves the list away first, so the check below shows that an unmatched key
             // brings the list back to record 1.
             f.people.Last();
             f.grid->SetKeyValue(99);
             EXPECT_EQ(f.CurrentId(), 1);
         },
         99, false, "", "Alpha"},
        {"a key of several values for one key field is never located",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.grid->SetKeyValue(VarArrayOf({Variant(3), Variant(4)}));
         },
         VarArrayOf({Variant(3), Variant(4)}), true, "", "(нет)"},
        {"typing a then b within two seconds searches a then ab",
         [](LookupGridFixture& f) {
             // "a" matches Alpha, ID 1. After 1900 ms, still under two seconds, "B" extends the
             // search to "aB", which matches Abc without regard to case.
             f.Type("a");
             EXPECT_EQ(f.grid->KeyValue(), Variant(1));
             f.ui.Advance(1900);
             f.Type("B");
         },
         2, false, "aB", "Abc"},
        {"a pause over two seconds starts a fresh search",
         [](LookupGridFixture& f) {
             f.Type("a");
             // After 2100 ms the search restarts, and "b" alone finds Bravo, ID 3.
             f.ui.Advance(2100);
             f.Type("b");
         },
         3, false, "b", "Bravo"},
        {"a text not in the list keeps the search text and the key",
         [](LookupGridFixture& f) { f.Type("bq"); }, 3, false, "b", "Bravo"},
        {"Backspace empties the search text", [](LookupGridFixture& f) { f.Type("bra\b"); }, 3, false, "",
         "Bravo"},
        {"the 33rd character of a search is ignored",
         [](LookupGridFixture& f) {
             // Thirty-two x's match the long name, ID 6. The search text is already at its cap, so
             // a further x neither grows it nor moves the choice.
             f.Type(std::string(32, 'x'));
             EXPECT_EQ(f.grid->SearchText().size(), 32u);
             f.Type("x");
         },
         6, false, std::string(32, 'x'), LongName},
        {"Up at the start of the list selects the special row",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.grid->SetKeyValue(1);
             // Key 1 is the first record. Up from there goes to the special row, and the key
             // becomes Null.
             f.people.First();
             f.Press(VK_UP);
         },
         Variant::Null(), true, "", "(нет)"},
        {"Down from the special row chooses the first record",
         [](LookupGridFixture& f) {
             f.ShowSpecRow();
             f.Press(VK_DOWN);
         },
         1, false, "", "Alpha"},
        {"Down and Up step through the list and end the search",
         [](LookupGridFixture& f) {
             // "b" finds Bravo, ID 3. Down goes to 4 and then 5, Up back to 4, and moving clears
             // the search text.
             f.Type("b");
             f.Press(VK_DOWN);
             f.Press(VK_DOWN);
             f.Press(VK_UP);
         },
         4, false, "", "Борис"},
        {"Left and Right step while the horizontal bar is hidden",
         [](LookupGridFixture& f) {
             f.grid->SetKeyValue(3);
             // With no horizontal bar, Left steps from 3 to 2 and Right twice steps on to 4.
             f.Press(VK_LEFT);
             EXPECT_EQ(f.grid->KeyValue(), Variant(2));
             f.Press(VK_RIGHT);
             f.Press(VK_RIGHT);
         },
         4, false, "", "Борис"},
        {"Home and End choose the first and the last record",
         [](LookupGridFixture& f) {
             f.grid->SetKeyValue(3);
             f.Press(VK_END);
             EXPECT_EQ(f.grid->KeyValue(), Variant(6));
             f.Press(VK_HOME);
         },
         1, false, "", "Alpha"},
    };
    return cases;
}

TEST(LookupGrid, ChoosesKeysByValueTypingAndMoveKeys) {
    for (const ChoiceCase& c : ChoiceCases()) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps the key, the search text and the special row from carrying
        // over.
        LookupGridFixture f;
        c.run(f);
        EXPECT_EQ(f.grid->KeyValue(), c.key);
        EXPECT_EQ(f.grid->SpecRowSelected(), c.specSelected);
        EXPECT_EQ(f.grid->SearchText(), c.search);
        EXPECT_EQ(f.grid->SelectedText(), c.selectedText);
    }
}

TEST(LookupGrid, SearchIgnoresLetterCaseOfCyrillicText) {
    LookupGridFixture f;
    // Upper-case "БОР" finds Борис, ID 4. After 2500 ms a fresh "борщ" finds ID 5.
    f.Type("БОР");
    EXPECT_EQ(f.grid->KeyValue(), Variant(4));
    f.ui.Advance(2500);
    f.Type("борщ");
    EXPECT_EQ(f.grid->KeyValue(), Variant(5));
    EXPECT_EQ(f.grid->SelectedText(), "борщ");
}

TEST(LookupGrid, LeftAndRightScrollWhileTheHorizontalBarShows) {
    LookupGridFixture f;
    // At 60 pixels wide the columns no longer fit, so the horizontal bar shows. Left and Right
    // then scroll and leave key 3 in place.
    f.grid->SetBounds(0, 0, 60, 200);
    f.ui.ProcessMessages();
    ASSERT_TRUE(f.grid->HorzScrollBar()->IsShown());
    f.grid->SetKeyValue(3);
    f.Press(VK_LEFT);
    f.Press(VK_RIGHT);
    f.Press(VK_RIGHT);
    EXPECT_EQ(f.grid->KeyValue(), Variant(3));
}

// The list field and the list fields after a change of ListField or of the columns.
struct ListFieldCase {
    const char* name;
    std::function<void(LookupGridFixture&)> run;
    std::vector<std::string> listFields;
    std::string listField;
};

// Each case starts from a fresh fixture with NAME;CITY and checks the list fields in order, the
// field chosen as list field, and that the automatic columns match the list fields.
TEST(LookupGrid, ListFieldFollowsIndexTextAndColumnMoves) {
    const std::vector<ListFieldCase> cases = {
        {"the list field is the one at the list-field index",
         [](LookupGridFixture& f) {
             // The index is set before the text, so index 1 of "CITY;NAME" picks NAME.
             f.grid->SetListFieldIndex(1);
             f.grid->SetListField("CITY;NAME");
         },
         {"CITY", "NAME"},
         "NAME"},
        {"an index outside the list fields takes the first",
         [](LookupGridFixture& f) {
             // Index 5 is beyond two list fields, so the first one, CITY, is taken.
             f.grid->SetListFieldIndex(5);
             f.grid->SetListField("CITY;NAME");
         },
         {"CITY", "NAME"},
         "CITY"},
        {"an empty ListField shows the key fields",
         [](LookupGridFixture& f) { f.grid->SetListField(""); },
         {"ID"},
         "ID"},
        {"moving the list field's column keeps its field",
         [](LookupGridFixture& f) {
             // After "NAME;CITY" index 1 points at CITY. Moving that column to the front rewrites
             // the text to "CITY;NAME" and moves the index to 0, so CITY stays the list field.
             f.grid->SetListFieldIndex(1);
             f.grid->SetListField("CITY;NAME");
             f.grid->SetListField("NAME;CITY");
             f.Columns().ColumnAt(1)->SetIndex(0);
             EXPECT_EQ(f.grid->ListField(), "CITY;NAME");
             EXPECT_EQ(f.grid->ListFieldIndex(), 0);
         },
         {"CITY", "NAME"},
         "CITY"},
        {"moving another column before it keeps the list field",
         [](LookupGridFixture& f) {
             // NAME is at index 0. Moving the ID column to the front shifts NAME to index 1, and
             // NAME stays the list field.
             f.grid->SetListField("NAME;CITY;ID");
             f.Columns().ColumnAt(2)->SetIndex(0);
             EXPECT_EQ(f.grid->ListFieldIndex(), 1);
         },
         {"ID", "NAME", "CITY"},
         "NAME"},
    };
    for (const ListFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        LookupGridFixture f;
        c.run(f);
        std::vector<std::string> names;
        for (TField* field : f.grid->ListFields()) names.push_back(field->FieldName);
        EXPECT_EQ(names, c.listFields);
        ASSERT_NE(f.grid->ListFieldObject(), nullptr);
        EXPECT_EQ(f.grid->ListFieldObject()->FieldName, c.listField);
        std::vector<std::string> columns;
        for (int i = 0; i < f.Columns().Count(); ++i) columns.push_back(f.Columns().ColumnAt(i)->FieldName());
        EXPECT_EQ(columns, c.listFields) << "the automatic columns are the list fields";
    }
}

TEST(LookupGrid, MissingListFieldLeavesTheListInactive) {
    LookupGridFixture f;
    try {
        // The error names the whole ListField text, not just the unknown field. The list is left
        // inactive, with no records and a key that cannot be changed.
        f.grid->SetListField("NAME;NOPE");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'NAME;NOPE' not found");
    }
    EXPECT_FALSE(f.grid->ListActive());
    EXPECT_EQ(f.grid->RecordCount(), 0);
    EXPECT_FALSE(f.grid->CanModifyKey());
}

TEST(LookupGrid, SpecialRowMovesItsCellsWithTheColumns) {
    LookupGridFixture f;
    // The special row's cells follow their columns. Moving CITY to the front turns the cells text
    // into "город;нет", and the NAME column's own cell keeps "нет".
    f.ShowSpecRow("нет;город");
    auto* name = static_cast<TDBLookupGridColumnEh*>(f.Columns().ColumnAt(0));
    f.Columns().ColumnAt(1)->SetIndex(0);
    EXPECT_EQ(f.grid->SpecRow()->CellsText(), "город;нет");
    EXPECT_EQ(name->SpecCell()->Text(), "нет");
    // Once the NAME column's cell has a text of its own, a later SetCellsText on the row leaves it
    // as it is.
    name->SpecCell()->SetText("ничего");
    f.grid->SpecRow()->SetCellsText("a;b");
    EXPECT_EQ(name->SpecCell()->Text(), "ничего") << "an own text stays";
}

}  // namespace
}  // namespace lookup_grid_test
