// The window messages a windowed control answers, each sent to its handler: the mouse (through
// its children), keys, the frame and its scroll bars, the capture, and the control notifications
// it passes on to its children. The rest go to TControl.
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/top_level.h"
#include "platform/ui/win_control.h"
#include "platform/ui/window_scroll_bars.h"

void TWinControl::Dispatch(TMessage& Message) {
    if (IsMouseMessage(Message.Msg))
        return WMMouse(Message);
    switch (Message.Msg) {
        // Keys and characters (win_control_keys.cpp); the focus's look.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return WMKeyDown(Message);
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return WMKeyUp(Message);
        case WM_CHAR:
            return WMChar(Message);
        case WM_SYSCHAR:
            return WMSysChar(Message);
        case WM_GETDLGCODE:
            Message.Result = DialogCode();
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return Invalidate();
        // The frame and its scroll bars (win_control.cpp, win_control_paint.cpp).
        case WM_NCCALCSIZE:
            return WMNCCalcSize(Message);
        case WM_NCPAINT:
            return WMNCPaint(Message);
        case WM_NCHITTEST:
            return WMNCHitTest(Message);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            return WMNCLButtonDown(Message);
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONUP:
            TrackScrollBar(Message);
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            return ReflectScrollNotice(Message);
        // The pointer, the capture and activation by a click.
        case WM_SETCURSOR:
            return WMSetCursor(Message);
        case WM_CAPTURECHANGED:
            return WMCaptureChanged(Message);
        case WM_CANCELMODE:
            return WMCancelMode(Message);
        case WM_MOUSEACTIVATE:
            return WMMouseActivate(Message);
        case WM_MOUSELEAVE:
            return WMMouseLeave();
        case WM_CONTEXTMENU:
            return WMContextMenuChildFirst(Message);
        default:
            return DispatchNotification(Message);
    }
}

// The control notifications: entering and leaving, accelerators, and the settings the children follow.
void TWinControl::DispatchNotification(TMessage& Message) {
    switch (Message.Msg) {
        case CM_DIALOGCHAR:
            return CMDialogChar(Message);
        case CM_ENTER:
            return DoEnter();
        case CM_EXIT:
            return DoExit();
        case CM_PARENTCTL3DCHANGED:
            return CMParentCtl3DChanged();
        case CM_CTL3DCHANGED:
            return NotifyChildren(CM_PARENTCTL3DCHANGED);
        case CM_BIDIMODECHANGED:
            return CMBiDiModeChanged();
        case CM_COLORCHANGED:
            return CMColorChanged();
        case CM_VISIBLECHANGED:
            return CMVisibleChanged();
        case CM_ENABLEDCHANGED:
            return CMEnabledChanged();
        default:
            return TControl::Dispatch(Message);
    }
}

void TWinControl::WMMouse(TMessage& Message) {
    if (TrackScrollBar(Message))
        return;
    if (Message.Msg == WM_MOUSEMOVE)
        TrackMouseControl(PointFromLParam(Message.LParam));
    // Taken before the message goes on: a handler may change it.
    UINT msg = Message.Msg;
    TPoint screen = ClientToScreen(PointFromLParam(Message.LParam));
    if (!RouteMouseToChild(Message)) {
        TControl::Dispatch(Message);
        // The native part of a window (an edit taking the focus) sees the mouse after our handlers.
        DefaultHandler(Message);
    }
    // Releasing the right button asks for the context menu where it was released.
    if (msg == WM_RBUTTONUP)
        Perform(WM_CONTEXTMENU, Handle(), MakeLParam(screen.X, screen.Y));
}

void TWinControl::WMSysChar(TMessage& Message) {
    Message.Result = OfferDialogChar(Message);
    if (Message.Result == 0)
        DefaultHandler(Message);
}

void TWinControl::WMNCHitTest(TMessage& Message) {
    Message.Result = HitTest(ScreenToClient(PointFromLParam(Message.LParam)));
}

void TWinControl::WMCaptureChanged(TMessage& Message) {
    if (scrollBars_ && scrollBars_->Tracking())
        scrollBars_->Cancel();
    TControl::Dispatch(Message);
}

void TWinControl::WMCancelMode(TMessage& Message) {
    if (scrollBars_ && scrollBars_->Tracking())
        scrollBars_->Cancel();
    // A graphic child holding the capture through this window gives it up too.
    if (TControl* capture = GetCaptureControl();
        capture != nullptr && capture->Parent() == this && dynamic_cast<TWinControl*>(capture) == nullptr)
        capture->Perform(CM_CANCELMODE);
    TControl::Dispatch(Message);
}

void TWinControl::WMMouseActivate(TMessage& Message) {
    // A child window lets its parent answer; a pop-up is never activated by a click.
    if (!topLevel_ && parent_ != nullptr)
        Message.Result = parent_->Perform(WM_MOUSEACTIVATE, Message.WParam, Message.LParam);
    else
        Message.Result = topLevel_ ? MA_NOACTIVATE : MA_ACTIVATE;
}

void TWinControl::WMMouseLeave() {
    // The pointer may have gone on into a pop-up of this window: that is another window.
    if (ContainsControl(GetMouseControl()) &&
        platform::ui::TopLevelOf(GetMouseControl()) == platform::ui::TopLevelOf(this))
        SetMouseControl(nullptr);
}

void TWinControl::WMContextMenuChildFirst(TMessage& Message) {
    // The graphic control under the point is asked first.
    if (TPoint pos = PointFromLParam(Message.LParam); pos != TPoint{-1, -1}) {
        if (TControl* child = ControlAtPos(ScreenToClient(pos), false)) {
            Message.Result = child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
            if (Message.Result != 0)
                return;
        }
    }
    TControl::Dispatch(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) {
    // The first child that owns the accelerator answers it.
    for (TControl* child : std::vector<TControl*>(controls_)) {
        if (!child->Visible() || !child->Enabled())
            continue;
        if ((Message.Result = child->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam)) != 0)
            return;
    }
}

void TWinControl::CMParentCtl3DChanged() {
    if (parentCtl3D_ && parent_ != nullptr && ctl3D_ != parent_->Ctl3D()) {
        SetCtl3D(parent_->Ctl3D());
        parentCtl3D_ = true;
    }
}

void TWinControl::CMBiDiModeChanged() {
    NotifyChildren(CM_PARENTBIDIMODECHANGED);
    Invalidate();
}

void TWinControl::CMColorChanged() {
    brush_->SetColor(Color());
    NotifyChildren(CM_PARENTCOLORCHANGED);
    Invalidate();
}

void TWinControl::CMVisibleChanged() {
    windowVisible_ = Visible();
    CreateShowingHandles();
    SyncPopupWindow();
    if (!Visible())
        DefocusInParentForm();
}

void TWinControl::CMEnabledChanged() {
    if (!Enabled())
        DefocusInParentForm();
    Invalidate();
}

void TWinControl::DefocusInParentForm() {
    if (TCustomForm* form = ParentForm(); form != nullptr && form != this)
        form->DefocusControl(this, false);
}

void TWinControl::NotifyChildren(UINT Msg) {
    // Over a copy: a child may leave the list on the notice.
    for (TControl* child : std::vector<TControl*>(controls_)) child->Perform(Msg);
}
