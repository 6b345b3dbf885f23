#pragma once
// The dataset's private state: its statements and links, the values behind its settings, the
// record layout and what fetching, sorting, filtering and editing keep between calls. Only the
// dataset's own files include this; its users and descendants see fib_custom_dataset.h alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "firebird_datasets/fib_custom_dataset.h"

struct TFIBCustomDataSet::TSortField {
    std::string Name;
    bool Asc;
};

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
    bool writingBlob_ = false;
    bool streamedActive_ = false;
    std::vector<std::byte> tempBuffer_;  // old values are read into it
};
