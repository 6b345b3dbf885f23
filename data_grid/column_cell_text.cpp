// What a column shows for the current record: its cell kind, display text, check-box state and
// image index, and the cell parameters made of them.
#include <string>

#include "data_controls/db_check_box.h"
#include "data_controls/spec_row.h"
#include "data_controls/variants_equal.h"
#include "data_grid/column_cell.h"
#include "data_grid/grid_columns_host.h"
#include "platform/db/dataset.h"
#include "platform/db/datetime_fields.h"
#include "platform/db/field.h"
#include "platform/db/field_list.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/string_list.h"

namespace {

// The Has test runs before the pointer is touched, so a list that is not present counts as empty.
int ItemCount(bool present, const TStrings* list) {
    return present ? list->Count() : 0;
}

// The item of a list, empty past its end.
std::string ItemOrEmpty(const TStrings* list, int count, int index) {
    // Any index outside 0..count-1, including -1, gives an empty string.
    return index >= 0 && index < count ? list->Get(index) : std::string();
}

}  // namespace

// Field types whose value ValueListIndex reads directly as an image index. ftFMTBcd is among them,
// but ftBCD is not.
bool HoldsIndexNumber(TFieldType Type) {
    switch (Type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftFMTBcd:
            return true;
        default:
            return false;
    }
}

// The order of the tests sets the precedence: check boxes, lookup, pick list without keys, image
// list without text, then key plus pick list. A key list alone, with no pick list and no image
// list showing only images, ends up plain. Example: 2 keys and 0 picks with no image list gives
// ckPlainEh.
TColumnCellKindEh TColumnEh::CellKind() {
    if (Checkboxes())
        return ckCheckboxesEh;
    TField* field = ResolveField();
    if (field != nullptr && field->Lookup())
        return ckLookupEh;
    const int keys = ItemCount(HasKeyList(), keyList_.get());
    const int picks = ItemCount(HasPickList(), pickList_.get());
    if (picks > 0 && keys == 0)
        return ckPickListEh;
    if (ImageList() != nullptr && !ShowImageAndText())
        return ckImageListEh;
    if (keys > 0 && picks > 0)
        return ckKeyPickListEh;
    return ckPlainEh;
}

// An empty format falls back to DisplayText, and a Null field shows nothing. A format on a field
// that is neither numeric nor a date or timestamp gives empty text.
std::string FormatFieldWithDisplayFormat(TField* Field, const std::string& Format) {
    if (Format.empty())
        return Field->DisplayText();
    if (Field->IsNull())
        return {};
    if (dynamic_cast<TNumericField*>(Field) != nullptr)
        return FormatFloat(Format, Field->AsFloat());
    if (dynamic_cast<TDateTimeField*>(Field) != nullptr || Field->DataType() == ftTimeStamp)
        return FormatDateTime(Format, Field->AsDateTime());
    return {};
}

// Tests only that the lookup dataset is active and the field holds a value. No key is searched
// for.
bool LookupKeyFound(TField* Field) {
    TDataSet* lookup = Field->LookupDataSet();
    return lookup != nullptr && lookup->Active() && !Field->IsNull();
}

// The cheap tests go first: most cells are plain texts of fields that are neither memos nor lookups.
std::string TColumnEh::CellDisplayText() {
    TField* field = ResolveField();
    // A cell that shows only an image has no text.
    if (field == nullptr || (ImageList() != nullptr && !ShowImageAndText() && CellKind() == ckImageListEh))
        return {};
    const int keys = ItemCount(HasKeyList(), keyList_.get());
    if (keys > 0) {
        const int picks = ItemCount(HasPickList(), pickList_.get());
        // Key and pick lists are matched by position. Example: keys "1","2","3" and picks
        // "One","Two". Field text "2" gives index 1, which shows "Two". Text "3" gives index 2,
        // which is not below 2, so it falls to the item at NotInKeyListIndex.
        const int index = keyList_->IndexOf(field->Text());
        if (index >= 0 && index < picks)
            return pickList_->Get(index);
        return ItemOrEmpty(pickList_.get(), picks, NotInKeyListIndex());
    }
    if (field->DataType() == ftMemo) {
        IGridColumnsHostEh* grid = GridHost();
        if (grid != nullptr && grid->MemoAsText())
            return field->AsString();
    }
    // The drop-down's special row replaces the text when the record's key values equal its Value,
    // or when it is set to show for keys the lookup cannot find.
    TSpecRowEh* specRow = field->Lookup() ? DropDownSpecRow() : nullptr;
    if (specRow != nullptr && specRow->Visible() && field->DataSet() != nullptr) {
        const Variant keys = field->DataSet()->FieldValues(field->KeyFields);
        if (VariantsEqual(keys, specRow->Value()) ||
            (specRow->ShowIfNotInKeyList() && !LookupKeyFound(field)))
            return specRow->CellTextAt(0);
    }
    return FormatFieldWithDisplayFormat(field, DisplayFormat());
}

bool SemicolonListContains(const std::string& List, const std::string& Value) {
    return CheckBoxValueInList(Value, List);
}

// The first key-list item lists the values meaning checked, and the second lists those meaning
// unchecked. Anything else is grayed. When CheckBoxStateWithoutText gives a state, that state wins
// and the text is not read.
TCheckBoxState TColumnEh::ReadCheckState() {
    TField* field = ResolveField();
    if (const auto fixed = CheckBoxStateWithoutText(field))
        return *fixed;
    const std::string text = field->Text();
    const int keys = ItemCount(HasKeyList(), keyList_.get());
    if (keys > 0 && SemicolonListContains(keyList_->Get(0), text))
        return cbChecked;
    // With one key item or none, any value that is not checked shows grayed.
    if (keys < 2)
        return cbGrayed;
    return SemicolonListContains(keyList_->Get(1), text) ? cbUnchecked : cbGrayed;
}

void TColumnEh::WriteCheckState(TCheckBoxState State) {
    TField* field = ResolveField();
    if (field == nullptr)
        return;
    if (State == cbGrayed) {
        // Grayed stores Null, whatever the field type.
        PutCellValue("", Variant::Null(), false);
        return;
    }
    if (field->DataType() == ftBoolean) {
        PutCellValue("", Variant(State == cbChecked), false);
        return;
    }
    const int keys = ItemCount(HasKeyList(), keyList_.get());
    // A non-boolean field stores the first name ExtractFieldName takes from the matching key item.
    // With no such item, it stores an empty string.
    const std::string list = ItemOrEmpty(keyList_.get(), keys, State == cbChecked ? 0 : 1);
    std::size_t pos = 0;
    const std::string value = ExtractFieldName(list, pos);
    PutCellValue(value, Variant(value), true);
}

int TColumnEh::ValueListIndex() {
    TField* field = ResolveField();
    if (field == nullptr)
        return -1;
    int index = -1;
    if (ItemCount(HasKeyList(), keyList_.get()) > 0)
        index = keyList_->IndexOf(field->Text());
    else if (ItemCount(HasPickList(), pickList_.get()) > 0)
        index = pickList_->IndexOf(field->Text());
    else if (HoldsIndexNumber(field->DataType()))
        index = field->AsInteger();
    // Both "not found" and a numeric field holding -1 map to NotInKeyListIndex.
    return index == -1 ? NotInKeyListIndex() : index;
}

// Row and column stay -1 until the caller places the cell.
void TColumnEh::InitCellParams(TColCellParamsEh& Params) {
    Params.GridRow = -1;
    Params.GridCol = -1;
    Params.State = {};
    Params.Font = Font();
    Params.Background = Color();
    Params.Alignment = Alignment();
    Params.ImageIndex = ValueListIndex();
    Params.Text = CellDisplayText();
    Params.BoxState = ReadCheckState();
    Params.ReadOnly = ReadOnly();
}

// Scalars become their plain string. Each array element is quoted and the elements are joined with
// commas: an array of a and b gives 'a','b'. An empty array gives an empty string.
std::string VariantListText(const Variant& Value) {
    if (!VarIsArray(Value))
        return VarToStr(Value);
    std::string text;
    for (int i = VarArrayLowBound(Value, 1); i <= VarArrayHighBound(Value, 1); ++i)
        text += "'" + VarToStr(Value.GetElement({i})) + "',";
    if (!text.empty())
        text.pop_back();
    return text;
}
