#pragma once
// Mouse: the press the grid is handling, from the press to its release, and what it has seen on the
// way. The grid owns one and reaches it from its mouse files only. What the press does (its mode)
// changes only through Enter, Leave and EndDragState (db_grid_press_mode.cpp).
#include <cstdint>
#include <string>

#include "platform/rtl/notify_event.h"
#include "platform/ui/grid_types.h"
#include "platform/ui/shift_state.h"
#include "platform/ui/types.h"

// What the press does until its release; one at a time.
enum class TPressModeEh : std::uint8_t {
    None,
    // A title button held down: PressedTitleColumn, TitlePressShown.
    TitleButton,
    // The current cell follows the pointer over the data rows, across too with HorzAutoScroll.
    FollowingCells,
    // The same, stretching the row selection or the block of cells selected.
    SelectingRows,
    SelectingRect,
    // A block of cells stretched by a press the current cell does not follow otherwise: the
    // scroll timer does not move it and CancelMouseTracking leaves it.
    SelectingRectOnly,
    SelectingColumns,
    SizingFrozen,
    DraggingRows
};

class TGridPressEh {
  public:
    TPressModeEh Mode() const { return mode_; }
    void Enter(TPressModeEh Mode) { mode_ = Mode; }
    // Back to None, forgetting the pressed title and the sideways following.
    void Leave();
    // The release ends the selecting, sizing or dragging; a press still followed stays followed.
    void EndDragState();
    // CancelMouseTracking ends the press: a title button, cells followed or rows dragged.
    bool Tracked() const;
    // The current cell follows the pointer (with or without a selection stretching).
    bool FollowsCells() const;

    // Rows dragged: where they come from and where the drop line stands.
    struct TRowDragEh {
        int SourceRow = -1;
        std::string SourceBookmark;
        int SourceLevel = -1;
        int TargetRow = -1;
        int TargetLevel = 0;
        int LineStart = 0;
    };
    TRowDragEh RowDrag;
    // The title column held pressed (grid column, -1 none) and whether it shows pressed now.
    int PressedTitleColumn = -1;
    bool TitlePressShown = false;
    bool HorzAutoScroll = false;
    // A right press on a title acts as a left one; its release gives the mouse back.
    bool RightPressAsLeft = false;
    bool SelectionDragPending = false;
    bool OptimizedOnDoubleClick = false;
    // Timer 1's interval; -1 while it is stopped.
    int ScrollTimerInterval = -1;
    // Where the press was and where the pointer is now (client).
    TPoint PressPoint;
    TPoint Point;
    TShiftState TrackingShift;
    // An image or check-box cell pressed: a release on it steps its value.
    TGridCoord SteppedCell{-1, -1};
    // The frozen column being sized, the sizing line's position and the press's offset from it.
    int FrozenSizingCol = -1;
    int FrozenSizingPos = 0;
    int FrozenSizingOfs = 0;
    // The control's double-click event, held while a double click is handled.
    TNotifyEvent PendingDblClick;

  private:
    TPressModeEh mode_ = TPressModeEh::None;
};
