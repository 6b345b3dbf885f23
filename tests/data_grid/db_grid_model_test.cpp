// The data grid's model on the headless host: option sets and what they rebuild, the layout
// brackets and the deferred rebuild, construction through a derived grid's factories, free
// notices and taking the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_grid/bookmark_list.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_filter.h"
#include "data_grid/grid_scroll_bar.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/popup_menu.h"
#include "tests/support/memory_dataset.h"

namespace {

// Counts the layout rebuilds; a rebuild may be made to fail.
class CountingGrid : public TCustomDBGridEh {
  public:
    using TCustomDBGridEh::TCustomDBGridEh;
    // Counts each rebuild, then throws if rebuildRaises is set. Tests read the count to see which
    // calls rebuild the layout, and use the throw to check that a failed rebuild still unlocks the
    // grid.
    void RebuildGridLayout() override {
        ++rebuilds;
        if (rebuildRaises)
            throw Exception("layout failed");
    }
    // Set back to zero by the fixture once the form is shown, so each test counts only the
    // rebuilds its own calls make.
    int rebuilds = 0;
    bool rebuildRaises = false;
};

// Puts an edit and the grid on one form and gives the edit the focus, so focus tests can see
// whether the grid takes it away.
struct GridOnForm : ::testing::Test {
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    CountingGrid* grid = nullptr;

    GridOnForm() {
        Application->CreateForm(&form);
        form->SetBounds(0, 0, 400, 300);
        edit = NewComponent<TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 250, 100, 24);
        grid = NewComponent<CountingGrid>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 400, 240);
        form->Show();
        edit->SetFocus();
        // Delivering the queued messages before clearing the counter keeps the rebuilds made by
        // showing the form out of every test's numbers.
        ui.ProcessMessages();
        grid->rebuilds = 0;
    }
    // Removes every deferred-layout message queued for the grid's window, counts them, then posts
    // them back in their old order. The count is taken without using them up, so a later
    // ProcessMessages still delivers each one.
    int WaitingDeferredUpdates() {
        int waiting = 0;
        TMsg msg;
        std::vector<TMsg> taken;
        while (PeekMessage(msg, grid->Handle(), WM_DEFERRED_LAYOUT_EH, WM_DEFERRED_LAYOUT_EH, PM_REMOVE)) {
            ++waiting;
            taken.push_back(msg);
        }
        // The messages are posted back only after the peek loop ends. Posted inside it,
        // PeekMessage would find them again and the loop would never finish.
        for (const TMsg& m : taken) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
        return waiting;
    }
};

// Each case starts from the defaults with the counter cleared, then applies one option set. Tabs
// and ConfirmDelete change only the stored bits; Indicator and Titles also rebuild once. In the
// row-select case the stored set is the defaults plus RowSelect minus Editing, so the requested
// AlwaysShowEditor is not added to what the defaults already hold.
TEST_F(GridOnForm, OptionsStoreWhatTheyMayAndRebuildOnlyForLayoutBits) {
    using O = TDBGridEhOptions;
    const O defaults = DefaultDBGridEhOptions;
    struct Case {
        const char* what;
        O set;
        O stored;
        int rebuilds;
    };
    const Case cases[] = {
        {"the same value", defaults, defaults, 0},
        {"Tabs off", defaults - O{gdoTabsEh}, defaults - O{gdoTabsEh}, 0},
        {"ConfirmDelete off", defaults - O{gdoConfirmDeleteEh}, defaults - O{gdoConfirmDeleteEh}, 0},
        {"Indicator off", defaults - O{gdoIndicatorEh}, defaults - O{gdoIndicatorEh}, 1},
        {"Titles off", defaults - O{gdoTitlesEh}, defaults - O{gdoTitlesEh}, 1},
        {"row select drops editing", defaults + O{gdoRowSelectEh, gdoAlwaysShowEditorEh},
         defaults + O{gdoRowSelectEh} - O{gdoEditingEh}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetOptions(defaults);
        grid->rebuilds = 0;
        grid->SetOptions(c.set);
        EXPECT_EQ(grid->Options().Bits(), c.stored.Bits());
        EXPECT_EQ(grid->rebuilds, c.rebuilds);
        // The inherited grid options must mirror the stored ones for tabs, editing and row
        // selection, case by case.
        const TGridOptions base = grid->TCustomGrid::Options();
        EXPECT_EQ(base.Contains(goTabs), c.stored.Contains(gdoTabsEh));
        EXPECT_EQ(base.Contains(goEditing), c.stored.Contains(gdoEditingEh));
        EXPECT_EQ(base.Contains(goRowSelect), c.stored.Contains(gdoRowSelectEh));
    }
}

// All three columns keep their markers while multi-sort marking is on. Switching it off keeps only
// the first marked column's marker, and SortMarkedColumns then lists just that column.
TEST_F(GridOnForm, MultiSortMarkingOffKeepsOnlyTheFirstMarker) {
    grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
    std::vector<TColumnEh*> columns;
    for (TSortMarkerEh marker : {smUpEh, smDownEh, smUpEh}) {
        columns.push_back(grid->Columns()->Add());
        columns.back()->SetSortMarker(marker);
    }
    ASSERT_EQ(grid->SortMarkedColumns(), columns);

    grid->SetExtOptions(grid->ExtOptions() - TDBGridEhExtOptions{gxoMultiSortMarkingEh});

    EXPECT_EQ(columns[0]->SortMarker(), smUpEh);
    EXPECT_EQ(columns[1]->SortMarker(), smNoneEh);
    EXPECT_EQ(columns[2]->SortMarker(), smNoneEh);
    EXPECT_EQ(grid->SortMarkedColumns(), std::vector<TColumnEh*>{columns[0]});
}

// Two nested brackets leave the columns' UpdateCount at 1, so only the outermost bracket opens a
// columns update. RefreshLayout inside the brackets does not rebuild at once. Only the last
// EndLayout rebuilds, exactly once, and it clears both counts.
TEST_F(GridOnForm, NestedBracketsRebuildOnceAtTheOutermostEnd) {
    grid->BeginLayout();
    grid->BeginLayout();
    grid->RefreshLayout();
    EXPECT_EQ(grid->Columns()->UpdateCount(), 1);
    grid->EndLayout();
    EXPECT_EQ(grid->rebuilds, 0);
    grid->EndLayout();
    EXPECT_EQ(grid->rebuilds, 1);
    EXPECT_EQ(grid->LayoutLockCount(), 0);
    EXPECT_EQ(grid->Columns()->UpdateCount(), 0);
}

// When the rebuild throws out of EndLayout, the lock, update and columns counts are all back to
// zero and no layout is running. The later RefreshLayout rebuilds again, so the count is 2: the
// failed attempt plus the refresh.
TEST_F(GridOnForm, AFailedRebuildLeavesTheGridUnlocked) {
    grid->rebuildRaises = true;
    grid->BeginLayout();
    EXPECT_THROW(grid->EndLayout(), Exception);
    EXPECT_EQ(grid->LayoutLockCount(), 0);
    EXPECT_EQ(grid->LayoutUpdateCount(), 0);
    EXPECT_EQ(grid->Columns()->UpdateCount(), 0);
    EXPECT_FALSE(grid->LayoutRunning());
    grid->rebuildRaises = false;
    grid->RefreshLayout();
    EXPECT_EQ(grid->rebuilds, 2);
}

// Each pass opens a bracket and then posts. The lock count is 0 afterwards, so each post takes
// over the bracket opened just before it. Still, only one message waits, and handling it rebuilds
// once.
TEST_F(GridOnForm, TwoDeferredUpdatesPostOneMessageAndRebuildOnce) {
    for (int i = 0; i < 2; ++i) {
        grid->BeginLayout();
        grid->PostDeferredUpdate();
    }
    EXPECT_EQ(WaitingDeferredUpdates(), 1);
    EXPECT_EQ(grid->LayoutLockCount(), 0);
    ui.ProcessMessages();
    EXPECT_EQ(grid->rebuilds, 1);
}

// The post takes over only the inner bracket, leaving one lock. Handling the message neither
// rebuilds nor closes the outer bracket; the pending update shows as LayoutUpdateCount 1, and
// closing the outer bracket makes the single rebuild.
TEST_F(GridOnForm, DeferredUpdateNeverEndsAnOuterBracket) {
    grid->BeginLayout();  // held across the message loop
    grid->BeginLayout();
    grid->PostDeferredUpdate();
    EXPECT_EQ(grid->LayoutLockCount(), 1);
    ui.ProcessMessages();
    EXPECT_EQ(grid->rebuilds, 0);
    EXPECT_EQ(grid->LayoutLockCount(), 1);
    EXPECT_EQ(grid->LayoutUpdateCount(), 1);
    grid->EndLayout();
    EXPECT_EQ(grid->rebuilds, 1);
}

// A lock taken with LockLayout, outside any bracket, holds the deferred update back. The update is
// not lost: once unlocked, the next message loop rebuilds.
TEST_F(GridOnForm, DeferredUpdateWaitsForABareLockAndThenRebuilds) {
    grid->LockLayout();
    grid->BeginLayout();
    grid->PostDeferredUpdate();
    ui.ProcessMessages();
    EXPECT_EQ(grid->rebuilds, 0);
    EXPECT_EQ(grid->LayoutLockCount(), 1);
    grid->UnlockLayout();
    ui.ProcessMessages();
    EXPECT_EQ(grid->rebuilds, 1);
}

// An explicit refresh removes the waiting message from the queue, so the one rebuild counted
// afterwards is the refresh's own.
TEST_F(GridOnForm, ARebuildDropsTheWaitingDeferredUpdate) {
    grid->BeginLayout();
    grid->PostDeferredUpdate();
    grid->RefreshLayout();
    EXPECT_EQ(WaitingDeferredUpdates(), 0);
    ui.ProcessMessages();
    EXPECT_EQ(grid->rebuilds, 1);
}

// With TakesFocus off, TryFocusGrid still returns true but the focus stays on the edit. With it
// on, the grid gets the focus.
TEST_F(GridOnForm, TryFocusGridHonoursTakesFocus) {
    grid->SetTakesFocus(false);
    EXPECT_TRUE(grid->TryFocusGrid());
    EXPECT_TRUE(edit->Focused());

    grid->SetTakesFocus(true);
    EXPECT_TRUE(grid->TryFocusGrid());
    EXPECT_TRUE(grid->Focused());
}

// The title margin is 2 when flat and 4 otherwise. A negative row height is stored as 0.
TEST_F(GridOnForm, FlatChangesTheTitleMarginAndRowHeightNeverGoesNegative) {
    grid->SetFlat(true);
    EXPECT_EQ(grid->TitleMargin(), 2);
    grid->SetFlat(false);
    EXPECT_EQ(grid->TitleMargin(), 4);
    grid->SetRowHeight(-5);
    EXPECT_EQ(grid->RowHeight(), 0);
}

// Adds a one-row memory dataset with an integer ID and a 20-character NAME, opened through a data
// source that the form owns.
struct GridOverData : GridOnForm {
    TMemoryDataSet ds;
    TDataSource* source = nullptr;

    GridOverData() {
        ds.SetColumns({"ID", "NAME"});
        ds.SetColumnType(0, ftInteger);
        ds.SetColumnType(1, ftString, 20);
        ds.AddRow({Variant(1), Variant("a")});
        source = NewComponent<TDataSource>(form);
        source->SetDataSet(&ds);
        ds.Open();
    }
    // The grid belongs to the form, not to the fixture. Detaching it here means it no longer links
    // to ds while ds is torn down.
    ~GridOverData() override {
        grid->SetDataSource(nullptr);
        ds.BeforeDestruction();
    }
};

// Turning multi-select off empties the selected rows and resets the selection kind to none, even
// though the ClearSelection extra option is off.
TEST_F(GridOverData, MultiSelectOffDropsTheSelectionEvenWithoutClearSelection) {
    grid->SetDataSource(source);
    grid->SetExtOptions(grid->ExtOptions() - TDBGridEhExtOptions{gxoClearSelectionEh});
    grid->SetOptions(grid->Options() + TDBGridEhOptions{gdoMultiSelectEh});
    grid->SelectedRows()->SelectCurrentRow(true);
    ASSERT_EQ(grid->SelectedRows()->Count(), 1);
    ASSERT_EQ(grid->Selection()->Kind(), gskRowsEh);

    grid->SetOptions(grid->Options() - TDBGridEhOptions{gdoMultiSelectEh});

    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(grid->Selection()->Kind(), gskNoneEh);
}

// FreeNotification registers the grid for the NAME field's destruction. When Close frees the
// fields, both columns stay, the shown column and the data link's mapped entry lose the field, and
// no layout bracket is left open.
TEST_F(GridOverData, AFreedFieldLeavesItsColumnWithoutAField) {
    grid->SetDataSource(source);
    TColumnEh* shown = grid->Columns()->Add();
    TColumnEh* other = grid->Columns()->Add();
    TField* name = ds.FieldByName("NAME");
    shown->SetField(name);
    other->SetField(ds.FieldByName("ID"));
    name->FreeNotification(grid);
    ASSERT_TRUE(grid->DataLink()->MapField("NAME"));

    ds.Close();  // frees the dataset's own fields

    EXPECT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(shown->Field(), nullptr);
    EXPECT_EQ(grid->DataLink()->FieldAt(0), nullptr);
    EXPECT_EQ(grid->LayoutLockCount(), 0);
    EXPECT_EQ(grid->LayoutUpdateCount(), 0);
}

// Freeing the source clears the grid's pointer to it and leaves its data link inactive.
TEST_F(GridOverData, AFreedDataSourceIsLetGo) {
    grid->SetDataSource(source);
    ASSERT_EQ(grid->DataSource(), source);
    Free(source);
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_FALSE(grid->DataLink()->Active());
}

// Attaching data rebuilds at least once, and closing the dataset rebuilds again.
TEST_F(GridOverData, OpeningAndClosingTheDataRebuildsTheLayout) {
    grid->SetDataSource(source);
    const int afterAttach = grid->rebuilds;
    EXPECT_GE(afterAttach, 1);
    ds.Close();
    EXPECT_GT(grid->rebuilds, afterAttach);
}

// A column kind of a derived grid.
class OwnColumn : public TDBGridColumnEh {
  public:
    using TDBGridColumnEh::TDBGridColumnEh;
    // Lets the test tell which class the columns collection creates.
    std::string ClassName() const override { return "OwnColumn"; }
};

// A grid that makes its own parts, as the lookup grid does.
class OwnPartsGrid : public TCustomDBGridEh {
  public:
    using TCustomDBGridEh::TCustomDBGridEh;
    // Records the order in which construction calls the factories below.
    std::vector<std::string> made;

  protected:
    // Returns a columns collection whose Add creates OwnColumn items.
    std::unique_ptr<TDBGridColumnsEh> NewColumns() override {
        made.push_back("columns");
        return std::make_unique<TDBGridColumnsEh>(this, TDBGridColumnsEh::ColumnClass<OwnColumn>());
    }
    std::unique_ptr<TColumnDefValuesEh> NewColumnDefValues() override {
        made.push_back("column defaults");
        return TCustomDBGridEh::NewColumnDefValues();
    }
    std::unique_ptr<TDBGridEhScrollBar> NewScrollBar(TScrollBarKindEh Kind) override {
        made.push_back(Kind == sbVerticalEh ? "vertical bar" : "horizontal bar");
        return TCustomDBGridEh::NewScrollBar(Kind);
    }
    // The filter row is visible from the start, so the first offset taken already counts it.
    std::unique_ptr<TSTDBGridEhFilter> NewFilterRow() override {
        std::unique_ptr<TSTDBGridEhFilter> row = TCustomDBGridEh::NewFilterRow();
        row->SetVisible(true);
        return row;
    }
    // Asked again by each relayout (showing the filter row makes one): one entry for a run of asks.
    int ShowsTitles() override {
        // Only the first of a run of calls is recorded.
        if (made.empty() || made.back() != "title rows")
            made.push_back("title rows");
        return TCustomDBGridEh::ShowsTitles();
    }
};

// Construction asks for the column defaults before the columns, the horizontal bar before the
// vertical one, and the titles last. TopDataOffset 2 is one title row plus the filter row.
TEST(DBGridConstruction, ADerivedGridsFactoriesMakeItsParts) {
    platform::ui::HeadlessSession ui;
    auto grid = MakeComponent<OwnPartsGrid>(nullptr);
    EXPECT_EQ(grid->made, (std::vector<std::string>{"column defaults", "columns", "horizontal bar",
                                                    "vertical bar", "title rows"}));
    // The columns it adds are of its own kind.
    EXPECT_EQ(grid->Columns()->Add()->ClassName(), "OwnColumn");
    EXPECT_TRUE(grid->STFilter()->Visible());
    EXPECT_EQ(grid->VertScrollBar()->Kind(), sbVerticalEh);
    // Titles and the filter row, which exists by the time the offset is taken.
    EXPECT_EQ(grid->TopDataOffset(), 2);
}

// A plain grid has no filter row, so the data starts at row 1. RowCount and ColCount are each 2
// while there are no columns.
TEST(DBGridConstruction, DefaultsOfAPlainGrid) {
    platform::ui::HeadlessSession ui;
    auto grid = MakeComponent<TCustomDBGridEh>(nullptr);
    EXPECT_EQ(grid->Options().Bits(), 0x0CFDu);
    EXPECT_EQ(grid->ExtOptions().Bits(), 0x00010061u);
    EXPECT_EQ(grid->TopDataOffset(), 1);
    EXPECT_EQ(grid->IndicatorOffset(), 1);
    EXPECT_EQ(grid->TitleMargin(), 4);
    EXPECT_EQ(grid->FooterColor(), clWindow);
    EXPECT_TRUE(grid->TakesFocus());
    EXPECT_EQ(grid->TitleExtraHeight(), 10);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->Selection()->Kind(), gskNoneEh);
    EXPECT_EQ(grid->Columns()->Count(), 0);
    EXPECT_FALSE(grid->STFilter()->Visible());
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(grid->HorzScrollBar()->Kind(), sbHorizontalEh);
    EXPECT_EQ(grid->VertScrollBar()->Kind(), sbVerticalEh);
}

// Records each requested pop-up point instead of showing the menu.
class RecordingMenu : public TPopupMenu {
  public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override { shownAt.push_back(TPoint{X, Y}); }
    std::vector<TPoint> shownAt;
};

TEST_F(GridOnForm, ARightClickOnADataColumnPopsUpItsMenu) {
    auto* menu = NewComponent<RecordingMenu>(form);
    TColumnEh* column = grid->Columns()->Add();
    column->SetPopupMenu(menu);
    // Column 0 is the indicator and row 0 the titles, so cell (1, 1) is the first data cell.
    const TRect cell = grid->CellRect(1, 1);
    const TPoint inCell{cell.Left + 5, cell.Top + 5};
    const TRect indicator = grid->CellRect(0, 1);
    struct Case {
        const char* what;
        TPoint at;
        bool autoPopup;
        bool shown;
    };
    const Case cases[] = {
        {"the data cell", inCell, true, true},
        {"the indicator", TPoint{indicator.Left + 2, indicator.Top + 5}, true, false},
        {"a menu without auto pop-up", inCell, false, false},
    };
    // PopupComponent is cleared before each case, so a set value can only come from this click. A
    // shown menu opens at the click's screen point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->shownAt.clear();
        menu->PopupComponent = nullptr;
        menu->AutoPopup = c.autoPopup;
        grid->Perform(WM_RBUTTONUP, 0, MakeLParam(c.at.X, c.at.Y));
        ASSERT_EQ(menu->shownAt.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(menu->PopupComponent, grid);
            EXPECT_EQ(menu->shownAt[0], grid->ClientToScreen(c.at));
        }
    }
    // Freeing the menu clears the column's reference to it.
    Free(menu);
    EXPECT_EQ(column->PopupMenu(), nullptr);
}

// With ParentFont on, the title and footer fonts take the form's font size, and the change
// rebuilds the layout. Setting the title font itself turns ParentFont off, so later form font
// changes no longer reach it.
TEST_F(GridOnForm, TitleAndFooterFontsFollowTheParentUntilSetThemselves) {
    grid->SetParentFont(true);
    form->Font()->SetSize(14);
    EXPECT_EQ(grid->TitleFont()->Size(), 14);
    EXPECT_EQ(grid->FooterFont()->Size(), 14);
    EXPECT_TRUE(grid->ParentFont());
    EXPECT_GE(grid->rebuilds, 1);

    grid->TitleFont()->SetSize(9);
    EXPECT_FALSE(grid->ParentFont());
    form->Font()->SetSize(16);
    EXPECT_EQ(grid->TitleFont()->Size(), 9);
}

// The footer colour follows the parent's colour until it is set directly, which turns ParentColor
// off.
TEST_F(GridOnForm, FooterColorFollowsTheParentColour) {
    grid->SetParentColor(true);
    form->SetColor(clYellow);
    EXPECT_EQ(grid->FooterColor(), clYellow);
    grid->SetFooterColor(clRed);
    EXPECT_FALSE(grid->ParentColor());
    form->SetColor(clLime);
    EXPECT_EQ(grid->FooterColor(), clRed);
}

}  // namespace
