// Which cells carry a 3-D frame, the frame itself and the buttons painted inside cells.
#include "data_controls/button_bitmap_cache.h"
#include "data_grid/column.h"
#include "data_grid/column_filter.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dc_drawing.h"
#include "platform/ui/edge_drawing.h"

// Rows are counted from the first data row, so firstFooter is a data-row index. Example: RowCount
// 12, two footers and TopDataOffset 2 give firstFooter 8. Data row 7 is the filler row, and data
// rows 8 and 9 are footers. Data row -1 is the row just above the data.
bool TCustomDBGridEh::CellHas3DFrame(int ACol, int ARow, TGridDrawState AState) {
    const int footers = d_->footerRowCount_;
    const int dataRow = ARow - TopDataOffset();
    const int firstFooter = RowCount() - footers - TopDataOffset();
    // Without footer rows the grid has no filler row: the last data row is a data row like any other.
    const bool filler = footers > 0 && dataRow + 1 == firstFooter;
    const bool footer = footers > 0 && dataRow >= firstFooter;
    const bool fixed = AState.Contains(gdFixed);
    const bool indicator = ACol < IndicatorOffset();
    // With subtitle rows, a visible column filter in the row above the data is left without a
    // frame.
    if (dataRow == -1 && !indicator && SubTitleRowCount() > 0)
        if (TSTColumnFilterEh* filter = ColumnFilterOf(ColumnAtGridCol(ACol));
            filter != nullptr && filter->Visible())
            return false;
    const TDBGridEhExtOptions ext = d_->extOptions_;
    // Fixed cells framed under the fixed option are the indicator and title area, but not the
    // filler. Footers follow the footer option, and plain data cells follow the data option. The
    // indicator's filler cell needs the fixed option plus data or frozen framing. Frozen option:
    // fixed non-indicator cells in data rows.
    return (fixed && ext.Contains(gxoFixed3DEh) && !filler && (indicator || dataRow < 0)) ||
           (ext.Contains(gxoFooter3DEh) && footer) || (ext.Contains(gxoData3DEh) && !fixed && !footer) ||
           (ext.Contains(gxoFixed3DEh) && (ext.Contains(gxoData3DEh) || ext.Contains(gxoFrozen3DEh)) &&
            footers > 0 && indicator && filler) ||
           (ext.Contains(gxoFrozen3DEh) && fixed && !indicator && dataRow >= 0);
}

// A raised inner edge normally, and a sunken outer edge when highlighted or pressed. Right and
// bottom are always drawn; left and top only on request.
void TCustomDBGridEh::Paint3DFrame(TCanvas* ACanvas, TRect ARect, bool DrawLeft, bool DrawTop,
                                   bool Highlighted, bool Pressed) {
    const UINT edge = Highlighted || Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
    UINT sides = BF_RIGHT | BF_BOTTOM;
    if (DrawLeft)
        sides |= BF_LEFT;
    if (DrawTop)
        sides |= BF_TOP;
    TRect rect = MirroredRect(ARect);
    if (d_->flat_) {
        // The flat look keeps the bottom line of the cell's own colour and sits the edge above it.
        ACanvas->FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
        rect.Bottom -= 1;
    }
    DrawEdge(ACanvas->Handle(), &rect, edge, sides);
}

// Paints a button within its cell. Glyph-style buttons are drawn here; other styles go to
// PaintEditButton.
void TCustomDBGridEh::PaintCellButton(TColumnEh* /*Column*/, TCanvas* ACanvas, TBitmap* Glyph, TColor AColor,
                                      bool Active, bool IsFlat, bool Pressed, bool Hot, TRect ARect,
                                      TRect ButtonRect, TEditButtonStyleEh Style) {
    HDC dc = ACanvas->Handle();
    // A button starting left of the cell would spill over the neighbour, so drawing is clipped to
    // the cell. The DC state is saved, then restored at the end.
    const bool clip = ButtonRect.Left < ARect.Left;
    int saved = 0;
    const TRect cell = MirroredRect(ARect);
    TRect button = MirroredRect(ButtonRect);
    if (clip) {
        saved = SaveDC(dc);
        IntersectClipRect(dc, cell.Left, cell.Top, cell.Right, cell.Bottom);
    }
    if (IsFlat) {
        // The one-pixel column left of a flat button.
        const int x = d_->mirrored_ ? button.Right : button.Left - 1;
        ACanvas->Brush()->SetColor(Pressed ? clBtnFace : AColor);
        ACanvas->FillRect({x, button.Top, x + 1, button.Bottom});
    }
    if (Style == ebsGlyphEh) {
        if (IsFlat) {
            ACanvas->Brush()->SetColor(AColor);
            ACanvas->FrameRect(button);
            ACanvas->Brush()->SetColor(clBtnFace);
            ACanvas->FillRect({button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1});
        } else {
            DrawEdge(dc, &button, BDR_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        }
        if (Glyph != nullptr && !Glyph->Empty()) {
            const int inner = SaveDC(dc);
            IntersectClipRect(dc, button.Left, button.Top, button.Right, button.Bottom);
            // Centres the glyph. Example: a 16-pixel button and a 10-pixel glyph put it 3 pixels
            // in. The inner clip keeps a larger glyph inside the button.
            ACanvas->Draw(button.Left + (button.Width() - Glyph->Width()) / 2,
                          button.Top + (button.Height() - Glyph->Height()) / 2, Glyph);
            RestoreDC(dc, inner);
        }
    } else {
        PaintEditButton(dc, button, AColor, 0, Active, Hot, IsFlat, Pressed ? 1 : 0, DrawStyleOf(Style));
    }
    if (clip)
        RestoreDC(dc, saved);
}
