/*
 * Stores text, and GUIDs as text, in fields. The integer, float and variant setters of
 * TStringField all lead to SetAsStringValue (or Clear), which cuts the text with FitToSize before
 * SetData, so every value is cut the same way. TGuidField keeps either the raw 16 bytes or the
 * brace text, the form chosen by Size(). GetAsString turns the raw form back into text, so AsGuid
 * and readers see text either way. SetAsStringValue parses the text before SetAsGuid stores it in
 * the form Size() picks.
 */
#include "platform/db/string_fields.h"

#include "platform/db/dataset.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/strings.h"

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftString);
    InitSize(20);
}

void TStringField::CheckTypeSize(int value) const {
    // Zero passes, and FitToSize reads it as no limit.
    if (value < 0)
        DatabaseError("Invalid field size");
}

void TStringField::SetAsVariant(const Variant& value) {
    if (value.IsNull() || value.IsEmpty())
        Clear();
    else
        SetAsStringValue(value.AsString());
}

std::string_view TStringField::FitToSize(std::string_view text) const {
    if (Size() <= 0)
        return text;
    const auto limit = static_cast<std::size_t>(Size());
    // Chars counts characters, Bytes counts UTF-8 bytes; with Size 2 in bytes, "hé" gives "h", as
    // the é takes two bytes and is not split.
    return sizeUnit_ == TSizeUnit::Chars ? Utf8Left(text, limit) : Utf8LeftBytes(text, limit);
}

void TStringField::SetAsStringValue(const std::string& value) {
    SetData(Variant(std::string(FitToSize(value))));
}

void TStringField::SetAsIntegerValue(int value) {
    // Going through the text setter keeps the cut: with Size 3, 12345 is stored as "123".
    SetAsStringValue(IntToStr(value));
}

void TStringField::SetAsFloatValue(double value) {
    SetAsStringValue(FloatToStr(value));
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) {
    SetDataType(ftWideString);
}

std::string GuidToBytes(const TGUID& value) {
    std::string bytes(TGuidField::RawGuidSize, '\0');
    // D1 goes low byte first: 0x11223344 lays down 44 33 22 11; D2 and D3 follow the same way in
    // bytes 4..7.
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value.D1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>(value.D2 >> (8 * i));
        bytes[static_cast<std::size_t>(6 + i)] = static_cast<char>(value.D3 >> (8 * i));
    }
    for (std::size_t i = 0; i < 8; ++i) bytes[8 + i] = static_cast<char>(value.D4[i]);
    return bytes;
}

TGUID GuidFromBytes(const std::string& bytes) {
    TGUID value;
    // Any other length returns the GUID as constructed, untouched.
    if (bytes.size() != TGuidField::RawGuidSize)
        return value;
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    value.D1 = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    value.D2 = static_cast<std::uint16_t>(byte(4) | byte(5) << 8);
    value.D3 = static_cast<std::uint16_t>(byte(6) | byte(7) << 8);
    for (std::size_t i = 0; i < 8; ++i) value.D4[i] = static_cast<std::uint8_t>(byte(8 + i));
    return value;
}

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner) {
    SetDataType(ftGuid);
    InitSize(GuidTextSize);
}

void TGuidField::CheckTypeSize(int value) const {
    if (value != RawGuidSize && value != GuidTextSize)
        DatabaseError("Invalid field size");
}

std::string TGuidField::GetAsString() const {
    Variant value;
    if (!GetData(value) || value.IsNull() || value.IsEmpty())
        return {};
    std::string text = value.AsString();
    // Only a 16-byte value is taken as raw; a 38-character text is returned as stored.
    return text.size() == RawGuidSize ? GUIDToString(GuidFromBytes(text)) : text;
}

TGUID TGuidField::AsGuid() const {
    TGUID value;
    TryStringToGUID(GetAsString(), value);
    return value;
}

void TGuidField::SetAsGuid(const TGUID& value) {
    SetData(Variant(Size() == RawGuidSize ? GuidToBytes(value) : GUIDToString(value)));
}

void TGuidField::SetAsStringValue(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    TGUID parsed;
    if (!TryStringToGUID(value, parsed))
        DatabaseError("'" + value + "' is not a valid GUID value for field '" + DisplayName() + "'");
    SetAsGuid(parsed);
}
