#include <cstdio>
#include <optional>

#include "firebird_datasets/datasets_settings.h"
#include "firebird_datasets/fib_fields.h"
#include "platform/rtl/flag_scope.h"

namespace {

std::uint32_t LittleEndianWord(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return word;
}

}  // namespace

TFIBstringField::TFIBstringField(TComponent* AOwner)
    : TStringField(AOwner), emptyStrToNull_(FIBDatasetsSettings().StringFieldsEmptyStrToNull) {}

bool IsDBKeyStringField(const TField* field) {
    TFIBFieldColumn column;
    return dynamic_cast<const TFIBstringField*>(field) != nullptr && FIBFieldColumn(*field, column) &&
           (column.SqlName == "DB_KEY" || column.SqlName == "RDB$DB_KEY");
}

// A DB key shows as one group of eight hexadecimal digits per 32-bit word.
std::string TFIBstringField::DBKeyText(std::string bytes) const {
    const std::size_t groups = static_cast<std::size_t>(Size()) / 4;
    bytes.resize(groups * 4, '\0');
    std::string text;
    text.reserve(groups * 8);
    char group[16];
    for (std::size_t i = 0; i < groups; ++i) {
        std::snprintf(group, sizeof group, "%-8.8x", LittleEndianWord(bytes, i * 4));
        text += group;
    }
    return text;
}

std::string TFIBstringField::GetAsString() const {
    return TextValue().value_or(std::string());
}

// One read of the record gives whether the value is null and its text. A Firebird dataset notes
// whether the column it read is a DB key; for any other dataset the field asks.
std::optional<std::string> TFIBstringField::TextValue() const {
    Variant data;
    readDBKey_.reset();
    if (!GetData(data) || data.IsNull() || data.IsEmpty())
        return std::nullopt;
    std::string text = std::move(data).AsString();
    if (readDBKey_ ? *readDBKey_ : IsDBKeyStringField(this))
        return DBKeyText(std::move(text));
    text.resize(FitToSize(text).size());
    if (!Calculated())
        return text;
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

Variant TFIBstringField::GetAsVariant() const {
    std::optional<std::string> text = TextValue();
    return text ? Variant(std::move(*text)) : Variant::Null();
}

void TFIBstringField::SetAsStringValue(const std::string& value) {
    valueLength_ = static_cast<int>(FitToSize(value).size());
    TFlagScope setting(settingValue_);
    TStringField::SetAsStringValue(value);
}
