// The grid's side of in-place editing: when the editor shows, where, with which text, and where its
// text goes back to.
#include "platform/rtl/scope_exit.h"
#include "platform/ui/grid.h"
#include "platform/ui/inplace_edit.h"

// Keeps the grid's in-place editor tied to the current cell and decides when it shows. ShowEditor
// and HideEditor set editorMode_; UpdateEdit then creates the editor the first time it is needed,
// reloads it when current_ differs from inplaceCell_, and places it over the cell. HideEdit writes
// the editor's text back through SetEditText before it hides the editor. While no cell is loaded,
// inplaceCell_ is {-1,-1}, which turns the write-back into a no-op and forces a reload. The key,
// mask, text and limit hooks here answer neutrally: any key is accepted, changes are allowed, and
// the mask and text are empty.
TInplaceEdit* TCustomGrid::CreateEditor() {
    return NewComponent<TInplaceEdit>(this);
}

bool TCustomGrid::CanEditShow() {
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ &&
           !ComponentState().Contains(csDesigning) && HandleAllocated() &&
           (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditAcceptKey(char32_t Key) {
    (void)Key;
    return true;
}

bool TCustomGrid::CanEditModify() {
    return true;
}

int TCustomGrid::GetEditLimit() {
    return 0;
}

TEditLengthUnit TCustomGrid::GetEditLimitUnit() {
    return TEditLengthUnit::Chars;
}

std::string TCustomGrid::GetEditMask(int ACol, int ARow) {
    (void)ACol;
    (void)ARow;
    return {};
}

std::string TCustomGrid::GetEditText(int ACol, int ARow) {
    (void)ACol;
    (void)ARow;
    return {};
}

void TCustomGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    (void)ACol;
    (void)ARow;
    (void)Value;
}

void TCustomGrid::SetEditorMode(bool value) {
    if (!value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // Deselect replaces the SelectAll that a reload leaves, so the caret sits after the text and
    // typing appends to it.
    if (inplaceEdit_ != nullptr)
        inplaceEdit_->Deselect();
}

void TCustomGrid::ShowEditor() {
    editorMode_ = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor() {
    editorMode_ = false;
    HideEdit();
}

void TCustomGrid::HideEdit() {
    if (inplaceEdit_ == nullptr)
        return;
    TScopeExit hide([this] {
        inplaceCell_ = {-1, -1};
        inplaceEdit_->HideWindow();
    });
    // The text goes back first because UpdateText needs inplaceCell_ still set; the hide step
    // clears the cell only afterwards.
    UpdateText();
    hide.UndoNow();
}

void TCustomGrid::UpdateText() {
    // With no cell loaded there is nowhere to write, so nothing is written.
    if (inplaceCell_.X != -1 && inplaceCell_.Y != -1)
        SetEditText(inplaceCell_.X, inplaceCell_.Y, inplaceEdit_->Text());
}

void TCustomGrid::InvalidateEditor() {
    // Forgetting the cell makes UpdateEdit reload even when current_ has not moved, and the
    // HideEdit it runs then writes no stale text back.
    inplaceCell_ = {-1, -1};
    UpdateEdit();
}

void TCustomGrid::UpdateEdit() {
    if (!CanEditShow())
        return;
    auto loadEditor = [this] {
        inplaceCell_ = current_;
        inplaceEdit_->UpdateContents();
        inplaceEdit_->SelectAll();
    };
    // SetGrid must come before loadEditor, because UpdateContents reads the grid through grid_.
    if (inplaceEdit_ == nullptr) {
        inplaceEdit_ = CreateEditor();
        inplaceEdit_->SetGrid(this);
        inplaceEdit_->SetParent(this);
        loadEditor();
    } else if (inplaceCell_ != current_) {
        // Moving to another cell first saves the old cell's text and hides the editor, then loads
        // the new cell.
        HideEdit();
        loadEditor();
    }
    // The conditions are asked again after the loading steps; UpdateLoc hides the editor when the
    // cell's rectangle is empty.
    if (CanEditShow())
        inplaceEdit_->UpdateLoc(CellRect(Col(), Row()));
}

void TCustomGrid::ShowEditorChar(char32_t ch) {
    ShowEditor();
    // At once: keys typed after it are waiting in the queue already.
    if (inplaceEdit_ != nullptr && inplaceEdit_->Visible())
        inplaceEdit_->Perform(WM_CHAR, static_cast<WPARAM>(ch), 0);
}

void TCustomGrid::CancelEditor() {
    if (!editorMode_ || inplaceEdit_ == nullptr || options_.Contains(goAlwaysShowEditor))
        return;
    // Reset comes before HideEditor because HideEdit writes the editor's text back to the cell.
    inplaceEdit_->Reset();
    HideEditor();
}

void TCustomGrid::DoExit() {
    // The focus going into the grid's own editor does not leave the grid.
    if (inplaceEdit_ != nullptr && inplaceEdit_->ControlState.Contains(csFocusing))
        return;
    TCustomControl::DoExit();
    // With goAlwaysShowEditor the editor stays up when the focus leaves the grid.
    if (!options_.Contains(goAlwaysShowEditor))
        HideEditor();
}

void TCustomGrid::EditorExit() {
    // Skipped while the grid is itself taking the focus, since the focus then stays inside the
    // grid.
    if (!ControlState.Contains(csFocusing))
        DoExit();
}
