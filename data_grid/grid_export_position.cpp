// The data position an export keeps: the dataset's controls disabled and the grid's window of
// records restored on every path out of the walk.
#include "data_grid/grid_export_position.h"
#include "data_grid/grid_data_link.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"

TGridDataPositionEh::TGridDataPositionEh(TGridDataLinkEh& Link)
    : dataSet_(*Link.DataSet()), bufferedRecords_(Link.RecordCount()), activeRecord_(Link.ActiveRecord()) {}

void TGridDataPositionEh::Run(const std::function<void()>& Walk) {
    auto controls = ControlsDisabledScope(dataSet_);
    // A walk that fails still puts the window back; its own failure is the one the caller hears of.
    TScopeExit restore([this] { Restore(); });
    Save();
    Walk();
    restore.UndoNow();
    controls.UndoNow();
}

// The active record's distance from the middle of the grid's window; the middle record's
// bookmark is what stays valid while the window moves.
void TGridDataPositionEh::Save() {
    if (!dataSet_.BookmarkAvailable())
        return;
    offset_ = activeRecord_ + (bufferedRecords_ + 1) % 2 - bufferedRecords_ / 2;
    dataSet_.MoveBy(-offset_);
    bookmark_ = dataSet_.GetBookmark();
    saved_ = true;
    dataSet_.MoveBy(offset_);
}

void TGridDataPositionEh::Restore() {
    if (!saved_)
        return;
    dataSet_.GotoBookmark(bookmark_);
    dataSet_.MoveBy(offset_);
}
