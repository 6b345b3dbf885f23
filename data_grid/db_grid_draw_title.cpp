// Title cells: the caption or the title image, the sort marker with its place in the sort order,
// pressed titles, and the group captions of multi-line titles.
#include <string>

#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid_draw_cell.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_text.h"
#include "data_grid/grid_unit.h"
#include "platform/db/field.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dc_drawing.h"
#include "platform/ui/edge_drawing.h"
#include "platform/ui/image_list.h"

namespace {

// Room the sort marker takes at the right of the title's text.
constexpr int SortMarkerRoom = 16;

// Which sort glyph to draw, the sort-order number beside it and that number's width.
struct TSortMarkPlanEh {
    int Glyph = -1;  // -1: no glyph
    std::string Number;
    int NumberWidth = 0;
};

// Down uses glyph 0, up uses glyph 1, and any other marker has no glyph.
int MarkerGlyph(TSortMarkerEh Marker) {
    return Marker == smDownEh ? 0 : Marker == smUpEh ? 1 : -1;
}

// The marker's room, and its place in the sort order when several columns are marked, taken off the
// right of the title's text. A narrow title keeps the number before the glyph, and drops both when
// narrower still.
TSortMarkPlanEh PlanSortMark(TCanvas& Canvas, TSortMarkerEh Marker, const TColumnEh& Column, bool Numbered,
                             int ImageOffset, TRect& TextRect) {
    // For example, a 100-pixel text area loses 16 for the marker and 7 for the number "2", leaving
    // 77. With ImageOffset 20 and 15 pixels left, the glyph goes and the 16 come back, giving 31,
    // so the number stays.
    TSortMarkPlanEh mark;
    mark.Glyph = MarkerGlyph(Marker);
    if (mark.Glyph < 0)
        return mark;
    TextRect.Right -= SortMarkerRoom;
    if (Numbered) {
        mark.Number = std::to_string(Column.SortIndex());
        TFont saved;
        saved.Assign(*Canvas.Font());
        // The number is measured in the marker font, then the canvas font is put back.
        Canvas.Font()->Assign(SortMarkerNumberFont());
        mark.NumberWidth = Canvas.TextWidth(mark.Number);
        Canvas.Font()->Assign(saved);
        TextRect.Right -= mark.NumberWidth;
    }
    if (TextRect.Width() < ImageOffset) {
        mark.Glyph = -1;
        TextRect.Right += SortMarkerRoom;
        if (TextRect.Width() < ImageOffset) {
            TextRect.Right += mark.NumberWidth;
            mark.Number.clear();
            mark.NumberWidth = 0;
        }
    }
    return mark;
}

// The planned marker at the right of the title's area, centred on its height and shifted with a
// pressed title; the canvas's font is left to the caller.
void DrawSortMark(const TCustomDBGridEh& Grid, TCanvas& Canvas, const TSortMarkPlanEh& Mark,
                  const TRect& Area, int PressOffset, bool Highlighted) {
    TDBGridEhUnit* unit = DBGridEhUnit();
    if (unit == nullptr || (Mark.Glyph < 0 && Mark.Number.empty()))
        return;
    TImageList& markers = unit->SortMarkers();
    const int glyphWidth = Mark.Glyph >= 0 ? markers.Width() : 0;
    // The glyph is followed on the right by the number, 2 pixels short of the area's right edge;
    // for example, a 16-pixel glyph and a 7-pixel number in an area ending at 100 start at 75.
    const int x = Area.Right - Mark.NumberWidth - 2 - glyphWidth + PressOffset;
    const int y = (Area.Top + Area.Bottom - markers.Height()) / 2 + PressOffset;
    // A glyph index beyond the marker list is skipped, and the number is still drawn.
    if (Mark.Glyph >= 0 && Mark.Glyph < markers.Count()) {
        const TRect where = Grid.MirroredRect({x, y, x + glyphWidth, y + markers.Height()});
        markers.Draw(&Canvas, where.Left, where.Top, Mark.Glyph);
    }
    if (Mark.Number.empty())
        return;
    // The canvas font is left in the marker font; the callers assign the title font afterwards.
    Canvas.Font()->Assign(SortMarkerNumberFont());
    if (Highlighted)
        Canvas.Font()->SetColor(clWhite);
    const int numberHeight = Canvas.TextHeight(Mark.Number);
    // Only the mirrored x of the number is used; its y is computed below.
    const TRect where = Grid.MirroredRect({x + glyphWidth, 0, x + glyphWidth + Mark.NumberWidth, 0});
    const TBrushStyle style = Canvas.Brush()->Style();
    // A clear brush draws the number over the title without a box behind it, and the brush style
    // is restored afterwards.
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.TextOut(where.Left, (Area.Top + Area.Bottom - numberHeight) / 2 + PressOffset, Mark.Number);
    Canvas.Brush()->SetStyle(style);
}

}  // namespace

void TCustomDBGridEh::TStepsEh::DrawTitleCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    TColumnEh& column = *Cell.Column;
    TColumnTitleEh& title = *column.Title();
    // The title looks pressed only for the pressed column and only while the press is shown.
    Cell.Pressed = Grid.PressedTitleColumn() == Cell.ACol && Grid.TitlePressShown();
    std::string caption = title.Caption();
    int imageOffset = 0;
    // A title image replaces the caption, and its width is the least text room the sort marker may
    // leave.
    const bool hasImage = Grid.d_->titleImages_ != nullptr && title.ImageIndex() != -1;
    if (hasImage) {
        caption.clear();
        imageOffset = Grid.d_->titleImages_->Width();
    }
    TSortMarkerEh marker = column.SortMarker();
    TColor background = title.Color();
    // The event runs only for columns bound to a field, and may change the marker, background and
    // font.
    if (column.Field() != nullptr && Grid.OnTitleCellParams)
        Grid.OnTitleCellParams(&Grid, &column, Cell.Pressed, marker, background, canvas.Font());
    // Titles with a set pixel height or line count draw centred, wrapping text and press 2 pixels
    // deep; others press 1 pixel.
    const bool sized = Grid.d_->titlePixelHeight_ > 0 || Grid.d_->titleLineCount_ > 0;
    const int pressOffset = Cell.Pressed ? (sized ? 2 : 1) : 0;
    TRect textRect = Cell.Rect;
    textRect.Top += pressOffset;

    // Sort-order numbers show only when more than one column is sort-marked.
    const TSortMarkPlanEh mark =
        PlanSortMark(canvas, marker, column, Grid.sortMarkedColumns_.size() > 1, imageOffset, textRect);

    Cell.Highlighted = Grid.IsCellInSelection(Cell.ACol, Cell.ARow, std::string(), Cell.AreaCol);
    Grid.GetHighlightColors(Cell.ACol, Cell.ARow, canvas.Font(), background, Cell.Highlighted, Cell.State,
                            Cell.CellType);
    canvas.Brush()->SetColor(background);
    // Themed cells paint the face over the full cell, not only the inner rectangle.
    const TRect face = Grid.MirroredRect(Cell.Full);
    PaintFixedBackground(canvas, Grid.MirroredRect(Cell.Rect), Cell.Themed ? &face : nullptr, Cell.Pressed);
    // Text is not filled over a themed face, so the theme's face stays visible.
    const bool fill = !Cell.Themed;

    const bool rtl = Grid.UseRightToLeftReading();
    const TRect drawRect = Grid.MirroredRect(textRect);
    // Vertical captions sit at the bottom and do not move with a press.
    if (title.Orientation() == tohVertical) {
        DrawGridTextVertical(&canvas, drawRect, fill, Cell.MarginX, Cell.MarginY, caption, title.Alignment(),
                             tlBottom, title.EndEllipsis(), false);
    } else if (sized) {
        DrawGridText(&canvas, drawRect, fill, Cell.MarginX + pressOffset, 0, caption, title.Alignment(),
                     tlCenter, true, title.EndEllipsis(), 0, 0, rtl);
    } else {
        DrawGridText(&canvas, drawRect, fill, Cell.MarginX + pressOffset, Cell.MarginY + pressOffset, caption,
                     title.Alignment(), tlTop, false, title.EndEllipsis(), 0, 0, rtl);
    }
    // The image uses the text area, the title's alignment and the press offset.
    if (hasImage)
        DrawImageClipped(Grid.d_->titleImages_, nullptr, &canvas, drawRect, title.ImageIndex(), pressOffset,
                         title.Alignment());

    // The marker is placed on the whole cell, so it sits at the right edge even after the text
    // area was narrowed.
    DrawSortMark(Grid, canvas, mark, Cell.Rect, pressOffset, Cell.Highlighted);
    // Restores the title font that the event and the marker number may have changed.
    canvas.Font()->Assign(*Grid.d_->titleFont_);
}

// A leaf of the title tree draws its own part of the cell, the bottom NodeHeight pixels, as a title of
// its own (caption, sort marker, frame); the groups above it draw the rest.
void TCustomDBGridEh::TStepsEh::DrawMultiTitleCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    TColumnEh& column = *Cell.Column;
    canvas.Font()->Assign(*Grid.d_->titleFont_);
    // An area column with no leaf gets only its background.
    THeadTreeNode* leaf = Cell.AreaCol < static_cast<int>(Grid.d_->leafColumns_.size())
                              ? Grid.d_->leafColumns_[static_cast<std::size_t>(Cell.AreaCol)].FLeaf
                              : nullptr;
    // A leaf directly under the root has no groups above it.
    const bool grouped =
        leaf != nullptr && leaf->Parent != nullptr && leaf->Parent != Grid.d_->headTree_.get();
    // The cell shrinks to the leaf's own height. For example, a full cell from 0 to 60 with
    // NodeHeight 20 starts at 40, and at 41 inside the frame.
    if (grouped && leaf->NodeHeight < Cell.Full.Height()) {
        Cell.Full.Top = Cell.Full.Bottom - leaf->NodeHeight;
        Cell.Rect.Top = Cell.Full.Top + (Cell.Framed ? 1 : 0);
    }
    Cell.Pressed = Grid.PressedTitleColumn() == Cell.ACol && Grid.TitlePressShown();
    TSortMarkerEh marker = column.SortMarker();
    TColor background = Grid.FixedColor();
    if (column.Field() != nullptr && Grid.OnTitleCellParams)
        Grid.OnTitleCellParams(&Grid, &column, Cell.Pressed, marker, background, canvas.Font());
    // Pressed multi-line titles always shift by 2 pixels.
    const int pressOffset = Cell.Pressed ? 2 : 0;
    Cell.Highlighted = Grid.IsCellInSelection(Cell.ACol, Cell.ARow, std::string(), Cell.AreaCol);
    Grid.GetHighlightColors(Cell.ACol, Cell.ARow, canvas.Font(), background, Cell.Highlighted, Cell.State,
                            Cell.CellType);
    canvas.Brush()->SetColor(background);
    const TRect face = Grid.MirroredRect(Cell.Full);
    PaintFixedBackground(canvas, Grid.MirroredRect(Cell.Rect), Cell.Themed ? &face : nullptr, Cell.Pressed);
    if (leaf == nullptr)
        return;
    TRect textRect = Cell.Rect;
    // The text starts at least 3 pixels below the top of the leaf's part, plus any press offset.
    textRect.Top = std::max(textRect.Top, Cell.Rect.Bottom - leaf->NodeHeight + 3) + pressOffset;
    const TSortMarkPlanEh mark =
        PlanSortMark(canvas, marker, column, Grid.sortMarkedColumns_.size() > 1, 0, textRect);
    DrawGridText(&canvas, Grid.MirroredRect(textRect), !Cell.Themed, Cell.MarginX + pressOffset, 0,
                 leaf->Caption, taCenter, tlCenter, true, column.Title()->EndEllipsis(), 0, 0,
                 Grid.UseRightToLeftReading());
    DrawSortMark(Grid, canvas, mark, Cell.Rect, pressOffset, Cell.Highlighted);
    canvas.Font()->Assign(*Grid.d_->titleFont_);
    // The groups are drawn from the leaf's own rectangle upwards.
    if (grouped)
        Grid.DrawTitleGroups(leaf, Cell.Full, column.Title()->EndEllipsis());
}

// Each title cell draws its slice of every group above its leaf: its own columns and, while the group
// goes on to the right, the column line beside it, so that a group reads as one cell over exactly its
// leaves, with the line under it across all of them. The caption is centred on the whole group.
void TCustomDBGridEh::DrawTitleGroups(THeadTreeNode* Node, TRect ARect, bool EndEllipsis) {
    TCanvas& canvas = *Canvas();
    // A line width of 0 stands for lines that are switched off.
    const int rowLine = d_->options_.Contains(gdoRowLinesEh) ? GridLineWidth() : 0;
    const int colLine = d_->options_.Contains(gdoColLinesEh) ? GridLineWidth() : 0;
    const bool themed = TStepsEh::UseThemedFixedCells(*this);
    // The 3D frame is drawn only on cells that are not themed.
    const bool framed = d_->extOptions_.Contains(gxoFixed3DEh) && !themed;
    const TColor lineColor = d_->flat_ || themed ? clBtnShadow : clBlack;
    THeadTreeNode* child = Node;
    TRect childRect = ARect;
    // Climbs from the leaf towards the root, handling one group level per pass; the root itself is
    // never drawn.
    while (child->Parent != nullptr && child->Parent != d_->headTree_.get()) {
        THeadTreeNode* group = child->Parent;
        TRect groupRect;
        // Each group sits right above the child it was reached from, with a row line between them.
        groupRect.Bottom = childRect.Top - rowLine;
        groupRect.Top = groupRect.Bottom - group->NodeHeight;
        groupRect.Left = childRect.Left;
        // The group's left edge lies back by the width and line of every sibling before the child.
        // For example, with earlier siblings 50 and 40 wide and 1-pixel lines, it lies 92 pixels
        // left of the child.
        for (THeadTreeNode* sibling = group->FirstChild; sibling != child; sibling = sibling->NextInRing)
            groupRect.Left -= sibling->NodeWidth + sibling->LineWidth;
        groupRect.Right = groupRect.Left + group->NodeWidth;
        // The slice is this cell's columns plus the column line on their right, over the group's
        // height and the row line beneath it.
        const TRect slice =
            IntersectRect({groupRect.Left, groupRect.Top, groupRect.Right, groupRect.Bottom + rowLine},
                          {ARect.Left, groupRect.Top, ARect.Right + colLine, groupRect.Bottom + rowLine});
        if (!slice.IsEmpty()) {
            const TRect part = MirroredRect(slice);
            // The clip keeps painting, which covers the whole group, inside this cell's slice, and
            // the saved state is restored afterwards.
            const int saved = SaveDC(canvas.Handle());
            IntersectClipRect(canvas.Handle(), part.Left, part.Top, part.Right, part.Bottom);
            canvas.Brush()->SetColor(FixedColor());
            const TRect face = MirroredRect(groupRect);
            PaintFixedBackground(canvas, face, themed ? &face : nullptr, false);
            const TRect inner = framed ? TRect{groupRect.Left + 1, groupRect.Top + 1, groupRect.Right - 1,
                                               groupRect.Bottom - 1}
                                       : groupRect;
            DrawGridText(&canvas, MirroredRect(inner), false, 2, 0, group->Caption, taCenter, tlCenter, true,
                         EndEllipsis, 0, 0, UseRightToLeftReading());
            if (framed)
                Paint3DFrame(&canvas, groupRect, true, true, false, false);
            if (rowLine > 0) {
                canvas.Brush()->SetColor(lineColor);
                canvas.FillRect(MirroredRect(
                    {groupRect.Left, groupRect.Bottom, groupRect.Right, groupRect.Bottom + rowLine}));
            }
            RestoreDC(canvas.Handle(), saved);
            // Marks the group as painted by at least one of its cells.
            group->Painted = true;
        }
        child = group;
        childRect = groupRect;
    }
}
