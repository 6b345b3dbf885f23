// A monthly report's grid over 50,000 cached rows of a TpFIBDataSet: titles as sort buttons, a
// footer row counting the rows, summing N and showing a static text under V. A click on V's title
// (ascending, then descending) with the one paint that follows, beside the dataset's own DoSort of
// the same rows; a static footer's SetValue with its paint, beside a full recount of the sum list;
// and, as the peer, Qt's QSortFilterProxyModel sorting the same rows of a QSqlQueryModel (QIBASE),
// the proxy's sort alone, without a view to paint (so the peer is timed for less work than ours).
// Also a sum footer turned into an average, which has to count again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <iterator>
#include <string>
#include <utility>

#include "bench/fetch_bench_rows.h"
#include "data_grid/column_footer.h"
#include "data_grid/column_title.h"
#include "data_grid/sum_list_grid.h"
#include "data_grid_fib/fib_dataset_features.h"
#include "firebird_datasets/pfib_dataset.h"
#include "tests/data_grid/headless_grid_form.h"

namespace {

constexpr int kRows = 50'000;
constexpr int kFooterRows = 9;
// The report's two-level titles over the rows' fields.
constexpr std::pair<const char*, const char*> kColumns[] = {
    {"V", "Услуга|Наименование"}, {"I", "Услуга|Кол-во"}, {"N", "Услуга|Цена"},
    {"N", "Оплата|Скидка"},       {"N", "Оплата|Сумма"},  {"TS", "Оплата|Оплачено"},
};
const std::string kSelect = "select first " + std::to_string(kRows) + " I, V, N, TS from R order by I";

// The rows, all fetched, in the report's grid: two-level titles, the filter row, nine footer lines
// (sums, a count, averages, then a static text a line for each department).
class ReportGrid : public HeadlessGridForm {
  public:
    ReportGrid() : connection_(fetchbench::BenchDatabase()) {
        InitializeFIBDatasetFeatures();
        connection_.db->SetConnected(true);
        connection_.tr->StartTransaction();
        data_->SetDatabase(connection_.db.get());
        data_->SetTransaction(connection_.tr.get());
        data_->SelectSQL().SetText(kSelect);
        data_->Open();
        data_->FetchAll();
        source_->SetDataSet(data_.get());
        CreateForm(1000, 700);
        PlaceGrid({0, 0, 980, 680});
        grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoAutoSortMarkingEh});
        grid->SetUseMultiTitle(true);
        grid->STFilter()->SetVisible(true);
        grid->SetFooterRowCount(kFooterRows);
        for (const auto& [name, caption] : kColumns) {
            TColumnEh* column = Columns().Add();
            column->SetFieldName(name);
            column->SetWidth(150);
            column->Title()->SetCaption(caption);
            column->Title()->SetTitleButton(true);
            for (int row = 0; row < kFooterRows; ++row) static_cast<void>(column->Footers()->Add());
        }
        for (int col = 0; col < static_cast<int>(std::size(kColumns)); ++col) {
            const bool number = std::string(kColumns[col].first) == "N";
            FooterOf(col, 0)->SetValueType(number ? fvtSum : fvtNon);
            FooterOf(col, 1)->SetValueType(col == 0 ? fvtCount : fvtNon);
            FooterOf(col, 2)->SetValueType(number ? fvtAvg : fvtNon);
        }
        for (int row = 3; row < kFooterRows; ++row) {
            FooterOf(0, row)->SetValueType(fvtStaticText);
            FooterOf(0, row)->SetValue("Отделение " + std::to_string(row - 2));
        }
        ShowGrid(source_.get());
        grid->SumList()->SetActive(true);
        ui.ProcessMessages();
    }
    ~ReportGrid() {
        grid->SetDataSource(nullptr);
        delete form;
        data_->Close();
        FinalizeFIBDatasetFeatures();
    }
    ReportGrid(const ReportGrid&) = delete;
    ReportGrid& operator=(const ReportGrid&) = delete;

    TpFIBDataSet& Data() { return *data_; }
    TColumnFooterEh* FooterOf(int dataCol, int row) const { return Column(dataCol)->FooterAt(row); }
    // A click on a data column's leaf title, below the group's, and the paint it leads to. A second apart,
    // so that two clicks make no double click.
    void ClickTitle(int dataCol) {
        const TRect title = grid->CellRect(grid->DataColToGridCol(dataCol), 0);
        ui.Clock().Advance(1000);
        ui.ClickAt(grid, {(title.Left + title.Right) / 2, title.Top + (title.Bottom - title.Top) * 3 / 4});
        ui.ProcessMessages();
    }

  private:
    fbtest::TConnection connection_;
    TObjectPtr<TpFIBDataSet> data_ = MakeComponent<TpFIBDataSet>(nullptr);
    TObjectPtr<TDataSource> source_ = MakeComponent<TDataSource>(nullptr);
};

// Each pass sorts the other way, so every pass reorders the records.
void BM_TitleClickSort(benchmark::State& state) {
    ReportGrid report;
    bool turned = true;
    bool ascending = false;
    for (auto _ : state) {
        report.ClickTitle(0);
        state.PauseTiming();
        const TSortFieldInfo order = report.Data().GetSortFieldInfo(1);
        turned = turned && order.FieldName == "V" && order.Asc != ascending;
        ascending = order.Asc;
        state.ResumeTiming();
    }
    if (!turned)
        state.SkipWithError("a click did not sort the other way");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DoSort(benchmark::State& state) {
    ReportGrid report;
    bool ascending = true;
    for (auto _ : state) {
        report.Data().DoSort({"V"}, {ascending});
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StaticFooterSetValue(benchmark::State& state) {
    ReportGrid report;
    bool first = true;
    for (auto _ : state) {
        report.FooterOf(1, 5)->SetValue(first ? "Итого" : "Всего");
        report.ui.ProcessMessages();
        first = !first;
    }
}

// A footer that sums turned into one that averages and back: the one change that has to count
// the records again.
void BM_SumFooterTypeChange(benchmark::State& state) {
    ReportGrid report;
    bool sum = true;
    for (auto _ : state) {
        sum = !sum;
        report.FooterOf(4, 0)->SetValueType(sum ? fvtSum : fvtAvg);
        report.ui.ProcessMessages();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FullRecount(benchmark::State& state) {
    ReportGrid report;
    for (auto _ : state) {
        report.grid->SumList()->RecalcSums();
        report.ui.ProcessMessages();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_QtProxySort(benchmark::State& state) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench");
        db.setDatabaseName(QString::fromStdString(fetchbench::BenchDatabase()));
        db.setUserName("SYSDBA");
        if (!db.open()) {
            state.SkipWithError(db.lastError().text().toStdString().c_str());
            return;
        }
        QSqlQueryModel model;
        model.setQuery(QString::fromStdString(kSelect), db);
        while (model.canFetchMore()) model.fetchMore();
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        Qt::SortOrder order = Qt::AscendingOrder;
        for (auto _ : state) {
            proxy.sort(1, order);
            order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
        if (model.rowCount() != kRows)
            state.SkipWithError("the model does not hold the rows");
        state.SetItemsProcessed(state.iterations() * kRows);
    }
    QSqlDatabase::removeDatabase("bench");
}

}  // namespace

BENCHMARK(BM_TitleClickSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtProxySort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticFooterSetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumFooterTypeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRecount)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
