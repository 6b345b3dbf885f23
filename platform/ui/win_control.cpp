/*
 * Gives a windowed control its window, its frame and its children. Handle makes the window on
 * first use through CreateWnd, which fills params_ from CreateParams, registers a procedure that
 * runs WindowProc or else WndProc, makes the control top-level for WS_POPUP or an earlier
 * SetParent(handle, 0), and finally calls UpdateFrame. UpdateFrame asks WndProc for WM_NCCALCSIZE,
 * which WMNCCalcSize answers from params_, so params_ must be filled first. The resulting frame_
 * is shared by ClientRect, HitTest and the scroll-bar handlers, which add its left and top widths
 * to turn client points into window points. Children are kept in two lists, controls_ in z-order
 * and tabList_ in tab order.
 */
#include "platform/ui/win_control.h"

#include <algorithm>

#include "platform/rtl/runtime.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/focus_state.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_scroll_bars.h"
#include "platform/ui/window_system.h"

namespace {
// Region points are in window coordinates; an empty region contains nothing.
bool RegionContains(const platform::ui::Region& region, TPoint p) {
    for (const TRect& r : region.Rects())
        if (r.Contains(p))
            return true;
    return false;
}
}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>()) {
    brush_->SetColor(Color());
}

// Focus state forgets this control first, so it no longer points at a control being torn down.
TWinControl::~TWinControl() {
    platform::ui::ForgetFocusOf(this);
    // Owned components go first, while this control is still whole.
    DestroyComponents();
    // Children still listed are left with no parent rather than destroyed here.
    for (TControl* child : controls_) child->parent_ = nullptr;
    controls_.clear();
    tabList_.clear();
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    DestroyWnd();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    NotifyChildren(CM_PARENTFONTCHANGED);
}

// Not a plain getter: the first call makes the window, which also runs UpdateFrame and may lay out
// the children.
HWND TWinControl::Handle() {
    if (handle_ == 0)
        CreateWnd();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (tabStop_)
        Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // Takes the parent's window only when it already exists and never makes it here;
    // CreateShowingHandles makes the parent's first for that reason.
    Params.WndParent = parent_ != nullptr && parent_->HandleAllocated() ? parent_->handle_ : 0;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    ControlState.Include(csCreating);
    // Cleared so no style from an earlier window survives a RecreateWnd; madeTopLevel_ keeps the
    // SetParent state apart from params_.
    params_ = TCreateParams{};
    {
        // The guard clears csCreating even when CreateParams throws.
        TScopeExit created([this] { ControlState.Exclude(csCreating); });
        CreateParams(params_);
    }
    handle_ = platform::ui::RegisterWindowHandle([this](TMessage& m) {
        TBusyScope busy(this);
        if (WindowProc)
            WindowProc(m);
        else
            WndProc(m);
    });
    if ((params_.Style & WS_POPUP) != 0 || madeTopLevel_)
        BecomeTopLevel(true);
    // Must come after CreateParams, since WMNCCalcSize reads params_.Style and ExStyle.
    UpdateFrame();
}

void TWinControl::CreateShowingHandles() {
    // A pop-up learns it is one, and a window its frame, when its window is made.
    if (!IsShowing())
        return;
    // This window is made before its children's, so their CreateParams find this handle as their
    // parent; the loop goes over a copy because making windows may change controls_.
    HandleNeeded();
    for (TControl* child : std::vector<TControl*>(controls_))
        if (auto* win = dynamic_cast<TWinControl*>(child))
            win->CreateShowingHandles();
}

TRect TWinControl::ClientRect() const {
    // With Width 100 and frame sides 2 and 2, the client is 96 wide; a frame wider than the window
    // gives 0.
    return {0, 0, std::max(0, Width() - frame_.Left - frame_.Right),
            std::max(0, Height() - frame_.Top - frame_.Bottom)};
}

void TWinControl::UpdateFrame() {
    TRect window = BoundsRect();
    TRect client = window;
    // The frame is the class's own to say: asked of its window procedure, past any WindowProc hook.
    TMessage m{WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client), 0};
    // Calls WndProc directly, so a WindowProc hook cannot change the frame; the client rectangle
    // starts as the whole window and the handler shrinks it.
    WndProc(m);
    // Window {10,10,110,60} with an inset of 2 gives client {12,12,108,58} and frame {2,2,2,2}.
    TRect frame{std::max(0, client.Left - window.Left), std::max(0, client.Top - window.Top),
                std::max(0, window.Right - client.Right), std::max(0, window.Bottom - client.Bottom)};
    // An unchanged frame needs no repaint or relayout.
    if (frame == frame_)
        return;
    frame_ = frame;
    InvalidateArea();
    Realign();
}

// LParam: the window's rectangle, which the handler shrinks to the client area.
void TWinControl::WMNCCalcSize(TMessage& Message) {
    auto& rect = *reinterpret_cast<TRect*>(Message.LParam);
    int inset = StyleFrameWidth(params_.Style, params_.ExStyle);
    rect = {rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
    if (params_.Style & (WS_HSCROLL | WS_VSCROLL))
        ScrollBars().TakeRoom(rect);
}

platform::ui::WindowScrollBars& TWinControl::ScrollBars() {
    // The bars are made on first use; HitTest and TrackScrollBar test scrollBars_ directly so that
    // they never make them.
    if (!scrollBars_)
        scrollBars_ = std::make_unique<platform::ui::WindowScrollBars>(*this);
    return *scrollBars_;
}

void TWinControl::WMNCLButtonDown(TMessage& Message) {
    TPoint client = ScreenToClient(PointFromLParam(Message.LParam));
    TPoint window{client.X + frame_.Left, client.Y + frame_.Top};
    // Taking the capture sends the later moves and the release here, where TrackScrollBar handles
    // them.
    if (ScrollBars().Press(static_cast<LRESULT>(Message.WParam), window))
        SetCaptureControl(this);
}

bool TWinControl::TrackScrollBar(TMessage& Message) {
    if (!scrollBars_ || !scrollBars_->Tracking())
        return false;
    // The non-client messages carry screen coordinates (a release queued before the capture was taken).
    bool nonClient = Message.Msg == WM_NCMOUSEMOVE || Message.Msg == WM_NCLBUTTONUP;
    TPoint at = PointFromLParam(Message.LParam);
    TPoint client = nonClient ? ScreenToClient(at) : at;
    TPoint window{client.X + frame_.Left, client.Y + frame_.Top};
    // Moves and releases are both taken while tracking; a release gives up the capture only when
    // this control still holds it.
    if (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_NCMOUSEMOVE)
        scrollBars_->Move(window);
    if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_NCLBUTTONUP) {
        scrollBars_->Release(window);
        if (GetCaptureControl() == this)
            SetCaptureControl(nullptr);
    }
    return true;
}

void TWinControl::ReflectScrollNotice(TMessage& Message) {
    TWinControl* from = Message.LParam != 0 ? FindControl(static_cast<HWND>(Message.LParam)) : nullptr;
    // Only a direct child other than this control gets the notice back, as CN_BASE plus the
    // message; any other sender goes to the default dispatch.
    if (from != nullptr && from != this && from->Parent() == this)
        Message.Result = from->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    else
        TControl::Dispatch(Message);
}

void TWinControl::DestroyWnd() {
    if (handle_ == 0)
        return;
    ControlState.Include(csDestroyingHandle);
    // The pop-up host is dropped while the handle is still registered.
    BecomeTopLevel(false);
    platform::ui::UnregisterWindowHandle(handle_);
    handle_ = 0;
    ControlState.Exclude(csDestroyingHandle);
}

void TWinControl::SetTopLevelWindow(bool value) {
    madeTopLevel_ = value;
    // A WS_POPUP window stays top-level even when value is false.
    BecomeTopLevel(value || (params_.Style & WS_POPUP) != 0);
}

void TWinControl::BecomeTopLevel(bool value) {
    if (value == topLevel_)
        return;
    // The place left behind (or taken) in the parent's window is drawn anew.
    InvalidateArea();
    topLevel_ = value;
    if (value)
        popupHost_ = std::make_unique<platform::ui::PopupHost>(*this);
    else
        popupHost_.reset();
    InvalidateArea();
    SyncPopupWindow();
}

void TWinControl::SetWindowVisible(bool value) {
    if (value == windowVisible_)
        return;
    // The area is invalidated while the window shows: before hiding it, after showing it.
    if (!value)
        InvalidateArea();
    windowVisible_ = value;
    if (value)
        InvalidateArea();
    SyncPopupWindow();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    SyncPopupWindow();
}

void TWinControl::SyncPopupWindow() {
    if (popupHost_)
        popupHost_->Sync();
}

// With no window, nothing is made; otherwise the new window takes fresh CreateParams.
void TWinControl::RecreateWnd() {
    if (handle_ == 0)
        return;
    DestroyWnd();
    CreateWnd();
    Invalidate();
}

void TWinControl::InsertControl(TControl* control) {
    control->parent_ = this;
    // The new child goes on top of the z-order and, if windowed, last in tab order; LParam 1 marks
    // an insertion.
    controls_.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(win);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
    // Invalidated while still parented, so its old place repaints; capture, mouse tracking and
    // form focus are released before it leaves the lists.
    control->InvalidateArea();
    if (GetCaptureControl() == control)
        SetCaptureControl(nullptr);
    if (GetMouseControl() == control)
        ForgetMouseControl(control);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        if (TCustomForm* form = ParentForm())
            form->DefocusControl(win, true);
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), win), tabList_.end());
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    // Only an aligned child's leaving changes the layout.
    if (control->Align() != alNone)
        Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // True for this control itself; nullptr gives false.
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
    auto hit = [&](TControl* c) {
        auto* w = dynamic_cast<TWinControl*>(c);
        // A region is tested in the child's window coordinates: pos minus the child's Left and
        // Top.
        bool shown = w != nullptr ? ShowsInParent(c) : c->Visible();
        if (!shown || !(allowDisabled || c->Enabled()) || !c->BoundsRect().Contains(pos))
            return false;
        // A window with a region takes only the points inside it.
        return w == nullptr || w->WindowRegion() == nullptr ||
               RegionContains(*w->WindowRegion(), {pos.X - c->Left(), pos.Y - c->Top()});
    };
    // Windowed children lie above graphic ones; within each kind the last one is on top.
    if (allowWinControls)
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
            if (dynamic_cast<TWinControl*>(*it) != nullptr && hit(*it))
                return *it;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (dynamic_cast<TWinControl*>(*it) == nullptr && hit(*it))
            return *it;
    return nullptr;
}

LRESULT TWinControl::OfferDialogChar(const TMessage& Message) {
    TCustomForm* form = ParentForm();
    return form != nullptr ? form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) : 0;
}

void TWinControl::TrackMouseControl(TPoint clientPos) {
    TWinControl* top = platform::ui::TopLevelOf(this);
    if (top == nullptr)
        return;
    // FormOrigin turns this control's client point into a point of the top-level form.
    TPoint o = FormOrigin();
    SetMouseControl(platform::ui::ControlAtFormPoint(*top, {clientPos.X + o.X, clientPos.Y + o.Y}));
}

bool TWinControl::RouteMouseToChild(TMessage& Message) {
    TControl* capture = GetCaptureControl();
    TControl* target = nullptr;
    TPoint p = PointFromLParam(Message.LParam);
    if (capture != nullptr) {
        // A captured control that is not a direct child is left to its own parent.
        if (capture->Parent() != this)
            return false;
        target = capture;
    } else {
        target = ControlAtPos(p, false);
    }
    // Windowed children receive their own messages, so only graphic children are routed here.
    if (target == nullptr || dynamic_cast<TWinControl*>(target) != nullptr)
        return false;
    Message.Result =
        target->Perform(Message.Msg, Message.WParam, MakeLParam(p.X - target->Left(), p.Y - target->Top()));
    return true;
}

LRESULT TWinControl::HitTest(TPoint clientPos) const {
    TPoint window{clientPos.X + frame_.Left, clientPos.Y + frame_.Top};
    // The region is tested first, so a point outside it is nowhere even inside the client
    // rectangle.
    if (windowRegion_ && !RegionContains(*windowRegion_, window))
        return HTNOWHERE;
    if (ClientRect().Contains(clientPos))
        return HTCLIENT;
    if (scrollBars_)
        if (LRESULT bar = scrollBars_->HitTest(window); bar != HTNOWHERE)
            return bar;
    // With frame sides of 2, client point (-1,5) becomes window point (1,7); if no bar claims it,
    // it lies in Bounds(-2,-2,Width,Height) and gives HTBORDER.
    return Bounds(-frame_.Left, -frame_.Top, Width(), Height()).Contains(clientPos) ? HTBORDER : HTNOWHERE;
}

void TWinControl::WMSetCursor(TMessage& Message) {
    TCursor cursor = platform::Runtime().Cursor.Get();
    // The cursor in Runtime().Cursor wins over any control's; when it is crDefault, a point in the
    // client area takes the cursor of the graphic child under the pointer, or else this control's.
    if (cursor == crDefault && LoWordSigned(Message.LParam) == HTCLIENT) {
        TPoint pointer;
        GetCursorPos(pointer);
        TControl* under = ControlAtPos(ScreenToClient(pointer), false);
        cursor = under != nullptr ? under->Cursor() : Cursor();
    }
    if (cursor != crDefault) {
        platform::ui::ShowPointer(*this, cursor);
        Message.Result = 1;
        return;
    }
    // Not this window's to say: its parent's cursor covers it, else the arrow.
    if (!topLevel_ && parent_ != nullptr &&
        parent_->Perform(WM_SETCURSOR, Message.WParam, Message.LParam) != 0) {
        Message.Result = 1;
        return;
    }
    // A child window whose parent declined leaves Result unchanged and shows nothing.
    if (topLevel_ || parent_ == nullptr)
        platform::ui::ShowPointer(*this, crDefault);
}

void TWinControl::SetCtl3D(bool value) {
    // Setting Ctl3D explicitly stops following the parent, even when the value is unchanged.
    parentCtl3D_ = false;
    if (value == ctl3D_)
        return;
    ctl3D_ = value;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
    if (!value) {
        parentCtl3D_ = false;
        return;
    }
    // Turning it on always notifies, even when it was already on.
    parentCtl3D_ = true;
    Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::AddBorderStyle(TCreateParams& Params, TBorderStyle style) const {
    if (style != bsSingle)
        return;
    if (ctl3D_)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.Style |= WS_BORDER;
}

void TWinControl::AddBiDiModeExStyle(DWORD& ExStyle) const {
    if (UseRightToLeftReading())
        ExStyle |= WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar())
        ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (UseRightToLeftAlignment())
        ExStyle |= WS_EX_RIGHT;
}

void TWinControl::SetWindowRegion(std::optional<platform::ui::Region> region) {
    InvalidateArea();
    windowRegion_ = std::move(region);
    InvalidateArea();
    // The native window takes the shape only when this control is its own top-level window.
    if (platform::ui::TopLevelOf(this) == this)
        if (platform::ui::NativeWindow* native = platform::ui::TopLevelNative(*this))
            native->SetShape(WindowRegion());
}
