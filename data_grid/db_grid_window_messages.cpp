// Commands from the grid's child controls.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"

#include "platform/ui/button_control.h"
#include "platform/ui/messages.h"
#include "platform/ui/win_control.h"

// A command from a child control goes back to that control as its notification.
void TCustomDBGridEh::TMessageHandlersEh::CommandMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    Grid.TCustomGrid::Dispatch(Message);
    TWinControl* child = FindControl(static_cast<HWND>(Message.LParam));
    if (child != nullptr && child != &Grid && child->Parent() == &Grid)
        Message.Result = child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
}
