/*
 * Tests the wildcard helpers. CompressWildcards collapses runs. WildcardMatch compares two masks
 * where either side may hold wildcards, while MatchPattern and MatchLikePattern match text against
 * a one-sided glob or LIKE pattern. A recursive matcher kept in the nested namespace is the
 * reference, and the iterative functions must agree with it on every pair of short texts over a
 * small alphabet. The last test feeds very long and heavily backtracking inputs and checks both
 * the answer and that each call returns within a time cap.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "firebird/wildcards.h"

namespace {
// The former recursive matchers, kept as the reference that the iterative ones must agree with.
namespace reference {
bool IsWild(char c) {
    return c == '*' || c == '?';
}

bool WildcardMatchCore(std::string_view a, std::string_view b);

// The star sits at the front of a. The rest of a is tried against each suffix of b that starts
// with the character after the star or with any wildcard, one recursion per candidate. The rest is
// never empty here, because a lone "*" has already returned true in WildcardMatchCore.
bool MatchStar(std::string_view a, std::string_view b) {
    const std::string_view rest = a.substr(1);
    const char next = rest.front();
    for (std::size_t i = 0; i < b.size(); ++i)
        if ((b[i] == '*' || b[i] == '?' || b[i] == next) && WildcardMatchCore(rest, b.substr(i)))
            return true;
    return false;
}

// Both sides may hold wildcards: a star on either side takes any run of the other side, and a '?'
// on either side takes any one character. For example, "ab*" against "a*" drops the matching 'a',
// and then "b*" against "*" returns true at once.
bool WildcardMatchCore(std::string_view a, std::string_view b) {
    while (true) {
        if (a == "*" || b == "*" || a == b)
            return true;
        if (a.empty() || b.empty())
            return false;
        // A mismatch ends the match only when neither front character is a wildcard.
        if (!IsWild(a[0]) && !IsWild(b[0]) && a[0] != b[0])
            return false;
        if (a[0] == '*')
            return MatchStar(a, b);
        if (b[0] == '*')
            return MatchStar(b, a);
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
}

// Only the pattern holds wildcards: run stands for any sequence and single for any one character.
// Passing the same character for both, as the LIKE comparison does, makes it act only as a run.
bool MatchPatternCore(std::string_view text, std::string_view pattern, char run, char single) {
    while (true) {
        if ((pattern.size() == 1 && pattern[0] == run) || pattern == text)
            return true;
        if (text.empty() || pattern.empty())
            return false;
        const char p = pattern[0];
        if (p != run && p != single && p != text[0])
            return false;
        // Only text positions whose character equals the next pattern character are tried. The
        // rest cannot be empty here, since a pattern that is just the run character returned true
        // above.
        if (p == run) {
            const std::string_view rest = pattern.substr(1);
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == rest[0] && MatchPatternCore(text.substr(i), rest, run, single))
                    return true;
            return false;
        }
        if (p == single) {
            text.remove_prefix(1);
            pattern.remove_prefix(1);
            continue;
        }
        // Compares the whole literal stretch up to the next wildcard in one step. A stretch that
        // reaches the pattern's end fails, because an equal text would already have returned true.
        // For example, "file" against "file.txt" gives n = 4, the pattern's size, so the result is
        // false.
        std::size_t n = 0;
        while (n < pattern.size() && pattern[n] != run && pattern[n] != single) ++n;
        if (n == pattern.size() || text.substr(0, n) != pattern.substr(0, n))
            return false;
        text.remove_prefix(n);
        pattern.remove_prefix(n);
    }
}

// Both sides are compressed before matching, so runs of stars reach the core as one.
bool WildcardMatch(std::string_view a, std::string_view b) {
    return WildcardMatchCore(CompressWildcards(a), CompressWildcards(b));
}

bool MatchPattern(std::string_view text, std::string_view pattern, char run, char single) {
    return MatchPatternCore(text, CompressWildcards(pattern, run, single), run, single);
}
}  // namespace reference

// Every text over the alphabet with at most maxLength characters, the empty one included.
std::vector<std::string> AllTexts(std::string_view alphabet, std::size_t maxLength) {
    // Builds the texts length by length. Each pass appends every alphabet character to the texts
    // of the previous length, which lie in [begin, end). For 4 characters and a maximum length of
    // 5 this gives 1 + 4 + 16 + 64 + 256 + 1024 = 1365 texts.
    std::vector<std::string> texts = {""};
    for (std::size_t begin = 0, length = 1; length <= maxLength; ++length) {
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        begin = end;
    }
    return texts;
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}
// "*?*" shrinks to "*" while "?*" keeps its '?', so a '?' goes only when it lies between stars.
// The last call passes '%' as both the run and the single character.
TEST(Wildcards, CompressKeepsOneStarPerRun) {
    const struct {
        const char* mask;
        const char* expected;
    } cases[] = {{"a**b", "a*b"}, {"*?*", "*"}, {"?*", "?*"}, {"*", "*"}, {"", ""}, {"a?b", "a?b"}};
    for (const auto& c : cases) EXPECT_EQ(CompressWildcards(c.mask), c.expected) << c.mask;
    EXPECT_EQ(CompressWildcards("a%%b", '%', '%'), "a%b");
}

// Several pairs appear in both orders to show the match is symmetric. "a*" against "xa" fails
// because the literal 'a' meets 'x' before any star is reached.
TEST(Wildcards, SymmetricMatch) {
    const struct {
        const char* a;
        const char* b;
        bool expected;
    } cases[] = {{"*", "", true},
                 {"", "*", true},
                 {"", "", true},
                 {"", "a", false},
                 {"abc", "abc", true},
                 {"abc", "abd", false},
                 {"a*c", "abbbc", true},
                 {"abbbc", "a*c", true},
                 {"a?c", "abc", true},
                 {"a?c", "ac", false},
                 {"a*", "xa", false},
                 {"*.txt", "readme.txt", true},
                 {"*.txt", "readme.doc", false},
                 {"a*c", "a?c", true},
                 {"ab*", "a*", true},
                 {"*b*", "abc", true},
                 {"a**?c", "axc", true}};
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

// Returns the index of the first matching mask, or -1 when none match. With the flag true, case
// counts: "a.doc" then misses "*.DOC" and falls through to "*" at index 2.
TEST(Wildcards, IndexOfWildcardWithCase) {
    TStringList masks;
    for (const char* m : {"*.DOC", "REP*", "*"}) masks.Add(m);
    EXPECT_EQ(IndexOfWildcard(masks, "report.txt", false), 1);
    EXPECT_EQ(IndexOfWildcard(masks, "a.doc", false), 0);
    EXPECT_EQ(IndexOfWildcard(masks, "a.doc", true), 2);
    masks.Delete(2);
    EXPECT_EQ(IndexOfWildcard(masks, "x", true), -1);
}

// MatchLikePattern takes '%' as any run and treats '_' as a plain character, so "A_C" matches only
// itself. MatchPattern gets its run and single characters from the two-character array.
TEST(Wildcards, OneSidedPatterns) {
    EXPECT_TRUE(MatchLikePattern("ABC", "A%"));
    EXPECT_FALSE(MatchLikePattern("ABC", "A_C"));
    EXPECT_TRUE(MatchLikePattern("A_C", "A_C"));
    EXPECT_TRUE(MatchLikePattern("ABCABD", "%AB%D"));
    EXPECT_FALSE(MatchLikePattern("ABC", "%D"));
    EXPECT_FALSE(MatchLikePattern("", "A"));
    EXPECT_TRUE(MatchLikePattern("", "%"));
    // Runs of "%" match as one, whether or not the pattern had any to merge.
    EXPECT_TRUE(MatchLikePattern("ABC", "A%%C"));
    EXPECT_FALSE(MatchLikePattern("ABD", "A%%%C"));
    EXPECT_TRUE(MatchLikePattern("", "%%"));
    const char wild[2] = {'*', '?'};
    EXPECT_TRUE(MatchPattern("file1.txt", "file?.*", wild));
    EXPECT_FALSE(MatchPattern("file12.txt", "file?.*", wild));
    EXPECT_FALSE(MatchPattern("file.txt", "file", wild));
    EXPECT_TRUE(MatchPattern("a*b", "a*b", wild));
}

// 1365 texts squared is about 1.86 million pairs. ASSERT stops at the first disagreement and
// prints that pair.
TEST(Wildcards, SymmetricMatchAgreesWithTheRecursiveOneOnEveryShortPair) {
    const std::vector<std::string> texts = AllTexts("ab*?", 5);
    for (const std::string& a : texts)
        for (const std::string& b : texts)
            ASSERT_EQ(WildcardMatch(a, b), reference::WildcardMatch(a, b)) << a << " ~ " << b;
}

TEST(Wildcards, OneSidedMatchAgreesWithTheRecursiveOneOnEveryShortPair) {
    const char wild[2] = {'*', '?'};
    const std::vector<std::string> globTexts = AllTexts("ab*?", 5);
    for (const std::string& text : globTexts)
        for (const std::string& pattern : globTexts)
            ASSERT_EQ(MatchPattern(text, pattern, wild), reference::MatchPattern(text, pattern, '*', '?'))
                << text << " ~ " << pattern;
    // The LIKE texts are checked against the reference with '%' as both wildcards, which leaves
    // '_' literal.
    const std::vector<std::string> likeTexts = AllTexts("ab%_", 5);
    for (const std::string& text : likeTexts)
        for (const std::string& pattern : likeTexts)
            ASSERT_EQ(MatchLikePattern(text, pattern), reference::MatchPattern(text, pattern, '%', '%'))
                << text << " ~ " << pattern;
}

// Inputs that overflowed the stack (a recursion per wildcard) or ran for ages (backtracking) now
// finish at once; the bound is only there to stop a hang.
TEST(Wildcards, HostilePatternsFinish) {
    // 200000 repetitions would mean 200000 nested calls for a matcher that recurses once per
    // wildcard.
    const std::string manyStars = Repeat("*a", 200000), manyPercents = Repeat("%a", 200000);
    const std::string longText = Repeat("a", 200000), sixtyA = Repeat("a", 60);
    // Eleven "%a" runs before a final 'b'. Against sixty 'a's and no 'b', a backtracking matcher
    // tries a huge number of ways to split the text.
    const std::string backtracking = "%a%a%a%a%a%a%a%a%a%a%a%b";
    const char wild[2] = {'*', '?'};
    const struct {
        const char* name;
        std::function<bool()> match;
        bool expected;
    } cases[] = {
        {"like, 200000 runs", [&] { return MatchLikePattern(longText, manyPercents); }, true},
        {"like, 200000 runs, one too many", [&] { return MatchLikePattern(longText, manyPercents + "%a"); },
         false},
        {"glob, 200000 runs", [&] { return MatchPattern(longText, manyStars + "?", wild); }, false},
        {"glob, 200000 runs and a star", [&] { return MatchPattern(longText, manyStars + "*", wild); }, true},
        {"like, backtracking", [&] { return MatchLikePattern(sixtyA, backtracking); }, false},
        {"like, backtracking to the end", [&] { return MatchLikePattern(sixtyA + "b", backtracking); }, true},
        {"symmetric, 200000 stars", [&] { return WildcardMatch(manyStars, Repeat("a", 50)); }, false},
        {"symmetric, 200000 stars against a star",
         [&] { return WildcardMatch(Repeat("a", 50) + "*", manyStars); }, true},
        {"symmetric, backtracking", [&] { return WildcardMatch("*a*a*a*a*a*a*a*a*a*a*a*b", sixtyA); }, false},
        {"symmetric, backtracking to the end",
         [&] { return WildcardMatch(sixtyA + "b", "*a*a*a*a*a*a*a*a*a*a*a*b"); }, true},
    };
    // Each case is timed with steady_clock, so changes to the wall clock cannot affect the
    // measurement. The glob case ending in "?" is false because it needs at least 200001
    // characters and the text has 200000.
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.match(), c.expected) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    }
}
}  // namespace
