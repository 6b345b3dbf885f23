#include "platform/ui/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each character, whatever its bytes, is 10 wide; counts how often it is asked.
struct TCountingMeasure {
    int* calls;
    int operator()(std::string_view text) const {
        ++*calls;
        int characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        return characters * 10;
    }
};

struct TCutCase {
    const char* name;
    std::string text;
    int width;
    std::string kept;
};

TEST(EllipsisCutTest, KeepsTheLongestHeadThatFitsWithItsEllipsis) {
    const TCutCase cases[] = {
        {"room for two and the dots", "abcdef", 50, "ab"},
        {"room for the dots only", "abcdef", 30, ""},
        {"not even the dots fit", "abcdef", 10, ""},
        {"cut between characters, not bytes", "Кон\xD1\x81\xD1\x82", 60, "Кон"},
        {"a text one wider than its room loses two", "abcdef", 55, "ab"},
        {"a single character", "Ж", 5, ""},
        {"empty", "", 0, ""},
    };
    for (const TCutCase& c : cases) {
        int calls = 0;
        const std::size_t keep = EllipsisCut(c.text, c.width, TCountingMeasure{&calls});
        EXPECT_EQ(c.text.substr(0, keep), c.kept) << c.name;
    }
}

// A value a server sends can be very long; cutting it to fit must not measure once per character.
TEST(EllipsisCutTest, AVeryLongLineTakesAFewMeasures) {
    const std::string text(1'000'000, 'x');
    int calls = 0;
    const std::size_t keep = EllipsisCut(text, 200, TCountingMeasure{&calls});
    EXPECT_EQ(keep, 17u);
    EXPECT_LE(calls, 21);
}

}  // namespace
