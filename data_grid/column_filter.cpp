/*
 * Implements the column filter. It stores the published settings and derives the filter field, key
 * field, list dataset and result field, each from its own setting when that is set and otherwise
 * from the column's lookup field. It parses typed text into a filter expression. When a key field
 * applies, the parsed text is replaced by a lookup in the list dataset that turns the text into
 * key values. SetExpressionText parses and then repaints the grid, and BuildValueList supplies the
 * filter row's drop-down values.
 */
#include "data_grid/column_filter.h"

#include "data_controls/dataset_field_value_list.h"
#include "data_controls/field_data_link.h"
#include "data_grid/column.h"
#include "data_grid/grid_columns_host.h"
#include "data_grid/grid_data_link.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/datetime_fields.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime_parse.h"
#include "platform/ui/grid.h"

// The link belongs to the filter for its whole life and holds the list source. column_ may be
// nullptr; the helpers below check it before use.
TSTColumnFilterEh::TSTColumnFilterEh(TColumnEh* Column)
    : column_(Column), listLink_(std::make_unique<TFieldDataLinkEh>()) {}

TSTColumnFilterEh::~TSTColumnFilterEh() = default;

const TPropertyList& TSTColumnFilterEh::Published() {
    using F = TSTColumnFilterEh;
    // Only these five properties are streamed; the list size, the parsed expression and the typed
    // text are not.
    static const TPropertyList list = TPublish<F>(TPersistent::Published())
                                          .String("DataField", &F::DataField, &F::SetDataField)
                                          .String("KeyField", &F::KeyField, &F::SetKeyField)
                                          .String("ListField", &F::ListField, &F::SetListField)
                                          .Component("ListSource", &F::ListSource, &F::SetListSource)
                                          .Boolean("Visible", &F::Visible, &F::SetVisible)
                                          .Default(true);
    return list;
}

TPersistent* TSTColumnFilterEh::GetOwner() const {
    return column_;
}

void TSTColumnFilterEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TSTColumnFilterEh*>(&Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Plain fields are copied directly. Visible and ListSource go through their setters, so the
    // column hears of a visibility change and is asked to watch the new source. The expression and
    // the typed text are not copied.
    dataField_ = source->dataField_;
    SetVisible(source->visible_);
    keyField_ = source->keyField_;
    listField_ = source->listField_;
    SetListSource(source->ListSource());
}

TDataSource* TSTColumnFilterEh::ListSource() const {
    return listLink_->BoundDataSource();
}

// The column is asked to watch every value, including nullptr and an unchanged source.
void TSTColumnFilterEh::SetListSource(TDataSource* Value) {
    listLink_->SetDataSource(Value);
    if (column_ != nullptr)
        column_->WatchComponent(Value);
}

void TSTColumnFilterEh::SetVisible(bool Value) {
    if (Value == visible_)
        return;
    visible_ = Value;
    if (column_ != nullptr)
        column_->NotifyChanged(false);
}

TCustomDBGridEh* TSTColumnFilterEh::OwnerGrid() const {
    return column_ != nullptr ? column_->OwnerGrid() : nullptr;
}

IGridColumnsHostEh* TSTColumnFilterEh::GridHost() const {
    return column_ != nullptr ? column_->GridHost() : nullptr;
}

TField* TSTColumnFilterEh::ColumnField() const {
    return column_ != nullptr ? column_->ResolveField() : nullptr;
}

TField* TSTColumnFilterEh::LookupField() const {
    TField* field = ColumnField();
    return field != nullptr && field->Lookup() ? field : nullptr;
}

bool TSTColumnFilterEh::GridLinkActive() const {
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr && grid->DataLink()->Active();
}

bool TSTColumnFilterEh::HasDropDownButton() const {
    IGridColumnsHostEh* grid = GridHost();
    // A drop-down appears with a list source, or when the grid has a memory table. Without a grid,
    // the list source alone decides.
    return ListSource() != nullptr || (grid != nullptr && grid->HasMemTable());
}

// The order of precedence is an explicit DataField, then a lookup field's KeyFields (only while
// the grid link is active), then the column's field name. For example, a lookup column on an
// inactive grid filters by its own field name.
std::string TSTColumnFilterEh::FilterFieldName() const {
    if (!dataField_.empty())
        return dataField_;
    if (TField* lookup = LookupField(); lookup != nullptr && GridLinkActive())
        return lookup->KeyFields;
    return column_ != nullptr ? column_->FieldName() : std::string();
}

// Empty for a plain column without KeyField, which tells ParseExpressionText not to read through a
// key.
std::string TSTColumnFilterEh::FilterKeyField() const {
    if (!keyField_.empty())
        return keyField_;
    TField* lookup = LookupField();
    return lookup != nullptr ? lookup->LookupKeyFields : std::string();
}

// A list source takes precedence over the lookup dataset, so setting one on a lookup column
// changes where keys are looked up.
TDataSet* TSTColumnFilterEh::ListDataSet() const {
    if (TDataSource* source = ListSource())
        return source->DataSet();
    TField* lookup = LookupField();
    return lookup != nullptr ? lookup->LookupDataSet() : nullptr;
}

std::string TSTColumnFilterEh::ListResultField() const {
    if (!listField_.empty())
        return listField_;
    TField* lookup = LookupField();
    return lookup != nullptr ? lookup->LookupResultField : std::string();
}

// With a key field, the first value is the looked-up key list, not the parsed operand.
Variant TSTColumnFilterEh::FirstFilterValue() const {
    return FilterKeyField().empty() ? expression_.FirstOperand : keyValueList_;
}

Variant TSTColumnFilterEh::SecondFilterValue() const {
    return expression_.SecondOperand;
}

void TSTColumnFilterEh::ParseExpressionText(const std::string& Text) {
    // Read once, so the data-kind choice and the key-field step below agree.
    const std::string keyFields = FilterKeyField();
    // Through a key field the text names an entry of the list, whatever the type of the keys.
    TFilterTextSettingsEh settings = SystemFilterTextSettings();
    if (TField* field = ColumnField()) {
        // With a key field the text is parsed as a string whatever the column's type; otherwise
        // the kind follows the field's data type. A date-time field with a display format adds
        // that layout, so text typed as shown parses back.
        expression_.DataKind = keyFields.empty() ? FilterDataKindOf(field->DataType()) : fdkStringEh;
        if (const auto* dates = dynamic_cast<const TDateTimeField*>(field);
            dates && !dates->DisplayFormat.empty())
            settings.ShownDateTime = FormatSettingsOfLayout(dates->DisplayFormat, settings.DateTime);
    }
    ParseFilterExpression(Text, expression_, settings);
    // Null and not-null conditions skip the lookup and keep their parsed form.
    if (!keyFields.empty() && expression_.FirstOperator != fokNullEh &&
        expression_.FirstOperator != fokNotNullEh)
        ReadThroughKeyField(Text, keyFields);
    filterText_ = Text;
}

// The typed text names a record of the list dataset; the condition is on that record's keys.
void TSTColumnFilterEh::ReadThroughKeyField(const std::string& Text, const std::string& KeyFields) {
    // Empty text skips the lookup entirely, so the key list becomes Null.
    TDataSet* list = Text.empty() ? nullptr : ListDataSet();
    // Without a list to look in nothing is found: keys of an earlier text must not stay.
    keyValueList_ =
        list != nullptr ? list->Lookup(ListResultField(), Variant(Text), KeyFields) : Variant::Null();
    // The operators parsed from the text are discarded, and the expression is rebuilt from the
    // lookup outcome.
    ParseFilterExpression("", expression_);
    expression_.DataKind = fdkStringEh;
    // Non-empty text that finds no record becomes an is-null condition; empty text leaves the
    // expression empty.
    if (keyValueList_.IsNull()) {
        if (!Text.empty())
            expression_.FirstOperator = fokNullEh;
        return;
    }
    // Found keys give an In condition. The text stays as the operand for display, while
    // FirstFilterValue supplies the keys.
    expression_.FirstOperator = fokInEh;
    expression_.FirstOperand = Variant(Text);
}

void TSTColumnFilterEh::SetExpressionText(const std::string& Text) {
    ParseExpressionText(Text);
    // Parsing happens even without a grid; only the repaint and the editor placement need one.
    IGridColumnsHostEh* grid = GridHost();
    if (grid == nullptr)
        return;
    grid->ColumnsGridControl()->Invalidate();
    if (grid->FilterEditingActive())
        grid->PlaceFilterEditor(false);
}

void TSTColumnFilterEh::Reset() {
    // Cleared here because, without a key field, parsing never touches the key list.
    keyValueList_ = Variant::Null();
    SetExpressionText("");
}

std::unique_ptr<TDatasetFieldValueListEh> TSTColumnFilterEh::BuildValueList() const {
    TDataSource* source = ListSource();
    // Needs both an active grid link and an active list source dataset. Unlike ListDataSet, there
    // is no fallback to the lookup dataset here.
    if (!GridLinkActive() || source == nullptr || source->DataSet() == nullptr ||
        !source->DataSet()->Active())
        return nullptr;
    // Falls back to the column's field name when ListField is empty. For example, a column on
    // Country with no ListField lists the distinct Country values of the list dataset.
    const std::string fieldName =
        listField_.empty() && column_ != nullptr ? column_->FieldName() : listField_;
    // A field missing from the list dataset also gives nullptr.
    if (source->DataSet()->FindField(fieldName) == nullptr)
        return nullptr;
    auto values = std::make_unique<TDatasetFieldValueListEh>();
    values->ChangeDataSet(source->DataSet());
    values->ChangeFieldName(fieldName);
    return values;
}

TSTColumnFilterEh* ColumnFilterOf(TColumnEh* Column) {
    // Also nullptr when the column's STFilter is of another type.
    return Column != nullptr ? dynamic_cast<TSTColumnFilterEh*>(Column->STFilter()) : nullptr;
}
