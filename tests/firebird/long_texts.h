#pragma once
// Texts about the 32767-byte mark, where a signed 16-bit length turns negative, and selects that
// give them as a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace fbtest {

// Both sides of 32767, a length in between and the longest text the server gives.
inline constexpr std::array LongColumnLengths = {32766, 32767, 32768, 40000, 65533};

// Digits, then "END": a text cut short or shifted shows at its end.
inline std::string LongText(int length) {
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length - 3; ++i) text += static_cast<char>('0' + i % 10);
    return text + "END";
}

// The long text as a VARCHAR column R of that length, then a short column TAIL.
inline std::string PaddedSelect(int length) {
    return "select lpad('END', " + std::to_string(length) +
           ", '0123456789') as R, 'tail' as TAIL from RDB$DATABASE";
}

// Equal texts; otherwise their lengths and the first place they differ, not the texts themselves.
inline ::testing::AssertionResult SameText(const std::string& got, const std::string& expected) {
    if (got == expected)
        return ::testing::AssertionSuccess();
    const auto differ = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(differ.first - got.begin());
    return ::testing::AssertionFailure()
           << "got " << got.size() << " bytes, expected " << expected.size() << "; first difference at " << at
           << ": \"" << got.substr(at, 12) << "\" for \"" << expected.substr(at, 12) << "\"";
}

}  // namespace fbtest
