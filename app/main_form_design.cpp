// The window as designed: every control with its place, look and events.
#include "app/main_form.h"

namespace {

// Creates a label owned by owner but drawn inside parent, in Verdana of the given size and colour.
// The four fields of bounds hold left, top, width and height, not a right and bottom corner.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, const char* caption, TRect bounds, int fontSize,
                 TColor color) {
    auto* label = NewComponent<TLabel>(owner);
    label->SetParent(parent);
    label->SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);  // left, top, width, height
    label->Font()->SetName("Verdana");
    label->Font()->SetSize(fontSize);
    label->Font()->SetColor(color);
    label->SetCaption(caption);
    return label;
}

// The same label with a transparent background, so the panel or picture beneath shows through. Its
// name is its first caption.
TLabel* NewValueLabel(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, int fontSize,
                      TColor color) {
    TLabel* label = NewLabel(owner, parent, name, bounds, fontSize, color);
    label->SetTransparent(true);
    return label;
}

// A value of the result panel: it reaches to the value area's right edge, as the ticket line does,
// and a value longer than that (a long double-barrelled name) ends in an ellipsis there instead of
// running off the screen.
TLabel* NewResultLabel(TComponent* owner, TWinControl* parent, const char* name, int top, int fontSize,
                       TColor color) {
    // Left 16 plus width 585 ends at 601, where lbTicket's area ends inside the 607-wide pnData.
    constexpr int kLeft = 16, kWidth = 585;
    TLabel* label = NewValueLabel(owner, parent, name, {kLeft, top, kWidth, 25}, fontSize, color);
    label->SetEllipsisPosition(epEndEllipsis);
    // The bounds are set again to keep the label's present height but put the width back to 585,
    // so the ellipsis has a fixed edge to cut at.
    label->SetBounds(kLeft, top, kWidth, label->Height());
    label->SetAnchors({akLeft, akTop, akRight});
    return label;
}

// A flat, captionless 41 by 38 button for the hidden taps at the window's corners and edges.
TSpeedButton* NewTapButton(TComponent* owner, TWinControl* parent, int left, int top) {
    auto* button = NewComponent<TSpeedButton>(owner);
    button->SetParent(parent);
    button->SetBounds(left, top, 41, 38);
    button->SetFlat(true);
    return button;
}

// Each timer starts disabled, so none fires before something enables it.
TTimer* NewTimer(TComponent* owner, unsigned interval) {
    auto* timer = NewComponent<TTimer>(owner);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
}

}  // namespace

// Builds every control for a client area of 807 by 613 and binds each event to its member handler.
void TMainForm::CreateControls() {
    SetBorderStyle(bsNone);
    SetCaption("Сканер штрихкода на талоне пациента");
    SetClientWidth(807);
    SetClientHeight(613);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);

    Image1 = NewComponent<TImage>(this);
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 807, 613);
    Image1->SetAlign(alClient);
    Image1->SetStretch(true);
    Image1->SetTransparent(true);
    // The built-in background, which LoadSplash may replace with the splash setting's picture.
    Image1->Picture()->LoadFromResourceName("background");

    lbConnect = NewValueLabel(this, this, "", {32, 16, 7, 25}, 16, clMaroon);

    btExit1 = NewTapButton(this, this, 0, 575);
    btExit2 = NewTapButton(this, this, 766, 575);
    btExit3 = NewTapButton(this, this, 765, 253);
    btDebug = NewTapButton(this, this, 0, 253);

    lbCount = NewValueLabel(this, this, "lbCount", {688, 504, 74, 23}, 14, clSilver);

    // This is the hidden scan box. Tab order 0 gives it the focus first, and with AutoSelect off
    // its text is not selected when it gets the focus.
    edTicket = NewComponent<TEdit>(this);
    edTicket->SetParent(this);
    edTicket->SetBounds(4, 0, 33, 21);
    edTicket->Font()->SetName("MS Sans Serif");
    edTicket->Font()->SetSize(8);
    edTicket->Font()->SetColor(clMaroon);
    edTicket->AutoSelect = false;
    edTicket->SetTabOrder(0);
    edTicket->SetText("0");
    edTicket->SetVisible(false);

    pnInfo = NewComponent<TPanel>(this);
    pnInfo->SetParent(this);
    pnInfo->SetBounds(16, 0, 792, 265);
    pnInfo->SetColor(clSilver);
    pnInfo->SetTabOrder(1);

    // The three arrays run in step: entry i gives one title's caption, width and member. Each
    // title sits at top 24 + 32 × i, giving 24, 56, 88, 120 and 152, the tops of lbTicket and of
    // the four value labels beside them.
    const char* titles[] = {"Талон №", "Время приема", "Кабинет", "Специалист", "Врач"};
    const int titleWidths[] = {97, 155, 90, 128, 53};
    TLabel** titleLabels[] = {&lbTitle1, &lbTitle2, &lbTitle3, &lbTitle4, &lbTitle5};
    for (int i = 0; i < 5; ++i)
        *titleLabels[i] =
            NewLabel(this, pnInfo, titles[i], {16, 24 + 32 * i, titleWidths[i], 25}, 16, clNavy);

    btReturn = NewComponent<TSpeedButton>(this);
    btReturn->SetParent(pnInfo);
    btReturn->SetBounds(16, 200, 153, 30);
    btReturn->SetCaption("OK");
    btReturn->Font()->SetName("MS Sans Serif");
    btReturn->Font()->SetSize(10);

    // Aligned right in pnInfo: left 184 plus width 607 is 791, which leaves 184 pixels on the left
    // for the titles and btReturn.
    pnData = NewComponent<TPanel>(this);
    pnData->SetParent(pnInfo);
    pnData->SetBounds(184, 1, 607, 263);
    pnData->SetAlign(alRight);
    pnData->SetBevelOuter(bvLowered);
    pnData->SetColor(clCream);

    lbTicket = NewValueLabel(this, pnData, "lbTicket", {16, 24, 585, 153}, 16, clMaroon);
    // With AutoSize off, the label keeps the 585 by 153 box set again below and wraps a long
    // ticket text inside it. Its four anchors let it grow with pnData.
    lbTicket->SetAutoSize(false);
    lbTicket->SetWordWrap(true);
    lbTicket->SetBounds(16, 24, 585, 153);  // its fixed size, after the caption sized it
    lbTicket->SetAnchors({akLeft, akTop, akRight, akBottom});
    lbVisitDateTime = NewResultLabel(this, pnData, "lbVisitDateTime", 56, 16, clBlack);
    lbRoom = NewResultLabel(this, pnData, "lbRoom", 88, 16, clBlack);
    lbSpec = NewResultLabel(this, pnData, "lbSpec", 120, 16, clBlack);
    lbFactDoctor = NewResultLabel(this, pnData, "lbFactDoctor", 152, 16, clBlack);
    lbMessage = NewResultLabel(this, pnData, "lbMessage", 192, 16, clGreen);
    lbNote = NewResultLabel(this, pnData, "lbNote", 220, 14, clPurple);

    edClear = NewComponent<TEdit>(this);
    edClear->SetParent(pnInfo);
    edClear->SetBounds(0, 0, 17, 21);
    edClear->SetTabOrder(1);
    edClear->SetText("0");
    edClear->SetVisible(false);

    // The intervals are 500 ms, 1 s and 10 s. ApplySettings later replaces ReturnTimer's interval
    // with the one from the messageTimeout setting.
    MainTimer = NewTimer(this, 500);
    InfoTimer = NewTimer(this, 1000);
    ReturnTimer = NewTimer(this, 10000);

    // Every handler captures this; the form owns the controls and timers that call them.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    MainTimer->OnTimer = [this](TObject* s) { MainTimerTimer(s); };
    InfoTimer->OnTimer = [this](TObject* s) { InfoTimerTimer(s); };
    ReturnTimer->OnTimer = [this](TObject* s) { ReturnTimerTimer(s); };
    btExit1->OnClick = [this](TObject* s) { btExit1Click(s); };
    btExit2->OnClick = [this](TObject* s) { btExit2Click(s); };
    btExit3->OnClick = [this](TObject* s) { btExit3Click(s); };
    btDebug->OnClick = [this](TObject* s) { btDebugClick(s); };
    btReturn->OnClick = [this](TObject* s) { btReturnClick(s); };
    edTicket->OnChange = [this](TObject* s) { edTicketChange(s); };
    edTicket->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) {
        edTicketKeyDown(s, key, shift);
    };
    edTicket->OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) { edTicketKeyUp(s, key, shift); };
}
