/*
 * Maps the engine's character-set numbers and names to the entries of one constant table, and
 * reads a descriptor's set out of its subtype or scale. Lookups by number scan that table. Lookups
 * by name trim and upper-case the name, then try the table's names, then an alias table that
 * resolves by number, then the DOS_ or WIN_ spelling with its underscore dropped. The name and
 * width queries fall back to "number N" and 1 byte for numbers the table lacks.
 */
#include "firebird/text_charsets.h"

#include <algorithm>
#include <array>
#include <string>

#include "firebird/sql_types.h"
#include "platform/rtl/strings.h"

namespace {

// The engine's character sets as RDB$CHARACTER_SETS lists them, with iconv's names.
constexpr std::array kCharSets{
    TCharSetInfo{csNone, "NONE", "", 1},
    TCharSetInfo{csOctets, "OCTETS", "", 1},
    TCharSetInfo{2, "ASCII", "ASCII", 1},
    TCharSetInfo{csUnicodeFss, "UNICODE_FSS", "", 3},
    TCharSetInfo{csUtf8, "UTF8", "", 4},
    TCharSetInfo{5, "SJIS_0208", "SJIS", 2},
    TCharSetInfo{6, "EUCJ_0208", "EUC-JP", 2},
    TCharSetInfo{9, "DOS737", "CP737", 1},
    TCharSetInfo{10, "DOS437", "CP437", 1},
    TCharSetInfo{11, "DOS850", "CP850", 1},
    TCharSetInfo{12, "DOS865", "CP865", 1},
    TCharSetInfo{13, "DOS860", "CP860", 1},
    TCharSetInfo{14, "DOS863", "CP863", 1},
    TCharSetInfo{15, "DOS775", "CP775", 1},
    TCharSetInfo{16, "DOS858", "CP858", 1},
    TCharSetInfo{17, "DOS862", "CP862", 1},
    TCharSetInfo{18, "DOS864", "CP864", 1},
    TCharSetInfo{19, "NEXT", nullptr, 1},
    TCharSetInfo{21, "ISO8859_1", "ISO-8859-1", 1},
    TCharSetInfo{22, "ISO8859_2", "ISO-8859-2", 1},
    TCharSetInfo{23, "ISO8859_3", "ISO-8859-3", 1},
    TCharSetInfo{34, "ISO8859_4", "ISO-8859-4", 1},
    TCharSetInfo{35, "ISO8859_5", "ISO-8859-5", 1},
    TCharSetInfo{36, "ISO8859_6", "ISO-8859-6", 1},
    TCharSetInfo{37, "ISO8859_7", "ISO-8859-7", 1},
    TCharSetInfo{38, "ISO8859_8", "ISO-8859-8", 1},
    TCharSetInfo{39, "ISO8859_9", "ISO-8859-9", 1},
    TCharSetInfo{40, "ISO8859_13", "ISO-8859-13", 1},
    TCharSetInfo{44, "KSC_5601", "CP949", 2},
    TCharSetInfo{45, "DOS852", "CP852", 1},
    TCharSetInfo{46, "DOS857", "CP857", 1},
    TCharSetInfo{47, "DOS861", "CP861", 1},
    TCharSetInfo{48, "DOS866", "CP866", 1},
    TCharSetInfo{49, "DOS869", "CP869", 1},
    TCharSetInfo{50, "CYRL", nullptr, 1},
    TCharSetInfo{51, "WIN1250", "CP1250", 1},
    TCharSetInfo{csWin1251, "WIN1251", "CP1251", 1},
    TCharSetInfo{53, "WIN1252", "CP1252", 1},
    TCharSetInfo{54, "WIN1253", "CP1253", 1},
    TCharSetInfo{55, "WIN1254", "CP1254", 1},
    TCharSetInfo{56, "BIG_5", "BIG5", 2},
    TCharSetInfo{57, "GB_2312", "GB2312", 2},
    TCharSetInfo{58, "WIN1255", "CP1255", 1},
    TCharSetInfo{59, "WIN1256", "CP1256", 1},
    TCharSetInfo{60, "WIN1257", "CP1257", 1},
    TCharSetInfo{63, "KOI8R", "KOI8-R", 1},
    TCharSetInfo{64, "KOI8U", "KOI8-U", 1},
    TCharSetInfo{65, "WIN1258", "CP1258", 1},
    TCharSetInfo{66, "TIS620", "TIS-620", 1},
    TCharSetInfo{67, "GBK", "GBK", 2},
    TCharSetInfo{68, "CP943C", "IBM943", 2},
    TCharSetInfo{69, "GB18030", "GB18030", 4},
};

// An alias and the number of the set it stands for; the number is looked up again in kCharSets.
struct TCharSetAlias {
    const char* name;
    int id;
};

// The other names RDB$TYPES gives the sets (those that only drop the underscore of a DOS or WIN
// name are found by that rule below).
constexpr std::array kAliases{
    TCharSetAlias{"BINARY", 1},       TCharSetAlias{"ASCII7", 2},      TCharSetAlias{"USASCII", 2},
    TCharSetAlias{"SQL_TEXT", 3},     TCharSetAlias{"UTF_FSS", 3},     TCharSetAlias{"UTF-8", 4},
    TCharSetAlias{"SJIS", 5},         TCharSetAlias{"EUCJ", 6},        TCharSetAlias{"LATIN1", 21},
    TCharSetAlias{"ANSI", 21},        TCharSetAlias{"ISO88591", 21},   TCharSetAlias{"LATIN2", 22},
    TCharSetAlias{"ISO88592", 22},    TCharSetAlias{"ISO-8859-2", 22}, TCharSetAlias{"LATIN3", 23},
    TCharSetAlias{"ISO88593", 23},    TCharSetAlias{"ISO-8859-3", 23}, TCharSetAlias{"LATIN4", 34},
    TCharSetAlias{"ISO88594", 34},    TCharSetAlias{"ISO-8859-4", 34}, TCharSetAlias{"ISO88595", 35},
    TCharSetAlias{"ISO-8859-5", 35},  TCharSetAlias{"ISO88596", 36},   TCharSetAlias{"ISO-8859-6", 36},
    TCharSetAlias{"ISO88597", 37},    TCharSetAlias{"ISO-8859-7", 37}, TCharSetAlias{"ISO88598", 38},
    TCharSetAlias{"ISO-8859-8", 38},  TCharSetAlias{"LATIN5", 39},     TCharSetAlias{"ISO88599", 39},
    TCharSetAlias{"ISO-8859-9", 39},  TCharSetAlias{"LATIN7", 40},     TCharSetAlias{"ISO885913", 40},
    TCharSetAlias{"ISO-8859-13", 40}, TCharSetAlias{"WIN_949", 44},    TCharSetAlias{"DOS_949", 44},
    TCharSetAlias{"KSC5601", 44},     TCharSetAlias{"BIG5", 56},       TCharSetAlias{"WIN_950", 56},
    TCharSetAlias{"DOS_950", 56},     TCharSetAlias{"GB2312", 57},     TCharSetAlias{"WIN_936", 57},
    TCharSetAlias{"DOS_936", 57},
};

// Compares exactly, so the name must already be trimmed and upper case; table names are tried
// before aliases, and an alias whose number kCharSets lacks yields nullptr.
const TCharSetInfo* ByExactName(std::string_view name) {
    for (const TCharSetInfo& set : kCharSets)
        if (name == set.name)
            return &set;
    for (const TCharSetAlias& alias : kAliases)
        if (name == alias.name)
            return CharSetById(alias.id);
    return nullptr;
}

}  // namespace

// A linear scan of kCharSets, whose numbers are all distinct.
const TCharSetInfo* CharSetById(int charSet) {
    const auto found = std::find_if(kCharSets.begin(), kCharSets.end(),
                                    [charSet](const TCharSetInfo& set) { return set.id == charSet; });
    return found != kCharSets.end() ? &*found : nullptr;
}

const TCharSetInfo* FindCharSet(std::string_view name) {
    // Trimmed and upper-cased once, so every comparison below can be exact.
    const std::string upper = UpperCase(Trim(name));
    if (const TCharSetInfo* set = ByExactName(upper))
        return set;
    // DOS_866, WIN_1251: the same sets under their underscored aliases.
    if ((upper.starts_with("DOS_") || upper.starts_with("WIN_")) && upper.size() > 4)
        if (const TCharSetInfo* set = ByExactName(upper.substr(0, 3) + upper.substr(4)))
            return set;
    return nullptr;
}

std::string CharSetName(int charSet) {
    const TCharSetInfo* set = CharSetById(charSet);
    // An unknown number still gives a name usable in a message, e.g. 99 gives "number 99".
    return set ? std::string(set->name) : "number " + std::to_string(charSet);
}

int CharSetBytesPerChar(int charSet) {
    const TCharSetInfo* set = CharSetById(charSet);
    return set ? set->bytesPerChar : 1;
}

int DescribedCharSet(const XSQLVAR& var) {
    // Clears the nullable bit, the low bit of sqltype, before choosing the case.
    switch (var.sqltype & ~1) {
        case SQL_TEXT:
        case SQL_VARYING:
            // The set is the low byte of sqlsubtype: 820 (3 * 256 + 52) gives 52, WIN1251.
            return var.sqlsubtype & 0xFF;
        case SQL_BLOB:
            // Only a blob of subtype 1, text, carries a set, in the low byte of sqlscale; other
            // blobs, like other types, give -1.
            return var.sqlsubtype == 1 ? var.sqlscale & 0xFF : -1;
        default:
            return -1;
    }
}
