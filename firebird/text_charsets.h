#pragma once
// The character sets the engine names, and what a descriptor says of a value's set. The engine
// hands a text column or text blob over in the connection's character set (lc_ctype), or, without
// one, in the column's own, and says which in its description; text_converter.h turns those bytes
// into the program's UTF-8 and back.
#include <ibase.h>

#include <string>
#include <string_view>

inline constexpr int csNone = 0;
inline constexpr int csOctets = 1;
inline constexpr int csUnicodeFss = 3;
inline constexpr int csUtf8 = 4;
inline constexpr int csWin1251 = 52;

// One character set of the engine: its number, its name, and the name iconv knows it by (nullptr:
// iconv has no such set; empty: the program's UTF-8 or bytes, nothing to convert).
struct TCharSetInfo {
    int id;
    const char* name;
    const char* iconvName;
    int bytesPerChar;  // at most, in the engine's buffers
};

// The set of that number; nullptr for a number the engine doesn't name.
const TCharSetInfo* CharSetById(int charSet);
// The set the engine knows by that name or one of its aliases (WIN_1251, LATIN1, UTF-8 ...),
// whatever the case and blanks; nullptr for none.
const TCharSetInfo* FindCharSet(std::string_view name);
// The set's name ("number N" for one the engine doesn't name).
std::string CharSetName(int charSet);

// Bytes a character of the set takes at most in the engine's buffers (1 for sets it doesn't know).
int CharSetBytesPerChar(int charSet);
// The character set of a CHAR, VARCHAR or text blob as described; -1 for any other value.
int DescribedCharSet(const XSQLVAR& var);
// True when the described character set is OCTETS: bytes, whose padding is zero bytes and none of
// which is a blank.
inline bool IsOctetsCharSet(const XSQLVAR& var) {
    return DescribedCharSet(var) == csOctets;
}
