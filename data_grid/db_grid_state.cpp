// The settings the grid keeps in its private state, read and set.
#include "data_grid/db_grid_p.h"

// These return the sets by value, so changing a returned set leaves the grid as it was.
TDBGridEhOptions TCustomDBGridEh::Options() const {
    return d_->options_;
}
TDBGridEhExtOptions TCustomDBGridEh::ExtOptions() const {
    return d_->extOptions_;
}
TDBGridEhAllowedOperations TCustomDBGridEh::AllowedOperations() const {
    return d_->allowedOperations_;
}
// Each setter in this file only stores the value; no repaint, relayout or event follows here.
void TCustomDBGridEh::SetAllowedOperations(TDBGridEhAllowedOperations Value) {
    d_->allowedOperations_ = Value;
}
TDBGridEhAllowedSelections TCustomDBGridEh::AllowedSelections() const {
    return d_->allowedSelections_;
}
// SelectionKindAllowed reads this set, so a kind taken out is refused from then on. A selection
// already made is not touched here.
void TCustomDBGridEh::SetAllowedSelections(TDBGridEhAllowedSelections Value) {
    d_->allowedSelections_ = Value;
}
TDBGridEhEditActions TCustomDBGridEh::EditActions() const {
    return d_->editActions_;
}
void TCustomDBGridEh::SetEditActions(TDBGridEhEditActions Value) {
    d_->editActions_ = Value;
}
// Data columns count from 0 after the indicator columns. With indicatorOffset_ 1, data column 0 is
// grid column 1, and grid column 0 maps back to data column -1.
int TCustomDBGridEh::DataColToGridCol(int DataCol) const {
    return DataCol + d_->indicatorOffset_;
}
int TCustomDBGridEh::GridColToDataCol(int GridCol) const {
    return GridCol - d_->indicatorOffset_;
}
// This is negative whenever Col() lies among the indicator columns.
int TCustomDBGridEh::SelectedColumnIndex() const {
    return Col() - d_->indicatorOffset_;
}
TImeMode TCustomDBGridEh::ImeMode() const {
    return d_->imeMode_;
}
void TCustomDBGridEh::SetImeMode(TImeMode Value) {
    d_->imeMode_ = Value;
}
const std::string& TCustomDBGridEh::ImeName() const {
    return d_->imeName_;
}
void TCustomDBGridEh::SetImeName(const std::string& Value) {
    d_->imeName_ = Value;
}
// The IME mode and name in effect are kept apart from the configured ImeMode and ImeName.
TImeMode TCustomDBGridEh::ActiveImeMode() const {
    return d_->activeImeMode_;
}
const std::string& TCustomDBGridEh::ActiveImeName() const {
    return d_->activeImeName_;
}
IMemTableEh* TCustomDBGridEh::MemTable() const {
    return d_->memTable_;
}
// A null table means the grid has none; InMemTableView also depends on this test.
bool TCustomDBGridEh::HasMemTable() const {
    return d_->memTable_ != nullptr;
}
bool TCustomDBGridEh::Flat() const {
    return d_->flat_;
}
// The fonts stay owned by the private state, so callers get a borrowed pointer that must not be
// deleted.
TFont* TCustomDBGridEh::TitleFont() const {
    return d_->titleFont_.get();
}
TFont* TCustomDBGridEh::FooterFont() const {
    return d_->footerFont_.get();
}
TColor TCustomDBGridEh::FooterColor() const {
    return d_->footerColor_;
}
TCustomImageList* TCustomDBGridEh::TitleImages() const {
    return d_->titleImages_;
}
bool TCustomDBGridEh::AutoFitColWidths() const {
    return d_->autoFitColWidths_;
}
bool TCustomDBGridEh::MemoAsText() const {
    return d_->memoAsText_;
}
bool TCustomDBGridEh::UseMultiTitle() const {
    return d_->useMultiTitle_;
}
int TCustomDBGridEh::TitleExtraHeight() const {
    return d_->titleExtraHeight_;
}
int TCustomDBGridEh::RowHeight() const {
    return d_->rowHeight_;
}
int TCustomDBGridEh::FooterRowCount() const {
    return d_->footerRowCount_;
}
bool TCustomDBGridEh::DefaultDrawing() const {
    return d_->defaultDrawing_;
}
bool TCustomDBGridEh::ReadOnly() const {
    return d_->readOnly_;
}
void TCustomDBGridEh::SetReadOnly(bool Value) {
    d_->readOnly_ = Value;
}
bool TCustomDBGridEh::TakesFocus() const {
    return d_->takesFocus_;
}
void TCustomDBGridEh::SetTakesFocus(bool Value) {
    d_->takesFocus_ = Value;
}
bool TCustomDBGridEh::AllowMemTable() const {
    return d_->allowMemTable_;
}
bool TCustomDBGridEh::FieldDisplayWidthSync() const {
    return d_->fieldDisplayWidthSync_;
}
void TCustomDBGridEh::SetFieldDisplayWidthSync(bool Value) {
    d_->fieldDisplayWidthSync_ = Value;
}
bool TCustomDBGridEh::RowSizingAllowed() const {
    return d_->rowSizingAllowed_;
}
int TCustomDBGridEh::FrozenCols() const {
    return d_->frozenCols_;
}
int TCustomDBGridEh::MinAutoFitWidth() const {
    return d_->minAutoFitWidth_;
}
int TCustomDBGridEh::RowLines() const {
    return d_->rowLines_;
}
int TCustomDBGridEh::TitleLineCount() const {
    return d_->titleLineCount_;
}
int TCustomDBGridEh::TitlePixelHeight() const {
    return d_->titlePixelHeight_;
}
// With no colour set for even rows, the grid's own Color() is used, so the stripe matches the
// background until one is given.
TColor TCustomDBGridEh::EvenRowColor() const {
    return d_->evenRowColor_.value_or(Color());
}
TColor TCustomDBGridEh::OddRowColor() const {
    return d_->oddRowColor_.value_or(Color());
}
int TCustomDBGridEh::TitleMargin() const {
    return d_->titleMargin_;
}
int TCustomDBGridEh::IndicatorOffset() const {
    return d_->indicatorOffset_;
}
int TCustomDBGridEh::TopDataOffset() const {
    return d_->topDataOffset_;
}
// This is a count, not a flag; the auto-scroll paints at once only when it is zero.
int TCustomDBGridEh::LayoutLockCount() const {
    return d_->layoutLock_;
}
int TCustomDBGridEh::LayoutUpdateCount() const {
    return d_->updateLock_;
}
bool TCustomDBGridEh::LayoutRunning() const {
    return d_->layoutRunning_;
}
bool TCustomDBGridEh::SortMarkingDeferred() const {
    return d_->sortMarkingDeferred_;
}
void TCustomDBGridEh::SetSortMarkingDeferred(bool Value) {
    d_->sortMarkingDeferred_ = Value;
}
bool TCustomDBGridEh::RowSizedByMouse() const {
    return d_->rowSizedByMouse_;
}
void TCustomDBGridEh::SetRowSizedByMouse(bool Value) {
    d_->rowSizedByMouse_ = Value;
}
bool TCustomDBGridEh::LinkLayoutChanging() const {
    return d_->linkLayoutChanging_;
}
void TCustomDBGridEh::SetLinkLayoutChanging(bool Value) {
    d_->linkLayoutChanging_ = Value;
}
// The memory-table view needs both a table and zero footer rows; any footer row rules it out even
// when a table is present.
bool TCustomDBGridEh::InMemTableView() const {
    return HasMemTable() && d_->footerRowCount_ == 0;
}
THeadTreeNode* TCustomDBGridEh::HeadTree() const {
    return d_->headTree_.get();
}
// This returns a mutable reference into the private state, so callers change the leaf column list
// in place.
std::vector<TLeafCol>& TCustomDBGridEh::LeafColumns() {
    return d_->leafColumns_;
}
TDBGridEhStyle* TCustomDBGridEh::Style() const {
    return d_->style_;
}
int TCustomDBGridEh::EditButtonHeight() const {
    return d_->editButtonHeight_;
}
bool TCustomDBGridEh::WordWrapRoom() const {
    return d_->wordWrapRoom_;
}
int TCustomDBGridEh::IndicatorActiveRow() const {
    return d_->indicatorActiveRow_;
}
bool TCustomDBGridEh::SelectionShownActive() const {
    return d_->selectionShownActive_;
}
const std::string& TCustomDBGridEh::EditText() const {
    return d_->editText_;
}
const Variant& TCustomDBGridEh::EditKeyValue() const {
    return d_->editKeyValue_;
}
IGridEditActionsEh* TCustomDBGridEh::EditActionsHandler() const {
    return d_->editActionsHandler_;
}
void TCustomDBGridEh::SetEditActionsHandler(IGridEditActionsEh* Value) {
    d_->editActionsHandler_ = Value;
}
// It writes the same field that AutoFitColWidths reads, with no relayout.
void TCustomDBGridEh::HoldAutoFitColWidths(bool Value) {
    d_->autoFitColWidths_ = Value;
}
