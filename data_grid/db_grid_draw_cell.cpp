// DrawCell: every cell by its kind. The indicator column shows the row state glyphs; the title,
// filter, data, filler and footer cells are drawn by their own parts. Framed cells are drawn inside
// their 3-D frame, which is painted last.
#include "data_grid/db_grid_draw_cell.h"
#include "data_grid/active_record_keeper.h"
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_cell_type.h"
#include "data_grid/grid_style.h"
#include "data_grid/grid_unit.h"
#include "platform/db/dataset.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image_list.h"
#include "platform/ui/themes.h"

namespace {

// The glyph of the current row's indicator: -1 for none.
int IndicatorGlyph(const TDataSet* DataSet, bool Selected, bool Searching) {
    // A null dataset gives no glyph. In browse state, a selected row's glyph takes precedence over
    // the search glyph.
    if (DataSet == nullptr)
        return -1;
    switch (DataSet->State()) {
        case dsEdit:
            return 1;
        case dsInsert:
            return 2;
        case dsBrowse:
            return Selected ? 5 : Searching ? 6 : 0;
        default:
            return 0;
    }
}

}  // namespace

// Drawn is used only when ThemedArea is null; otherwise the themed face, drawn pressed or normal,
// is painted over ThemedArea.
void PaintFixedBackground(TCanvas& Canvas, const TRect& Drawn, const TRect* ThemedArea, bool Pressed) {
    if (ThemedArea == nullptr) {
        Canvas.FillRect(Drawn);
        return;
    }
    // The face covers the frame's ring too: themed cells get no 3-D frame of their own. Its rounded
    // corners show the cell's colour, not what the last paint left there.
    Canvas.FillRect(*ThemedArea);
    const TThemedElementDetails face{teButton, BP_PUSHBUTTON, Pressed ? TS_PRESSED : TS_NORMAL};
    ThemeServices().DrawElement(Canvas.Handle(), face, *ThemedArea);
}

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TDrawCellStepsEh {
    static void DrawIndicatorCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
};

// Themed fixed cells need themes enabled, a non-flat grid, gxoFixed3DEh, and both column and row
// lines. Any one missing falls back to the plain fill and the 3-D frame.
bool TCustomDBGridEh::TStepsEh::UseThemedFixedCells(const TCustomDBGridEh& Grid) {
    return ThemeServices().ThemesEnabled() && !Grid.d_->flat_ &&
           Grid.d_->extOptions_.Contains(gxoFixed3DEh) && Grid.d_->options_.Contains(gdoColLinesEh) &&
           Grid.d_->options_.Contains(gdoRowLinesEh);
}

void TCustomDBGridEh::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    if (ARect.IsEmpty())
        return;
    TCanvas* canvas = Canvas();
    // While the form is loading, each cell is only filled with the grid colour and nothing else is
    // drawn.
    if (ComponentState().Contains(csLoading)) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ARect);
        return;
    }
    TCellDrawEh cell;
    cell.ACol = ACol;
    cell.ARow = ARow;
    cell.State = AState;
    cell.Canvas = canvas;
    cell.Framed = CellHas3DFrame(ACol, ARow, AState);
    cell.Rect = ARect;
    cell.Full = ARect;
    cell.Themed = cell.Framed && AState.Contains(gdFixed) && TStepsEh::UseThemedFixedCells(*this);
    // The frame takes one pixel on each side, so a cell of (0,0,80,20) is drawn inside
    // (1,1,79,19).
    if (cell.Framed)
        cell.Rect = {ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1};
    // Framed cells get a margin of 1 and others 2. In a flat grid the vertical margin is one less,
    // so a framed flat cell has a vertical margin of 0.
    cell.MarginX = cell.Framed ? 1 : 2;
    cell.MarginY = cell.MarginX - (d_->flat_ ? 1 : 0);
    // GetCellType also fills AreaCol and AreaRow, which select the column and the record below.
    cell.CellType = GetCellType(ACol, ARow, cell.AreaCol, cell.AreaRow);
    const std::uint16_t vert = CellVertArea(cell.CellType);
    if (CellHorzArea(cell.CellType) == gctIndicatorEh) {
        TDrawCellStepsEh::DrawIndicatorCell(*this, cell);
    } else {
        cell.Column = ColumnAt(cell.AreaCol);
        // A cell with no column is left undrawn, frame included.
        if (cell.Column == nullptr)
            return;
        // Fixed cells above the first data row take the title's font and colour; all other cells
        // take the column's.
        const bool titleCell = AState.Contains(gdFixed) && ARow < TopDataOffset();
        canvas->Font()->Assign(titleCell ? *cell.Column->Title()->Font() : *cell.Column->Font());
        canvas->Brush()->SetColor(titleCell ? cell.Column->Title()->Color() : cell.Column->Color());
        if (vert == gctTitleRowEh) {
            if (d_->useMultiTitle_)
                TStepsEh::DrawMultiTitleCell(*this, cell);
            else
                TStepsEh::DrawTitleCell(*this, cell);
        } else if (vert == gctSubTitleRowEh || ARow < TopDataOffset()) {
            if (cell.Themed) {
                const TRect face = MirroredRect(cell.Full);
                PaintFixedBackground(*canvas, MirroredRect(cell.Rect), &face, false);
            }
            // No bookmark is passed, and this row lies outside the data area, so only a column or
            // whole-grid selection can highlight it.
            bool highlighted = IsCellInSelection(ACol, ARow, std::string(), cell.AreaCol);
            DrawFixedCell(ACol, ARow, highlighted, AState, cell.Rect, cell.CellType);
            cell.Highlighted = highlighted;
        } else {
            TStepsEh::DrawDataAreaCell(*this, cell);
        }
    }
    // Around the cell's own part: a leaf of the title tree leaves the room above it to its groups.
    if (cell.Framed && !TStepsEh::UseThemedFixedCells(*this)) {
        Paint3DFrame(canvas, cell.Full, true, true, cell.Highlighted, cell.Pressed);
    }
}

// Draws an indicator cell: a row-state glyph on the active row, and a highlight on selected rows.
void TCustomDBGridEh::TDrawCellStepsEh::DrawIndicatorCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    const std::uint16_t vert = CellVertArea(Cell.CellType);
    // The filler row under footers takes the grid colour unless gxoFrozen3DEh is set; all other
    // indicator cells take the fixed colour.
    TColor background = Grid.d_->footerRowCount_ > 0 && !Grid.d_->extOptions_.Contains(gxoFrozen3DEh) &&
                                vert == gctFillerRowEh
                            ? Grid.Color()
                            : Grid.FixedColor();
    canvas.Font()->Assign(*Grid.Font());
    bool selected = false;
    bool activeRow = false;
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    if (Grid.dataLink_->Active()) {
        // Only data rows within the link's buffered records have a record to read.
        const bool linkRow = vert == gctDataRowEh && Cell.AreaRow < Grid.dataLink_->RecordCount();
        const bool dataRow = linkRow || (Grid.d_->footerRowCount_ == 0 && Cell.ARow >= Grid.TopDataOffset());
        if (linkRow) {
            ActiveRecordKeeper keeper(*Grid.dataLink_);
            // activeRow is read before the switch, so it names the row that was active, not the
            // one being drawn.
            activeRow = Cell.AreaRow == Grid.dataLink_->ActiveRecord();
            // Making this row's record active lets GetBookmark name it in the selection test.
            Grid.dataLink_->SetActiveRecord(Cell.AreaRow);
            if (Grid.d_->options_.Contains(gdoMultiSelectEh))
                selected = Grid.IsCellInSelection(Cell.ACol, Cell.ARow, dataSet->GetBookmark(), -1);
        } else if (!dataRow) {
            // Title and footer indicator cells are highlighted only when the whole grid is
            // selected.
            selected = Grid.selection_ != nullptr && Grid.selection_->Kind() == gskAllEh;
        }
        if (selected)
            Grid.GetHighlightColors(Cell.ACol, Cell.ARow, canvas.Font(), background, true, Cell.State,
                                    Cell.CellType);
    }
    Cell.Highlighted = selected;
    canvas.Brush()->SetColor(background);
    const TRect face = Grid.MirroredRect(Cell.Full);
    PaintFixedBackground(canvas, Grid.MirroredRect(Cell.Rect), Cell.Themed ? &face : nullptr, false);
    if (!activeRow)
        return;
    // The row that carries the glyph is remembered in indicatorActiveRow_.
    Grid.d_->indicatorActiveRow_ = Cell.ARow;
    // Only the current row shows a state glyph; other selected rows show their highlight alone.
    const int glyph = IndicatorGlyph(dataSet, selected, Grid.InplaceSearching());
    TDBGridEhUnit* unit = DBGridEhUnit();
    // A glyph outside the image list's range, or a missing unit, draws nothing.
    if (glyph < 0 || unit == nullptr || glyph >= unit->Indicators().Count())
        return;
    TImageList& images = unit->Indicators();
    // The glyph is right-aligned inside the margin and centred vertically. For example, with
    // Rect.Right 20, MarginX 1 and 16-pixel images, x is 3; with Top 0 and Bottom 18, y is 1.
    const int x = Cell.Rect.Right - Cell.MarginX - images.Width();
    const int y = (Cell.Rect.Top + Cell.Rect.Bottom - images.Height()) / 2;
    // The glyph's place goes through MirroredRect, as the background did.
    const TRect where = Grid.MirroredRect({x, y, x + images.Width(), y + images.Height()});
    images.Draw(&canvas, where.Left, where.Top, glyph);
}
