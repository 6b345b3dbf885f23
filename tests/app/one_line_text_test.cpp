// Line breaks of a reply's text shown as blanks: one blank for each break, CR LF counting as one.
#include <gtest/gtest.h>

#include <string>

#include "app/one_line_text.h"

namespace {

TEST(OneLineText, EachLineBreakBecomesOneBlank) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Терапевт", "Терапевт"},
        {"Терапевт\nвторая строка", "Терапевт вторая строка"},
        {"Терапевт\r\nвторая", "Терапевт вторая"},
        {"Терапевт\rвторая", "Терапевт вторая"},
        {"Терапевт\u2028вторая", "Терапевт вторая"},
        {"Терапевт\u2029вторая", "Терапевт вторая"},
        {"a\n\n\nb", "a   b"},
        {"a\r\r\nb", "a  b"},                    // a lone CR, then CR LF
        {"a\n\rb", "a  b"},                      // LF CR is two breaks
        {"\r\n", " "},                           // a break alone
        {"a\r", "a "},                           // a CR at the end, as a text cut after it leaves it
        {"\n214\n", " 214 "},                    // at both ends
        {"a\u2027b\u202Ac", "a\u2027b\u202Ac"},  // the neighbours of the separators stay
        {"\xE2\x80", "\xE2\x80"},                // a cut separator's head stays as it is
        {"Ж\u2028\n", "Ж  "},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(OneLineText(text), shown) << "text: " << text;
}

}  // namespace
