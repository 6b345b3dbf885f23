// The calculator: key sequences, the "=" key's caption, the value handed over, the clipboard, the
// wheel, its layout, and the pop-up closing through the owner that opened it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data_controls/drop_down_owner.h"
#include "data_controls/edit_button_control.h"
#include "data_controls/popup_calculator.h"
#include "data_controls/popup_frame.h"
#include "platform/rtl/float_format.h"
#include "platform/ui/application.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/label.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_functions.h"

namespace {

// The control that opened the pop-up: remembers each close it was asked for.
class ClosingOwner : public TComponent, public IDropDownOwnerEh {
  public:
    using TComponent::TComponent;
    // Each close request is appended in order, true when the pop-up accepts its value; the tests
    // compare the whole vector, so a duplicate request shows up as an extra entry.
    void CloseDropDown(bool Accept) override { Closes.push_back(Accept); }
    std::vector<bool> Closes;
};

// One calculator, owned by a ClosingOwner so that its close requests reach that owner, is shared
// by every step of a test; the edit holds the form's focus, so a test can check the pop-up never
// takes it.
struct Calculator : ::testing::Test {
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    ClosingOwner* owner = nullptr;
    TPopupCalculatorEh* calc = nullptr;

    Calculator() {
        // With "." fixed as the decimal separator, the expected display strings can be compared
        // exactly; the destructor reloads the format, undoing this and any SetNumberFormat a test
        // makes.
        SetNumberFormat({".", ","});
        Application->CreateForm(&form);
        form->SetBounds(100, 100, 400, 300);
        edit = NewComponent<TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 21);
        owner = NewComponent<ClosingOwner>(form);
        // The owner is the ClosingOwner rather than the form, which the orphan test below sets
        // against a calculator owned by the form.
        calc = NewComponent<TPopupCalculatorEh>(owner);
        // Hidden before it is parented, so that form->Show does not display it; Drop is what shows
        // it.
        calc->SetVisible(false);
        calc->SetParent(form);
        form->Show();
        form->SetActiveControl(edit);
        ui.ProcessMessages();
    }
    // ReloadNumberFormat undoes every SetNumberFormat made by the constructor or a test.
    ~Calculator() override { ReloadNumberFormat(); }

    void Drop() {
        // Only the position is chosen; the width and height are the ones the calculator's layout
        // already gave it.
        calc->SetBounds(110, 131, calc->Width(), calc->Height());
        calc->SetVisible(true);
        // SW_SHOWNOACTIVATE shows the window without activating it, so the form and its edit keep
        // the focus as they would under a drop-down.
        ShowWindow(calc->Handle(), SW_SHOWNOACTIVATE);
        ui.ProcessMessages();
    }
    // Each character typed; '\r' is Enter, '\b' Backspace, '\x1b' Escape.
    void Type(const std::string& keys) {
        // The cast through unsigned char keeps bytes above 127 from being sign-extended into a
        // huge character code.
        for (char key : keys) calc->Perform(WM_CHAR, static_cast<unsigned char>(key), 0);
    }
    std::string Display() const { return calc->DisplayText(); }
    std::string EqualCaption() const { return calc->EqualButton()->Caption(); }
};

// Every case starts from a 'C' reset and an empty close log. It then checks the display, the "="
// caption, that EnterClosesPopup agrees with an "Ok" caption, which closes were asked for, and the
// value handed over.
TEST_F(Calculator, KeySequences) {
    struct Case {
        const char* keys;
        const char* display;
        const char* equalCaption;
        std::vector<bool> closes;
    };
    // Worked examples: "200+10%" adds 10% of 200, giving 220, while "50*10%" gives 5. A second "."
    // is ignored, so "1..5" reads 1.5. Typing stops at 15 digits. After "5I" negates, the digits
    // go on to fill "-512345678901234".
    const Case cases[] = {
        {"2+3", "3", "=", {}},
        {"2+3=", "5", "Ok", {}},
        {"2+3\r", "5", "Ok", {}},
        // A pending '+' of 0 changes nothing: Enter closes and hands over what is shown.
        {"0+5", "5", "Ok", {}},
        {"0+5\r", "5", "Ok", {true}},
        // Any other pending operation of 0 must run first.
        {"0-5", "5", "=", {}},
        {"0-5\r", "-5", "Ok", {}},
        {"0-5\r\r", "-5", "Ok", {true}},
        {"0*5=", "0", "Ok", {}},
        {"200+10%", "220", "Ok", {}},
        {"50*10%", "5", "Ok", {}},
        {"2*3*4=", "24", "Ok", {}},
        {"7/2=", "3.5", "Ok", {}},
        {"1.5+1,5=", "3", "Ok", {}},
        {"1..5", "1.5", "Ok", {}},
        {".5", "0.5", "Ok", {}},
        {"1234567890123456", "123456789012345", "Ok", {}},
        {"5I12345678901234567", "-512345678901234", "Ok", {}},
        {"12\b", "1", "Ok", {}},
        {"7I\b", "0", "Ok", {}},
        {"7\b\b", "0", "Ok", {}},
        {"007", "7", "Ok", {}},
        {"9S", "3", "Ok", {}},
        {"4R", "0.25", "Ok", {}},
        {"4I", "-4", "Ok", {}},
        {"12c", "0", "Ok", {}},
        {"12+3\x1b", "0", "Ok", {}},
        {"12+3\x1b"
         "5+1=",
         "6",
         "Ok",
         {}},
        {"12x", "12", "Ok", {}},
        // Errors, and only 'C' leaves them.
        {"1/0=", "Error", "Ok", {}},
        {"0R", "Error", "Ok", {}},
        {"4IS", "Error", "Ok", {}},
        {"1/0=5+2\x1b", "Error", "Ok", {}},
        {"1/0=C", "0", "Ok", {}},
        {"1/0=c3+4=", "7", "Ok", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The same calculator runs every case, so 'C' clears the display, the operand and the
        // pending operator before each one.
        calc->HandleCalcKey('C');
        owner->Closes.clear();
        Type(c.keys);
        EXPECT_EQ(Display(), c.display);
        EXPECT_EQ(EqualCaption(), c.equalCaption);
        EXPECT_EQ(calc->EnterClosesPopup(), std::string(c.equalCaption) == "Ok");
        EXPECT_EQ(owner->Closes, c.closes);
        Variant value = calc->FetchPopupValue();
        // An "Error" display is handed over as an error Variant. Any other display must read back,
        // via StrToFloat in the current format, as the value handed over.
        if (std::string(c.display) == "Error")
            EXPECT_TRUE(value.IsError());
        else
            EXPECT_DOUBLE_EQ(value.AsDouble(), StrToFloat(c.display));
    }
}

// Under a "," separator, both '.' and ',' add the separator. "1.5" shows "1,5", the later ',' is
// ignored as a second separator, and "1,52*2" gives 3,04; a value put in is also written with ",".
TEST_F(Calculator, CommaSeparatorTakesEveryDecimalPointKey) {
    SetNumberFormat({",", " "});
    Type("1.5");
    EXPECT_EQ(Display(), "1,5");
    Type(",2*2=");
    EXPECT_EQ(Display(), "3,04");
    EXPECT_DOUBLE_EQ(calc->FetchPopupValue().AsDouble(), 3.04);
    calc->PutPopupValue(Variant(0.25));
    EXPECT_EQ(Display(), "0,25");
}

// The decimal key shows the separator the display writes, one of several bytes too, and adds it.
TEST_F(Calculator, TheDecimalKeyShowsTheDisplaysSeparator) {
    // The second and third formats use multi-byte separators (U+202F, U+066B). A fresh calculator
    // is made after each SetNumberFormat, so its '.' key is built under that format.
    for (const TNumberFormat& format :
         {TNumberFormat{".", ","}, TNumberFormat{",", "\u202F"}, TNumberFormat{"\u066B", "\u066C"}}) {
        SetNumberFormat(format);
        auto* shown = NewComponent<TPopupCalculatorEh>(owner);
        TSpeedButtonEh* key = shown->KeyOf('.');
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->Caption(), format.DecimalSeparator);
        shown->Perform(WM_CHAR, '2', 0);
        // The key is clicked rather than typed, so the decimal key's own handler adds the
        // separator.
        key->Click();
        shown->Perform(WM_CHAR, '5', 0);
        EXPECT_EQ(shown->DisplayText(), "2" + format.DecimalSeparator + "5");
        // The display holds the multi-byte separator yet still reads back as 2.5.
        EXPECT_DOUBLE_EQ(shown->FetchPopupValue().AsDouble(), 2.5) << format.DecimalSeparator;
    }
}

TEST_F(Calculator, CopyAndPasteThroughTheClipboard) {
    Type("12.5");
    // Character code 3 is what Ctrl+C sends, and 22 (0x16) is what Ctrl+V sends.
    calc->HandleCalcKey(3);  // Ctrl+C
    EXPECT_EQ(Clipboard()->AsText(), "12.5");
    // The pasted text is trimmed of its blanks and newline, and the result is a number that later
    // keys build on: 42.25 + 1 gives 43.25.
    Clipboard()->SetAsText("  42.25\n");
    calc->HandleCalcKey(22);  // Ctrl+V
    EXPECT_EQ(Display(), "42.25");
    Type("+1=");
    EXPECT_EQ(Display(), "43.25");

    // Text that is not a number throws EConvertError and leaves the display as it was; an empty
    // clipboard changes nothing.
    Clipboard()->SetAsText("abc");
    EXPECT_THROW(calc->HandleCalcKey(22), EConvertError);
    EXPECT_EQ(Display(), "43.25");
    Clipboard()->Clear();
    calc->HandleCalcKey(22);
    EXPECT_EQ(Display(), "43.25");
}

TEST_F(Calculator, DisplayAlwaysReadsAsANumberOrAnError) {
    // An overflow is an error, not "INF" that no later key could read.
    Clipboard()->SetAsText("1E300");
    // Each "\x16" pastes 1E300, and 1E300 * 1E300 = 1E600 is beyond a double, so the display shows
    // Error instead of an infinity.
    Type("1\x16*1\x16=");
    EXPECT_EQ(Display(), "Error");
    EXPECT_TRUE(calc->FetchPopupValue().IsError());
    Type("C");
    // Backspace through a pasted exponent.
    Clipboard()->SetAsText("-1E-5");
    // Backspace after pasting "-1E-5" goes back to 0 rather than removing a single character of
    // the exponent.
    Type("1\x16\b");
    EXPECT_EQ(Display(), "0");
    // Backspace on "1.5" leaves "1.", which is still a number: "1." + 1 gives 2.
    Type("1.5\b");
    EXPECT_EQ(Display(), "1.");
    Type("+1=");
    EXPECT_EQ(Display(), "2");
}

TEST_F(Calculator, PutValueClearsAndWheelSteps) {
    Type("2+");
    // Putting a value drops the pending "2+": the operator becomes '=' and the caption becomes
    // "Ok".
    calc->PutPopupValue(Variant(7.5));
    EXPECT_EQ(Display(), "7.5");
    EXPECT_EQ(calc->Operator(), U'=');
    EXPECT_EQ(EqualCaption(), "Ok");
    // The wheel delta sits in the high word of wParam, and -WHEEL_DELTA goes through uint32 so
    // that its bits shift in unchanged. Each notch steps the value by 1: 7.5 down to 6.5, then two
    // notches up to 8.5.
    calc->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint32_t>(-WHEEL_DELTA) << 16), 0);
    EXPECT_EQ(Display(), "6.5");
    calc->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, 0);
    calc->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, 0);
    EXPECT_EQ(Display(), "8.5");
    // A null value shows as 0.
    calc->PutPopupValue(Variant::Null());
    EXPECT_EQ(Display(), "0");
    Type("1/0=");
    // While the display shows Error, the wheel leaves it as it is.
    calc->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, 0);
    EXPECT_EQ(Display(), "Error");
}

TEST_F(Calculator, DeleteKeyClears) {
    Type("12+3");
    WORD key = VK_DELETE;
    // VK_DELETE arrives as a key-down rather than a character, and it clears both the display and
    // the stored operand.
    calc->Perform(WM_KEYDOWN, key, 0);
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(calc->Operand(), 0);
}

TEST_F(Calculator, LayoutKeysAndFlatness) {
    Drop();
    // The keys are counted through Keys(), and Keys()[11] is the "Cancel" key. The 4 extra pixels
    // in each dimension are the 3-D border, 2 pixels on each side.
    EXPECT_EQ(calc->Keys().size(), 23u);
    // Headless, the layout's font has the height it was laid out for: no scaling.
    EXPECT_EQ(calc->LayoutClientWidth(), 184);
    EXPECT_EQ(calc->LayoutClientHeight(), 127);
    EXPECT_EQ(calc->Width(), 184 + 4);
    EXPECT_EQ(calc->Height(), 127 + 4);
    EXPECT_EQ(calc->ClientWidth(), 184);
    const TSpeedButtonEh* clear = calc->KeyOf('C');
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->Caption(), "C");
    // Bounds takes left, top, width and height. "C" spans y 29 to 75 and "Cancel" spans y 52 to
    // 75, so the lower half of "C" covers "Cancel". Both "C" and "=" end at x 178.
    EXPECT_EQ(clear->BoundsRect(), Bounds(151, 29, 27, 46));
    EXPECT_EQ(calc->EqualButton()->BoundsRect(), Bounds(122, 101, 56, 22));
    // The "Cancel" key lies under the tall "C" key, which takes the clicks there.
    Type("12");
    // The point (160, 60) lies inside both keys; "12" turning to 0 shows that "C" took the click.
    ui.ClickAt(calc, {160, 60});
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(calc->Keys()[11]->Caption(), "Cancel");
    EXPECT_EQ(calc->Keys()[11]->BoundsRect(), Bounds(151, 52, 27, 23));
    // The flat "C" key lets what lies under it show: the hidden key's caption must not.
    auto& drawn = ui.System().TextLog().Drawn;
    drawn.clear();
    calc->Repaint();
    const auto painted = [&](const char* text) {
        return std::ranges::any_of(drawn, [&](const auto& d) { return d.Text == text; });
    };
    EXPECT_TRUE(painted("C"));
    EXPECT_FALSE(painted("Cancel"));
    EXPECT_EQ(calc->KeyOf('7')->Font()->Color(), clBlue);
    EXPECT_EQ(calc->KeyOf('/')->Font()->Color(), clRed);
    EXPECT_EQ(calc->TextBox()->Caption(), "0");
    // Tags map to key codes; tag 18 gives 8, the Backspace code that Type sends as '\b'.
    EXPECT_EQ(CalculatorKeyOfTag(0), 0u);
    EXPECT_EQ(CalculatorKeyOfTag(12), U'A');
    EXPECT_EQ(CalculatorKeyOfTag(18), 8u);

    EXPECT_TRUE(calc->GetFlatKeys());
    // Turning flat keys off applies to every one of the 23 keys.
    calc->SetFlatKeys(false);
    for (TSpeedButtonEh* key : calc->Keys()) EXPECT_FALSE(key->Flat());

    // Without the 3-D look the border width is 0, and WS_BORDER adds 1 pixel on each side, giving
    // 184 + 2.
    calc->SetCtl3D(false);
    EXPECT_EQ(calc->BorderWidth(), 0);
    EXPECT_EQ(calc->Width(), 184 + 2);  // WS_BORDER
}

TEST_F(Calculator, ClickedKeysCalculateAndOkClosesWithoutTakingTheFocus) {
    Drop();
    const int activations = ui.System().Activations();
    // Clicking the "=" button the first time evaluates 2+3 and turns the caption to "Ok" without
    // closing; the second click asks the owner to close and accept.
    for (char32_t key : {U'2', U'+', U'3'}) ui.Click(calc->KeyOf(key));
    EXPECT_EQ(Display(), "3");
    ui.Click(calc->EqualButton());
    EXPECT_EQ(Display(), "5");
    EXPECT_TRUE(owner->Closes.empty());
    ui.Click(calc->EqualButton());
    EXPECT_EQ(owner->Closes, std::vector<bool>{true});
    EXPECT_EQ(calc->FetchPopupValue().AsDouble(), 5);
    // The edit stays the active control and the activation count does not move, because
    // WM_MOUSEACTIVATE answers MA_NOACTIVATE.
    EXPECT_EQ(form->ActiveControl(), edit);
    EXPECT_EQ(ui.System().Activations(), activations);
    EXPECT_EQ(calc->Perform(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(Calculator, EscapeAndTheCloseUpRequestCloseWithoutAccepting) {
    Drop();
    Type("12+");
    WORD escape = VK_ESCAPE;
    // Three routes each ask to close without accepting: an Escape key-down, Escape offered through
    // CM_WANTSPECIALKEY, and a posted WM_CLOSEUP_REQUEST_EH, which is handled only once
    // ProcessMessages runs.
    EXPECT_EQ(calc->Perform(WM_KEYDOWN, escape, 0), 1);
    EXPECT_EQ(calc->Perform(CM_WANTSPECIALKEY, escape, 0), 1);
    PostMessage(calc->Handle(), WM_CLOSEUP_REQUEST_EH, 0, 0);
    ui.ProcessMessages();
    EXPECT_EQ(owner->Closes, (std::vector<bool>{false, false, false}));
    // Enter is wanted and left to the typed character that follows.
    EXPECT_EQ(calc->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(owner->Closes.size(), 3u);
}

TEST_F(Calculator, OwnerThatOpensNoDropDownsIsNeverAskedToClose) {
    // Owned by the form, this calculator has no drop-down owner. Enter, Escape, the close-up
    // request and "=" all leave "5" in place, and the fixture's owner is never asked to close.
    auto* orphan = NewComponent<TPopupCalculatorEh>(form);
    orphan->SetParent(form);
    orphan->HandleCalcKey('5');
    orphan->HandleCalcKey('\r');
    WORD escape = VK_ESCAPE;
    orphan->Perform(WM_KEYDOWN, escape, 0);
    orphan->Perform(WM_CLOSEUP_REQUEST_EH, 0, 0);
    orphan->HandleCalcKey('=');
    EXPECT_EQ(orphan->DisplayText(), "5");
    EXPECT_TRUE(owner->Closes.empty());
}

TEST(CalculatorEh, RefusesTinyPixelsPerInch) {
    platform::ui::HeadlessSession ui;
    // No fixture or form is used here; a parentless calculator starts at 96 pixels per inch.
    auto calc = std::make_unique<TCalculatorEh>(nullptr);
    EXPECT_EQ(calc->PixelsPerInch(), 96);
    // Both 35 and 1 are refused with EInvalidOperation, while 120 is accepted.
    EXPECT_THROW(calc->SetPixelsPerInch(35), EInvalidOperation);
    EXPECT_THROW(calc->SetPixelsPerInch(1), EInvalidOperation);
    calc->SetPixelsPerInch(120);
    EXPECT_EQ(calc->PixelsPerInch(), 120);
    calc->SetBorderStyle(bsSingle);
    EXPECT_EQ(calc->Width(), 184 + 4);  // the client edge of the 3-D look
}

}  // namespace
