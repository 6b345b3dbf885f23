// The flat grid's border: one sunken pixel instead of the client edge, taken out of the client area
// and painted with the rest of the frame.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_drawing.h"
#include "platform/ui/window_canvas.h"
#include "platform/ui/window_styles.h"

void TCustomDBGridEh::CreateParams(TCreateParams& Params) {
    TCustomGrid::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    d_->borderInset_ = 0;
    if (d_->flat_ && Ctl3D()) {
        const bool single = (Params.Style & WS_BORDER) != 0 || (Params.ExStyle & WS_EX_CLIENTEDGE) != 0;
        Params.Style &= ~WS_BORDER;
        Params.ExStyle &= ~WS_EX_CLIENTEDGE;
        d_->borderInset_ = single ? 1 : 0;
    }
}

void TCustomDBGridEh::TMessageHandlersEh::NonClientSizeMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    Grid.TCustomGrid::Dispatch(Message);
    auto& rect = *reinterpret_cast<TRect*>(Message.LParam);
    rect = {rect.Left + Grid.d_->borderInset_, rect.Top + Grid.d_->borderInset_,
            rect.Right - Grid.d_->borderInset_, rect.Bottom - Grid.d_->borderInset_};
}

void TCustomDBGridEh::TMessageHandlersEh::NonClientPaintMessage(TCustomDBGridEh& Grid, TMessage& Message) {
    Grid.TCustomGrid::Dispatch(Message);
    Grid.PaintBorder3D(Bounds(0, 0, Grid.Width(), Grid.Height()), {});
}

// The cells cover the whole client area: the background is never erased.
void TCustomDBGridEh::TMessageHandlersEh::EraseBackgroundMessage(TCustomDBGridEh& /*Grid*/,
                                                                 TMessage& Message) {
    Message.Result = 1;
}

void TCustomDBGridEh::PaintBorder3D(TRect ARect, TGridDrawState /*AState*/) {
    if (d_->borderInset_ != 1 || !d_->flat_ || !Ctl3D() || !HandleAllocated())
        return;
    platform::ui::WindowCanvasTarget target(*this);
    TCanvas canvas(&target);
    DrawEdge(canvas.Handle(), &ARect, BDR_SUNKENINNER, BF_RECT);
}
