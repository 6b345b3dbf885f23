// The colours of highlighted and selected cells, and which cells a selection holds. A grid with a
// style lets the style answer; without one the classic system colours apply.
#include <algorithm>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_cell_type.h"
#include "data_grid/grid_selection.h"
#include "data_grid/grid_style.h"
#include "platform/db/dataset.h"
#include "platform/ui/font.h"

namespace {
// The background and text of a highlighted indicator, title or filter cell.
constexpr TColor FixedHighlightBackground = 0x00404040;

// Marks the fixed areas that get the fixed highlight. That is the indicator column in any row
// except the filler row, and any column in a title or sub-title row. A data cell always gives
// false.
bool FixedAreaHighlight(std::uint16_t CellType) {
    const std::uint16_t vert = CellVertArea(CellType);
    if (CellHorzArea(CellType) == gctIndicatorEh)
        return vert != gctFillerRowEh;
    return vert == gctTitleRowEh || vert == gctSubTitleRowEh;
}
}  // namespace

// Each RGB channel is raised by channel/Divisor and clamped at 255. With Divisor 4, a channel of
// 100 becomes 125 and a channel of 240 becomes 300, clamped to 255. A Divisor of 0 returns the
// colour unchanged, only converted to RGB.
TColor TCustomDBGridEh::LightenColor(TColor Color, int Divisor) {
    const TColor rgb = ColorToRGB(Color);
    auto lighten = [Divisor](int c) { return std::min(255, c + (Divisor != 0 ? c / Divisor : 0)); };
    return RGB(lighten(GetRValue(rgb)), lighten(GetGValue(rgb)), lighten(GetBValue(rgb)));
}

// With a style set, the style decides, given the data column and the data row counted from the top
// data offset. Without one, a false result tells the caller to keep its own colours.
bool TCustomDBGridEh::GetHighlightColors(int ACol, int ARow, TFont* AFont, TColor& Background,
                                         bool Highlighted, TGridDrawState State, std::uint16_t CellType) {
    if (d_->style_ != nullptr)
        return d_->style_->GetHighlightColors(this, ACol, ARow, GridColToDataCol(ACol),
                                              ARow - TopDataOffset(), State, Highlighted, CellType,
                                              Background, AFont);
    if (!Highlighted)
        return false;
    if (FixedAreaHighlight(CellType)) {
        Background = FixedHighlightBackground;
        AFont->SetColor(clWhite);
    } else if (HasFocusWithin()) {
        Background = clHighlight;
        AFont->SetColor(clHighlightText);
    } else {
        Background = clBtnFace;
    }
    return true;
}

bool TCustomDBGridEh::GetDataCellColors(int ACol, int ARow, int DataCol, int DataRow, TFont* AFont,
                                        TColor& Background, TGridDrawState& State) {
    if (d_->style_ != nullptr)
        return d_->style_->GetDataCellColors(this, ACol, ARow, DataCol, DataRow, State, Background, AFont);
    TDataSet* dataSet = dataLink_->DataSet();
    // The selection is tested against the dataset's current bookmark, so the caller must have made
    // the drawn row's record current.
    const bool selected = dataLink_->Active() && dataSet != nullptr && selection_ != nullptr &&
                          selection_->CellIsSelected(DataCol, dataSet->GetBookmark());
    const bool rowSelect = d_->options_.Contains(gdoRowSelectEh);
    const bool alwaysShow = d_->options_.Contains(gdoAlwaysShowSelectionEh);
    const bool onCurrentRow = ARow == Row();
    bool focusHighlight = false;
    bool highlighted = selected;
    if (!selected) {
        focusHighlight = Focused() && d_->extOptions_.Contains(gxoHighlightFocusEh);
        // Row highlight with no selection: the current row's other cells are marked selected, and
        // the cell under the cursor keeps its own look.
        if (d_->extOptions_.Contains(gxoRowHighlightEh) && onCurrentRow && selection_ != nullptr &&
            selection_->Kind() == gskNoneEh && ACol != Col()) {
            focusHighlight = true;
            State.Include(gdSelected);
        }
        // For example, on the current row with gdoRowSelectEh set, an unfocused grid without
        // gdoAlwaysShowSelectionEh has focusHighlight false, so the cell is not highlighted.
        highlighted =
            (State.Contains(gdSelected) || (onCurrentRow && rowSelect)) && (alwaysShow || focusHighlight);
        // While the layout is rebuilt only a row selection shows.
        if (d_->layoutLock_ > 0 && !rowSelect)
            highlighted = false;
    }
    if (!highlighted)
        return false;
    if (HasFocusWithin()) {
        Background = clHighlight;
        AFont->SetColor(clHighlightText);
    } else if (onCurrentRow && (ACol == Col() || rowSelect) && (focusHighlight || alwaysShow)) {
        Background = clBtnShadow;
        AFont->SetColor(clHighlightText);
    } else {
        Background = clBtnFace;
    }
    return true;
}

// Decides whether a cell is in the selection. gskAllEh covers every cell, fixed cells included.
// The indicator column shows row selections in data rows only. Rows outside the data area show
// column selections. Data cells ask the selection itself.
bool TCustomDBGridEh::IsCellInSelection(int ACol, int ARow, const std::string& Bookmark, int DataCol) {
    if (selection_ == nullptr)
        return false;
    const TGridSelectionKindEh kind = selection_->Kind();
    if (kind == gskAllEh)
        return true;
    const TGridRect area = DataCellArea();
    const bool dataRow = ARow >= area.Top && ARow <= area.Bottom;
    if (ACol < IndicatorOffset()) {
        return dataRow && kind == gskRowsEh && selectedRows_ != nullptr && selectedRows_->Contains(Bookmark);
    }
    if (!dataRow) {
        TDBGridEhSelection* selection = selection_.get();
        return kind == gskColumnsEh && selection != nullptr && columns_ != nullptr && DataCol >= 0 &&
               DataCol < columns_->Count() && selection->Columns().Contains(columns_->ColumnAt(DataCol));
    }
    return selection_->CellIsSelected(DataCol, Bookmark);
}
