// The engine's character sets by their names and aliases, and the program's UTF-8 to and from
// their bytes: tables for single-byte sets, iconv for multi-byte ones, a refusal naming the set
// that nothing here converts.
#include "firebird/text_converter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "firebird/fib_errors.h"
#include "firebird/text_converters.h"

namespace {

TEST(CharSetNames, NamesAndAliasesFindTheEnginesSets) {
    const std::pair<const char*, int> cases[] = {
        {"WIN1251", 52}, {"win_1251", 52},  {" Win1250 ", 51}, {"KOI8R", 63},   {"DOS_866", 48},
        {"LATIN1", 21},  {"ISO8859_1", 21}, {"UTF-8", 4},      {"utf8", 4},     {"NONE", 0},
        {"GB18030", 69}, {"WIN_936", 57},   {"CYRL", 50},      {"NO_SUCH", -1}, {"", -1},
    };
    for (const auto& [name, id] : cases) {
        const TCharSetInfo* set = FindCharSet(name);
        EXPECT_EQ(set ? set->id : -1, id) << name;
    }
}

struct TConvertCase {
    const char* charSet;
    std::string bytes;  // in the set
    std::string text;   // the program's UTF-8 of them
    bool lacksEmoji = true;
};

TEST(TextConverter, EachSetGoesBothWaysAndNamesWhatItLacks) {
    const TConvertCase cases[] = {
        {"WIN1251", "\xC8\xE2\xE0\xED \xB9\xA8", "Иван №Ё"},
        {"KOI8R", "\xE9\xD7\xC1\xCE \xB3", "Иван Ё"},
        {"DOS866", "\x88\xA2\xA0\xAD \xF0", "Иван Ё"},
        {"WIN1250", "\xA3\xF3\x64\xBF", "Łódż"},
        {"ISO8859_1", "M\xFCller", "Müller"},
        {"WIN1252", "\x80uro", "€uro"},
        {"SJIS_0208", "\x93\xFA\x96\x7B", "日本"},
        {"GB18030", "\xD6\xD0\xCE\xC4", "中文", false},  // all of Unicode
    };
    for (const TConvertCase& c : cases) {
        SCOPED_TRACE(c.charSet);
        const auto converter = TTextConverter::ForCharSet(*FindCharSet(c.charSet));
        ASSERT_NE(converter, nullptr);
        EXPECT_TRUE(converter->Converts());
        std::string text;
        converter->Decode(c.bytes, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(converter->EncodeOrRaise(c.text, "The value of NAME"), c.bytes);
        if (!c.lacksEmoji)
            continue;
        try {
            converter->EncodeOrRaise("ok 😀", "The value of NAME");
            ADD_FAILURE() << "encoded";
        } catch (const EFIBClientError& e) {
            EXPECT_EQ(e.Message, std::string("The value of NAME cannot be stored in character set ") +
                                     c.charSet + ": it holds \"😀\", which that character set lacks.");
        }
    }
}

// A byte the set gives no character reads as U+FFFD; the rest reads on.
TEST(TextConverter, BytesTheSetLacksReadAsReplacementCharacters) {
    const auto win1251 = TTextConverter::ForCharSet(*FindCharSet("WIN1251"));
    const auto sjis = TTextConverter::ForCharSet(*FindCharSet("SJIS_0208"));
    std::string text;
    win1251->Decode("a\x98z", text);
    EXPECT_EQ(text, "a\xEF\xBF\xBDz");
    text.clear();
    sjis->Decode("a\xFF\x93\xFA", text);
    EXPECT_EQ(text, "a\xEF\xBF\xBD日");
}

// NONE holds what lc_ctype says; a set no converter here knows is refused, by name, at connect
// and where a column holds it.
TEST(TextConverters, NoneFollowsTheConnectionAndUnknownSetsAreRefusedByName) {
    TTextConverters converters;
    EXPECT_EQ(converters.For(csNone, "Column N").Kind(), TTextConverter::TKind::Utf8);
    EXPECT_EQ(converters.For(csOctets, "Column N").Kind(), TTextConverter::TKind::Bytes);
    converters.SetConnectionCharSet("KOI8R");
    EXPECT_EQ(converters.For(csNone, "Column N").Name(), "KOI8R");
    EXPECT_EQ(&converters.For(63, "Column N"), &converters.For(csNone, "Column M"));
    converters.SetConnectionCharSet("UTF8");
    EXPECT_EQ(converters.For(csNone, "Column N").Kind(), TTextConverter::TKind::Utf8);
    const auto refusal = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const EFIBClientError& e) {
            return e.Message;
        }
        return std::string("converted");
    };
    EXPECT_NE(
        refusal([&] { converters.SetConnectionCharSet("cyrl"); }).find("lc_ctype=cyrl: character set CYRL"),
        std::string::npos);
    EXPECT_NE(refusal([&] { converters.For(19, "Column CODE"); }).find("Column CODE: character set NEXT"),
              std::string::npos);
}

}  // namespace
