// The edited text going back into the field, the value copied from the record above, and the
// editor following changes the dataset makes to the current record.
#include <string>

#include "data_controls/field_lists.h"
#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/field_list.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/inplace_edit.h"

namespace {

// Returns false when the key-field list splits into no names, or when any named field is missing
// or cannot be modified. A lookup post is then dropped.
bool KeyFieldsModifiable(TField& field) {
    const std::vector<std::string> names = SplitFieldNames(field.KeyFields);
    if (names.empty())
        return false;
    for (const std::string& name : names) {
        TField* key = field.DataSet()->FindField(name);
        if (key == nullptr || !key->CanModify())
            return false;
    }
    return true;
}

// The key of the lookup record whose result field shows Text (any letter case); null when none.
Variant LookupKeyOfText(TField& field, const std::string& text) {
    TDataSet* lookup = field.LookupDataSet();
    if (lookup == nullptr || !lookup->Active() ||
        !lookup->Locate(field.LookupResultField, Variant(text), {loCaseInsensitive}))
        return Variant::Null();
    // Locate has moved the lookup dataset's cursor to the matching record, so FieldValues reads
    // that record's key fields.
    return lookup->FieldValues(field.LookupKeyFields);
}

void TellNotInList(TColumnEh& column, const std::string& text, bool& recheck) {
    // Recheck is cleared first, so an unset event, or one that leaves it alone, means no second
    // look.
    recheck = false;
    if (column.OnNotInList)
        column.OnNotInList(&column, text, recheck);
}

// The key a key-list column stores for the text: the key beside its pick-list entry.
Variant KeyListKey(TColumnEh& column, const std::string& text) {
    // The pick list and the key list pair up by index: text at pick-list index 2 yields the key
    // list's entry 2. An index past the key list's count yields null.
    const int index = column.PickList()->IndexOf(text);
    if (index < 0 || index >= column.KeyList()->Count())
        return Variant::Null();
    return Variant((*column.KeyList())[index]);
}

void PostKeyListText(TColumnEh& column, const std::string& text) {
    Variant key = KeyListKey(column, text);
    // OnNotInList is asked only for non-empty text missing from the list. Empty text posts with a
    // null key.
    if (key.IsNull() && !text.empty() && column.OnNotInList) {
        bool recheck = false;
        TellNotInList(column, text, recheck);
        if (recheck)
            key = KeyListKey(column, text);
    }
    column.PutCellValue(text, key, false);
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TPostStepsEh {
    static void PostLookupText(TCustomDBGridEh& Grid, TColumnEh& Column, TField& Field,
                               const std::string& Text);
};

// Posts the text last stored by SetEditText. With no field, the text itself is the value.
// Otherwise the cell kind picks the rules, then lookup, then plain text.
void TCustomDBGridEh::PostEditText() {
    TColumnEh* column = CurrentColumnEh();
    if (column == nullptr)
        return;
    const std::string text = d_->editText_;
    TField* field = column->Field();
    if (field == nullptr) {
        column->PutCellValue(text, Variant(text), true);
        return;
    }
    switch (column->CellKind()) {
        case ckPickListEh:
            // A pick-list text outside the list is still posted as typed. The event's recheck
            // answer is not used here.
            if (column->PickList()->IndexOf(text) < 0) {
                bool recheck = false;
                TellNotInList(*column, text, recheck);
            }
            column->PutCellValue(text, Variant(text), true);
            return;
        case ckKeyPickListEh:
            PostKeyListText(*column, text);
            return;
        default:
            break;
    }
    // This runs after the cell-kind switch, so a pick-list column over a lookup field posts by the
    // list rules instead.
    if (field->Lookup() && !field->KeyFields.empty()) {
        TPostStepsEh::PostLookupText(*this, *column, *field, text);
        return;
    }
    column->PutCellValue(text, Variant(text), true);
}

// A lookup cell stores the key of the record its text names; a text no record shows is offered
// to OnNotInList, which may add the record and ask for another look.
void TCustomDBGridEh::TPostStepsEh::PostLookupText(TCustomDBGridEh& Grid, TColumnEh& Column, TField& Field,
                                                   const std::string& Text) {
    // A key that GetEditText left through LookupEditKey is posted as it is. A null key makes the
    // text be searched in the lookup dataset, but only when OnNotInList is set.
    Variant key = Grid.d_->editKeyValue_;
    if (key.IsNull() && !Text.empty() && Column.OnNotInList) {
        key = LookupKeyOfText(Field, Text);
        if (key.IsNull()) {
            bool recheck = false;
            TellNotInList(Column, Text, recheck);
            if (recheck)
                key = LookupKeyOfText(Field, Text);
        }
    }
    // If any key field cannot change, nothing is written and the dataset is not put into edit.
    if (!KeyFieldsModifiable(Field))
        return;
    Field.DataSet()->Edit();
    Column.PutCellValue(Text, key, false);
}

void TCustomDBGridEh::CopyValueFromPrevious() {
    TColumnEh* column = CurrentColumnEh();
    TField* field = column != nullptr ? column->Field() : nullptr;
    // Needs a buffered record above the current one. On the first visible row (ActiveRecord 0)
    // nothing happens.
    if (!dataLink_->Active() || dataLink_->ActiveRecord() <= 0 || field == nullptr ||
        !column->IsEditable(false))
        return;
    const bool byKeys = field->Lookup() && !field->KeyFields.empty();
    TDataSet* dataSet = dataLink_->DataSet();
    const int active = dataLink_->ActiveRecord();
    Variant value;
    // The row above becomes active only to read its value. The guard restores the current row even
    // if reading throws, before the edit starts.
    dataLink_->SetActiveRecord(active - 1);
    {
        TScopeExit back([this, active] { dataLink_->SetActiveRecord(active); });
        value = byKeys ? dataSet->FieldValues(field->KeyFields) : field->Value();
    }
    DropSelection();
    dataLink_->Edit();
    if (byKeys)
        AssignFieldsFromVariant(dataSet, field->KeyFields, value);
    else
        field->SetValue(value);
    // The copied text ends up selected, so typing replaces it.
    ShowCellEditor();
    if (EditorShown())
        InplaceEditor()->SelectAll();
}

void TCustomDBGridEh::RecordChanged(TField* Field) {
    if (!HandleAllocated())
        return;
    // A null field means the whole record changed, so the whole grid is repainted. Otherwise only
    // the current row is repainted.
    if (Field == nullptr) {
        Invalidate();
    } else {
        for (int i = 0; columns_ && i < columns_->Count(); ++i)
            if (columns_->ColumnAt(i)->Field() == Field)
                InvalidateGridRow(Row());
    }
    TColumnEh* column = CurrentColumnEh();
    TField* selected = column != nullptr ? column->Field() : nullptr;
    // The editor follows only a change to its own column's field, or to the whole record.
    if (selected == nullptr || (Field != nullptr && selected != Field))
        return;
    std::string current;
    if (d_->memoAsText_ && selected->DataType() == ftMemo)
        current = TStepsEh::WithCrLfLineBreaks(selected->AsString());
    else if (column->CellKind() == ckKeyPickListEh)
        current = column->CellDisplayText();
    else
        current = selected->Text();
    // The current text is built the way the editor's text is, so a change that leaves it equal
    // does not disturb the editor or its selection.
    if (current == d_->editText_)
        return;
    RefreshEditors();
    if (InplaceEditor() != nullptr)
        InplaceEditor()->Deselect();
}

void TCustomDBGridEh::SelectFieldColumn(TField* Field) {
    // Every column bound to the field is moved to in turn, so the last one becomes current. With
    // no match the current column stays.
    for (int i = 0; columns_ && i < columns_->Count(); ++i)
        if (columns_->ColumnAt(i)->Field() == Field)
            MoveToColumn(DataColToGridCol(i), 0, false);
}
