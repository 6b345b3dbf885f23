// TpFIBDataSet's container: the dataset's events and errors sent to it, and the user events it
// passes to the dataset.
#include "firebird_datasets/datasets_container.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/rtl/strings.h"

// The framework's error events belong to the dataset: they tell the container first, then the
// application's handlers.
void TpFIBDataSet::AfterConstruction() {
    // The base class is set up first, then the framework's post and delete error events are
    // replaced. The lambdas capture this, so every such error passes through ReportError on this
    // dataset.
    TFIBDataSet::AfterConstruction();
    TDataSet::OnPostError = [this](TDataSet*, EDatabaseError& error, TDataAction& action) {
        ReportError(deOnPostError, error, action);
    };
    TDataSet::OnDeleteError = [this](TDataSet*, EDatabaseError& error, TDataAction& action) {
        ReportError(deOnDeleteError, error, action);
    };
}

// The container sees the error first and may change action before the application's handler does.
// Any kind other than deOnPostError selects OnDeleteError.
void TpFIBDataSet::ReportError(TKindDataSetError kind, EDatabaseError& error, TDataAction& action) {
    if (d_->container_ != nullptr)
        d_->container_->DataSetError(this, kind, error, action);
    const TDataSetErrorEvent& handler = kind == deOnPostError ? OnPostError : OnDeleteError;
    if (handler)
        handler(this, error, action);
}

void TpFIBDataSet::NotifyContainer(TKindDataSetEvent event) {
    if (d_->container_ != nullptr)
        d_->container_->DataSetEvent(this, event);
}

// Setting the same container again is ignored, so the dataset is never added twice. It leaves the
// old container before joining the new one, and nullptr simply detaches it.
void TpFIBDataSet::SetContainer(TDataSetsContainer* value) {
    if (value == d_->container_)
        return;
    if (d_->container_ != nullptr)
        d_->container_->RemoveDataSet(this);
    d_->container_ = value;
    if (d_->container_ != nullptr)
        d_->container_->AddDataSet(this);
}

// The name is upper-cased only for comparison. CLOSE and OPEN are handled by the dataset and not
// forwarded to the container. Other events go to the container with their original spelling.
// OnUserEvent runs afterwards for every event, CLOSE and OPEN included.
void TpFIBDataSet::ReceiveUserEvent(TObject* sender, const std::string& eventName, std::string& info) {
    const std::string name = UpperCase(eventName);
    if (name == "CLOSE")
        Close();
    else if (name == "OPEN")
        Open();
    else if (d_->container_ != nullptr)
        d_->container_->UserEvent(sender, this, eventName, info);
    if (OnUserEvent)
        OnUserEvent(sender, this, eventName, info);
}

// Each event reaches the container before the application's handler of the same event.
void TpFIBDataSet::DoBeforeOpen() {
    NotifyContainer(deBeforeOpen);
    TFIBDataSet::DoBeforeOpen();
}

void TpFIBDataSet::DoBeforeClose() {
    NotifyContainer(deBeforeClose);
    TFIBDataSet::DoBeforeClose();
}

void TpFIBDataSet::DoAfterClose() {
    NotifyContainer(deAfterClose);
    TFIBDataSet::DoAfterClose();
}

void TpFIBDataSet::DoBeforeInsert() {
    // The refusal comes before the notification, so the container never hears of an insert that is
    // refused.
    RefuseInUpdateHandler("Insert");
    NotifyContainer(deBeforeInsert);
    TFIBDataSet::DoBeforeInsert();
}

void TpFIBDataSet::DoAfterInsert() {
    NotifyContainer(deAfterInsert);
    TFIBDataSet::DoAfterInsert();
}

void TpFIBDataSet::DoAfterEdit() {
    NotifyContainer(deAfterEdit);
    TFIBDataSet::DoAfterEdit();
}

void TpFIBDataSet::DoBeforePost() {
    NotifyContainer(deBeforePost);
    // Captured here while State still reports dsInsert, before the base post runs.
    d_->insertionPosting_ = State() == dsInsert;
    TFIBDataSet::DoBeforePost();
}

void TpFIBDataSet::DoBeforeCancel() {
    NotifyContainer(deBeforeCancel);
    TFIBDataSet::DoBeforeCancel();
}

void TpFIBDataSet::DoAfterCancel() {
    NotifyContainer(deAfterCancel);
    TFIBDataSet::DoAfterCancel();
}

void TpFIBDataSet::DoBeforeDelete() {
    RefuseInUpdateHandler("Delete");
    NotifyContainer(deBeforeDelete);
    TFIBDataSet::DoBeforeDelete();
}

void TpFIBDataSet::DoAfterDelete() {
    NotifyContainer(deAfterDelete);
    TFIBDataSet::DoAfterDelete();
}

// Scroll events are silent while the dataset moves about by itself.
void TpFIBDataSet::DoBeforeScroll() {
    RefuseInUpdateHandler("Moving to another record");
    // Scrolls the dataset makes itself are not reported to the container, but the refusal above
    // still applies to them.
    if (!InInternalUpdate())
        NotifyContainer(deBeforeScroll);
    TFIBDataSet::DoBeforeScroll();
}

void TpFIBDataSet::DoAfterScroll() {
    if (!InInternalUpdate())
        NotifyContainer(deAfterScroll);
    TFIBDataSet::DoAfterScroll();
}

void TpFIBDataSet::DoOnCalcFields() {
    NotifyContainer(deOnCalcFields);
    TFIBDataSet::DoOnCalcFields();
}

void TpFIBDataSet::DoBeforeRefresh() {
    RefuseInUpdateHandler("Refresh");
    NotifyContainer(deBeforeRefresh);
    TFIBDataSet::DoBeforeRefresh();
}

void TpFIBDataSet::DoAfterRefresh() {
    NotifyContainer(deAfterRefresh);
    TFIBDataSet::DoAfterRefresh();
}
