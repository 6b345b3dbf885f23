// The lookup grid's list binding and how the key value follows the list.
#include <algorithm>

#include "data_controls/spec_row.h"
#include "data_grid/columns.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/layout_scope.h"
#include "data_grid/lookup_grid.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"

// Resolves the key fields and list fields from their names; a failure of either lookup is reported
// as the list field not being found.
void TDBLookupGridEh::ResolveListFields() {
    TDataSet* list = ListDataSet();
    CheckNotCircular();
    try {
        keyFields_ = list->GetFieldList(keyFieldNames_);
        listFields_ = list->GetFieldList(listFieldName_);
    } catch (const std::exception&) {
        DatabaseError("Field '" + listFieldName_ + "' not found", this);
    }
    // With a lookup field, its result field is the list field and is put first among the list
    // fields if not already present; listFieldIndex_ is not used here.
    if (TField* lookup = LookupField()) {
        listField_ = list->FindField(lookup->LookupResultField);
        if (listField_ == nullptr)
            DatabaseError("Field '" + lookup->LookupResultField + "' not found", this);
        if (std::find(listFields_.begin(), listFields_.end(), listField_) == listFields_.end())
            listFields_.insert(listFields_.begin(), listField_);
        listActive_ = true;
        return;
    }
    // With no list field names, the key fields are shown.
    if (listFields_.empty())
        listFields_ = keyFields_;
    const bool inside = listFieldIndex_ >= 0 && listFieldIndex_ < static_cast<int>(listFields_.size());
    // An out-of-range listFieldIndex_ falls back to the first field. Example: three list fields
    // and index 5 give field 0.
    listField_ = listFields_.empty() ? nullptr : listFields_[inside ? listFieldIndex_ : 0];
    listActive_ = true;
}

// Resolves once with the current key names. If a lookup field exists, it then takes that field's
// key names and resolves again from a cleared state.
void TDBLookupGridEh::RebuildListFields() {
    listActive_ = false;
    listField_ = nullptr;
    listFields_.clear();
    keyFields_.clear();
    // When the rebuild ends, an active list refreshes the special row state, and an inactive one
    // resets the record position to zero.
    TScopeExit follow([this] {
        if (listActive_)
            RefreshSpecRowState();
        else
            ListRecordPosition();
    });
    if (ListDataLink()->Active() && !keyFieldNames_.empty())
        ResolveListFields();
    if (TField* lookup = LookupField())
        keyFieldNames_ = lookup->LookupKeyFields;
    if (ListDataLink()->Active() && !keyFieldNames_.empty()) {
        listActive_ = false;
        listFields_.clear();
        ResolveListFields();
    }
    follow.UndoNow();
}

void TDBLookupGridEh::MapColumnsToFields() {
    TGridDataLinkEh* link = ListDataLink();
    // Customized columns map sparsely by each column's field name; otherwise every resolved list
    // field is mapped in order.
    if (Columns()->IsCustomized()) {
        link->SetSparseMapping(true);
        TDBGridColumnsEh* columns = Columns();
        for (int i = 0; i < columns->Count(); ++i) link->MapField(columns->ColumnAt(i)->FieldName());
        return;
    }
    link->SetSparseMapping(false);
    for (TField* field : listFields_) link->MapField(field->FieldName);
}

void TDBLookupGridEh::CollectDataSetFields(std::vector<TField*>& Fields) {
    Fields.insert(Fields.end(), listFields_.begin(), listFields_.end());
}

// One field needs a scalar value, and several need an array whose first dimension has one element
// per field. Example: two fields and bounds 0..1 give 2 == 2. No fields gives false.
bool TDBLookupGridEh::ValuesCompatible(const std::vector<TField*>& Fields, const Variant& Value) {
    if (Fields.size() == 1)
        return !Value.IsArray();
    if (Fields.size() > 1 && Value.IsArray() && VarArrayDimCount(Value) >= 1)
        return VarArrayHighBound(Value, 1) - VarArrayLowBound(Value, 1) + 1 ==
               static_cast<int>(Fields.size());
    return false;
}

// False for a null key, a missing or inactive list, a value of the wrong shape, a key not found,
// or an exception thrown by Locate.
bool TDBLookupGridEh::LocateKeyValue() {
    TDataSet* list = ListDataSet();
    if (keyValue_.IsNull() || list == nullptr || !list->Active() || !ValuesCompatible(keyFields_, keyValue_))
        return false;
    try {
        if (!list->Locate(keyFieldNames_, keyValue_, {}))
            return false;
        // Centers the found row: Row 20, 10 visible rows, 1 fixed row and 50 rows give a top of 20
        // - 5 = 15, within 1..40.
        if (HasMemTable())
            SetTopRow(std::clamp(Row() - VisibleDataRowCount() / 2, FixedRows(),
                                 std::max(FixedRows(), RowCount() - VisibleDataRowCount())));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TDBLookupGridEh::RefreshSpecRowState() {
    if (specRow_->Visible()) {
        // The special row counts as chosen when the key equals its value.
        specRowSelected_ = keyValue_ == specRow_->Value();
        // positionLock_ is held while the grid stores a key from its own move, so the list is not
        // repositioned then.
        if (!positionLock_ && !specRowSelected_ && specRow_->ShowIfNotInKeyList()) {
            // With ShowIfNotInKeyList, a key the list does not contain also selects the special
            // row.
            if (LocateKeyValue())
                ListRecordPosition();
            else
                specRowSelected_ = true;
        }
    } else {
        specRowSelected_ = false;
    }
    if (listActive_ && !positionLock_) {
        if (LocateKeyValue() || specRowSelected_)
            ListRecordPosition();
        else if (TDataSet* list = ListDataSet())
            list->First();
    }
    // The shown text comes from the special row's cell at listFieldIndex_ when that row is chosen;
    // otherwise it is the list field's display text.
    if (listField_ == nullptr)
        selectedText_.clear();
    else if (specRow_->Visible() && specRowSelected_)
        selectedText_ = specRow_->CellTextAt(listFieldIndex_);
    else
        selectedText_ = listField_->DisplayText();
}

// recordIndex_ is zero-based. With a mem table the index and count cover the whole dataset;
// otherwise they cover the link's buffered window.
void TDBLookupGridEh::ListRecordPosition() {
    if (listActive_ && HasMemTable()) {
        recordIndex_ = ListDataSet()->RecNo() - 1;
        recordCount_ = ListDataSet()->RecordCount();
    } else if (listActive_) {
        recordIndex_ = ListDataLink()->ActiveRecord();
        recordCount_ = ListDataLink()->RecordCount();
    } else {
        recordIndex_ = 0;
        recordCount_ = 0;
    }
    if (HandleAllocated()) {
        RefreshVertScrollBar();
        RefreshLayout();
    }
}

void TDBLookupGridEh::DataLinkActiveChanged(bool Active) {
    // Fields are rebuilt before the base reacts, and widths are fitted afterwards.
    RebuildListFields();
    TCustomDBGridEh::DataLinkActiveChanged(Active);
    FitColumnWidths();
}

void TDBLookupGridEh::LinkDataSetChanged() {
    TCustomDBGridEh::LinkDataSetChanged();
    ListRecordPosition();
}

void TDBLookupGridEh::LinkDataSetScrolled(int Distance) {
    auto lock = LayoutLockScope(*this);
    TCustomDBGridEh::LinkDataSetScrolled(Distance);
    ListRecordPosition();
}

void TDBLookupGridEh::RecalcRowCount() {
    // The base recalculation can resize the grid and call back in here; heightSetting_ stops that
    // reentry.
    if (heightSetting_)
        return;
    {
        TFlagScope setting(heightSetting_);
        TCustomDBGridEh::RecalcRowCount();
    }
    ListRecordPosition();
}

void TDBLookupGridEh::RefreshLayout() {
    if (!TryBeginLayout())
        return;
    const int rowHeight = DefaultRowHeight();
    {
        // EndLayout runs even if the base layout throws.
        TScopeExit endLayout([this] { EndLayout(); });
        TCustomDBGridEh::RefreshLayout();
        endLayout.UndoNow();
    }
    // The layout measures the rows from the font again: the grid's height follows in whole rows.
    if (DefaultRowHeight() != rowHeight)
        SetRowCount(rowCount_);
}

void TDBLookupGridEh::ActiveRecordChanged() {
    if (InplaceSearching())
        GridEndIncrementalSearch();
    // The focus frame shows only if the key's row is found in view below.
    keyRowVisible_ = false;
    if (!ListDataLink()->Active() || !HandleAllocated() || ComponentState().Contains(csLoading))
        return;
    const int keyRow = FindKeyRow();
    if (keyRow < 0)
        return;
    // Data rows start after the fixed rows, so TopDataOffset converts the data row to a grid row.
    const int target = keyRow + TopDataOffset();
    if (target != Row()) {
        if (!TCustomDBGridEh::Options().Contains(gdoAlwaysShowEditorEh))
            HideEditor();
        MoveColRow(Col(), target, true, false);
        RefreshEditors();
    }
    keyRowVisible_ = true;
}

Variant TDBLookupGridEh::CurrentListKey() const {
    return ListDataSet()->FieldValues(keyFieldNames_);
}

int TDBLookupGridEh::FindKeyRow() {
    if (HasMemTable())
        return ListDataSet()->RecNo() - 1;
    return KeyRowIndex();
}

// Scans only the link's buffered records and returns the first row whose key matches, or -1. The
// scope exit restores the active record on every return.
int TDBLookupGridEh::KeyRowIndex() {
    TGridDataLinkEh* link = ListDataLink();
    if (keyValue_.IsNull() || !link->Active() || keyFieldNames_.empty())
        return -1;
    const int saved = link->ActiveRecord();
    TScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
    for (int row = 0; row < link->RecordCount(); ++row) {
        link->SetActiveRecord(row);
        if (CurrentListKey() == keyValue_)
            return row;
    }
    return -1;
}
