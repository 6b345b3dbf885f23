// Fetching rows into the cache and reading them into the framework's record buffers.
#include <cstring>
#include <exception>

#include "firebird/sql_types.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/record_codec.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/scope_exit.h"

namespace {

using fibds::LoadValue;
using fibds::StoreValue;

}  // namespace

// With UniDirectional the cache holds bufferChunks_ slots and reuses them in a ring, so record
// positions wrap: with 100 chunks, record 250 lands in slot 50. Otherwise the slot is the record's
// own position. Callers add 1, since the cache's record numbers start at 1.
int TFIBCustomDataSet::TSteps::CacheIndex(const TFIBCustomDataSet& dataSet, int index) {
    return dataSet.d_->uniDirectional_ ? index % dataSet.d_->bufferChunks_ : index;
}

// Copies the statement's current row into the record's cache slot and marks it unmodified. A
// statement other than the select (a refresh) is matched to the select's columns by name. The
// AfterFetchRecord handler can ask to stop, and fetchStopped_ keeps that request until a fetch
// loop clears it.
void TFIBCustomDataSet::FetchRecordToCache(TFIBQuery& statement, int index) {
    const int cacheIndex = TSteps::CacheIndex(*this, index);
    char* image = d_->cache_->ExtendMap(cacheIndex + 1);
    // Blob slots are reset before any column is stored, so a reused slot never keeps another row's
    // stream numbers.
    TSteps::ClearBlobSlotsOfImage(*this, statement, image);
    // Image positions are record buffer offsets minus StatusOffset. Byte 0 is the status, and byte
    // n is the null flag of column n.
    image[0] = static_cast<char>(cusUnmodified);
    TFIBXSQLDA& columns = statement.GetFields();
    const bool fromSelect = &statement == d_->selectQuery_;
    const TRecordCodec codec = TSteps::RecordCodec(*this);
    for (int i = 0; i < columns.Count(); ++i) {
        int column = i + 1;
        // A refresh row may list its columns in another order than the select, or carry extra
        // ones. Each is placed by the select's index for the same name, and a column the select
        // lacks is skipped.
        if (!fromSelect) {
            const int found = d_->selectQuery_->FieldIndex(columns[i].VarName);
            if (found < 0)
                continue;
            column = found + 1;
        }
        // Descriptors are indexed from zero, while column counts from 1 because it also addresses
        // the null-flag byte in the image.
        TSteps::StoreColumn(*this, codec, columns[i], *d_->descriptors_.GetDescr(column - 1), column,
                            cacheIndex, image);
    }
    RecordImageChanged(index);
    if (!AfterFetchRecord)
        return;
    bool stop = false;
    AfterFetchRecord(&statement, index, stop);
    // The OR keeps a stop already asked for by an earlier row within the same loop.
    d_->fetchStopped_ = d_->fetchStopped_ || stop;
}

// Each select column with a blob slot (slot >= 0) owns 4 bytes in the slot area. In the image,
// that area starts at blobSlotsOffset_ - StatusOffset - longTextBytes_.
void TFIBCustomDataSet::TSteps::ClearBlobSlotsOfImage(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                                      char* image) {
    const bool fromRefresh = &statement == dataSet.d_->refreshQuery_;
    for (std::size_t i = 0; i < dataSet.d_->blobSlotOfColumn_.size(); ++i) {
        const int slot = dataSet.d_->blobSlotOfColumn_[i];
        if (slot < 0)
            continue;
        char* place =
            image + (dataSet.d_->blobSlotsOffset_ - StatusOffset - dataSet.d_->longTextBytes_) + slot * 4;
        // A refresh writes only the columns it returns. For those, the old stream is freed before
        // the slot is zeroed, and the other slots keep their streams. Other statements zero every
        // slot without freeing anything.
        if (fromRefresh) {
            const std::string name = dataSet.d_->selectQuery_->GetFields()[static_cast<int>(i)].VarName;
            if (statement.GetFields().ByName(name) == nullptr)
                continue;
            TSteps::FreeBlobStream(dataSet, LoadValue<std::int32_t>(place));
        }
        StoreValue<std::int32_t>(place, 0);
    }
}

// Sets the column's null-flag byte. A long text goes to the string store. Any other non-NULL value
// is converted by the codec into the image at descr.Offset - StatusOffset, and a NULL leaves those
// bytes as they were.
void TFIBCustomDataSet::TSteps::StoreColumn(TFIBCustomDataSet& dataSet, const TRecordCodec& codec,
                                            TFIBXSQLVAR& var, const TFieldDescr& descr, int column1,
                                            int index, char* image) {
    const bool isNull = TRecordCodec::FetchedIsNull(descr, *var.XSQLVar);
    image[column1] = isNull ? 1 : 0;
    // Texts come as the program's UTF-8, in the room the column's layout gives them.
    char* server = var.FetchedData();
    if (descr.InStringStore)
        TSteps::StoreLongText(dataSet, descr, isNull ? nullptr : server, index);
    else if (!isNull)
        codec.StoreFetched(descr, server, reinterpret_cast<std::byte*>(image + descr.Offset - StatusOffset));
}

// Long texts live in the cache's string store; NULL is empty there. A VARCHAR is kept as the server
// gave it, trailing blanks included; a CHAR loses only its blank padding, which the server puts
// back, and keeps any other character before it (a TAB). Whatever was not edited is written back
// as it came.
void TFIBCustomDataSet::TSteps::StoreLongText(TFIBCustomDataSet& dataSet, const TFieldDescr& descr,
                                              char* server, int index) {
    if (server == nullptr) {
        dataSet.d_->cache_->SetStringValue(descr.StringIndex, index, {});
        return;
    }
    // A VARYING value is a 2-byte length followed by the characters. VaryingLength reads that
    // length, bounded by descr.Size, and the characters start at server + 2.
    if (descr.SqlType == SQL_VARYING) {
        const std::size_t length = VaryingLength(server, static_cast<std::size_t>(descr.Size));
        dataSet.d_->cache_->SetStringValueBuf(descr.StringIndex, index, false, static_cast<int>(length),
                                              server + 2);
        return;
    }
    // For a CHAR, only trailing blanks are cut: with Size 5 and "AB\t  ", the length ends at 3,
    // keeping the TAB.
    int length = descr.Size;
    while (length > 0 && server[length - 1] == ' ') --length;
    dataSet.d_->cache_->SetStringValueBuf(descr.StringIndex, index, false, length, server);
}

void TFIBCustomDataSet::FetchAndStore(TFIBQuery& statement, int index, TRecordBuffer buffer) {
    // A negative index fetches nothing; it only builds the record layout.
    if (index < 0) {
        TSteps::BuildRecordLayout(*this);
        return;
    }
    FetchRecordToCache(statement, index);
    InitRecordBuffer(index, buffer, false);
}

// Fills a framework buffer from the cache. It stores the index, zeroes the calculated fields, then
// copies the record from StatusOffset on. With old set, it copies the saved old image up to
// calcFieldsOffset_ instead of the current one. A negative index leaves the buffer untouched.
void TFIBCustomDataSet::InitRecordBuffer(int index, TRecordBuffer buffer, bool old) {
    if (index < 0)
        return;
    // The buffer keeps the record's true position; only the cache wraps for UniDirectional.
    StoreValue<std::int32_t>(buffer + RecordIndexOffset, index);
    std::memset(buffer + d_->calcFieldsOffset_, 0, static_cast<std::size_t>(CalcFieldsSize()));
    char* to = reinterpret_cast<char*>(buffer) + StatusOffset;
    const int n = TSteps::CacheIndex(*this, index) + 1;
    if (old)
        std::memcpy(to, d_->cache_->GetOldRecord(n),
                    static_cast<std::size_t>(d_->calcFieldsOffset_ - StatusOffset));
    else
        d_->cache_->ReadRecord(n, to);
}

void TFIBCustomDataSet::WriteRecordToCache(int index, TRecordBuffer buffer) {
    d_->cache_->WriteRecord(TSteps::CacheIndex(*this, index) + 1,
                            reinterpret_cast<const char*>(buffer) + StatusOffset, false);
    RecordImageChanged(index);
}

// A failure that closed the cursor is kept in fetchFailure_ and rethrown on every later call,
// until something clears it. A stop request, a closed cursor or Eof ends fetching with false.
bool TFIBCustomDataSet::TSteps::FetchNextRow(TFIBCustomDataSet& dataSet) {
    if (dataSet.d_->fetchFailure_)
        std::rethrow_exception(dataSet.d_->fetchFailure_);
    TFIBQuery& select = *dataSet.d_->selectQuery_;
    if (dataSet.d_->fetchStopped_ || !select.Open() || select.Eof())
        return false;
    TFIBXSQLDA* row = nullptr;
    try {
        row = select.Next();
    } catch (...) {
        // A failure that closed the cursor (a lost connection) leaves the rows to come unread.
        if (!select.Open())
            dataSet.d_->fetchFailure_ = std::current_exception();
        throw;
    }
    if (row == nullptr)
        return false;
    // A row the cursor gave counts as fetched, even when storing it stopped the fetch.
    const int index = dataSet.d_->fetchedCount_++;
    dataSet.FetchRecordToCache(*dataSet.d_->selectQuery_, index);
    return true;
}

bool TFIBCustomDataSet::TSteps::AllRowsFetched(const TFIBCustomDataSet& dataSet) {
    const TFIBQuery& select = *dataSet.d_->selectQuery_;
    // After a kept failure this is false, so FetchAll goes on and rethrows it instead of returning
    // quietly.
    return !dataSet.d_->fetchFailure_ && (!select.Open() || select.Eof());
}

void TFIBCustomDataSet::TSteps::FetchToEnd(TFIBCustomDataSet& dataSet) {
    while (TSteps::FetchNextRow(dataSet)) {
    }
    // A stop ends only this loop; clearing it lets the next fetch go on.
    dataSet.d_->fetchStopped_ = false;
}

// Returns how many rows came, which is fewer than count when the cursor ends or a handler stops
// the fetch.
int TFIBCustomDataSet::FetchNext(int count) {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    int fetched = 0;
    while (fetched < count && TSteps::FetchNextRow(*this)) ++fetched;
    d_->fetchStopped_ = false;
    return fetched;
}

// Last() fetches every row. Controls stay disabled meanwhile, and the scope guard returns to the
// bookmark even when a fetch throws.
void TFIBCustomDataSet::FetchAll() {
    if (!Active() || TSteps::AllRowsFetched(*this))
        return;
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    // A UniDirectional dataset cannot come back: it stays on the last record.
    const TBookmark bookmark = d_->uniDirectional_ ? TBookmark() : GetBookmark();
    auto controls = ControlsDisabledScope(*this);
    TScopeExit comeBack([this, &bookmark] { GotoBookmark(bookmark); });
    Last();
    comeBack.UndoNow();
    controls.UndoNow();
}

// doCheck is ignored. An EDatabaseError goes to OnGetRecordError: daFail rethrows, daAbort aborts,
// and any other answer leaves grError, which is flagged as EOF.
TGetResult TFIBCustomDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool /*doCheck*/) {
    TGetResult result = grError;
    try {
        // gmCurrent reads the current record; if that one is hidden, SkipInvisible searches
        // forward as for gmNext.
        result = mode == gmCurrent ? TSteps::GetCurrentRecord(*this, buffer)
                                   : (mode == gmNext ? TSteps::GetNextRecord(*this, buffer)
                                                     : TSteps::GetPriorRecord(*this, buffer));
        if (result == grOK)
            result = TSteps::SkipInvisible(*this, buffer, mode);
    } catch (EDatabaseError& error) {
        TDataAction action = daFail;
        if (OnGetRecordError)
            OnGetRecordError(this, error, action);
        if (action == daFail)
            throw;
        if (action == daAbort)
            Abort();
    }
    // Calculated fields are filled only for a record actually read. grEOF and grError both set
    // bfEOF.
    switch (result) {
        case grOK:
            SetBookmarkFlag(buffer, bfCurrent);
            GetCalcFields(buffer);
            break;
        case grBOF:
            SetBookmarkFlag(buffer, bfBOF);
            break;
        default:
            SetBookmarkFlag(buffer, bfEOF);
    }
    return result;
}

TGetResult TFIBCustomDataSet::TSteps::GetCurrentRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    if (dataSet.d_->currentIndex_ < 0)
        return grBOF;
    // Fetches until the current index has a row. If the cursor ends first, the index is pulled
    // back to the last row: current 10 with only 8 rows gives 7.
    while (dataSet.d_->currentIndex_ >= dataSet.d_->fetchedCount_ && TSteps::FetchNextRow(dataSet)) {
    }
    dataSet.d_->fetchStopped_ = false;
    if (dataSet.d_->currentIndex_ >= dataSet.d_->fetchedCount_)
        dataSet.d_->currentIndex_ = dataSet.d_->fetchedCount_ - 1;
    if (dataSet.d_->currentIndex_ < 0)
        return grBOF;
    // A UniDirectional record whose slot was reused cannot be read again.
    if (!TSteps::IsCached(dataSet, dataSet.d_->currentIndex_))
        return grError;
    dataSet.InitRecordBuffer(dataSet.d_->currentIndex_, buffer, false);
    return grOK;
}

TGetResult TFIBCustomDataSet::TSteps::GetNextRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    if (dataSet.d_->currentIndex_ >= dataSet.d_->fetchedCount_)
        return grEOF;
    // KnownHiddenRun moves past hidden records already known, so they are not read one by one.
    dataSet.d_->currentIndex_ += dataSet.KnownHiddenRun(dataSet.d_->currentIndex_, 1);
    // At the last fetched row one more is fetched. When none comes, currentIndex_ becomes
    // fetchedCount_, the place past the end that InternalLast also uses. With 5 rows and current
    // 4, that gives 5 and grEOF.
    if (dataSet.d_->currentIndex_ + 1 == dataSet.d_->fetchedCount_) {
        const bool fetched = TSteps::FetchNextRow(dataSet);
        dataSet.d_->fetchStopped_ = false;
        if (!fetched) {
            dataSet.d_->currentIndex_ = dataSet.d_->fetchedCount_;
            return grEOF;
        }
    }
    ++dataSet.d_->currentIndex_;
    dataSet.InitRecordBuffer(dataSet.d_->currentIndex_, buffer, false);
    return grOK;
}

TGetResult TFIBCustomDataSet::TSteps::GetPriorRecord(TFIBCustomDataSet& dataSet, TRecordBuffer buffer) {
    // Hidden records before the current one are skipped only while the index lies inside
    // 1..fetchedCount_.
    if (dataSet.d_->currentIndex_ > 0 && dataSet.d_->currentIndex_ <= dataSet.d_->fetchedCount_)
        dataSet.d_->currentIndex_ -= dataSet.KnownHiddenRun(dataSet.d_->currentIndex_, -1);
    // At or before the first record, the index is reset to -1, which is the BOF place
    // InternalFirst uses. An index beyond fetchedCount_ gives BOF and is left unchanged.
    if (dataSet.d_->currentIndex_ <= 0 || dataSet.d_->currentIndex_ > dataSet.d_->fetchedCount_) {
        if (dataSet.d_->currentIndex_ <= 0)
            dataSet.d_->currentIndex_ = -1;
        return grBOF;
    }
    // A UniDirectional cache has given the place of older records to newer ones.
    if (!TSteps::IsCached(dataSet, dataSet.d_->currentIndex_ - 1))
        return grBOF;
    --dataSet.d_->currentIndex_;
    dataSet.InitRecordBuffer(dataSet.d_->currentIndex_, buffer, false);
    return grOK;
}

// UniDirectional keeps only the last bufferChunks_ rows: with 250 fetched and 100 chunks, indexes
// from 150 on.
bool TFIBCustomDataSet::TSteps::IsCached(const TFIBCustomDataSet& dataSet, int index) {
    return !dataSet.d_->uniDirectional_ || index >= dataSet.d_->fetchedCount_ - dataSet.d_->bufferChunks_;
}

TGetResult TFIBCustomDataSet::TSteps::SkipInvisible(TFIBCustomDataSet& dataSet, TRecordBuffer buffer,
                                                    TGetMode mode) {
    while (!dataSet.RecordIsVisible(buffer)) {
        const TGetResult result = mode == gmPrior ? TSteps::GetPriorRecord(dataSet, buffer)
                                                  : TSteps::GetNextRecord(dataSet, buffer);
        if (result != grOK)
            return result;
    }
    return grOK;
}

// Visible means that the status is one of updateRecordTypes_ and that the record does not belong
// to another master.
bool TFIBCustomDataSet::RecordIsVisible(TRecordBuffer buffer) const {
    return d_->updateRecordTypes_.Contains(RecordStatus(buffer)) &&
           !TSteps::OfOtherMaster(*this, RecordIndexOf(buffer));
}

void TFIBCustomDataSet::InternalFirst() {
    // -1 lies before record 0, so the next gmNext read gives record 0.
    d_->currentIndex_ = -1;
}

void TFIBCustomDataSet::InternalLast() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    TSteps::FetchToEnd(*this);
    // Past the last row, so the framework's prior read gives the last record.
    d_->currentIndex_ = d_->fetchedCount_;
}
