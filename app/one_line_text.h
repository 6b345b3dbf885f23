#pragma once
// A reply's text as one line of the result panel.
#include <string>
#include <string_view>

// text with each line break (CR, LF, CR LF, U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR)
// turned into one blank; everything else as it is.
std::string OneLineText(std::string_view text);
