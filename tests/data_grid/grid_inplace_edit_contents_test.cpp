// What the grid editor takes from its cell and what its keys and mouse do there: the style and
// drop-down each column brings, the cell parameters' colours and read-only state, a lookup grid
// freed under it, the grid's shortcuts from inside the editor, arrows in wrapped text, presses
// outside the text and the wheel over an open list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_controls/popup_calculator.h"
#include "data_controls/popup_calendar.h"
#include "data_controls/popup_listbox.h"
#include "data_controls/spec_row.h"
#include "data_grid/popup_data_grid.h"
#include "platform/ui/colors.h"
#include "platform/ui/image_list.h"
#include "platform/ui/input.h"
#include "platform/ui/shortcuts.h"
#include "tests/data_grid/grid_inplace_edit_drop_down_fixture.h"
#include "tests/data_grid/grid_inplace_edit_fixture.h"

using namespace grid_inplace_edit_test;
using drop_down_test::OrdersGrid;

namespace {

// One grid serves every case: Edit opens the editor on each column in turn, and that column's
// style decides the drop-down it holds. The drop-down already exists, hidden and parented to the
// editor, until it is opened; only the Sum column offers the calculator.
TEST(GridInplaceEditContents, EachColumnsStyleBringsItsOwnDropDown) {
    struct Case {
        int column;
        TInplaceEditStyleEh style;
        std::function<TWinControl*(TDBGridInplaceEdit&)> dropDown;
        bool calculator;
    };
    const std::vector<Case> cases = {
        {drop_down_test::CustomerCol, esDataListEh, [](TDBGridInplaceEdit& e) { return e.DataList(); },
         false},
        {drop_down_test::DayCol, esDateCalendarEh, [](TDBGridInplaceEdit& e) { return e.CalendarDropDown(); },
         false},
        {drop_down_test::SumCol, esDropDownEh, [](TDBGridInplaceEdit& e) { return e.CalculatorDropDown(); },
         true},
        {drop_down_test::StatusCol, esPickListEh, [](TDBGridInplaceEdit& e) { return e.PickList(); }, false},
        {drop_down_test::NoteCol, esSimpleEh, [](TDBGridInplaceEdit&) { return nullptr; }, false},
    };
    OrdersGrid g;
    for (const Case& c : cases) {
        TDBGridInplaceEdit& editor = g.Edit(c.column);
        EXPECT_EQ(editor.ActiveEditStyle(), c.style) << c.column;
        TWinControl* expected = c.dropDown(editor);
        EXPECT_EQ(editor.ActiveDropDown(), expected) << c.column;
        if (expected != nullptr) {
            EXPECT_FALSE(expected->Visible()) << c.column;
            EXPECT_EQ(expected->Parent(), &editor) << c.column;
        }
        EXPECT_EQ(editor.CalculatorAvailable(), c.calculator) << c.column;
        // The edit button shows for every style except esSimpleEh.
        EXPECT_EQ(editor.ButtonControls().front().EditButtonControl->Visible(), c.style != esSimpleEh)
            << c.column;
    }
}

TEST(GridInplaceEditContents, ALookupGridFreedWithItsColumnIsForgotten) {
    OrdersGrid g;
    TDBGridInplaceEdit& editor = g.Edit(drop_down_test::CustomerCol);
    ASSERT_NE(editor.DataList(), nullptr);
    // Freeing the column frees the lookup grid under the open editor; processing messages lets the
    // grid deal with that before the checks.
    Free(g.Column(drop_down_test::CustomerCol));
    g.ui.ProcessMessages();
    // The editor is read back from the grid rather than through the earlier reference, which may
    // no longer name the live editor.
    auto* now = dynamic_cast<TDBGridInplaceEdit*>(g.grid->InplaceEditor());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->DataList(), nullptr);
    EXPECT_NE(now->ActiveEditStyle(), esDataListEh);
}

TEST(GridInplaceEditContents, TheSpecialRowsShortcutPutsItsTextAndValueInALookupCell) {
    OrdersGrid g;
    TSpecRowEh* specRow = g.Column(drop_down_test::CustomerCol)->DropDownSpecRow();
    // The spec row gets a text, a key value of 0 and Ctrl+N as its shortcut; before the press the
    // cell shows "Petrov".
    specRow->SetVisible(true);
    specRow->SetCellsText("(никто)");
    specRow->SetValue(Variant(0));
    specRow->SetShortCut(ShortCut('N', {ssCtrl}));
    TDBGridInplaceEdit& editor = g.Edit(drop_down_test::CustomerCol);
    ASSERT_EQ(editor.Text(), "Petrov");
    g.Press('N', {ssCtrl});
    EXPECT_EQ(editor.Text(), "(никто)");
    // The selection length counts characters: "(никто)" is 7 in UTF-32 but 12 bytes in UTF-8, so
    // the whole new text ends up selected.
    EXPECT_EQ(editor.SelLength(), static_cast<int>(std::u32string(U"(никто)").size()));
    EXPECT_EQ(g.grid->EditText(), "(никто)");
    // The grid takes the spec row's value as the key, and the record goes into edit.
    EXPECT_EQ(g.grid->EditKeyValue().AsInteger(), 0);
    EXPECT_EQ(g.orders.State(), dsEdit);
}

TEST(GridInplaceEditContents, TheMainButtonOpensTheListAndItsNextClickClosesIt) {
    struct Case {
        const char* what;
        int clicks;
        bool downHandled;
        bool clickHandled;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the opening click leaves it open", 1, false, false, true},
        {"the next click closes it", 2, false, false, false},
        {"OnEditButtonDown takes the press: nothing opens", 1, true, false, false},
        {"OnEditButtonClick takes the click: it stays open", 2, false, true, true},
    };
    for (const Case& c : cases) {
        OrdersGrid g;
        TColumnEh* column = g.Column(drop_down_test::StatusCol);
        // Each case's handlers report Handled as the case says: a handled press opens nothing, and
        // a handled click keeps the second click from closing the list.
        column->OnEditButtonDown = [&c](TObject*, bool, bool&, bool& Handled) { Handled = c.downHandled; };
        column->OnEditButtonClick = [&c](TObject*, bool& Handled) { Handled = c.clickHandled; };
        TDBGridInplaceEdit& editor = g.Edit(drop_down_test::StatusCol);
        // Messages are processed after each click, so the list has opened before the second click
        // arrives.
        for (int i = 0; i < c.clicks; ++i) {
            g.ui.Click(editor.ButtonControls().front().EditButtonControl);
            g.ui.ProcessMessages();
        }
        EXPECT_EQ(editor.ListShown(), c.shown) << c.what;
        // Opening or closing the list leaves the stored status at "new".
        EXPECT_EQ(g.Stored("STATUS"), "new") << c.what;
    }
}

// A press on the main button opens the list; dragged on into the list, it chooses there.
TEST(GridInplaceEditContents, APressOnTheMainButtonDraggedIntoThePickListChoosesThere) {
    OrdersGrid g;
    TDBGridInplaceEdit& editor = g.Edit(drop_down_test::StatusCol);
    TControl* button = editor.ButtonControls().front().EditButtonControl;
    const TPoint formAt = g.form->ClientToScreen({0, 0});
    // Maps a point in a control's client area to the form's client area by way of the screen,
    // because the mouse events are posted to the form.
    auto onForm = [&](const TControl& control, TPoint p) {
        const TPoint screen = control.ClientToScreen(p);
        return TPoint{screen.X - formAt.X, screen.Y - formAt.Y};
    };
    // The button stays pressed: no mouse-up is posted in this test.
    platform::ui::PostMouseDown(*g.form, mbLeft, {ssLeft}, onForm(*button, {4, 4}));
    g.ui.ProcessMessages();
    ASSERT_TRUE(editor.ListShown());
    TPopupListboxEh* list = editor.PickList();
    ASSERT_GE(list->Items()->Count(), 3);
    const TRect third = list->ItemRect(2);
    // Moved with the left button still held onto the third item, 5 pixels right of and 2 below its
    // corner, the list selects that item.
    platform::ui::PostMouseMove(*g.form, {ssLeft}, onForm(*list, {third.Left + 5, third.Top + 2}));
    g.ui.ProcessMessages();
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST(GridInplaceEditContents, TheWheelOverAnOpenListLeavesTheRecordsAlone) {
    OrdersGrid g;
    g.orders.First();
    TDBGridInplaceEdit& editor = g.Edit(drop_down_test::StatusCol);
    auto wheelDown = [&] {
        // The wheel delta sits in WPARAM's high word: -120, one notch down, is cast to 16 bits
        // first so its sign bits do not spill into the upper bits.
        editor.Perform(CM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(-120)) << 16, 0);
        g.ui.ProcessMessages();
    };
    // Alt+Down opens the list while the first record, ID 10, is current.
    g.Press(VK_DOWN, {ssAlt});
    ASSERT_TRUE(editor.ListShown());
    wheelDown();
    // While the list is open it takes the wheel and the record stays 10; once it is closed, the
    // same notch moves to record 11.
    EXPECT_EQ(g.orders.FieldByName("ID")->AsInteger(), 10);
    g.Press(VK_ESCAPE);
    ASSERT_FALSE(editor.ListShown());
    wheelDown();
    EXPECT_EQ(g.orders.FieldByName("ID")->AsInteger(), 11);
}

TEST(GridInplaceEditContents, TheCellParametersColourTheEditorAndCanMakeItReadOnly) {
    EditorGrid g;
    // The grid-wide handler turns the focused cell's font maroon, and the editor takes that
    // colour.
    g.grid->OnCellParams = [](TObject*, TColumnEh*, TFont* AFont, TColor&, TGridDrawState State) {
        if (State.Contains(gdFocused))
            AFont->SetColor(clMaroon);
    };
    // The column handler acts only in edit mode, making its cell yellow and read-only.
    g.Column(1)->SetOnGetCellParams([](TObject*, bool EditMode, TColCellParamsEh* Params) {
        if (!EditMode)
            return;
        Params->Background = clYellow;
        Params->ReadOnly = true;
    });
    TDBGridInplaceEdit* editor = g.OpenEditor(2, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Color(), clYellow);
    EXPECT_EQ(editor->Font()->Color(), clMaroon);
    EXPECT_TRUE(editor->ReadOnly);
    // Typing into the read-only editor changes neither its text nor the dataset's state.
    g.Type("x");
    EXPECT_EQ(g.EditorText(), "bravo");
    EXPECT_EQ(g.ds.State(), dsBrowse);
    // The next cell's parameters set nothing: it edits.
    g.grid->SetCol(3);
    g.Press(VK_F2);
    EXPECT_FALSE(g.Editor()->ReadOnly);
}

TEST(GridInplaceEditContents, TheGridsShortcutsWorkFromInsideTheEditor) {
    struct Case {
        const char* what;
        TDBGridEhExtOptions options;
        WORD key;
        TShiftState shift;
        std::function<void(EditorGrid&)> check;
    };
    const std::vector<Case> cases = {
        {"Enter as Tab goes to the next column",
         {gxoEnterAsTabEh},
         VK_RETURN,
         {},
         [](EditorGrid& g) { EXPECT_EQ(g.grid->Col(), 3); }},
        {"Ctrl+F starts an in-place search",
         {gxoIncSearchEh},
         'F',
         {ssCtrl},
         [](EditorGrid& g) { EXPECT_TRUE(g.grid->InplaceSearching()); }},
        {"Ctrl+' copies the value above",
         {},
         222,
         {ssCtrl},
         [](EditorGrid& g) { EXPECT_EQ(g.grid->EditText(), "Alpha"); }},
    };
    for (const Case& c : cases) {
        EditorGrid g;
        // Each case gets its own grid with only its own option; key 222 is the apostrophe, and
        // Ctrl+' fills record 2's name with record 1's "Alpha".
        g.grid->SetExtOptions(c.options);
        ASSERT_NE(g.OpenEditor(2, 2), nullptr) << c.what;
        g.Press(c.key, c.shift);
        SCOPED_TRACE(c.what);
        c.check(g);
    }
}

TEST(GridInplaceEditContents, UpAndDownInWrappedTextLeaveTheRecordOnlyFromItsEdgeLines) {
    struct Case {
        const char* what;
        bool alwaysShowEditor;
        int caret;  // -1: the whole text selected
        WORD key;
        bool leaves;
    };
    const std::vector<Case> cases = {
        {"Up on the first line", true, 1, VK_UP, true},
        {"Up on the second line", true, 12, VK_UP, false},
        {"Down on the last line", true, 12, VK_DOWN, true},
        {"Down on the first line", true, 1, VK_DOWN, false},
        {"Down with all selected", true, -1, VK_DOWN, true},
        {"Up on the first line, editor not always shown", false, 1, VK_UP, false},
    };
    const std::vector<grid_keys_test::Person> people = {
        {1, "one", "a"}, {2, "Westwood Eastwood", "b"}, {3, "three", "c"}};
    for (const Case& c : cases) {
        // "Westwood Eastwood" in an 80-pixel column with 40-pixel rows wraps to two lines, which
        // the asserts below require before any key is pressed.
        EditorGrid g(people);
        if (c.alwaysShowEditor)
            g.grid->SetOptions(g.grid->Options() + TDBGridEhOptions{gdoAlwaysShowEditorEh});
        g.Column(1)->SetWordWrap(true);
        g.Column(1)->SetWidth(80);
        g.grid->SetRowHeight(40);
        ASSERT_TRUE(g.grid->WordWrapRoom()) << c.what;
        TDBGridInplaceEdit* editor = g.OpenEditor(2, 2);
        ASSERT_NE(editor, nullptr) << c.what;
        ASSERT_TRUE(editor->WordWrap()) << c.what;
        ASSERT_EQ(editor->Perform(EM_GETLINECOUNT), 2) << c.what;
        // Caret 1 lies on the first line and 12 on the second; -1 selects the whole text, and then
        // Down leaves the record.
        if (c.caret < 0) {
            editor->SelectAll();
        } else {
            editor->SetSelStart(c.caret);
            editor->SetSelLength(0);
        }
        g.Press(c.key);
        // Leaving means the current record is no longer ID 2; without gdoAlwaysShowEditorEh, Up on
        // the first line stays put.
        EXPECT_EQ(g.CurrentId() != 2, c.leaves) << c.what;
    }
}

// The editor on record 2's name, its column showing an image of 16 pixels beside the text.
TDBGridInplaceEdit* OpenEditorWithImage(EditorGrid& g) {
    // A 16 by 16 image list owned by the form, drawn beside the text because ShowImageAndText is
    // set.
    auto* images = NewComponent<TImageList>(g.form);
    images->SetWidth(16);
    images->SetHeight(16);
    g.Column(1)->SetImageList(images);
    g.Column(1)->SetShowImageAndText(true);
    return g.OpenEditor(2, 2);
}

TEST(GridInplaceEditContents, APressOnTheImageLeavesTheCaretWhereItWas) {
    EditorGrid g;
    TDBGridInplaceEdit* editor = OpenEditorWithImage(g);
    ASSERT_NE(editor, nullptr);
    editor->SetSelStart(3);
    editor->SetSelLength(0);
    // At x 6 the press falls on the image and leaves the caret at 3; a press just inside the text
    // rect moves it to 0.
    g.ui.ClickAt(editor, {6, editor->Height() / 2});
    g.ui.ProcessMessages();
    EXPECT_EQ(editor->SelStart(), 3);
    g.ui.ClickAt(editor, {editor->ComputeTextRect().Left + 1, editor->Height() / 2});
    g.ui.ProcessMessages();
    EXPECT_EQ(editor->SelStart(), 0);
}

TEST(GridInplaceEditContents, ThePointerIsTheIBeamOnlyOverTheText) {
    EditorGrid g;
    TDBGridInplaceEdit* editor = OpenEditorWithImage(g);
    ASSERT_NE(editor, nullptr);
    auto pointerAt = [&](int x) {
        // FormOrigin locates the editor on the form; the move is posted with no button held, and
        // the last pointer shape recorded is returned.
        const TPoint o = editor->FormOrigin();
        platform::ui::PostMouseMove(*g.form, {}, {o.X + x, o.Y + editor->Height() / 2});
        g.ui.ProcessMessages();
        return g.ui.System().PointerShapes().back();
    };
    // Over the image at x 6 the pointer is the arrow; 4 pixels into the text it is the I-beam.
    EXPECT_EQ(pointerAt(6), crArrow);
    EXPECT_EQ(pointerAt(editor->ComputeTextRect().Left + 4), crIBeam);
}

}  // namespace
