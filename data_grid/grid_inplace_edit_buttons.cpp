// The grid editor's buttons: the row of the main and the column's extra buttons, what their presses
// and clicks do, the up-down step and the extra buttons' shortcuts.
#include <algorithm>
#include <cmath>

#include "data_controls/edit_button_menu.h"
#include "data_controls/edit_button_metrics.h"
#include "data_grid/column.h"
#include "data_grid/column_cell.h"
#include "data_grid/grid_inplace_edit.h"
#include "platform/ui/colors.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/pen.h"
#include "platform/ui/shape.h"
#include "platform/ui/system_metrics.h"

namespace {

// Returns nullptr when the sender is not an edit button control.
TEditButtonControlEh* ButtonControlOf(TObject* Sender) {
    return dynamic_cast<TEditButtonControlEh*>(Sender);
}

}  // namespace

// The row gets its controls through this virtual, so a derived editor can supply its own control
// type.
TEditButtonControlEh* TDBGridInplaceEdit::NewEditButtonControl() {
    return NewEditButtonControlFor(*this);
}

void TDBGridInplaceEdit::BoundsChanged() {
    // A menu marker left from a button of the last cell must not swallow a press in this one.
    if (HandleAllocated()) {
        TMsg msg;
        // Every pending marker for this window is drained before the new layout.
        while (PeekMessage(msg, Handle(), CM_IGNOREEDITDOWNEH, CM_IGNOREEDITDOWNEH, PM_REMOVE)) {
        }
    }
    // Each move or resize lays the buttons out and activates them before the text rectangle is
    // computed, so the rectangle is taken from the buttons as just placed.
    LayoutEditButtons();
    ActivateEditButtons();
    TRect rect = ComputeTextRect();
    // EM_SETRECTNP sets the formatting rectangle without redrawing, and EM_SCROLLCARET then brings
    // the caret into view in it.
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    Perform(EM_SCROLLCARET);
}

// The row grows and shrinks at the back, so entry 0 stays the main button. A surplus entry is
// hidden and freed, and a new entry gets a control plus a separator shape parented to the editor.
// For example, going from 4 entries to 2 frees entries 3 and 2.
void TDBGridInplaceEdit::FitButtonControlCount(int Wanted) {
    while (static_cast<int>(buttonControls_.size()) > Wanted) {
        const TEditButtonControlLineRec surplus = buttonControls_.back();
        buttonControls_.pop_back();
        if (surplus.EditButtonControl != nullptr)
            surplus.EditButtonControl->SetVisible(false);
        if (surplus.ButtonLine != nullptr)
            surplus.ButtonLine->SetVisible(false);
        Free(surplus.EditButtonControl);
        Free(surplus.ButtonLine);
    }
    while (static_cast<int>(buttonControls_.size()) < Wanted) {
        TEditButtonControlLineRec line;
        line.EditButtonControl = NewEditButtonControl();
        line.ButtonLine = NewComponent<TShape>(this);
        line.ButtonLine->SetParent(this);
        buttonControls_.push_back(line);
    }
}

void TDBGridInplaceEdit::SetButtonControlHooks(TEditButtonControlEh& Control) {
    // The hooks are reassigned on each layout, which replaces the earlier handlers rather than
    // adding to them.
    Control.OnDown = [this](TObject* Sender, bool Top, bool& AutoRepeat, bool& Handled) {
        EditButtonPressed(Sender, Top, AutoRepeat, Handled);
    };
    Control.OnClick = [this](TObject* Sender) { EditButtonClicked(Sender); };
    Control.OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        EditButtonDragged(Sender, Shift, X, Y);
    };
    Control.OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        EditButtonMouseReleased(Sender, Button, Shift, X, Y);
    };
}

int TDBGridInplaceEdit::DefaultButtonWidth() const {
    IGridInplaceEditHostEh* grid = OwnerGrid();
    // A flat grid uses the flat button metric; otherwise the width of a system vertical scroll
    // bar.
    return grid != nullptr && grid->Flat() ? ComputeFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
}

// A button stands shorter than the editor only when the editor is taller than one and a half of its
// width (rounded half to even); otherwise it fills the editor's height.
int TDBGridInplaceEdit::ButtonHeightCandidate(int Width, bool Main) const {
    // For example, width 17 gives 25.5, which rounds to 26, and width 15 gives 22.5, which rounds
    // to 22. With width 17 a client height of 26 keeps the full height, while 27 takes the shorter
    // candidate.
    const int threshold = static_cast<int>(std::nearbyint(Width * 3.0 / 2.0));
    if (ClientHeight() <= threshold)
        return ClientHeight();
    IGridInplaceEditHostEh* grid = OwnerGrid();
    // The main button's height comes from the metric for its width; an extra button is made
    // square.
    return Main ? EditButtonHeightForWidth(Width, grid != nullptr && grid->Flat()) : Width;
}

void TDBGridInplaceEdit::LayoutEditButtons() {
    TColumnEh* column = CurrentColumn();
    TEditButtonsEh* extras = column != nullptr ? column->EditButtons() : nullptr;
    const int extraCount = extras != nullptr ? extras->Count() : 0;
    // The row holds one entry more than the column's extra buttons, for the main button.
    FitButtonControlCount(extraCount + 1);
    IGridInplaceEditHostEh* grid = OwnerGrid();
    const bool flat = grid != nullptr && grid->Flat();
    int height = ClientHeight();
    // Each visible button may lower the shared height, so the row takes the smallest candidate.
    // Hidden buttons return width 0 and are skipped. Placement waits until every width is known.
    for (int i = 0; i <= extraCount; ++i) {
        TEditButtonControlEh& control = *buttonControls_[i].EditButtonControl;
        const int width =
            i == 0 ? SetUpMainButton(control) : SetUpExtraButton(control, *extras->GetButton(i - 1));
        control.SetFlat(flat);
        // Only the width is set now; the left edge and the height come from PlaceButtonControls.
        control.SetBounds(control.Left(), 0, width, control.Height());
        if (control.Visible())
            height = std::min(height, ButtonHeightCandidate(width, i == 0));
        TShape& separator = *buttonControls_[i].ButtonLine;
        // A separator shows only on a flat grid and beside a visible button, one pixel wide.
        // Otherwise its width of 0 keeps it out of the row's total.
        const bool line = flat && control.Visible();
        separator.SetVisible(line);
        separator.SetBounds(separator.Left(), 0, line ? 1 : 0, separator.Height());
        // The index tells the buttons apart when a menu's closing marker comes back.
        control.Tag = i;
        separator.Tag = i;
        SetButtonControlHooks(control);
    }
    PlaceButtonControls(height);
}

// The main button shows the style's own face; its width, 0 while hidden.
int TDBGridInplaceEdit::SetUpMainButton(TEditButtonControlEh& Control) {
    Control.SetVisible(activeEditStyle_ != esSimpleEh);
    Control.SetStyle(MainButtonStyle(activeEditStyle_));
    Control.SetGlyph(TBitmap());
    Control.Hint.clear();
    // A hidden main button adds nothing to the row's width.
    return Control.Visible() ? DefaultButtonWidth() : 0;
}

// An extra button takes the column's settings; its width, 0 while hidden.
int TDBGridInplaceEdit::SetUpExtraButton(TEditButtonControlEh& Control, const TEditButtonEh& Button) {
    Control.SetVisible(Button.Visible());
    Control.SetStyle(Button.Style());
    if (Button.Glyph() != nullptr)
        Control.SetGlyph(*Button.Glyph());
    else
        Control.SetGlyph(TBitmap());
    Control.SetNumGlyphs(Button.NumGlyphs());
    Control.Hint = Button.Hint();
    if (!Button.Visible())
        return 0;
    // A column width of 0 or less means the default width. For example, a visible extra button of
    // width 0 on a flat grid gets ComputeFlatButtonWidth().
    return Button.Width() > 0 ? Button.Width() : DefaultButtonWidth();
}

// Left to right: each button's separator, then the button, the row ending at the right edge;
// right-to-left the row is mirrored against the left edge.
void TDBGridInplaceEdit::PlaceButtonControls(int Height) {
    // Example: client width 200, separator 1 plus main 17, separator 1 plus extra 20, total 39.
    // Left to right, placement starts at 161: the separator at 161, main at 162, the separator at
    // 179, the extra button at 180. Right to left, the extra button sits at 0, its separator at
    // 20, main at 21 and the first separator at 38.
    int total = 0;
    for (const auto& line : buttonControls_)
        total += line.ButtonLine->Width() + line.EditButtonControl->Width();
    const bool rtl = UseRightToLeftAlignment();
    const int start = ClientWidth() - total;
    int offset = 0;
    auto place = [&](TControl& control) {
        const int width = control.Width();
        const int left = rtl ? total - offset - width : start + offset;
        control.SetBounds(left, 0, width, Height);
        offset += width;
    };
    for (const auto& line : buttonControls_) {
        place(*line.ButtonLine);
        place(*line.EditButtonControl);
    }
    // buttonAreaWidth_ now holds the placed row's full width, separators included.
    buttonAreaWidth_ = total;
}

// Every button is enabled and active again, and every separator is drawn in the button face
// colour.
void TDBGridInplaceEdit::ActivateEditButtons() {
    for (const auto& line : buttonControls_) {
        line.EditButtonControl->SetEnabled(true);
        line.EditButtonControl->SetActive(true);
        line.ButtonLine->Pen()->SetColor(clBtnFace);
        line.ButtonLine->Brush()->SetColor(clBtnFace);
    }
}

bool TDBGridInplaceEdit::IsMainButton(const TObject* Sender) const {
    // Entry 0 is always the main button; an empty row has none.
    return !buttonControls_.empty() && Sender == buttonControls_.front().EditButtonControl;
}

void TDBGridInplaceEdit::EditButtonPressed(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
    // StartButtonPress decides whether the press goes on at all.
    TEditButtonControlEh* control = StartButtonPress(*this, Sender, Handled);
    if (control == nullptr)
        return;
    TColumnEh* column = CurrentColumn();
    // The column's OnEditButtonDown gets the main button's press first. The step or drop-down runs
    // only if the handler leaves it unhandled.
    if (IsMainButton(Sender)) {
        if (column != nullptr && column->OnEditButtonDown)
            column->OnEditButtonDown(Sender, TopButton, AutoRepeat, Handled);
        if (!Handled)
            MainButtonPressed(!TopButton);
        return;
    }
    // Any other control is an extra button, and its Tag is one past its index in the column's
    // list.
    ExtraButtonPressed(control->Tag - 1, *control, TopButton, AutoRepeat, Handled);
}

void TDBGridInplaceEdit::ExtraButtonPressed(int Index, TEditButtonControlEh& Control, bool TopButton,
                                            bool& AutoRepeat, bool& Handled) {
    TColumnEh* column = CurrentColumn();
    TEditButtonsEh* extras = column != nullptr ? column->EditButtons() : nullptr;
    // The index is checked against the column's current list; an index out of range does nothing.
    if (extras == nullptr || Index < 0 || Index >= extras->Count())
        return;
    TEditButtonEh& button = *extras->GetButton(Index);
    if (button.OnDown)
        button.OnDown(&Control, TopButton, AutoRepeat, Handled);
    // The button's OnDown runs first. Its dropdown menu opens only when OnDown left the press
    // unhandled.
    if (Handled || button.DropdownMenu() == nullptr)
        return;
    ShowEditButtonMenu(*button.DropdownMenu(), *this, Control);
}

void TDBGridInplaceEdit::MainButtonPressed(bool BottomHalf) {
    if (activeEditStyle_ == esUpDownEh) {
        StepByUpDown(BottomHalf);
        return;
    }
    // A list that is already shown is left as it is. Otherwise the drop-down opens and
    // keepOpenOnClick_ spares it from the click that follows this press.
    if (listShown_)
        return;
    OpenDropDown();
    keepOpenOnClick_ = true;
}

void TDBGridInplaceEdit::EditButtonClicked(TObject* Sender) {
    TEditButtonControlEh* control = ButtonControlOf(Sender);
    TColumnEh* column = CurrentColumn();
    IGridInplaceEditHostEh* grid = OwnerGrid();
    const bool main = IsMainButton(Sender);
    bool handled = false;
    if (main) {
        // The grid's ClickEditButton runs for the ellipsis and drop-down styles, before the
        // column's handler.
        if (grid != nullptr && (activeEditStyle_ == esEllipsisEh || activeEditStyle_ == esDropDownEh))
            grid->ClickEditButton();
        if (column != nullptr && column->OnEditButtonClick)
            column->OnEditButtonClick(Sender, handled);
    } else if (control != nullptr && column != nullptr) {
        TEditButtonsEh* extras = column->EditButtons();
        const int index = control->Tag - 1;
        if (extras != nullptr && index >= 0 && index < extras->Count() && extras->GetButton(index)->OnClick)
            extras->GetButton(index)->OnClick(Sender, handled);
    }
    // An unhandled main-button click closes a shown list unless this same press opened it. The
    // flag is then reset, so only one click is ever spared.
    if (!handled && main && listShown_ && !keepOpenOnClick_)
        CloseDropDown(false);
    keepOpenOnClick_ = false;
}

void TDBGridInplaceEdit::EditButtonMouseReleased(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                                 int X, int Y) {
    (void)Button;
    (void)Shift;
    const auto* control = dynamic_cast<TControl*>(Sender);
    // A release outside the button clears keepOpenOnClick_, so the following click does not keep
    // the list open.
    if (control != nullptr && !control->ClientRect().Contains({X, Y}))
        keepOpenOnClick_ = false;
}

// A press on the main button dragged into the open list chooses there, as a press in the list would.
void TDBGridInplaceEdit::EditButtonDragged(TObject* Sender, TShiftState Shift, int X, int Y) {
    (void)Shift;
    auto* button = dynamic_cast<TControl*>(Sender);
    // Acts only while the main button holds the mouse capture over a shown drop-down.
    if (button == nullptr || !IsMainButton(Sender) || !listShown_ || activeDropDown_ == nullptr ||
        GetCaptureControl() != button)
        return;
    TPoint listPoint;
    if (!ButtonHoldsPointInList(*button, X, Y, listPoint))
        return;
    // WM_CANCELMODE ends the button's press and capture. The list then gets a left-button press at
    // the same point, in its own coordinates.
    button->Perform(WM_CANCELMODE);
    activeDropDown_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(listPoint.X, listPoint.Y));
}

bool TDBGridInplaceEdit::ButtonHoldsPointInList(TControl& Button, int X, int Y, TPoint& ListPoint) {
    // The point goes through screen coordinates into the list's. The data list counts only its
    // data-row area; other lists use their whole client area.
    ListPoint = activeDropDown_->ScreenToClient(Button.ClientToScreen({X, Y}));
    const TRect area = dataList_ != nullptr && activeDropDown_ == dataListWindow_
                           ? dataList_->DataRowsRect()
                           : activeDropDown_->ClientRect();
    return area.Contains(ListPoint);
}

void TDBGridInplaceEdit::StepByUpDown(bool BottomHalf) {
    TColumnEh* column = CurrentColumn();
    IGridInplaceEditHostEh* grid = OwnerGrid();
    // The column must allow an edit; otherwise nothing is written or stepped.
    if (column == nullptr || grid == nullptr || !column->IsEditable(true))
        return;
    // The grid's edit text follows every change of the editor's, so a typed text not yet in the
    // field shows only as the user's modification: written first, the step goes from it.
    if (Text() != grid->EditText() || Modified()) {
        // PostEditText writes the shown text, so the step starts from it.
        grid->SetCurrentCellEditText(Text());
        grid->PostEditText();
    }
    // A list's top half goes to the previous item, a number's adds the increment.
    double delta = BottomHalf ? -column->Increment() : column->Increment();
    // Any cell kind other than plain flips the sign. For example, an increment of 1 with the top
    // half gives +1 on a plain number, but -1 on a list, which moves to the previous item.
    if (column->CellKind() != ckPlainEh)
        delta = -delta;
    column->StepValue(delta);
}

bool TDBGridInplaceEdit::EditButtonByShortCut(TShortCut ShortCut) {
    TColumnEh* column = CurrentColumn();
    TEditButtonsEh* extras = column != nullptr ? column->EditButtons() : nullptr;
    // A shortcut of 0 never matches.
    if (extras == nullptr || ShortCut == 0)
        return false;
    // Extra button i sits at row entry i+1, so the loop stops at the shorter of the two lists.
    for (int i = 0; i < extras->Count() && i + 1 < static_cast<int>(buttonControls_.size()); ++i) {
        if (extras->GetButton(i)->ShortCut() != ShortCut)
            continue;
        TEditButtonControlEh& control = *buttonControls_[i + 1].EditButtonControl;
        bool autoRepeat = false;
        // The first match gets a down event and then a click; any later buttons with the same
        // shortcut are not reached.
        control.FireOnDown(true, autoRepeat);
        control.Click();
        return true;
    }
    return false;
}
