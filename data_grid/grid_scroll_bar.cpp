/*
 * Holds one of the grid's scroll-bar settings and can attach a TScrollBar control outside the grid
 * in place of the grid window's own bar. Attaching replaces the control's WindowProc with a lambda
 * that passes its scroll notices to the grid as WM_HSCROLL or WM_VSCROLL. Detaching gives the
 * control its own window procedure back. At design time the control is only linked, never hooked.
 * After the control or the visible mode changes, the grid refreshes its layout, and its vertical
 * bar too when this is the vertical setting. IsShown and ReadScrollInfo ask the external control
 * whenever there is one.
 */
#include "data_grid/grid_scroll_bar.h"

#include "data_grid/grid_scroll_bar_host.h"
#include "platform/ui/scroll_bar.h"

TDBGridEhScrollBar::TDBGridEhScrollBar(IGridScrollBarHostEh* Grid, TScrollBarKindEh Kind)
    : grid_(Grid), kind_(Kind) {}

TDBGridEhScrollBar::~TDBGridEhScrollBar() {
    // The grid is going: the control only gets its own window procedure back.
    Unhook();
}

const TPropertyList& TDBGridEhScrollBar::Published() {
    using Self = TDBGridEhScrollBar;
    // Built once, on the first call, on top of TPersistent's list.
    static const TPropertyList list =
        TPublish<Self>(TPersistent::Published())
            .Component("ExtScrollBar", &Self::ExtScrollBarControl, &Self::SetExtScrollBarControl)
            .Boolean("Tracking", &Self::Tracking, &Self::SetTracking)
            .Default(false)
            .Boolean("Visible", &Self::Visible, &Self::SetVisible)
            .Default(true);
    return list;
}

const TPropertyList& TVertDBGridEhScrollBar::Published() {
    using Self = TVertDBGridEhScrollBar;
    // The names must stay in the enum's order, since they stand for its values.
    static const TPropertyList list = TPublish<Self>(TDBGridEhScrollBar::Published())
                                          .Enum("VisibleMode", &Self::VisibleMode, &Self::SetVisibleMode,
                                                {"sbAlwaysShowEh", "sbNeverShowEh", "sbAutoShowEh"})
                                          .Default(sbAutoShowEh);
    return list;
}

void TDBGridEhScrollBar::Assign(const TPersistent& Source) {
    const auto* other = dynamic_cast<const TDBGridEhScrollBar*>(&Source);
    if (other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Visible is copied first because attaching a control sets that control's visibility from
    // Visible().
    SetVisible(other->Visible());
    SetTracking(other->Tracking());
    SetExtScrollBarControl(other->ExtScrollBarControl());
}

TComponent* TDBGridEhScrollBar::ExtScrollBar() const {
    return extScrollBar_;
}

void TDBGridEhScrollBar::SetExtScrollBar(TComponent* Value) {
    auto* bar = dynamic_cast<TScrollBar*>(Value);
    // A null Value passes through and detaches the current control.
    if (Value != nullptr && bar == nullptr)
        throw EConvertError("Cannot assign a " + Value->ClassName() + " to a TScrollBar");
    SetExtScrollBarControl(bar);
}

bool TDBGridEhScrollBar::Designing() const {
    return grid_->GridComponent()->ComponentState().Contains(csDesigning);
}

void TDBGridEhScrollBar::Unhook() {
    if (extScrollBar_ == nullptr)
        return;
    // At design time the procedure was never replaced, so there is nothing to restore.
    if (!Designing())
        extScrollBar_->WindowProc = extScrollBar_->OwnWindowProc();
    extScrollBar_->RemoveFreeNotification(grid_->GridComponent());
}

void TDBGridEhScrollBar::SetExtScrollBarControl(TScrollBar* Value) {
    // Without this return, reattaching the same hooked control would fail the own-window-procedure
    // check below.
    if (Value == extScrollBar_)
        return;
    // This check runs before Unhook, so if it raises, nothing has changed yet.
    if (!Designing() && Value != nullptr && !Value->HasOwnWindowProc())
        throw Exception("Possible " + Value->Name() + " already attached to the other control.");
    Unhook();
    extScrollBar_ = Value;
    if (Value != nullptr) {
        // The grid is told when the control is freed.
        Value->FreeNotification(grid_->GridComponent());
        if (!Designing())
            Value->WindowProc = [this](TMessage& message) { ExtScrollWindowProc(message); };
        Value->SetVisible(Visible());
    }
    // While the grid is being destroyed, or before it has a window, there is no layout to redo.
    if (grid_->GridComponent()->Destroying() || !grid_->GridHasWindow())
        return;
    if (kind_ == sbVerticalEh)
        grid_->RefreshVertScrollBar();
    grid_->RefreshLayout();
}

void TDBGridEhScrollBar::ExtScrollWindowProc(TMessage& Message) {
    // The grid may let go of the control while it scrolls; the control still hears its message.
    TScrollBar* bar = extScrollBar_;
    // Only the scroll notices are forwarded. Every message, these included, still reaches the
    // control's own WndProc.
    if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL)
        grid_->ForwardScrollMessage(kind_ == sbHorizontalEh ? WM_HSCROLL : WM_VSCROLL, Message.WParam,
                                    Message.LParam);
    bar->WndProc(Message);
}

void TDBGridEhScrollBar::SetVisibleMode(TScrollBarVisibleModeEh Value) {
    if (Value == visibleMode_)
        return;
    visibleMode_ = Value;
    if (kind_ == sbVerticalEh)
        grid_->RefreshVertScrollBar();
    grid_->RefreshLayout();
}

void TDBGridEhScrollBar::SetVisible(bool Value) {
    // True always maps to auto-show, so SetVisible(true) on a vertical bar in sbAlwaysShowEh turns
    // it into sbAutoShowEh.
    SetVisibleMode(Value ? sbAutoShowEh : sbNeverShowEh);
    if (extScrollBar_ != nullptr)
        extScrollBar_->SetVisible(Value);
}

bool TDBGridEhScrollBar::IsShown() const {
    if (extScrollBar_ != nullptr)
        return extScrollBar_->Visible();
    return Visible() && grid_->GridHasWindow() &&
           IsScrollBarVisible(grid_->GridHandle(), kind_ == sbHorizontalEh ? SB_HORZ : SB_VERT);
}

bool TDBGridEhScrollBar::ReadScrollInfo(SCROLLINFO& Info) const {
    // SB_CTL reads the control's own bar. SB_HORZ and SB_VERT read the grid window's bars.
    if (extScrollBar_ != nullptr)
        return GetScrollInfo(extScrollBar_->Handle(), SB_CTL, Info);
    return GetScrollInfo(grid_->GridHandle(), kind_ == sbHorizontalEh ? SB_HORZ : SB_VERT, Info);
}
