#pragma once
// The types the buffered dataset's interface names: record statuses, its events, the column
// repository it asks, and the options and answers of locating and sorting.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "firebird/fib_query.h"
#include "platform/db/dataset.h"

class TFIBCustomDataSet;

// Stored as one byte in the record buffer.
enum TCachedUpdateStatus : std::uint8_t {
    cusUnmodified,
    cusModified,
    cusInserted,
    cusDeleted,
    cusUninserted,
    cusDeletedApplied
};
using TFIBUpdateRecordTypes = TSet<TCachedUpdateStatus>;

enum TTransactionKind { tkReadTransaction, tkUpdateTransaction };
enum TFIBUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApply, uaApplied };

using TOnFetchRecord = std::function<void(TFIBQuery* FromQuery, int RecordNumber, bool& StopFetching)>;
using TCompareFieldValues = std::function<int(TField* Field, const Variant& S1, const Variant& S2)>;
using TFIBUpdateErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind,
                                                TFIBUpdateAction& UpdateAction)>;
using TFIBUpdateRecordEvent =
    std::function<void(TDataSet* DataSet, TUpdateKind UpdateKind, TFIBUpdateAction& UpdateAction)>;

// What the dataset asks the repository about its columns. The metadata repository answers (its
// database's own unless the dataset is given another). Not owned by the dataset.
class IFIBColumnRepository {
  public:
    virtual ~IFIBColumnRepository() = default;
    virtual bool ColumnCanBeBoolean(const TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column) = 0;
    virtual bool ColumnCanBeGuid(const TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column) = 0;
    virtual bool DefaultIsEmptyString(const TFIBCustomDataSet& dataSet, const TField* field) = 0;
    // The character set the field's column holds its text in; -1 when not known.
    virtual int ColumnCharSet(const TFIBCustomDataSet& /*dataSet*/, const TField* /*field*/) { return -1; }
};

// LocateEx's options, bit by bit: case-insensitive, partial key, "%" patterns, search by halves
// over the sort order, stay at the nearest place when not found, look at no more records than
// were fetched less one.
enum TExtLocateOption {
    eloCaseInsensitive,
    eloPartialKey,
    eloWildCards,
    eloInSortedDS,
    eloNearest,
    eloInFetchedRecords
};
using TExtLocateOptions = TSet<TExtLocateOption>;

// One sort field as GetSortFieldInfo tells it; "Unknown" with indexes -1 for none.
struct TSortFieldInfo {
    std::string FieldName;
    int InDataSetIndex = -1;  // the field's index in Fields()
    int InOrderIndex = -1;    // its 1-based place in the order
    bool Asc = true;
};

// A field as DoSort takes it: an index, a one-letter name, the field, its name, or a variant
// holding an index or a name.
struct TSortFieldRef {
    std::variant<int, char, TField*, std::string, Variant> Value;
    TSortFieldRef(int index) : Value(index) {}
    TSortFieldRef(char letter) : Value(letter) {}
    TSortFieldRef(TField* field) : Value(field) {}
    TSortFieldRef(const char* name) : Value(std::string(name)) {}
    TSortFieldRef(std::string name) : Value(std::move(name)) {}
    TSortFieldRef(Variant value) : Value(std::move(value)) {}
};
