#pragma once
// The dataset's private state: its statements and links, the values behind its settings, the
// record layout and what fetching, sorting, filtering and editing keep between calls. Only the
// dataset's own files include this; its users and descendants see fib_custom_dataset.h alone.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "firebird_datasets/fib_custom_dataset.h"
#include "platform/db/data_link.h"

class TpFIBArray;

// The link to the master data source; the master-detail work hangs on it (fib_data_link.cpp).
class TFIBDataLink : public TDetailDataLink {
  public:
    explicit TFIBDataLink(TFIBCustomDataSet& dataSet) : dataSet_(dataSet) {}

  protected:
    TDataSet* GetDetailDataSet() const override;
    // The master opened (the detail follows it) or closed (the detail closes).
    void ActiveChanged() override;
    // The master moved to another record: the detail follows when its parameters differ.
    void RecordChanged(TField* field) override;
    // The master's pending edits are none of the detail's business.
    void CheckBrowseMode() override {}

  private:
    TFIBCustomDataSet& dataSet_;
};

// The select's parameters by name and value: the master record a detail's records belong to.
using TMasterValues = std::vector<std::pair<std::string, Variant>>;

// A detail's cached change taken out of the cache while the detail reopens for another master
// record, and put back into the new cache (fib_custom_dataset_detail_changes.cpp).
struct TFIBCustomDataSet::TParkedChange {
    TMasterValues Master;
    std::vector<std::byte> Image;     // the whole record buffer
    std::vector<std::byte> OldImage;  // its change-log image; empty when it has none
    // The record's open blob streams by their numbers in the old list, kept across the close.
    std::vector<std::pair<std::int32_t, std::unique_ptr<TFIBBlobStream>>> Streams;
};

struct TFIBCustomDataSet::TSortField {
    std::string Name;
    bool Asc;
};

// Record buffer layout (offsets from the buffer's start; N columns):
//   0-3    record index: 0-based position in the dataset
//   4      bookmark flag
//   5      cached-update status
//   6..    one NULL flag byte per column, column c (1-based) at 5 + c
//   then   the values of the columns not in the string store, each its descriptor size (how each
//          SQL type's value lies there is the record codec's, record_codec.h)
//   then   the long texts (string-store columns), each its SQL length
//   then   one 32-bit blob-stream slot per blob column: the stream's number in the dataset's list
//   then   the calculated-field area
// The cache keeps bytes 5 up to the end of the blob slots, without the long texts.
struct TFIBCustomDataSet::TPrivate {
    // Blob streams: the slot of a field in a buffer holds the stream's number in this list.
    // Declared first, so that they outlive the rest of the state.
    std::vector<std::unique_ptr<TFIBBlobStream>> blobStreams_;
    // Numbers go on from the last list after the list is emptied, so a dataset stream kept across
    // a close and an open never reaches a stream of another record.
    std::int32_t blobStreamsBase_ = 0;

    // Connections and statements.
    std::unique_ptr<TFIBBase> link_;
    TFIBQuery* deleteQuery_ = nullptr;
    TFIBQuery* insertQuery_ = nullptr;
    TFIBQuery* refreshQuery_ = nullptr;
    TFIBQuery* updateQuery_ = nullptr;
    TFIBQuery* selectQuery_ = nullptr;
    std::unique_ptr<TFIBDataLink> dataLink_;
    // Record filter and master-detail.
    std::unique_ptr<TExpressionParser> filterParser_;
    std::unique_ptr<TTimer> waitMasterTimer_;
    bool reopeningAsDetail_ = false;
    // A detail's pending changes made under other master records: the records stay in the cache,
    // hidden, under the master values they were made with (by physical number).
    std::map<std::int32_t, TMasterValues> otherMasterChanges_;
    // The pending changes between the close and the open of a reopen for the master.
    std::vector<TParkedChange> changesToPutBack_;
    // Where this dataset stood before a move that a detail may refuse (as a master).
    TBookmark placeBeforeScroll_;
    std::unique_ptr<TSQLs> sqls_;
    TFIBFieldDescrList descriptors_;
    TStringList tableNames_;
    // Locating and sorting.
    std::vector<TSortField> sortFields_;
    bool sortedByDoSort_ = false;
    bool sortUsedCompareHandler_ = false;  // the order came through OnCompareFieldValues
    int resortingRecNo_ = -1;              // the record ResortCurrentRecord moves; searches skip it
    bool calcFieldsSuspended_ = false;     // a search by data fields only is running
    std::vector<std::byte> sortBuffer_;    // other records are read into it
    std::unique_ptr<TRecordsCache> cache_;
    std::unique_ptr<TTimer> endScrollTimer_;
    IFIBColumnRepository* repository_ = nullptr;
    TComponent* repositoryComponent_ = nullptr;
    bool repositoryGiven_ = false;
    TDataSetNotifyEvent onEndScroll_;

    // Settings.
    TpFIBDsOptions options_{poTrimCharFields, poRefreshAfterPost, poStartTransaction, poAutoFormatFields};
    TpPrepareOptions prepareOptions_{pfImportDefaultValues, psUseBooleanField, psGetOrderInfo};
    TDetailConditions detailConditions_;
    bool autoCommit_ = false;
    TCursor sqlScreenCursor_ = 0;
    int waitEndMasterInterval_ = 300;
    bool paramFieldOldValues_ = false;
    bool readHiddenRecords_ = false;
    TTransactionKind refreshTransactionKind_ = tkReadTransaction;
    TFIBUpdateRecordTypes updateRecordTypes_{cusUnmodified, cusModified, cusInserted};
    int bufferChunks_ = 32;
    bool uniDirectional_ = false;
    bool cachedUpdates_ = false;
    bool prepared_ = false;
    bool open_ = false;

    // Counters.
    int fetchedCount_ = 0;
    int currentIndex_ = -1;
    int hiddenCount_ = 0;
    int pendingChanges_ = 0;
    bool updatesPending_ = false;
    int internalUpdateCount_ = 0;
    bool controlsWereDisabled_ = false;

    // Layout.
    int headerSize_ = 0;
    int recordBufferSize_ = 0;
    int calcFieldsOffset_ = 0;
    int blobSlotsOffset_ = 0;
    int cacheRecordSize_ = 0;
    std::vector<int> blobSlotOfColumn_;  // per 0-based column; -1 for columns without a slot
    int longTextBytes_ = 0;
    int stringColumnCount_ = 0;
    std::vector<int> columnOfFieldNo_;  // field number - 1 -> 1-based select column
    bool fetchStopped_ = false;         // AfterFetchRecord asked to stop
    // The error that closed the cursor before its last row: the rows fetched are not the whole
    // list, so every later fetch raises it again until the dataset is opened afresh.
    std::exception_ptr fetchFailure_;
    // The post or delete under way has been committed: it is stored whatever fails after, and the
    // first such failure waits in failureAfterCommit_ until the dataset shows the change stored.
    bool changeUnderWay_ = false;
    bool changeCommitted_ = false;
    bool autoCommitting_ = false;
    std::exception_ptr failureAfterCommit_;
    bool writingBlob_ = false;
    // Array values set in records and not yet sent, numbered from 1 by the identifiers the records
    // hold (fib_custom_dataset_arrays.cpp); freed with the records.
    std::vector<std::vector<char>> arraySlices_;
    bool streamedActive_ = false;
    std::vector<std::byte> tempBuffer_;  // old values are read into it
};

// The dataset's private steps: static functions taking the dataset, each defined in the file of
// its work.
struct TFIBCustomDataSet::TSteps {
    // Post or Delete of the framework, a failure after the change's commit raised as stored.
    static void RunCommittable(TFIBCustomDataSet& dataSet, const std::function<void()>& change);
    static void NoteUpdateTransactionEnded(TFIBCustomDataSet& dataSet, TTransactionAction action);
    static bool LocateInSortOrder(TFIBCustomDataSet& dataSet, const std::string& keyFields,
                                  const Variant& keyValues, TExtLocateOptions options);
    static void RepositionByBookmark(TFIBCustomDataSet& dataSet);
    static bool CurrentRecordShown(TFIBCustomDataSet& dataSet);
    static void DoDatabaseDisconnecting(TFIBCustomDataSet& dataSet);
    static void DoDatabaseDisconnected(TFIBCustomDataSet& dataSet);
    static void BuildRecordLayout(TFIBCustomDataSet& dataSet);
    // The buffer field values come from in the current state; nullptr when there is none.
    static TRecordBuffer FieldDataBuffer(const TFIBCustomDataSet& dataSet);
    // A field value may be written: client error 43 outside editing.
    static void CheckFieldWritable(const TFIBCustomDataSet& dataSet);
    // The column is 1-based.
    static bool ColumnIsNull(TRecordBuffer buffer, int column);
    static void SetColumnNull(TRecordBuffer buffer, int column, bool isNull);
    // The column is 1-based.
    static std::int32_t* BlobStreamSlotOfColumn(const TFIBCustomDataSet& dataSet, char* buffer, int column);
    static void FreeBlobStream(TFIBCustomDataSet& dataSet, std::int32_t number);
    static void FreeBlobStreams(TFIBCustomDataSet& dataSet);
    // SIZE_MAX when no stream has the number.
    static std::size_t BlobStreamIndex(const TFIBCustomDataSet& dataSet, std::int32_t number);
    static void CreateStatements(TFIBCustomDataSet& dataSet);
    static TFIBQuery* CreateStatement(TFIBCustomDataSet& dataSet, const char* name);
    static void SelectSQLChanging(TFIBCustomDataSet& dataSet);
    static void ConnectLinkHandlers(TFIBCustomDataSet& dataSet);
    static void MoveReadHandlers(TFIBCustomDataSet& dataSet, TFIBTransaction* from, TFIBTransaction* to);
    static void MoveUpdateHandlers(TFIBCustomDataSet& dataSet, TFIBTransaction* from, TFIBTransaction* to);
    static void PrepareStatements(TFIBCustomDataSet& dataSet);
    static void AddFieldDef(TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column, int number);
    // The 1-based select column of a field number; 0 for none.
    static int ColumnOfFieldNo(const TFIBCustomDataSet& dataSet, int fieldNo);
    // Blob subtypes and BCD sizes of the fields made from the definitions.
    static void AdjustDefaultFields(TFIBCustomDataSet& dataSet);
    static void DetachTransactions(TFIBCustomDataSet& dataSet);
    static void CreateCache(TFIBCustomDataSet& dataSet);
    // One row more from the select cursor into the cache; false at its end.
    static bool FetchNextRow(TFIBCustomDataSet& dataSet);
    // No row is left to fetch, and none was lost to a fetch that failed.
    static bool AllRowsFetched(const TFIBCustomDataSet& dataSet);
    static void FetchToEnd(TFIBCustomDataSet& dataSet);
    static TGetResult GetCurrentRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    static TGetResult GetNextRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    static TGetResult GetPriorRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    static TGetResult SkipInvisible(TFIBCustomDataSet& dataSet, TRecordBuffer buffer, TGetMode mode);
    // The index modulo BufferChunks with UniDirectional.
    static int CacheIndex(const TFIBCustomDataSet& dataSet, int index);
    // False for a UniDirectional record whose place was reused.
    static bool IsCached(const TFIBCustomDataSet& dataSet, int index);
    static std::int32_t BookmarkNumber(const TFIBCustomDataSet& dataSet, int index);
    // -1 for a record no longer there.
    static int IndexOfBookmark(const TFIBCustomDataSet& dataSet, const char* bookmark);
    static void ClearBlobSlotsOfImage(TFIBCustomDataSet& dataSet, TFIBQuery& statement, char* image);
    // The record format with the dataset's options.
    static TRecordCodec RecordCodec(const TFIBCustomDataSet& dataSet);
    static void StoreColumn(TFIBCustomDataSet& dataSet, const TRecordCodec& codec, TFIBXSQLVAR& var,
                            const TFieldDescr& descr, int column1, int index, char* image);
    static void StoreLongText(TFIBCustomDataSet& dataSet, const TFieldDescr& descr, char* server, int index);
    static Variant ReadColumn(const TFIBCustomDataSet& dataSet, const TField* field, const TFieldDescr& descr,
                              const std::byte* data);
    static Variant ReadBlobColumn(const TFIBCustomDataSet& dataSet, const TField* field);
    static bool StoresNull(const TFIBCustomDataSet& dataSet, const TField* field, const TFieldDescr& descr,
                           const Variant& value);
    static void WriteColumn(TFIBCustomDataSet& dataSet, TField* field, const TFieldDescr& descr,
                            std::byte* data, const Variant& value);
    static void WriteBlobColumn(TFIBCustomDataSet& dataSet, TField* field, const Variant& value);
    static void EndScrollTimerFired(TFIBCustomDataSet& dataSet, TObject* sender);
    // Editing helpers.
    static void CheckStillOpen(const TFIBCustomDataSet& dataSet, const char* eventName);
    static void LoadArrayBuffers(TFIBCustomDataSet& dataSet);
    // Array columns: the column's array (nullptr for other fields), a slice a record's identifier
    // names (nullptr for a server's identifier), and the identifier a parameter takes: a slice is
    // written now, in the statement's transaction.
    static TpFIBArray* ArrayOfField(const TFIBCustomDataSet& dataSet, const TField* field);
    static const std::vector<char>* SliceOf(const TFIBCustomDataSet& dataSet, const ISC_QUAD& id);
    static ISC_QUAD ArrayParamId(TFIBCustomDataSet& dataSet, TFIBQuery& statement, const TField* field,
                                 const ISC_QUAD& id);
    static void FreeArraySlices(TFIBCustomDataSet& dataSet);
    static int InsertionIndex(const TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    static void PlaceInsertion(TFIBCustomDataSet& dataSet, int index, TRecordBuffer buffer);
    static void PostToServer(TFIBCustomDataSet& dataSet, TFIBQuery& statement, TRecordBuffer buffer,
                             bool inserting, int index);
    static void CachedDelete(TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    static bool ChangeNeedsCount(TFIBCustomDataSet& dataSet, TRecordBuffer buffer, bool inserting);
    static void SetParamFromField(TFIBCustomDataSet& dataSet, TFIBQuery& statement, TFIBXSQLVAR& param,
                                  TField* field, TRecordBuffer source, bool oldValues);
    static void WriteBlobParam(TFIBCustomDataSet& dataSet, TFIBQuery& statement, TFIBXSQLVAR& param,
                               TField* field, TRecordBuffer source, const std::byte* data, bool oldValues);
    static void CheckTextFitsColumn(TFIBCustomDataSet& dataSet, const TField* field, std::string_view text);
    static void CheckBlobFitsColumn(TFIBCustomDataSet& dataSet, const TField* field, TRecordBuffer source);
    static bool SetMasterParam(TFIBCustomDataSet& dataSet, TFIBXSQLVAR& param, const std::string& fieldName);
    static std::vector<std::byte> OldImageOf(TFIBCustomDataSet& dataSet, TRecordBuffer buffer);
    // Locating and sorting.
    static bool SortAscending(const TFIBCustomDataSet& dataSet, const TField* field);
    static void ClearSortInfo(TFIBCustomDataSet& dataSet);
    static void DoLocalSort(TFIBCustomDataSet& dataSet, const std::vector<TSortFieldRef>& fields,
                            const std::vector<bool>& ordering);
    static TField* SortFieldOf(const TFIBCustomDataSet& dataSet, const TSortFieldRef& ref, int position);
    static void SortByOneField(TFIBCustomDataSet& dataSet, TField* field, bool ascending);
    static void SortBySeveralFields(TFIBCustomDataSet& dataSet, const std::vector<TField*>& fields);
    static int LocalSortCompare(TFIBCustomDataSet& dataSet, TField* field, bool ascending,
                                const Variant& value, const Variant& pivot);
    // Another record of the cache, read into the sort buffer (fetched up to it when needed).
    static TRecordBuffer ReadOtherRecord(TFIBCustomDataSet& dataSet, int index);
    static Variant ReadOtherRecordValue(TFIBCustomDataSet& dataSet, TField* field, TRecordBuffer buffer);
    static void ReapplySortAfterOpen(TFIBCustomDataSet& dataSet);
    static void ExtraParamsFromRecord(TFIBCustomDataSet& dataSet, TFIBQuery& statement, TRecordBuffer buffer,
                                      const std::vector<std::byte>& oldImage);
    static void ParamFromRecord(TFIBCustomDataSet& dataSet, TFIBQuery& statement, TFIBXSQLVAR& param,
                                TRecordBuffer buffer, const std::vector<std::byte>& oldImage);
    // Record filter and master-detail.
    static TDataSet* MasterDataSet(const TFIBCustomDataSet& dataSet);
    // Visits the select's parameters, then those only the server text has, until `visit` says true.
    static bool ForEachMasterParam(TFIBCustomDataSet& dataSet,
                                   const std::function<bool(TFIBXSQLVAR&)>& visit);
    static void StartMasterWait(TFIBCustomDataSet& dataSet);
    static void ReopenForMaster(TFIBCustomDataSet& dataSet);
    // A detail's cached changes across its master's moves (fib_custom_dataset_detail_changes.cpp).
    static TMasterValues SelectParamValues(TFIBCustomDataSet& dataSet);
    // The pending records with their images and master values, for the open to put back; none
    // without pending changes. Those an open did not take are dropped.
    static void ParkPendingChanges(TFIBCustomDataSet& dataSet);
    static void DropParkedChanges(TFIBCustomDataSet& dataSet);
    static TParkedChange ParkRecord(TFIBCustomDataSet& dataSet, int index, TRecordBuffer buffer,
                                    const TMasterValues& current);
    // Moves the streams of the changes being put back out of the list the close empties.
    static void KeepStreamsOfChanges(TFIBCustomDataSet& dataSet);
    // At the end of an open: the changes of the reopen back into the new cache.
    static void PutBackPendingChanges(TFIBCustomDataSet& dataSet);
    static void PlaceChange(TFIBCustomDataSet& dataSet, TParkedChange& change, int index);
    static void RenumberStreams(TFIBCustomDataSet& dataSet, TParkedChange& change);
    // The fields that tell the records apart; empty when one of them is missing.
    static std::vector<TField*> RecordKeyFieldList(TFIBCustomDataSet& dataSet);
    static std::vector<Variant> KeyOf(TFIBCustomDataSet& dataSet, const std::vector<TField*>& keys,
                                      TRecordBuffer buffer);
    // The record at index was changed under another master record.
    static bool OfOtherMaster(const TFIBCustomDataSet& dataSet, int index);
    // Where an appended record goes: before the changes of other master records that end the
    // cache, so that the shown records keep their numbers 1 to n.
    static int EndOfShownRecords(const TFIBCustomDataSet& dataSet);
    // The value of the select parameter `name` that a change under another master was made with;
    // nullptr for the records of the current master.
    static const Variant* OtherMasterValue(const TFIBCustomDataSet& dataSet, TRecordBuffer buffer,
                                           const std::string& name);
    // Pending changes that a move of the master would lose: no key fields tell the records apart.
    static bool HoldsChangesItCannotKeep(TFIBCustomDataSet& dataSet);
    [[noreturn]] static void RaiseCannotKeepChanges(const TFIBCustomDataSet& dataSet);
    // As a master: the first detail holding such changes (nullptr when none does); a detail's
    // refusal before an insertion or deletion moves this dataset, and the place a refused move
    // goes back to.
    static TFIBCustomDataSet* DetailThatCannotFollow(TFIBCustomDataSet& dataSet);
    static void CheckDetailsCanFollow(TFIBCustomDataSet& dataSet);
    static void NotePlaceBeforeScroll(TFIBCustomDataSet& dataSet);
    // As a detail: a move of the master that would lose changes is undone and refused.
    static void RefuseMasterMove(TFIBCustomDataSet& dataSet);
};
