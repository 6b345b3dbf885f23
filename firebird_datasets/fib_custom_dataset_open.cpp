// Opening and closing: transactions, preparing, field definitions, the record layout and the cache.
#include <algorithm>
#include <cstring>

#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/sql_types.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/record_codec.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

namespace {

// Callers pass the type with its nullable bit (bit 0) already cleared.
bool IsText(short type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// The name arrays of an XSQLVAR are not zero-terminated, so each helper copies exactly the stated
// length, and a negative length gives an empty string.
std::string AliasOf(const XSQLVAR& var) {
    return std::string(var.aliasname, static_cast<std::size_t>(std::max<short>(var.aliasname_length, 0)));
}

std::string SqlNameOf(const XSQLVAR& var) {
    return std::string(var.sqlname, static_cast<std::size_t>(std::max<short>(var.sqlname_length, 0)));
}

std::string RelationOf(const XSQLVAR& var) {
    return std::string(var.relname, static_cast<std::size_t>(std::max<short>(var.relname_length, 0)));
}

}  // namespace

// A missing database is taken from the transaction's default, then a missing transaction from the
// database's default. An inactive transaction with no databases gets this one, and it is started
// only under poStartTransaction.
void TFIBCustomDataSet::PrepareTransactions() {
    TFIBTransaction* transaction = Transaction();
    if (Database() == nullptr && transaction != nullptr && transaction->DefaultDatabase() != nullptr)
        SetDatabase(transaction->DefaultDatabase());
    if (Transaction() == nullptr && Database() != nullptr && Database()->DefaultTransaction() != nullptr)
        SetTransaction(Database()->DefaultTransaction());
    transaction = Transaction();
    if (transaction == nullptr || Database() == nullptr)
        return;
    if (!transaction->Active() && transaction->DatabaseCount() == 0)
        transaction->AddDatabase(Database());
    if (d_->options_.Contains(poStartTransaction) && !transaction->Active())
        transaction->StartTransaction();
}

// wasPrepared is read before PrepareStatements sets prepared_, so existing field definitions are
// kept only when the statement was already prepared before this call.
void TFIBCustomDataSet::OpenWithScreenCursor() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    const bool wasPrepared = d_->prepared_ && d_->selectQuery_->Prepared();
    TSteps::PrepareStatements(*this);
    if (wasPrepared && FieldDefs().Count() > 0)
        return;
    FieldDefs().SetUpdated(false);
    InitFieldDefs();
}

// Every open checks the connection and starts the transaction as asked; the statements are
// prepared once.
void TFIBCustomDataSet::TSteps::PrepareStatements(TFIBCustomDataSet& dataSet) {
    dataSet.PrepareTransactions();
    dataSet.d_->link_->CheckDatabase();
    dataSet.d_->link_->CheckTransaction();
    // An empty select raises before any attempt to prepare it.
    if (Trim(dataSet.d_->selectQuery_->SQL().Text()).empty())
        RaiseClientError(fceEmptyQuery, {ComponentPath(&dataSet)});
    if (!dataSet.d_->selectQuery_->Prepared())
        dataSet.d_->selectQuery_->Prepare();
    // Only at design time are the delete, insert, update and refresh statements prepared here,
    // each one only when it has text and is not yet prepared.
    if (dataSet.ComponentState().Contains(csDesigning))
        for (TFIBQuery* statement : {dataSet.d_->deleteQuery_, dataSet.d_->insertQuery_,
                                     dataSet.d_->updateQuery_, dataSet.d_->refreshQuery_})
            if (!Trim(statement->SQL().Text()).empty() && !statement->Prepared())
                statement->Prepare();
    dataSet.d_->prepared_ = true;
}

// Definitions and the column map are cleared together so that they stay in step: field def k reads
// column columnOfFieldNo_[k-1].
void TFIBCustomDataSet::InternalInitFieldDefs() {
    if (!d_->prepared_ || !d_->selectQuery_->Prepared())
        TSteps::PrepareStatements(*this);
    FieldDefs().Clear();
    d_->columnOfFieldNo_.clear();
    TFIBXSQLDA& columns = d_->selectQuery_->GetFields();
    // Column numbers start at 1.
    for (int i = 0; i < columns.Count(); ++i) TSteps::AddFieldDef(*this, columns[i], i + 1);
}

// A column whose type has no case gets neither a definition nor a map entry. For example, with
// columns 1, 2 (quad) and 3, field 1 reads column 1 and field 2 reads column 3.
void TFIBCustomDataSet::TSteps::AddFieldDef(TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column, int number) {
    const XSQLVAR& var = *column.XSQLVar;
    // Bit 0 of sqltype is the nullable flag, not part of the type.
    const short type = static_cast<short>(var.sqltype & ~1);
    const std::string name = AliasOf(var);
    TField* existing = dataSet.FindField(name);
    TFieldType fieldType = ftUnknown;
    int size = 0;
    bool takeSize = false;
    switch (type) {
        case SQL_TEXT:
        case SQL_VARYING:
            // A column with a character set counts its length in characters.
            fieldType = ftString;
            // A column with a character count uses that count; otherwise its byte length is the
            // size.
            size = column.CharCount() > 0 ? column.CharCount() : static_cast<int>(SqlLength(var));
            takeSize = true;
            // A 16-long text becomes a GUID field only when psUseGuidField is set and
            // ColumnCanBeGuid agrees.
            if (dataSet.d_->prepareOptions_.Contains(psUseGuidField) && size == 16 &&
                dataSet.ColumnCanBeGuid(column))
                fieldType = ftGuid;
            break;
        case SQL_DOUBLE:
        case SQL_FLOAT:
            fieldType = ftFloat;
            break;
        case SQL_LONG:
        case SQL_SHORT:
            // A negative scale means a scaled NUMERIC held in a 32- or 16-bit integer, so the
            // field is a float.
            if (var.sqlscale < 0) {
                fieldType = ftFloat;
            } else if ((dataSet.d_->prepareOptions_.Contains(psUseBooleanField) &&
                        RelationOf(var) != "FIB$FIELDS_INFO" && dataSet.ColumnCanBeBoolean(column)) ||
                       (existing != nullptr && existing->DataType() == ftBoolean)) {
                fieldType = ftBoolean;
            } else if (type == SQL_SHORT &&
                       (existing == nullptr || dynamic_cast<TSmallintField*>(existing) != nullptr)) {
                fieldType = ftSmallint;
            } else {
                fieldType = ftInteger;
            }
            break;
        case SQL_TIMESTAMP:
            fieldType = ftDateTime;
            break;
        case SQL_BLOB:
            // Subtype 1 is text, so the field is a memo; every other subtype is a blob. The 8
            // bytes hold the blob id.
            fieldType = var.sqlsubtype == 1 ? ftMemo : ftBlob;
            size = 8;
            break;
        case SQL_ARRAY:
            fieldType = ftBytes;
            size = 8;
            break;
        case SQL_TYPE_TIME:
            fieldType = ftTime;
            break;
        case SQL_TYPE_DATE:
            fieldType = ftDate;
            break;
        case SQL_INT64:
            // Scale 0 gives the size-0 whole-number BCD. Scales from -1 to -4 give a BCD whose
            // size is the scale's magnitude (-2 gives 2); beyond -4 the field is a float unless
            // psSQLINT64ToBCD is set.
            if (var.sqlscale == 0) {
                fieldType = ftBCD;
            } else if (var.sqlscale >= -4 || dataSet.d_->prepareOptions_.Contains(psSQLINT64ToBCD)) {
                fieldType = ftBCD;
                size = -var.sqlscale;
                takeSize = true;
            } else {
                fieldType = ftFloat;
            }
            break;
        case SQL_BOOLEAN16:
        case SQL_BOOLEAN:
            fieldType = ftBoolean;
            break;
        default:  // d_float and quad columns have no field
            return;
    }
    // Only text and scaled BCD columns push their size onto an existing persistent field.
    if (takeSize && existing != nullptr && existing->Size() != size)
        existing->SetSize(size);
    dataSet.FieldDefs().AddFieldDef(name, fieldType, size, false);
    dataSet.d_->columnOfFieldNo_.push_back(number);
}

// Returns 0 for a field number of zero or less, or one past the map, which callers treat as having
// no column.
int TFIBCustomDataSet::TSteps::ColumnOfFieldNo(const TFIBCustomDataSet& dataSet, int fieldNo) {
    if (fieldNo <= 0 || fieldNo > static_cast<int>(dataSet.d_->columnOfFieldNo_.size()))
        return 0;
    return dataSet.d_->columnOfFieldNo_[static_cast<std::size_t>(fieldNo - 1)];
}

// Date and time fields must match their definition exactly; every other type is checked by the
// base class.
void TFIBCustomDataSet::CheckFieldCompatibility(const TField* field, const TFieldDef* def) const {
    const TFieldType type = field->DataType();
    if (type == ftDate || type == ftTime || type == ftDateTime) {
        if (type != def->DataType)
            DatabaseError(Format("Type mismatch for field '%s', expecting: %s actual: %s",
                                 {field->DisplayName(), FieldTypeName(type), FieldTypeName(def->DataType)}),
                          this);
        return;
    }
    TDataSet::CheckFieldCompatibility(field, def);
}

// A statement that is not a select is only executed, with no fields, layout or cache. For a
// select, fields come before the execute, the layout after the open, the cache from the layout's
// sizes, and parked changes go back last, into that cache.
void TFIBCustomDataSet::InternalOpen() {
    TScreenCursorScope cursor(d_->sqlScreenCursor_);
    OpenWithScreenCursor();
    AssignMasterParams();
    const TFIBSQLTypes kind = d_->selectQuery_->SQLType();
    if (kind != SQLSelect && kind != SQLSelectForUpdate) {
        d_->selectQuery_->Execute();
        PrepareFilterParser();
        return;
    }
    CreateFields();
    BindFields(true);
    TSteps::AdjustDefaultFields(*this);
    d_->currentIndex_ = -1;
    QueryRecordCount();
    d_->selectQuery_->Execute();
    d_->open_ = d_->selectQuery_->Open();
    TSteps::BuildRecordLayout(*this);
    TSteps::CreateCache(*this);
    TSteps::PutBackPendingChanges(*this);
    PrepareFilterParser();
}

void TFIBCustomDataSet::TSteps::AdjustDefaultFields(TFIBCustomDataSet& dataSet) {
    TFIBXSQLDA& columns = dataSet.d_->selectQuery_->GetFields();
    for (int i = 0; i < dataSet.Fields().Count(); ++i) {
        TField* field = dataSet.Fields().Fields(i);
        const int column =
            TSteps::ColumnOfFieldNo(dataSet, field->FieldKind == fkData ? field->FieldNo() : 0);
        if (column == 0)
            continue;
        const XSQLVAR& var = *columns[column - 1].XSQLVar;
        if (auto* blob = dynamic_cast<TFIBBlobField*>(field))
            blob->SetSubType(var.sqlsubtype);
        // The size of a text field counts characters when its column has a character set, and
        // bytes otherwise.
        if (auto* text = dynamic_cast<TStringField*>(field); text != nullptr && field->DataType() == ftString)
            text->SetSizeUnit(columns[column - 1].CharCount() > 0 ? TStringField::TSizeUnit::Chars
                                                                  : TStringField::TSizeUnit::Bytes);
        // A BCD field of a scale-0 column counts whole numbers: its size is the column's.
        if (dataSet.DefaultFields() && field->DataType() == ftBCD)
            if (const TFieldDef* def = dataSet.FieldDefs().FindDef(field->FieldName); def != nullptr)
                field->SetSize(def->Size);
    }
}

// The record image is a header of count + 6 bytes, then the fixed values, then the string-store
// texts numbered from 0, then one 4-byte slot per blob column, and last the calculated fields.
void TFIBCustomDataSet::TSteps::BuildRecordLayout(TFIBCustomDataSet& dataSet) {
    TFIBXSQLDA& columns = dataSet.d_->selectQuery_->GetFields();
    const int count = columns.Count();
    dataSet.d_->descriptors_.Clear();
    dataSet.d_->descriptors_.SetCapacity(count);
    int stringCount = 0;
    for (int i = 0; i < count; ++i) {
        const XSQLVAR& var = *columns[i].XSQLVar;
        const short type = static_cast<short>(var.sqltype & ~1);
        const std::string sqlName = SqlNameOf(var);
        const TField* field = dataSet.FindField(AliasOf(var));
        const bool isGuid = IsText(type) && field != nullptr && field->DataType() == ftGuid;
        const bool isDBKey = sqlName == "DB_KEY" || sqlName == "RDB$DB_KEY";
        const bool isOctets = IsText(type) && IsOctetsCharSet(var);
        // The string store ends a text at its first zero byte: a view's longer DB key and an
        // OCTETS value are binary and keep every byte in the record image.
        const bool inStringStore = IsText(type) && SqlLength(var) > 8 && !isGuid && !isDBKey && !isOctets;
        // A text takes the room its fetched value needs; every other kind takes its SQL length.
        const std::size_t room = IsText(type) ? columns[i].FetchedTextRoom() : SqlLength(var);
        const int added =
            dataSet.d_->descriptors_.AddFieldDescr(type, var.sqlscale, TRecordCodec::ValueSize(type, room),
                                                   (var.sqltype & 1) != 0, isDBKey, inStringStore, isGuid);
        TFieldDescr* descr = dataSet.d_->descriptors_.GetDescr(added);
        descr->IsOctets = isOctets;
        descr->IsUtf8Text = IsText(type) && !isOctets && !isGuid && !isDBKey;
        stringCount += inStringStore ? 1 : 0;
    }
    dataSet.d_->headerSize_ = count + 6;
    int offset = dataSet.d_->headerSize_;
    // Pass 0 places the values kept in the record image and pass 1 places the string-store texts,
    // so the long texts sit together after every fixed value.
    for (int pass = 0; pass < 2; ++pass) {
        const bool longTexts = pass == 1;
        int stringIndex = 0;
        for (int i = 0; i < count; ++i) {
            TFieldDescr* descr = dataSet.d_->descriptors_.GetDescr(i);
            if (descr->InStringStore != longTexts)
                continue;
            descr->Offset = offset;
            descr->StringIndex = longTexts ? stringIndex++ : -1;
            offset += TRecordCodec::PlaceSize(*descr);
        }
    }
    dataSet.d_->longTextBytes_ = 0;
    for (int i = 0; i < count; ++i)
        if (const TFieldDescr* descr = dataSet.d_->descriptors_.GetDescr(i); descr->InStringStore)
            dataSet.d_->longTextBytes_ += descr->Size;
    // -1 marks a column that is not a blob; blob columns get slots 0, 1 and so on in column order.
    dataSet.d_->blobSlotOfColumn_.assign(static_cast<std::size_t>(count), -1);
    dataSet.d_->blobSlotsOffset_ = offset;
    int slots = 0;
    for (int i = 0; i < count; ++i)
        if (dataSet.d_->descriptors_.GetDescr(i)->SqlType == SQL_BLOB)
            dataSet.d_->blobSlotOfColumn_[static_cast<std::size_t>(i)] = slots++;
    // For example, two blob columns put the calculated fields 8 bytes after blobSlotsOffset_.
    dataSet.d_->calcFieldsOffset_ = dataSet.d_->blobSlotsOffset_ + 4 * slots;
    dataSet.d_->recordBufferSize_ = dataSet.d_->calcFieldsOffset_ + dataSet.CalcFieldsSize();
    // The cache keeps each record without the part before StatusOffset, the long texts (stored
    // through its string fields) and the calculated fields.
    dataSet.d_->cacheRecordSize_ =
        dataSet.d_->recordBufferSize_ - StatusOffset - dataSet.d_->longTextBytes_ - dataSet.CalcFieldsSize();
    dataSet.d_->stringColumnCount_ = stringCount;
}

// Uses the sizes BuildRecordLayout computes, so it must run after it. String fields are numbered
// from 1, and their offsets are counted from StatusOffset.
void TFIBCustomDataSet::TSteps::CreateCache(TFIBCustomDataSet& dataSet) {
    dataSet.d_->cache_ =
        std::make_unique<TRecordsCache>(dataSet.d_->bufferChunks_, dataSet.d_->recordBufferSize_,
                                        dataSet.d_->cacheRecordSize_, dataSet.d_->stringColumnCount_);
    dataSet.d_->cache_->AddBlock();
    // Changes are logged only in cached-updates mode.
    dataSet.d_->cache_->SetLogging(dataSet.d_->cachedUpdates_);
    for (int i = 0; i < dataSet.d_->descriptors_.Count(); ++i) {
        const TFieldDescr* descr = dataSet.d_->descriptors_.GetDescr(i);
        if (descr->InStringStore)
            dataSet.d_->cache_->SetStringFieldInfo(descr->StringIndex + 1, descr->Offset - StatusOffset,
                                                   descr->Size);
    }
}

void TFIBCustomDataSet::DoAfterOpen() {
    PrepareAfterOpen();
    TDataSet::DoAfterOpen();
    // All rows are fetched before the sort after open, so that sort sees the whole result.
    if (d_->options_.Contains(poFetchAll))
        FetchAll();
    ApplySortingAfterOpen();
}

// Streams held by changes are kept before the blob streams are freed. The counters are reset and
// the cache is dropped before the fields are unbound and destroyed.
void TFIBCustomDataSet::InternalClose() {
    TSteps::KeepStreamsOfChanges(*this);
    TSteps::FreeBlobStreams(*this);
    d_->otherMasterChanges_.clear();
    // The changes a detail puts back after its reopen name their arrays' slices by number.
    if (d_->changesToPutBack_.empty())
        TSteps::FreeArraySlices(*this);
    d_->fetchedCount_ = 0;
    d_->currentIndex_ = -1;
    d_->hiddenCount_ = 0;
    d_->pendingChanges_ = 0;
    d_->updatesPending_ = false;
    d_->fetchStopped_ = false;
    d_->fetchFailure_ = nullptr;
    d_->cache_.reset();
    BindFields(false);
    DestroyFields();
    d_->descriptors_.Clear();
    d_->open_ = false;
    d_->selectQuery_->Close();
    // At design time every statement also gives up its handle.
    if (ComponentState().Contains(csDesigning))
        for (TFIBQuery* statement :
             {d_->deleteQuery_, d_->insertQuery_, d_->refreshQuery_, d_->updateQuery_, d_->selectQuery_})
            statement->FreeHandle();
}

// Set from the select's open in InternalOpen and cleared in InternalClose.
bool TFIBCustomDataSet::IsCursorOpen() const {
    return d_->open_;
}
