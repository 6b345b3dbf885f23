// The grid's plain settings whose change repaints the cells or rebuilds the layout.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"

// Each setter returns early on an unchanged value, so assigning the same value causes no repaint
// and no relayout.
void TCustomDBGridEh::SetDefaultDrawing(bool Value) {
    if (Value == d_->defaultDrawing_)
        return;
    d_->defaultDrawing_ = Value;
    Invalidate();
}

// Whether a memory table is used is worked out again with the new permission.
void TCustomDBGridEh::SetAllowMemTable(bool Value) {
    if (Value == d_->allowMemTable_)
        return;
    d_->allowMemTable_ = Value;
    DetectMemTable();
}

// Row sizing takes effect by reapplying the current options, which read this flag.
void TCustomDBGridEh::SetRowSizingAllowed(bool Value) {
    if (Value == d_->rowSizingAllowed_)
        return;
    d_->rowSizingAllowed_ = Value;
    TStepsEh::ApplyGridOptions(*this, d_->options_);
}

void TCustomDBGridEh::SetFrozenCols(int Value) {
    if (Value == d_->frozenCols_)
        return;
    d_->frozenCols_ = Value;
    RefreshLayout();
}

// The minimum width only matters while columns are fitted to the client, so the layout is rebuilt
// only then.
void TCustomDBGridEh::SetMinAutoFitWidth(int Value) {
    if (Value == d_->minAutoFitWidth_)
        return;
    d_->minAutoFitWidth_ = Value;
    if (d_->autoFitColWidths_)
        RefreshLayout();
}

void TCustomDBGridEh::SetRowLines(int Value) {
    if (Value == d_->rowLines_)
        return;
    d_->rowLines_ = Value;
    RefreshLayout();
}

void TCustomDBGridEh::SetTitleLineCount(int Value) {
    if (Value == d_->titleLineCount_)
        return;
    d_->titleLineCount_ = Value;
    RefreshLayout();
}

void TCustomDBGridEh::SetTitlePixelHeight(int Value) {
    if (Value == d_->titlePixelHeight_)
        return;
    d_->titlePixelHeight_ = Value;
    RefreshLayout();
}

// The colour setters have no equality check, so they always repaint.
void TCustomDBGridEh::SetEvenRowColor(TColor Value) {
    d_->evenRowColor_ = Value;
    Invalidate();
}

void TCustomDBGridEh::SetOddRowColor(TColor Value) {
    d_->oddRowColor_ = Value;
    Invalidate();
}
