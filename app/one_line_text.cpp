/*
 * Flattens text to one line by copying it byte by byte and writing a single blank for each line
 * break, where CR LF counts as one break and each three-byte separator is skipped whole.
 */
#include "app/one_line_text.h"

namespace {

// U+2028 and U+2029 in UTF-8: E2 80 A8 and E2 80 A9.
bool IsUnicodeSeparatorAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '\xE2' && text[at + 1] == '\x80' &&
           (text[at + 2] == '\xA8' || text[at + 2] == '\xA9');
}

}  // namespace

std::string OneLineText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            line += ' ';
            // CR LF gives one blank, not two: the LF is stepped over together with its CR.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            line += ' ';
        } else if (IsUnicodeSeparatorAt(text, i)) {
            line += ' ';
            i += 2;
        } else {
            line += c;
        }
    }
    return line;
}
