// The grid's side of its in-place editor: making it, and what the editor asks of the grid beyond
// its public parts (the current cell's texts, the stored edit text and key value, the events and
// keys it hands back).
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_inplace_edit.h"

TInplaceEdit* TCustomDBGridEh::CreateEditor() {
    return NewComponent<TDBGridInplaceEdit>(this, *this);
}

TColumnEh* TCustomDBGridEh::EditedColumn() const {
    return CurrentColumnEh();
}

std::string TCustomDBGridEh::CurrentCellEditText() {
    return GetEditText(Col(), Row());
}

std::string TCustomDBGridEh::CurrentCellEditMask() {
    return GetEditMask(Col(), Row());
}

int TCustomDBGridEh::CellEditLimit() {
    return GetEditLimit();
}

TEditLengthUnit TCustomDBGridEh::CellEditLimitUnit() {
    return GetEditLimitUnit();
}

void TCustomDBGridEh::SetCurrentCellEditText(const std::string& Value) {
    SetEditText(Col(), Row(), Value);
}

void TCustomDBGridEh::StoreEditText(const std::string& Value) {
    d_->editText_ = Value;
}

Variant& TCustomDBGridEh::StoredEditKeyValue() {
    return d_->editKeyValue_;
}

void TCustomDBGridEh::EditorCellParams(TColumnEh* Column, TFont* Font, TColor& Background,
                                       TGridDrawState State) {
    FireGetCellParams(Column, Font, Background, State);
}

void TCustomDBGridEh::GridKeyDown(WORD& Key, TShiftState Shift) {
    KeyDown(Key, Shift);
}

void TCustomDBGridEh::ClickEditButton() {
    EditButtonClick();
}

void TCustomDBGridEh::EditorFocusChanged() {
    RepaintSelectionOnFocusChange();
}
