/*
 * Implements date, time and date-time fields in one class that branches on its data type. Every
 * written value passes through StoredForm, which keeps only the day for a date and only the time
 * of day for a time, before SetData stores it. Text input is read first in the layout of
 * DisplayFormat and then by the locale. Edit text reuses DisplayFormat only when that text reads
 * back to the same stored value.
 */
#include "platform/db/datetime_fields.h"

#include "platform/db/dataset.h"
#include "platform/rtl/datetime_parse.h"
#include "platform/rtl/timestamp.h"

// A plain date-time field is typed ftDateTime; the date and time subclasses pass their own type.
TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType type) : TField(AOwner) {
    SetDataType(type);
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

void TDateTimeField::SetAsVariant(const Variant& value) {
    // A null or empty variant clears the field. Strings go through text parsing, and anything else
    // is converted to a date-time.
    if (value.IsNull() || value.IsEmpty())
        Clear();
    else if (value.IsString())
        SetAsStringValue(value.AsString());
    else
        SetAsDateTimeValue(value.AsDateTime());
}

TDateTime TDateTimeField::StoredForm(TDateTime value) const {
    // A time keeps 1/10000 s, as a database does, and never rounds up into the next day.
    if (DataType() == ftTime)
        return static_cast<double>(TimeOfDayTenThousandths(value)) / TenThousandthsPerDay;
    // A date goes through the time stamp, which checks its range.
    if (DataType() == ftDate)
        return TimeStampToDateTime({0, DateTimeToTimeStamp(value).Date});
    // A date-time field is stored unchanged.
    return value;
}

void TDateTimeField::SetAsDateTimeValue(TDateTime value) {
    SetData(Variant::FromDateTime(StoredForm(value)));
}

bool TDateTimeField::TryReadByLocale(std::string_view text, TDateTime& value) const {
    return DataType() == ftDate   ? TryStrToDate(text, value)
           : DataType() == ftTime ? TryStrToTime(text, value)
                                  : TryStrToDateTime(text, value);
}

bool TDateTimeField::TryReadText(std::string_view text, TDateTime& value) const {
    if (!DisplayFormat.empty()) {
        // Settings are derived from the display layout, so text shown with DisplayFormat can be
        // typed back in the same form.
        const TFormatSettings shown = FormatSettingsOfLayout(DisplayFormat, FormatSettings());
        const bool ok = DataType() == ftDate   ? TryStrToDate(text, value, shown)
                        : DataType() == ftTime ? TryStrToTime(text, value, shown)
                                               : TryStrToDateTime(text, value, shown);
        if (ok)
            return true;
    }
    // Text that does not match DisplayFormat is then tried with the locale's formats.
    return TryReadByLocale(text, value);
}

void TDateTimeField::SetAsStringValue(const std::string& value) {
    // Empty text means null, not a parse error.
    if (value.empty()) {
        Clear();
        return;
    }
    TDateTime parsed = 0;
    // The error names the field by DisplayName.
    if (!TryReadText(value, parsed))
        DatabaseError("'" + value + "' is not a valid date and time for field '" + DisplayName() + "'");
    SetAsDateTimeValue(parsed);
}

std::string TDateTimeField::LocaleText() const {
    if (IsNull())
        return {};
    // The locale format is chosen by type: date only, time only, or both.
    const std::string format = DataType() == ftDate ? "ddddd" : (DataType() == ftTime ? "tt" : "c");
    return FormatDateTime(format, AsDateTime());
}

std::string TDateTimeField::DefaultText(bool displayText) const {
    // A null field yields "" through LocaleText, whatever the format.
    if (IsNull() || DisplayFormat.empty())
        return LocaleText();
    const std::string shown = FormatDateTime(DisplayFormat, AsDateTime());
    if (displayText)
        return shown;
    // A shown text that drops part of the value (the seconds, say) would lose it on posting.
    TDateTime read = 0;
    const TTimeStamp stored = DateTimeToTimeStamp(AsDateTime());
    // Both sides go through StoredForm and time stamps, so only real loss counts. For example,
    // "hh:nn" shows 10:15:30 as "10:15", which reads back as 10:15:00, so the locale text is
    // returned instead.
    return TryReadText(shown, read) && DateTimeToTimeStamp(StoredForm(read)) == stored ? shown : LocaleText();
}
