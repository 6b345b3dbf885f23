// The parameters a modify or refresh statement takes from a record: OLD_ names from the record's
// old image, NEW_ and plain names from the buffer, MAS_ names from the master dataset.
#include <algorithm>
#include <cstring>

#include "firebird/bcd_utils.h"
#include "firebird/blob_stream.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/sql_types.h"
#include "firebird/str_basics.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/db/data_source.h"
#include "platform/rtl/strings.h"

namespace {

bool HasPrefix(const std::string& name, const char* prefix) {
    return name.size() > 4 && AsciiUpperCase(name.substr(0, 4)) == prefix;
}

}  // namespace

std::vector<std::byte> TFIBCustomDataSet::TSteps::OldImageOf(TFIBCustomDataSet& dataSet,
                                                             TRecordBuffer buffer) {
    std::vector<std::byte> image(static_cast<std::size_t>(dataSet.d_->recordBufferSize_));
    std::memcpy(image.data(), buffer, image.size());
    dataSet.InitRecordBuffer(dataSet.RecordIndexOf(buffer), image.data(), true);
    return image;
}

bool TFIBCustomDataSet::TSteps::SetMasterParam(TFIBCustomDataSet& dataSet, TFIBXSQLVAR& param,
                                               const std::string& fieldName) {
    TDataSource* source = dataSet.GetDataSource();
    TDataSet* master = source != nullptr ? source->DataSet() : nullptr;
    if (master == nullptr)
        return false;
    if (TField* field = master->FindField(fieldName))
        param.WriteAsVariant(field->AsVariant());
    return true;
}

// Text written through the field's stream is still in the stream. A stream writing in the
// statement's transaction gives its blob; one of another transaction has its text sent again as a
// new blob, since a blob made in one transaction is no use in another. A statement of the read
// transaction (one that no update goes through) takes the identifier the record holds. The stream
// keeps its old data until the post is through (its blobs are released then), so that a post the
// server refuses is cancelled back to it.
void TFIBCustomDataSet::TSteps::WriteBlobParam(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                               TFIBXSQLVAR& param, TField* field, TRecordBuffer source,
                                               const std::byte* data, bool oldValues) {
    ISC_QUAD id;
    std::memcpy(&id, data, sizeof id);
    TFIBTransaction* transaction = statement.Transaction();
    const bool readOnly = transaction == dataSet.Transaction() && transaction != dataSet.UpdateTransaction();
    const std::int32_t* slot = oldValues || readOnly ? nullptr : dataSet.BlobStreamSlot(source, field);
    TFIBBlobStream* blob = slot != nullptr ? dataSet.BlobStreamAt(*slot) : nullptr;
    if (blob == nullptr) {
        param.WriteAsQuad(id);
        return;
    }
    if (transaction == nullptr || blob->GetUpdateTRHandle() == transaction->HandleAddress()) {
        blob->WriteToServer(false, false);
        param.WriteAsQuad(blob->BlobID());
        param.WriteIsNull(blob->Size() == 0);
        return;
    }
    const std::int64_t position = blob->Position();
    blob->SetPosition(0);
    param.LoadFromStream(*blob);
    blob->SetPosition(position);
    param.WriteIsNull(blob->Size() == 0);
}

// A character the column's set lacks is refused here, named, before anything reaches the server:
// through lc_ctype=UTF8 the engine would only say that it cannot transliterate, and a blob would
// be written first. The column's set comes from the metadata (the described one is the connection's).
void TFIBCustomDataSet::TSteps::CheckTextFitsColumn(TFIBCustomDataSet& dataSet, const TField* field,
                                                    std::string_view text) {
    IFIBColumnRepository* repository = dataSet.ColumnRepository();
    TFIBDatabase* database = dataSet.Database();
    if (repository == nullptr || database == nullptr ||
        std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
        return;
    const int charSet = repository->ColumnCharSet(dataSet, field);
    if (charSet <= csOctets)
        return;  // not known, NONE or OCTETS
    const TTextConverter* converter = nullptr;
    try {
        converter = &database->TextConverter(charSet, field->FieldName);
    } catch (const EFIBClientError&) {
        return;  // a set only the engine converts
    }
    if (converter->Converts())
        converter->EncodeOrRaise(text, "The value of " + field->FieldName);
}

void TFIBCustomDataSet::TSteps::CheckBlobFitsColumn(TFIBCustomDataSet& dataSet, const TField* field,
                                                    TRecordBuffer source) {
    const std::int32_t* slot = dataSet.BlobStreamSlot(source, field);
    TFIBBlobStream* blob = slot != nullptr ? dataSet.BlobStreamAt(*slot) : nullptr;
    if (blob != nullptr && blob->Modified() && DescribedCharSet(dataSet.GetFieldXSQLVAR(field)) > csOctets)
        CheckTextFitsColumn(dataSet, field, blob->GetAsString());
}

namespace {

// A BCD field's record value is its scaled integer (7.7777 held as 77777 at four places): it goes
// to the server as the exact decimal, never as the bare integer.
void WriteFieldValue(TFIBXSQLVAR& param, const TField* field, const Variant& value) {
    const auto* bcdField = dynamic_cast<const TFIBBCDField*>(field);
    TBcd bcd;
    if (bcdField != nullptr && VarTypeIsInteger(value.VarType()) &&
        ScaledInt64ToBcd(bcdField->Size(), bcd, value.AsInt64()))
        param.WriteAsBcd(bcd);
    else
        param.WriteAsVariant(value);
}

}  // namespace

void TFIBCustomDataSet::TSteps::SetParamFromField(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                                  TFIBXSQLVAR& param, TField* field, TRecordBuffer source,
                                                  bool oldValues) {
    const TFieldDescr* descr = dataSet.ColumnOfField(field);
    const int column = TSteps::ColumnOfFieldNo(dataSet, field->FieldNo());
    const std::int32_t* slot = oldValues ? nullptr : dataSet.BlobStreamSlot(source, field);
    if (TSteps::ColumnIsNull(source, column) && (slot == nullptr || dataSet.BlobStreamAt(*slot) == nullptr)) {
        param.WriteIsNull(true);
        return;
    }
    param.WriteIsNull(false);
    const std::byte* data = source + descr->Offset;
    switch (descr->SqlType) {
        case SQL_ARRAY:
            param.WriteAsQuad(TSteps::ArrayParamId(dataSet, statement, field, TRecordCodec::ReadQuad(data)));
            return;
        case SQL_QUAD:
            param.WriteAsQuad(TRecordCodec::ReadQuad(data));
            return;
        case SQL_BLOB:
            if (!oldValues)
                TSteps::CheckBlobFitsColumn(dataSet, field, source);
            TSteps::WriteBlobParam(dataSet, statement, param, field, source, data, oldValues);
            return;
        default:
            break;
    }
    if (descr->IsGUID)
        param.WriteAsGuid(std::string(reinterpret_cast<const char*>(data), 16));
    else if (descr->IsDBKey)
        param.WriteAsString(
            std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(descr->Size)));
    else
        WriteFieldValue(param, field, TSteps::ReadColumn(dataSet, field, *descr, data));
    if (!oldValues && param.ReadSQLType() == SQL_TEXT &&
        DescribedCharSet(dataSet.GetFieldXSQLVAR(field)) > csOctets)
        TSteps::CheckTextFitsColumn(dataSet, field, param.RawView());
}

void TFIBCustomDataSet::TSteps::ParamFromRecord(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                                TFIBXSQLVAR& param, TRecordBuffer buffer,
                                                const std::vector<std::byte>& oldImage) {
    const std::string name = param.VarName;
    // A change made under another master record goes out with that record's master values.
    if (const Variant* value = TSteps::OtherMasterValue(dataSet, buffer, name);
        value != nullptr && (HasPrefix(name, "MAS_") || &statement == dataSet.d_->refreshQuery_)) {
        param.WriteAsVariant(*value);
        return;
    }
    std::string fieldName = name;
    TRecordBuffer source = buffer;
    const bool oldValues = HasPrefix(name, "OLD_");
    if (oldValues) {
        fieldName = name.substr(4);
        source = const_cast<std::byte*>(oldImage.data());
    } else if (HasPrefix(name, "NEW_")) {
        fieldName = name.substr(4);
    } else if (HasPrefix(name, "MAS_") && TSteps::SetMasterParam(dataSet, param, name.substr(4))) {
        return;
    }
    // A detail re-reads its record under the same master key it was selected with.
    TFIBXSQLVAR* selectParam = dataSet.d_->selectQuery_->FindParam(name);
    if (&statement == dataSet.d_->refreshQuery_ && dataSet.GetDataSource() != nullptr &&
        selectParam != nullptr) {
        param.WriteAsVariant(selectParam->ReadAsVariant());
        return;
    }
    TField* field = dataSet.FindField(fieldName);
    if (field != nullptr && field->FieldKind == fkData && dataSet.ColumnOfField(field) != nullptr) {
        TSteps::SetParamFromField(dataSet, statement, param, field, source, oldValues);
    } else if (&statement != dataSet.d_->selectQuery_) {
        // A name no column has may be one of the select's own parameters (a detail's key).
        if (selectParam != nullptr)
            param.WriteAsVariant(selectParam->ReadAsVariant());
    }
}

// Names that macro values brought into the text reach the server without a parameter of their own.
void TFIBCustomDataSet::TSteps::ExtraParamsFromRecord(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                                      TRecordBuffer buffer,
                                                      const std::vector<std::byte>& oldImage) {
    TFIBXSQLDA* server = statement.ServerParamArea();
    const TStringList& names = statement.ExtraServerParams();
    for (int i = 0; server != nullptr && i < names.Count(); ++i)
        if (TFIBXSQLVAR* param = server->ByName(names[i]))
            TSteps::ParamFromRecord(dataSet, statement, *param, buffer, oldImage);
}

void TFIBCustomDataSet::SetParamsFromRecord(TFIBQuery& statement, TRecordBuffer buffer) {
    if (buffer == nullptr)
        RaiseClientError(fceBufferNotSet);
    if (RecordIndexOf(buffer) < 0)
        return;
    // Only a prepared statement knows the server's types (a BOOLEAN takes no integer, a TIME no
    // time stamp) and the names macros brought in: the first execution would go without them.
    if (!statement.Prepared() && !Trim(statement.SQL().Text()).empty())
        statement.Prepare();
    const std::vector<std::byte> oldImage = TSteps::OldImageOf(*this, buffer);
    TFIBXSQLDA& params = statement.GetParams();
    for (int i = 0; i < params.Count(); ++i)
        TSteps::ParamFromRecord(*this, statement, params[i], buffer, oldImage);
    TSteps::ExtraParamsFromRecord(*this, statement, buffer, oldImage);
}
