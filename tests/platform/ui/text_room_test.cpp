#include "platform/ui/text_room.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

struct TRoomCase {
    const char* name;
    std::string text;
    TTextRoom room;
    std::string shown;
};

TEST(ShowablePartTest, CutsWhatCannotShowAndKeepsWhatCan) {
    const TTextRoom oneLine{5, 1, false};
    const TTextRoom twoLines{5, 2, false};
    const TTextRoom wrapping{5, 2, true};
    const TRoomCase cases[] = {
        {"a line that fits", "abcde", oneLine, "abcde"},
        {"empty", "", oneLine, ""},
        {"a line one character over the width still fits", "abcdef", oneLine, "abcdef"},
        {"a longer line keeps one character more than the width", "abcdefghij", oneLine, "abcdef"},
        {"cut between characters, not bytes", Repeat("Ж", 10), oneLine, Repeat("Ж", 6)},
        {"a broken sequence counts a character per byte", "ab\xD0\xD0\xD0\xD0\xD0", oneLine,
         "ab\xD0\xD0\xD0\xD0"},
        {"lines that fit", "abcde\nfghij", twoLines, "abcde\nfghij"},
        {"each line is cut on its own", "abcdefghij\nkl", twoLines, "abcdef\nkl"},
        {"lines past the room's are dropped", "ab\ncd\nef", twoLines, "ab\ncd"},
        {"a wrapping text keeps what fills its lines", Repeat("a ", 20), wrapping, Repeat("a ", 6)},
        {"a wrapping text that fits", "ab cd\nef", wrapping, "ab cd\nef"},
        {"a word too long for a line keeps what a line shows", "abcdefghij klm", wrapping, "abcdef klm"},
        {"a wrapping text stops after its lines", "a\nb\nc", wrapping, "a\nb"},
    };
    for (const TRoomCase& c : cases) EXPECT_EQ(ShowablePart(c.text, c.room), c.shown) << c.name;
}

// A reply may carry tens of megabytes where a name belongs: the part kept is what the room holds,
// however long the line or the word, and a short line after it still shows.
TEST(ShowablePartTest, AHugeLineKeepsWhatTheRoomHoldsAndTheLinesAfterIt) {
    const std::string huge = Repeat("Ж", 20'000'000);
    EXPECT_EQ(ShowablePart(huge, {1000, 1, false}), Repeat("Ж", 1001));
    EXPECT_EQ(ShowablePart(huge + "\nok", {1000, 2, false}), Repeat("Ж", 1001) + "\nok");
    EXPECT_EQ(ShowablePart(huge, {1000, 3, true}), Repeat("Ж", 1001));
    // Words that wrap fill the room's lines: three of a thousand pixels, at most 3003 characters.
    EXPECT_EQ(ShowablePart(Repeat("Ж ", 10'000'000), {1000, 3, true}), Repeat("Ж ", 1501) + "Ж");
}

TEST(ShowablePartTest, MostCharactersIsTheRoomsLinesOfOneMoreThanItsWidth) {
    EXPECT_EQ((TTextRoom{962, 2, false}.MostCharacters()), 1926u);
    EXPECT_EQ((TTextRoom{0, 0, false}.MostCharacters()), 1u);
    EXPECT_EQ((TTextRoom{-5, 1, true}.MostCharacters()), 1u);
}

}  // namespace
