#pragma once
// Where a line too wide for its room is cut so that it ends in "...", shared by DrawText and the label.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kEllipsisText = "...";

// The bytes of the longest head of text, cut between characters and shorter than the whole, that
// fits in width with "..." after it; 0 when none does. Measure gives a text's width, and a longer
// head is never narrower, so the cut is found by doubling the head until it no longer fits, then
// halving between the last two: a few measures, each of a head about as long as the cut, however
// long the text.
template <typename Measure>
std::size_t EllipsisCut(std::string_view text, int width, Measure measure) {
    std::vector<std::size_t> starts;  // where each character starts
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.empty())
        return 0;
    std::string probe;
    auto fits = [&](std::size_t bytes) {
        probe.assign(text.substr(0, bytes)).append(kEllipsisText);
        return measure(std::string_view(probe)) <= width;
    };
    const std::size_t last = starts.size() - 1;
    std::size_t low = 0;  // a head of starts[low] bytes fits: the empty head, when nothing else does
    std::size_t high = 1;
    while (high <= last && fits(starts[high])) {
        low = high;
        high *= 2;
    }
    high = std::min(high, last + 1) - 1;  // the longest head that may still fit
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(starts[middle]))
            low = middle;
        else
            high = middle - 1;
    }
    return starts[low];
}
