// What the dataset answers a provider: names for its SQL, the read transaction, one record applied
// from a delta, and statements run with parameters by position.
#include <cmath>
#include <limits>

#include "firebird/cached_queries.h"
#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/pooled_query.h"
#include "firebird/sql_from_tables.h"
#include "firebird/sql_types.h"
#include "firebird/str_basics.h"
#include "firebird/string_list_utils.h"
#include "firebird/unnamed_params.h"
#include "firebird_datasets/metadata_queries.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "firebird_datasets/repository.h"
#include "platform/rtl/scope_exit.h"

namespace {

// A BCD value as the scaled integer the parameter takes; NULL when it does not fit.
Variant ScaledBcdValue(const Variant& value, int scale) {
    // Both a NULL and an unassigned value give NULL, so the statement is never handed an empty
    // variant for a BCD column.
    if (value.IsNull() || value.IsEmpty())
        return Variant::Null();
    // The value is multiplied by ten to the power of minus the scale and rounded; for example
    // 12.34 with scale -2 becomes 1234.
    const long double scaled =
        std::round(static_cast<long double>(value.AsDouble()) * std::pow(10.0L, -scale));
    // The comparison is written negated so that NaN and infinity, which fail any less-than test,
    // also become NULL instead of reaching the integer cast.
    if (!(std::fabs(scaled) < 9.2233720368547758e18L))
        return Variant::Null();
    return Variant(static_cast<std::int64_t>(scaled));
}

// Names the statement does not use are skipped, so one delta field can be offered under several
// names and only the ones present in the SQL are bound.
void SetDeltaParam(TFIBQuery& statement, const std::string& name, const Variant& value, bool bcd) {
    TFIBXSQLVAR* param = statement.FindParam(name);
    if (param == nullptr)
        return;
    // Only a BCD field bound to a parameter with a negative scale goes through the scaled integer;
    // anything else is written as it stands.
    if (bcd && param->ReadScale() < 0)
        param->WriteAsVariant(ScaledBcdValue(value, param->ReadScale()));
    else
        param->WriteAsVariant(value);
}

TFieldType ParamTypeOfSQL(int sqlType) {
    // The low bit of a Firebird SQL type marks a nullable column, so it is cleared before
    // matching; for example 497 and 496 both map as SQL_LONG.
    switch (sqlType & ~1) {
        case SQL_TEXT:
        case SQL_VARYING:
            break;
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_INT64:
            // INT64 maps to a floating type as well, not to an integer one.
            return ftFloat;
        case SQL_LONG:
            return ftInteger;
        case SQL_SHORT:
            return ftSmallint;
        case SQL_TIMESTAMP:
            return ftDateTime;
        case SQL_BLOB:
        case SQL_ARRAY:
            return ftBlob;
        case SQL_TYPE_TIME:
            return ftTime;
        case SQL_TYPE_DATE:
            return ftDate;
        default:
            break;
    }
    // Text, varying and any type not listed come back as ftString.
    return ftString;
}

}  // namespace

std::string TpFIBDataSet::PSGetQuoteChar() const {
    // Only dialect 3 quotes identifiers with double quotes; with no database or another dialect
    // the result is empty.
    return Database() != nullptr && Database()->SQLDialect() == 3 ? "\"" : "";
}

std::string TpFIBDataSet::PSGetTableName() const {
    // The candidates are the tables named in the select text.
    TStringList tables;
    FillTableNames(SelectSQL().Text(), tables);
    const std::string& update = AutoUpdateOptions().UpdateTableName();
    // The update table is matched case-insensitively, but the name is returned as the select text
    // writes it.
    for (int i = 0; i < tables.Count(); ++i) {
        if (AsciiUpperCase(tables[i]) == AsciiUpperCase(update))
            return tables[i];
    }
    // Without a match the first table of the select is used, and with no table at all the result
    // is empty.
    return tables.Count() > 0 ? tables[0] : std::string();
}

std::string TpFIBDataSet::PSGetKeyFields() const {
    std::string keys = TFIBDataSet::PSGetKeyFields();
    // The inherited key fields win; AutoUpdateOptions supplies them only when the base gives an
    // empty string.
    return keys.empty() ? AutoUpdateOptions().KeyFields() : keys;
}

void TpFIBDataSet::PSSetCommandText(const std::string& text) {
    // An empty text leaves the current select in place.
    if (!text.empty())
        SelectSQL().SetText(text);
}

std::unique_ptr<EUpdateError> TpFIBDataSet::PSGetUpdateException(const std::exception_ptr& error,
                                                                 const EUpdateError* previous) {
    try {
        // A null error pointer skips the rethrow and falls through to the inherited handling.
        if (error)
            std::rethrow_exception(error);
    } catch (const EFIBError& e) {
        // A Firebird error keeps its message and SQL error code, carries the previous error's code
        // (0 without one) and keeps the original exception; any other exception goes to the base
        // class.
        return std::make_unique<EUpdateError>(e.Message, std::string(), e.SqlErrorCode,
                                              previous != nullptr ? previous->ErrorCode : 0, error);
    } catch (...) {
    }
    return TFIBDataSet::PSGetUpdateException(error, previous);
}

bool TpFIBDataSet::PSInTransaction() const {
    // A dataset without a transaction reports no transaction in progress.
    return Transaction() != nullptr && Transaction()->Active();
}

void TpFIBDataSet::PSStartTransaction() {
    // A missing database is reported before a missing transaction.
    if (Database() == nullptr)
        RaiseClientError(fceDatabaseNotAssigned, {ComponentPath(this)});
    if (Transaction() == nullptr)
        RaiseClientError(fceTransactionNotAssigned, {ComponentPath(this)});
    // The connection is opened before the transaction is started, and each step is skipped when
    // already done, so repeated calls are harmless.
    if (!Database()->Connected())
        Database()->SetConnected(true);
    if (!Transaction()->Active())
        Transaction()->StartTransaction();
}

void TpFIBDataSet::PSEndTransaction(bool commit) {
    // With no active transaction neither commit nor rollback is attempted.
    if (!PSInTransaction())
        return;
    if (commit)
        Transaction()->Commit();
    else
        Transaction()->Rollback();
}

bool TpFIBDataSet::PSUpdateRecord(TUpdateKind kind, TDataSet& delta) {
    if (OnUpdateRecord) {
        // The handler's verdict starts as uaFail, so a handler that leaves it unset reports the
        // record as not applied.
        TFIBUpdateAction action = uaFail;
        OnUpdateRecord(this, kind, action);
        return action == uaApplied;
    }
    TFIBQuery& statement = StatementOfKind(kind);
    // Each delta field is bound under three names: the plain name and the NEW_ prefix take the new
    // value, the OLD_ prefix takes the old one, matching the names the generated SQL uses.
    for (int i = 0; i < delta.Fields().Count(); ++i) {
        TField* field = delta.Fields().Fields(i);
        const bool bcd = field->DataType() == ftBCD || field->DataType() == ftFMTBcd;
        const Variant oldValue = field->OldValue();
        Variant newValue = field->NewValue();
        // An empty new value means the field was not changed, so the old value is sent in its
        // place.
        if (newValue.IsEmpty())
            newValue = oldValue;
        SetDeltaParam(statement, field->FieldName, newValue, bcd);
        SetDeltaParam(statement, "NEW_" + field->FieldName, newValue, bcd);
        SetDeltaParam(statement, "OLD_" + field->FieldName, oldValue, bcd);
    }
    if (!IsEmptyStrings(statement.SQL()))
        statement.Execute();
    // The record counts as handled whenever the statement has any lines of SQL.
    return statement.SQL().Count() > 0;
}

namespace {

void BindByPosition(TFIBXSQLDA& target, const TParams& params) {
    // Parameters pair up by index; extra values or extra parameters on either side are left alone.
    for (int i = 0; i < params.Count() && i < target.Count(); ++i)
        target[i].WriteAsVariant(params.Items(i)->Value());
}

// Rows fetched to the end for a select, else the rows the statement changed.
int ExecutedCount(TFIBQuery& query) {
    // Only selects are fetched to the end, because the fetched count is known only after the last
    // row has been read.
    if (query.SQLType() != SQLSelect && query.SQLType() != SQLSelectForUpdate)
        return query.RowsAffected();
    while (!query.Eof()) query.Next();
    const int count = query.FetchedCount();
    // The cursor is closed so a pooled statement goes back without an open cursor.
    query.Close();
    return count;
}

}  // namespace

int TpFIBDataSet::PSExecuteStatement(const std::string& sql, const TParams& params,
                                     TObjectPtr<TDataSet>* resultSet) {
    // Both branches use the rewritten text.
    const std::string text = NumberPositionalParams(sql);
    if (resultSet != nullptr) {
        // With a result set requested, a new dataset is built on the same database and
        // transaction, and ownership passes to the caller at the end.
        TObjectPtr<TpFIBDataSet> rows = MakeComponent<TpFIBDataSet>(nullptr);
        rows->SetDatabase(Database());
        rows->SetTransaction(Transaction());
        // The shared transaction is started here so that the open or execute below has one.
        if (Transaction() != nullptr && !Transaction()->Active())
            Transaction()->StartTransaction();
        rows->SelectSQL().SetText(text);
        BindByPosition(rows->Params(), params);
        // The statement is prepared first because its SQL type is known only after preparation.
        rows->QSelect().Prepare();
        int count;
        if (rows->QSelect().SQLType() == SQLSelect) {
            rows->Open();
            // All rows are fetched so that RecordCount gives the full count, not just the rows
            // read so far.
            rows->FetchAll();
            count = rows->RecordCount();
        } else {
            rows->QSelect().Execute();
            count = rows->QSelect().RowsAffected();
        }
        resultSet->reset(rows.release());
        return count;
    }
    // Without a result set the statement runs in the update transaction, not the read one.
    TFIBTransaction* transaction = UpdateTransaction();
    if (Database() == nullptr || transaction == nullptr)
        RaiseClientError(Database() == nullptr ? fceDatabaseNotAssigned : fceTransactionNotAssigned,
                         {ComponentPath(this)});
    // A pooled statement (from the shared pools when the dataset's repository uses them), else one
    // of its own when the pool hands out another kind.
    auto* repository = dynamic_cast<TpFIBRepository*>(ColumnRepository());
    IFIBQueryPool& pool = QueryPoolOf(repository != nullptr ? repository->Queries() : nullptr, *Database());
    IFIBPooledQuery& pooled = pool.AcquireCachedQuery(*Database(), *transaction, text);
    TObjectPtr<TFIBQuery> own;
    // The pooled object is still released at the end even when a separate query is built and run
    // in its place.
    TFIBQuery* query = dynamic_cast<TFIBQuery*>(&pooled);
    if (query == nullptr) {
        own = MakeComponent<TFIBQuery>(nullptr);
        own->SetDatabase(Database());
        own->SetTransaction(transaction);
        own->SQL().SetText(text);
        query = own.get();
    }
    // The release runs on every exit, including when binding or execution throws.
    const TScopeExit release([&pool, &pooled] { pool.ReleaseCachedQuery(pooled, false); });
    BindByPosition(query->GetParams(), params);
    if (!transaction->Active())
        transaction->StartTransaction();
    query->Execute();
    // The count is read after execution: rows affected, or rows fetched for a select.
    return ExecutedCount(*query);
}

void TpFIBDataSet::PSReset() {
    TFIBDataSet::PSReset();
    // A closed dataset stays closed; an open one is reopened so its select runs again.
    if (Active()) {
        Close();
        Open();
    }
}

void TpFIBDataSet::PSExecute() {
    // The select statement is executed directly, without opening the dataset.
    QSelect().Execute();
}

TParams* TpFIBDataSet::PSGetParams() {
    // The list is rebuilt on each call, so the returned pointer stays owned by the dataset and its
    // contents are replaced by the next call.
    d_->providerParams_.Clear();
    TFIBXSQLDA& params = Params();
    for (int i = 0; i < params.Count(); ++i) {
        TFIBXSQLVAR& param = params[i];
        // Every parameter is created as input-output, typed from its SQL type and filled with its
        // current value.
        TParam* made = d_->providerParams_.CreateParam(ParamTypeOfSQL(param.ReadSQLType()), param.VarName,
                                                       ptInputOutput);
        made->SetValue(param.ReadAsVariant());
    }
    return &d_->providerParams_;
}

void TpFIBDataSet::PSSetParams(const TParams& params) {
    for (int i = 0; i < params.Count(); ++i) {
        // Parameters are matched by name; names the select does not have are skipped.
        if (TFIBXSQLVAR* param = QSelect().FindParam(params.Items(i)->Name))
            param->WriteAsVariant(params.Items(i)->Value());
    }
}
