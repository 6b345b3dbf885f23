// Components the grid refers to going away, the columns' pop-up menus and taking the focus.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_scroll_bar.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/image_list.h"
#include "platform/ui/popup_menu.h"

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TNotificationStepsEh {
    static bool ColumnsForgetField(TCustomDBGridEh& Grid, const TComponent* Field);
    static bool ColumnsMayShow(const TCustomDBGridEh& Grid, const TComponent* AComponent);
    static void ForgetComponentInParts(TCustomDBGridEh& Grid, TComponent* AComponent);
    static void ShowColumnMenu(TCustomDBGridEh& Grid, TMessage& Message);
};

// Every column bound to the field is unbound, since several columns may share one field. The
// result is true if any column changed, and false when there are no columns.
bool TCustomDBGridEh::TNotificationStepsEh::ColumnsForgetField(TCustomDBGridEh& Grid,
                                                               const TComponent* Field) {
    bool changed = false;
    if (!Grid.columns_)
        return changed;
    for (int i = 0; i < Grid.columns_->Count(); ++i) {
        TColumnEh* column = Grid.columns_->ColumnAt(i);
        if (column->Field() != nullptr && static_cast<TComponent*>(column->Field()) == Field) {
            column->SetField(nullptr);
            changed = true;
        }
    }
    return changed;
}

// The data link forgets the field first. The layout started here is ended at once only when a
// column changed and the dataset's controls are enabled; otherwise a deferred update is posted
// instead.
void TCustomDBGridEh::FieldFreed(TComponent* Field) {
    dataLink_->FieldFreed(Field);
    BeginLayout();
    const bool changed = TNotificationStepsEh::ColumnsForgetField(*this, Field);
    TDataSet* dataSet = dataLink_->DataSet();
    if (changed && dataSet != nullptr && !dataSet->ControlsDisabled())
        EndLayout();
    else
        PostDeferredUpdate();
}

// Each column is told to forget the component, and each scroll bar using it as its external bar
// drops it.
void TCustomDBGridEh::TNotificationStepsEh::ForgetComponentInParts(TCustomDBGridEh& Grid,
                                                                   TComponent* AComponent) {
    if (Grid.columns_)
        for (int i = 0; i < Grid.columns_->Count(); ++i)
            Grid.columns_->ColumnAt(i)->ForgetComponent(AComponent);
    for (TDBGridEhScrollBar* bar : {Grid.vertScrollBar_.get(), Grid.horzScrollBar_.get()})
        if (bar != nullptr && bar->ExtScrollBar() == AComponent)
            bar->SetExtScrollBar(nullptr);
}

void TCustomDBGridEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    // Only removals of other components matter. The grid's own removal is ignored.
    if (Operation != opRemove || AComponent == this)
        return;
    TNotificationStepsEh::ForgetComponentInParts(*this, AComponent);
    if (d_->titleImages_ != nullptr && AComponent == d_->titleImages_)
        SetTitleImages(nullptr);
    // Losing the data source detaches the grid, and no field or dataset checks follow.
    if (dataLink_ && AComponent == DataSource()) {
        SetDataSource(nullptr);
        return;
    }
    // The field may be half gone already: it is recognised by what points at it, not by its class.
    const bool isField = dynamic_cast<TField*>(AComponent) != nullptr;
    // A removed component is treated as a field when it is a TField or when a column or the link's
    // field map still points at it.
    if (dataLink_ && (isField || TNotificationStepsEh::ColumnsMayShow(*this, AComponent))) {
        FieldFreed(AComponent);
        return;
    }
    // A memory table going away must not stay held; any other dataset may be the link's new one.
    if (AComponent == d_->memTableDataSet_) {
        d_->memTable_ = nullptr;
        d_->memTableDataSet_ = nullptr;
        RefreshLayout();
    } else if (AComponent != dataLink_->DataSet() && dynamic_cast<TDataSet*>(AComponent) != nullptr) {
        DetectMemTable();
    }
}

bool TCustomDBGridEh::TNotificationStepsEh::ColumnsMayShow(const TCustomDBGridEh& Grid,
                                                           const TComponent* AComponent) {
    if (!Grid.columns_)
        return false;
    for (int i = 0; i < Grid.columns_->Count(); ++i) {
        TField* field = Grid.columns_->ColumnAt(i)->Field();
        if (field != nullptr && static_cast<TComponent*>(field) == AComponent)
            return true;
    }
    // Map entries below zero are skipped, so only mapped positions of the link are compared.
    for (int i = 0; i < Grid.dataLink_->MapCount(); ++i)
        if (Grid.dataLink_->MapEntry(i) >= 0 &&
            static_cast<const TComponent*>(Grid.dataLink_->FieldAt(i)) == AComponent)
            return true;
    return false;
}

void TCustomDBGridEh::DefaultHandler(TMessage& Message) {
    TCustomGrid::DefaultHandler(Message);
    // The column menu opens on a right button release, after the base grid has handled it.
    if (Message.Msg == WM_RBUTTONUP)
        TNotificationStepsEh::ShowColumnMenu(*this, Message);
}

void TCustomDBGridEh::TNotificationStepsEh::ShowColumnMenu(TCustomDBGridEh& Grid, TMessage& Message) {
    // The low and high words are read as signed 16-bit values, so a position left of or above the
    // client area stays negative: 0xFFF6 gives -10.
    const int x = static_cast<std::int16_t>(Message.LParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((Message.LParam >> 16) & 0xFFFF);
    const TGridCoord cell = Grid.MouseCoord(x, y);
    const int dataCol = cell.X - Grid.d_->indicatorOffset_;
    // Indicator cells, cells outside the grid and columns past the collection have no column menu.
    if (cell.Y < 0 || dataCol < 0 || !Grid.columns_ || dataCol >= Grid.columns_->Count())
        return;
    TPopupMenu* menu = Grid.columns_->ColumnAt(dataCol)->PopupMenu();
    if (menu == nullptr || !menu->AutoPopup)
        return;
    // Cancel mode is sent first, so any press still being followed ends before the menu takes the
    // mouse.
    Grid.Perform(WM_CANCELMODE, 0, 0);
    menu->PopupComponent = &Grid;
    const TPoint at = Grid.ClientToScreen(TPoint{x, y});
    menu->Popup(at.X, at.Y);
    // A result of 1 marks the release as handled once a menu has opened.
    Message.Result = 1;
}

// The result is false only when the grid tried to take the focus, failed, and no filter is being
// edited. A grid that doesn't take the focus reports true.
bool TCustomDBGridEh::TryFocusGrid() {
    bool focused = true;
    if (d_->takesFocus_ && CanFocus()) {
        SetFocus();
        focused = HasFocusWithin();
    }
    // No frame form here hands the focus over another way.
    return focused || FilterEditingActive();
}
