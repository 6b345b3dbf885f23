#pragma once
// Layout: what the grid keeps between scrolls: dataset moves waiting for a paint, the vertical scroll
// bar as last set, the thumb being dragged, the data position kept over a reopen and whether the
// first scrolling column is at home. The grid owns one and reaches it from its scrolling, row and
// painting files only.
#include <string>

#include "data_grid/grid_parts.h"

struct TGridScrollStateEh {
    // Rows were scrolled and not painted since.
    bool ScrollWaitsForPaint = false;
    // A dataset move was drawn and not painted since.
    bool MovedSincePaint = false;
    // Later moves wait for the message loop (WM_DATA_MOVES_EH).
    bool MovesWaiting = false;
    // A thumb dragged with the sum list's record numbers moved the dataset already; its final
    // position message is then ignored.
    bool ThumbTrackGuard = false;
    TScrollBarVisibleModeEh LastVertMode = sbAutoShowEh;
    // The record in the middle of the link's buffer and its offset from the active record.
    std::string SavedDataPosition;
    int SavedDataOffset = 0;
    bool LeftColumnHome = true;
};
