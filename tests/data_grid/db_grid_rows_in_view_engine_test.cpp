// Keyboard, wheel and scroll-bar moves over a TpFIBDataSet of 1,000 rows on the embedded engine keep
// the current row whole inside the data rows, and the screen as a paint of the whole grid shows it: a
// grid with a count footer, the filter row and the sum list, as a registry desk has it, alone and as
// the master of a detail grid below it; and a bare grid whose last row is partly shown, with a
// data-aware edit and check box on its records and a detail grid below, keys one at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_controls/db_check_box.h"
#include "data_controls/db_edit.h"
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
#include "platform/ui/message_queue.h"
#include "platform/ui/messages.h"
#include "platform/ui/scroll_info.h"
#include "platform/ui/virtual_keys.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

struct Screen {
    const char* What;
    bool WithDetail;
    int Height;
    int ColumnWidth = 200;
    // A bare grid: no footer, no filter row, rows of RowHeight pixels (0: the grid's own), the
    // patient's data-aware edit and check box below it.
    bool Bare = false;
    int RowHeight = 0;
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

    TCustomDBGridEh* PlaceGrid(TDataSource* Source, int Top, int Height, int ColumnWidth, bool Bare = false) {
        auto* grid = NewComponent<TCustomDBGridEh>(form_);
        grid->SetParent(form_);
        grid->SetBounds(8, Top, Bare ? 984 : 620, Height);
        if (GetParam().RowHeight != 0 && Bare)
            grid->SetRowHeight(GetParam().RowHeight);
        for (const char* field : {"N", "NAME"}) {
            TColumnEh* column = grid->Columns()->Add();
            column->SetFieldName(field);
            column->SetWidth(ColumnWidth);
        }
        if (!Bare) {
            grid->SetFooterRowCount(1);
            grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtCount);
            grid->STFilter()->SetVisible(true);
        }
        grid->SetDataSource(Source);
        if (!Bare)
            grid->SumList()->SetActive(true);
        return grid;
    }

    // The current record's data-aware edit and check box, below the grids.
    void PlaceRecordControls(int Top) {
        auto* edit = NewComponent<TDBEditEh>(form_);
        edit->SetParent(form_);
        edit->SetBounds(8, Top, 200, 24);
        edit->SetDataSource(source_);
        edit->SetDataField("NAME");
        auto* check = NewComponent<TDBCheckBoxEh>(form_);
        check->SetParent(form_);
        check->SetBounds(220, Top, 120, 24);
        check->SetValueChecked("1");
        check->SetValueUnchecked("0");
        check->SetDataSource(source_);
        check->SetDataField("N");
    }

    // The numbers' grid, and below it a grid of the five numbers from the current one on, opened again
    // by every move of the numbers.
    void Show(bool WithDetail, int Height) {
        const bool bare = GetParam().Bare;
        grid_ = PlaceGrid(source_, 8, Height, GetParam().ColumnWidth, bare);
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
        if (bare)
            PlaceRecordControls(Height + 224);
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
        if (cell.Height() != grid_->DefaultRowHeight())
            return "the current row is " + std::to_string(cell.Height()) + " pixels high";
        // Below the data rows: the filler row over the footers, or the grid's bottom edge.
        const int end = grid_->FooterRowCount() > 0
                            ? grid_->CellRect(grid_->Col(), top + grid_->DataRowCount()).Top
                            : grid_->ClientHeight();
        if (cell.Bottom > end)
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
    // A key, then a pause before the next one as a clerk's finger makes it.
    void PressAndWait(WORD Key) {
        Press(Key);
        ui_.Advance(120);
        ui_.ProcessMessages();
    }
    void Wheel(int Notches) {
        PostMessage(grid_->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(-120 * Notches) << 16, 0);
        ui_.ProcessMessages();
    }
    void Bar(int Code, int Pos = 0) {
        PostMessage(grid_->Handle(), WM_VSCROLL, static_cast<WPARAM>(Code) | (static_cast<WPARAM>(Pos) << 16),
                    0);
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

TEST_P(GridRowsInViewEngine, KeysOneAtATimeWheelAndBarEndOnAWholeDataRow) {
    Show(GetParam().WithDetail, GetParam().Height);
    for (int i = 1; i <= 40; ++i) {
        PressAndWait(VK_DOWN);
        ASSERT_EQ(Current(), 1 + i);
        ASSERT_EQ(CurrentRowFault(), "") << "after Down " << i;
    }
    for (int notches : {1, 1, 3, -1, -2, 5}) {
        Wheel(notches);
        ASSERT_EQ(CurrentRowFault(), "") << "after the wheel's " << notches << " notches";
    }
    struct BarMove {
        const char* What;
        int Code;
        int Pos;
    };
    for (const BarMove& move : {BarMove{"line down", SB_LINEDOWN, 0}, BarMove{"line down", SB_LINEDOWN, 0},
                                BarMove{"page down", SB_PAGEDOWN, 0}, BarMove{"line up", SB_LINEUP, 0},
                                BarMove{"thumb", SB_THUMBPOSITION, 500}, BarMove{"page up", SB_PAGEUP, 0},
                                BarMove{"bottom", SB_BOTTOM, 0}, BarMove{"top", SB_TOP, 0}}) {
        Bar(move.Code, move.Pos);
        ASSERT_EQ(CurrentRowFault(), "") << "after the bar's " << move.What;
    }
    // A burst: the wheel turned and a key held down before the screen caught up.
    for (int i = 0; i < 30; ++i) ui_.KeyDown(VK_DOWN);
    PostMessage(grid_->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(-360) << 16, 0);
    ui_.KeyUp(VK_DOWN);
    ui_.ProcessMessages();
    ASSERT_EQ(CurrentRowFault(), "") << "after a burst of keys and the wheel";
}

INSTANTIATE_TEST_SUITE_P(Screens, GridRowsInViewEngine,
                         ::testing::Values(Screen{"Alone", false, 341},
                                           Screen{"MasterOfADetailWiderThanItself", true, 330, 400},
                                           Screen{"BareWithALastRowPartlyShown", true, 300, 200, true, 17}),
                         [](const auto& info) { return std::string(info.param.What); });

}  // namespace
