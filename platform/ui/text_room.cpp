#include "platform/ui/text_room.h"

#include <algorithm>

#include "platform/ui/text_engine.h"

namespace {

// One character more than fits, so that a line cut here is still too wide for the room.
std::size_t CharactersPerLine(const TTextRoom& room) {
    return static_cast<std::size_t>(std::max(room.Width, 0)) + 1;
}

std::size_t LinesOf(const TTextRoom& room) {
    return static_cast<std::size_t>(std::max(room.Lines, 1));
}

}  // namespace

std::size_t TTextRoom::MostCharacters() const {
    return LinesOf(*this) * CharactersPerLine(*this);
}

std::string ShowablePart(std::string_view text, const TTextRoom& room) {
    const std::size_t perLine = CharactersPerLine(room);
    const std::size_t mostLines = LinesOf(room);
    const std::size_t most = room.MostCharacters();
    // What a piece runs to: a line, or where lines wrap, a word. A piece wider than the room stands
    // alone and is clipped, so beyond perLine characters nothing of it shows.
    const std::string_view pieceEnds = room.Wraps ? std::string_view(" \n") : std::string_view("\n");
    std::string shown;
    std::size_t kept = 0, lines = 1, inPiece = 0;
    for (std::size_t at = 0; at < text.size() && kept < most;) {
        if (text[at] == '\n' && ++lines > mostLines)
            break;
        if (pieceEnds.find(text[at]) != std::string_view::npos) {
            inPiece = 0;
        } else if (inPiece == perLine) {
            at = room.Wraps ? text.find_first_of(pieceEnds, at) : text.find('\n', at);
            if (at == std::string_view::npos)
                break;
            continue;
        } else {
            ++inPiece;
        }
        const std::size_t length = platform::ui::Utf8CharLength(text, at);
        shown.append(text.substr(at, length));
        ++kept;
        at += length;
    }
    return shown;
}
