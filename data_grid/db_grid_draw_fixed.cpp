// Fixed cells above the data (the filter row and others) and the footer cells below it.
#include "data_controls/edit_button_metrics.h"
#include "data_grid/column.h"
#include "data_grid/column_filter.h"
#include "data_grid/column_footer.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid_draw_cell.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_cell_type.h"
#include "data_grid/grid_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pen.h"
#include "platform/ui/system_metrics.h"

namespace {
// The filter row writes its conditions in blue on the fixed colour made lighter.
constexpr TColor FilterTextColor = 0x00FF0000;
// Passed to LightenColor for the filter row's background.
constexpr int FilterLightenDivisor = 8;
}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TDrawFixedStepsEh {
    static void DrawFilterCell(TCustomDBGridEh& Grid, int ACol, int ARow, bool& Highlighted,
                               TGridDrawState AState, TRect ARect, std::uint16_t CellType);
};

// Fixed cells other than titles get a background fill, except that the row just above the data
// becomes the filter row when sub-title rows exist and the column has a visible filter.
void TCustomDBGridEh::DrawFixedCell(int ACol, int ARow, bool& Highlighted, TGridDrawState AState, TRect ARect,
                                    std::uint16_t CellType) {
    const int dataCol = GridColToDataCol(ACol);
    TColumnEh* column = ColumnAt(dataCol);
    TSTColumnFilterEh* filter = ColumnFilterOf(column);
    if (SubTitleRowCount() > 0 && ARow == TopDataOffset() - 1 && filter != nullptr && filter->Visible()) {
        TDrawFixedStepsEh::DrawFilterCell(*this, ACol, ARow, Highlighted, AState, ARect, CellType);
        return;
    }
    TCanvas& canvas = *Canvas();
    // Title rows use the column title's colour; other fixed rows and cells without a column use
    // the grid's fixed colour.
    TColor background = CellVertArea(CellType) == gctTitleRowEh && column != nullptr
                            ? column->Title()->Color()
                            : FixedColor();
    GetHighlightColors(ACol, ARow, canvas.Font(), background, Highlighted, AState, CellType);
    canvas.Brush()->SetColor(background);
    // Themed fixed cells leave the background to the theme, so nothing is filled here.
    if (!TStepsEh::UseThemedFixedCells(*this))
        canvas.FillRect(MirroredRect(ARect));
}

// DrawFixedCell calls this only after finding a visible filter for the cell's column.
void TCustomDBGridEh::TDrawFixedStepsEh::DrawFilterCell(TCustomDBGridEh& Grid, int ACol, int ARow,
                                                        bool& Highlighted, TGridDrawState AState, TRect ARect,
                                                        std::uint16_t CellType) {
    TCanvas& canvas = *Grid.Canvas();
    TColumnEh* column = Grid.ColumnAtGridCol(ACol);
    TSTColumnFilterEh* filter = ColumnFilterOf(column);
    canvas.Pen()->SetColor(clBlack);
    // Flat grids use the flat button width plus one; other grids use the system width of a
    // vertical scroll bar.
    const int buttonWidth = (Grid.d_->flat_ ? ComputeFlatButtonWidth() + 1 : GetSystemMetrics(SM_CXVSCROLL));
    const bool hasButton = filter->HasDropDownButton();
    TRect textRect = ARect;
    if (hasButton)
        textRect.Right -= buttonWidth;
    canvas.Font()->Assign(*Grid.Font());
    canvas.Font()->SetColor(FilterTextColor);
    TColor background = LightenColor(Grid.FixedColor(), FilterLightenDivisor);
    Grid.GetHighlightColors(ACol, ARow, canvas.Font(), background, Highlighted, AState, CellType);
    canvas.Brush()->SetColor(background);
    // The filter text is always left-justified with a one-pixel margin and never wraps.
    DrawGridText(&canvas, Grid.MirroredRect(textRect), true, 1, 1, filter->FilterText(), taLeftJustify,
                 column->Layout(), false, false, 0, 0, Grid.UseRightToLeftReading());
    canvas.Pen()->SetColor(background);
    if (!hasButton)
        return;
    // Before the button height is known, the button takes the row's height.
    const int buttonHeight = Grid.EditButtonHeight() > 0 ? Grid.EditButtonHeight() : ARect.Height();
    TRect button{textRect.Right, ARect.Top, ARect.Right, std::min(ARect.Bottom, ARect.Top + buttonHeight)};
    // In flat mode a one-pixel separator is filled left of the button, and the button starts after
    // it.
    if (Grid.d_->flat_) {
        canvas.FillRect(Grid.MirroredRect({button.Left, ARect.Top, button.Left + 1, ARect.Bottom}));
        button.Left += 1;
    }
    Grid.PaintCellButton(column, &canvas, nullptr, background, true, Grid.d_->flat_, false, false, ARect,
                         button, ebsDropDownEh);
    // A button shorter than the row leaves a strip below it, filled in the background.
    if (button.Bottom < ARect.Bottom) {
        canvas.Brush()->SetColor(background);
        canvas.FillRect(Grid.MirroredRect({button.Left, button.Bottom, ARect.Right, ARect.Bottom}));
    }
}

void TCustomDBGridEh::TStepsEh::DrawFooterCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    TColumnEh& column = *Cell.Column;
    // Footer rows are counted from 1 in the area, so area row 1 shows footer 0.
    const int footerIndex = Cell.AreaRow - 1;
    auto* footer = column.FooterAt(footerIndex);
    // A row past the column's footers is filled with the grid's footer colour.
    if (footer == nullptr) {
        canvas.Brush()->SetColor(Grid.d_->footerColor_);
        canvas.FillRect(Grid.MirroredRect(Cell.Rect));
        return;
    }
    canvas.Font()->Assign(*footer->Font());
    canvas.Brush()->SetColor(footer->Color());
    if (Grid.d_->defaultDrawing_) {
        TColor background = footer->Color();
        TAlignment alignment = footer->Alignment();
        // The footer event may change the font, background, alignment and text before the
        // highlight colours are applied.
        std::string text = Grid.GetFooterText(Cell.AreaCol, footerIndex);
        Grid.GetFooterParams(Cell.AreaCol, footerIndex, &column, canvas.Font(), background, alignment,
                             Cell.State, text);
        Cell.Highlighted = Grid.IsCellInSelection(Cell.ACol, Cell.ARow, std::string(), Cell.AreaCol);
        Grid.GetHighlightColors(Cell.ACol, Cell.ARow, canvas.Font(), background, Cell.Highlighted, Cell.State,
                                Cell.CellType);
        canvas.Brush()->SetColor(background);
        DrawGridText(&canvas, Grid.MirroredRect(Cell.Rect), true, Cell.MarginX, Cell.MarginY, text, alignment,
                     column.Layout(), footer->WordWrap() && Grid.WordWrapRoom(), footer->EndEllipsis(), 0, 0,
                     Grid.UseRightToLeftReading());
    }
    // The draw event runs after the default drawing, and also when default drawing is off.
    if (Grid.OnFooterCellDraw)
        Grid.OnFooterCellDraw(&Grid, Cell.AreaCol, footerIndex, &column, Cell.Rect, Cell.State);
}
