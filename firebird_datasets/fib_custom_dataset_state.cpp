// The accessors that read and set the dataset's private state.
#include "firebird_datasets/fib_custom_dataset_p.h"

TFIBDatabase* TFIBCustomDataSet::Database() const {
    // The database and the read transaction come from the link. The update transaction comes from
    // the update query instead.
    return d_->link_->Database();
}

TFIBTransaction* TFIBCustomDataSet::Transaction() const {
    return d_->link_->Transaction();
}

TFIBTransaction* TFIBCustomDataSet::UpdateTransaction() const {
    return d_->updateQuery_->Transaction();
}

TTransactionKind TFIBCustomDataSet::RefreshTransactionKind() const {
    return d_->refreshTransactionKind_;
}

TFIBBase& TFIBCustomDataSet::Link() const {
    return *d_->link_;
}

TFIBQuery& TFIBCustomDataSet::QSelect() const {
    return *d_->selectQuery_;
}

TFIBQuery& TFIBCustomDataSet::QRefresh() const {
    return *d_->refreshQuery_;
}

TFIBQuery& TFIBCustomDataSet::QInsert() const {
    return *d_->insertQuery_;
}

TFIBQuery& TFIBCustomDataSet::QUpdate() const {
    return *d_->updateQuery_;
}

TFIBQuery& TFIBCustomDataSet::QDelete() const {
    return *d_->deleteQuery_;
}

// The SQL getters return the query's own list by reference, so edits through it change the query's
// text at once. The setters copy the given text through Assign.
TStrings& TFIBCustomDataSet::SelectSQL() const {
    return d_->selectQuery_->SQL();
}

TStrings& TFIBCustomDataSet::InsertSQL() const {
    return d_->insertQuery_->SQL();
}

void TFIBCustomDataSet::SetInsertSQL(const TStrings& value) {
    d_->insertQuery_->SQL().Assign(value);
}

TStrings& TFIBCustomDataSet::UpdateSQL() const {
    return d_->updateQuery_->SQL();
}

void TFIBCustomDataSet::SetUpdateSQL(const TStrings& value) {
    d_->updateQuery_->SQL().Assign(value);
}

TStrings& TFIBCustomDataSet::DeleteSQL() const {
    return d_->deleteQuery_->SQL();
}

void TFIBCustomDataSet::SetDeleteSQL(const TStrings& value) {
    d_->deleteQuery_->SQL().Assign(value);
}

TStrings& TFIBCustomDataSet::RefreshSQL() const {
    return d_->refreshQuery_->SQL();
}

void TFIBCustomDataSet::SetRefreshSQL(const TStrings& value) {
    d_->refreshQuery_->SQL().Assign(value);
}

TSQLs& TFIBCustomDataSet::SQLs() const {
    return *d_->sqls_;
}

// Conditions and Params belong to the select query.
TConditions& TFIBCustomDataSet::Conditions() const {
    return d_->selectQuery_->Conditions();
}

TFIBXSQLDA& TFIBCustomDataSet::Params() const {
    return d_->selectQuery_->GetParams();
}

const TStringList& TFIBCustomDataSet::TableNames() const {
    return d_->tableNames_;
}

TpFIBDsOptions TFIBCustomDataSet::Options() const {
    return d_->options_;
}

void TFIBCustomDataSet::SetOptions(TpFIBDsOptions value) {
    d_->options_ = value;
}

TpPrepareOptions TFIBCustomDataSet::PrepareOptions() const {
    return d_->prepareOptions_;
}

TDetailConditions TFIBCustomDataSet::DetailConditions() const {
    return d_->detailConditions_;
}

void TFIBCustomDataSet::SetDetailConditions(TDetailConditions value) {
    d_->detailConditions_ = value;
}

bool TFIBCustomDataSet::AutoCommit() const {
    return d_->autoCommit_;
}

void TFIBCustomDataSet::SetAutoCommit(bool value) {
    d_->autoCommit_ = value;
}

TCursor TFIBCustomDataSet::SQLScreenCursor() const {
    return d_->sqlScreenCursor_;
}

void TFIBCustomDataSet::SetSQLScreenCursor(TCursor value) {
    d_->sqlScreenCursor_ = value;
}

int TFIBCustomDataSet::BufferChunks() const {
    return d_->bufferChunks_;
}

bool TFIBCustomDataSet::UniDirectional() const {
    return d_->uniDirectional_;
}

bool TFIBCustomDataSet::CachedUpdates() const {
    return d_->cachedUpdates_;
}

TFIBUpdateRecordTypes TFIBCustomDataSet::UpdateRecordTypes() const {
    return d_->updateRecordTypes_;
}

int TFIBCustomDataSet::WaitEndMasterInterval() const {
    return d_->waitEndMasterInterval_;
}

void TFIBCustomDataSet::SetWaitEndMasterInterval(int value) {
    d_->waitEndMasterInterval_ = value;
}

bool TFIBCustomDataSet::Prepared() const {
    return d_->prepared_;
}

int TFIBCustomDataSet::FetchedCount() const {
    return d_->fetchedCount_;
}

int TFIBCustomDataSet::CurrentIndex() const {
    return d_->currentIndex_;
}

bool TFIBCustomDataSet::UpdatesPending() const {
    return d_->updatesPending_;
}

int TFIBCustomDataSet::CachedChangeCount() const {
    return d_->pendingChanges_;
}

// Each call adds one to the count. InInternalUpdate stays true while the count is above zero, so
// calls may nest.
void TFIBCustomDataSet::BeginInternalUpdate() {
    ++d_->internalUpdateCount_;
}

bool TFIBCustomDataSet::InInternalUpdate() const {
    return d_->internalUpdateCount_ > 0;
}

bool TFIBCustomDataSet::ParamFieldOldValues() const {
    return d_->paramFieldOldValues_;
}

void TFIBCustomDataSet::SetParamFieldOldValues(bool value) {
    d_->paramFieldOldValues_ = value;
}

// SortFieldCount and IsSorted read the description. SortedByDoSort is a separate flag set by
// DoLocalSort, so the two can disagree: an empty field list leaves IsSorted false and
// SortedByDoSort true.
int TFIBCustomDataSet::SortFieldCount() const {
    return static_cast<int>(d_->sortFields_.size());
}

bool TFIBCustomDataSet::IsSorted() const {
    return !d_->sortFields_.empty();
}

bool TFIBCustomDataSet::SortedByDoSort() const {
    return d_->sortedByDoSort_;
}

// The parser, cache and blob streams stay owned by the private state. Callers get plain pointers
// or references to them.
TExpressionParser* TFIBCustomDataSet::FilterParser() const {
    return d_->filterParser_.get();
}

bool TFIBCustomDataSet::WaitingForMaster() const {
    // Waiting is reported only while a timer exists and is enabled.
    return d_->waitMasterTimer_ != nullptr && d_->waitMasterTimer_->Enabled();
}

bool TFIBCustomDataSet::ReopeningAsDetail() const {
    return d_->reopeningAsDetail_;
}

const TDataSetNotifyEvent& TFIBCustomDataSet::OnEndScroll() const {
    return d_->onEndScroll_;
}

// The returned scope is bound to readHiddenRecords_, which ReadHiddenRecords reports.
TFlagScope TFIBCustomDataSet::ReadingHiddenRecords() {
    return TFlagScope(d_->readHiddenRecords_);
}

// MarkUpdatesPending sets only the flag and leaves CachedChangeCount unchanged.
// ClearPendingUpdates resets both.
void TFIBCustomDataSet::MarkUpdatesPending() {
    d_->updatesPending_ = true;
}

bool TFIBCustomDataSet::ReadHiddenRecords() const {
    return d_->readHiddenRecords_;
}

TRecordsCache* TFIBCustomDataSet::Cache() const {
    return d_->cache_.get();
}

const TFIBFieldDescrList& TFIBCustomDataSet::Descriptors() const {
    return d_->descriptors_;
}

int TFIBCustomDataSet::RecordBufferSize() const {
    return d_->recordBufferSize_;
}

int TFIBCustomDataSet::CalcFieldsOffset() const {
    return d_->calcFieldsOffset_;
}

void TFIBCustomDataSet::ClearPendingUpdates() {
    d_->pendingChanges_ = 0;
    d_->updatesPending_ = false;
}

// FreeBlobStream empties an entry without removing it, so freed streams still count here until
// FreeBlobStreams clears the list.
std::size_t TFIBCustomDataSet::BlobStreamCount() const {
    return d_->blobStreams_.size();
}
