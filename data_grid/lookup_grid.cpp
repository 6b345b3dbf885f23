// The lookup grid's construction, options, property guards and its binding to the master dataset.
#include "data_grid/lookup_grid.h"

#include "data_controls/spec_row.h"
#include "data_grid/column_def_values.h"
#include "data_grid/columns.h"
#include "data_grid/grid_scroll_bar.h"
#include "data_grid/lookup_grid_columns.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

// Creates the owned list source used in lookup mode, the master link and the special row, whose
// changes go to SpecRowChanged, then sets the grid's defaults.
TDBLookupGridEh::TDBLookupGridEh(TComponent* AOwner) : TCustomDBGridEh(AOwner) {
    ControlStyle.Include(csReplicatable);
    SetParentColor(false);
    lookupSource_ = NewComponent<TDataSource>(this);
    masterLink_ = std::make_unique<TLookupGridDataLinkEh>(this);
    specRow_ = std::make_unique<TSpecRowEh>(this);
    specRow_->OnChanged = [this](TSpecRowEh*) { SpecRowChanged(); };
    // The base SetOptions is called because this class's SetOptions takes lookup options, and row
    // selection has no lookup option to carry it.
    TCustomDBGridEh::SetOptions({gdoColLinesEh, gdoRowSelectEh});
    SetExtOptions(ExtOptions() + TDBGridEhExtOptions{gxoTraceColSizingEh});
    SetFlat(true);
    SetMemoAsText(true);
    SetTabStop(false);
    SetTitleExtraHeight(5);
    // CanModifyKey refuses every key change while the master link is read-only.
    masterLink_->SetReadOnly(false);
}

TDBLookupGridEh::~TDBLookupGridEh() {
    specRow_.reset();
    listFields_.clear();
    masterLink_->Detach();
    masterLink_.reset();
}

void TDBLookupGridEh::AfterConstruction() {
    TCustomDBGridEh::AfterConstruction();
    // Both bars track, so the list scrolls while a thumb is dragged.
    for (TDBGridEhScrollBar* bar : {HorzScrollBar(), VertScrollBar()}) bar->SetTracking(true);
}

std::unique_ptr<TColumnDefValuesEh> TDBLookupGridEh::NewColumnDefValues() {
    return std::make_unique<TDBLookupGridColumnDefValuesEh>(this);
}

std::unique_ptr<TDBGridColumnsEh> TDBLookupGridEh::NewColumns() {
    return std::make_unique<TDBGridColumnsEh>(this, TDBGridColumnsEh::ColumnClass<TDBLookupGridColumnEh>());
}

// Each lookup option sets or clears one grid or extended option and leaves the rest as they were;
// {dlgRowLinesEh} sets row lines and clears column lines and column resizing.
void TDBLookupGridEh::SetOptions(TDBLookupGridEhOptions Value) {
    if (Value == lookupOptions_)
        return;
    lookupOptions_ = Value;
    TDBGridEhOptions grid = TCustomDBGridEh::Options();
    const auto follow = [&grid, Value](TDBLookupGridEhOption Own, TDBGridEhOption Grid) {
        if (Value.Contains(Own))
            grid.Include(Grid);
        else
            grid.Exclude(Grid);
    };
    follow(dlgColumnResizeEh, gdoColumnResizeEh);
    follow(dlgColLinesEh, gdoColLinesEh);
    follow(dlgRowLinesEh, gdoRowLinesEh);
    TCustomDBGridEh::SetOptions(grid);
    TDBGridEhExtOptions ext = ExtOptions();
    const auto followExt = [&ext, Value](TDBLookupGridEhOption Own, TDBGridEhExtOption Grid) {
        if (Value.Contains(Own))
            ext.Include(Grid);
        else
            ext.Exclude(Grid);
    };
    followExt(dlgAutoSortMarkingEh, gxoAutoSortMarkingEh);
    followExt(dlgMultiSortMarkingEh, gxoMultiSortMarkingEh);
    SetExtOptions(ext);
}

// Key field, list field and list source are fixed by the lookup field in lookup mode, and cannot
// be set under a fixed data source.
void TDBLookupGridEh::CheckPropertyGuards() {
    if (lookupMode_)
        DatabaseError("Property already defined by lookup field", this);
    if (masterLink_->DataSourceFixed())
        DatabaseError("Operation not allowed in a DBCtrlGrid", this);
}

// Only an active list link is checked; a list dataset linked to the master source raises a
// database error.
void TDBLookupGridEh::CheckNotCircular() {
    TDataSet* list = ListDataSet();
    if (ListDataLink()->Active() && list != nullptr && list->IsLinkedTo(masterLink_->DataSource()))
        DatabaseError("Circular datalinks are not allowed", this);
}

void TDBLookupGridEh::SetKeyField(const std::string& Value) {
    // The guards raise even when the value is unchanged; a real change rebuilds the list fields
    // and refits the column widths.
    CheckPropertyGuards();
    if (Value == keyFieldNames_)
        return;
    keyFieldNames_ = Value;
    RebuildListFields();
    FitColumnWidths();
}

void TDBLookupGridEh::SetListField(const std::string& Value) {
    CheckPropertyGuards();
    if (Value == listFieldName_)
        return;
    listFieldName_ = Value;
    RebuildListFields();
    FitColumnWidths();
}

void TDBLookupGridEh::SetListSource(TDataSource* Source) {
    CheckPropertyGuards();
    TCustomDBGridEh::SetDataSource(Source);
}

// While loading under a fixed data source, the link and masterSource_ keep their source, but a
// non-null source still registers for the free notification that Notification relies on.
void TDBLookupGridEh::SetMasterDataSource(TDataSource* Source) {
    if (!(masterLink_->DataSourceFixed() && ComponentState().Contains(csLoading))) {
        masterLink_->SetDataSource(Source);
        masterSource_ = Source;
    }
    if (Source != nullptr)
        Source->FreeNotification(this);
}

void TDBLookupGridEh::SetDataField(const std::string& Value) {
    if (Value == dataFieldName_)
        return;
    dataFieldName_ = Value;
    RebuildDataFields();
}

void TDBLookupGridEh::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    TCustomDBGridEh::GetChildren(
        [&](TComponent* child) {
            if (child != lookupSource_)
                Proc(child);
        },
        Root);
}

void TDBLookupGridEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomDBGridEh::Notification(AComponent, Operation);
    if (Operation == opRemove && masterLink_ && AComponent != nullptr && AComponent == masterSource_) {
        SetMasterDataSource(nullptr);
        // A source being freed tells its links nothing: drop the master fields here, so no
        // reference to its dataset's fields outlives it.
        RebuildDataFields();
    }
}

void TDBLookupGridEh::SetKeyValue(const Variant& Value) {
    if (Value == keyValue_)
        return;
    keyValue_ = Value;
    RefreshSpecRowState();
}

void TDBLookupGridEh::AssignSpecRow(const TSpecRowEh& Value) {
    specRow_->Assign(Value);
}

void TDBLookupGridEh::InvalidateList() {
    if (!ComponentState().Contains(csLoading))
        Invalidate();
}

TDataSet* TDBLookupGridEh::ListDataSet() const {
    return ListDataLink()->DataSet();
}

TField* TDBLookupGridEh::LookupField() const {
    return lookupMode_ && !dataFields_.empty() ? dataFields_.front() : nullptr;
}

void TDBLookupGridEh::RebuildDataFields() {
    // All three master lists are cleared first, so an inactive link, a missing dataset or an empty
    // data field name leaves them empty and the key Null.
    masterFieldNames_.clear();
    masterFields_.clear();
    dataFields_.clear();
    TDataSet* master = masterLink_->DataSet();
    if (masterLink_->Active() && master != nullptr && !dataFieldName_.empty()) {
        CheckNotCircular();
        dataFields_ = master->GetFieldList(dataFieldName_);
        // A single lookup field takes its key fields in the master as the master fields; any other
        // data fields are themselves the fields the key is written to.
        if (dataFields_.size() == 1 && dataFields_.front()->FieldKind == fkLookup)
            masterFields_ = master->GetFieldList(dataFields_.front()->KeyFields);
        else
            masterFields_ = dataFields_;
        // The names join with semicolons, so data fields Cust and Order give "Cust;Order" for
        // FieldValues and SetFieldValues.
        for (std::size_t i = 0; i < masterFields_.size(); ++i)
            masterFieldNames_ += (i == 0 ? "" : ";") + masterFields_[i]->FieldName;
    }
    SetLookupMode(dataFields_.size() == 1 && dataFields_.front()->FieldKind == fkLookup);
    DataRecordChanged(nullptr);
}

void TDBLookupGridEh::SetLookupMode(bool On) {
    if (On == lookupMode_)
        return;
    // Turning on requires dataFields_ to hold the lookup field; its lookup dataset feeds the owned
    // source, which becomes the grid's data source, and its lookup key fields become the key field
    // names.
    if (On) {
        TField* field = dataFields_.front();
        masterFields_ = field->DataSet()->GetFieldList(field->KeyFields);
        lookupSource_->SetDataSet(field->LookupDataSet());
        keyFieldNames_ = field->LookupKeyFields;
        lookupMode_ = true;
        TCustomDBGridEh::SetDataSource(lookupSource_);
        return;
    }
    // Turning off undoes each step and makes the data fields the master fields again.
    TCustomDBGridEh::SetDataSource(nullptr);
    lookupMode_ = false;
    keyFieldNames_.clear();
    lookupSource_->SetDataSet(nullptr);
    masterFields_ = dataFields_;
}

void TDBLookupGridEh::DataRecordChanged(TField* Field) {
    // nullptr stands for the whole record; a change in any field outside the master fields leaves
    // the key as it is.
    if (Field != nullptr &&
        std::find(masterFields_.begin(), masterFields_.end(), Field) == masterFields_.end())
        return;
    if (masterFields_.empty())
        SetKeyValue(Variant::Null());
    else
        SetKeyValue(masterLink_->DataSet()->FieldValues(masterFieldNames_));
}

// With no master fields the key stays in the grid; otherwise it is written only if the master
// dataset enters edit, and a refused edit drops it, yet the grid still resyncs, repaints and
// clicks.
void TDBLookupGridEh::StoreKeyValue(const Variant& Value) {
    if (masterFields_.empty())
        SetKeyValue(Value);
    else if (masterLink_->Edit())
        masterLink_->DataSet()->SetFieldValues(masterFieldNames_, Value);
    ActiveRecordChanged();
    Repaint();
    Click();
}

bool TDBLookupGridEh::CanModifyKey() {
    // An active list and a writable link are needed; with no master source the grid keeps the key
    // itself, while a master source needs master fields that can all be modified.
    if (!listActive_ || masterLink_->ReadOnly())
        return false;
    if (masterLink_->DataSource() == nullptr)
        return true;
    if (masterFields_.empty())
        return false;
    for (TField* field : masterFields_)
        if (!field->CanModify())
            return false;
    return true;
}
