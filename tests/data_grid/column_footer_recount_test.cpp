// What a change of a report grid costs its sum list: a grid with two-level titles and four footer
// lines (a sum, a count, an average, a static text) over the in-memory dataset. A change that leaves
// every sum as it was (a static text, a title click that sorts, a width, a new footer line) counts
// nothing again and moves over no record; a change of sums counts the records once, however many
// footers of the column it changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "data_grid/column_footer.h"
#include "data_grid/column_title.h"
#include "data_grid/dataset_features.h"
#include "data_grid/sum_list_grid.h"
#include "tests/data_grid/headless_grid_form.h"
#include "tests/support/memory_dataset.h"

namespace {

// The report's own class, so that features registered for it serve its grid alone.
class TReportDataSet : public TMemoryDataSet {
  public:
    using TMemoryDataSet::TMemoryDataSet;
};

// Sorts as a dataset with a cache does for its controls: they hear of the new order once.
class TSortingFeatures : public TDatasetFeaturesEh {
  public:
    void ApplySorting(TObject* /*Sender*/, TDataSet* DataSet, const TSortKeysEh& Keys,
                      bool /*IsReopen*/) override {
        ++Sorts;
        LastKeys = Keys;
        DataSet->DisableControls();
        DataSet->EnableControls();
    }
    int Sorts = 0;
    TSortKeysEh LastKeys;
};

constexpr int kFooterLines = 4;

struct ReportGrid : HeadlessGridForm {
    TReportDataSet data;
    TObjectPtr<TDataSource> source = MakeComponent<TDataSource>(nullptr);
    int recounts = 0;
    int moves = 0;

    ReportGrid() {
        RegisterDatasetFeatures(DatasetFeaturesClassOf<TSortingFeatures>(), TClass::Of<TReportDataSet>());
        data.SetColumns({"NAME", "QTY", "AMOUNT"});
        for (int i = 1; i <= 50; ++i)
            data.AddRow({Variant("service " + std::to_string(i % 7)), Variant(i % 5), Variant(i * 10)});
        data.AfterScroll = [this](TDataSet*) { ++moves; };
        source->SetDataSet(&data);
        data.Open();
        CreateForm(700, 500);
        PlaceGrid({0, 0, 680, 460});
        grid->SetUseMultiTitle(true);
        grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoAutoSortMarkingEh});
        grid->SetFooterRowCount(kFooterLines);
        for (const auto& [field, caption] :
             {std::pair{"NAME", "Услуга|Наименование"}, std::pair{"QTY", "Услуга|Кол-во"},
              std::pair{"AMOUNT", "Оплата|Сумма"}}) {
            TColumnEh* column = Columns().Add();
            column->SetFieldName(field);
            column->SetWidth(150);
            column->Title()->SetCaption(caption);
            column->Title()->SetTitleButton(true);
            for (int line = 0; line < kFooterLines; ++line) static_cast<void>(column->Footers()->Add());
        }
        Footer(2, 0).SetValueType(fvtSum);
        Footer(0, 1).SetValueType(fvtCount);
        Footer(2, 2).SetValueType(fvtAvg);
        Footer(0, 3).SetValueType(fvtStaticText);
        Footer(0, 3).SetValue("Терапия");
        ShowGrid(source.get());
        grid->SumList()->SetActive(true);
        grid->SumList()->OnRecalcAll = [this](TObject*) { ++recounts; };
        ui.ProcessMessages();
    }
    ~ReportGrid() {
        grid->SetDataSource(nullptr);
        data.BeforeDestruction();
    }
    ReportGrid(const ReportGrid&) = delete;
    ReportGrid& operator=(const ReportGrid&) = delete;

    TColumnFooterEh& Footer(int dataCol, int line) const {
        return *static_cast<TColumnFooterEh*>(Column(dataCol)->Footers()->Items(line));
    }
    TSortingFeatures& Features() { return dynamic_cast<TSortingFeatures&>(*FeaturesForDataSet(&data)); }
    // A click on the column's own title, below its group's caption, a second after anything before.
    void ClickTitle(int dataCol) {
        const TRect title = grid->CellRect(grid->DataColToGridCol(dataCol), 0);
        ui.Advance(1000);
        ui.ClickAt(grid, {(title.Left + title.Right) / 2, title.Top + title.Height() * 3 / 4});
        ui.ProcessMessages();
    }
    std::int64_t Total(int dataCol, int line) { return Footer(dataCol, line).SumItem()->AggregateValue; }
};

TEST(ColumnFooterRecount, ChangesThatLeaveTheSumsCountNothingAgain) {
    struct Case {
        const char* what;
        std::function<void(ReportGrid&)> change;
    };
    const Case cases[] = {
        {"a static footer's text", [](ReportGrid& g) { g.Footer(0, 3).SetValue("Итого"); }},
        {"a static footer's alignment", [](ReportGrid& g) { g.Footer(0, 3).SetAlignment(taRightJustify); }},
        {"a sum footer's display format", [](ReportGrid& g) { g.Footer(2, 0).SetDisplayFormat("#,##0.00"); }},
        {"a title click that sorts", [](ReportGrid& g) { g.ClickTitle(0); }},
        {"a second title click, the other way", [](ReportGrid& g) { g.ClickTitle(0); }},
        {"a column's width", [](ReportGrid& g) { g.Column(1)->SetWidth(90); }},
        {"a column's caption", [](ReportGrid& g) { g.Column(1)->Title()->SetCaption("Услуга|Количество"); }},
        {"a fifth footer line", [](ReportGrid& g) { g.grid->SetFooterRowCount(kFooterLines + 1); }},
        {"the sum footer's value type set again", [](ReportGrid& g) { g.Footer(2, 0).SetValueType(fvtSum); }},
    };
    ReportGrid g;
    ASSERT_EQ(g.Total(2, 0), 12'750 * 10'000);
    for (const Case& c : cases) {
        g.recounts = 0;
        g.moves = 0;
        c.change(g);
        g.ui.ProcessMessages();
        EXPECT_EQ(g.recounts, 0) << c.what;
        EXPECT_EQ(g.moves, 0) << c.what;
    }
    EXPECT_EQ(g.Features().Sorts, 2) << "each title click sorts";
    ASSERT_EQ(g.Features().LastKeys.size(), 1u);
    EXPECT_FALSE(g.Features().LastKeys.front().Ascending);
    EXPECT_EQ(g.Total(2, 0), 12'750 * 10'000);
    EXPECT_EQ(g.Total(0, 1), 50 * 10'000);
}

TEST(ColumnFooterRecount, AChangeOfSumsCountsTheRecordsOnce) {
    struct Case {
        const char* what;
        std::function<void(ReportGrid&)> change;
        std::int64_t amountTotal;  // what footer line 0 of AMOUNT shows after it
    };
    const Case cases[] = {
        {"the sum turned into an average", [](ReportGrid& g) { g.Footer(2, 0).SetValueType(fvtAvg); },
         255 * 10'000},
        {"back into a sum", [](ReportGrid& g) { g.Footer(2, 0).SetValueType(fvtSum); }, 12'750 * 10'000},
        {"the column's sum and average moved to QTY",
         [](ReportGrid& g) {
             g.Column(2)->SetFieldName("QTY");
             g.ui.ProcessMessages();
         },
         100 * 10'000},
    };
    ReportGrid g;
    for (const Case& c : cases) {
        g.recounts = 0;
        c.change(g);
        g.ui.ProcessMessages();
        EXPECT_EQ(g.recounts, 1) << c.what;
        EXPECT_EQ(g.Total(2, 0), c.amountTotal) << c.what;
    }
}

}  // namespace
