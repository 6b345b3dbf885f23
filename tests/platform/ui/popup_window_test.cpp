// Pop-up windows: a control with WS_POPUP, or made top-level after creation, shows in a host window of
// its own above its form, takes its own clicks and never the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/custom_control.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window_functions.h"

namespace {

// Every parameterised test below runs once for each kind.
enum class PopupKind { Style, MadeTopLevel };

// A list-like pop-up: WS_POPUP in its style, or a child made top-level once its window exists.
class PopupList : public TCustomControl {
  public:
    // The red fill lets the surface test find the list's pixels. clicks counts OnClick and downs
    // keeps each mouse-down in client coordinates.
    PopupList(TComponent* owner, PopupKind kind) : TCustomControl(owner), kind_(kind) {
        SetColor(clRed);
        OnClick = [this](TObject*) { ++clicks; };
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back({x, y}); };
    }
    int clicks = 0;
    std::vector<TPoint> downs;

  protected:
    // For Style, WS_POPUP is added to the base style, and ExStyle is replaced outright rather than
    // or-ed in.
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        if (kind_ == PopupKind::Style) {
            params.Style |= WS_POPUP;
            params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        }
    }
    // For MadeTopLevel the window is first created as a child, then detached with a parent of 0
    // once its handle exists.
    void CreateWnd() override {
        TCustomControl::CreateWnd();
        if (kind_ == PopupKind::MadeTopLevel)
            ::SetParent(Handle(), 0);
    }

  private:
    PopupKind kind_;
};

class PopupForm : public TForm {
  public:
    // The form is borderless at 100, 50, so screen points are the form's origin plus client
    // coordinates. under lies where the list would land were its screen place read as a child
    // place. The list is hidden before parenting, so SetParent does not show it.
    PopupForm(TComponent* owner, PopupKind kind) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetBounds(100, 50, 400, 300);
        edit = new TEdit(this);
        edit->SetParent(this);
        edit->SetBounds(10, 10, 200, 21);
        edit->SetTabStop(true);
        under = new TEdit(this);
        under->SetParent(this);
        under->SetBounds(10, 100, 200, 21);
        list = new PopupList(this, kind);
        list->SetVisible(false);
        list->SetParent(this);
    }
    // Drops the list below the edit, in screen coordinates, without taking the focus.
    void DropDown() {
        // The edit's bottom-left on screen: 100 + 10 and 50 + 10 + 21 give 110, 81.
        TPoint p = edit->ClientToScreen({0, edit->Height()});
        // SWP_NOACTIVATE keeps the focus in the edit. SWP_SHOWWINDOW shows the window without
        // setting the control's Visible.
        SetWindowPos(list->Handle(), HWND_TOP, p.X, p.Y, 200, 120, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    TEdit* edit;
    TEdit* under;
    PopupList* list;
};

class PopupWindowTest : public ::testing::TestWithParam<PopupKind> {
  protected:
    void SetUp() override {
        // Every test starts with the edit focused and holding "12", and the list dropped below it.
        form = MakeComponent<PopupForm>(nullptr, GetParam()).release();
        form->Show();
        form->edit->SetFocus();
        ui.ProcessMessages();
        ui.TypeText("12");
        form->DropDown();
        ui.ProcessMessages();
    }
    platform::ui::HeadlessSession ui;
    PopupForm* form = nullptr;
};

TEST_P(PopupWindowTest, AClickedPopupTakesItsClickWhileTheKeyboardStaysInTheFormsEdit) {
    int activations = ui.System().Activations();
    ui.Click(form->list);
    EXPECT_EQ(form->list->clicks, 1);
    ASSERT_EQ(form->list->downs.size(), 1u);
    // ui.Click hits the list's middle: half of 200 × 120 is {100, 60}.
    EXPECT_EQ(form->list->downs[0], (TPoint{100, 60}));
    EXPECT_EQ(FocusedControl(), form->edit);
    EXPECT_EQ(ui.System().Activations(), activations) << "a click on a pop-up activates nothing";
    ui.TypeText("3");
    EXPECT_EQ(form->edit->Text(), "123");
}

TEST_P(PopupWindowTest, APopupIsATopLevelWindowPlacedOnTheScreen) {
    EXPECT_TRUE(form->list->IsTopLevelWindow());
    EXPECT_FALSE(form->list->CanFocus());
    EXPECT_FALSE(IsChild(form->Handle(), form->list->Handle()));
    EXPECT_TRUE(IsChild(form->Handle(), form->edit->Handle()));
    EXPECT_TRUE(IsWindowVisible(form->list->Handle()));
    EXPECT_FALSE(form->list->Visible()) << "SetWindowPos shows the window, not the control's Visible";
    // The form's left 100 + the edit's 10; the form's top 50 + the edit's 10 + its height 21.
    EXPECT_EQ(form->list->BoundsRect(), Bounds(110, 81, 200, 120));
    // 110 + 5 and 81 + 5.
    EXPECT_EQ(form->list->ClientToScreen({5, 5}), (TPoint{115, 86}));
    ASSERT_NE(form->list->PopupWindow(), nullptr);
    EXPECT_TRUE(form->list->PopupWindow()->Shown());
}

TEST_P(PopupWindowTest, AClickOnTheFormWhereThePopupWouldLieAsAChildReachesTheForm) {
    // The list's Left/Top read as child coordinates of the edit would cover the lower edit's place;
    // a top-level window covers nothing of its form.
    ui.ClickAt(form->under, {140, 10});
    // The click reaches under, which takes the focus, and the list records nothing.
    EXPECT_EQ(form->list->downs.size(), 0u);
    EXPECT_EQ(FocusedControl(), form->under);
}

TEST_P(PopupWindowTest, APopupPaintsItsOwnSurfaceAndLeavesTheFormsPixelsAlone) {
    // The pop-up draws on its own 200-wide raster. (20, 40) on the form lies inside the list's
    // screen place (form client 10–209, 31–150) yet is not red.
    platform::ui::RasterImage* surface = platform::ui::TopLevelSurface(*form->list);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 200);
    // Masked to 24 bits so that only the colour is compared, not alpha.
    EXPECT_EQ(surface->Pixel(100, 60) & 0xFFFFFF, ColorToArgb(clRed) & 0xFFFFFF);
    EXPECT_NE(form->SurfaceImage().Pixel(20, 40) & 0xFFFFFF, ColorToArgb(clRed) & 0xFFFFFF);
}

TEST_P(PopupWindowTest, APopupHoldingTheCaptureHearsAClickOutsideItOnTheForm) {
    // A drop-down takes the capture to close when the user clicks elsewhere.
    SetCaptureControl(form->list);
    // Screen (400, 250) less the list's origin (110, 81) gives {290, 169}.
    TPoint inForm{300, 200};
    platform::ui::PostMouseDown(*form, mbLeft, {}, inForm);
    ui.ProcessMessages();
    ASSERT_EQ(form->list->downs.size(), 1u);
    TPoint screen = form->ClientToScreen(inForm);
    EXPECT_EQ(form->list->downs[0], form->list->ScreenToClient(screen));
    EXPECT_EQ(form->list->downs[0], (TPoint{290, 169}));
}

TEST_P(PopupWindowTest, HidingThePopupsWindowHidesItsHostAndShowingItAgainLeavesTheFocus) {
    // SW_HIDE hides the host window too. SW_SHOWNA shows it without activating, so the focus stays
    // in the edit.
    ShowWindow(form->list->Handle(), SW_HIDE);
    ui.ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(form->list->Handle()));
    EXPECT_FALSE(form->list->PopupWindow()->Shown());
    ShowWindow(form->list->Handle(), SW_SHOWNA);
    ui.ProcessMessages();
    EXPECT_TRUE(form->list->PopupWindow()->Shown());
    EXPECT_EQ(FocusedControl(), form->edit);
}

TEST_P(PopupWindowTest, APopupMadeAChildAgainShowsInsideItsParent) {
    if (GetParam() != PopupKind::MadeTopLevel)
        GTEST_SKIP() << "a WS_POPUP window stays a pop-up";
    EXPECT_EQ(SetParent(form->list->Handle(), form->edit->Handle()), HWND{0}) << "not its parent";
    EXPECT_EQ(SetParent(form->list->Handle(), form->Handle()), HWND{0}) << "it was top-level";
    // Back under the form, the list is no longer top-level and has no host window, and IsChild
    // sees it.
    EXPECT_FALSE(form->list->IsTopLevelWindow());
    EXPECT_EQ(form->list->PopupWindow(), nullptr);
    EXPECT_TRUE(IsChild(form->Handle(), form->list->Handle()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopupWindowTest, ::testing::Values(PopupKind::Style, PopupKind::MadeTopLevel),
                         [](const auto& info) {
                             // Gives each instantiation a readable suffix in the test names.
                             return info.param == PopupKind::Style ? std::string("Style")
                                                                   : std::string("MadeTopLevel");
                         });

// A pop-up that draws a frame inside its window: the pointer's place on the window's surface is
// told apart from its place in the client area.
class FramedPopup : public TCustomControl {
  public:
    using TCustomControl::TCustomControl;
    // Mouse-down points as MouseDown receives them.
    std::vector<TPoint> downs;
    void Dispatch(TMessage& message) override {
        // Shrinks the proposed client rectangle by 3 on each side before the base handles it. A
        // 120 × 80 window then has a 114 × 74 client area.
        if (message.Msg == WM_NCCALCSIZE) {
            auto& r = *reinterpret_cast<TRect*>(message.LParam);
            r = {r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
        }
        TCustomControl::Dispatch(message);
    }

  protected:
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        params.Style |= WS_POPUP;
        // Replaces ExStyle rather than adding to it.
        params.ExStyle = WS_EX_TOOLWINDOW;
    }
    void MouseDown(TMouseButton, TShiftState, int x, int y) override { downs.push_back({x, y}); }
};

TEST(FramedPopupWindow, ClicksLandWhereTheyWereMadeInTheClientArea) {
    platform::ui::HeadlessSession ui;
    auto* form = MakeComponent<TForm>(nullptr).release();
    form->SetBounds(100, 50, 400, 300);
    auto* popup = new FramedPopup(form);
    popup->SetVisible(false);
    popup->SetParent(form);
    form->Show();
    SetWindowPos(popup->Handle(), HWND_TOP, 150, 100, 120, 80, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ui.ProcessMessages();
    ASSERT_EQ(popup->ClientWidth(), 114);
    // (0, 0) and (113, 73) are the first and last client pixels. Each must come back as clicked,
    // without the 3-pixel frame offset.
    for (TPoint at : {TPoint{0, 0}, TPoint{5, 7}, TPoint{113, 73}}) {
        popup->downs.clear();
        // Moves the session's clock on between clicks, so each click is apart in time from the one
        // before.
        ui.Advance(1000);
        ui.ClickAt(popup, at);
        EXPECT_EQ(popup->downs, std::vector<TPoint>{at});
    }
}

}  // namespace
