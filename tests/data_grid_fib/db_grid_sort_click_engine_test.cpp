// A title click on a grid over a TpFIBDataSet on the embedded engine sorts the dataset's records
// through the grid unit's data service and the dataset features; under two-level titles and footers
// that count, sum and average, it sorts without counting the records again.
#include <vector>

#include "data_grid/column_footer.h"
#include "data_grid/sum_list_grid.h"

#include "tests/data_grid_fib/grid_sort_click_engine_fixture.h"

namespace {

TEST_F(GridSortClickEngine, ClickingATitleButtonSortsTheCachedRecordsUpThenDown) {
    auto& ds = People<TpFIBDataSet>("SELECT ID, NAME, CITY, AGE FROM PEOPLE ORDER BY CITY");
    ds.Open();
    const std::vector<int> before = Order(ds);
    // The select orders by CITY, so the fetched order is not ascending ID and the first click has
    // something to change.
    ASSERT_NE(before, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ShowInGrid(ds, {"ID", "NAME"});

    // Grid column 1 shows ID. The first click sorts the records up by it, the second down.
    ClickTitle(1);
    EXPECT_EQ(Order(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ClickTitle(1);
    EXPECT_EQ(Order(ds), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(ds.SortedByDoSort());
}

TEST_F(GridSortClickEngine, UnderTwoLevelTitlesAndFootersAClickSortsWithoutCountingAgain) {
    auto& ds = People<TpFIBDataSet>("SELECT ID, NAME, CITY, AGE FROM PEOPLE ORDER BY CITY");
    ds.Open();
    ShowInGrid(ds, {"ID", "AGE"});
    grid_->SetUseMultiTitle(true);
    grid_->SetFooterRowCount(3);
    auto& columns = static_cast<TDBGridColumnsEh&>(*grid_->Columns());
    columns.ColumnAt(0)->Title()->SetCaption("Пациент|№");
    columns.ColumnAt(1)->Title()->SetCaption("Пациент|Возраст");
    // Footer lines, per column: count and sum, then static text and average, then static text and
    // nothing.
    const TFooterValueType types[][2] = {
        {fvtCount, fvtSum}, {fvtStaticText, fvtAvg}, {fvtStaticText, fvtNon}};
    for (int line = 0; line < 3; ++line)
        for (int col = 0; col < 2; ++col) {
            auto* footer = static_cast<TColumnFooterEh*>(columns.ColumnAt(col)->Footers()->Add());
            footer->SetValueType(types[line][col]);
        }
    grid_->SumList()->SetActive(true);
    int recounts = 0;
    // Counts full recalculations of the footers; neither the sort clicks nor the later static text
    // change may cause one.
    grid_->SumList()->OnRecalcAll = [&recounts](TObject*) { ++recounts; };
    auto total = [&columns](int col, int line) {
        return static_cast<TColumnFooterEh*>(columns.ColumnAt(col)->Footers()->Items(line))
            ->SumItem()
            ->AggregateValue;
    };

    // Clicks the lower part of the two-level title, the ID leaf below the shared group caption.
    ClickTitle(1, {}, true);
    EXPECT_EQ(Order(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ClickTitle(1, {}, true);
    EXPECT_EQ(Order(ds), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    static_cast<TColumnFooterEh*>(columns.ColumnAt(0)->Footers()->Items(2))->SetValue("Итого");
    ui_.ProcessMessages();
    EXPECT_EQ(recounts, 0);
    // Aggregates are compared scaled by 10'000, that is four decimal places: 7 records here, and
    // an age sum of 175 below.
    EXPECT_EQ(total(0, 0), 7 * 10'000);
    EXPECT_EQ(total(1, 0), 175 * 10'000);
    EXPECT_EQ(total(1, 1), 291'667);
}

}  // namespace
