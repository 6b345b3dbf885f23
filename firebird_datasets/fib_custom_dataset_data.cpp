// Field values: reading them from the record buffer and writing them into it.

#include "firebird/fib_errors.h"
#include "firebird/sql_types.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/record_codec.h"
#include "platform/rtl/flag_scope.h"

namespace {

// Only fixed and varying character columns count as text; they alone go through the size check and
// the trimming in ReadColumn.
bool IsText(short sqlType) {
    return sqlType == SQL_TEXT || sqlType == SQL_VARYING;
}

// The form a field reads values in where the column's type leaves it open.
TValueForm ReadFormOf(const TField* field) {
    const TFieldType type = field->DataType();
    if (type == ftGuid)
        return TValueForm::AllBytes;
    if (type == ftBoolean)
        return TValueForm::Boolean;
    // This is tested before ftBCD, so a TFIBBCDField whose type is ftBCD reads its unscaled
    // integer and not a currency value.
    if (dynamic_cast<const TFIBBCDField*>(field) != nullptr || type == ftLargeint)
        return TValueForm::ScaledInteger;
    if (type == ftBCD || type == ftCurrency)
        return TValueForm::Currency;
    return TValueForm::Natural;
}

// A BCD field writes its unscaled integer; other fields write what their value's type says.
TValueForm WriteFormOf(const TField* field) {
    return dynamic_cast<const TFIBBCDField*>(field) != nullptr ? TValueForm::ScaledInteger
                                                               : TValueForm::Natural;
}

}  // namespace

TRecordCodec TFIBCustomDataSet::TSteps::RecordCodec(const TFIBCustomDataSet& dataSet) {
    // The codec is built anew at each call from the prepare options, so psSQLINT64ToBCD always
    // takes its current setting.
    return TRecordCodec(dataSet.d_->prepareOptions_.Contains(psSQLINT64ToBCD));
}

const TFieldDescr* TFIBCustomDataSet::ColumnOfField(const TField* field) const {
    if (field == nullptr || field->FieldKind != fkData)
        return nullptr;
    const int column = TSteps::ColumnOfFieldNo(*this, field->FieldNo());
    // Columns count from 1 and descriptors from 0, so column 3 is descriptor 2; column 0 means the
    // field has no column, and a column past the descriptors gives null as well.
    if (column <= 0 || column > d_->descriptors_.Count())
        return nullptr;
    return d_->descriptors_.GetDescr(column - 1);
}

bool TFIBCustomDataSet::GetFieldData(const TField* field, Variant& value) const {
    // The value is set to null first, so every false return leaves it null.
    value = Variant::Null();
    TRecordBuffer buffer = TSteps::FieldDataBuffer(*this);
    if (buffer == nullptr)
        return false;
    if (field->FieldKind != fkData)
        return GetCalcFieldData(buffer + d_->calcFieldsOffset_, field, value);
    // The status test only: a record filter reads fields itself and must not run again here.
    if (State() != dsOldValue && !d_->readHiddenRecords_ &&
        !d_->updateRecordTypes_.Contains(RecordStatus(buffer)))
        return false;
    const TFieldDescr* descr = ColumnOfField(field);
    if (descr == nullptr)
        return false;
    const int column = TSteps::ColumnOfFieldNo(*this, field->FieldNo());
    // A null column returns false before any bytes are read, and the value stays null.
    if (TSteps::ColumnIsNull(buffer, column))
        return false;
    value = TSteps::ReadColumn(*this, field, *descr, buffer + descr->Offset);
    return true;
}

Variant TFIBCustomDataSet::TSteps::ReadColumn(const TFIBCustomDataSet& dataSet, const TField* field,
                                              const TFieldDescr& descr, const std::byte* data) {
    auto* stringField = dynamic_cast<const TFIBstringField*>(field);
    // This is set before reading, so the field knows whether this column is a DB_KEY.
    if (stringField != nullptr)
        stringField->SetReadDBKey(descr.IsDBKey);
    if (descr.SqlType == SQL_BLOB)
        return TSteps::ReadBlobColumn(dataSet, field);
    const TValueForm form = ReadFormOf(field);
    if (!IsText(descr.SqlType))
        return TSteps::RecordCodec(dataSet).Read(descr, data, form, false);
    // A field counting characters holds up to four bytes of UTF-8 each.
    const auto* textField = dynamic_cast<const TStringField*>(field);
    // One byte of DataSize is left out of the room. With DataSize 41, a 40-byte column fits and a
    // 41-byte one raises fceFieldSizeTooSmall, unless the field is a GUID.
    const int room = textField != nullptr ? textField->DataSize() - 1 : field->Size();
    if (room < descr.Size && field->DataType() != ftGuid)
        RaiseClientError(fceFieldSizeTooSmall, {dataSet.Name(), field->FieldName});
    Variant text =
        TSteps::RecordCodec(dataSet).Read(descr, data, form, dataSet.d_->options_.Contains(poTrimCharFields));
    // Text read as all bytes, or through a field that is not a TFIBstringField, goes back as read;
    // otherwise the field is told the length in bytes of what was read.
    if (stringField == nullptr || TRecordCodec::ReadsAllBytes(descr, form))
        return text;
    std::string chars = std::move(text).AsString();
    stringField->SetValueLength(static_cast<int>(chars.size()));
    return Variant(std::move(chars));
}

// Blob values come through the field's stream, which the record keeps open: reading it again
// costs no server call, and under cached updates it reads after the transaction ended.
Variant TFIBCustomDataSet::TSteps::ReadBlobColumn(const TFIBCustomDataSet& dataSet, const TField* field) {
    // CreateBlobStream needs a non-const dataset, while reading runs on the const path.
    auto* self = const_cast<TFIBCustomDataSet*>(&dataSet);
    std::unique_ptr<TStream> stream = self->CreateBlobStream(const_cast<TField*>(field), bmRead);
    std::string content(static_cast<std::size_t>(stream->Size()), '\0');
    // The record keeps the stream open, so its position may be anywhere: it is rewound before its
    // whole size is read.
    stream->Seek(0, soBeginning);
    stream->ReadBuffer(content.data(), static_cast<std::int64_t>(content.size()));
    return Variant(std::move(content));
}

void TFIBCustomDataSet::TSteps::CheckFieldWritable(const TFIBCustomDataSet& dataSet) {
    // In dsNewValue writes go through even where FieldsWritable says no.
    if (!dataSet.FieldsWritable() && dataSet.State() != dsNewValue)
        RaiseClientError(fceNotEditing);
}

void TFIBCustomDataSet::SetFieldData(TField* field, const Variant& value) {
    TRecordBuffer buffer = TSteps::FieldDataBuffer(*this);
    if (buffer == nullptr)
        return;
    const TDataSetState state = State();
    const bool quiet =
        state == dsCalcFields || state == dsFilter || state == dsOldValue || state == dsNewValue;
    if (field->FieldKind != fkData) {
        SetCalcFieldData(buffer + d_->calcFieldsOffset_, field, value);
    } else {
        const TFieldDescr* descr = ColumnOfField(field);
        if (descr == nullptr)
            return;
        TSteps::CheckFieldWritable(*this);
        const int column = TSteps::ColumnOfFieldNo(*this, field->FieldNo());
        // Null is decided first: a null write leaves the column's old bytes in place and only sets
        // its null flag, while a value is written and its flag cleared.
        const bool isNull = TSteps::StoresNull(*this, field, *descr, value);
        if (!isNull)
            TSteps::WriteColumn(*this, field, *descr, buffer + descr->Offset, value);
        TSteps::SetColumnNull(buffer, column, isNull);
        // Only the first change to an unmodified record counts as a pending change, as cusInserted
        // in dsInsert and cusModified otherwise; later writes to the same record add nothing.
        if (RecordStatus(buffer) == cusUnmodified) {
            SetRecordStatus(buffer, state == dsInsert ? cusInserted : cusModified);
            ++d_->pendingChanges_;
        }
        // A handler correcting the record it reads leaves the dataset's own edit alone.
        if (state != dsFilter)
            SetModified(true);
    }
    // No deFieldChange event is raised while calculating, filtering or showing old or new values.
    if (!quiet)
        DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
}

bool TFIBCustomDataSet::TSteps::StoresNull(const TFIBCustomDataSet& dataSet, const TField* field,
                                           const TFieldDescr& descr, const Variant& value) {
    if (value.IsNull() || value.IsEmpty())
        return true;
    const auto* text = dynamic_cast<const TFIBstringField*>(field);
    // Only an empty string written to a TFIBstringField with EmptyStrToNull set goes on to the
    // default check; any other value is stored as it is.
    if (text == nullptr || !text->EmptyStrToNull() || !value.IsString() || !value.AsString().empty())
        return false;
    // Where the column's default is the empty string, an empty value becomes null only if the
    // column is nullable, and stays an empty string in a NOT NULL column.
    if (dataSet.ColumnDefaultIsEmptyString(field))
        return descr.Nullable;
    return true;
}

void TFIBCustomDataSet::TSteps::WriteColumn(TFIBCustomDataSet& dataSet, TField* field,
                                            const TFieldDescr& descr, std::byte* data, const Variant& value) {
    // For blobs the data pointer is not used: the record's bytes are filled when the stream is
    // released.
    if (descr.SqlType == SQL_BLOB)
        TSteps::WriteBlobColumn(dataSet, field, value);
    else
        TSteps::RecordCodec(dataSet).Write(descr, value, WriteFormOf(field), data);
}

// A blob's text goes to the server through the field's stream; the identifier comes back into
// the record when the stream is released.
void TFIBCustomDataSet::TSteps::WriteBlobColumn(TFIBCustomDataSet& dataSet, TField* field,
                                                const Variant& value) {
    // A blob write begun while writingBlob_ is set raises an error instead of nesting; the flag is
    // set through a TFlagScope around this write.
    if (dataSet.d_->writingBlob_)
        DatabaseError("Blob values are written through blob streams", &dataSet);
    const TFlagScope writing(dataSet.d_->writingBlob_);
    std::unique_ptr<TStream> stream = dataSet.CreateBlobStream(field, bmWrite);
    const std::string text = value.AsString();
    stream->Write(text.data(), static_cast<std::int64_t>(text.size()));
}
