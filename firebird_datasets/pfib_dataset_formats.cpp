// TpFIBDataSet's field settings after an open: display and edit formats, and what the repository
// and the columns' metadata say of each field (read-only, required, defaults, labels).
#include <mutex>

#include "firebird/database.h"
#include "firebird/date_text.h"
#include "firebird/sql_from_tables.h"
#include "firebird/str_basics.h"
#include "firebird_datasets/field_formats.h"
#include "firebird_datasets/pfib_dataset.h"
#include "firebird_datasets/repository.h"
#include "platform/db/bcd_fields.h"
#include "platform/db/datetime_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/strings.h"

namespace {

// The prepare options that call for the repository: ApplyDefaultFormats consults it only when at
// least one of them is set.
const TpPrepareOptions kRepositoryOptions{pfSetRequiredFields, pfSetReadOnlyFields, pfImportDefaultValues,
                                          psUseBooleanField, psApplyRepositary};

// Fills the format only when it is empty, so a format the field already carries wins over the
// defaults.
void SetWhenEmpty(std::string& format, const std::string& value) {
    if (format.empty())
        format = value;
}

// Smallint, integer and float fields take their decimals from the column's scale, unlike BCD
// fields, whose Size gives them.
bool IsScaledNumber(const TField* field) {
    return dynamic_cast<const TSmallintField*>(field) != nullptr ||
           dynamic_cast<const TIntegerField*>(field) != nullptr ||
           dynamic_cast<const TFloatField*>(field) != nullptr;
}

// Date and time fields get their own kinds; any other field is treated as a date-time.
TDateTimeTextKind TextKindOf(const TField* field) {
    if (dynamic_cast<const TDateField*>(field) != nullptr)
        return dtkDate;
    if (dynamic_cast<const TTimeField*>(field) != nullptr)
        return dtkTime;
    return dtkDateTime;
}

// The column's default as the field's DefaultExpression: numbers in the locale's notation, dates
// in its date format, texts quoted. A default the library cannot read is left out: the server
// still applies it.
void ImportColumnDefault(TField* field, const TpFIBFieldInfo& info) {
    const std::string& value = info.DefaultValue;
    // A string field always takes the empty-string flag, and its default is wrapped in single
    // quotes as it stands.
    if (auto* text = dynamic_cast<TFIBstringField*>(field)) {
        text->SetDefaultValueEmptyString(info.DefaultIsEmptyString);
        if (!value.empty())
            field->DefaultExpression = "'" + value + "'";
        return;
    }
    // Other kinds of field with no default text keep whatever DefaultExpression they have.
    if (value.empty())
        return;
    if (dynamic_cast<TNumericField*>(field) != nullptr) {
        std::string number;
        // Each '.' becomes the locale's decimal separator and every other character is kept, so
        // "1.5" with a comma separator becomes "1,5".
        for (char c : value) number += c == '.' ? NumberFormat().DecimalSeparator : std::string(1, c);
        field->DefaultExpression = number;
    } else if (dynamic_cast<TDateTimeField*>(field) != nullptr) {
        // A date keyword, tested upper-cased and trimmed, is kept as the trimmed text rather than
        // converted to a date.
        if (IsDateKeyword(AsciiUpperCase(Trim(value)))) {
            field->DefaultExpression = Trim(value);
            return;
        }
        try {
            field->DefaultExpression = NormalizeDateTimeStr(value, TextKindOf(field));
        } catch (const EConvertError&) {
        }
    } else {
        // Any other kind of field takes the column's default text unchanged.
        field->DefaultExpression = value;
    }
}

void ApplyRepositoryDisplay(TField* field, const TpFIBFieldInfo& info) {
    // A width of zero means none was given, and the field keeps its own.
    if (info.DisplayWidth != 0)
        field->SetDisplayWidth(info.DisplayWidth);
    if (!info.DisplayLabel.empty())
        field->DisplayLabel = info.DisplayLabel;
    // Visible is always overwritten, while the label and width change only when the repository
    // gives them.
    field->Visible = info.Visible;
    // Numeric fields take both formats; date-time fields take only a display format and keep their
    // edit format.
    if (auto* number = dynamic_cast<TNumericField*>(field)) {
        if (!info.DisplayFormat.empty())
            number->DisplayFormat = info.DisplayFormat;
        if (!info.EditFormat.empty())
            number->EditFormat = info.EditFormat;
    } else if (auto* date = dynamic_cast<TDateTimeField*>(field);
               date != nullptr && !info.DisplayFormat.empty()) {
        date->DisplayFormat = info.DisplayFormat;
    }
}

}  // namespace

void TpFIBDataSet::SetPrepareOptions(TpPrepareOptions value) {
    // The old options are read before the base setter stores the new ones, so the formats are
    // applied only when psApplyRepositary is switched on, not when it was already set.
    const bool repositoryOn =
        value.Contains(psApplyRepositary) && !PrepareOptions().Contains(psApplyRepositary);
    TFIBDataSet::SetPrepareOptions(value);
    if (repositoryOn)
        ApplyDefaultFormats();
}

void TpFIBDataSet::ApplyDefaultFormats() {
    // The repository is used only with a database whose UseRepositories includes urFieldsInfo, at
    // least one option from kRepositoryOptions, and at least one field.
    const bool useRepository = Database() != nullptr && Database()->UseRepositories.Contains(urFieldsInfo) &&
                               !(PrepareOptions() * kRepositoryOptions).Empty() && Fields().Count() > 0;
    // The repository is fetched once for the whole field loop.
    TpFIBRepository* repository = useRepository ? &MetadataRepository("field settings") : nullptr;
    for (int i = 0; i < Fields().Count(); ++i) {
        TField* field = Fields().Fields(i);
        // The automatic formats come first: they fill only empty formats, and the repository's
        // formats, assigned afterwards, replace them.
        if (Options().Contains(poAutoFormatFields))
            ApplyFieldFormats(field);
        if (repository != nullptr)
            ApplyRepositoryToField(field, *repository);
    }
}

void TpFIBDataSet::ApplyFieldFormats(TField* field) {
    const TFormatFields& formats = DefaultFormats();
    if (auto* bcd = dynamic_cast<TBCDField*>(field)) {
        // The BCD Size is the number of decimals, so Size 2 gives formats with two decimals; Size
        // 0 leaves the formats alone.
        if (bcd->Size() > 0) {
            SetWhenEmpty(bcd->DisplayFormat, FormatWithDecimals(formats.NumericDisplayFormat(), bcd->Size()));
            SetWhenEmpty(bcd->EditFormat, FormatWithDecimals(formats.NumericEditFormat(), bcd->Size()));
        }
    } else if (IsScaledNumber(field) && ColumnOfField(field) != nullptr) {
        const int scale = GetFieldScale(field);
        auto* number = dynamic_cast<TNumericField*>(field);
        if (scale < 0) {
            SetWhenEmpty(number->DisplayFormat, FormatWithDecimals(formats.NumericDisplayFormat(), -scale));
            SetWhenEmpty(number->EditFormat, FormatWithDecimals(formats.NumericEditFormat(), -scale));
        }
    } else if (auto* date = dynamic_cast<TDateTimeField*>(field)) {
        const TDateTimeTextKind kind = TextKindOf(field);
        SetWhenEmpty(date->DisplayFormat, kind == dtkDate   ? formats.DisplayFormatDate()
                                          : kind == dtkTime ? formats.DisplayFormatTime()
                                                            : formats.DateTimeDisplayFormat());
    }
}

// A data field whose table is not the one the dataset writes to can't be changed.
bool TpFIBDataSet::FieldOfOtherTable(TField* field) {
    // With AutoReWriteSqls only the update table counts; otherwise a field belongs elsewhere only
    // if its relation matches neither the insert's main table nor the update's.
    const std::string relation = GetRelationName(field);
    if (AutoUpdateOptions().AutoReWriteSqls())
        return !AsciiSameStr(relation, AutoUpdateOptions().UpdateTableName(), false);
    return !AsciiSameStr(relation, GetMainTableName(InsertSQL().Text(), false), false) &&
           !AsciiSameStr(relation, GetMainTableName(UpdateSQL().Text(), false), false);
}

void TpFIBDataSet::ApplyRepositoryToField(TField* field, TpFIBRepository& repository) {
    const TpPrepareOptions options = PrepareOptions();
    const bool data = field->FieldKind == fkData;
    TFIBDatabase& database = *Database();
    TpFIBTableInfoCollect& tables = repository.TableInfos();
    // The field infos found below belong to the shared collection, so its lock is held while they
    // are read.
    const std::lock_guard lock(tables.Lock());
    // The alias entry, looked up by the dataset's field name, is preferred over the column entry.
    TpFIBFieldInfo* aliasInfo = tables.FindFieldInfo(database, kAliasTable, true, field->FieldName);
    TpFIBFieldInfo* tableInfo = nullptr;
    if (data && !GetRelationName(field).empty())
        tableInfo = tables.FindFieldInfo(database, GetRelationName(field), true, GetSQLFieldName(field));
    // This check needs no repository entry and only ever sets ReadOnly, never clears it.
    if (options.Contains(pfSetReadOnlyFields) && data && !field->ReadOnly && FieldOfOtherTable(field))
        field->ReadOnly = true;
    // Defaults come only from the table column's entry, never from the alias entry.
    if (options.Contains(pfImportDefaultValues) && tableInfo != nullptr)
        ImportColumnDefault(field, *tableInfo);
    const TpFIBFieldInfo* info = aliasInfo != nullptr ? aliasInfo : tableInfo;
    if (info == nullptr)
        return;
    if (data) {
        if (options.Contains(pfSetReadOnlyFields) && !options.Contains(psCanEditComputedFields) &&
            !field->ReadOnly && info->Computed)
            field->ReadOnly = true;
        // Required is assigned in both directions: a NOT NULL column with default "0", or one
        // filled by a trigger, ends up not required.
        if (options.Contains(pfSetRequiredFields))
            field->Required = info->NotNull && info->DefaultValue.empty() && !info->DefaultIsEmptyString &&
                              !info->Triggered;
    }
    if (options.Contains(psApplyRepositary) && info->WithRepositoryInfo)
        ApplyRepositoryDisplay(field, *info);
}
