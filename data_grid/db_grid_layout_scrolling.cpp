// Scrolling: the vertical bar shows the current record's place, its codes and the wheel move the
// dataset, the horizontal bar (the window's or an external one) follows the left column, and the
// window's size reaches the row count.
#include <algorithm>
#include <tuple>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_layout_scale.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_scroll_state.h"
#include "data_grid/grid_scroll_bar.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/dataset.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_info.h"

namespace {

// Range, page and position are compared as a whole, so SetScrollInfo is skipped when nothing
// changed.
struct BarValues {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
    bool operator==(const BarValues&) const = default;
};

BarValues ReadBar(HWND Wnd, int Bar) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A failed read yields all zeros, which differs from every value set RefreshVertScrollBar
    // builds, so the bar is then always written.
    if (!GetScrollInfo(Wnd, Bar, info))
        return {};
    return {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
}

TScrollBar* ExternalBar(const TDBGridEhScrollBar* Bar) {
    return Bar != nullptr ? Bar->ExtScrollBarControl() : nullptr;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TScrollingStepsEh {
    static void FollowClientArea(TCustomDBGridEh& Grid);
    static void VertScroll(TCustomDBGridEh& Grid, int Code, int Pos);
};

void TCustomDBGridEh::RefreshVertScrollBar() {
    if (!dataLink_ || !HandleAllocated())
        return;
    const TScrollBarVisibleModeEh mode = vertScrollBar_ ? vertScrollBar_->VisibleMode() : sbAutoShowEh;
    TScrollBar* external = ExternalBar(vertScrollBar_.get());
    // The defaults for an inactive link give a page of 2 over the range 0..1: the page covers the
    // range, so the bar counts as idle.
    BarValues values{0, 1, 2, 0};
    const BarValues old = ReadBar(Handle(), SB_VERT);
    if (dataLink_->Active()) {
        TDataSet* dataSet = dataLink_->DataSet();
        if (sumList_ && sumList_->HasSequence()) {
            values.Min = 1;
            values.Page = VisibleDataRowCount();
            // Max is set to count + page - 1 so the thumb reaches its end at the last virtual
            // record. For example, 100 records and 10 visible rows give Min 1, Max 109, Page 10,
            // and the highest position, 109 - 10 + 1, is 100.
            values.Max = sumList_->VirtualRecordCount() + values.Page - 1;
            // While a record is inserted or edited in a later state its number is not yet known.
            values.Pos = dataSet->State() >= dsInsert ? (external ? external->Position() : old.Pos)
                                                      : sumList_->VirtualRecNo();
        } else {
            // Without a sequence the bar has five positions and no page: 0 at Bof, 4 at Eof, 2
            // anywhere between. VertScroll reads thumb positions 0, 1, 3 and 4 back on this same
            // scale.
            values = {0, 4, 0, dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2};
        }
    }
    // Keeps the real values for an external bar, because the window's own bar may be collapsed
    // just below.
    const BarValues saved = values;
    if (mode == sbNeverShowEh || external != nullptr)
        values.Max = values.Min;
    // A change of visible mode forces a write even when the values are unchanged, so that showing
    // or hiding follows the new mode.
    if (values != old || mode != scroll_->LastVertMode) {
        const bool modeChanged = mode != scroll_->LastVertMode;
        scroll_->LastVertMode = mode;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (mode == sbAlwaysShowEh ? SIF_DISABLENOSCROLL : 0);
        info.nMin = values.Min;
        info.nMax = values.Max;
        info.nPage = static_cast<UINT>(std::max(values.Page, 0));
        info.nPos = values.Pos;
        const bool idle = values.Min >= values.Max || values.Page >= values.Max - values.Min;
        // Always-show keeps the bar visible and disables it when there is nothing to scroll,
        // instead of hiding it.
        if (mode == sbAlwaysShowEh && external == nullptr) {
            ShowScrollBar(Handle(), SB_VERT, true);
            EnableScrollBar(Handle(), SB_VERT, idle ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
        } else if (modeChanged && idle) {
            // The bar is enabled before it is hidden, so a bar that was disabled under always-show
            // is not left disabled.
            EnableScrollBar(Handle(), SB_VERT, ESB_ENABLE_BOTH);
            ShowScrollBar(Handle(), SB_VERT, false);
        }
        SetScrollInfo(Handle(), SB_VERT, info, true);
    }
    if (external != nullptr) {
        // The page is zeroed first and set last, so SetParams never sees the old page with the new
        // range; std::min keeps the minimum at or below the maximum.
        external->SetPageSize(0);
        external->SetParams(saved.Pos, std::min(saved.Min, saved.Max), saved.Max);
        external->SetPageSize(saved.Page);
    }
}

void TCustomDBGridEh::SyncExternalHorzScrollBar() {
    TScrollBar* external = ExternalBar(horzScrollBar_.get());
    if (external == nullptr)
        return;
    const int scrollable = ColCount() - FixedCols();
    const bool allShown = VisibleColCount() >= scrollable;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int furthest = CalcMaxTopLeft(info).X - FixedCols();
    // The external bar uses a fixed 0..127 scale; its range is empty when every scrolling column
    // already fits.
    const int max = allShown ? 0 : 127;
    const int page = VisibleColCount();
    // The left column's offset is scaled from 0..furthest onto 0..127. For example, offset 5 with
    // furthest 10 lands at about half of 127.
    const int pos = ScaleKeeping(LeftCol() - FixedCols(), 127, furthest);
    if (external->Min() == 0 && external->Max() == max && external->PageSize() == page &&
        external->Position() == pos)
        return;
    external->SetPageSize(0);
    external->SetParams(pos, 0, max);
    external->SetPageSize(page);
}

namespace {

// The active record's distance from the middle of the link's buffer.
int MiddleOffset(const TGridDataLinkEh& Link) {
    const int count = Link.RecordCount();
    // Gives the distance from the buffer's middle row. For example, 5 records with the active one
    // at 4 give 4 + 0 - 2 = 2, and 4 records with the active one at 0 give 0 + 1 - 2 = -1.
    return Link.ActiveRecord() + ((count + 1) % 2) - count / 2;
}

}  // namespace

void TCustomDBGridEh::SaveDataPosition() {
    if (!dataLink_->Active())
        return;
    TDataSet* dataSet = dataLink_->DataSet();
    const int offset = MiddleOffset(*dataLink_);
    // The bookmark is taken on the middle record, and the dataset is moved back by the same offset
    // afterwards, so the current record is unchanged.
    dataSet->MoveBy(-offset);
    scroll_->SavedDataPosition = dataSet->GetBookmark();
    scroll_->SavedDataOffset = offset;
    dataSet->MoveBy(offset);
}

void TCustomDBGridEh::RestoreDataPosition() {
    if (!dataLink_->Active() || scroll_->SavedDataPosition.empty())
        return;
    // The offset saved, not today's: the current record may have moved anywhere since.
    TDataSet* dataSet = dataLink_->DataSet();
    dataSet->GotoBookmark(scroll_->SavedDataPosition);
    dataSet->MoveBy(scroll_->SavedDataOffset);
}

void TCustomDBGridEh::TMessageHandlersEh::VertScrollMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    // The low word of WParam holds the scroll code and the high word holds the 16-bit thumb
    // position.
    TScrollingStepsEh::VertScroll(Grid, static_cast<int>(Message.WParam & 0xFFFF),
                                  static_cast<int>((Message.WParam >> 16) & 0xFFFF));
}

void TCustomDBGridEh::TScrollingStepsEh::VertScroll(TCustomDBGridEh& Grid, int Code, int Pos) {
    if (!Grid.TryFocusGrid() || !Grid.dataLink_->Active())
        return;
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    const bool sequenced = Grid.sumList_ && Grid.sumList_->HasSequence();
    switch (Code) {
        case SB_LINEUP:
            // Lands one record above the buffer's first row. For example, an active record at 3
            // moves by -4, so the view scrolls up by one row.
            dataSet->MoveBy(-(Grid.dataLink_->ActiveRecord() + 1));
            break;
        case SB_LINEDOWN:
            // Lands one record past the buffer's last row. For example, 10 records with the active
            // one at 3 move by +7, to index 10, just below the last row at 9.
            dataSet->MoveBy(Grid.dataLink_->RecordCount() - Grid.dataLink_->ActiveRecord());
            break;
        case SB_PAGEUP:
            dataSet->MoveBy(-Grid.VisibleDataRowCount());
            break;
        case SB_PAGEDOWN:
            dataSet->MoveBy(Grid.VisibleDataRowCount());
            break;
        case SB_THUMBPOSITION:
            // Set by thumb tracking: the drag has already moved the dataset, so the position code
            // that ends the drag is ignored once.
            if (Grid.scroll_->ThumbTrackGuard) {
                Grid.scroll_->ThumbTrackGuard = false;
                break;
            }
            if (sequenced) {
                // Positions 1 through the virtual count map to virtual record numbers; the two
                // ends go to First and Last.
                if (Pos <= 1)
                    dataSet->First();
                else if (Pos < Grid.sumList_->VirtualRecordCount())
                    Grid.sumList_->MoveToVirtualRecNo(Pos);
                else
                    dataSet->Last();
            } else if (Pos == 0) {
                dataSet->First();
            } else if (Pos == 1) {
                // Positions 1 and 3 on the five-position scale page up or down; position 2 is left
                // alone.
                dataSet->MoveBy(-Grid.VisibleDataRowCount());
            } else if (Pos == 3) {
                dataSet->MoveBy(Grid.VisibleDataRowCount());
            } else if (Pos == 4) {
                dataSet->Last();
            }
            break;
        case SB_THUMBTRACK:
            // Tracking moves the dataset only when there is a sum list; it moves by the difference
            // from the current virtual record number, and the guard then suppresses the closing
            // thumb-position code.
            if (Grid.vertScrollBar_ && Grid.vertScrollBar_->Tracking() && Grid.sumList_) {
                dataSet->MoveBy(Pos - Grid.sumList_->VirtualRecNo());
                Grid.scroll_->ThumbTrackGuard = true;
            }
            break;
        case SB_TOP:
            dataSet->First();
            break;
        case SB_BOTTOM:
            dataSet->Last();
            break;
        default:
            break;
    }
}

void TCustomDBGridEh::TMessageHandlersEh::HorzScrollMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    if (Grid.horzScrollBar_ && Grid.horzScrollBar_->Tracking() &&
        (Message.WParam & 0xFFFF) == SB_THUMBTRACK) {
        // While tracking, a thumb-track code is re-dispatched as a thumb position, so the base
        // grid scrolls during the drag; the result is copied back to the caller's message.
        TMessage again = Message;
        again.WParam = (Message.WParam & ~WPARAM{0xFFFF}) | SB_THUMBPOSITION;
        Grid.TCustomGrid::Dispatch(again);
        Message.Result = again.Result;
    } else {
        Grid.TCustomGrid::Dispatch(Message);
    }
    Grid.SyncExternalHorzScrollBar();
}

bool TCustomDBGridEh::DoMouseWheelDown(TShiftState /*Shift*/, TPoint /*MousePos*/) {
    // Each wheel notch moves one record whatever the shift state, and the event counts as handled
    // even while the link is inactive.
    if (dataLink_->Active())
        dataLink_->DataSet()->MoveBy(1);
    return true;
}

bool TCustomDBGridEh::DoMouseWheelUp(TShiftState /*Shift*/, TPoint /*MousePos*/) {
    if (dataLink_->Active())
        dataLink_->DataSet()->MoveBy(-1);
    return true;
}

void TCustomDBGridEh::SizeMessage(TMessage& Message) {
    TCustomGrid::Dispatch(Message);
    // While the layout is locked, a resize only marks layoutPending_ for ApplyLayoutChange to
    // apply later.
    if (d_->layoutLock_ > 0) {
        d_->layoutPending_ = true;
        return;
    }
    TScrollingStepsEh::FollowClientArea(*this);
}

void TCustomDBGridEh::ApplyLayoutChange() {
    d_->layoutPending_ = false;
    TScrollingStepsEh::FollowClientArea(*this);
}

void TCustomDBGridEh::TScrollingStepsEh::FollowClientArea(TCustomDBGridEh& Grid) {
    // Without auto-fit, a new size changes only the row count, the bar and the filter editor. With
    // auto-fit, widths are rebuilt too, and that rebuild is skipped if someone holds the layout.
    if (!Grid.d_->autoFitColWidths_ || Grid.ComponentState().Contains(csDesigning)) {
        Grid.RecalcRowCount();
        Grid.RefreshVertScrollBar();
        Grid.PlaceFilterEditor();
    } else {
        Grid.RefreshLayout();
        Grid.RefreshEditors();
    }
    Grid.SyncExternalHorzScrollBar();
}

void TCustomDBGridEh::TopLeftChanged() {
    const int firstScrolling = FixedCols();
    const bool atStart = LeftCol() == firstScrolling;
    // Title rows, the first topDataOffset_ rows, are repainted only when the left column reaches
    // or leaves the first scrolling column.
    if (atStart != scroll_->LeftColumnHome) {
        scroll_->LeftColumnHome = atStart;
        for (int row = 0; row < d_->topDataOffset_; ++row) InvalidateRow(row);
    }
    TCustomGrid::TopLeftChanged();
    SyncExternalHorzScrollBar();
    PlaceFilterEditor();
}
