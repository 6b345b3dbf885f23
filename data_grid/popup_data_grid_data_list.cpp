// The drop-down data grid as the in-place editor's data list: each step is the lookup grid's own.
#include "data_grid/column.h"
#include "data_grid/popup_data_grid.h"

// Gives nullptr both for no column and for a column whose drop-down grid is not a
// TPopupDataGridEh, since the pointer form of dynamic_cast yields null on a mismatch.
IGridInplaceDataListEh* ColumnDataList(TColumnEh* Column) {
    return Column != nullptr ? dynamic_cast<TPopupDataGridEh*>(Column->DropDownGrid()) : nullptr;
}

void TPopupDataGridEh::SetListSource(TDataSource* Source) {
    // Each forwarder names TDBLookupGridEh explicitly: an unqualified call would pick this
    // override again and recurse without end.
    TDBLookupGridEh::SetListSource(Source);
}

void TPopupDataGridEh::SetKeyField(const std::string& Value) {
    TDBLookupGridEh::SetKeyField(Value);
}

void TPopupDataGridEh::SetListField(const std::string& Value) {
    TDBLookupGridEh::SetListField(Value);
}

void TPopupDataGridEh::SetListFieldIndex(int Value) {
    TDBLookupGridEh::SetListFieldIndex(Value);
}

const Variant& TPopupDataGridEh::KeyValue() const {
    // Hands on the reference the base returns, so callers see the base's own value rather than a
    // copy.
    return TDBLookupGridEh::KeyValue();
}

void TPopupDataGridEh::SetKeyValue(const Variant& Value) {
    TDBLookupGridEh::SetKeyValue(Value);
}

const std::string& TPopupDataGridEh::SelectedText() const {
    return TDBLookupGridEh::SelectedText();
}

TSpecRowEh* TPopupDataGridEh::SpecRow() const {
    return TDBLookupGridEh::SpecRow();
}

void TPopupDataGridEh::AssignSpecRow(const TSpecRowEh& Value) {
    TDBLookupGridEh::AssignSpecRow(Value);
}

int TPopupDataGridEh::ListRowCount() const {
    return TDBLookupGridEh::ListRowCount();
}

// The interface reads the count through ListRowCount but writes it through SetRowCount; both go
// straight to the lookup grid.
void TPopupDataGridEh::SetRowCount(int N) {
    TDBLookupGridEh::SetRowCount(N);
}

void TPopupDataGridEh::SetShowTitles(bool Value) {
    TDBLookupGridEh::SetShowTitles(Value);
}

void TPopupDataGridEh::SetUseMultiTitle(bool Value) {
    TDBLookupGridEh::SetUseMultiTitle(Value);
}

void TPopupDataGridEh::SetLookupAutoFitColWidths(bool Value) {
    TDBLookupGridEh::SetLookupAutoFitColWidths(Value);
}

int TPopupDataGridEh::ColumnsWidth() {
    return TDBLookupGridEh::ColumnsWidth();
}

TRect TPopupDataGridEh::DataRowsRect() {
    return TDBLookupGridEh::DataRowsRect();
}
