/*
 * Reads one table's column descriptions from the system tables into field infos, optionally
 * overlaid with the rows of the FIB$FIELDS_INFO repository table. InitForTable binds the info to a
 * database and table, then LoadFields reads the repository rows first, then the format number and
 * the columns. The alias table takes its fields from the repository rows alone. IsCurrent compares
 * the stored format number and repository version with fresh reads, and GetPrimaryKey fetches the
 * key only when first asked for it. The reads use the info's own transaction, and scope guards
 * commit it when a read throws.
 */
#include "firebird_datasets/table_info.h"

#include "firebird/database.h"
#include "firebird/fib_query.h"
#include "firebird/pfib_transaction.h"
#include "firebird/str_basics.h"
#include "firebird_datasets/column_default.h"
#include "firebird_datasets/fields_info_rows.h"
#include "firebird_datasets/metadata_queries.h"
#include "firebird_datasets/repository.h"
#include "firebird_datasets/repository_upgrade.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"

namespace {

// Gives the highest fib$version among the table's repository rows. It is NULL when there are none,
// which IntegerColumn turns into 0.
constexpr const char* kRepositoryVersionSQL =
    "Select Max(fib$version) From FIB$FIELDS_INFO Where table_name=?TN";

// The relation id for a view, the format number for a table.
constexpr const char* kFormatNumberSQL =
    "select a1.RDB$RELATION_ID VER  from RDB$RELATIONS a1 where a1.RDB$SYSTEM_FLAG = 0  and "
    "a1.rdb$relation_name=?TN and not  a1.rdb$view_blr is null union select RDB$FORMAT from RDB$RELATIONS R "
    "where R.RDB$SYSTEM_FLAG = 0    and R.rdb$relation_name=?TN and  R.rdb$view_blr is null";

// Returns the columns in field-position order: name, domain, computed source, column and domain
// defaults, type, dimensions, both null flags and character set. The order must match
// TColumnsColumn.
constexpr const char* kColumnsSQL =
    "Select R.RDB$FIELD_NAME,R.RDB$FIELD_SOURCE,F.RDB$COMPUTED_BLR, R.RDB$DEFAULT_SOURCE "
    "DS,F.RDB$DEFAULT_SOURCE "
    "DS1, F.RDB$FIELD_TYPE, F.RDB$DIMENSIONS, R.RDB$NULL_FLAG, F.RDB$NULL_FLAG, "
    "F.RDB$CHARACTER_SET_ID from  RDB$RELATION_FIELDS R "
    "JOIN RDB$FIELDS F ON "
    "(R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME) where  R.RDB$RELATION_NAME=:TN order by R.RDB$FIELD_POSITION";

// A name that is no relation may be a selectable procedure: its output parameters, in the
// columns' layout.
constexpr const char* kProcedureOutputsSQL =
    "Select RDB$PARAMETER_NAME,0,NULL,0,0, RDB$PARAMETER_TYPE,0,0,0,NULL from RDB$PROCEDURE_PARAMETERS WHERE "
    "RDB$PROCEDURE_NAME=:PN AND RDB$PARAMETER_TYPE=1 ";

// These are the field types that keep a column out of where clauses in FillFromColumnsRow.
constexpr int kBlobType = 261;
constexpr int kQuadType = 9;

// Indexes the select columns of both kColumnsSQL and kProcedureOutputsSQL, since the procedure
// query pads its row to the same layout.
enum TColumnsColumn {
    ccName,
    ccDomain,
    ccComputed,
    ccDefault,
    ccDomainDefault,
    ccType,
    ccDimensions,
    ccNullFlag,
    ccDomainNullFlag,
    ccCharSet
};

// A NULL value reads as 0.
int IntegerColumn(TFIBQuery& query, int index) {
    TFIBXSQLVAR& column = query.GetFieldByIndex(index);
    return column.ReadIsNull() ? 0 : column.ReadAsInteger();
}

// The column's own default wins, and the domain default is used only when that is blank. The
// column is not null if either flag is set, and the character set is -1 when it is NULL.
void FillFromColumnsRow(TFIBQuery& query, TpFIBFieldInfo& info) {
    info.DomainName = Trim(query.GetFieldByIndex(ccDomain).ReadAsString());
    info.Computed = !query.GetFieldByIndex(ccComputed).ReadIsNull();
    std::string source = query.GetFieldByIndex(ccDefault).ReadAsString();
    if (IsBlankStr(source))
        source = query.GetFieldByIndex(ccDomainDefault).ReadAsString();
    const TColumnDefault columnDefault = ParseColumnDefault(source);
    info.DefaultValue = columnDefault.Text;
    info.DefaultIsEmptyString = columnDefault.IsEmptyString();
    const int type = IntegerColumn(query, ccType);
    info.NotNull = IntegerColumn(query, ccNullFlag) != 0 || IntegerColumn(query, ccDomainNullFlag) != 0;
    // A column with array dimensions cannot be used in a where clause either.
    info.CanBeInWhere = type != kBlobType && type != kQuadType && IntegerColumn(query, ccDimensions) == 0;
    info.CharSet = query.GetFieldByIndex(ccCharSet).ReadIsNull() ? -1 : IntegerColumn(query, ccCharSet);
}

void CommitWhenActive(TFIBTransaction& transaction) {
    if (transaction.Active())
        transaction.Commit();
}

// The infos read through read-only transactions: the upgrade writes in one of its own.
void UpgradeFieldsInfoTableOf(TFIBDatabase* database) {
    if (database == nullptr)
        return;
    TObjectPtr<TFIBTransaction> transaction = MakeComponent<TFIBTransaction>(nullptr);
    transaction->SetDefaultDatabase(database);
    UpgradeFieldsInfoTable(*transaction);
}

}  // namespace

TpFIBTableInfo::TpFIBTableInfo(TpFIBRepository& repository, bool withRepositoryInfo)
    : repository_(repository), withRepositoryInfo_(withRepositoryInfo), transaction_(MakeInfoTransaction()) {}

TpFIBTableInfo::~TpFIBTableInfo() {
    // Destruction swallows a failing commit.
    try {
        CommitWhenActive(*transaction_);
    } catch (const Exception&) {
    }
}

void TpFIBTableInfo::InitForTable(TFIBDatabase& database, const std::string& table) {
    tableName_ = table;
    dbName_ = database.DBName();
    database_ = &database;
    // A transaction still open for the previous database is committed before the info is rebound
    // to another one.
    CommitWhenActive(*transaction_);
    transaction_->SetDefaultDatabase(&database);
    // The primary key is read later, by GetPrimaryKey.
    primaryKey_ = kDeferredPrimaryKey;
    // If LoadFields throws, the guard commits the transaction.
    TScopeExit commit([this] { CommitWhenActive(*transaction_); });
    // An empty table name leaves the info with no fields.
    if (!table.empty())
        LoadFields(table, *transaction_);
    commit.UndoNow();
}

void TpFIBTableInfo::LoadFields(const std::string& table, TFIBTransaction& transaction) {
    TFieldsInfoRows rows;
    // Repository rows are used only when they were asked for and could be read.
    const bool withRows = withRepositoryInfo_ && ReadRepositoryRows(transaction, rows);
    // A real table or procedure reads its format number and columns, and repository rows are
    // applied only to columns that exist. The alias table takes one field per repository row.
    if (table != kAliasTable) {
        formatNumber_ = ReadFormatNumber(transaction);
        ReadColumns(transaction, withRows ? &rows : nullptr);
        return;
    }
    if (withRows)
        for (const std::string& name : rows.FieldNames())
            ApplyFieldsInfoRow(*rows.Find(name), AddField(name));
}

bool TpFIBTableInfo::ReadRepositoryRows(TFIBTransaction& transaction, TFieldsInfoRows& rows) {
    // The answer is false without a database or when the FIELDS_INFO table is missing. The version
    // is read before the rows, and a failure to read the rows also gives false.
    if (database_ == nullptr || !repository_.FieldsInfoTableExists(*database_))
        return false;
    repositoryVersion_ = ReadRepositoryVersion(transaction);
    try {
        rows.Read(transaction, tableName_);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int TpFIBTableInfo::ReadRepositoryVersion(TFIBTransaction& transaction) {
    try {
        TPooledStatement statement(repository_.Queries(), transaction, kRepositoryVersionSQL);
        TFIBQuery& query = statement.Run(tableName_);
        // With no rows, the aggregate gives NULL and so 0, which IsCurrent later compares against.
        return query.Eof() ? 0 : IntegerColumn(query, 0);
    } catch (const Exception&) {
        // A table of an older layout has no version column yet.
        UpgradeFieldsInfoTableOf(transaction.DefaultDatabase());
        return 0;
    }
}

int TpFIBTableInfo::ReadFormatNumber(TFIBTransaction& transaction) {
    TPooledStatement statement(repository_.Queries(), transaction, kFormatNumberSQL);
    TFIBQuery& query = statement.Run(tableName_);
    // Returns 0 when the name is neither a table nor a view.
    return query.Eof() ? 0 : IntegerColumn(query, 0);
}

void TpFIBTableInfo::ReadColumns(TFIBTransaction& transaction, const TFieldsInfoRows* rows) {
    const auto readRows = [&](TFIBQuery& query) {
        for (; !query.Eof(); query.Next()) {
            std::string name = Trim(query.GetFieldByIndex(ccName).ReadAsString());
            TpFIBFieldInfo& info = AddField(name);
            FillFromColumnsRow(query, info);
            if (const TFieldsInfoRow* row = rows != nullptr ? rows->Find(name) : nullptr)
                ApplyFieldsInfoRow(*row, info);
        }
    };
    TPooledStatement columns(repository_.Queries(), transaction, kColumnsSQL);
    // The first query already runs here. When it returns no rows, the name is treated as a
    // selectable procedure and its output parameters become the fields.
    if (!columns.Run(tableName_).Eof()) {
        readRows(*columns);
        return;
    }
    TPooledStatement outputs(repository_.Queries(), transaction, kProcedureOutputsSQL);
    readRows(outputs.Run(tableName_));
}

TpFIBFieldInfo& TpFIBTableInfo::AddField(std::string name) {
    // No check for duplicates is made; FieldInfo returns the first field with a matching name.
    fields_.emplace_back(std::move(name), std::make_unique<TpFIBFieldInfo>());
    return *fields_.back().second;
}

TpFIBFieldInfo* TpFIBTableInfo::FieldInfo(std::string_view name) const {
    // The quotes are removed from the name, which is then compared ASCII case-insensitively
    // against each field in turn.
    const std::string wanted = UnquotedName(name);
    for (const auto& [fieldName, info] : fields_)
        if (AsciiSameStr(fieldName, wanted, false))
            return info.get();
    return nullptr;
}

void TpFIBTableInfo::ClearFields() {
    fields_.clear();
}

std::string TpFIBTableInfo::GetPrimaryKey() {
    // keyLock_ keeps two threads from fetching the same deferred key at once.
    const std::lock_guard guard(keyLock_);
    if (primaryKey_ != kDeferredPrimaryKey)
        return primaryKey_;
    const bool wasActive = transaction_->Active();
    {
        // The guard commits only a transaction that was not active before the call, leaving a
        // caller's open transaction alone.
        TScopeExit commit([this, wasActive] {
            if (!wasActive)
                CommitWhenActive(*transaction_);
        });
        primaryKey_ = GetPrimaryKeyFields(repository_.Queries(), tableName_, transaction_.get());
        commit.UndoNow();
    }
    return primaryKey_;
}

void TpFIBTableInfo::LoadRepositoryInfo(TFIBTransaction& transaction) {
    // The flag is set before reading, so it stays set even when no rows could be read.
    withRepositoryInfo_ = true;
    TFieldsInfoRows rows;
    if (!ReadRepositoryRows(transaction, rows))
        return;
    // For the alias table, only names that have no field yet are added.
    if (tableName_ == kAliasTable) {
        for (const std::string& name : rows.FieldNames())
            if (FieldInfo(name) == nullptr)
                ApplyFieldsInfoRow(*rows.Find(name), AddField(name));
        return;
    }
    for (auto& [name, info] : fields_)
        if (const TFieldsInfoRow* row = rows.Find(name); row != nullptr && !info->WithRepositoryInfo)
            ApplyFieldsInfoRow(*row, *info);
}

bool TpFIBTableInfo::IsCurrent(TFIBTransaction& transaction) {
    // The alias table has no format number to compare. Any other table is out of date when, for
    // example, the stored number 3 is read back as 4.
    if (tableName_ != kAliasTable && ReadFormatNumber(transaction) != formatNumber_)
        return false;
    // Without repository info, or without the table, only the format number decides.
    if (!withRepositoryInfo_ || database_ == nullptr || !repository_.FieldsInfoTableExists(*database_))
        return true;
    return ReadRepositoryVersion(transaction) == repositoryVersion_;
}
