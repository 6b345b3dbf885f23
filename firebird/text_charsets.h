#pragma once
// The character sets the engine gives text in, and the program's UTF-8 to and from their bytes.
// The engine hands a text column or text blob over in the connection's character set (lc_ctype),
// or, without one, in the column's own, and says which in its description. WIN1251 bytes, and the
// bytes of a NONE column on a connection in WIN1251, are converted here; UTF-8 and NONE bytes
// otherwise pass as they are, made valid UTF-8; OCTETS stays bytes.
#include <ibase.h>

#include <string>
#include <string_view>

enum class TTextCoding : unsigned char {
    Bytes,    // no text: OCTETS, or not a text value
    Utf8,     // the program's own text; bytes that start no character read as U+FFFD
    Win1251,  // one byte a character, code page 1251
};

inline constexpr int csNone = 0;
inline constexpr int csOctets = 1;
inline constexpr int csUtf8 = 4;
inline constexpr int csWin1251 = 52;

// Bytes a character of the set takes at most in the engine's buffers (1 for sets it doesn't know).
int CharSetBytesPerChar(int charSet);
// The character set of a CHAR, VARCHAR or text blob as described; -1 for any other value.
int DescribedCharSet(const XSQLVAR& var);
// True when the described character set is OCTETS: bytes, whose padding is zero bytes and none of
// which is a blank.
inline bool IsOctetsCharSet(const XSQLVAR& var) {
    return DescribedCharSet(var) == csOctets;
}
// How text of the character set reaches the program; noneIsWin1251: the connection's lc_ctype is
// WIN1251, so a NONE column holds WIN1251 bytes.
TTextCoding TextCodingOf(int charSet, bool noneIsWin1251);
// True when an lc_ctype value names WIN1251.
bool IsWin1251Name(std::string_view charSetName);
// True when DecodeText would give something else than the bytes themselves.
bool NeedsDecoding(TTextCoding coding, std::string_view bytes);
// The program's UTF-8 of the bytes, appended to out.
void DecodeText(TTextCoding coding, std::string_view bytes, std::string& out);
// The bytes of the program's text in the coding, appended to out. False at the first character the
// coding can't hold, which is then given in lacking (out is left incomplete).
bool EncodeText(TTextCoding coding, std::string_view text, std::string& out, std::string& lacking);
// The bytes of the program's text in the coding; at a character the coding can't hold, an
// EFIBClientError (fceInvalidDataConversion) that names what the text is ("The value of X").
std::string EncodeTextOrRaise(TTextCoding coding, std::string_view text, const std::string& what);
