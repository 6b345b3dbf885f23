// TpFIBDataSet's new records: the generator, the empty-string defaults, GUIDs, values of linked
// select parameters and the fields' default expressions; and the links themselves.
#include "firebird/database.h"
#include "firebird/db_param_lines.h"
#include "firebird/sql_from_tables.h"
#include "firebird/sql_param_field.h"
#include "firebird/str_basics.h"
#include "firebird/str_search.h"
#include "firebird_datasets/datasets_container.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/db/datetime_fields.h"
#include "platform/os/guid.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace {

// The database parameter block codes of the user name and the role.
constexpr int kUserNameParam = 28;
constexpr int kRoleNameParam = 60;

// Exact, case-sensitive comparison, so callers pass text that is already upper-cased. For example,
// ApplyDefaultExpression upper-cases the default, so a written "now" reaches this check as "NOW".
bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* candidate : words)
        if (word == candidate)
            return true;
    return false;
}

// The server keywords a date-time default may name; false for any other text.
bool DateKeywordValue(const std::string& keyword, TDateTime& value) {
    // The date is read once, so TOMORROW and YESTERDAY are whole days either side of it: today + 1
    // and today - 1. NOW, CURRENT_TIME and CURRENT_TIMESTAMP all take the full Now(), date
    // included. On false, value is left as the caller set it.
    const TDateTime today = Date();
    if (OneOf(keyword, {"NOW", "CURRENT_TIME", "CURRENT_TIMESTAMP"}))
        value = Now();
    else if (OneOf(keyword, {"TODAY", "CURRENT_DATE"}))
        value = today;
    else if (keyword == "TOMORROW")
        value = today + 1;
    else if (keyword == "YESTERDAY")
        value = today - 1;
    else
        return false;
    return true;
}

}  // namespace

// The generator value is fetched before any field is filled. With wgBeforePost the key is not
// required, since its value only arrives at post. The container hears deOnNewRecord before the
// base class runs the application's handler.
void TpFIBDataSet::DoOnNewRecord() {
    const TWhenGetGenID when = AutoUpdateOptions().WhenGetGenID();
    TField* key = KeyField();
    if (when == wgOnNewRecord)
        FetchGeneratorValue();
    else if (when == wgBeforePost && key != nullptr)
        key->Required = false;
    for (int i = 0; i < Fields().Count(); ++i) {
        TField* field = Fields().Fields(i);
        // Under wgNever the key is treated like any other field and may receive a default.
        // Calculated and lookup fields never do.
        if ((field == key && when != wgNever) || field->Calculated() || field->Lookup())
            continue;
        ApplyNewRecordValue(field);
    }
    NotifyContainer(deOnNewRecord);
    TFIBDataSet::DoOnNewRecord();
}

void TpFIBDataSet::ApplyNewRecordValue(TField* field) {
    if (auto* text = dynamic_cast<TFIBstringField*>(field);
        text != nullptr && text->DefaultValueEmptyString()) {
        field->SetAsString("");
        return;
    }
    if (auto* guid = dynamic_cast<TFIBGuidField*>(field);
        guid != nullptr && guid->AutoGenerateValue() == arAutoInc) {
        guid->SetGuidData(CreateGUID());
        return;
    }
    const std::string param = AutoUpdateOptions().ParamsToFieldsLinks().Values(field->FieldName);
    if (!param.empty())
        if (TFIBXSQLVAR* source = QSelect().FindParam(param)) {
            field->SetValue(source->ReadAsVariant());
            return;
        }
    ApplyDefaultExpression(field);
}

void TpFIBDataSet::ApplyDefaultExpression(TField* field) {
    const std::string& expression = field->DefaultExpression;
    // The keyword is used only for matching. It is trimmed, passed through StripQuotes and
    // upper-cased, while expression keeps its written form for literal assignment. A blank default
    // assigns nothing.
    const std::string keyword = AsciiUpperCase(StripQuotes(Trim(expression)));
    if (keyword.empty())
        return;
    bool applied = false;
    // The container and OnApplyDefaultValue get the first say. If either sets applied, the
    // built-in keywords are skipped. NULL leaves the field as the new record made it.
    ApplyDefaultValue(field, applied);
    if (applied || keyword == "NULL")
        return;
    // On date-time fields an unrecognised keyword is assigned as text, so the field's own
    // conversion decides what it means.
    if (dynamic_cast<TDateTimeField*>(field) != nullptr) {
        TDateTime value = 0;
        if (DateKeywordValue(keyword, value))
            field->SetAsDateTime(value);
        else
            field->SetAsString(expression);
        return;
    }
    // USER and ROLE come from the connection's parameter block, and only when a database is
    // attached. Without one, these words fall through to the literal branches below.
    if (OneOf(keyword, {"USER", "CURRENT_USER"}) && Database() != nullptr)
        field->SetAsString(DBParamValue(Database()->DBParams(), kUserNameParam));
    else if (OneOf(keyword, {"ROLE", "CURRENT_ROLE"}) && Database() != nullptr)
        field->SetAsString(DBParamValue(Database()->DBParams(), kRoleNameParam));
    else if (dynamic_cast<TFIBstringField*>(field) != nullptr && expression.front() == '\'')
        field->SetAsString(expression.size() < 2 ? std::string()
                                                 : expression.substr(1, expression.size() - 2));
    else
        field->SetAsString(expression);
}

// applied is reset first. The container then decides, and the event handler runs afterwards,
// seeing and able to override the container's answer.
void TpFIBDataSet::ApplyDefaultValue(TField* field, bool& applied) {
    applied = false;
    if (d_->container_ != nullptr)
        d_->container_->ApplyDefaultValue(this, field, applied);
    if (OnApplyDefaultValue)
        OnApplyDefaultValue(this, field, applied);
}

// Only data fields are searched, and names must match exactly. The first match is returned, or
// nullptr when none matches.
TField* TpFIBDataSet::FieldOfColumn(const std::string& table, const std::string& column) {
    for (int i = 0; i < Fields().Count(); ++i) {
        TField* field = Fields().Fields(i);
        if (field->FieldKind == fkData && GetRelationName(field) == table && GetSQLFieldName(field) == column)
            return field;
    }
    return nullptr;
}

// Each select parameter is paired with the expression it is compared to in the select. A bare name
// is taken as the field name itself. A qualified one is resolved through its alias to a table; the
// column is upper-cased unless double-quoted and matched with FieldOfColumn. Unresolved parameters
// are skipped. The entries fieldName=param are what ApplyNewRecordValue reads back.
void TpFIBDataSet::FillParamsToFieldsLinks(TStrings& list) {
    const std::string select = SelectSQL().Text();
    TFIBXSQLDA& params = Params();
    for (int i = 0; i < params.Count(); ++i) {
        const std::string param = params[i].VarName;
        const std::string expression = Trim(FieldNameForParam(select, param));
        if (expression.empty())
            continue;
        std::string fieldName;
        const std::size_t dot = expression.find('.');
        if (dot == std::string::npos) {
            fieldName = expression;
        } else {
            const std::string table = StripQuotes(TableNameByAlias(select, Trim(expression.substr(0, dot))));
            const std::string column = Trim(expression.substr(dot + 1));
            const bool quoted = !column.empty() && column.front() == '"';
            TField* field = FieldOfColumn(table, quoted ? StripQuotes(column) : AsciiUpperCase(column));
            if (field == nullptr)
                continue;
            fieldName = field->FieldName;
        }
        list.SetValue(fieldName, param);
    }
}
