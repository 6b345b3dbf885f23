// The press modes of the mouse: what a press does until its release, and the only ways in and out.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_press.h"

// Only the mode and the title and sideways fields are reset; RowDrag, the press points and the
// other flags keep their values, which is why EndRowDrag clears RowDrag itself after calling this.
void TGridPressEh::Leave() {
    mode_ = TPressModeEh::None;
    PressedTitleColumn = -1;
    TitlePressShown = false;
    HorzAutoScroll = false;
}

// SelectingRows and SelectingRect fall back to FollowingCells, so the current cell keeps following
// the pointer after the stretch ends. The rect-only, column, frozen-sizing and row-dragging modes
// end the press entirely. None, TitleButton and FollowingCells are left as they are.
void TGridPressEh::EndDragState() {
    switch (mode_) {
        case TPressModeEh::SelectingRows:
        case TPressModeEh::SelectingRect:
            mode_ = TPressModeEh::FollowingCells;
            break;
        case TPressModeEh::SelectingRectOnly:
        case TPressModeEh::SelectingColumns:
        case TPressModeEh::SizingFrozen:
        case TPressModeEh::DraggingRows:
            Leave();
            break;
        default:
            break;
    }
}

// True for TitleButton, DraggingRows and the three following modes. SelectingRectOnly,
// SelectingColumns and SizingFrozen are not tracked.
bool TGridPressEh::Tracked() const {
    return mode_ == TPressModeEh::TitleButton || mode_ == TPressModeEh::DraggingRows || FollowsCells();
}

bool TGridPressEh::FollowsCells() const {
    return mode_ == TPressModeEh::FollowingCells || mode_ == TPressModeEh::SelectingRows ||
           mode_ == TPressModeEh::SelectingRect;
}

// SelectingRect and SelectingRectOnly both report dgsSelectingRectEh, so callers cannot tell them
// apart. TitleButton and FollowingCells report dgsNoneEh.
TCustomDBGridEh::TGridDragStateEh TCustomDBGridEh::GridDragState() const {
    switch (press_->Mode()) {
        case TPressModeEh::SelectingRows:
            return dgsSelectingRowsEh;
        case TPressModeEh::SelectingRect:
        case TPressModeEh::SelectingRectOnly:
            return dgsSelectingRectEh;
        case TPressModeEh::SelectingColumns:
            return dgsSelectingColumnsEh;
        case TPressModeEh::SizingFrozen:
            return dgsSizingFrozenEh;
        case TPressModeEh::DraggingRows:
            return dgsDraggingRowsEh;
        default:
            return dgsNoneEh;
    }
}

int TCustomDBGridEh::PressedTitleColumn() const {
    return press_->PressedTitleColumn;
}

bool TCustomDBGridEh::TitlePressShown() const {
    return press_->TitlePressShown;
}

// A grid row, or -1 when no drag has set one, because RowDrag starts with -1 and is reset to its
// defaults after each drag.
int TCustomDBGridEh::DropTargetRow() const {
    return press_->RowDrag.TargetRow;
}

int TCustomDBGridEh::DropLineStart() const {
    return press_->RowDrag.LineStart;
}

int TCustomDBGridEh::ScrollTimerInterval() const {
    return press_->ScrollTimerInterval;
}
