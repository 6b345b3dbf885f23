#pragma once
// Literals every scanner of SQL text must pass over whole: quoted strings and names, Firebird's
// alternative string literals (q'{...}', q'!...!'), and numbers with a signed exponent (1e-3),
// whose sign is no operator. Indexes here are 0-based.
#include <cstddef>
#include <string>
#include <string_view>

// A q'<c>...<c>' literal starts at i: a "q" or "Q" that does not continue a word, an apostrophe and
// the delimiter. The literal closes at the delimiter's partner ("}" for "{", ")" for "(", "]" for
// "[", ">" for "<", the same character otherwise) followed by an apostrophe.
bool AlternativeQuoteAt(std::string_view text, std::size_t i);

// The index behind the literal that starts at i: a string or name between apostrophes or double
// quotes (a doubled quote reads as two adjacent literals, which is the same span), or an
// alternative string literal. npos when it is not closed; i itself when none starts there.
std::size_t QuotedLiteralEnd(std::string_view text, std::size_t i);

// The "+" or "-" at i is the sign of a number's exponent: it follows the "e" or "E" of a number
// (digits with at most one ".", not part of a name) and a digit follows it.
bool ExponentSignAt(std::string_view text, std::size_t i);

// base, or base followed by as many "_" as make a name the text holds nowhere (letter case aside).
std::string FreshSqlName(std::string_view text, std::string_view base);
