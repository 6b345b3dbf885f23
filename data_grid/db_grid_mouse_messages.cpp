// The window messages of the mouse: the pointer's shape over titles, the indicator and frozen
// borders, cancel mode and double clicks.
#include "data_grid/column.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/grid_unit.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window_styles.h"

namespace {

// The bottom of a title cell that selects its column.
constexpr int kColumnSelectBand = 7;

}  // namespace

// The control's double-click event waits for the press: a border fitted on a double click is no
// double click for the program.
// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMouseZoneStepsEh {
    static bool OverFrozenBorder(TCustomDBGridEh& Grid, int X, int Y);
    static bool RowSelectZone(TCustomDBGridEh& Grid, int X, int Y);
};

void TCustomDBGridEh::TMessageHandlersEh::DoubleClickMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    Grid.press_->PendingDblClick = std::move(Grid.OnDblClick);
    Grid.OnDblClick = nullptr;
    TScopeExit restore([&Grid] {
        Grid.OnDblClick = std::move(Grid.press_->PendingDblClick);
        Grid.press_->PendingDblClick = nullptr;
    });
    Grid.TCustomGrid::Dispatch(Message);
}

// The filter editor is told first, then the press being followed ends.
void TCustomDBGridEh::TMessageHandlersEh::CancelModeMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    TMessageHandlersEh::FilterEditorCancelMode(Grid, Message);
    Grid.TCustomGrid::Dispatch(Message);
    Grid.CancelMouseTracking();
    if (Grid.press_->Mode() == TPressModeEh::SizingFrozen) {
        TGridDrawInfo info;
        Grid.CalcDrawInfo(info);
        Grid.DrawSizingLine(info.Horz.GridBoundary, info.Vert.GridBoundary);
    } else if (Grid.GridDragState() != dgsNoneEh) {
        Grid.StopScrollTimer();
    }
    Grid.press_->Leave();
}

bool TCustomDBGridEh::TMouseZoneStepsEh::OverFrozenBorder(TCustomDBGridEh& Grid, int X, int Y) {
    int offset = 0;
    int position = 0;
    int column = -1;
    TGridDragStateEh state = dgsNoneEh;
    return Grid.FrozenSizingHit(X, Y, offset, position, column, state);
}

// The title's bottom band of a data column, where a press selects the column.
bool TCustomDBGridEh::TStepsEh::ColumnSelectZone(TCustomDBGridEh& Grid, int X, int Y) {
    if (Grid.ComponentState().Contains(csDesigning) || !Grid.dataLink_->Active() ||
        !Grid.d_->options_.Contains(gdoMultiSelectEh) || Grid.d_->options_.Contains(gdoRowSelectEh) ||
        Grid.ShowsTitles() == 0 || !Grid.SelectionKindAllowed(gskColumnsEh))
        return false;
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    if (cell.Y != 0 || cell.X < Grid.d_->indicatorOffset_ || Grid.ColumnAtGridCol(cell.X) == nullptr)
        return false;
    const TRect rect = Grid.CellRect(cell.X, cell.Y);
    return Y >= rect.Bottom - kColumnSelectBand;
}

// The indicator of a data row of a non-empty dataset, where a press selects rows.
bool TCustomDBGridEh::TMouseZoneStepsEh::RowSelectZone(TCustomDBGridEh& Grid, int X, int Y) {
    if (Grid.ComponentState().Contains(csDesigning) || !Grid.dataLink_->Active() ||
        !Grid.d_->options_.Contains(gdoMultiSelectEh) || !Grid.SelectionKindAllowed(gskRowsEh) ||
        Grid.dataLink_->DataSet()->IsEmpty())
        return false;
    const TGridCoord cell = Grid.MouseCoord(X, Y);
    return cell.X >= 0 && cell.X < Grid.d_->indicatorOffset_ && TStepsEh::InDataRows(Grid, cell) &&
           cell.Y - Grid.d_->topDataOffset_ < Grid.dataLink_->RecordCount();
}

void TCustomDBGridEh::TMessageHandlersEh::SetCursorMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    TCursor cursor = crDefault;
    if (LoWordSigned(Message.LParam) == HTCLIENT) {
        TPoint pointer;
        GetCursorPos(pointer);
        pointer = Grid.ScreenToClient(pointer);
        const TGridState state = Grid.SizingHitAt(pointer.X, pointer.Y).State;
        TDBGridEhUnit* unit = DBGridEhUnit();
        if (Grid.press_->Mode() == TPressModeEh::SizingFrozen ||
            (Grid.GridDragState() == dgsNoneEh &&
             TMouseZoneStepsEh::OverFrozenBorder(Grid, pointer.X, pointer.Y)))
            cursor = crHSplit;
        else if (unit != nullptr && state == gsNormal && !Grid.BeginRowDrag(pointer.X, pointer.Y, true)) {
            if (TMouseZoneStepsEh::RowSelectZone(Grid, pointer.X, pointer.Y))
                cursor = Grid.UseRightToLeftAlignment() ? unit->RightToLeftRowSelectCursor()
                                                        : unit->RowSelectCursor();
            else if (TStepsEh::ColumnSelectZone(Grid, pointer.X, pointer.Y))
                cursor = unit->ColumnSelectCursor();
        }
    }
    if (cursor == crDefault) {
        Grid.TCustomGrid::Dispatch(Message);
        return;
    }
    platform::ui::ShowPointer(Grid, cursor);
    Message.Result = 1;
}
