// What the dataset tells about its fields and parameters, and the notices of its transactions and
// database.
#include "firebird/database.h"
#include "firebird/sql_types.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/rtl/strings.h"

namespace {

// Builds a name from an XSQLVAR name buffer and its stored length. A zero or negative length gives
// an empty string.
std::string NameOf(const char* chars, short length) {
    return std::string(chars, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

// Maps a framework field type to the class to create. Five blob-like types share TFIBBlobField,
// and ftBytes maps to the array field. Any type not listed gives an empty class value.
TFieldClass TFIBCustomDataSet::GetFieldClass(TFieldType type) const {
    switch (type) {
        case ftString:
            return FieldClassOf<TFIBstringField>("TFIBstringField");
        case ftSmallint:
            return FieldClassOf<TFIBSmallIntField>("TFIBSmallIntField");
        case ftInteger:
            return FieldClassOf<TFIBIntegerField>("TFIBIntegerField");
        case ftWord:
            return FieldClassOf<TWordField>("TWordField");
        case ftBoolean:
            return FieldClassOf<TFIBBooleanField>("TFIBBooleanField");
        case ftFloat:
            return FieldClassOf<TFIBFloatField>("TFIBFloatField");
        case ftCurrency:
            return FieldClassOf<TCurrencyField>("TCurrencyField");
        case ftBCD:
            return FieldClassOf<TFIBBCDField>("TFIBBCDField");
        case ftDate:
            return FieldClassOf<TFIBDateField>("TFIBDateField");
        case ftTime:
            return FieldClassOf<TFIBTimeField>("TFIBTimeField");
        case ftDateTime:
            return FieldClassOf<TFIBDateTimeField>("TFIBDateTimeField");
        case ftBytes:
            return FieldClassOf<TFIBArrayField>("TFIBArrayField");
        case ftVarBytes:
            return FieldClassOf<TVarBytesField>("TVarBytesField");
        case ftAutoInc:
            return FieldClassOf<TAutoIncField>("TAutoIncField");
        case ftBlob:
        case ftFmtMemo:
        case ftParadoxOle:
        case ftDBaseOle:
        case ftTypedBinary:
            return FieldClassOf<TFIBBlobField>("TFIBBlobField");
        case ftMemo:
            return FieldClassOf<TMemoField>("TMemoField");
        case ftGraphic:
            return FieldClassOf<TGraphicField>("TGraphicField");
        case ftGuid:
            return FieldClassOf<TFIBGuidField>("TFIBGuidField");
        default:
            return {};
    }
}

// Prepares the statements and field defs when the dataset is unprepared or the select is
// unprepared. The field's description comes from the select's output columns. A non-data field, or
// one with no column, gets a zero-initialised XSQLVAR, whose sqltype of 0 callers test for.
XSQLVAR TFIBCustomDataSet::GetFieldXSQLVAR(const TField* field) {
    if (!d_->prepared_ || !d_->selectQuery_->Prepared()) {
        TSteps::PrepareStatements(*this);
        InitFieldDefs();
    }
    // A data field not yet numbered takes the number of the def with its name. It is written
    // through const_cast, so later calls find it directly.
    if (field->FieldKind == fkData && field->FieldNo() == 0)
        if (const TFieldDef* def = FieldDefs().FindDef(field->FieldName); def != nullptr)
            const_cast<TField*>(field)->SetFieldNo(def->FieldNo());
    // Column numbers start at 1; 0 means the field has no select column.
    const int column = TSteps::ColumnOfFieldNo(*this, field->FieldKind == fkData ? field->FieldNo() : 0);
    if (column == 0)
        return XSQLVAR{};
    return d_->selectQuery_->GetFields()[column - 1].ReadXSQLVAR();
}

bool TFIBCustomDataSet::FieldColumn(const TField* field, TFIBFieldColumn& column) const {
    const int number = TSteps::ColumnOfFieldNo(*this, field->FieldKind == fkData ? field->FieldNo() : 0);
    // Returns false, leaving column untouched, when there is no column, the select is unprepared,
    // or the number is beyond the select's columns.
    if (number == 0 || !d_->selectQuery_->Prepared() || number > d_->selectQuery_->GetFields().Count())
        return false;
    const XSQLVAR& var = *d_->selectQuery_->GetFields()[number - 1].XSQLVar;
    // The low bit of a Firebird sqltype marks a nullable column and is cleared, so only the type
    // remains.
    column.SqlType = var.sqltype & ~1;
    column.Scale = var.sqlscale;
    column.SqlSubtype = var.sqlsubtype;
    column.SqlLength = static_cast<int>(SqlLength(var));
    column.SqlName = NameOf(var.sqlname, var.sqlname_length);
    return true;
}

int TFIBCustomDataSet::GetFieldScale(const TField* field) {
    if (field->FieldKind != fkData)
        return 100;
    const XSQLVAR var = GetFieldXSQLVAR(field);
    // 100 is returned both for non-data fields and for fields without a select column.
    return var.sqltype == 0 ? 100 : var.sqlscale;
}

std::string TFIBCustomDataSet::GetRelationName(const TField* field) {
    if (field->Calculated())
        return "CALCULATED";
    // A lookup field asks the lookup dataset about its result field. It is empty when that dataset
    // is not a TFIBCustomDataSet or lacks the field.
    if (field->Lookup()) {
        auto* source = dynamic_cast<TFIBCustomDataSet*>(field->LookupDataSet());
        TField* result = source != nullptr ? source->FindField(field->LookupResultField) : nullptr;
        return result != nullptr ? source->GetRelationName(result) : std::string();
    }
    const XSQLVAR var = GetFieldXSQLVAR(field);
    return NameOf(var.relname, var.relname_length);
}

std::string TFIBCustomDataSet::GetSQLFieldName(const TField* field) {
    if (field->FieldKind != fkData)
        return field->FieldName;
    const XSQLVAR var = GetFieldXSQLVAR(field);
    return NameOf(var.sqlname, var.sqlname_length);
}

int TFIBCustomDataSet::GetDefScale(const TFieldDef* def) {
    const int column = TSteps::ColumnOfFieldNo(*this, def->FieldNo());
    // Read from the prepared select without preparing it first; 100 when the def has no column.
    return column == 0 ? 100 : d_->selectQuery_->GetFields()[column - 1].XSQLVar->sqlscale;
}

std::string TFIBCustomDataSet::GetDefRelationName(const TFieldDef* def) {
    const int column = TSteps::ColumnOfFieldNo(*this, def->FieldNo());
    if (column == 0)
        return {};
    const XSQLVAR& var = *d_->selectQuery_->GetFields()[column - 1].XSQLVar;
    return NameOf(var.relname, var.relname_length);
}

std::string TFIBCustomDataSet::GetDefSQLFieldName(const TFieldDef* def) {
    const int column = TSteps::ColumnOfFieldNo(*this, def->FieldNo());
    if (column == 0)
        return {};
    const XSQLVAR& var = *d_->selectQuery_->GetFields()[column - 1].XSQLVar;
    return NameOf(var.sqlname, var.sqlname_length);
}

// IParamFieldAccess: parameters are the select statement's, fields the dataset's.
int TFIBCustomDataSet::GetParamCount() {
    return d_->selectQuery_->GetParamCount();
}

std::string TFIBCustomDataSet::GetParamName(int index) {
    return d_->selectQuery_->GetParamName(index);
}

int TFIBCustomDataSet::GetFieldCount() {
    return Fields().Count();
}

bool TFIBCustomDataSet::FindFieldIndex(const std::string& name, int& index) {
    const TField* field = FindField(name);
    // index is -1 when no field has that name.
    index = field != nullptr ? field->Index() : -1;
    return field != nullptr;
}

bool TFIBCustomDataSet::FindParamIndex(const std::string& name, int& index) {
    return d_->selectQuery_->FindParamIndex(name, index);
}

Variant TFIBCustomDataSet::GetFieldValueByName(const std::string& name) {
    const TField* field = FieldByName(name);
    // paramFieldOldValues_ makes fields answer with their values from before editing.
    return d_->paramFieldOldValues_ ? field->OldValue() : field->Value();
}

Variant TFIBCustomDataSet::GetFieldValue(int index) {
    const TField* field = Fields().Fields(index);
    return d_->paramFieldOldValues_ ? field->OldValue() : field->Value();
}

Variant TFIBCustomDataSet::GetParamValueByName(const std::string& name) {
    return d_->selectQuery_->GetParamValueByName(name);
}

Variant TFIBCustomDataSet::GetParamValue(int index) {
    return d_->selectQuery_->GetParamValue(index);
}

void TFIBCustomDataSet::SetParamValue(int index, const Variant& value) {
    d_->selectQuery_->SetParamValue(index, value);
}

// Transaction and database notices.
void TFIBCustomDataSet::DoTransactionEnding() {
    // The handler runs first. The dataset acts only while open and only when its transaction is
    // committing or rolling back.
    if (TransactionEnding)
        TransactionEnding(this);
    TFIBTransaction* transaction = Transaction();
    if (transaction == nullptr || !Active())
        return;
    if (transaction->State() != tsDoCommit && transaction->State() != tsDoRollback)
        return;
    // Without cached updates, or while destroying or designing, the dataset closes. Otherwise
    // every row is fetched and only the cursor is closed, so the data stays open in the cache.
    if (!d_->cachedUpdates_ || Destroying() || ComponentState().Contains(csDesigning)) {
        Close();
        return;
    }
    // The cache outlives the cursor: it keeps every row.
    TSteps::FetchToEnd(*this);
    d_->selectQuery_->Close();
}

void TFIBCustomDataSet::DoTransactionEnded() {
    if (TransactionEnded)
        TransactionEnded(this);
}

// Passes the end of the update transaction on to the handler, if one is set.
void TFIBCustomDataSet::DoAfterEndUpdateTransaction(TFIBTransaction* transaction, TTransactionAction action,
                                                    bool force) {
    if (AfterEndUpdateTransaction)
        AfterEndUpdateTransaction(transaction, action, force);
}

// Does the same as a transaction ending, minus the state check. The handler runs after the dataset
// has closed or fetched all its rows.
void TFIBCustomDataSet::TSteps::DoDatabaseDisconnecting(TFIBCustomDataSet& dataSet) {
    if (dataSet.Active()) {
        if (dataSet.d_->cachedUpdates_) {
            TSteps::FetchToEnd(dataSet);
            dataSet.d_->selectQuery_->Close();
        } else {
            dataSet.Close();
        }
    }
    // Cleared so GetFieldXSQLVAR prepares the statements again before describing a field.
    dataSet.d_->prepared_ = false;
    if (dataSet.DatabaseDisconnecting)
        dataSet.DatabaseDisconnecting(&dataSet);
}

void TFIBCustomDataSet::TSteps::DoDatabaseDisconnected(TFIBCustomDataSet& dataSet) {
    if (dataSet.DatabaseDisconnected)
        dataSet.DatabaseDisconnected(&dataSet);
}

void TFIBCustomDataSet::DoDatabaseFree() {
    if (DatabaseFree)
        DatabaseFree(this);
}

void TFIBCustomDataSet::DoTransactionFree() {
    if (TransactionFree)
        TransactionFree(this);
}
