// Array columns. A value set in a record stays in the dataset, as a slice, until a statement sends
// the record: it is written then, in that statement's transaction, which is the only one whose
// statements may use it. Written at once, it would die with whatever transaction was running (the
// read one, or an update transaction ended before cached updates are applied).
#include <utility>
#include <vector>

#include "firebird/fib_array.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/record_codec.h"

namespace {

// The identifier a record holds for a slice of the dataset's: a high word no server identifier
// carries (relation 65535), and the slice's number, from 1.
constexpr ISC_LONG kSliceMark = -1;

bool NamesSlice(const ISC_QUAD& id) {
    return id.gds_quad_high == kSliceMark;
}

}  // namespace

TpFIBArray* TFIBCustomDataSet::TSteps::ArrayOfField(const TFIBCustomDataSet& dataSet, const TField* field) {
    const int column = TSteps::ColumnOfFieldNo(dataSet, field->FieldKind == fkData ? field->FieldNo() : 0);
    return column == 0 ? nullptr : dataSet.d_->selectQuery_->GetFields()[column - 1].ArrayInfo.get();
}

const std::vector<char>* TFIBCustomDataSet::TSteps::SliceOf(const TFIBCustomDataSet& dataSet,
                                                            const ISC_QUAD& id) {
    const std::vector<std::vector<char>>& slices = dataSet.d_->arraySlices_;
    if (!NamesSlice(id) || id.gds_quad_low == 0 || id.gds_quad_low > slices.size())
        return nullptr;
    return &slices[id.gds_quad_low - 1];
}

ISC_QUAD TFIBCustomDataSet::TSteps::ArrayParamId(TFIBCustomDataSet& dataSet, TFIBQuery& statement,
                                                 const TField* field, const ISC_QUAD& id) {
    const std::vector<char>* slice = TSteps::SliceOf(dataSet, id);
    TpFIBArray* array = slice != nullptr ? TSteps::ArrayOfField(dataSet, field) : nullptr;
    if (array == nullptr)
        return id;
    std::vector<char> buffer = *slice;
    ISC_QUAD written{};
    array->PutSlice(buffer, written, statement.DBHandle(), statement.TRHandle());
    return written;
}

void TFIBCustomDataSet::TSteps::FreeArraySlices(TFIBCustomDataSet& dataSet) {
    dataSet.d_->arraySlices_.clear();
}

Variant TFIBCustomDataSet::GetArrayFieldValues(TField* field) {
    const int column = TSteps::ColumnOfFieldNo(*this, field->FieldKind == fkData ? field->FieldNo() : 0);
    TRecordBuffer buffer = TSteps::FieldDataBuffer(*this);
    const TFieldDescr* descr = ColumnOfField(field);
    TpFIBArray* array = TSteps::ArrayOfField(*this, field);
    if (array == nullptr || buffer == nullptr || descr == nullptr || TSteps::ColumnIsNull(buffer, column))
        return Variant::Null();
    const ISC_QUAD id = TRecordCodec::ReadQuad(buffer + descr->Offset);
    if (const std::vector<char>* slice = TSteps::SliceOf(*this, id))
        return array->ValuesOfSlice(*slice, false);
    return array->GetArrayValues(id, d_->link_->GetDBHandle(), d_->link_->GetTRHandle());
}

void TFIBCustomDataSet::SetArrayFieldValues(TField* field, const Variant& value) {
    TpFIBArray* array = TSteps::ArrayOfField(*this, field);
    // Where fields take no values the write is ignored; an empty value clears the field.
    if (array == nullptr || !FieldsWritable())
        return;
    if (value.IsNull() || value.IsEmpty()) {
        SetFieldData(field, Variant::Null());
        return;
    }
    // Checked against the column's dimensions now, not when the record is sent. A value that is no
    // array leaves no slice, and the record no array, as before.
    std::vector<char> slice = array->FillBufferFromVariant(value);
    ISC_QUAD id{};
    if (!slice.empty()) {
        d_->arraySlices_.push_back(std::move(slice));
        id = ISC_QUAD{kSliceMark, static_cast<ISC_ULONG>(d_->arraySlices_.size())};
    }
    SetFieldData(field, Variant(std::string(reinterpret_cast<const char*>(&id), sizeof id)));
}

int TFIBCustomDataSet::ArrayFieldSize(const TField* field) const {
    const TpFIBArray* array = TSteps::ArrayOfField(*this, field);
    return array != nullptr ? array->ArraySize() : 0;
}
