// Column widths: auto-fitting them to the client width, what a sized or moved column changes, and
// scaling fonts and widths with the form.
#include <algorithm>
#include <numeric>
#include <optional>

#include "data_controls/edit_button_metrics.h"
#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_layout_scale.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_scroll_state.h"
#include "data_grid/grid_filter.h"
#include "data_grid/layout_scope.h"
#include "platform/rtl/mul_div.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/update_scope.h"
#include "platform/ui/font.h"
#include "platform/ui/system_metrics.h"

namespace {

void ScaleFont(TFont* Font, int M, int D) {
    // MulDiv rounds the scaled size instead of truncating it.
    Font->SetSize(MulDiv(Font->Size(), M, D));
}

void ScaleColumnFonts(TColumnEh& Column, int M, int D) {
    // Only fonts held as own values of the column, its title or its footers are scaled.
    if (Column.OwnValues().Contains(ovFont))
        ScaleFont(Column.Font(), M, D);
    if (Column.OwnValues().Contains(ovTitleFont))
        ScaleFont(Column.Title()->Font(), M, D);
    if (auto* footer = Column.Footer(); footer != nullptr && footer->FooterOwnValues().Contains(fovFont))
        ScaleFont(footer->Font(), M, D);
    for (int i = 0; Column.Footers() != nullptr && i < Column.Footers()->Count(); ++i)
        if (auto* extra = Column.FooterAt(i); extra != nullptr && extra->FooterOwnValues().Contains(fovFont))
            ScaleFont(extra->Font(), M, D);
}

// The filter row's settings stay in their update while columns are sized or moved.
class FilterUpdate {
  public:
    // Pairs LockUpdate with UnlockUpdate; a null filter does nothing. Copying is deleted, so the
    // unlock runs exactly once.
    explicit FilterUpdate(TSTDBGridEhFilter* Filter) : filter_(Filter) {
        if (filter_ != nullptr)
            filter_->LockUpdate();
    }
    ~FilterUpdate() {
        if (filter_ != nullptr)
            filter_->UnlockUpdate();
    }
    FilterUpdate(const FilterUpdate&) = delete;
    FilterUpdate& operator=(const FilterUpdate&) = delete;

  private:
    TSTDBGridEhFilter* filter_;
};

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TWidthStepsEh {
    static void FitWidthsAfterSizing(TCustomDBGridEh& Grid);
};

void TCustomDBGridEh::TStepsEh::AutoFitColumns(TCustomDBGridEh& Grid) {
    // Shares the width left over by fixed columns among the fitting columns, in proportion to
    // their initial widths.
    if (!Grid.d_->autoFitColWidths_ || Grid.ComponentState().Contains(csDesigning) || !Grid.HandleAllocated())
        return;
    const std::vector<TColumnEh*> shown = Grid.visibleColumns_;
    std::vector<bool> inRange(shown.size(), true);
    const bool colLines = Grid.d_->options_.Contains(gdoColLinesEh);
    // A column whose width was clamped leaves the fitting set and counts as fixed in the next
    // pass, so the loop takes at most one pass per shown column.
    auto fitting = [&](std::size_t i) { return shown[i]->AutoFitColWidth() && inRange[i]; };
    for (std::size_t pass = 0; pass < shown.size(); ++pass) {
        // Runs each pass because the vertical bar's appearance changes the client width used
        // below.
        Grid.RefreshVertScrollBar();
        int initSum = 0;
        int fixedSum = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            (fitting(i) ? initSum : fixedSum) += fitting(i) ? shown[i]->InitialWidth() : shown[i]->Width();
        // For example, client 500, fixed columns 100, a 12-pixel indicator and column lines with 4
        // columns plus the indicator leave 500 - 100 - 12 - 5 = 383.
        int available = std::max(std::max(Grid.ClientWidth(), Grid.d_->minAutoFitWidth_) - fixedSum, 0);
        if (Grid.d_->indicatorOffset_ > 0)
            available -= Grid.ColWidths(0);
        if (colLines)
            available -= static_cast<int>(shown.size()) + (Grid.d_->indicatorOffset_ > 0 ? 1 : 0);
        bool leftRange = false;
        int given = 0;
        int last = -1;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!fitting(i))
                continue;
            // For example, initial widths 50 and 150 with 400 available and initSum 200 give 100
            // and 300.
            const int width = ScaleKeeping(shown[i]->InitialWidth(), available, initSum);
            shown[i]->SetWidth(width);
            if (shown[i]->Width() != width) {
                inRange[i] = false;
                leftRange = true;
            }
            given += shown[i]->Width();
            last = static_cast<int>(i);
        }
        // A clamped column changes the sums, so the pass restarts without the remainder step.
        if (leftRange)
            continue;
        // Rounding leaves a few pixels over or short: the rightmost fitted column takes them.
        if (last >= 0 && given != available) {
            TColumnEh* column = shown[static_cast<std::size_t>(last)];
            column->SetWidth(std::max(column->Width() + available - given, 0));
        }
        break;
    }
}

void TCustomDBGridEh::ColWidthsChanged() {
    // Held in an optional so the filter's update can end before PlaceFilterEditor runs.
    std::optional<FilterUpdate> filterUpdate(std::in_place, STFilter());
    // Column widths are written back only when data is shown or the columns are customized;
    // otherwise only the base grid reacts.
    const bool mapped = dataLink_->Active() || (columns_ && columns_->IsCustomized());
    if (mapped && TryBeginLayout()) {
        // EndLayout runs even if a step throws, and as the outermost bracket it rebuilds the
        // layout with the new widths.
        TScopeExit endLayout([this] { EndLayout(); });
        TCustomGrid::ColWidthsChanged();
        TWidthStepsEh::FitWidthsAfterSizing(*this);
        endLayout.UndoNow();
    } else {
        TCustomGrid::ColWidthsChanged();
    }
    RefreshEditors();
    if (OnColumnWidthsChange)
        OnColumnWidthsChange(this);
    SyncExternalHorzScrollBar();
    filterUpdate.reset();
    PlaceFilterEditor();
}

// The user sized a grid column: the columns take the new width, or with auto-fit their initial
// widths change so the next fit keeps the size.
void TCustomDBGridEh::TWidthStepsEh::FitWidthsAfterSizing(TCustomDBGridEh& Grid) {
    const int count = Grid.columns_ ? Grid.columns_->Count() : 0;
    // First each grid width is clamped to its column's allowed range. Zero-width grid columns and
    // data columns beyond the column count are skipped.
    for (int gridCol = Grid.d_->indicatorOffset_;
         gridCol < Grid.ColCount() && Grid.GridColToDataCol(gridCol) < count; ++gridCol) {
        TColumnEh* c = Grid.ColumnAtGridCol(gridCol);
        if (c != nullptr && c->Visible() && Grid.ColWidths(gridCol) > 0 &&
            c->ClampWidth(Grid.ColWidths(gridCol)) != Grid.ColWidths(gridCol))
            Grid.SetColWidths(gridCol, c->ClampWidth(Grid.ColWidths(gridCol)));
    }
    const bool fitting = Grid.d_->autoFitColWidths_ && !Grid.ComponentState().Contains(csDesigning);
    const std::vector<TColumnEh*> shown = Grid.visibleColumns_;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        TColumnEh* c = shown[i];
        const int newWidth = Grid.ColWidths(Grid.DataColToGridCol(c->Index()));
        if (!fitting) {
            c->SetWidth(newWidth);
            continue;
        }
        const int oldWidth = c->Width();
        if (newWidth == oldWidth)
            continue;
        // The fitting columns to the right share the change in proportion to their widths. For
        // example, 100 grown to 140, with right widths 100 and 200 that are also their initial
        // widths, gives initial widths MulDiv(260, 100, 300) = 87 and 173, each at least 1.
        if (Grid.d_->extOptions_.Contains(gxoResizeWholeRightPartEh)) {
            if (c->AutoFitColWidth())
                c->SetInitialWidth(ScaleKeeping(c->InitialWidth(), newWidth, oldWidth));
            else
                c->SetWidth(newWidth);
            int rightSum = 0;
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[j]->AutoFitColWidth())
                    rightSum += shown[j]->Width();
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                TColumnEh* right = shown[j];
                if (!right->AutoFitColWidth())
                    continue;
                const int initial = right->InitialWidth();
                const int scaled =
                    rightSum == 0 ? initial : MulDiv(rightSum + oldWidth - newWidth, initial, rightSum);
                right->SetInitialWidth(std::max(scaled, 1));
            }
        } else if (c->AutoFitColWidth()) {
            // Otherwise the next shown column gives or takes the difference in initial width,
            // never going below 0, so the fitted total stays the same.
            const int oldInitial = c->InitialWidth();
            const int newInitial = ScaleKeeping(oldInitial, newWidth, oldWidth);
            c->SetInitialWidth(newInitial);
            if (i + 1 < shown.size())
                shown[i + 1]->SetInitialWidth(
                    std::max(shown[i + 1]->InitialWidth() + oldInitial - newInitial, 0));
        } else {
            c->SetWidth(newWidth);
        }
    }
}

void TCustomDBGridEh::ColumnMoved(int FromIndex, int ToIndex) {
    // Grid indices are turned into data-column indices before the move, and the event receives
    // these data indices.
    const int from = GridColToDataCol(FromIndex);
    const int to = GridColToDataCol(ToIndex);
    std::optional<FilterUpdate> filterUpdate(std::in_place, STFilter());
    if (columns_ && from >= 0 && from < columns_->Count())
        columns_->ColumnAt(from)->SetIndex(to);
    if (OnColumnMove)
        OnColumnMove(this, from, to);
    filterUpdate.reset();
    PlaceFilterEditor();
}

void TCustomDBGridEh::ChangeScale(int M, int D) {
    if (M != D) {
        if (!ParentFont()) {
            // The title font takes the grid font's scaled size, not its own.
            d_->titleFont_->SetSize(MulDiv(Font()->Size(), M, D));
            ScaleFont(d_->footerFont_.get(), M, D);
        }
        auto* columns = Columns();
        if (columns != nullptr) {
            auto update = UpdateScope(*columns);
            // Scaled as running sums, so the columns' right edges land where the scaled whole puts them.
            int sum = 0;
            int previous = 0;
            // For example, widths 33, 33 and 33 scaled by 3/2 give running sums 50, 99 and 149, so
            // the widths become 50, 49 and 50, and the total matches MulDiv(99, 3, 2).
            for (int i = 0; i < columns->Count(); ++i) {
                TColumnEh* column = columns->ColumnAt(i);
                ScaleColumnFonts(*column, M, D);
                sum += column->Width();
                const int scaled = MulDiv(sum, M, D);
                column->SetWidth(scaled - previous);
                previous = scaled;
            }
            update.UndoNow();
        }
    }
    TCustomGrid::ChangeScale(M, D);
}

void TCustomDBGridEh::CreateWnd() {
    {
        // The lock scope ends with the braces, so the layout steps below run after the base window
        // exists.
        auto lock = LayoutLockScope(*this);
        TCustomGrid::CreateWnd();
    }
    // A new window has no message waiting: moves made from now on start afresh.
    scroll_->MovesWaiting = false;
    scroll_->MovedSincePaint = false;
    d_->editButtonWidth_ = d_->flat_ ? ComputeFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
    // The button fills the row when the row height is at most about 1.5 times the button width.
    // For example, a width of 17 gives (51 + 1) / 2 = 26, so a 20-pixel row uses 20.
    d_->editButtonHeight_ = DefaultRowHeight() <= (d_->editButtonWidth_ * 3 + 1) / 2
                                ? DefaultRowHeight()
                                : EditButtonHeightForWidth(d_->editButtonWidth_, d_->flat_);
    // Auto-fit needs the full rebuild; otherwise the row count and the current row are enough
    // before the bar is refreshed.
    if (d_->autoFitColWidths_) {
        RefreshLayout();
    } else {
        RecalcRowCount();
        ActiveRecordChanged();
    }
    RefreshVertScrollBar();
}
