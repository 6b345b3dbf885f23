#pragma once
// The program's UTF-8 to and from the bytes of one character set. The program's text is UTF-8
// everywhere; a converter runs only where text crosses to the engine (parameters bound, blobs
// written) and back (rows fetched, blobs read). A single-byte set is a table made once from iconv's;
// a multi-byte one goes through iconv. UTF8 and NONE bytes pass as they are, made valid UTF-8;
// OCTETS stays bytes.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "firebird/text_charsets.h"

class TTextConverter {
  public:
    enum class TKind : unsigned char {
        Bytes,  // no text: OCTETS, or not a text value
        Utf8,   // the program's own text; bytes that start no character read as U+FFFD
        Table,  // one byte a character
        Iconv,  // several bytes a character
    };

    // The two that convert nothing; they live as long as the program.
    static const TTextConverter& Bytes();
    static const TTextConverter& Utf8();
    // The converter of a set iconv knows; nullptr when it knows none by that name.
    static std::unique_ptr<TTextConverter> ForCharSet(const TCharSetInfo& set);

    ~TTextConverter();
    TTextConverter(const TTextConverter&) = delete;
    TTextConverter& operator=(const TTextConverter&) = delete;

    TKind Kind() const { return kind_; }
    // Text at all (not bytes).
    bool IsText() const { return kind_ != TKind::Bytes; }
    // The bytes are another set's than the program's UTF-8.
    bool Converts() const { return kind_ == TKind::Table || kind_ == TKind::Iconv; }
    // The character set's name, for messages.
    const std::string& Name() const { return name_; }
    // Bytes of UTF-8 a character of the set takes at most (U+FFFD for a stray byte takes 3).
    int MaxUtf8BytesPerChar() const;

    // True when Decode would give something else than the bytes themselves.
    bool NeedsDecoding(std::string_view bytes) const;
    // The program's UTF-8 of the bytes, appended to out.
    void Decode(std::string_view bytes, std::string& out) const;
    // The bytes of the program's text in the set, appended to out. False at the first character
    // the set can't hold, which is then given in lacking (out is left incomplete).
    bool Encode(std::string_view text, std::string& out, std::string& lacking) const;
    // The bytes of the program's text in the set; at a character the set can't hold, an
    // EFIBClientError (fceInvalidDataConversion) that names what the text is ("The value of X"),
    // the character and the set.
    std::string EncodeOrRaise(std::string_view text, const std::string& what) const;

  private:
    // A character of the set as UTF-8 (length 0: the byte names no character).
    struct TCodeChar {
        std::array<char, 3> bytes{};
        unsigned char length = 0;
    };
    class TIconvPair;

    TTextConverter(TKind kind, std::string name);
    bool BuildTable(const char* iconvName);
    void DecodeTable(std::string_view bytes, std::string& out) const;
    bool EncodeTable(std::string_view text, std::string& out, std::string& lacking) const;

    TKind kind_;
    std::string name_;
    bool asciiSame_ = true;  // bytes below 0x80 are ASCII, as in every table iconv gives
    std::array<TCodeChar, 256> chars_{};
    std::vector<std::pair<char32_t, unsigned char>> codes_;  // character -> byte, sorted
    std::unique_ptr<TIconvPair> iconv_;
};

// The length of the longest well-formed UTF-8 start of s.
std::size_t ValidUtf8Prefix(std::string_view s);
inline bool IsValidUtf8(std::string_view s) {
    return ValidUtf8Prefix(s) == s.size();
}
