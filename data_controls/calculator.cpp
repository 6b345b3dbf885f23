/*
 * A keypad calculator control. Its buttons and keyboard input all end in HandleCalcKey, which
 * edits the display label's text or combines it with a pending operator and left operand. The
 * display text is the only store of the number being typed, and DisplayValue parses it with the
 * locale's number format. status_ has three states: 0 means a result is shown and the next digit
 * starts a new number, 1 means a number is being typed, and 2 means an error is shown and only 'C'
 * gets through. After each key the equal button reads "=" while an operation is pending and "Ok"
 * otherwise.
 */
#include "data_controls/calculator.h"

#include <cmath>

#include "data_controls/edit_button_control.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/strings.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_functions.h"

namespace {

// These are the control characters as KeyPress delivers them for Ctrl+C, Backspace, Enter, Ctrl+V
// and Escape, and HandleCalcKey's switch picks them out by these values.
constexpr char32_t kCtrlC = 3;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kCtrlV = 22;
constexpr char32_t kEscape = 27;
// This is the longest typed entry, counted in characters of the display text, so a decimal
// separator counts too. A leading minus is allowed one more character (see AppendDigit).
constexpr std::size_t kMaxDigits = 15;

bool IsArithmetic(char32_t op) {
    return op == '*' || op == '+' || op == '-' || op == '/';
}

// Both ',' and '.' count as the decimal key whatever the locale, and so does the locale's own
// separator.
bool IsDecimalPoint(char32_t key) {
    return key == ',' || key == '.' || Utf8ToUtf32(NumberFormat().DecimalSeparator) == std::u32string(1, key);
}

// The display's text as a number; "5." while the fraction is being typed reads as 5.
bool ReadDisplay(std::string_view text, double& value) {
    std::string trimmed = Trim(text);
    // Only one trailing separator is stripped. With ',' as separator, "12," reads as 12, and a
    // text the format cannot parse makes this return false.
    if (trimmed.ends_with(NumberFormat().DecimalSeparator))
        trimmed.resize(trimmed.size() - NumberFormat().DecimalSeparator.size());
    return TryStrToFloat(trimmed, value, NumberFormat());
}

// Only ASCII letters are raised, so 'c', 'r', 's' and 'i' reach the same cases as 'C', 'R', 'S'
// and 'I'.
char32_t UpperCase(char32_t key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace

// The order matters: BuildLayout creates the panel and keys that ScaleToFont resizes, and
// AdjustSize needs the client size that ScaleToFont computes.
TCalculatorEh::TCalculatorEh(TComponent* AOwner) : TCustomControl(AOwner) {
    pixelsPerInch_ = Screen->PixelsPerInch();
    BuildLayout();
    ScaleToFont();
    AdjustSize();
}

void TCalculatorEh::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    AddBorderStyle(Params, borderStyle_);
}

// An empty rectangle is grown by the window frame of the current border style, so its height is
// the frame's top and bottom thickness together.
int TCalculatorEh::GetNonClientHeight() const {
    TCreateParams params;
    AddBorderStyle(params, borderStyle_);
    TRect rect{0, 0, 0, 0};
    AdjustWindowRectEx(rect, params.Style, false, params.ExStyle);
    return rect.Height();
}

void TCalculatorEh::AdjustSize() {
    const int frame = GetNonClientHeight();
    // The same frame amount is added to both the width and the height.
    SetBounds(Left(), Top(), clientWidth_ + frame, clientHeight_ + frame);
}

void TCalculatorEh::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    // The border bits are read only in CreateParams, so an existing window must be recreated to
    // take the new style.
    if (HandleAllocated())
        RecreateWnd();
    AdjustSize();
}

void TCalculatorEh::SetPixelsPerInch(int value) {
    // Values from 1 to 35 raise EInvalidOperation; any other value is stored as given.
    if (value >= 1 && value <= 35)
        throw EInvalidOperation("Invalid PixelsPerInch value");
    pixelsPerInch_ = value;
}

std::string TCalculatorEh::DisplayText() const {
    return textBox_->Caption();
}

double TCalculatorEh::DisplayValue() const {
    // In the error state the display text is not read, and the value is 0.
    if (status_ == 2)
        return 0;
    double value = 0;
    if (!ReadDisplay(DisplayText(), value))
        return StrToFloat(Trim(DisplayText()));  // raises the conversion error
    return value;
}

void TCalculatorEh::ShowValue(double value) {
    // An overflow shows as an error: "INF" would not read back as a number.
    if (!std::isfinite(value))
        ShowError();
    else
        textBox_->SetCaption(FloatToStr(value, NumberFormat()));
}

void TCalculatorEh::ShowError() {
    // Status 2 blocks every key but 'C' in HandleCalcKey and stops the wheel in WheelStep.
    status_ = 2;
    textBox_->SetCaption(kErrorText);
}

void TCalculatorEh::Clear() {
    status_ = 0;
    ShowValue(0);
    // '=' is not arithmetic, so the next ApplyOperator combines nothing and UpdateEqualCaption
    // shows "Ok".
    operator_ = '=';
    operand_ = 0;
}

TSpeedButtonEh* TCalculatorEh::KeyOf(char32_t key) const {
    // Finds a key by the calculator key its tag maps to; for example, '.' finds the tag-21 key.
    // Returns nullptr if none matches.
    for (TSpeedButtonEh* button : keys_)
        if (CalculatorKeyOfTag(button->Tag) == key)
            return button;
    return nullptr;
}

void TCalculatorEh::SpeedButtonClick(TObject* Sender) {
    if (auto* component = dynamic_cast<TComponent*>(Sender))
        HandleCalcKey(CalculatorKeyOfTag(component->Tag));
}

void TCalculatorEh::KeyPress(char32_t& Key) {
    // Key is handled only if it is still non-zero after the base class's handling.
    TCustomControl::KeyPress(Key);
    if (Key != 0)
        HandleCalcKey(Key);
}

void TCalculatorEh::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Delete clears like 'C'. Character keys arrive through KeyPress instead.
    if (Key == VK_DELETE)
        HandleCalcKey('C');
}

void TCalculatorEh::HandleCalcKey(char32_t Key) {
    Key = UpperCase(Key);
    // Only clearing leaves the error state.
    if (status_ == 2 && Key != 'C')
        Key = 0;
    // The decimal key is tested before the switch because the locale's separator cannot be a fixed
    // case label.
    if (IsDecimalPoint(Key)) {
        AppendDecimalSeparator();
        return;
    }
    switch (Key) {
        case kCtrlC:
            Clipboard()->SetAsText(DisplayText());
            break;
        case kBackspace:
            Backspace();
            break;
        case kEnter:
        case '%':
        case '*':
        case '+':
        case '-':
        case '/':
        case '=':
            ApplyOperator(Key);
            break;
        case kCtrlV:
            Paste();
            break;
        case kEscape:
        case 'C':
            Clear();
            break;
        case 'I':
            // Negation does not change status_, so while typing, the display is reformatted and
            // further digits are appended to the new text.
            ShowValue(-DisplayValue());
            break;
        case 'R':
            Reciprocal();
            break;
        case 'S':
            SquareRoot();
            break;
        default:
            if (Key >= '0' && Key <= '9')
                AppendDigit(Key);
    }
    // This runs after every key, clears included, so the caption follows the pending operation.
    UpdateEqualCaption();
}

// A digit, separator or backspace after a result (status 0) starts a new number from "0". While a
// number is being typed (status 1), this does nothing.
void TCalculatorEh::StartNumber() {
    if (status_ != 0)
        return;
    status_ = 1;
    textBox_->SetCaption("0");
}

void TCalculatorEh::AppendDecimalSeparator() {
    StartNumber();
    const std::string& separator = NumberFormat().DecimalSeparator;
    const std::string text = DisplayText();
    // A second separator is ignored: "3.5" stays "3.5" when the decimal key is pressed again.
    if (text.find(separator) == std::string::npos)
        textBox_->SetCaption(text + separator);
}

void TCalculatorEh::AppendDigit(char32_t digit) {
    StartNumber();
    std::string text = DisplayText();
    // A lone "0" is replaced, so typing 7 gives "7", not "07".
    if (text == "0")
        text.clear();
    const bool negative = text.find('-') != std::string::npos;
    // Example: "-12345678901234" has 15 characters, under the limit of 16 for a negative text, so
    // one more digit fits. A pasted text with an exponent never grows.
    if (text.find('E') == std::string::npos && text.size() < kMaxDigits + (negative ? 1 : 0))
        text += static_cast<char>(digit);
    textBox_->SetCaption(text);
}

void TCalculatorEh::Backspace() {
    StartNumber();
    const std::string text = DisplayText();
    const std::string shorter = text.substr(0, text.size() - 1);
    // What would stop reading as a number ("1E" of a pasted "1E5") becomes 0 too.
    double ignored = 0;
    // For example, "12" becomes "1", while "7" and "-7" both become "0".
    if (text.size() == 1 || (text.size() == 2 && text[0] == '-') || !ReadDisplay(shorter, ignored))
        textBox_->SetCaption("0");
    else
        textBox_->SetCaption(shorter);
}

void TCalculatorEh::ApplyOperator(char32_t key) {
    // Only a number typed since the last operator is combined. Pressing '+' and then '*' just
    // replaces the pending operator and rereads the display as its operand.
    if (status_ == 1) {
        status_ = 0;
        double r = DisplayValue();
        // '%' turns the typed number into a percentage before the pending operation runs. 200 + 10
        // % gives r = 200*10/100 = 20 and shows 220, while 200 * 10 % gives r = 0.1 and shows 20.
        if (key == '%') {
            if (operator_ == '*' || operator_ == '/')
                r = r / 100;
            else if (operator_ == '+' || operator_ == '-')
                r = operand_ * r / 100;
        }
        switch (operator_) {
            case '*':
                ShowValue(operand_ * r);
                break;
            case '+':
                ShowValue(operand_ + r);
                break;
            case '-':
                ShowValue(operand_ - r);
                break;
            case '/':
                if (r != 0)
                    ShowValue(operand_ / r);
                else
                    ShowError();
                break;
            // After '=', Enter, '%' or a clear, nothing is pending, and the display keeps the
            // typed number.
            default:
                break;
        }
    }
    // The key becomes the pending operator and the shown value becomes its left operand. After an
    // error, DisplayValue gives 0.
    operator_ = key;
    operand_ = DisplayValue();
}

void TCalculatorEh::Paste() {
    if (!Clipboard()->HasText())
        return;
    // A clipboard text that does not parse makes StrToFloat raise before ShowValue, so the display
    // stays as it was.
    ShowValue(StrToFloat(Trim(Clipboard()->AsText())));
}

void TCalculatorEh::Reciprocal() {
    // The error state is left alone. Otherwise the result ends any typing, so the next digit
    // starts a new number.
    if (status_ > 1)
        return;
    status_ = 0;
    const double value = DisplayValue();
    if (value == 0)
        ShowError();
    else
        ShowValue(1 / value);
}

void TCalculatorEh::SquareRoot() {
    if (status_ > 1)
        return;
    status_ = 0;
    const double value = DisplayValue();
    if (value < 0)
        ShowError();
    else
        ShowValue(std::sqrt(value));
}

void TCalculatorEh::UpdateEqualCaption() {
    // A pending '+' of 0 changes nothing, so Enter may close; any other pending operation must run.
    const bool pending = status_ == 1 && IsArithmetic(operator_) && (operator_ != '+' || operand_ != 0);
    // Example: in 5 + 3 the caption turns "=" once the 3 is typed, while 0 + 3 keeps "Ok".
    equalButton_->SetCaption(pending ? "=" : "Ok");
}

bool TCalculatorEh::WheelStep(double delta) {
    // Each wheel notch not taken by the base class adds 1 to or subtracts 1 from the shown value.
    // The event is reported as handled even in the error state, where nothing changes.
    if (status_ != 2)
        ShowValue(DisplayValue() + delta);
    return true;
}

bool TCalculatorEh::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    return TCustomControl::DoMouseWheelDown(Shift, MousePos) || WheelStep(-1);
}

bool TCalculatorEh::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    return TCustomControl::DoMouseWheelUp(Shift, MousePos) || WheelStep(1);
}
