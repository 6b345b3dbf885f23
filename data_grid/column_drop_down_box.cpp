/*
 * Publishes and copies a drop-down box's settings. Columns, column defaults and options are
 * forwarded to the drop-down grid or to the owner's IDropDownBoxOwnerEh interface. When that
 * interface or its grid is missing, each getter gives nullptr or an empty option set and each
 * setter does nothing. Assign copies through the setters, so the same forwarding applies to it,
 * and the owner is asked to watch any list source that is set.
 */
#include "data_grid/column_drop_down_box.h"

#include "data_grid/column_def_values.h"
#include "data_grid/columns.h"
#include "data_grid/grid_columns_host.h"
#include "platform/db/data_source.h"

#include <string>
#include <vector>

namespace {

// The names the Options set property is read and written with.
const std::vector<std::string> kLookupGridOptions{"dlgColumnResizeEh", "dlgColLinesEh", "dlgRowLinesEh",
                                                  "dlgAutoSortMarkingEh", "dlgMultiSortMarkingEh"};

}  // namespace

const TPropertyList& TColumnDropDownBoxEh::Published() {
    using B = TColumnDropDownBoxEh;
    // Built once on first call and shared. Columns is written only when ColumnsCustomized is true,
    // so columns the user has not customized stay out of the stream.
    static const TPropertyList list =
        TPublish<B>(TPersistent::Published())
            .Boolean("AutoFitColWidths", &B::AutoFitColWidths, &B::SetAutoFitColWidths)
            .Default(true)
            .Object("ColumnDefValues", &B::ColumnDefValues)
            .Collection("Columns", &B::Columns)
            .StoredWhen(&B::ColumnsCustomized)
            .Component("ListSource", &B::ListSource, &B::SetListSource)
            .SetOf("Options", &B::Options, &B::SetOptions, kLookupGridOptions)
            .Default(TDBLookupGridEhOptions{dlgColLinesEh})
            .StoredWhen(&B::HasDropDownGrid)
            .Boolean("UseMultiTitle", &B::UseMultiTitle, &B::SetUseMultiTitle)
            .Default(false);
    return list;
}

// Two steps: the owner must implement IDropDownBoxOwnerEh, and that owner must have a grid host.
// If either is missing the result is nullptr, which every forwarding member below checks.
IGridColumnsHostEh* TColumnDropDownBoxEh::DropDownGrid() const {
    IDropDownBoxOwnerEh* owner = BoxOwner();
    return owner != nullptr ? owner->DropDownGridHost() : nullptr;
}

// Without a drop-down grid there are no options to keep, and none to read back into.
bool TColumnDropDownBoxEh::HasDropDownGrid() const {
    return DropDownGrid() != nullptr;
}

TColumnDefValuesEh* TColumnDropDownBoxEh::ColumnDefValues() const {
    IGridColumnsHostEh* grid = DropDownGrid();
    return grid != nullptr ? grid->ColumnDefValues() : nullptr;
}

void TColumnDropDownBoxEh::SetColumnDefValues(const TColumnDefValuesEh& Value) {
    // Copies into the grid's own defaults object rather than replacing it; without a grid the
    // value is dropped.
    if (TColumnDefValuesEh* own = ColumnDefValues())
        own->Assign(Value);
}

TDBGridColumnsEh* TColumnDropDownBoxEh::Columns() const {
    IGridColumnsHostEh* grid = DropDownGrid();
    return grid != nullptr ? grid->Columns() : nullptr;
}

void TColumnDropDownBoxEh::SetColumns(const TDBGridColumnsEh& Value) {
    if (TDBGridColumnsEh* own = Columns())
        own->Assign(Value);
}

// False without a grid, so a box without one never stores Columns.
bool TColumnDropDownBoxEh::ColumnsCustomized() const {
    const TDBGridColumnsEh* columns = Columns();
    return columns != nullptr && columns->IsCustomized();
}

TDBLookupGridEhOptions TColumnDropDownBoxEh::Options() const {
    IDropDownBoxOwnerEh* owner = BoxOwner();
    // Without the owner interface this is an empty set, not the published default of column lines.
    return owner != nullptr ? owner->GetDropDownOptions() : TDBLookupGridEhOptions{};
}

void TColumnDropDownBoxEh::SetOptions(TDBLookupGridEhOptions Value) {
    if (IDropDownBoxOwnerEh* owner = BoxOwner())
        owner->SetDropDownOptions(Value);
}

// The owner's grid is asked to hear when the source goes, once per source.
void TColumnDropDownBoxEh::SetListSource(TDataSource* Value) {
    // The equality check comes before the watch request. Setting nullptr also reaches the owner's
    // WatchComponent.
    if (Value == listSource_)
        return;
    listSource_ = Value;
    if (IDropDownBoxOwnerEh* owner = BoxOwner())
        owner->WatchComponent(Value);
}

// The pointer is cleared only when the freed component is the current list source. A null
// component never matches, even when no source is set.
void TColumnDropDownBoxEh::ForgetComponent(const TComponent* Component) {
    if (Component != nullptr && Component == listSource_)
        listSource_ = nullptr;
}

void TColumnDropDownBoxEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TColumnDropDownBoxEh*>(&Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Self-assignment returns before any setter runs.
    if (source == this)
        return;
    SetAutoFitColWidths(source->AutoFitColWidths());
    if (const TColumnDefValuesEh* defaults = source->ColumnDefValues())
        SetColumnDefValues(*defaults);
    // A source without customized columns clears this box's columns, so the target's
    // customizations do not survive the copy.
    if (source->ColumnsCustomized())
        SetColumns(*source->Columns());
    else if (TDBGridColumnsEh* own = Columns())
        own->Clear();
    // Copied even when the source has no owner interface; an empty set is then written.
    SetOptions(source->Options());
    SetUseMultiTitle(source->UseMultiTitle());
    // Goes through SetListSource, so the owner is asked to watch the copied source.
    SetListSource(source->ListSource());
}
