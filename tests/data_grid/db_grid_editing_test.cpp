// The road of a typed cell: typing opens the editor, Enter, a column move and leaving the grid
// write its text to the field, a row move posts it, Esc gives it back, a refused write keeps the
// focus, and every read-only rule leaves the dataset untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/blob_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/database_error.h"
#include "tests/data_grid/db_grid_keys_fixture.h"
#include "tests/support/add_field.h"

using namespace grid_keys_test;

namespace {

// An editor whose cell parameters made it read-only or not, as the grid's own editor tells.
class ParamsEditor : public TInplaceEdit, public IGridCellEditorEh {
  public:
    using TInplaceEdit::TInplaceEdit;
    // Hands the grid the stored readOnly flag through ReadOnly and returns true on every call, so
    // the parameters always give an answer; the test further down shows that a false answer still
    // cannot open a cell the grid itself refuses.
    bool CellParamsReadOnly(bool& ReadOnly) const override {
        ReadOnly = readOnly;
        return true;
    }
    // Starts true, but ParamsGrid::CreateEditor overwrites it from the grid's paramsReadOnly as it
    // makes the editor.
    bool readOnly = true;
};

// A grid whose in-place editor is a ParamsEditor, so a test can choose what the cell parameters
// say without touching the grid's own read-only rules.
class ParamsGrid : public TCustomDBGridEh {
  public:
    using TCustomDBGridEh::TCustomDBGridEh;
    // Read only when the editor is created, so it must be set before the grid is shown and typed
    // into; a later change does not reach an editor already made.
    bool paramsReadOnly = true;

  protected:
    // Copies paramsReadOnly into the new editor once, at creation; the grid is passed as the
    // component's owner.
    TInplaceEdit* CreateEditor() override {
        auto* editor = NewComponent<ParamsEditor>(this);
        editor->readOnly = paramsReadOnly;
        return editor;
    }
};

// GoTo(2) lands on the record that StoredName(1) reads back as "bravo"; typing must open the
// editor and put both the dataset and the link in their edited state.
TEST(GridEditing, TypingOpensTheEditorAndPutsTheDatasetInEdit) {
    KeyedGrid g;
    g.GoTo(2);
    g.Type("Xy");
    ASSERT_TRUE(g.EditorShown());
    EXPECT_EQ(g.EditorText(), "Xy");
    EXPECT_EQ(g.ds.State(), dsEdit);
    EXPECT_TRUE(g.grid->DataLink()->Modified());
    EXPECT_EQ(g.grid->EditText(), "Xy");
}

TEST(GridEditing, EnterAColumnMoveOrLeavingTheGridWritesTheTextToTheField) {
    struct Case {
        const char* what;
        bool alwaysShowEditor;
        std::function<void(KeyedGrid&)> leave;
    };
    // Only the Right case turns on gdoAlwaysShowEditorEh, because an arrow key has to pass the end
    // of an editor's text to leave the cell; the other cases leave the cell without that option.
    const std::vector<Case> cases = {
        {"Enter", false, [](KeyedGrid& g) { g.Press(VK_RETURN); }},
        {"Right at the end of the text", true, [](KeyedGrid& g) { g.Press(VK_RIGHT); }},
        {"Tab", false, [](KeyedGrid& g) { g.Press(VK_TAB); }},
        {"column chosen by index", false, [](KeyedGrid& g) { g.grid->SelectColumnByIndex(2); }},
        {"focus elsewhere", false,
         [](KeyedGrid& g) {
             g.other->SetFocus();
             g.ui.ProcessMessages();
         }},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so text written in one case cannot show up in the next.
        KeyedGrid g;
        if (c.alwaysShowEditor)
            g.grid->SetOptions(g.grid->Options() + TDBGridEhOptions{gdoAlwaysShowEditorEh});
        g.GoTo(2);
        g.Type("Zed");
        c.leave(g);
        // The field holds "Zed" while the stored row still reads "bravo", so writing the text and
        // posting the record are separate steps.
        EXPECT_EQ(g.Name(), "Zed") << c.what;
        EXPECT_EQ(g.ds.State(), dsEdit) << c.what << ": written, not yet posted";
        EXPECT_EQ(g.StoredName(1), "bravo") << c.what;
    }
}

TEST(GridEditing, ARowMovePostsTheTypedText) {
    // Moving to either neighbouring row posts the record, so the stored row reads "Zed" in both
    // directions.
    for (WORD key : {VK_DOWN, VK_UP}) {
        KeyedGrid g;
        g.GoTo(2);
        g.Type("Zed");
        g.Press(key);
        EXPECT_EQ(g.ds.State(), dsBrowse) << key;
        EXPECT_EQ(g.StoredName(1), "Zed") << key;
    }
}

// The program ending on a signal keeps the text typed into a cell and not yet left; an appended row
// nobody typed into is let go, and a browsing grid changes nothing.
TEST(GridEditing, EndingOnASignalPostsTheTextOfTheOpenCell) {
    struct Case {
        const char* what;
        std::function<void(KeyedGrid&)> before;
        std::string storedName;  // of the second row
        int rowsAfter;
    };
    // The appended case expects this same count afterwards, so a row appended with nothing typed
    // into it is dropped, not stored.
    const int rows = static_cast<int>(DefaultPeople.size());
    const std::vector<Case> cases = {
        {"typed", [](KeyedGrid& g) { g.Type("Zed"); }, "Zed", rows},
        {"browsing", [](KeyedGrid&) {}, "bravo", rows},
        {"appended, nothing typed", [](KeyedGrid& g) { g.ds.Append(); }, "bravo", rows},
    };
    for (const Case& c : cases) {
        KeyedGrid g;
        g.GoTo(2);
        c.before(g);
        // The grid is sent CM_POSTEDITS directly; every case must end in browse state with the
        // stored name as listed.
        g.grid->Perform(CM_POSTEDITS);
        EXPECT_EQ(g.ds.State(), dsBrowse) << c.what;
        EXPECT_EQ(g.StoredName(1), c.storedName) << c.what;
        EXPECT_EQ(g.ds.StoredRowCount(), c.rowsAfter) << c.what;
    }
}

// The main form closing first has the grid write the open cell's text to its field, the record left
// being edited for the program's close handler to post.
TEST(GridEditing, ClosingWritesTheTextOfTheOpenCellWithoutPosting) {
    KeyedGrid g;
    g.GoTo(2);
    g.Type("Zed");
    // CM_WRITEEDITS only writes the text to the field and leaves the dataset in dsEdit; the
    // explicit Post below is what stores it.
    g.grid->Perform(CM_WRITEEDITS);
    EXPECT_EQ(g.ds.State(), dsEdit);
    EXPECT_EQ(g.ds.FieldByName("NAME")->AsString(), "Zed");
    EXPECT_EQ(g.StoredName(1), "bravo");
    g.ds.Post();
    EXPECT_EQ(g.StoredName(1), "Zed");
}

TEST(GridEditing, EscGivesTheCellItsTextBackAndASecondEscEndsTheEdit) {
    KeyedGrid g;
    g.GoTo(2);
    g.Type("Zed");
    // The first Esc restores "bravo" and clears Modified but stays in edit mode; the second ends
    // the edit, and the Down press then shows that nothing was posted.
    g.Press(VK_ESCAPE);
    EXPECT_EQ(g.Name(), "bravo");
    EXPECT_FALSE(g.grid->DataLink()->Modified());
    g.Press(VK_ESCAPE);
    EXPECT_EQ(g.ds.State(), dsBrowse);
    g.Press(VK_DOWN);
    EXPECT_EQ(g.StoredName(1), "bravo");
}

TEST(GridEditing, AWriteRefusedOnTheWayOutKeepsTheFocusInTheGrid) {
    KeyedGrid g;
    g.GoTo(2);
    // The handler throws only for the text "bad", so the write fails just when the editor leaves
    // with that text.
    g.Column(1)->OnUpdateData = [](TObject*, std::string& Text, Variant&, bool&, bool&) {
        if (Text == "bad")
            throw EDatabaseError("Refused");
    };
    g.Type("bad");
    // The refused write surfaces as an exception from the focus change itself.
    EXPECT_THROW(g.other->SetFocus(), EDatabaseError);
    g.ui.ProcessMessages();
    // After a refusal, the focus may sit either on the grid or on its in-place editor, and both
    // count as staying in the grid.
    EXPECT_TRUE(g.grid->Focused() || (g.grid->InplaceEditor() && g.grid->InplaceEditor()->Focused()));
    EXPECT_EQ(g.ds.State(), dsEdit);
}

TEST(GridEditing, ReadOnlyCellsLeaveTheDatasetAndTheLinkAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(KeyedGrid&)> setUp;
    };
    // Five separate ways of making the cell read-only; each one alone must keep typing from
    // reaching the dataset or the link.
    const std::vector<Case> cases = {
        {"grid", [](KeyedGrid& g) { g.grid->SetReadOnly(true); }},
        {"column", [](KeyedGrid& g) { g.Column(1)->SetReadOnly(true); }},
        {"field", [](KeyedGrid& g) { g.ds.FieldByName("NAME")->ReadOnly = true; }},
        {"no update allowed",
         [](KeyedGrid& g) {
             // The allowed operations include insert and append but no update, so an existing row
             // cannot be edited.
             g.grid->SetAllowedOperations({alopInsertEh, alopAppendEh});
         }},
        {"link read-only", [](KeyedGrid& g) { g.grid->DataLink()->SetReadOnly(true); }},
    };
    for (const Case& c : cases) {
        KeyedGrid g;
        g.GoTo(2);
        c.setUp(g);
        g.Type("Zed");
        EXPECT_EQ(g.ds.State(), dsBrowse) << c.what;
        EXPECT_FALSE(g.grid->DataLink()->Modified()) << c.what;
        EXPECT_EQ(g.Name(), "bravo") << c.what;
    }
}

// The editor's cell parameters can only take editing away: a grid that refuses the cell keeps it
// refused even when the parameters let it be edited.
TEST(GridEditing, CellParametersNeverOpenACellTheGridRefuses) {
    struct Case {
        bool paramsReadOnly;
        bool gridReadOnly;
        bool edits;
    };
    // The cell edits only when neither the parameters nor the grid is read-only: {false, false,
    // true} is the single case that edits.
    const std::vector<Case> cases = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        OneColumnGrid<ParamsGrid> g;
        ParamsGrid* grid = g.grid;
        grid->paramsReadOnly = c.paramsReadOnly;
        grid->SetReadOnly(c.gridReadOnly);
        TMemoryDataSet ds;
        ds.SetColumns({"NAME"});
        ds.SetColumnType(0, ftString, 20);
        ds.AddRow({Variant("bravo")});
        g.OpenColumn(ds, "NAME");
        g.Show();
        g.ui.TypeText("Zed");
        g.ui.ProcessMessages();
        EXPECT_EQ(ds.State() == dsEdit, c.edits) << c.paramsReadOnly << c.gridReadOnly;
        EXPECT_EQ(grid->DataLink()->Modified(), c.edits) << c.paramsReadOnly << c.gridReadOnly;
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        // An editor exists in every case; when the cell is refused, it shows the field's text
        // rather than the typed text.
        EXPECT_EQ(grid->InplaceEditor()->Text(), c.edits ? "Zed" : "bravo");
        // The grid is declared before ds and so outlives it; detaching the data source before ds
        // is torn down keeps the grid from reaching a dataset being destroyed.
        grid->SetDataSource(nullptr);
        ds.BeforeDestruction();
    }
}

TEST(GridEditing, BlobAndLookupCellsAreEditedOnlyWhenTheirFieldsAllowIt) {
    struct Case {
        const char* what;
        bool memoAsText;
        bool keysReadOnly;
        const char* field;
        bool edits;
    };
    // The memo cell edits only when the grid shows memos as text, and the lookup cell is refused
    // once its key field is read-only.
    const std::vector<Case> cases = {
        {"memo as a blob", false, false, "NOTE", false},
        {"memo as text", true, false, "NOTE", true},
        {"lookup with a read-only key", false, true, "KIND_NAME", false},
    };
    for (const Case& c : cases) {
        OneColumnGrid<> g;
        TCustomDBGridEh* grid = g.grid;
        grid->SetMemoAsText(c.memoAsText);
        TMemoryDataSet kinds;
        kinds.SetColumns({"KIND", "TITLE"});
        kinds.SetColumnType(0, ftInteger);
        kinds.SetColumnType(1, ftString, 20);
        kinds.AddRow({Variant(1), Variant("first")});
        kinds.Open();
        TMemoryDataSet ds;
        ds.SetColumns({"NOTE", "KIND"});
        ds.SetColumnType(0, ftMemo);
        ds.SetColumnType(1, ftInteger);
        ds.AddRow({Variant("note"), Variant(1)});
        AddField<TMemoField>(ds, "NOTE");
        // KIND is made read-only only in the lookup case, and that is what refuses editing of
        // KIND_NAME.
        AddField<TIntegerField>(ds, "KIND")->ReadOnly = c.keysReadOnly;
        // KIND_NAME reads TITLE from kinds, matched on KIND, so it depends on the KIND field set
        // read-only above.
        AddLookupField<TStringField>(ds, "KIND_NAME", 20, kinds, "KIND", "KIND", "TITLE");
        g.OpenColumn(ds, c.field);
        g.Show();
        g.ui.TypeText("Zed");
        g.ui.ProcessMessages();
        EXPECT_EQ(ds.State() == dsEdit, c.edits) << c.what;
        EXPECT_EQ(grid->DataLink()->Modified(), c.edits) << c.what;
        // The same detaching order as above, with ds torn down before kinds, the dataset its
        // lookup field reads from.
        grid->SetDataSource(nullptr);
        ds.BeforeDestruction();
        kinds.BeforeDestruction();
    }
}

}  // namespace
