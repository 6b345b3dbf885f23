/*
 * Turns the settings file's bytes into UTF-8 by looking for a byte-order mark, then testing for
 * valid UTF-8, and otherwise reading code page 1251. Each decoder builds a UTF-32 string and
 * passes it to Utf32ToUtf8.
 */
#include "app/settings_text.h"

#include <array>
#include <string_view>

#include "platform/rtl/strings.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code page 1251, bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order. 0x98 is unassigned.
constexpr std::array<char16_t, 64> kCodePage1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Bytes below 0x80 map to themselves, bytes 0x80 to 0xBF index the table from 0, and higher bytes
// are computed, e.g. 0xC5 gives 0x0410 + 5 = 0x0415.
char32_t CodePage1251Char(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kCodePage1251High[byte - 0x80];
    return 0x0410 + (byte - 0xC0);
}

std::string FromCodePage1251(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    // Where char is signed, the cast keeps a byte such as 0xC0 from passing the first test as a
    // negative value.
    for (char c : bytes) text.push_back(CodePage1251Char(static_cast<unsigned char>(c)));
    return Utf32ToUtf8(text);
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 without its byte-order mark; a lone surrogate or an odd last byte reads as U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Example: the bytes 0x3D 0x04 give 0x043D little-endian and 0x3D04 big-endian.
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::u32string text;
    text.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    // The loop needs two bytes per unit, so after it i is short of the end only when the length is
    // odd.
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            // A high unit followed by a low one is one code point, e.g. D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600; i then moves past both units.
            text.push_back(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            text.push_back(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    if (i < bytes.size())
        text.push_back(kReplacement);
    return Utf32ToUtf8(text);
}

bool IsValidUtf8(std::string_view bytes) {
    // A single value that IsStrayByte flags sends the whole file to the code-page reading.
    for (char32_t c : Utf8ToUtf32(bytes))
        if (IsStrayByte(c))
            return false;
    return true;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    // substr stops at the text's end, so a text shorter than the mark compares unequal instead of
    // throwing.
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::string SettingsTextAsUtf8(std::string bytes) {
    const std::string_view view(bytes);
    // Only the mark is removed; the rest is returned without the UTF-8 check below.
    if (StartsWith(view, "\xEF\xBB\xBF"))
        return bytes.substr(3);
    if (StartsWith(view, "\xFF\xFE"))
        return FromUtf16(view.substr(2), false);
    if (StartsWith(view, "\xFE\xFF"))
        return FromUtf16(view.substr(2), true);
    if (IsValidUtf8(view))
        return bytes;
    return FromCodePage1251(view);
}
