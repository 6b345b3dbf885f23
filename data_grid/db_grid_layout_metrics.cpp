// The rebuild's measures: row heights from the grid's font, the edit buttons' height, the room for
// wrapped words, and the title row's height, measured through the title tree with multi-titles.
#include <algorithm>

#include "data_controls/edit_button_metrics.h"
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_text.h"
#include "platform/ui/font.h"

namespace {

// The canvas keeps Font afterwards. MeasureRows relies on this when it measures "Wg" in the grid's
// font.
TEXTMETRIC MetricsOf(TCanvas& Canvas, const TFont& Font) {
    Canvas.Font()->Assign(Font);
    TEXTMETRIC metrics;
    GetTextMetrics(Canvas.Handle(), &metrics);
    return metrics;
}

// The caption's height in the node's title font: wrapped within the node's width, or, turned
// upward, its length.
int CaptionHeight(TCanvas& Canvas, const THeadTreeNode& Node, const TFont& Font, int ExtraHeight) {
    // A node with no width measures zero height.
    if (Node.NodeWidth <= 0)
        return 0;
    Canvas.Font()->Assign(Font);
    // An empty caption is measured as a space, so it still takes one line.
    const std::string text = Node.Caption.empty() ? std::string(" ") : Node.Caption;
    const bool vertical = Node.LeafColumn != nullptr && Node.LeafColumn->Title() != nullptr &&
                          Node.LeafColumn->Title()->Orientation() == tohVertical;
    // Turned text measures its length plus 6 pixels, and the extra height is not added.
    if (vertical)
        return Canvas.TextWidth(text) + 6;
    // The text wraps within the node's width minus its indent and 4 pixels, never below zero. For
    // example, width 80 with indent 2 gives 74. DT_CALCRECT only measures and draws nothing.
    TRect rect{0, 0, std::max(Node.NodeWidth - Node.TextIndent - 4, 0), 0};
    DrawText(Canvas.Handle(), text, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.Height() + ExtraHeight;
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMetricStepsEh {
    static int FitRowHeightToText(int Height, int TextHeight, int Margin);
    static int MeasureTitleChildren(TCustomDBGridEh& Grid, THeadTreeNode& Node);
    static TFont* NodeTitleFont(const TCustomDBGridEh& Grid, const THeadTreeNode& Node);
};

// A leaf uses its column's title font. Group nodes, and leaves without a title, use the grid's
// title font.
TFont* TCustomDBGridEh::TMetricStepsEh::NodeTitleFont(const TCustomDBGridEh& Grid,
                                                      const THeadTreeNode& Node) {
    if (Node.LeafColumn != nullptr && Node.LeafColumn->Title() != nullptr)
        return Node.LeafColumn->Title()->Font();
    return Grid.d_->titleFont_.get();
}

// The children form a ring through NextInRing, starting at FirstChild. The walk stops on returning
// to the first child or reaching Node. Each subtree is measured recursively before its own
// caption. A group stacks its caption above its subtree; a leaf takes the larger of the two.
int TCustomDBGridEh::TMetricStepsEh::MeasureTitleChildren(TCustomDBGridEh& Grid, THeadTreeNode& Node) {
    THeadTreeNode* first = Node.FirstChild;
    if (first == nullptr)
        return 0;
    struct Measured {
        THeadTreeNode* node;
        int subtree;
        int total;
    };
    std::vector<Measured> children;
    int height = 0;
    THeadTreeNode* child = first;
    do {
        const int subtree = MeasureTitleChildren(Grid, *child);
        const int own =
            CaptionHeight(*Grid.Canvas(), *child, *NodeTitleFont(Grid, *child), Grid.d_->titleExtraHeight_);
        const int total = child->FirstChild != nullptr ? own + subtree : std::max(own, subtree);
        children.push_back({child, subtree, total});
        height = std::max(height, total);
        child = child->NextInRing;
    } while (child != first && child != &Node);
    // Every child reaches down to the same line; a group keeps above its subtree what is left.
    for (const Measured& m : children)
        m.node->NodeHeight = m.node->FirstChild != nullptr ? height - m.subtree : height;
    return height;
}

void TCustomDBGridEh::TStepsEh::MeasureRows(TCustomDBGridEh& Grid) {
    TCanvas& canvas = *Grid.Canvas();
    const TEXTMETRIC metrics = MetricsOf(canvas, *Grid.Font());
    // The margin is 1 pixel when flat, 3 otherwise, plus the row line width when gdoRowLinesEh is
    // set.
    const int margin = (Grid.d_->flat_ ? 1 : 3) + Grid.GridLineWidthFor(gdoRowLinesEh);
    const int textHeight = std::max(canvas.TextHeight("Wg"), 1);
    const int lines = std::max(Grid.d_->rowLines_, 0);
    // A set row height or line count is a base height plus whole metric lines. For example, base 0
    // with 2 lines of 16 pixels and no leading gives 32. Otherwise one text line plus the margin
    // is used.
    int height = Grid.d_->rowHeight_ > 0 || lines > 0
                     ? Grid.d_->rowHeight_ + (metrics.tmExternalLeading + metrics.tmHeight) * lines
                     : textHeight + margin;
    if (Grid.d_->extOptions_.Contains(gxoFitRowHeightToTextEh)) {
        height = TMetricStepsEh::FitRowHeightToText(height, textHeight, margin);
        // The fitted height is stored back as a line count over a base of the margin, so later
        // rebuilds rebuild it from lines.
        Grid.d_->rowLines_ = (height - margin) / textHeight;
        Grid.d_->rowHeight_ = margin;
    }
    // A row is never less than a pixel: the row count divides by it.
    TStepsEh::SetRowHeightsKeepingTitle(Grid, std::max(height, 1));
    const int buttonWidth = Grid.EditButtonWidth();
    // A row no taller than one and a half button widths gives the buttons the row's height. For
    // example, width 17 gives (51 + 1) / 2 = 26, so a 20-pixel row gives 20.
    Grid.d_->editButtonHeight_ = Grid.DefaultRowHeight() <= (buttonWidth * 3 + 1) / 2
                                     ? Grid.DefaultRowHeight()
                                     : EditButtonHeightForWidth(buttonWidth, Grid.d_->flat_);
    // There is room for wrapped words only when one full metric line plus the title margin is
    // shorter than a row.
    Grid.d_->wordWrapRoom_ =
        metrics.tmExternalLeading + metrics.tmHeight + metrics.tmInternalLeading + Grid.d_->titleMargin_ <
        Grid.DefaultRowHeight();
}

// The height rounds to whole text lines, down when the rest is at most half a line. For example,
// margin 4 and text 16: 40 gives 2 lines and 36, while 46 gives 3 lines and 52. A height under one
// line still gets one.
int TCustomDBGridEh::TMetricStepsEh::FitRowHeightToText(int Height, int TextHeight, int Margin) {
    const int lines = (Height - Margin) / TextHeight;
    const int rest = (Height - Margin) % TextHeight;
    if (lines > 0 && rest <= TextHeight / 2)
        return lines * TextHeight + Margin;
    return (lines + 1) * TextHeight + Margin;
}

void TCustomDBGridEh::TStepsEh::SetRowHeightsKeepingTitle(TCustomDBGridEh& Grid, int Height) {
    const bool titled = Grid.ShowsTitles() > 0 && Grid.RowCount() > 0;
    // Extents set to what they are would still close the editor: only changes are made.
    if (Grid.DefaultRowHeight() != Height) {
        // Setting the default height resets every row, so the title row's height is saved and put
        // back.
        const int title = titled ? Grid.RowHeights(0) : 0;
        Grid.SetDefaultRowHeight(Height);
        if (titled)
            Grid.SetRowHeights(0, title);
        return;
    }
    // When the default is unchanged, rows that differ are corrected one by one, past the title
    // row.
    for (int row = titled ? 1 : 0; row < Grid.RowCount(); ++row)
        if (Grid.RowHeights(row) != Height)
            Grid.SetRowHeights(row, Height);
}

void TCustomDBGridEh::TStepsEh::MeasureTitleRow(TCustomDBGridEh& Grid) {
    if (Grid.ShowsTitles() == 0 || Grid.RowCount() == 0)
        return;
    TCanvas& canvas = *Grid.Canvas();
    const int count = Grid.columns_ ? Grid.columns_->Count() : 0;
    // The tallest of the columns' title fonts, else the grid's title font.
    const TFont* tallest = nullptr;
    int tallestHeight = 0;
    // The tallest title font wins; on a tie, the first column's font stays.
    for (int i = 0; i < count; ++i) {
        TColumnEh* column = Grid.ColumnAt(i);
        if (column == nullptr || column->Title() == nullptr)
            continue;
        canvas.Font()->Assign(*column->Title()->Font());
        const int h = canvas.TextHeight("Wg");
        if (h > tallestHeight) {
            tallestHeight = h;
            tallest = column->Title()->Font();
        }
    }
    if (tallest == nullptr) {
        canvas.Font()->Assign(*Grid.d_->titleFont_);
        tallestHeight = canvas.TextHeight("Wg");
        tallest = Grid.d_->titleFont_.get();
    }
    int height = tallestHeight + Grid.d_->titleMargin_;
    // A set pixel height or line count replaces the measured one. For example, 2 lines of 16, no
    // leading and no pixels, with row lines, give 32 + 0 + 2 + 1 = 35.
    if (Grid.d_->titlePixelHeight_ != 0 || Grid.d_->titleLineCount_ != 0) {
        const TEXTMETRIC metrics = MetricsOf(canvas, *tallest);
        height = Grid.d_->titleLineCount_ * metrics.tmHeight + metrics.tmExternalLeading +
                 Grid.d_->titlePixelHeight_ + 2 + (Grid.d_->options_.Contains(gdoRowLinesEh) ? 1 : 0);
    }
    // Multi-titles override both: the tree is rebuilt from the columns and its measured height is
    // reduced by 1 with gxoFixed3DEh, else by 3.
    if (Grid.d_->useMultiTitle_) {
        canvas.Font()->Assign(*Grid.d_->titleFont_);
        Grid.d_->headTree_->BuildFromColumns(Grid);
        height = TMetricStepsEh::MeasureTitleChildren(Grid, *Grid.d_->headTree_) -
                 (Grid.d_->extOptions_.Contains(gxoFixed3DEh) ? 1 : 3);
    }
    Grid.SetRowHeights(0, std::max(height, 1));
}
