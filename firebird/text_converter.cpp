/*
 * Turns text between an engine character set's bytes and the program's UTF-8. A converter is one
 * of four kinds. Bytes copies unchanged. Utf8 copies well-formed UTF-8 and replaces each stray
 * byte with U+FFFD. Table maps a single-byte set through a 256-entry table and a sorted reverse
 * list built once from iconv. Iconv runs a multi-byte set through a TIconvPair. Bytes() and Utf8()
 * hand out shared statics; ForCharSet builds the other kinds or returns nullptr. Decoding never
 * fails, while encoding stops at the first character the set lacks, which EncodeOrRaise raises as
 * a client error.
 */
#include "firebird/text_converter.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "firebird/fib_errors.h"
#include "platform/rtl/strings.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

// The length of the well-formed UTF-8 character at s[i], or 0 when none starts there.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only lead overlong forms, and F5 and above lead nothing, so they fall to the
    // else.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // The second byte's range shuts out overlong forms after E0 and F0, surrogates after ED
        // and code points above U+10FFFF after F4; e.g. E0 9F fails because low is A0.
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

// The character that starts at s[i] (a stray byte alone), for a message.
std::string_view CharAt(std::string_view s, std::size_t i) {
    return s.substr(i, std::max<std::size_t>(Utf8CharLength(s, i), 1));
}

// True when the eight bytes from p are all ASCII.
bool AsciiWord(const char* p) {
    std::uint64_t word = 0;
    // Copied into an integer rather than read through a cast, which needs no alignment; the mask
    // tests the top bit of each of the eight bytes.
    std::copy_n(p, 8, reinterpret_cast<char*>(&word));
    return (word & 0x8080808080808080ULL) == 0;
}

bool AllAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

// The well-formed runs as they are, each byte between them as U+FFFD.
void AppendValidUtf8(std::string_view s, std::string& out) {
    while (!s.empty()) {
        // E2 82 then "x" takes two rounds: neither byte starts a whole character, so each becomes
        // its own U+FFFD before "x" is copied.
        const std::size_t valid = ValidUtf8Prefix(s);
        out.append(s.substr(0, valid));
        if (valid == s.size())
            return;
        out += kReplacement;
        s.remove_prefix(valid + 1);
    }
}

// One byte through iconv, its state flushed (code page 1258 holds a letter back for a following
// accent); the UTF-8 it gives, empty for none.
std::string ConvertOneByte(iconv_t cd, char byte) {
    std::array<char, 16> to{};
    char* inPtr = &byte;
    std::size_t inLeft = 1;
    char* outPtr = to.data();
    std::size_t outLeft = to.size();
    // The flush, with no input, writes out a character the state still holds; it runs only when
    // the byte converted, while the reset below always runs, ready for the next byte.
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != kIconvFailed &&
                           iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != kIconvFailed;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // An invalid byte or a failed flush gives an empty string, which BuildTable treats as no
    // character.
    return converted ? std::string(to.data(), to.size() - outLeft) : std::string();
}

}  // namespace

// A multi-byte set's two iconv descriptors, opened once; iconv keeps its state in them, which a
// conversion resets before it starts.
class TTextConverter::TIconvPair {
  public:
    explicit TIconvPair(const char* iconvName)
        : toUtf8_(iconv_open("UTF-8", iconvName)), fromUtf8_(iconv_open(iconvName, "UTF-8")) {}
    ~TIconvPair() {
        if (toUtf8_ != kNoIconv)
            iconv_close(toUtf8_);
        if (fromUtf8_ != kNoIconv)
            iconv_close(fromUtf8_);
    }
    TIconvPair(const TIconvPair&) = delete;
    TIconvPair& operator=(const TIconvPair&) = delete;
    bool Opened() const { return toUtf8_ != kNoIconv && fromUtf8_ != kNoIconv; }

    // Bytes the set doesn't hold read as U+FFFD, each byte of them.
    void Decode(std::string_view bytes, std::string& out) const {
        iconv(toUtf8_, nullptr, nullptr, nullptr, nullptr);
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t done = Run(toUtf8_, bytes.substr(i), out);
            i += done;
            // Run stopped before the end at a byte it couldn't convert, invalid or cut short: one
            // U+FFFD replaces that byte, and the reset lets the next byte start afresh.
            if (i < bytes.size()) {
                out += kReplacement;
                ++i;
                iconv(toUtf8_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        Flush(toUtf8_, out);
    }
    bool Encode(std::string_view text, std::string& out, std::string& lacking) const {
        iconv(fromUtf8_, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = Run(fromUtf8_, text, out);
        // On failure out keeps the bytes of the text before the lacking character, and nothing is
        // flushed.
        if (done < text.size()) {
            lacking.assign(CharAt(text, done));
            return false;
        }
        Flush(fromUtf8_, out);
        return true;
    }

  private:
    // Converts from the start of in while it can; answers the bytes taken.
    static std::size_t Run(iconv_t cd, std::string_view in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        // E2BIG only means the 4096-byte chunk filled: its bytes are kept and the loop goes on;
        // any other error stops at the byte iconv couldn't take.
        while (inLeft > 0) {
            std::array<char, 4096> chunk{};
            char* outPtr = chunk.data();
            std::size_t outLeft = chunk.size();
            const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk.data(), chunk.size() - outLeft);
            if (result == kIconvFailed && errno != E2BIG)
                break;
        }
        return in.size() - inLeft;
    }
    static void Flush(iconv_t cd, std::string& out) {
        std::array<char, 64> chunk{};
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(chunk.data(), chunk.size() - outLeft);
    }

    iconv_t toUtf8_;
    iconv_t fromUtf8_;
};

// The length of the longest well-formed prefix, e.g. 2 for "ab" followed by FF.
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

TTextConverter::TTextConverter(TKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

TTextConverter::~TTextConverter() = default;

const TTextConverter& TTextConverter::Bytes() {
    static const TTextConverter bytes(TKind::Bytes, "OCTETS");
    return bytes;
}

const TTextConverter& TTextConverter::Utf8() {
    static const TTextConverter utf8(TKind::Utf8, "UTF8");
    return utf8;
}

std::unique_ptr<TTextConverter> TTextConverter::ForCharSet(const TCharSetInfo& set) {
    // nullptr for sets with no iconv name and for NONE, OCTETS, UNICODE_FSS and UTF8, whose empty
    // name means nothing to convert.
    if (set.iconvName == nullptr || *set.iconvName == '\0')
        return nullptr;
    if (set.bytesPerChar == 1) {
        std::unique_ptr<TTextConverter> table(new TTextConverter(TKind::Table, set.name));
        return table->BuildTable(set.iconvName) ? std::move(table) : nullptr;
    }
    std::unique_ptr<TTextConverter> multi(new TTextConverter(TKind::Iconv, set.name));
    multi->iconv_ = std::make_unique<TIconvPair>(set.iconvName);
    return multi->iconv_->Opened() ? std::move(multi) : nullptr;
}

bool TTextConverter::BuildTable(const char* iconvName) {
    const iconv_t cd = iconv_open("UTF-8", iconvName);
    if (cd == kNoIconv)
        return false;
    for (int b = 0; b < 256; ++b) {
        const std::string one = ConvertOneByte(cd, static_cast<char>(b));
        const std::u32string c = Utf8ToUtf32(one);
        // The three-byte limit keeps each table character within the three bytes DecodeTable
        // copies.
        if (one.empty() || one.size() > 3 || c.size() != 1)
            continue;  // no character, or a sequence: not one character of the table
        TCodeChar& to = chars_[static_cast<std::size_t>(b)];
        std::memcpy(to.bytes.data(), one.data(), one.size());
        to.length = static_cast<unsigned char>(one.size());
        codes_.emplace_back(c[0], static_cast<unsigned char>(b));
        // One ASCII byte that maps to anything but itself turns off the ASCII shortcuts of
        // DecodeTable, EncodeTable and NeedsDecoding.
        if (b < 0x80 && (one.size() != 1 || one[0] != static_cast<char>(b)))
            asciiSame_ = false;
    }
    iconv_close(cd);
    // Pairs sort by code point, then by byte, so unique keeps the lowest byte for a code point and
    // EncodeTable can search the list with lower_bound.
    std::sort(codes_.begin(), codes_.end());
    // A character two bytes give (a rare duplicate) is written as the first of them.
    codes_.erase(std::unique(codes_.begin(), codes_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 codes_.end());
    return true;
}

int TTextConverter::MaxUtf8BytesPerChar() const {
    switch (kind_) {
        case TKind::Bytes:
            return 1;
        case TKind::Table:
            // Three because BuildTable keeps no character over three bytes and U+FFFD takes three;
            // Utf8 and Iconv fall to the default 4.
            return 3;
        default:
            return 4;
    }
}

bool TTextConverter::NeedsDecoding(std::string_view bytes) const {
    switch (kind_) {
        case TKind::Bytes:
            return false;
        case TKind::Utf8:
            return !IsValidUtf8(bytes);
        case TKind::Table:
            return !asciiSame_ || !AllAscii(bytes);
        case TKind::Iconv:
            return !bytes.empty();
    }
    return false;
}

void TTextConverter::Decode(std::string_view bytes, std::string& out) const {
    switch (kind_) {
        case TKind::Bytes:
            out.append(bytes);
            return;
        case TKind::Utf8:
            AppendValidUtf8(bytes, out);
            return;
        case TKind::Table:
            DecodeTable(bytes, out);
            return;
        case TKind::Iconv:
            iconv_->Decode(bytes, out);
            return;
    }
}

// Written in place: at most three bytes a character, so each character's three bytes are copied
// and the next one written over what it doesn't take.
void TTextConverter::DecodeTable(std::string_view bytes, std::string& out) const {
    const std::size_t start = out.size();
    // Room for the worst case, three bytes for each input byte: 4 bytes reserve 12, and two ASCII
    // bytes plus two 2-byte characters leave 6 after the final resize.
    out.resize(start + 3 * bytes.size());
    char* to = out.data() + start;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 && asciiSame_) {
            *to++ = c;
            continue;
        }
        const TCodeChar& one = chars_[b];
        const bool known = one.length > 0;
        std::memcpy(to, known ? one.bytes.data() : kReplacement.data(), 3);
        to += known ? one.length : 3;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

bool TTextConverter::Encode(std::string_view text, std::string& out, std::string& lacking) const {
    switch (kind_) {
        case TKind::Table:
            return EncodeTable(text, out, lacking);
        case TKind::Iconv:
            return iconv_->Encode(text, out, lacking);
        default:
            // Bytes and Utf8 append the text unchanged and never fail; the Utf8 kind does not
            // check it here.
            out.append(text);
            return true;
    }
}

bool TTextConverter::EncodeTable(std::string_view text, std::string& out, std::string& lacking) const {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 && asciiSame_) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::string_view one = CharAt(text, i);
        // A stray byte gives no code point, so it is reported as lacking on its own.
        const std::u32string c = Utf8CharLength(text, i) ? Utf8ToUtf32(one) : std::u32string();
        // lower_bound on {c, 0} lands on the first pair for that code point, if there is one; the
        // test below rejects a neighbour with another code point.
        const auto found = c.size() == 1 ? std::lower_bound(codes_.begin(), codes_.end(),
                                                            std::pair<char32_t, unsigned char>{c[0], 0})
                                         : codes_.end();
        if (found == codes_.end() || found->first != c[0]) {
            lacking.assign(one);
            return false;
        }
        out += static_cast<char>(found->second);
        i += one.size();
    }
    return true;
}

std::string TTextConverter::EncodeOrRaise(std::string_view text, const std::string& what) const {
    std::string bytes;
    std::string lacking;
    // The bytes encoded before the failure go with the local string; e.g. what "Column NOTE" in
    // WIN1251 gives "Column NOTE cannot be stored in character set WIN1251: ...".
    if (!Encode(text, bytes, lacking))
        throw EFIBClientError(fceInvalidDataConversion, nullptr,
                              what + " cannot be stored in character set " + name_ + ": it holds \"" +
                                  lacking + "\", which that character set lacks.");
    return bytes;
}
