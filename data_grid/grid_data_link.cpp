/*
 * Links the grid to its dataset: a map from column field names to fields, the dataset's events
 * passed on to the grid, and a modified_ flag that decides whether UpdateData posts the grid's
 * edit text. MapField appends entries, growing the map through NextGridMapCapacity up to
 * MaxMapCount, and registers each mapped field for free notification to the grid's receiver.
 * FieldFreed empties the entries of a freed component, and ResetFieldMap empties the whole map.
 * Record, dataset and activation events clear modified_ only after the grid has handled them.
 */
#include "data_grid/grid_data_link.h"

#include <algorithm>
#include <string_view>

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/grid_types.h"

namespace {

constexpr std::string_view STooManyColumnsError = "Grid requested to display more than 256 columns";

}  // namespace

// Works in long long, so doubling cannot overflow int: 0 becomes 8, otherwise the capacity
// doubles, is raised to Count + 1 when still too small, and is capped at MaxMapCount. Capacity 0
// with count 20 gives 21, and capacity 8 with count 8 gives 16.
int NextGridMapCapacity(int Capacity, int Count) {
    long long next = Capacity == 0 ? 8 : 2LL * Capacity;
    if (next <= Count)
        next = Count + 1LL;
    return static_cast<int>(std::min<long long>(next, TGridDataLinkEh::MaxMapCount));
}

TGridDataLinkEh::~TGridDataLinkEh() {
    ResetFieldMap();
}

// shrink_to_fit frees the storage, and a capacity of zero makes the next MapField grow the map to
// 8.
void TGridDataLinkEh::ResetFieldMap() {
    map_.clear();
    map_.shrink_to_fit();
    mapCapacity_ = 0;
    mapCount_ = 0;
}

// The limit is checked and the field is looked up before the map grows, so a lookup that throws
// leaves the map as it was. In sparse mode a name without a field still takes an entry, with index
// -1.
bool TGridDataLinkEh::MapField(const std::string& FieldName) {
    if (mapCount_ >= MaxMapCount)
        throw EInvalidGridOperation(std::string(STooManyColumnsError));
    TField* field = LookUpField(FieldName);
    if (mapCount_ == mapCapacity_)
        GrowMap();
    MapEntryEh& entry = map_[static_cast<std::size_t>(mapCount_)];
    entry.field = field;
    entry.fieldIndex = field != nullptr ? DataSet()->Fields().IndexOf(field) : -1;
    if (field != nullptr)
        field->FreeNotification(grid_->FieldFreeNoticeReceiver());
    ++mapCount_;
    return true;
}

TField* TGridDataLinkEh::LookUpField(const std::string& FieldName) const {
    TDataSet* dataSet = DataSet();
    if (dataSet == nullptr)
        return nullptr;
    return sparseMapping_ ? dataSet->FindField(FieldName) : dataSet->FieldByName(FieldName);
}

void TGridDataLinkEh::GrowMap() {
    mapCapacity_ = NextGridMapCapacity(mapCapacity_, mapCount_);
    map_.resize(static_cast<std::size_t>(mapCapacity_));
}

TField* TGridDataLinkEh::FieldAt(int Index) const {
    if (Index < 0 || Index >= mapCount_)
        return nullptr;
    // The entry's own field, not the list's field at its index: fields may have come or gone
    // since the map was built, and a freed one is already cleared.
    TField* field = map_[static_cast<std::size_t>(Index)].field;
    return field != nullptr && field->DataSet() == DataSet() ? field : nullptr;
}

void TGridDataLinkEh::FieldFreed(const TComponent* Component) {
    if (Component == nullptr)
        return;
    for (MapEntryEh& entry : map_)
        if (entry.field != nullptr && static_cast<const TComponent*>(entry.field) == Component)
            entry = MapEntryEh{};
}

// No dataset counts as default fields; in sparse mode, any mapped name that found no field makes
// the answer false.
bool TGridDataLinkEh::DefaultFields() const {
    TDataSet* dataSet = DataSet();
    if (dataSet == nullptr)
        return true;
    if (!dataSet->DefaultFields())
        return false;
    if (!sparseMapping_)
        return true;
    auto used = map_.begin() + mapCount_;
    return std::none_of(map_.begin(), used, [](const MapEntryEh& entry) { return entry.fieldIndex < 0; });
}

// A modified record goes through RecordChanged(nullptr), which also clears modified_; otherwise
// the dataset's edit is cancelled.
void TGridDataLinkEh::Reset() {
    if (modified_)
        RecordChanged(nullptr);
    else if (DataSet() != nullptr)
        DataSet()->Cancel();
}

// In a mem-table view, a jump of more than one moves by record number when the target lies between
// 1 and RecordCount, and returns Distance. From RecNo 5 by 10 with 12 records the target is 15, so
// the dataset's own MoveBy runs.
int TGridDataLinkEh::MoveBy(int Distance) {
    TDataSet* dataSet = DataSet();
    if (dataSet == nullptr)
        return 0;
    if (Active() && grid_->InMemTableView() && (Distance > 1 || Distance < -1) &&
        dataSet->State() == dsBrowse) {
        long long target = static_cast<long long>(dataSet->RecNo()) + Distance;
        if (target >= 1 && target <= dataSet->RecordCount()) {
            dataSet->SetRecNo(static_cast<int>(target));
            return Distance;
        }
    }
    return dataSet->MoveBy(Distance);
}

void TGridDataLinkEh::ActiveChanged() {
    grid_->DataLinkActiveChanged(Active());
    modified_ = false;
}

void TGridDataLinkEh::DataSetChanged() {
    grid_->LinkDataSetChanged();
    modified_ = false;
}

void TGridDataLinkEh::DataSetScrolled(int Distance) {
    grid_->LinkDataSetScrolled(Distance);
}

void TGridDataLinkEh::EditingChanged() {
    grid_->EditingStateChanged();
}

void TGridDataLinkEh::FocusControl(TField* Field) {
    if (Field == nullptr)
        return;
    grid_->SelectFieldColumn(Field);
    // The editor opens only when selecting the column actually landed on this field and the grid
    // took focus.
    if (grid_->SelectedField() == Field && grid_->TryFocusGrid())
        grid_->ShowCellEditor();
}

void TGridDataLinkEh::LayoutChanged() {
    const bool wasChanging = grid_->LinkLayoutChanging();
    grid_->SetLinkLayoutChanging(true);
    {
        // The previous value comes back even if RefreshLayout throws, so a nested call keeps the
        // outer call's flag.
        TScopeExit restore([this, wasChanging] { grid_->SetLinkLayoutChanging(wasChanging); });
        grid_->RefreshLayout();
    }
    TDataLink::LayoutChanged();
}

void TGridDataLinkEh::RecordChanged(TField* Field) {
    grid_->RecordChanged(Field);
    modified_ = false;
}

void TGridDataLinkEh::UpdateData() {
    // While the flag is held, any call made during the posting returns at once.
    if (updatingData_)
        return;
    TFlagScope updating(updatingData_);
    if (modified_)
        grid_->PostEditText();
    modified_ = false;
}
