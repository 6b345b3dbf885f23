// Keyboard moves over a TpFIBDataSet of 1,000 rows on the embedded engine keep the current row whole
// inside the data rows: a grid with a count footer, the filter row and the sum list, as a registry
// desk has it, alone and as the master of a detail grid below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_unit.h"
#include "data_grid/sum_list_grid.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/virtual_keys.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

struct Screen {
    const char* What;
    bool WithDetail;
    int Height;
    int ColumnWidth = 200;
};

class GridRowsInViewEngine : public dstest::DatasetEngine, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        DatasetEngine::SetUp();
        InitializeDBGridEhUnit();
        Application->CreateForm(&form_);
        form_->SetBounds(0, 0, 640, 620);
        numbers_ = &DataSet<TpFIBDataSet>("SELECT N, NAME FROM NUMBERS ORDER BY N");
        source_ = NewComponent<TDataSource>(form_);
        source_->SetDataSet(numbers_);
        numbers_->Open();
    }
    void TearDown() override {
        for (TCustomDBGridEh* grid : {grid_, detailGrid_})
            if (grid != nullptr)
                grid->SetDataSource(nullptr);
        detail_.reset();
        form_ = nullptr;
        FinalizeDBGridEhUnit();
        DatasetEngine::TearDown();
    }

    TCustomDBGridEh* PlaceGrid(TDataSource* Source, int Top, int Height, int ColumnWidth) {
        auto* grid = NewComponent<TCustomDBGridEh>(form_);
        grid->SetParent(form_);
        grid->SetBounds(8, Top, 620, Height);
        grid->SetFooterRowCount(1);
        for (const char* field : {"N", "NAME"}) {
            TColumnEh* column = grid->Columns()->Add();
            column->SetFieldName(field);
            column->SetWidth(ColumnWidth);
        }
        grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtCount);
        grid->STFilter()->SetVisible(true);
        grid->SetDataSource(Source);
        grid->SumList()->SetActive(true);
        return grid;
    }

    // The numbers' grid, and below it a grid of the five numbers from the current one on, opened again
    // by every move of the numbers.
    void Show(bool WithDetail, int Height) {
        grid_ = PlaceGrid(source_, 8, Height, GetParam().ColumnWidth);
        if (WithDetail) {
            detail_ = MakeComponent<TpFIBDataSet>(nullptr);
            detail_->SetDatabase(&Database());
            detail_->SetTransaction(&Transaction());
            detail_->SelectSQL().SetText(
                "SELECT N, NAME FROM NUMBERS WHERE N >= :N AND N <= :N + MOD(:N, 13) ORDER BY N");
            detail_->SetDataSource(source_);
            detailSource_ = NewComponent<TDataSource>(form_);
            detailSource_->SetDataSet(detail_.get());
            detail_->Open();
            detailGrid_ = PlaceGrid(detailSource_, Height + 16, 200, 200);
        }
        form_->Show();
        grid_->SetFocus();
        ui_.ProcessMessages();
    }

    // Empty when the current row is a whole data row on the current record, else what is wrong.
    std::string CurrentRowFault() {
        const int top = grid_->TopDataOffset();
        const int row = grid_->Row();
        if (row != grid_->DataLink()->ActiveRecord() + top)
            return "row " + std::to_string(row) + " is not the active record's";
        if (row < top || row >= top + grid_->DataRowCount())
            return "row " + std::to_string(row) + " is not a data row";
        const TRect cell = grid_->CellRect(grid_->Col(), row);
        const TRect filler = grid_->CellRect(grid_->Col(), top + grid_->DataRowCount());
        if (cell.Height() != grid_->DefaultRowHeight())
            return "the current row is " + std::to_string(cell.Height()) + " pixels high";
        if (cell.Bottom > filler.Top || cell.Bottom > grid_->ClientHeight())
            return "the current row ends at " + std::to_string(cell.Bottom);
        // What the screen shows is what a paint of the whole grid shows.
        const std::vector<std::uint32_t> shown = GridPixels();
        grid_->Invalidate();
        ui_.ProcessMessages();
        if (GridPixels() != shown)
            return "the screen differs from a fresh paint in rows " + ChangedRows(shown, GridPixels());
        return {};
    }

    std::vector<std::uint32_t> GridPixels() {
        const platform::ui::RasterImage& surface = form_->SurfaceImage();
        const TPoint origin = grid_->FormOrigin();
        std::vector<std::uint32_t> pixels;
        for (int y = origin.Y; y < origin.Y + grid_->ClientHeight(); ++y)
            for (int x = origin.X; x < origin.X + grid_->ClientWidth(); ++x)
                pixels.push_back(surface.Pixel(x, y));
        return pixels;
    }
    std::string ChangedRows(const std::vector<std::uint32_t>& A, const std::vector<std::uint32_t>& B) {
        std::string rows;
        const int width = grid_->ClientWidth();
        for (std::size_t i = 0; i < A.size(); ++i)
            if (A[i] != B[i]) {
                rows += std::to_string(static_cast<int>(i) / width) + " ";
                i += width - i % width - 1;
            }
        return rows;
    }

    int Current() { return numbers_->FieldByName("N")->AsInteger(); }

    void Press(WORD Key, TShiftState Shift = {}) {
        ui_.PressKey(Key, Shift);
        ui_.ProcessMessages();
    }

    platform::ui::HeadlessSession ui_;
    TForm* form_ = nullptr;
    TCustomDBGridEh* grid_ = nullptr;
    TCustomDBGridEh* detailGrid_ = nullptr;
    TDataSource* source_ = nullptr;
    TDataSource* detailSource_ = nullptr;
    TpFIBDataSet* numbers_ = nullptr;
    TObjectPtr<TpFIBDataSet> detail_;
};

TEST_P(GridRowsInViewEngine, EveryKeyboardMoveEndsOnAWholeDataRow) {
    Show(GetParam().WithDetail, GetParam().Height);
    for (int i = 1; i <= 200; ++i) {
        Press(VK_DOWN);
        ASSERT_EQ(Current(), 1 + i);
        ASSERT_EQ(CurrentRowFault(), "") << "after Down " << i;
    }
    // Keys faster than the screen: several moves before a paint.
    for (int burst : {2, 3, 7, 16, 40}) {
        const int from = Current();
        for (int i = 0; i < burst; ++i) ui_.KeyDown(VK_DOWN);
        ui_.KeyUp(VK_DOWN);
        ui_.ProcessMessages();
        ASSERT_EQ(Current(), from + burst);
        ASSERT_EQ(CurrentRowFault(), "") << "after " << burst << " Down keys at once";
    }
    for (int i = 0; i < 3; ++i) {
        Press(VK_NEXT);
        ASSERT_EQ(CurrentRowFault(), "") << "after PageDown " << i;
    }
    Press(VK_END, {ssCtrl});
    ASSERT_EQ(Current(), 1000);
    ASSERT_EQ(CurrentRowFault(), "") << "after Ctrl+End";
    Press(VK_PRIOR);
    ASSERT_EQ(CurrentRowFault(), "") << "after PageUp";
    for (int i = 0; i < 3; ++i) {
        Press(VK_UP);
        ASSERT_EQ(CurrentRowFault(), "") << "after Up " << i;
    }
    Press(VK_HOME, {ssCtrl});
    ASSERT_EQ(Current(), 1);
    ASSERT_EQ(CurrentRowFault(), "") << "after Ctrl+Home";
}

INSTANTIATE_TEST_SUITE_P(Screens, GridRowsInViewEngine,
                         ::testing::Values(Screen{"Alone", false, 341},
                                           Screen{"MasterOfADetailWiderThanItself", true, 330, 400}),
                         [](const auto& info) { return std::string(info.param.What); });

}  // namespace
