// The filter editor's list and the presses on the filter row: the column's values and the special
// items, what choosing each does with ApplyFilterOnCloseUp off and on, the sort items that only a
// sorting title button offers, and presses, wheel and cancel mode reaching the filter editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_controls/library_texts.h"
#include "platform/ui/messages.h"
#include "platform/ui/mouse_capture.h"
#include "tests/data_grid/db_grid_filter_row_fixture.h"

using namespace filter_row_test;

namespace {

// The special items in the order the list shows them, after the column's own values.
const std::vector<std::string> FilterItems = {std::string(SFilterEmptyValues),
                                              std::string(SFilterNotEmptyValues),
                                              std::string(SFilterAllValues), std::string(SFilterClear)};
// The sort items come after the filter items, led by a "-" item, with descending before ascending.
const std::vector<std::string> SortItems = {"-", std::string(SFilterSortDescending),
                                            std::string(SFilterSortAscending)};

// a is taken by value, so the result is its copy with b appended and the caller's vectors stay
// unchanged.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Selects CITY and presses Up to enter its filter cell. An ASSERT inside a void helper returns
// only from the helper, so the calling test goes on after it fails.
void EnterCityFilter(FilterRowGrid& g) {
    g.grid->SelectColumnByIndex(FilterRowGrid::CityCol);
    g.Press(VK_UP);
    ASSERT_EQ(g.EditedFilterColumn(), FilterRowGrid::CityCol);
}

TEST(GridFilterRowList, ListsTheDistinctValuesThenTheSpecialItemsAndSortItemsOnlyForASortingTitleButton) {
    struct Case {
        bool autoSort;
        bool titleButton;
        bool sortItems;
    };
    const std::vector<std::string> cities = {"Москва", "Омск", "Тверь"};
    // Four cases cross auto sort marking with a title button. Only the case with both adds the
    // sort items.
    for (const Case& c : std::vector<Case>{
             {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}}) {
        SCOPED_TRACE(std::string(c.autoSort ? "auto sort" : "") + (c.titleButton ? " title button" : ""));
        FilterRowGrid g;
        // The option is removed first, so each case sets it from a known state rather than from
        // the grid's default.
        TDBGridEhExtOptions ext = g.grid->ExtOptions() - TDBGridEhExtOptions{gxoAutoSortMarkingEh};
        g.grid->SetExtOptions(c.autoSort ? ext + TDBGridEhExtOptions{gxoAutoSortMarkingEh} : ext);
        g.Column(FilterRowGrid::CityCol)->Title()->SetTitleButton(c.titleButton);
        EnterCityFilter(g);
        // Alt+Down drops the list for the filter cell being edited.
        g.Press(VK_DOWN, {ssAlt});
        ASSERT_TRUE(g.Editor()->ListVisible());
        const auto special = c.sortItems ? Joined(FilterItems, SortItems) : FilterItems;
        // The column's distinct CITY values come first, then the special items.
        EXPECT_EQ(g.ListedItems(), Joined(cities, special));
        // Escape closes only the list; the filter editor stays shown.
        g.Press(VK_ESCAPE);
        EXPECT_FALSE(g.Editor()->ListVisible());
        EXPECT_TRUE(g.EditorShown());
    }
}

TEST(GridFilterRowList, AColumnWithoutAListSourceHasNoButtonAndShowsItsFilterText) {
    FilterRowGrid g;
    // NAME gets its text before editing starts. Up with no column chosen enters NAME's cell, as
    // the later test with LockUpdate also shows.
    g.Filter(FilterRowGrid::NameCol).SetExpressionText("B~");
    g.Press(VK_UP);
    EXPECT_FALSE(g.Editor()->EditButton()->Visible());
    EXPECT_EQ(g.EditorText(), "B~");
    // A selection length of 2 covers both characters of "B~".
    EXPECT_EQ(g.Editor()->SelLength(), 2);  // selected whole, ready to be typed over
    g.grid->SelectColumnByIndex(FilterRowGrid::CityCol);
    g.Press(VK_TAB);
    EXPECT_EQ(g.EditedFilterColumn(), FilterRowGrid::CityCol);
    EXPECT_TRUE(g.Editor()->EditButton()->Visible());
    // Unlike NAME, the CITY cell has a list, with a drop-down box of the width and row count this
    // check expects.
    EXPECT_EQ(g.Editor()->DropDownBox()->Width(), 100);
    EXPECT_EQ(g.Editor()->DropDownBox()->Rows(), 17);
}

TEST(GridFilterRowList, ChoosingAnItemSetsTheTextAndAppliesAsTheStyleAsks) {
    struct Case {
        std::string_view item;
        bool applyOnCloseUp;
        const char* cityText;  // the CITY filter's text afterwards
        const char* nameText;  // the NAME filter's text afterwards ("x" before)
        int applies;
    };
    // With ApplyFilterOnCloseUp off, choosing an item applies nothing, except Clear. Clear applies
    // in both styles and empties NAME's "x" as well as CITY.
    const std::vector<Case> cases = {
        {SFilterEmptyValues, false, "=Null", "x", 0},
        {SFilterEmptyValues, true, "=Null", "x", 1},
        {SFilterNotEmptyValues, true, "<>Null", "x", 1},
        {SFilterAllValues, false, "", "x", 0},
        {SFilterAllValues, true, "", "x", 1},
        {SFilterClear, false, "", "", 1},
        {SFilterClear, true, "", "", 1},
        {"Омск", false, "Омск", "x", 0},
        {"Омск", true, "Омск", "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.applyOnCloseUp ? " applied on close-up" : ""));
        FilterRowGrid g;
        g.grid->Style()->SetApplyFilterOnCloseUp(c.applyOnCloseUp);
        g.CountFilterApplies();
        g.Filter(FilterRowGrid::NameCol).SetExpressionText("x");
        g.Filter(FilterRowGrid::CityCol).SetExpressionText("Тверь");
        EnterCityFilter(g);
        // The choice replaces CITY's earlier "Тверь" with the item's filter text. The values item
        // is taken as it stands, and the null items become "=Null" or "<>Null".
        g.ChooseFromList(std::string(c.item));
        EXPECT_EQ(g.filterApplies, c.applies);
        EXPECT_EQ(g.Filter(FilterRowGrid::CityCol).FilterText(), c.cityText);
        EXPECT_EQ(g.Filter(FilterRowGrid::NameCol).FilterText(), c.nameText);
        const bool cleared = c.item == SFilterClear;
        // Clearing every filter ends filter editing; the others keep the editor with the text.
        EXPECT_EQ(g.EditorShown(), !cleared);
        if (!cleared) {
            EXPECT_EQ(g.EditorText(), c.cityText);
        }
    }
}

// Choosing the empty-values item sets the null operator rather than a text condition, and the
// filter's list width and row count stay above zero.
TEST(GridFilterRowList, AnEmptyItemReadsAsTheNullConditionAndTheListKeepsItsSize) {
    FilterRowGrid g;
    EnterCityFilter(g);
    g.ChooseFromList(std::string(SFilterEmptyValues));
    EXPECT_EQ(g.Filter(FilterRowGrid::CityCol).Expression().FirstOperator, fokNullEh);
    EXPECT_GT(g.Filter(FilterRowGrid::CityCol).ListWidth(), 0);
    EXPECT_GT(g.Filter(FilterRowGrid::CityCol).ListRows(), 0);
}

TEST(GridFilterRowList, ASortItemMarksOnlyThisColumnAndSortsAtOnce) {
    struct Case {
        std::string_view item;
        TSortMarkerEh marker;
    };
    // In this grid, descending gives smUpEh and ascending gives smDownEh.
    for (const Case& c :
         std::vector<Case>{{SFilterSortDescending, smUpEh}, {SFilterSortAscending, smDownEh}}) {
        SCOPED_TRACE(c.item);
        FilterRowGrid g;
        g.grid->SetExtOptions(g.grid->ExtOptions() + TDBGridEhExtOptions{gxoAutoSortMarkingEh});
        g.Column(FilterRowGrid::CityCol)->Title()->SetTitleButton(true);
        // NAME carries a marker beforehand, so the test can show that a sort item chosen on CITY
        // takes it away.
        g.Column(FilterRowGrid::NameCol)->Title()->SetSortMarker(smDownEh);
        int sorts = 0;
        g.grid->OnSortMarkersChange = [&](TObject*) { ++sorts; };
        g.CountFilterApplies();
        EnterCityFilter(g);
        g.ChooseFromList(std::string(c.item));
        // One sort-marker change and no filter apply: a sort item leaves the filter alone.
        EXPECT_EQ(sorts, 1);
        EXPECT_EQ(g.filterApplies, 0);
        EXPECT_EQ(g.Column(FilterRowGrid::CityCol)->Title()->SortMarker(), c.marker);
        EXPECT_EQ(g.Column(FilterRowGrid::NameCol)->Title()->SortMarker(), smNoneEh);
        ASSERT_EQ(g.grid->SortMarkedColumns().size(), 1u);
        EXPECT_EQ(g.grid->SortMarkedColumns()[0], g.Column(FilterRowGrid::CityCol));
        EXPECT_EQ(g.EditorText(), "");  // no item text taken
    }
}

TEST(GridFilterRowList, APressOnAFilterCellEditsItAndAPressOnTheDataStoresTheTextAndLeaves) {
    FilterRowGrid g;
    const TRect name = g.FilterCellRect(FilterRowGrid::NameCol);
    // A right-button press also enters filter editing for the cell it lands on.
    g.ui.ClickAt(g.grid, {name.Left + 5, (name.Top + name.Bottom) / 2}, mbRight);
    g.ui.ProcessMessages();
    EXPECT_EQ(g.EditedFilterColumn(), FilterRowGrid::NameCol);
    const TRect city = g.FilterCellRect(FilterRowGrid::CityCol);
    g.ui.ClickAt(g.grid, {city.Left + 5, (city.Top + city.Bottom) / 2});
    g.ui.ProcessMessages();
    EXPECT_EQ(g.EditedFilterColumn(), FilterRowGrid::CityCol);
    EXPECT_EQ(g.grid->SelectedColumnIndex(), FilterRowGrid::CityCol);
    g.Type("Тверь");
    // Row TopDataOffset()+2 is the third data row. Pressing it ends filter editing, keeps CITY's
    // typed text and moves to that record, id 3.
    const TRect data =
        g.grid->CellRect(g.grid->DataColToGridCol(FilterRowGrid::NameCol), g.grid->TopDataOffset() + 2);
    g.ui.ClickAt(g.grid, {data.Left + 5, (data.Top + data.Bottom) / 2});
    g.ui.ProcessMessages();
    EXPECT_EQ(g.EditedFilterColumn(), -1);
    EXPECT_FALSE(g.EditorShown());
    EXPECT_EQ(g.Filter(FilterRowGrid::CityCol).FilterText(), "Тверь");
    EXPECT_EQ(g.CurrentId(), 3);
    EXPECT_TRUE(g.grid->Focused());
}

// A condition typed in one filter cell stays when a press moves on to another; Enter applies both.
TEST(GridFilterRowList, APressOnAnotherFilterCellKeepsTheConditionTypedBefore) {
    FilterRowGrid g;
    // The press goes on to the filter editor, which takes the mouse: the release must give it back.
    auto pressFilterCell = [&](int dataCol) {
        const TRect cell = g.FilterCellRect(dataCol);
        g.ui.ClickAt(g.grid, {cell.Left + 5, (cell.Top + cell.Bottom) / 2});
        // Each click's release must leave no control holding the mouse, or the next press would go
        // to the previous filter editor.
        EXPECT_EQ(GetCaptureControl(), nullptr);
    };
    pressFilterCell(FilterRowGrid::NameCol);
    pressFilterCell(FilterRowGrid::CityCol);
    ASSERT_EQ(g.EditedFilterColumn(), FilterRowGrid::CityCol);
    g.Type("Омск");
    // Moving on to ID's cell keeps "Омск" in CITY without applying it.
    pressFilterCell(FilterRowGrid::IdCol);
    ASSERT_EQ(g.EditedFilterColumn(), FilterRowGrid::IdCol);
    g.Type(">1");
    g.Press(VK_RETURN);
    // A single Enter applies both pending conditions at once.
    EXPECT_EQ(g.Features().Applied, 1);
    EXPECT_EQ(g.grid->ColumnFilterText(FilterRowGrid::CityCol), "Омск");
    EXPECT_EQ(g.grid->ColumnFilterText(FilterRowGrid::IdCol), ">1");
}

TEST(GridFilterRowList, TheWheelAndCancelModeReachTheFilterEditor) {
    FilterRowGrid g;
    EnterCityFilter(g);
    int wheels = 0;
    g.Editor()->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& Handled) {
        ++wheels;
        // Marking the wheel handled keeps the grid from scrolling its records, which the check on
        // id 1 shows.
        Handled = true;
    };
    // The wheel delta goes in the high word of WPARAM. -120 is one notch towards the user.
    g.grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(-120) << 16, 0);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(g.CurrentId(), 1);  // the records stayed
    g.Press(VK_DOWN, {ssAlt});
    ASSERT_TRUE(g.Editor()->ListVisible());
    // WM_CANCELMODE closes the drop-down list but keeps the filter editor.
    g.grid->Perform(WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(g.Editor()->ListVisible());
    EXPECT_TRUE(g.EditorShown());
}

TEST(GridFilterRowList, WhileTheFilterSettingsUpdateTheGridStaysInFilterEditing) {
    FilterRowGrid g;
    g.Press(VK_UP);
    auto& settings = dynamic_cast<TSTDBGridEhFilter&>(*g.grid->STFilter());
    // While the settings are locked, LeaveFilterEditing leaves NAME in editing. After unlocking,
    // hiding the filter row is what ends editing.
    settings.LockUpdate();
    g.grid->LeaveFilterEditing();
    EXPECT_EQ(g.EditedFilterColumn(), FilterRowGrid::NameCol);
    settings.UnlockUpdate();
    settings.SetVisible(false);
    EXPECT_EQ(g.EditedFilterColumn(), -1);
    EXPECT_FALSE(g.EditorShown());
}

TEST(GridFilterRowList, AFilterThroughAKeyFieldShowsItsTextAgainOverTheKeysItFound) {
    FilterRowGrid g;
    TSTColumnFilterEh& city = g.Filter(FilterRowGrid::CityCol);
    // With ID as key field and CITY as list field, choosing "Тверь" stores its key 4 and keeps the
    // name as the filter's text.
    city.SetKeyField("ID");
    city.SetListField("CITY");
    EnterCityFilter(g);
    g.ChooseFromList("Тверь");
    EXPECT_EQ(city.FilterText(), "Тверь");
    EXPECT_EQ(city.KeyValueList(), Variant(4));
    g.Press(VK_TAB);
    // Tab away and Shift+Tab back: the editor shows the text again, not the stored key.
    g.Press(VK_TAB, {ssShift});
    ASSERT_EQ(g.EditedFilterColumn(), FilterRowGrid::CityCol);
    EXPECT_EQ(g.EditorText(), "Тверь");
}

}  // namespace
