#pragma once
// How much of a text a room can show. A character that shows is at least a pixel wide, so a line in
// a room W pixels wide shows at most W of them, and a room of L lines shows at most L lines. A text
// past that cannot show whole: it is cut to what can before anything measures it or lays it out,
// so a text of megabytes costs no more than one that fills the room. A text that fits is never cut.
#include <cstddef>
#include <string>
#include <string_view>

struct TTextRoom {
    int Width = 0;       // pixels
    int Lines = 1;       // lines the room has
    bool Wraps = false;  // lines break at the width, so a long line goes on below

    // Characters of the longest text that could show in the room.
    std::size_t MostCharacters() const;
};

// No screen is wider or taller than this: it bounds a room whose size follows its text where the
// monitors are not known.
inline constexpr int kLargestScreenSide = 8192;

// The part of text the room can show, cut between UTF-8 characters: at most room.Lines lines and
// room.MostCharacters() characters in all, and each line (where lines wrap, each word) at most one
// character more than the room's width in pixels, so that a cut line still overflows and still
// ends in an ellipsis where one is drawn. The text itself when it fits.
std::string ShowablePart(std::string_view text, const TTextRoom& room);
