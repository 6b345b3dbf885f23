// One full paint of a data grid under the Qt host offscreen, beside Qt's own table showing the same
// data in the same size: a 1280x1024 grid of 40 records in 12 columns with its title row, indicator
// column and one footer row, painted whole; and a QTableView over a QStandardItemModel of the same
// texts rendered by QWidget::render into an image of that size.
#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <memory>
#include <string>

#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_unit.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_host.h"
#include "tests/support/memory_dataset.h"
#include "tests/support/test_qt_host.h"

namespace {

// Width and Height size the form, the grid, the Qt view and the target image alike, so both sides
// paint the same 1280x1024 area.
constexpr int Width = 1280;
constexpr int Height = 1024;
constexpr int Records = 40;
constexpr int Columns = 12;

// The function-local static builds the Qt host on first call and keeps it until exit, so both
// benchmarks share one host and call this before creating any widget.
platform::ui::QtHost& Host() {
    static std::unique_ptr<platform::ui::QtHost> host = testsupport::MakeQtHost("bench_grid_paint");
    return *host;
}

// Column 0 is the 1-based record number, which matches the integer the dataset holds in F0. Other
// columns pick one of six words by (record + column) % 6 and append record * Columns + column, a
// number unique to the cell. For example, record 2, column 3 gives the sixth word followed by "
// 27".
std::string CellText(int record, int column) {
    if (column == 0)
        return std::to_string(record + 1);
    static const char* const words[] = {"Иванов", "ticket", "Кардиология", "check", "Петрова", "каб. 214"};
    return std::string(words[(record + column) % 6]) + " " + std::to_string(record * Columns + column);
}

// The grid on a shown form over an in-memory dataset of Records rows.
struct GridScreen {
    TMemoryDataSet ds;
    TForm* form = nullptr;
    TCustomDBGridEh* grid = nullptr;

    // The order matters: the host and the grid unit come before any component, and the fields and
    // 40 rows exist before the form is built. The form is shown before the dataset opens and
    // before the grid is bound to the source.
    GridScreen() {
        Host();
        InitializeDBGridEhUnit();
        std::vector<std::string> names;
        for (int c = 0; c < Columns; ++c) names.push_back("F" + std::to_string(c));
        ds.SetColumns(names);
        ds.SetColumnType(0, ftInteger);
        for (int c = 1; c < Columns; ++c) ds.SetColumnType(c, ftString, 40);
        for (int r = 0; r < Records; ++r) {
            TMemoryDataSet::Row row{Variant(r + 1)};
            for (int c = 1; c < Columns; ++c) row.push_back(Variant(CellText(r, c)));
            ds.AddRow(row);
        }
        Application->CreateForm(&form);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, Width, Height);
        form->Font()->SetName("DejaVu Sans");
        form->Font()->SetSize(9);
        grid = NewComponent<TCustomDBGridEh>(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, Width, Height);
        TDBGridColumnsEh& columns = *grid->Columns();
        for (const std::string& name : names) {
            TColumnEh* column = columns.Add();
            column->SetFieldName(name);
            column->SetWidth(Width / Columns - 2);
        }
        grid->SetFooterRowCount(1);
        // The footer sums F0, which is 1 + 2 + … + 40 = 820, the same figure the Qt model puts in
        // its extra row.
        columns.ColumnAt(0)->Footer()->SetValueType(fvtSum);
        auto* source = NewComponent<TDataSource>(form);
        source->SetDataSet(&ds);
        form->Show();
        ds.Open();
        grid->SetDataSource(source);
        grid->SumList()->SetActive(true);
        // The rows of every record, whatever laid the grid out.
        grid->DataLink()->SetBufferCount(Records);
        // 13 columns means the indicator column plus the 12 data columns, with the indicator held
        // fixed.
        grid->SetColCount(Columns + 1);
        grid->SetFixedCols(1);
        // The rows start after TopDataOffset title rows, and those rows are then made the fixed
        // ones.
        grid->SetRowCount(grid->TopDataOffset() + Records + 2);
        grid->SetFixedRows(grid->TopDataOffset());
        // This runs the messages queued by showing and binding, so the timed loop measures only
        // repaints.
        Application->ProcessMessages();
    }
    // Teardown runs in reverse of setup: the grid drops its source before the forms are destroyed,
    // and the unit is finalized last.
    ~GridScreen() {
        grid->SetDataSource(nullptr);
        Application->DestroyForms();
        ds.BeforeDestruction();
        FinalizeDBGridEhUnit();
    }
};

void BM_GridPaint(benchmark::State& state) {
    GridScreen screen;
    for (auto _ : state) {
        // Repaint paints the whole grid each pass; ClobberMemory keeps the painting from being
        // treated as dead.
        screen.grid->Repaint();
        benchmark::ClobberMemory();
    }
    // The label reports the grid's column and row counts as "ColCount x RowCount", for example 13
    // columns including the indicator.
    state.SetLabel(std::to_string(screen.grid->ColCount()) + "x" + std::to_string(screen.grid->RowCount()) +
                   " cells");
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

void BM_QtTableViewRender(benchmark::State& state) {
    Host();
    // The model has one row beyond the records, and that row holds only the footer's sum in column
    // 0.
    QStandardItemModel model(Records + 1, Columns);
    for (int c = 0; c < Columns; ++c)
        model.setHorizontalHeaderItem(c, new QStandardItem(QString("F%1").arg(c)));
    for (int r = 0; r < Records; ++r)
        for (int c = 0; c < Columns; ++c)
            model.setItem(r, c, new QStandardItem(QString::fromStdString(CellText(r, c))));
    model.setItem(Records, 0, new QStandardItem(QString::number(Records * (Records + 1) / 2)));
    QTableView view;
    view.setModel(&model);
    view.setFont(QFont("DejaVu Sans", 9));
    view.resize(Width, Height);
    // Each column is 1280 / 12 - 2 = 104 pixels, the same width given to the grid's columns.
    for (int c = 0; c < Columns; ++c) view.setColumnWidth(c, Width / Columns - 2);
    view.show();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // render paints the view and its headers into the image on every pass. DoNotOptimize on
        // the pixels keeps that work from being treated as dead.
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QtTableViewRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
