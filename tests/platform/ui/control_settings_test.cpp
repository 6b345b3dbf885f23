// Settings a control takes from its parent or gives to its window: the 3-D look, right-to-left modes,
// the single border they make, scaling, and the state flags a press and a window's making set.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/custom_control.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace {

// An edit-like box whose border follows BorderStyle and the 3-D look, remade when either changes.
class Box : public TCustomControl {
  public:
    using TCustomControl::TCustomControl;
    // The border style that CreateParams hands to AddBorderStyle; it is read only while a window
    // is made, so a change shows only after RecreateWnd.
    TBorderStyle border = bsSingle;
    // The extended style as it stood at the end of the last CreateParams, kept so a test can check
    // what the made window was given.
    DWORD exStyleMade = 0;
    // On CM_CTL3DCHANGED the window is remade before the base class handles the message, because
    // the border's kind is chosen only in CreateParams; without the remake a control that went
    // flat would keep its old edge.
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_CTL3DCHANGED)
            RecreateWnd();
        TCustomControl::Dispatch(m);
    }

  protected:
    // The base parameters come first, then the border from `border`, then the right-to-left
    // extended styles; exStyleMade is taken last so it holds all three.
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        AddBorderStyle(params, border);
        AddBiDiModeExStyle(params.ExStyle);
        exStyleMade = params.ExStyle;
    }
};

class ControlSettingsTest : public ::testing::Test {
  protected:
    // The form has no border, so its client area is the full 400 x 300; the box sits in the panel,
    // which sits in the form, and Show plus ProcessMessages make every window before a test
    // starts.
    void SetUp() override {
        Application->CreateForm(&form);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 400, 300);
        panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 200, 150);
        box = new Box(form);
        box->SetParent(panel);
        box->SetBounds(10, 10, 100, 21);
        form->Show();
        ui.ProcessMessages();
    }
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    Box* box = nullptr;
};

TEST_F(ControlSettingsTest, TheThreeDLookFollowsTheParentUntilSetAndGivesTheBorderItsKind) {
    EXPECT_TRUE(box->Ctl3D());
    // 100 x 21 less two pixels on each side gives 96 x 17.
    EXPECT_EQ(box->ClientRect(), Rect(0, 0, 96, 17)) << "a client edge of two pixels";
    form->SetCtl3D(false);
    EXPECT_FALSE(panel->Ctl3D());
    EXPECT_FALSE(box->Ctl3D());
    EXPECT_TRUE(box->ParentCtl3D());
    // 100 x 21 less one pixel on each side gives 98 x 19.
    EXPECT_EQ(box->ClientRect(), Rect(0, 0, 98, 19)) << "a flat border of one pixel";
    EXPECT_NE(box->WindowStyle() & WS_BORDER, 0u);

    // Setting the look by hand clears ParentCtl3D, so the three toggles of the form below never
    // reach the box.
    box->SetCtl3D(true);
    EXPECT_FALSE(box->ParentCtl3D());
    form->SetCtl3D(false);
    form->SetCtl3D(true);
    form->SetCtl3D(false);
    EXPECT_TRUE(box->Ctl3D()) << "set by hand, it no longer follows";
    // Following the parent again takes the parent's current look, flat, at once.
    box->SetParentCtl3D(true);
    EXPECT_FALSE(box->Ctl3D());

    box->border = bsNone;
    // The border is read only in CreateParams, so the window must be remade; with no border the
    // client area equals the 100 x 21 bounds.
    box->RecreateWnd();
    EXPECT_EQ(box->ClientRect(), Rect(0, 0, 100, 21));

    // Put into a showing parent, a window is made with what it took from the parent.
    struct Plain : TCustomControl {
        using TCustomControl::TCustomControl;
        DWORD styleMade = 0;

      protected:
        void CreateParams(TCreateParams& params) override {
            TCustomControl::CreateParams(params);
            AddBorderStyle(params, bsSingle);
            styleMade = params.Style;
        }
    };
    // The panel already has a window, so SetParent makes Plain's window at once, and its style is
    // recorded while the panel's look is flat.
    auto* plain = new Plain(form);
    plain->SetParent(panel);
    EXPECT_TRUE(plain->HandleAllocated());
    EXPECT_NE(plain->styleMade & WS_BORDER, 0u) << "a flat border, as the parent's look is flat";
}

TEST_F(ControlSettingsTest, TheColourFollowsTheParentUntilSetAndTheBrushFollowsTheColour) {
    panel->SetParentColor(true);
    box->SetParentColor(true);
    // Both panel and box follow their parents, so red passes form -> panel -> box, and each brush
    // takes the new colour.
    form->SetColor(clRed);
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_EQ(panel->Brush()->Color(), clRed);
    EXPECT_EQ(box->Color(), clRed) << "followed through the panel";
    EXPECT_EQ(box->Brush()->Color(), clRed);

    // Setting a colour by hand clears ParentColor, so green later reaches the panel but not the
    // box.
    box->SetColor(clBlue);
    EXPECT_FALSE(box->ParentColor());
    form->SetColor(clGreen);
    EXPECT_EQ(panel->Color(), clGreen);
    EXPECT_EQ(box->Color(), clBlue) << "set by hand, it no longer follows";
    EXPECT_EQ(box->Brush()->Color(), clBlue);
}

TEST_F(ControlSettingsTest, RightToLeftModesFollowTheParentAndNameTheirWindowStyles) {
    struct Case {
        TBiDiMode mode;
        bool reading, alignment, scrollBar;
        DWORD exStyle;
    } cases[] = {
        {bdLeftToRight, false, false, false, 0},
        {bdRightToLeft, true, true, true, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR | WS_EX_RIGHT},
        {bdRightToLeftNoAlign, true, false, true, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR},
        {bdRightToLeftReadingOnly, true, false, false, WS_EX_RTLREADING},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the mode in each failure message, as all four cases share the same
        // checks.
        SCOPED_TRACE(c.mode);
        form->SetBiDiMode(c.mode);
        EXPECT_EQ(box->BiDiMode(), c.mode) << "followed through the panel";
        EXPECT_EQ(box->UseRightToLeftReading(), c.reading);
        EXPECT_EQ(box->UseRightToLeftAlignment(), c.alignment);
        EXPECT_EQ(box->UseRightToLeftScrollBar(), c.scrollBar);
        // exStyleMade is set only in CreateParams, so the window is remade to read the styles of
        // the current mode.
        box->RecreateWnd();
        // The client edge comes from the 3-D border and not from the mode, so it is masked out
        // before comparing.
        EXPECT_EQ(box->exStyleMade & ~WS_EX_CLIENTEDGE, c.exStyle);
    }
    box->SetBiDiMode(bdLeftToRight);
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(box->BiDiMode(), bdLeftToRight) << "set by hand, it no longer follows";
    // The label is made after the form went right-to-left; the panel follows the form, so the
    // label takes bdRightToLeft from the panel.
    auto* late = new TLabel(form);
    late->SetParent(panel);
    EXPECT_EQ(late->BiDiMode(), bdRightToLeft) << "a control put in takes its parent's";
}

TEST_F(ControlSettingsTest, ScalingMovesAndSizesEveryControlAndItsOwnFont) {
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetAutoSize(false);
    label->SetBounds(110, 50, 60, 20);
    label->Font()->SetSize(10);
    auto* filler = new TPanel(form);
    filler->SetParent(panel);
    filler->SetAlign(alBottom);
    filler->SetHeight(30);
    // Everything is multiplied by 3/2: the panel's 10,10,200,150 becomes 15,15,300,225, that is
    // Rect(15,15,315,240).
    panel->ScaleBy(3, 2);
    EXPECT_EQ(panel->BoundsRect(), Rect(15, 15, 315, 240));
    EXPECT_EQ(box->BoundsRect(), Rect(15, 15, 165, 47))
        << "edges scaled: 10..110 -> 15..165, 10..31 -> 15..47";
    // Left 110, top 50, width 60 and height 20 become 165, 75, 90 and 30.
    EXPECT_EQ(label->BoundsRect(), Rect(165, 75, 255, 105));
    EXPECT_EQ(label->Font()->Size(), 15);
    // The height 30 becomes 45; the panel's inside is 300 x 225 less one bevel pixel, so the
    // filler runs from 1 to 299 across and from 224 - 45 = 179 to 224 down.
    EXPECT_EQ(filler->BoundsRect(), Rect(1, 179, 299, 224))
        << "aligned once (inside the bevel), at its scaled height";
    EXPECT_EQ(box->Font()->Size(), form->Font()->Size()) << "a font that follows its parent's is not scaled";
}

TEST_F(ControlSettingsTest, ThePressAndTheWindowsMakingShowInTheControlState) {
    TControlState duringPress;
    // The state is copied while the button is down, since both flags are gone once the click has
    // finished.
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        duringPress = box->ControlState;
    };
    TControlState duringClick;
    box->OnClick = [&](TObject*) { duringClick = box->ControlState; };
    // The click is a press followed by a release; by the time OnClick runs, csLButtonDown is
    // already cleared.
    ui.Click(box);
    EXPECT_TRUE(duringPress.Contains(csLButtonDown));
    EXPECT_TRUE(duringPress.Contains(csClicked));
    EXPECT_FALSE(duringClick.Contains(csLButtonDown));
    EXPECT_FALSE(box->ControlState.Contains(csLButtonDown));
    EXPECT_FALSE(box->ControlState.Contains(csClicked));

    struct Watcher : Box {
        using Box::Box;
        bool creatingSeen = false;

      protected:
        void CreateParams(TCreateParams& params) override {
            Box::CreateParams(params);
            // csCreating is sampled inside CreateParams, the one point where a window is being
            // made.
            creatingSeen = ControlState.Contains(csCreating);
        }
    };
    bool focusingOnEnter = false;
    box->OnEnter = [&](TObject*) { focusingOnEnter = box->ControlState.Contains(csFocusing); };
    // The form's active control is cleared first, so SetFocus moves the focus into the box and
    // OnEnter runs while csFocusing is set.
    form->SetActiveControl(nullptr);
    box->SetFocus();
    EXPECT_TRUE(focusingOnEnter);
    EXPECT_FALSE(box->ControlState.Contains(csFocusing));

    auto* watcher = new Watcher(form);
    // The form is showing, so SetParent makes the Watcher's window here and CreateParams runs
    // during this call.
    watcher->SetParent(form);
    EXPECT_TRUE(watcher->creatingSeen);
    EXPECT_FALSE(watcher->ControlState.Contains(csCreating));
}

}  // namespace
