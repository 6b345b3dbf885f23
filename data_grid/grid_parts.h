#pragma once
// The small types the grid and its parts (columns, column defaults, scroll bars, selection) share,
// and what a dataset offers when it can show its records as a memory table.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/alignment.h"
#include "platform/rtl/collection.h"
#include "platform/ui/colors.h"
#include "platform/ui/grid_types.h"
#include "platform/ui/label.h"
#include "platform/ui/types.h"

class TComponent;
class TField;
class TPopupMenu;

enum TSortMarkerEh { smNoneEh, smDownEh, smUpEh };
enum TTextOrientationEh { tohHorizontal, tohVertical };
// Input-method modes of a window; this host has no input-method system, so they are only kept.
enum TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};

// What a dataset offers when it can show its records as a memory table (tree, grouped rows).
class IMemTableEh {
  public:
    virtual ~IMemTableEh() = default;
};

enum TScrollBarKindEh { sbHorizontalEh, sbVerticalEh };

enum TScrollBarVisibleModeEh { sbAlwaysShowEh, sbNeverShowEh, sbAutoShowEh };

// Bit 0 unused, as the stored sets have it.
enum TGridSelectionKindEh { gskNoneEh, gskRowsEh, gskRectangleEh, gskColumnsEh, gskAllEh };

// No cells: what a selection of nothing covers.
inline constexpr TGridRect EmptyGridRectEh{-1, -1, -1, -1};
