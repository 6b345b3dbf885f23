// Whether and how a column's cell is edited, and writing an edited value back to the field.
#include <string>
#include <vector>

#include "data_controls/edit_button.h"
#include "data_controls/edit_button_metrics.h"
#include "data_controls/field_lists.h"
#include "data_controls/mru_list.h"
#include "data_grid/column_cell.h"
#include "data_grid/column_cell_rules.h"
#include "data_grid/column_drop_down_box.h"
#include "data_grid/grid_columns_host.h"
#include "data_grid/grid_data_link.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/field_list.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/grid.h"
#include "platform/ui/system_metrics.h"

namespace {

// The dataset fields a lookup field names in KeyFields; a name without a field leaves a nullptr.
std::vector<TField*> KeyFieldsOf(const TField* field) {
    std::vector<TField*> fields;
    // A field without a dataset still yields one nullptr per name. The callers' AllModifiable test
    // then fails, rather than the list coming back empty.
    TDataSet* dataSet = field->DataSet();
    for (const std::string& name : SplitFieldNames(field->KeyFields))
        fields.push_back(dataSet != nullptr ? dataSet->FindField(name) : nullptr);
    return fields;
}

// Answers true for an empty list. Callers that need at least one key field therefore test for
// emptiness separately.
bool AllModifiable(const std::vector<TField*>& fields) {
    for (const TField* field : fields)
        if (field == nullptr || !field->CanModify())
            return false;
    return true;
}

// The grid lets its cells be edited: not read-only, over an active link that is not read-only.
bool GridOpenForEditing(IGridColumnsHostEh* grid) {
    return grid != nullptr && !grid->ReadOnly() && grid->DataLink()->Active() &&
           !grid->DataLink()->ReadOnly();
}

// Dates, date-times and timestamps all get the calendar editor in AutoEditStyle.
bool IsDateType(TFieldType type) {
    return type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

// Chooses the editor when the column's button style is automatic. A lookup field gets the data
// list only when all of these hold: it has key fields, they are all modifiable (or the grid is
// being designed), the column has not set itself read-only, and the grid is open for editing.
// Otherwise the lookup is plain. Other fields get a non-empty pick list first, then a calendar for
// date types, each only when the column is not read-only.
TInplaceEditStyleEh AutoEditStyle(TColumnEh& column) {
    TField* field = column.ResolveField();
    if (field == nullptr)
        return esSimpleEh;
    IGridColumnsHostEh* grid = column.GridHost();
    if (field->Lookup()) {
        const std::vector<TField*> keys = KeyFieldsOf(field);
        // While the grid is being designed, the key fields' modifiability is not required. Without
        // a grid, designing is false.
        const bool designing =
            grid != nullptr && grid->ColumnsGridControl()->ComponentState().Contains(csDesigning);
        // Only a read-only value the column set itself blocks the list here.
        const bool ownReadOnly = column.OwnValues().Contains(ovReadOnly) && column.ReadOnly();
        const bool listable = (AllModifiable(keys) || designing) && !keys.empty() && !ownReadOnly;
        // The conditional binds after the &&, so a null grid, which is never open for editing,
        // leaves a lookup column simple.
        return listable && GridOpenForEditing(grid) ? esDataListEh : esSimpleEh;
    }
    const bool readOnly = column.ReadOnly();
    if (column.HasPickList() && column.PickList()->Count() > 0 && !readOnly)
        return esPickListEh;
    if (IsDateType(field->DataType()) && !readOnly)
        return esDateCalendarEh;
    return esSimpleEh;
}

}  // namespace

// Maps an edit style to the glyph of the main button. Every style other than ellipsis and up-down,
// including simple, pick list, data list and calendar, gets the drop-down glyph.
TEditButtonStyleEh MainButtonStyle(TInplaceEditStyleEh Style) {
    switch (Style) {
        case esEllipsisEh:
            return ebsEllipsisEh;
        case esUpDownEh:
            return ebsUpDownEh;
        default:
            return ebsDropDownEh;
    }
}

// An explicit button style wins regardless of the field. cbsDropDown gives a drop-down even on a
// field with no list. Only cbsAuto looks at the field.
TInplaceEditStyleEh ColumnEditStyle(TColumnEh& Column) {
    switch (Column.ButtonStyle()) {
        case cbsEllipsis:
            return esEllipsisEh;
        case cbsUpDown:
            return esUpDownEh;
        case cbsDropDown:
            return esDropDownEh;
        case cbsNone:
            return esSimpleEh;
        case cbsAuto:
            break;
    }
    return AutoEditStyle(Column);
}

// Sums the widths of the column's edit buttons. The main button counts only when the edit style is
// not simple, and every visible extra button adds its own width. A flat grid adds a 1-pixel gap
// after each button. Example on a non-flat grid where SM_CXVSCROLL is 17, with a drop-down style
// and two visible buttons of width 0 and 20: 17 + 17 + 20 = 54.
int TColumnEh::EditButtonsWidth() {
    IGridColumnsHostEh* grid = GridHost();
    const bool flat = grid != nullptr && grid->Flat();
    const int standard = flat ? ComputeFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
    const int gap = flat ? 1 : 0;
    int width = ColumnEditStyle(*this) != esSimpleEh ? standard + gap : 0;
    for (int i = 0; i < editButtons_->Count(); ++i) {
        const TEditButtonEh* button = editButtons_->GetButton(i);
        if (button->Visible())
            width += (button->Width() != 0 ? button->Width() : standard) + gap;
    }
    return width;
}

// Decides whether the column's cell may take a new value. When BeginEdit is set, it also puts the
// grid's data link into edit state. Stepping is set only by value stepping: it stops a memo from
// counting as text, so stepping a memo needs an OnSetText handler.
bool ColumnCellEditable(TColumnEh& Column, bool BeginEdit, bool Stepping) {
    IGridColumnsHostEh* grid = Column.GridHost();
    // Without a grid, only the column's own ReadOnly value decides at this point.
    bool allowed = (grid == nullptr || GridOpenForEditing(grid)) && !Column.ReadOnly();
    TField* field = Column.ResolveField();
    if (field == nullptr)
        return false;
    TField* tested = field;
    if (field->Lookup()) {
        const std::vector<TField*> keys = KeyFieldsOf(field);
        allowed = allowed && !keys.empty() && AllModifiable(keys);
        // For a lookup field, the first key field stands in for the field in the blob and
        // CanModify tests below. With no key fields, allowed is already false, so tested is never
        // read as nullptr.
        tested = keys.empty() ? nullptr : keys.front();
    }
    if (allowed) {
        const bool memoAsText =
            !Stepping && grid != nullptr && grid->MemoAsText() && tested->DataType() == ftMemo;
        // A blob field can be written only through an OnSetText handler, or as a memo the grid
        // shows as text.
        const bool blobWritable = !tested->IsBlob() || static_cast<bool>(tested->OnSetText) || memoAsText;
        allowed = tested->CanModify() && blobWritable && (grid == nullptr || grid->GridAllowsCellEdit());
    }
    // The result follows the link's Editing state after Edit, so a dataset that did not enter edit
    // state makes the cell not editable. The field is marked modified only after that succeeds.
    // Without a grid, BeginEdit does nothing.
    if (allowed && BeginEdit && grid != nullptr) {
        TGridDataLinkEh* link = grid->DataLink();
        link->Edit();
        allowed = link->Editing();
        if (allowed)
            link->MarkModified();
    }
    return allowed;
}

bool TColumnEh::IsEditable(bool BeginEdit) {
    return ColumnCellEditable(*this, BeginEdit, false);
}

// Writes a value from the cell editor or from stepping. UseText selects between Text and Value.
// Callers pass Text even when UseText is false, because the MRU list below records Text.
void TColumnEh::PutCellValue(std::string Text, Variant Value, bool UseText) {
    IGridColumnsHostEh* grid = GridHost();
    if (grid == nullptr)
        return;
    bool handled = false;
    // The handler runs before the field is resolved. Setting handled skips both the field write
    // and the MRU list.
    if (OnUpdateData)
        OnUpdateData(this, Text, Value, UseText, handled);
    TField* field = ResolveField();
    if (handled || field == nullptr)
        return;
    if (UseText) {
        // A memo shown as text is written through SetAsString, not SetText.
        if (grid->MemoAsText() && field->DataType() == ftMemo)
            field->SetAsString(Text);
        else
            field->SetText(Text);
    } else if (field->Lookup() && !field->KeyFields.empty()) {
        // A lookup field stores nothing itself: Value holds the values for the key fields named in
        // KeyFields, and they are assigned on the dataset.
        AssignFieldsFromVariant(field->DataSet(), field->KeyFields, Value);
    } else {
        field->SetValue(Value);
    }
    // The text is recorded only while the inplace editor is both shown and showing, so stepping
    // without an open editor adds nothing.
    if (mruList_->AutoAdd() && mruList_->Active() && grid->EditorShown() && grid->EditorShowing())
        mruList_->AddItem(Text);
}

// Returns nullptr when the column has no field, or when the field has no lookup dataset.
TDataSet* ColumnLookupDataSet(TColumnEh& Column) {
    TField* field = Column.ResolveField();
    return field != nullptr ? field->LookupDataSet() : nullptr;
}

// The drop-down box's own list source comes before the field's lookup dataset.
TDataSet* ColumnListDataSet(TColumnEh& Column) {
    // A list source whose DataSet is nullptr falls through to the field's lookup dataset.
    const TDataSource* source = Column.DropDownBox()->ListSource();
    if (source != nullptr && source->DataSet() != nullptr)
        return source->DataSet();
    return ColumnLookupDataSet(Column);
}
