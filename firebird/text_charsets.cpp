#include "firebird/text_charsets.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "firebird/fib_errors.h"
#include "firebird/sql_types.h"
#include "platform/rtl/strings.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A character set's character as UTF-8 (empty: the byte names no character).
struct TCodeChar {
    std::array<char, 3> bytes{};
    unsigned char length = 0;
    std::string_view View() const { return {bytes.data(), length}; }
};

// Code page 1251 as glibc's iconv knows it, both ways; made once.
class TWin1251Table {
  public:
    static const TWin1251Table& Get() {
        static const TWin1251Table table;
        return table;
    }
    const TCodeChar& ToUtf8(unsigned char byte) const { return chars_[byte]; }
    // The byte of a character, or -1.
    int FromChar(char32_t c) const {
        const auto it = std::lower_bound(codes_.begin(), codes_.end(), std::pair<char32_t, int>{c, -1});
        return it != codes_.end() && it->first == c ? it->second : -1;
    }

  private:
    TWin1251Table() {
        iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
        for (int b = 0; b < 256; ++b) {
            TCodeChar& to = chars_[static_cast<std::size_t>(b)];
            if (b < 0x80) {
                to.bytes[0] = static_cast<char>(b);
                to.length = 1;
            } else if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                char* inPtr = &in;
                std::size_t inLeft = 1;
                char* outPtr = to.bytes.data();
                std::size_t outLeft = to.bytes.size();
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
                    to.length = static_cast<unsigned char>(to.bytes.size() - outLeft);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            if (b >= 0x80 && to.length > 0) {
                const std::u32string c = Utf8ToUtf32(to.View());
                codes_.emplace_back(c.empty() ? 0 : c[0], b);
            }
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
        std::sort(codes_.begin(), codes_.end());
    }

    std::array<TCodeChar, 256> chars_{};
    std::vector<std::pair<char32_t, int>> codes_;
};

// The length of the well-formed UTF-8 character at s[i], or 0 when none starts there.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// True when the eight bytes from p are all ASCII.
bool AsciiWord(const char* p) {
    std::uint64_t word = 0;
    std::copy_n(p, 8, reinterpret_cast<char*>(&word));
    return (word & 0x8080808080808080ULL) == 0;
}

// The length of the longest well-formed UTF-8 start of s.
std::size_t ValidUtf8Prefix(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            // ASCII, then eight bytes at a time while it lasts: most text is.
            for (++i; i + 8 <= n && AsciiWord(s.data() + i);) i += 8;
            continue;
        }
        // Two-byte characters (Cyrillic among them) in line.
        if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80)
                break;
            i += 2;
            continue;
        }
        const std::size_t length = Utf8CharLength(s, i);
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

bool IsValidUtf8(std::string_view s) {
    return ValidUtf8Prefix(s) == s.size();
}

// The well-formed runs as they are, each byte between them as U+FFFD.
void AppendValidUtf8(std::string_view s, std::string& out) {
    while (!s.empty()) {
        const std::size_t valid = ValidUtf8Prefix(s);
        out.append(s.substr(0, valid));
        if (valid == s.size())
            return;
        out += kReplacement;
        s.remove_prefix(valid + 1);
    }
}

// Code page 1251 bytes as UTF-8, written in place: at most three bytes a character, so each
// character's three bytes are copied and the next one written over what it doesn't take.
void AppendWin1251(std::string_view s, std::string& out) {
    const TWin1251Table& table = TWin1251Table::Get();
    const std::size_t start = out.size();
    out.resize(start + 3 * s.size());
    char* to = out.data() + start;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *to++ = c;
            continue;
        }
        const TCodeChar& one = table.ToUtf8(b);
        const bool known = one.length > 0;
        std::memcpy(to, known ? one.bytes.data() : kReplacement.data(), 3);
        to += known ? one.length : 3;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

int CharSetBytesPerChar(int charSet) {
    switch (charSet) {
        case 3:  // UNICODE_FSS
            return 3;
        case csUtf8:
        case 69:  // GB18030
            return 4;
        case 5:   // SJIS_0208
        case 6:   // EUCJ_0208
        case 44:  // KSC_5601
        case 56:  // BIG_5
        case 57:  // GB_2312
        case 67:  // GBK
        case 68:  // CP943C
            return 2;
        default:
            return 1;
    }
}

int DescribedCharSet(const XSQLVAR& var) {
    switch (var.sqltype & ~1) {
        case SQL_TEXT:
        case SQL_VARYING:
            return var.sqlsubtype & 0xFF;
        case SQL_BLOB:
            return var.sqlsubtype == 1 ? var.sqlscale & 0xFF : -1;
        default:
            return -1;
    }
}

TTextCoding TextCodingOf(int charSet, bool noneIsWin1251) {
    if (charSet < 0 || charSet == csOctets)
        return TTextCoding::Bytes;
    if (charSet == csWin1251 || (charSet == csNone && noneIsWin1251))
        return TTextCoding::Win1251;
    return TTextCoding::Utf8;
}

bool IsWin1251Name(std::string_view charSetName) {
    const std::string name = UpperCase(Trim(charSetName));
    return name == "WIN1251" || name == "WIN_1251";
}

bool NeedsDecoding(TTextCoding coding, std::string_view bytes) {
    switch (coding) {
        case TTextCoding::Bytes:
            return false;
        case TTextCoding::Utf8:
            return !IsValidUtf8(bytes);
        case TTextCoding::Win1251:
            return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    }
    return false;
}

void DecodeText(TTextCoding coding, std::string_view bytes, std::string& out) {
    switch (coding) {
        case TTextCoding::Bytes:
            out.append(bytes);
            return;
        case TTextCoding::Utf8:
            AppendValidUtf8(bytes, out);
            return;
        case TTextCoding::Win1251:
            AppendWin1251(bytes, out);
            return;
    }
}

bool EncodeText(TTextCoding coding, std::string_view text, std::string& out, std::string& lacking) {
    if (coding != TTextCoding::Win1251) {
        out.append(text);
        return true;
    }
    const TWin1251Table& table = TWin1251Table::Get();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t length = Utf8CharLength(text, i);
        const std::string_view one = text.substr(i, std::max<std::size_t>(length, 1));
        const std::u32string c = length ? Utf8ToUtf32(one) : std::u32string();
        const int byte = c.size() == 1 ? table.FromChar(c[0]) : -1;
        if (byte < 0) {
            lacking.assign(one);
            return false;
        }
        out += static_cast<char>(byte);
        i += one.size();
    }
    return true;
}

std::string EncodeTextOrRaise(TTextCoding coding, std::string_view text, const std::string& what) {
    std::string bytes;
    std::string lacking;
    if (!EncodeText(coding, text, bytes, lacking))
        throw EFIBClientError(fceInvalidDataConversion, nullptr,
                              what + " cannot be stored in character set WIN1251: it holds \"" + lacking +
                                  "\", which that character set lacks.");
    return bytes;
}
