// The modify and refresh statements the dataset writes for itself from AutoUpdateOptions: the key
// fields, the key condition, and the texts of each kind.
#include <mutex>

#include "firebird/blob_stream.h"
#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/ident_quoting.h"
#include "firebird/library_texts.h"
#include "firebird/str_basics.h"
#include "firebird/string_list_utils.h"
#include "firebird_datasets/generated_sql.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "firebird_datasets/repository.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"

namespace {

std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test uses less-or-equal so the text after the last semicolon is read too; for example
    // "ID; ;NAME;" gives ID and NAME, with blank parts dropped.
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        std::string part = Trim(std::string_view(names).substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    // Names are joined with bare semicolons, which SplitNames reads back unchanged.
    for (const std::string& name : names) joined += (joined.empty() ? "" : ";") + name;
    return joined;
}

// The name without one pair of surrounding double quotes.
std::string Unquoted(const std::string& name) {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

bool SameName(const std::string& a, const std::string& b) {
    return AsciiUpperCase(a) == AsciiUpperCase(b);
}

}  // namespace

// How the dataset's database writes names: its dialect, and whether unquoted names are upper-cased.
struct TpFIBDataSet::TNameStyle {
    // These defaults stand when the dataset has no database.
    int Dialect = 3;
    bool UpperCase = false;
    std::string Ident(const std::string& name) const { return DialectIdentifierEx(Dialect, name, UpperCase); }
};

TpFIBDataSet::TNameStyle TpFIBDataSet::NameStyle() const {
    TNameStyle style;
    if (TFIBDatabase* database = Database()) {
        style.Dialect = database->SQLDialect();
        style.UpperCase = database->UsesUpperCaseNames();
    }
    return style;
}

TField* TpFIBDataSet::FindFieldCached(const std::string& name) {
    // The cache key ignores case and one pair of surrounding quotes, so "Name" and NAME share an
    // entry.
    const std::string key = AsciiUpperCase(Unquoted(name));
    auto found = d_->fieldNameCache_.find(key);
    if (found != d_->fieldNameCache_.end()) {
        // A field freed since (default fields go with every close) leaves the cache here.
        TField* field = found->second;
        // A cached field is used only while it is still in Fields and still carries that name;
        // otherwise the entry is dropped and the field is looked up again.
        if (Fields().IndexOf(field) >= 0 && SameName(field->FieldName, Unquoted(name)))
            return field;
        d_->fieldNameCache_.erase(found);
    }
    TField* field = FindField(Unquoted(name));
    // Names that match no field are not cached, so each miss searches again.
    if (field != nullptr)
        d_->fieldNameCache_.emplace(key, field);
    return field;
}

TpFIBRepository& TpFIBDataSet::MetadataRepository(const char* neededFor) const {
    auto* repository = dynamic_cast<TpFIBRepository*>(ColumnRepository());
    // The message names what needed the repository, as given by the caller.
    if (repository == nullptr)
        throw Exception(Format(SNoMetadataRepository, {ComponentPath(this), neededFor}));
    return *repository;
}

TpFIBTableInfo* TpFIBDataSet::UpdateTableInfo(TpFIBRepository& repository, const std::string& table) const {
    TFIBDatabase* database = Database();
    if (database == nullptr || table.empty())
        return nullptr;
    TpFIBTableInfo* info =
        repository.TableInfos().GetTableInfo(*database, NameStyle().Ident(Trim(table)), false);
    // Table information without fields is treated as no information.
    return info != nullptr && info->FieldCount() > 0 ? info : nullptr;
}

// The data field's relation, written as the table is (upper-cased unless the table is quoted).
bool TpFIBDataSet::FieldOfTable(TField* field, const std::string& table) {
    const bool quotedTable = !table.empty() && table.front() == '"';
    // Calculated and lookup fields never count as fields of a table.
    return field->FieldKind == fkData &&
           DialectIdentifierEx(NameStyle().Dialect, GetRelationName(field), !quotedTable) == table;
}

TField* TpFIBDataSet::KeyField() {
    return FindFieldCached(AutoUpdateOptions().KeyFields());
}

std::string TpFIBDataSet::KeyFieldsFromPrimaryKey(const std::string& table) {
    TpFIBTableInfo* info = UpdateTableInfo(MetadataRepository("KeyFields"), table);
    if (info == nullptr)
        return {};
    std::vector<std::string> names;
    // Primary key columns are taken in the key's own order and mapped to dataset field names.
    for (const std::string& column : SplitNames(info->GetPrimaryKey())) {
        TField* match = nullptr;
        for (int i = 0; i < Fields().Count() && match == nullptr; ++i) {
            TField* field = Fields().Fields(i);
            if (FieldOfTable(field, NameStyle().Ident(Trim(table))) && GetSQLFieldName(field) == column)
                match = field;
        }
        // One key column without a matching field empties the whole result, so the caller falls
        // back to the table's fields instead of using a partial key.
        if (match == nullptr)
            return {};
        names.push_back(match->FieldName);
    }
    return JoinNames(names);
}

std::string TpFIBDataSet::KeyFieldsFromTable(const std::string& table) {
    std::vector<std::string> names;
    for (int i = 0; i < Fields().Count(); ++i) {
        TField* field = Fields().Fields(i);
        // Blob fields are left out of this fallback key.
        if (!field->IsBlob() && FieldOfTable(field, NameStyle().Ident(Trim(table))))
            names.push_back(field->FieldName);
    }
    return JoinNames(names);
}

bool TpFIBDataSet::CanAutoGenerateSQL() const {
    const TAutoUpdateOptions& options = AutoUpdateOptions();
    // Generation needs all five settings: modified-fields-only mode, rewriting and changing of SQL
    // allowed, and both key fields and update table set.
    return options.UpdateOnlyModifiedFields() && options.AutoReWriteSqls() && options.CanChangeSQLs() &&
           !options.KeyFields().empty() && !options.UpdateTableName().empty();
}

// The key condition, from the last key field to the first. Every name must be a field of the
// dataset: a shorter condition could match several rows.
std::string TpFIBDataSet::KeyCondition(const std::string& table, const std::vector<TField*>& keys,
                                       TpFIBTableInfo& info) {
    const TNameStyle style = NameStyle();
    std::vector<TGeneratedColumn> columns;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        TField* field = *it;
        // Key fields that belong to another table are skipped.
        if (!FieldOfTable(field, table))
            continue;
        // Unquoted column names are upper-cased only below dialect 3.
        std::string column = DialectIdentifierEx(style.Dialect, GetSQLFieldName(field), style.Dialect < 3);
        TpFIBFieldInfo* fieldInfo = info.FieldInfo(column);
        // A column the table info does not know or that cannot appear in a WHERE clause is
        // dropped, unless the field holds a DB key string, which is then compared against
        // RDB$DB_KEY.
        if (fieldInfo == nullptr || !fieldInfo->CanBeInWhere) {
            if (!IsDBKeyStringField(field))
                continue;
            column = "RDB$DB_KEY";
        }
        // The parameter takes the OLD_ prefix so it is bound to the value the row had before the
        // change.
        columns.push_back({column, style.Ident("OLD_" + field->FieldName)});
    }
    return KeyConditionText(table, columns);
}

TRecordBuffer TpFIBDataSet::PostingRecord() const {
    // The record being applied takes precedence over the active buffer.
    return d_->applyingRecord_ != nullptr ? d_->applyingRecord_ : ActiveBuffer();
}

// A field's value in a record other than the one the state points at.
Variant TpFIBDataSet::RecordValue(TRecordBuffer record, TField* field) {
    Variant value;
    // Hidden records stay readable only while this scope is held, which covers the one read below.
    const TFlagScope anyStatus = ReadingHiddenRecords();
    ReadRecord(record, [&] { value = field->AsVariant(); });
    return value;
}

bool TpFIBDataSet::BlobFieldModified(TRecordBuffer record, TField* field) {
    const std::int32_t* slot = BlobStreamSlot(record, field);
    // No slot or no stream means the blob was not touched.
    TFIBBlobStream* stream = slot != nullptr ? BlobStreamAt(*slot) : nullptr;
    return stream != nullptr && stream->Modified();
}

bool TpFIBDataSet::FieldGoesToServer(TField* field, TGeneratedSQLKind kind, TRecordBuffer record,
                                     TRecordBuffer oldImage) {
    // With every field sent, no comparison is made.
    if (!AutoUpdateOptions().UpdateOnlyModifiedFields())
        return true;
    if (kind == gsInsert)
        return !RecordValue(record, field).IsNull() || BlobFieldModified(record, field);
    if (field->IsBlob())
        return BlobFieldModified(record, field);
    return !(RecordValue(oldImage, field) == RecordValue(record, field));
}

std::vector<TGeneratedColumn> TpFIBDataSet::ChangedColumns(const std::string& table, TGeneratedSQLKind kind,
                                                           TpFIBTableInfo& info) {
    const TNameStyle style = NameStyle();
    TRecordBuffer record = PostingRecord();
    std::vector<std::byte> oldImage;
    if (record != nullptr) {
        // The old image starts as a copy of the record; for a fetched row it is rebuilt from that
        // row's stored data, so comparisons see the values from before the edit.
        oldImage.assign(record, record + RecordBufferSize());
        if (RecordIndexOf(record) >= 0 && RecordIndexOf(record) < FetchedCount())
            InitRecordBuffer(RecordIndexOf(record), oldImage.data(), true);
    }
    std::vector<TGeneratedColumn> columns;
    for (int i = 0; i < Fields().Count(); ++i) {
        TField* field = Fields().Fields(i);
        // Only data fields of the update table can become columns.
        if (!FieldOfTable(field, table))
            continue;
        // With no record to compare, every field of the table is kept.
        if (record != nullptr && !FieldGoesToServer(field, kind, record, oldImage.data()))
            continue;
        const std::string column =
            DialectIdentifierEx(style.Dialect, GetSQLFieldName(field), style.Dialect < 3);
        TpFIBFieldInfo* fieldInfo = info.FieldInfo(column);
        // Columns unknown to the table info are skipped, as are computed columns unless
        // psCanEditComputedFields is set.
        if (fieldInfo == nullptr ||
            (fieldInfo->Computed && !PrepareOptions().Contains(psCanEditComputedFields)))
            continue;
        columns.push_back({column, style.Ident("NEW_" + field->FieldName)});
    }
    return columns;
}

void TpFIBDataSet::GenerateSQLText(const std::string& tableName, const std::string& keyFields,
                                   std::string& text, TGeneratedSQLKind kind) {
    // The text is cleared first, so each early return leaves the statement text empty.
    text.clear();
    if (Trim(tableName).empty() || Trim(keyFields).empty())
        return;
    const std::string table = NameStyle().Ident(tableName);
    std::vector<TField*> keys;
    bool missing = false;
    for (const std::string& name : SplitNames(keyFields)) {
        TField* field = FindFieldCached(name);
        // A key name with no field is remembered; it still lets the present fields be collected.
        missing = missing || field == nullptr;
        if (field != nullptr)
            keys.push_back(field);
    }
    // With no key field found at all, nothing is generated and no error is raised.
    if (keys.empty())
        return;
    TpFIBRepository& repository = MetadataRepository(GeneratedSQLName(kind));
    // The table info lock is held through lookup and generation, and the mutex is recursive so
    // nested repository calls on this thread can take it again.
    std::lock_guard<std::recursive_mutex> lock(repository.TableInfos().Lock());
    TpFIBTableInfo* info = UpdateTableInfo(repository, tableName);
    if (info == nullptr)
        return;
    // A single missing key field empties the condition, which raises below rather than producing a
    // statement that could match several rows.
    const std::string condition = missing ? std::string() : KeyCondition(table, keys, *info);
    if (condition.empty())
        throw Exception(Format(SCantGenerateSql, {ComponentPath(this), GeneratedSQLName(kind), tableName}));
    switch (kind) {
        case gsDelete:
            text = DeleteText(table, condition);
            break;
        case gsRefresh:
            // The refresh text is the dataset's select text with the key condition added.
            text = RefreshText(SelectSQL().Text(), condition);
            break;
        case gsUpdate:
            text = UpdateText(table, ChangedColumns(table, kind, *info), condition);
            break;
        case gsInsert:
            text = InsertText(table, ChangedColumns(table, kind, *info),
                              AutoUpdateOptions().UpdateOnlyModifiedFields());
            break;
    }
}

TFIBQuery& TpFIBDataSet::GeneratedStatement(TGeneratedSQLKind kind) const {
    switch (kind) {
        case gsUpdate:
            return QUpdate();
        case gsInsert:
            return QInsert();
        case gsDelete:
            return QDelete();
        case gsRefresh:
            break;
    }
    // gsRefresh and any value outside the switch fall to the refresh statement.
    return QRefresh();
}

// The statement takes the text only when it differs, so a prepared statement stays prepared.
void TpFIBDataSet::GenerateInto(TGeneratedSQLKind kind) {
    const TAutoUpdateOptions& options = AutoUpdateOptions();
    std::string text;
    GenerateSQLText(options.UpdateTableName(), options.KeyFields(), text, kind);
    TFIBQuery& statement = GeneratedStatement(kind);
    TStringList lines;
    lines.SetText(text);
    // An empty generated text also replaces the statement's lines, leaving it empty.
    if (!statement.SQL().Equals(lines))
        statement.SQL().Assign(lines);
    // The text the statement holds afterwards is stored per kind, and HoldsGeneratedText compares
    // against it.
    d_->generatedTexts_[kind] = statement.SQL().Text();
}

bool TpFIBDataSet::HoldsGeneratedText(TGeneratedSQLKind kind) const {
    const std::string& generated = d_->generatedTexts_[kind];
    // Nothing generated for a kind means false, and a statement whose text has since changed also
    // reports false.
    return !generated.empty() && GeneratedStatement(kind).SQL().Text() == generated;
}

void TpFIBDataSet::CompleteKeyFields() {
    TAutoUpdateOptions& options = AutoUpdateOptions();
    // Key fields already set are never replaced.
    if (!Trim(options.KeyFields()).empty())
        return;
    std::string keys = KeyFieldsFromPrimaryKey(options.UpdateTableName());
    // The table's non-blob fields are used only when no primary key fits; the result may still be
    // empty.
    if (keys.empty())
        keys = KeyFieldsFromTable(options.UpdateTableName());
    options.SetKeyFields(keys);
}

void TpFIBDataSet::AutoGenerateSQLs() {
    if (Fields().Count() == 0)
        FieldDefs().Update();
    TFIBQuery* statements[] = {&QDelete(), &QUpdate(), &QInsert(), &QRefresh()};
    TNotifyEvent notices[4];
    // The SQL-changing handlers are detached during generation so rewriting the four texts does
    // not fire them; the scope exit restores them even if generation throws.
    for (int i = 0; i < 4; ++i) notices[i] = std::exchange(statements[i]->OnSQLChanging, nullptr);
    {
        const TScopeExit restoreNotices([&] {
            for (int i = 0; i < 4; ++i) statements[i]->OnSQLChanging = notices[i];
        });
        CompleteKeyFields();
        if (!Trim(AutoUpdateOptions().KeyFields()).empty()) {
            for (TGeneratedSQLKind kind : {gsDelete, gsUpdate, gsInsert, gsRefresh}) {
                // A statement is overwritten only when changes are allowed or it has no text yet.
                if (AutoUpdateOptions().CanChangeSQLs() || IsEmptyStrings(GeneratedStatement(kind).SQL()))
                    GenerateInto(kind);
            }
        }
    }
}

void TpFIBDataSet::RegenerateModifySQL(TDataSetState state) {
    const TAutoUpdateOptions& options = AutoUpdateOptions();
    // Only in modified-fields-only mode does the text depend on the current record, so only then
    // is it rewritten per edit or insert.
    if (!options.UpdateOnlyModifiedFields() || Trim(options.KeyFields()).empty() ||
        Trim(options.UpdateTableName()).empty())
        return;
    if (state == dsEdit)
        GenerateInto(gsUpdate);
    else if (state == dsInsert)
        GenerateInto(gsInsert);
}

void TpFIBDataSet::PrepareAfterOpen() {
    const std::string select = SelectSQL().Text();
    // Generation runs only after an open whose select text differs from the one last seen.
    if (select != d_->openedSelect_) {
        d_->openedSelect_ = select;
        GenerateSQLsAfterOpen();
    }
}

// After an open that follows a change of the select text.
void TpFIBDataSet::GenerateSQLsAfterOpen() {
    const TAutoUpdateOptions& options = AutoUpdateOptions();
    if (!options.AutoReWriteSqls())
        return;
    // With every field sent, all four statements are generated at once; otherwise update and
    // insert wait for RegenerateModifySQL, and refresh and delete need an update table.
    if (!options.UpdateOnlyModifiedFields()) {
        AutoGenerateSQLs();
    } else if (!Trim(options.UpdateTableName()).empty()) {
        CompleteKeyFields();
        GenerateInto(gsRefresh);
        GenerateInto(gsDelete);
    }
}
