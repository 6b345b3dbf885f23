#pragma once
// TFIBCustomDataSet: the buffered dataset. Its rows come from a select statement, forward only,
// and are kept in a TRecordsCache, so the user can scroll back and forth over them. Five owned
// statements do the work: select, refresh, and the three modify statements.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "firebird/fib_base.h"
#include "firebird/fib_query.h"
#include "firebird/param_field_access.h"
#include "firebird/transaction.h"
#include "firebird_datasets/dataset_option_sets.h"
#include "firebird_datasets/expression_parser.h"
#include "firebird_datasets/fib_custom_dataset_types.h"
#include "firebird_datasets/fib_fields.h"
#include "firebird_datasets/field_descr_list.h"
#include "firebird_datasets/record_codec.h"
#include "firebird_datasets/records_cache.h"
#include "firebird_datasets/sqls.h"
#include "platform/db/data_link.h"
#include "platform/db/dataset.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/notify_event.h"
#include "platform/rtl/screen_cursor.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/timer.h"

class TFIBDatabase;
class TFIBBlobStream;
class TFIBCustomDataSet;

class TFIBDataLink;

class TFIBCustomDataSet : public TDataSet,
                          public IParamFieldAccess,
                          public IFIBFieldDataSet,
                          public TSQLsOwner {
  public:
    explicit TFIBCustomDataSet(TComponent* AOwner);
    ~TFIBCustomDataSet() override;
    // Lets go of the transactions while the owned statements still exist.
    void BeforeDestruction() override;
    std::string ClassName() const override { return "TFIBCustomDataSet"; }

    // Bytes of the record buffer header, and of a bookmark.
    static constexpr int RecordIndexOffset = 0;
    static constexpr int BookmarkFlagOffset = 4;
    static constexpr int StatusOffset = 5;
    static constexpr int BookmarkBytes = 8;

    // Connections.
    TFIBDatabase* Database() const;
    void SetDatabase(TFIBDatabase* value);
    TFIBTransaction* Transaction() const;
    void SetTransaction(TFIBTransaction* value);
    TFIBTransaction* UpdateTransaction() const;
    virtual void SetUpdateTransaction(TFIBTransaction* value);
    TTransactionKind RefreshTransactionKind() const;
    void SetRefreshTransactionKind(TTransactionKind value);
    TFIBBase& Link() const;

    // Statements and texts.
    TFIBQuery& QSelect() const;
    TFIBQuery& QRefresh() const;
    TFIBQuery& QInsert() const;
    TFIBQuery& QUpdate() const;
    TFIBQuery& QDelete() const;
    TStrings& SelectSQL() const;
    void SetSelectSQL(const TStrings& value);
    TStrings& InsertSQL() const;
    void SetInsertSQL(const TStrings& value);
    TStrings& UpdateSQL() const;
    void SetUpdateSQL(const TStrings& value);
    TStrings& DeleteSQL() const;
    void SetDeleteSQL(const TStrings& value);
    TStrings& RefreshSQL() const;
    void SetRefreshSQL(const TStrings& value);
    TSQLs& SQLs() const;
    TConditions& Conditions() const;
    TFIBXSQLDA& Params() const;
    const TStringList& TableNames() const;

    // Options.
    TpFIBDsOptions Options() const;
    void SetOptions(TpFIBDsOptions value);
    TpPrepareOptions PrepareOptions() const;
    virtual void SetPrepareOptions(TpPrepareOptions value);
    TDetailConditions DetailConditions() const;
    void SetDetailConditions(TDetailConditions value);
    bool AutoCommit() const;
    void SetAutoCommit(bool value);
    TCursor SQLScreenCursor() const;
    void SetSQLScreenCursor(TCursor value);
    int BufferChunks() const;
    void SetBufferChunks(int value);
    bool UniDirectional() const;
    void SetUniDirectional(bool value);
    bool CachedUpdates() const;
    void SetCachedUpdates(bool value);
    TFIBUpdateRecordTypes UpdateRecordTypes() const;
    void SetUpdateRecordTypes(TFIBUpdateRecordTypes value);
    TDataSource* GetDataSource() const override;
    // Client error 50 for a source that would link the dataset to itself.
    void SetDataSource(TDataSource* value) override;
    // The repository given, else the database's own; nullptr without a database, or once the given
    // one was removed (set to nullptr or freed), when what needs it raises SNoMetadataRepository.
    IFIBColumnRepository* ColumnRepository() const;
    void SetColumnRepository(IFIBColumnRepository* value);
    // The repository, or the error naming the dataset and what needed it.
    IFIBColumnRepository& RequiredColumnRepository(const char* neededFor) const;
    // The wait before a detail follows its master's scrolling, in ms.
    int WaitEndMasterInterval() const;
    void SetWaitEndMasterInterval(int value);

    // Checks: client errors 28 and 29 with the operation and the component path.
    void CheckDatasetClosed(const std::string& operation) const;
    void CheckDatasetOpen(const std::string& operation) const;

    // Active as the stored form keeps it: read while loading, the dataset opens once loaded.
    void SetStreamedActive(bool value);

    // Opening and fetching.
    virtual void OpenWithScreenCursor();
    void PrepareTransactions();
    bool Prepared() const;
    // Fetches up to count more rows; returns how many came. Errors are raised, the rows so far kept.
    int FetchNext(int count);
    void FetchAll();
    int FetchedCount() const;
    int CurrentIndex() const;
    bool UpdatesPending() const;
    int CachedChangeCount() const;
    virtual void QueryRecordCount() {}

    // The counter that silences the scroll events while positive.
    void BeginInternalUpdate();
    void EndInternalUpdate();
    bool InInternalUpdate() const;

    // Navigation and records.
    int GetRecordCount() const override;
    int GetRecNo() const override;
    void SetRecNo(int value) override;
    bool IsSequenced() const override;
    bool BookmarkValid(const TBookmark& bookmark) const override;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const override;
    TUpdateStatus UpdateStatus() const override;
    TCachedUpdateStatus CachedUpdateStatus() const;

    // Field data.
    bool GetFieldData(const TField* field, Variant& value) const override;
    void SetFieldData(TField* field, const Variant& value) override;
    TFieldClass GetFieldClass(TFieldType type) const override;
    std::unique_ptr<TStream> CreateBlobStream(TField* field, TBlobStreamMode mode) override;
    // IFIBFieldDataSet: the column behind a field, and array values.
    bool FieldColumn(const TField* field, TFIBFieldColumn& column) const override;
    Variant GetArrayFieldValues(TField* field) override;
    void SetArrayFieldValues(TField* field, const Variant& value) override;
    int ArrayFieldSize(const TField* field) const override;

    // Field information.
    XSQLVAR GetFieldXSQLVAR(const TField* field);
    int GetFieldScale(const TField* field);
    std::string GetRelationName(const TField* field);
    std::string GetSQLFieldName(const TField* field);
    int GetDefScale(const TFieldDef* def);
    std::string GetDefRelationName(const TFieldDef* def);
    std::string GetDefSQLFieldName(const TFieldDef* def);
    // The select column of a data field; nullptr for other fields and outside the layout.
    const TFieldDescr* ColumnOfField(const TField* field) const;

    // IParamFieldAccess.
    int GetParamCount() override;
    std::string GetParamName(int index) override;
    int GetFieldCount() override;
    bool FindFieldIndex(const std::string& name, int& index) override;
    bool FindParamIndex(const std::string& name, int& index) override;
    Variant GetFieldValueByName(const std::string& name) override;
    Variant GetFieldValue(int index) override;
    Variant GetParamValueByName(const std::string& name) override;
    Variant GetParamValue(int index) override;
    void SetParamValue(int index, const Variant& value) override;
    // Field values by name and index read the old values while this is set.
    bool ParamFieldOldValues() const;
    void SetParamFieldOldValues(bool value);

    // Editing, locating and sorting belong to later work; these are the points it hangs on.
    // Editing is allowed by the modify statements' texts.
    virtual bool CanEdit() const;
    virtual bool CanInsert() const;
    virtual bool CanDelete() const;
    bool CanModify() const override { return CanEdit() || CanInsert() || CanDelete(); }
    // A change committed is stored: whatever fails after its commit (the record read back, the
    // records shown read again), the post or delete ends as done and raises that failure last,
    // its message saying that the change is stored.
    void Post() override;
    void Delete() override;
    virtual void CancelUpdates();
    void RevertRecordUpdate(int index, bool reinsert);
    // Parameters of a modify statement from a record: OLD_, NEW_ and MAS_ prefixes, else the field.
    void SetParamsFromRecord(TFIBQuery& statement, TRecordBuffer buffer);
    bool RefreshRecordByQuery(TFIBQuery& statement, TRecordBuffer buffer);
    void StartUpdateTransaction();
    void AutoCommitUpdate();
    void RemoveFromCache();
    void RefreshMaster();
    // ---- Locating and local sorting (fib_custom_dataset_locate.cpp, _sort.cpp, _resort.cpp,
    // _order_info.cpp) ----
    // Searches the cached records: linearly, or by halves over the current sort order (eloInSortedDS).
    virtual bool LocateEx(const std::string& keyFields, const Variant& keyValues, TExtLocateOptions options,
                          bool fromBeginning = true);
    bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) override;
    // Searches by halves only over an order this dataset made itself with the same comparison.
    Variant Lookup(const std::string& keyFields, const Variant& keyValues,
                   const std::string& resultFields) override;
    // Reorders the cached records (only the record map) and filters again.
    virtual void DoSort(const std::vector<TSortFieldRef>& fields, const std::vector<bool>& ordering);
    virtual void MoveRecord(int from, int to);  // 1-based record numbers
    int SortFieldCount() const;
    bool IsSorted() const;
    TSortFieldInfo GetSortFieldInfo(int n) const;  // 1-based
    std::string SortFieldNames() const;            // joined by ";"
    // The description as [0..n-1, 0..1] of name and ascending; Null when not sorted.
    Variant SortInfo() const;
    bool SortedByDoSort() const;
    int CompareFieldValues(TField* field, const Variant& value1, const Variant& value2);
    // Puts the current record where the sort order wants it (poKeepSorting), else drops the order.
    void ResortCurrentRecord();
    // The description from the select's ORDER BY, and the table-name list.
    void ReadOrderInfo();
    std::string GetFieldOrigin(TField* field);  // TABLE.COLUMN
    TField* FindFieldByOrigin(const std::string& origin);
    TField* FindFieldBySQLName(const std::string& name);
    // Calculated fields are left alone while a search reads records by other fields.
    void CalculateFields(TRecordBuffer buffer) override;

    // ---- Record filter and master-detail (fib_custom_dataset_filter.cpp, _master.cpp) ----
    // The filter text and options. While open the parser follows them, and a filtered dataset goes
    // to its first record; a closed dataset parses them when it opens.
    void SetFilterText(const std::string& value) override;
    void SetFilterOptions(TFilterOptions value) override;
    void SetFilterData(const std::string& text, TFilterOptions options);
    TExpressionParser* FilterParser() const;
    // Filters again around the current record; to the first record when it no longer shows.
    virtual void ReapplyRecordFilter();
    // Feeds the select parameters from the master's fields ("MAS_" names the master field).
    void AssignMasterParams();
    // The master moved or opened: reopen now, or once it has rested WaitEndMasterInterval ms.
    void MasterChanged();
    void MasterDisabled();
    void ReopenAsDetail();
    bool WaitingForMaster() const;
    bool ReopeningAsDetail() const;
    friend class TFIBDataLink;

    // Events.
    TOnFetchRecord BeforeFetchRecord, AfterFetchRecord;
    TDataSetErrorEvent OnGetRecordError;
    TFieldNotifyEvent OnFieldChange;
    TDataSetNotifyEvent OnEnableControls, OnDisableControls;
    const TDataSetNotifyEvent& OnEndScroll() const;
    // A handler makes the end-of-scroll timer; none frees it.
    void SetOnEndScroll(TDataSetNotifyEvent value);
    TCompareFieldValues OnCompareFieldValues;
    TNotifyEvent BeforeStartTransaction, AfterStartTransaction;
    TEndTrEvent BeforeEndTransaction, AfterEndTransaction;
    TNotifyEvent BeforeStartUpdateTransaction, AfterStartUpdateTransaction;
    TEndTrEvent BeforeEndUpdateTransaction, AfterEndUpdateTransaction;
    TNotifyEvent DatabaseDisconnecting, DatabaseDisconnected, DatabaseFree;
    TNotifyEvent TransactionEnding, TransactionEnded, TransactionFree;
    TFIBUpdateErrorEvent OnUpdateError;
    TFIBUpdateRecordEvent OnUpdateRecord;

  protected:
    // Field reads return the values of records of any status until the scope ends.
    TFlagScope ReadingHiddenRecords();
    // A given repository that is freed leaves the dataset without one.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The record-buffer protocol.
    TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer& buffer) override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override;
    void InternalInitFieldDefs() override;
    int BookmarkSize() const override { return BookmarkBytes; }
    void GetBookmarkData(TRecordBuffer buffer, char* data) const override;
    void SetBookmarkData(TRecordBuffer buffer, const char* data) override;
    TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) const override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
    void InternalGotoBookmark(const char* bookmark) override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalAddRecord(TRecordBuffer buffer, bool append) override;
    void InternalHandleException() override;
    void ClearCalcFields(TRecordBuffer buffer) override;
    void CheckFieldCompatibility(const TField* field, const TFieldDef* def) const override;
    void DataEvent(TDataEvent event, std::intptr_t info) override;
    void DoBeforeScroll() override;
    void DoAfterScroll() override;
    void DoAfterOpen() override;
    void DefineProperties(TFiler& filer) override;
    void Loaded() override;
    // The internal statements belong to the dataset, not to the stored form.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    // Transaction and database notices.
    virtual void DoTransactionEnding();
    virtual void DoTransactionEnded();
    virtual void DoAfterEndUpdateTransaction(TFIBTransaction* transaction, TTransactionAction action,
                                             bool force);
    void DoDatabaseFree();
    void DoTransactionFree();

    // Later work: deleting and posting on the server, what the user may see, post errors, master
    // parameters. The core's versions do nothing, or refuse.
    virtual void DeleteRecordOnServer(TFIBQuery& statement, TRecordBuffer buffer);
    virtual void InternalPostRecord(TFIBQuery& /*query*/, TRecordBuffer /*buffer*/) {}
    // A record shows when its status is one of UpdateRecordTypes and, in a detail, it belongs to
    // the current master record.
    virtual bool RecordIsVisible(TRecordBuffer buffer) const;
    // The fields, separated by ";", that tell the records apart: a detail matches its pending
    // changes to the rows it fetches again by them. Empty when none is known.
    virtual std::string RecordKeyFields() const { return {}; }
    // How many records next to index, going by step (1 or -1), the record filter already knows it
    // hides: moving passes over them without reading them.
    virtual int KnownHiddenRun(int /*index*/, int /*step*/) const { return 0; }
    // The cached image of the record at index changed (posted, deleted, taken back or read again).
    virtual void RecordImageChanged(int /*index*/) {}
    virtual void DoOnPostError(EDatabaseError& error, TDataAction& action);
    // Called while a failure is handled: true, keeping it for Post or Delete to raise, once the
    // change under way is committed; false while it is not (the failure refuses the change).
    bool KeepFailureAfterCommit();
    // AutoCommitUpdate, keeping a failure once the commit went through.
    void AutoCommitChange();
    // The before and after steps of editing, and the framework's editing steps.
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoAfterInsert() override;
    void DoBeforeDelete() override;
    void DoBeforePost() override;
    void DoBeforeCancel() override;
    void DoAfterDelete() override;
    void InternalInsert() override;
    void InternalRefresh() override;
    void InternalCancel() override;
    // Saves the record's image as its old one; with CachedUpdates the change log keeps it.
    void SaveOldRecord(TRecordBuffer buffer);
    // True when a master field differs from the select parameter it feeds (fib_custom_dataset_master.cpp).
    virtual bool SetMasterParams();
    // A detail waiting for its master to stop scrolling follows it now: before an edit, insertion
    // or delete the detail must show the current master's records.
    virtual void ApplyPendingMasterScroll();
    // Hooks of opening: the filter parser (fib_custom_dataset_filter.cpp), and sorting again after the open.
    virtual void PrepareFilterParser();
    virtual void ApplySortingAfterOpen();
    // Work of a derived dataset at the editing steps: before an edit, insertion or deletion goes on
    // (the permission is asked afterwards), once BeforePost has run, after a post or a delete, and
    // after an open before AfterOpen.
    virtual void PrepareModifyStatement(TUpdateKind /*kind*/) {}
    virtual void PreparePost() {}
    virtual void FinishModification(TUpdateKind /*kind*/) {}
    virtual void PrepareAfterOpen() {}
    void DoAfterPost() override {
        FinishModification(ukModify);
        TDataSet::DoAfterPost();
    }
    // Cached changes being applied are pending; committed ones are none.
    void MarkUpdatesPending();
    void ClearPendingUpdates();
    // Set while cached updates are applied: field reads return the values of records of any status.
    bool ReadHiddenRecords() const;
    // The repository's answers about a column.
    virtual bool ColumnCanBeBoolean(TFIBXSQLVAR& column) const {
        return RequiredColumnRepository("boolean fields").ColumnCanBeBoolean(*this, column);
    }
    virtual bool ColumnCanBeGuid(TFIBXSQLVAR& column) const {
        return RequiredColumnRepository("GUID fields").ColumnCanBeGuid(*this, column);
    }
    virtual bool ColumnDefaultIsEmptyString(const TField* field) const {
        return RequiredColumnRepository("empty-string defaults").DefaultIsEmptyString(*this, field);
    }

    // Fetching into the cache and copying between cache and buffers.
    void FetchRecordToCache(TFIBQuery& statement, int index);
    void FetchAndStore(TFIBQuery& statement, int index, TRecordBuffer buffer);
    void InitRecordBuffer(int index, TRecordBuffer buffer, bool old);
    void WriteRecordToCache(int index, TRecordBuffer buffer);
    // Post may go on: 46 editing without CanEdit, 44 inserting without CanInsert, 42 otherwise.
    void CheckEditState() const;
    TRecordsCache* Cache() const;
    const TFIBFieldDescrList& Descriptors() const;
    TCachedUpdateStatus RecordStatus(TRecordBuffer buffer) const;
    void SetRecordStatus(TRecordBuffer buffer, TCachedUpdateStatus status);
    std::int32_t RecordIndexOf(TRecordBuffer buffer) const;
    int RecordBufferSize() const;
    int CalcFieldsOffset() const;

    // Blob streams: the slot of a field in a buffer holds the stream's number in the list.
    std::int32_t* BlobStreamSlot(TRecordBuffer buffer, const TField* field) const;
    TFIBBlobStream* BlobStreamAt(std::int32_t number) const;
    // Finishes (posting) or cancels the streams of a buffer's blob fields, their identifiers
    // going into the record.
    void ReleaseBlobStreams(TRecordBuffer buffer, bool finish, TTransactionAction action);
    std::size_t BlobStreamCount() const;

    // TSQLsOwner.
    TStrings& GetSQLText(TSQLKind kind) override;
    void SetSQLText(TSQLKind kind, const TStrings& text) override;

  private:
    struct TSortField;
    struct TParkedChange;
    struct TSteps;
    struct TPrivate;
    std::unique_ptr<TPrivate> d_;
};

// The dataset with its SQL texts and options published.
class TFIBDataSet : public TFIBCustomDataSet {
  public:
    using TFIBCustomDataSet::TFIBCustomDataSet;
    std::string ClassName() const override { return "TFIBDataSet"; }
    static const TPropertyList& Published();
    const TPropertyList& PublishedProperties() const override { return Published(); }
};
