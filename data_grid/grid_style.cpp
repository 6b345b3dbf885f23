/*
 * Implements the style grids share: a default instance made on demand and held in a function-local
 * slot, and a list of grids that are repainted whenever a drawing property changes. A hidden
 * window rereads the screen's colour depth on WM_SYSCOLORCHANGE, and the colour methods decide how
 * selected and highlighted cells are filled. Grids join the list with AddChangeNotification. A
 * style being destroyed clears the default slot if it was the default, then calls
 * SetStyle(nullptr) on its last grid until the list is empty, so each grid's SetStyle must remove
 * it from this list.
 */
#include "data_grid/grid_style.h"

#include <algorithm>
#include <cmath>

#include "data_grid/grid_data_link.h"
#include "data_grid/grid_selection.h"
#include "data_grid/grid_style_host.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/font.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window_system.h"

namespace {

// Indicator and title cells of the default colouring get this dark highlight.
constexpr TColor DarkHighlight = RGB(64, 64, 64);

// A default still alive at static destruction is freed by this destructor.
struct DefaultStyleSlot {
    TDBGridEhStyle* style = nullptr;
    bool made = false;  // once made, a freed default stays gone until made again
    ~DefaultStyleSlot() { Free(style); }
};

DefaultStyleSlot& Slot() {
    static DefaultStyleSlot slot;
    return slot;
}

}  // namespace

// A style is made only on the first call. After FreeDefaultGridStyle, made stays true, so this
// returns nullptr until MakeDefaultGridStyle runs again.
TDBGridEhStyle* DefaultGridStyle() {
    if (!Slot().made)
        MakeDefaultGridStyle();
    return Slot().style;
}

// A second call while a default exists only marks it made and keeps the existing style.
void MakeDefaultGridStyle() {
    Slot().made = true;
    if (Slot().style == nullptr)
        Slot().style = MakeComponent<TDBGridEhStyle>().release();
}

// The style's destructor also clears the slot when it is the default.
void FreeDefaultGridStyle() {
    Free(Slot().style);
}

// The window's messages go through the virtual StyleWindowProc, so a derived style can handle
// them.
TDBGridEhStyle::TDBGridEhStyle() {
    window_ = AllocateHWnd([this](TMessage& message) { StyleWindowProc(message); });
}

void TDBGridEhStyle::AfterConstruction() {
    TPersistent::AfterConstruction();
    SystemColorsChanged();
}

TDBGridEhStyle::~TDBGridEhStyle() {
    DeallocateHWnd(window_);
    if (Slot().style == this)
        Slot().style = nullptr;
    // Each grid goes back to the default, or colours its cells itself when this was the default.
    while (!grids_.empty()) grids_.back()->SetStyle(nullptr);
}

// Duplicates are ignored, so each grid is repainted once per change.
void TDBGridEhStyle::AddChangeNotification(IGridStyleHostEh* Grid) {
    if (!GridInChangeNotification(Grid))
        grids_.push_back(Grid);
}

void TDBGridEhStyle::RemoveChangeNotification(IGridStyleHostEh* Grid) {
    std::erase(grids_, Grid);
}

bool TDBGridEhStyle::GridInChangeNotification(const IGridStyleHostEh* Grid) const {
    return std::find(grids_.begin(), grids_.end(), Grid) != grids_.end();
}

void TDBGridEhStyle::SetLightenSelection(bool Value) {
    if (Value == lightenSelection_)
        return;
    lightenSelection_ = Value;
    RepaintGrids();
}

void TDBGridEhStyle::SetDrawFocusFrame(bool Value) {
    if (Value == drawFocusFrame_)
        return;
    drawFocusFrame_ = Value;
    RepaintGrids();
}

void TDBGridEhStyle::RepaintGrids() const {
    for (IGridStyleHostEh* grid : grids_) grid->InvalidateWholeGrid();
}

// An exception from SystemColorsChanged is passed to the application's handler instead of leaving
// the window procedure.
void TDBGridEhStyle::StyleWindowProc(TMessage& Message) {
    if (Message.Msg != WM_SYSCOLORCHANGE) {
        Message.Result = 0;  // what a bare utility window answers
        return;
    }
    try {
        SystemColorsChanged();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TDBGridEhStyle::SystemColorsChanged() {
    screenColorCount_ = platform::ui::CurrentWindowSystem().ScreenNumColors();
}

// Per channel, the value is halfway to the glass colour and then 60% of the way towards 225.
// Ungray then moves it away from 122 by a quarter of the gap. Example: channel 255 through glass 0
// gives 127.5, then 186, then 202 with Ungray. Channel and glass both 255 give 265.75 with Ungray,
// which the clamp brings to 255.
TColor TDBGridEhStyle::LightenColor(TColor Color, TColor Glass, bool Ungray) {
    const TColor colour = ColorToRGB(Color);
    const TColor glass = ColorToRGB(Glass);
    auto lighten = [Ungray](int c, int g) {
        double v = c + (g - c) * 0.5;
        v += (225 - v) * 0.6;
        if (Ungray)
            v -= (122 - v) * 0.25;
        // nearbyint rounds halves to even in the default rounding mode.
        return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
    };
    return RGB(lighten(GetRValue(colour), GetRValue(glass)), lighten(GetGValue(colour), GetGValue(glass)),
               lighten(GetBValue(colour), GetBValue(glass)));
}

// With row highlighting on, a cell on the current row outside the current column counts as
// selected and focus-highlighted, but only while no selection exists. A cell shows highlighted
// when it is selected or on the current row of a row-select grid. It also needs the selection to
// be always shown or the focus to ask for it.
bool TDBGridEhStyle::HighlightsCell(IGridStyleHostEh& Grid, int ACol, int ARow, TGridDrawState& State,
                                    bool& FocusHighlight) const {
    const TDBGridEhOptions options = Grid.GridOptions();
    const TDBGridEhExtOptions extOptions = Grid.GridExtOptions();
    const bool onCurrentRow = ARow == Grid.CurrentGridRow();
    FocusHighlight = Grid.GridFocused() && extOptions.Contains(gxoHighlightFocusEh);
    if (extOptions.Contains(gxoRowHighlightEh) && onCurrentRow && Grid.Selection() != nullptr &&
        Grid.Selection()->Kind() == gskNoneEh && ACol != Grid.CurrentGridCol()) {
        FocusHighlight = true;
        State.Include(gdSelected);
    }
    const bool rowSelect = options.Contains(gdoRowSelectEh);
    const bool highlighted = (State.Contains(gdSelected) || (onCurrentRow && rowSelect)) &&
                             (options.Contains(gdoAlwaysShowSelectionEh) || FocusHighlight);
    // While a layout update runs only a row selection shows.
    return highlighted && (Grid.LayoutLockCount() == 0 || rowSelect);
}

// The bookmark tested is the dataset's current record, so the record being drawn must be current
// when this is called. Without the focus in the grid, the current cell gets button shadow and
// other cells a lightened shade, or button face on screens of 256 colours or fewer. With the
// focus, cells other than the current one are lightened with the highlight colour when
// lightenSelection_ is set; otherwise they get the plain highlight.
bool TDBGridEhStyle::GetDataCellColors(IGridStyleHostEh* Grid, int ACol, int ARow, int DataCol,
                                       int /*DataRow*/, TGridDrawState& State, TColor& Background,
                                       TFont* AFont) {
    TDataSet* dataSet = Grid->DataLink()->DataSet();
    const bool selected = Grid->DataLink()->Active() && dataSet != nullptr && Grid->Selection() != nullptr &&
                          Grid->Selection()->CellIsSelected(DataCol, dataSet->GetBookmark());
    bool focusHighlight = false;
    if (!selected && !HighlightsCell(*Grid, ACol, ARow, State, focusHighlight))
        return false;
    const TDBGridEhOptions options = Grid->GridOptions();
    const bool currentCell = ARow == Grid->CurrentGridRow() &&
                             (ACol == Grid->CurrentGridCol() || options.Contains(gdoRowSelectEh));
    if (!Grid->HasFocusWithin()) {
        if (currentCell && (focusHighlight || options.Contains(gdoAlwaysShowSelectionEh))) {
            Background = clBtnShadow;
            AFont->SetColor(clHighlightText);
        } else {
            Background = ManyColors() ? LightenColor(Background, clBtnShadow, false) : clBtnFace;
        }
    } else if (lightenSelection_ && ManyColors() && !currentCell) {
        Background = LightenColor(Background, clHighlight, true);
    } else {
        Background = clHighlight;
        AFont->SetColor(clHighlightText);
    }
    return true;
}

bool TDBGridEhStyle::GetHighlightColors(IGridStyleHostEh* Grid, int /*ACol*/, int /*ARow*/, int /*DataCol*/,
                                        int /*DataRow*/, TGridDrawState /*State*/, bool Highlighted,
                                        std::uint16_t CellType, TColor& Background, TFont* AFont) {
    if (!Highlighted)
        return false;
    // Examples: 0x0001 is a data column's title (across 1, down 0) and 0x0200 an indicator cell
    // beside data (across 0, down 2); both get the dark highlight. 0x0300, the indicator's filler
    // cell, falls through to the focus colours.
    const int across = CellType & 0xFF;
    const int down = CellType >> 8;
    if ((across == 0 && down != 3) || (across == 1 && down < 2)) {
        Background = DarkHighlight;
        AFont->SetColor(clWhite);
    } else if (Grid->HasFocusWithin()) {
        if (lightenSelection_ && ManyColors()) {
            Background = LightenColor(Background, clHighlight, true);
        } else {
            Background = clHighlight;
            AFont->SetColor(clHighlightText);
        }
    } else {
        Background = ManyColors() ? LightenColor(Background, clBtnShadow, false) : clBtnFace;
    }
    return true;
}
