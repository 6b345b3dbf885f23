// The accessors that read and set TpFIBDataSet's private state.
#include "firebird_datasets/pfib_dataset_p.h"

const TSortedList& TpFIBDataSet::HiddenRecords() const {
    // The reference points into the private state, so it reflects later changes.
    return d_->hiddenRecords_;
}

TAutoUpdateOptions& TpFIBDataSet::AutoUpdateOptions() const {
    return *d_->autoUpdateOptions_;
}

std::string TpFIBDataSet::RecordKeyFields() const {
    // Same key fields as AutoUpdateOptions, returned as a copy.
    return d_->autoUpdateOptions_->KeyFields();
}

void TpFIBDataSet::SetAutoUpdateOptions(const TAutoUpdateOptions& value) {
    // The options object is assigned into, not replaced, so references from AutoUpdateOptions stay
    // valid.
    d_->autoUpdateOptions_->Assign(value);
}

TUpdateKinds TpFIBDataSet::AllowedUpdateKinds() const {
    return d_->allowedUpdateKinds_;
}

void TpFIBDataSet::SetAllowedUpdateKinds(TUpdateKinds value) {
    d_->allowedUpdateKinds_ = value;
}

void TpFIBDataSet::ForgetVisibleCount() {
    // -1 marks the visible count as not known, so it has to be counted again.
    d_->visibleCountFetched_ = -1;
}

TFIBQuery& TpFIBDataSet::QLock() const {
    return *d_->lockQuery_;
}

TFormatFields& TpFIBDataSet::DefaultFormats() const {
    return *d_->defaultFormats_;
}

void TpFIBDataSet::SetDefaultFormats(const TFormatFields& value) {
    // The formats are copied into the existing object, not replaced.
    d_->defaultFormats_->Assign(value);
}

TDataSetsContainer* TpFIBDataSet::Container() const {
    return d_->container_;
}

TStrings& TpFIBDataSet::ReceiveEvents() const {
    return *d_->receiveEvents_;
}

void TpFIBDataSet::SetReceiveEvents(const TStrings& value) {
    // The event names are copied into the existing list.
    d_->receiveEvents_->Assign(value);
}

int TpFIBDataSet::KnownRecordCount() const {
    return d_->knownRecordCount_;
}

int TpFIBDataSet::DataSet_ID() const {
    return d_->dataSetId_;
}

const std::string& TpFIBDataSet::Description() const {
    return d_->description_;
}

void TpFIBDataSet::SetDescription(const std::string& value) {
    d_->description_ = value;
}

int TpFIBDataSet::TRepositoryLink::RepositoryId() const {
    // The link reads the id and reads and writes the description on the dataset's state, so the
    // repository can reach them without the dataset's private members.
    return dataSet_.d_->dataSetId_;
}

std::string TpFIBDataSet::TRepositoryLink::RepositoryDescription() const {
    return dataSet_.d_->description_;
}

void TpFIBDataSet::TRepositoryLink::SetRepositoryDescription(const std::string& text) {
    dataSet_.d_->description_ = text;
}
