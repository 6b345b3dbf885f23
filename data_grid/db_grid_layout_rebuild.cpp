// The layout rebuild: columns, fixed cells, row heights, titles, the horizontal bar, auto-fitted
// widths and the row count, in that order, then the view follows the current record.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_scroll_bar.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/scroll_info.h"

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TRebuildStepsEh {
    static void ApplyHorzScrollBar(TCustomDBGridEh& Grid);
};

void TCustomDBGridEh::RebuildGridLayout() {
    // Until construction has made the link and the columns there is nothing to lay out.
    if (!dataLink_ || !columns_)
        return;
    TStepsEh::LayOutColumns(*this);
    d_->topDataOffset_ = static_cast<std::uint8_t>(ShowsTitles() + SubTitleRowCount());
    TStepsEh::MeasureRows(*this);
    TStepsEh::MeasureTitleRow(*this);
    TRebuildStepsEh::ApplyHorzScrollBar(*this);
    ApplyColumnAttributes();
    TStepsEh::AutoFitColumns(*this);
    ApplyColumnAttributes();
    if (d_->options_.Contains(gdoRowSelectEh)) {
        // A whole-row selection keeps the view's left column.
        TScopeExit keep([this, left = LeftCol()] {
            if (left < ColCount())
                SetLeftCol(left);
        });
        RecalcRowCount();
        keep.UndoNow();
    } else {
        RecalcRowCount();
    }
    ActiveRecordChanged();
    Invalidate();
    if (selection_)
        selection_->Revalidate();
    PlaceFilterEditor();
}

void TCustomDBGridEh::TRebuildStepsEh::ApplyHorzScrollBar(TCustomDBGridEh& Grid) {
    const bool designing = Grid.ComponentState().Contains(csDesigning);
    auto* bar = Grid.horzScrollBar_.get();
    const bool wanted = bar != nullptr && bar->VisibleMode() != sbNeverShowEh &&
                        bar->ExtScrollBar() == nullptr && (!Grid.d_->autoFitColWidths_ || designing);
    const bool shown = Grid.ScrollBars() == ssHorizontal || Grid.ScrollBars() == ssBoth;
    if (wanted == shown)
        return;
    Grid.SetScrollBars(wanted ? ssHorizontal : ssNone);
    if (Grid.HandleAllocated())
        Grid.RefreshVertScrollBar();
}
