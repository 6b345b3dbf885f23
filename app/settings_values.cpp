/*
 * Reads settings value texts: numbers and booleans, HTML colours as $00BBGGRR values, and user
 * group id lists as JSON. TryReadNumber tries a 64-bit integer first and then a locale-independent
 * floating read.
 */
#include "app/settings_values.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace {

bool TryReadNumber(const std::string& text, double& value) {
    std::int64_t integer;
    if (TryStrToInt64(text, integer)) {
        value = static_cast<double>(integer);
        return true;
    }
    // Without this test strtod_l would read nothing, leave end at the terminator, and accept the
    // empty text.
    if (text.empty())
        return false;
    // Read with C's "." whatever locale the window system has set for the process.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    value = strtod_l(text.c_str(), &end, c);
    // The whole text must be read, and any x or p rules out hexadecimal forms: "1.5" passes,
    // "1.5a" and "0x1p3" fail.
    return end && *end == '\0' && text.find_first_of("xXpP") == std::string::npos;
}

}  // namespace

std::optional<bool> BoolText(const std::string& text) {
    double number;
    if (TryReadNumber(text, number))
        return number != 0;
    if (SameText(text, "True"))
        return true;
    if (SameText(text, "False"))
        return false;
    return std::nullopt;
}

std::string StripHash(std::string_view text) {
    if (text.empty() || text.front() != '#')
        return std::string(text);
    std::string out;
    for (char c : text)
        if (c != '#')
            out += c;
    return out;
}

std::uint32_t ParseHtmlColor(std::string_view text) {
    const std::u32string s = Utf8ToUtf32(StripHash(text));
    // The length is counted after the hashes are removed, so "##FF0000" still counts six.
    if (s.size() != 6)
        return kCaptionTextColor;
    // Characters 1-2, 3-4 and 5-6 are red, green and blue; the value is $00BBGGRR.
    const std::string composed = "$00" + Utf32ToUtf8(s.substr(4, 2) + s.substr(2, 2) + s.substr(0, 2));
    return static_cast<std::uint32_t>(StrToInt(composed));
}

std::string UserGroupIdsText(std::string_view text) {
    std::string out = "[";
    for (char c : text)
        if (c != '[' && c != ']')
            out += c;
    return out + "]";
}

nlohmann::ordered_json ParseUserGroupIds(std::string_view jsonText) {
    // No callback, no exceptions (a failed parse gives a discarded value), and comments are
    // ignored.
    nlohmann::ordered_json ids = nlohmann::ordered_json::parse(jsonText, nullptr, false, true);
    return ids.is_discarded() ? nullptr : ids;
}
