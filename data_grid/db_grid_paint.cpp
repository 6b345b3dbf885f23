// Paint: the grid lines of each region as one PolyPolyline, the cells region by region, the room
// right of and below the cells, and the row focus frame; and the repainting of parts of the grid.
#include <vector>

#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_scroll_state.h"
#include "data_grid/grid_style.h"
#include "data_grid/grid_unit.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control_canvas.h"
#include "platform/ui/dc_drawing.h"
#include "platform/ui/edge_drawing.h"
#include "platform/ui/pen.h"
#include "platform/ui/window_update.h"

namespace {

// Pairs of points, one pair per line, drawn as one PolyPolyline.
class TLineBatchEh {
  public:
    // Each line is stored as two points with a count of 2, the layout PolyPolyline expects.
    void Add(TPoint From, TPoint To) {
        points_.push_back(From);
        points_.push_back(To);
        counts_.push_back(2);
    }
    // An empty batch draws nothing and leaves the pen untouched. After drawing, the batch is
    // cleared, so the same object can collect the next group of lines in another color.
    void Draw(TCanvas& Canvas, TColor Color, int Width) {
        if (counts_.empty())
            return;
        Canvas.Pen()->SetColor(Color);
        Canvas.Pen()->SetWidth(Width);
        PolyPolyline(Canvas.Handle(), points_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
        points_.clear();
        counts_.clear();
    }

  private:
    std::vector<TPoint> points_;
    std::vector<DWORD> counts_;
};

// Where a buffered paint draws: the off-screen bitmap's pixels, clipped to the part being painted.
class TBufferTargetEh : public platform::ui::CanvasTarget {
  public:
    // The bitmap spans the whole client area, so the origin is (0,0) and only the clip limits
    // drawing. Image is held by reference, so the bitmap must outlive this target, as it does in
    // PaintWindow.
    TBufferTargetEh(platform::ui::RasterImage& Image, const TRect& Clip) : image_(Image), clip_(Clip) {}
    platform::ui::RasterImage* Image() override { return &image_; }
    TPoint Origin() override { return {0, 0}; }
    platform::ui::Region Clip() override { return platform::ui::Region(clip_); }

  private:
    platform::ui::RasterImage& image_;
    TRect clip_;
};

// Describes one region of lines. Start is its first column and row, Bounds its pixel rectangle,
// and Horz and Vert say which line directions to draw.
struct TLineRegionEh {
    TGridCoord Start;
    TRect Bounds;
    bool Horz = false;
    bool Vert = false;
};

// Children form a ring linked through NextInRing, and the walk stops on returning to FirstChild.
// Every node in the title tree gets Painted cleared, recursively.
void THeadTreeUnpaint(THeadTreeNode* Node) {
    if (Node == nullptr)
        return;
    Node->Painted = false;
    THeadTreeNode* child = Node->FirstChild;
    while (child != nullptr) {
        THeadTreeUnpaint(child);
        child = child->NextInRing;
        if (child == Node->FirstChild)
            break;
    }
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TPaintStepsEh {
    static void PaintCellRegion(TCustomDBGridEh& Grid, const TGridDrawInfoEh& Info, TGridCoord Start,
                                TRect Bounds, TGridDrawState Include);
    static void PaintGridLines(TCustomDBGridEh& Grid, const TGridDrawInfoEh& Info);
};

// Flips a rectangle across the client width when mirroring is on. With a width of 500, left 10 and
// right 60 become left 440 and right 490.
TRect TCustomDBGridEh::MirroredRect(const TRect& ARect) const {
    if (!d_->mirrored_)
        return ARect;
    const int width = ClientWidth();
    return {width - ARect.Right, ARect.Top, width - ARect.Left, ARect.Bottom};
}

// Paint turns mirroring on for its own duration and turns it off at its end.
void TCustomDBGridEh::MirrorForRightToLeft(bool On) {
    d_->mirrored_ = On;
}

// Lines are collected region by region and flushed in color groups: fixed regions use fixedLine,
// data cells use gridLine. When both axes have zero line width, nothing is drawn.
void TCustomDBGridEh::TPaintStepsEh::PaintGridLines(TCustomDBGridEh& Grid, const TGridDrawInfoEh& Info) {
    const TGridAxisDrawInfoEh& h = Info.Horz;
    const TGridAxisDrawInfoEh& v = Info.Vert;
    const int lineWidth = std::max(h.EffectiveLineWidth, v.EffectiveLineWidth);
    if (lineWidth <= 0)
        return;
    TCanvas& canvas = *Grid.Canvas();
    const TColor fixedLine = Grid.d_->flat_ || TStepsEh::UseThemedFixedCells(Grid) ? clBtnShadow : clBlack;
    // On a silver background the data lines switch to gray, so they do not vanish into it.
    const TColor gridLine = ColorToRGB(Grid.Color()) == clSilver ? clGray : clSilver;
    // With 3D or button-face footers, the footer rows are lined like fixed cells, so data lines
    // stop at footerTop. For example, GridBoundary 400 and FooterPixels 40 give footerTop 360.
    const bool footerLines =
        Grid.d_->extOptions_.Contains(gxoFooter3DEh) || Grid.d_->footerColor_ == clBtnFace;
    const int footerTop =
        footerLines && Grid.d_->footerRowCount_ > 0 ? v.GridBoundary - v.FooterPixels : v.GridBoundary;
    const TGridOptions grid = Grid.TCustomGrid::Options();
    const bool fixedHorz = grid.Contains(goFixedHorzLine), fixedVert = grid.Contains(goFixedVertLine);
    const bool horz = grid.Contains(goHorzLine), vert = grid.Contains(goVertLine);
    // This is the left edge of the frozen columns inside the fixed area. FixedBoundary 150 and
    // FrozenPixels 100 give 50.
    const int frozenLeft = h.FixedBoundary - h.FrozenPixels;
    const int footerFirst = Grid.RowCount() - Grid.d_->footerRowCount_;

    TLineBatchEh batch;
    // Walks columns from Start.X, adding a line at each right edge, then steps past the line
    // width; hidden columns (negative width) are skipped. Rows are walked the same way down from
    // Start.Y. Both walks stop at the region's far bound or at the last column or row.
    auto collect = [&](const TLineRegionEh& region) {
        if (region.Vert && h.EffectiveLineWidth > 0) {
            int x = region.Bounds.Left;
            for (int col = region.Start.X; col < Grid.ColCount() && x < region.Bounds.Right; ++col) {
                const int extent = Grid.ColWidths(col);
                if (extent < 0)
                    continue;
                x += extent;
                const TRect line = Grid.MirroredRect({x, region.Bounds.Top, x + 1, region.Bounds.Bottom});
                batch.Add({line.Left, line.Top}, {line.Left, line.Bottom});
                x += h.EffectiveLineWidth;
            }
        }
        if (region.Horz && v.EffectiveLineWidth > 0) {
            int y = region.Bounds.Top;
            for (int row = region.Start.Y; row < Grid.RowCount() && y < region.Bounds.Bottom; ++row) {
                const int extent = Grid.RowHeights(row);
                if (extent < 0)
                    continue;
                y += extent;
                const TRect line = Grid.MirroredRect({region.Bounds.Left, y, region.Bounds.Right, y + 1});
                batch.Add({line.Left, y}, {line.Right, y});
                y += v.EffectiveLineWidth;
            }
        }
    };
    // These three regions are the top-left corner, the titles above the scrolled columns, and the
    // indicator columns below the titles up to frozenLeft.
    collect({{0, 0}, {0, 0, h.FixedBoundary, v.FixedBoundary}, fixedHorz, fixedVert});
    collect(
        {{Grid.LeftCol(), 0}, {h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary}, fixedHorz, fixedVert});
    collect({{0, Grid.TopRow()}, {0, v.FixedBoundary, frozenLeft, footerTop}, fixedHorz, fixedVert});
    batch.Draw(canvas, fixedLine, lineWidth);
    // Frozen columns are lined like data cells unless gxoFrozen3DEh is set, in which case they are
    // lined like fixed cells.
    if (Grid.d_->frozenCols_ > 0 && !Grid.d_->extOptions_.Contains(gxoFrozen3DEh)) {
        collect({{Grid.IndicatorOffset(), Grid.TopRow()},
                 {frozenLeft, v.FixedBoundary, h.FixedBoundary, footerTop},
                 horz,
                 vert});
        batch.Draw(canvas, gridLine, lineWidth);
    } else {
        collect({{Grid.IndicatorOffset(), Grid.TopRow()},
                 {frozenLeft, v.FixedBoundary, h.FixedBoundary, footerTop},
                 fixedHorz,
                 fixedVert});
        batch.Draw(canvas, fixedLine, lineWidth);
    }
    collect({{Grid.LeftCol(), Grid.TopRow()},
             {h.FixedBoundary, v.FixedBoundary, h.GridBoundary, footerTop},
             horz,
             vert});
    batch.Draw(canvas, gridLine, lineWidth);
    // Footer lines are drawn only when footerTop lies above the grid's bottom. A horizontal line
    // along the footer's top edge is added on its own.
    if (footerTop < v.GridBoundary) {
        collect({{0, footerFirst}, {0, footerTop, h.FixedBoundary, v.GridBoundary}, fixedHorz, fixedVert});
        collect({{Grid.LeftCol(), footerFirst},
                 {h.FixedBoundary, footerTop, h.GridBoundary, v.GridBoundary},
                 fixedHorz,
                 fixedVert});
        if (fixedHorz) {
            const TRect line = Grid.MirroredRect({0, footerTop - 1, h.GridBoundary, footerTop});
            batch.Add({line.Left, line.Top}, {line.Right, line.Top});
        }
        batch.Draw(canvas, fixedLine, lineWidth);
    }
}

// Walks rows and columns like collect in PaintGridLines and draws each visible cell that meets the
// canvas clip. gdFocused is added only when the grid is the active control; gdSelected comes from
// the base grid's selection.
void TCustomDBGridEh::TPaintStepsEh::PaintCellRegion(TCustomDBGridEh& Grid, const TGridDrawInfoEh& Info,
                                                     TGridCoord Start, TRect Bounds, TGridDrawState Include) {
    const TRect clip = Grid.Canvas()->ClipRect();
    const TGridRect selection = Grid.TCustomGrid::Selection();
    const bool active = Grid.IsActiveControl();
    const bool designing = Grid.ComponentState().Contains(csDesigning);
    const bool editing = Grid.TCustomGrid::Options().Contains(goEditing) && Grid.EditorMode() && !designing;
    int y = Bounds.Top;
    for (int row = Start.Y; row < Grid.RowCount() && y < Bounds.Bottom; ++row) {
        const int height = Grid.RowHeights(row);
        if (height < 0)
            continue;
        int x = Bounds.Left;
        for (int col = Start.X; col < Grid.ColCount() && x < Bounds.Right; ++col) {
            const int width = Grid.ColWidths(col);
            if (width < 0)
                continue;
            const TRect where{x, y, x + width, y + height};
            // x advances before the emptiness and clip tests, so a skipped cell still moves the
            // next one along.
            x += width + Info.Horz.EffectiveLineWidth;
            if (where.IsEmpty() || IntersectRect(Grid.MirroredRect(where), clip).IsEmpty())
                continue;
            TGridDrawState state = Include;
            if (active && row == Grid.Row() && col == Grid.Col())
                state.Include(gdFocused);
            if (selection.Contains(col, row))
                state.Include(gdSelected);
            // The open editor covers the current cell.
            if (state.Contains(gdFocused) && editing)
                continue;
            Grid.DrawCell(col, row, where, state);
        }
        y += height + Info.Vert.EffectiveLineWidth;
    }
}

// Nothing is painted while a layout is running. Lines are drawn first and cells over them; then
// the room past the last column and row is filled with the grid color, and finally the focus frame
// is drawn.
void TCustomDBGridEh::Paint() {
    if (d_->layoutRunning_)
        return;
    scroll_->ScrollWaitsForPaint = false;
    scroll_->MovedSincePaint = false;
    TGridDrawInfoEh info;
    CalcGridDrawInfo(info);
    const TGridAxisDrawInfoEh& h = info.Horz;
    const TGridAxisDrawInfoEh& v = info.Vert;
    MirrorForRightToLeft(UseRightToLeftAlignment());
    TPaintStepsEh::PaintGridLines(*this, info);
    TPaintStepsEh::PaintCellRegion(*this, info, {0, 0}, {0, 0, h.FixedBoundary, v.FixedBoundary}, {gdFixed});
    TPaintStepsEh::PaintCellRegion(*this, info, {LeftCol(), 0},
                                   {h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary}, {gdFixed});
    TPaintStepsEh::PaintCellRegion(*this, info, {0, TopRow()},
                                   {0, v.FixedBoundary, h.FixedBoundary, v.GridBoundary}, {gdFixed});
    TPaintStepsEh::PaintCellRegion(*this, info, {LeftCol(), TopRow()},
                                   {h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary}, {});
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    if (h.GridBoundary < h.GridExtent)
        canvas.FillRect(MirroredRect({h.GridBoundary, 0, h.GridExtent, v.GridBoundary}));
    if (v.GridBoundary < v.GridExtent)
        canvas.FillRect(MirroredRect({0, v.GridBoundary, h.GridExtent, v.GridExtent}));
    // The title tree's Painted flags are cleared so the next paint starts with no node marked.
    if (d_->useMultiTitle_)
        THeadTreeUnpaint(d_->headTree_.get());
    if (ShowsRowFocusFrame() && (d_->style_ == nullptr || d_->style_->DrawFocusFrame())) {
        const TGridRect selection = TCustomGrid::Selection();
        // The frame's left end is moved back by the frozen column count, clamped at 0. With
        // selection.Left 3 and two frozen columns, it starts at column 1.
        const TRect left = CellRect(std::max(0, selection.Left - d_->frozenCols_), selection.Top);
        const TRect right = CellRect(selection.Right, selection.Bottom);
        // An empty cell rectangle means that end is off screen, so no frame is drawn.
        if (!left.IsEmpty() && !right.IsEmpty()) {
            const TRect frame = MirroredRect({left.Left, left.Top, right.Right, right.Bottom});
            canvas.Font()->SetColor(clWindowFrame);
            canvas.Brush()->SetColor(clWindow);
            DrawFocusRect(canvas.Handle(), &frame);
        }
    }
    MirrorForRightToLeft(false);
}

bool TCustomDBGridEh::NeedsBufferedPaint() {
    return TStepsEh::UseThemedFixedCells(*this);
}

// The cells cover the whole client area: the background is not erased first. Themed cells are
// painted whole into an off-screen bitmap and copied to the window at once.
void TCustomDBGridEh::PaintWindow(TCanvas& ACanvas) {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetColor(Color());
    const TDBGridEhUnit* unit = DBGridEhUnit();
    // Unthemed grids, or a unit that disables buffering, paint straight to the window.
    if (!NeedsBufferedPaint() || (unit != nullptr && unit->NoBufferedPaint())) {
        Paint();
        return;
    }
    const TRect client = ClientRect();
    // Only the part of the clip inside the client area is painted and copied; if nothing remains,
    // nothing is drawn.
    const TRect area = IntersectRect(ACanvas.ClipRect(), {0, 0, client.Width(), client.Height()});
    if (area.IsEmpty())
        return;
    TBitmap buffer;
    buffer.SetSize(client.Width(), client.Height());
    TBufferTargetEh target(buffer.Pixels(), area);
    // The window target is created once, on first need, and kept for the grid's lifetime.
    if (!d_->windowTarget_)
        d_->windowTarget_ = std::make_shared<platform::ui::ControlCanvasTarget>(*this);
    canvas.SetTarget(&target);
    // Restores the window target on leaving, even if Paint throws, so later drawing does not go to
    // the destroyed bitmap.
    TScopeExit restore([&canvas, window = d_->windowTarget_.get()] { canvas.SetTarget(window); });
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(area);
    Paint();
    BitBlt(ACanvas.Handle(), area.Left, area.Top, area.Width(), area.Height(), buffer.Canvas()->Handle(),
           area.Left, area.Top, SRCCOPY);
}

// With row lines on, the grid also invalidates the strip of GridLineWidth pixels above the cell,
// where its top line lies. An empty cell rectangle (off screen) skips that strip.
void TCustomDBGridEh::RepaintCell(int ACol, int ARow) {
    if (!HandleAllocated())
        return;
    InvalidateCell(ACol, ARow);
    if (d_->options_.Contains(gdoRowLinesEh)) {
        const TRect cell = CellRect(ACol, ARow);
        const TRect above = MirroredRect({cell.Left, cell.Top - GridLineWidth(), cell.Right, cell.Top});
        if (!cell.IsEmpty())
            InvalidateRect(Handle(), &above, false);
    }
}

void TCustomDBGridEh::InvalidateFooters() {
    // Invalidates the last footerRowCount_ rows: with 10 rows and 2 footer rows, rows 8 and 9.
    // Negative rows are skipped when there are more footer rows than rows.
    for (int row = RowCount() - d_->footerRowCount_; d_->footerRowCount_ > 0 && row < RowCount(); ++row)
        if (row >= 0)
            InvalidateRow(row);
}

// A whole-grid selection repaints everything. A rows selection uses the selected rows' box; any
// other kind uses the selection's own box. The current row is repainted in every case, and the
// current focus state is recorded.
void TCustomDBGridEh::InvalidateSelection() {
    if (selection_ != nullptr && selection_->Kind() == gskAllEh) {
        Invalidate();
    } else {
        TGridRect box = EmptyGridRectEh;
        if (selection_ != nullptr)
            box = selection_->Kind() == gskRowsEh && selectedRows_ != nullptr ? selectedRows_->AsGridRect()
                                                                              : selection_->AsGridRect();
        if (box != EmptyGridRectEh)
            InvalidateGridRect(box);
    }
    InvalidateGridRow(Row());
    d_->selectionShownActive_ = HasFocusWithin();
}
