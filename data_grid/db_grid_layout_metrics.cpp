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

TEXTMETRIC MetricsOf(TCanvas& Canvas, const TFont& Font) {
    Canvas.Font()->Assign(Font);
    TEXTMETRIC metrics;
    GetTextMetrics(Canvas.Handle(), &metrics);
    return metrics;
}

// The caption's height in the node's title font: wrapped within the node's width, or, turned
// upward, its length.
int CaptionHeight(TCanvas& Canvas, const THeadTreeNode& Node, const TFont& Font, int ExtraHeight) {
    if (Node.NodeWidth <= 0)
        return 0;
    Canvas.Font()->Assign(Font);
    const std::string text = Node.Caption.empty() ? std::string(" ") : Node.Caption;
    const bool vertical = Node.LeafColumn != nullptr && Node.LeafColumn->Title() != nullptr &&
                          Node.LeafColumn->Title()->Orientation() == tohVertical;
    if (vertical)
        return Canvas.TextWidth(text) + 6;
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

TFont* TCustomDBGridEh::TMetricStepsEh::NodeTitleFont(const TCustomDBGridEh& Grid,
                                                      const THeadTreeNode& Node) {
    if (Node.LeafColumn != nullptr && Node.LeafColumn->Title() != nullptr)
        return Node.LeafColumn->Title()->Font();
    return Grid.d_->titleFont_.get();
}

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

void TCustomDBGridEh::MeasureRows() {
    TCanvas& canvas = *Canvas();
    const TEXTMETRIC metrics = MetricsOf(canvas, *Font());
    const int margin = (d_->flat_ ? 1 : 3) + GridLineWidthFor(gdoRowLinesEh);
    const int textHeight = std::max(canvas.TextHeight("Wg"), 1);
    const int lines = std::max(d_->rowLines_, 0);
    int height = d_->rowHeight_ > 0 || lines > 0
                     ? d_->rowHeight_ + (metrics.tmExternalLeading + metrics.tmHeight) * lines
                     : textHeight + margin;
    if (d_->extOptions_.Contains(gxoFitRowHeightToTextEh)) {
        height = TMetricStepsEh::FitRowHeightToText(height, textHeight, margin);
        d_->rowLines_ = (height - margin) / textHeight;
        d_->rowHeight_ = margin;
    }
    // A row is never less than a pixel: the row count divides by it.
    SetRowHeightsKeepingTitle(std::max(height, 1));
    const int buttonWidth = EditButtonWidth();
    d_->editButtonHeight_ = DefaultRowHeight() <= (buttonWidth * 3 + 1) / 2
                                ? DefaultRowHeight()
                                : EditButtonHeightForWidth(buttonWidth, d_->flat_);
    d_->wordWrapRoom_ =
        metrics.tmExternalLeading + metrics.tmHeight + metrics.tmInternalLeading + d_->titleMargin_ <
        DefaultRowHeight();
}

int TCustomDBGridEh::TMetricStepsEh::FitRowHeightToText(int Height, int TextHeight, int Margin) {
    const int lines = (Height - Margin) / TextHeight;
    const int rest = (Height - Margin) % TextHeight;
    if (lines > 0 && rest <= TextHeight / 2)
        return lines * TextHeight + Margin;
    return (lines + 1) * TextHeight + Margin;
}

void TCustomDBGridEh::SetRowHeightsKeepingTitle(int Height) {
    const bool titled = ShowsTitles() > 0 && RowCount() > 0;
    // Extents set to what they are would still close the editor: only changes are made.
    if (DefaultRowHeight() != Height) {
        const int title = titled ? RowHeights(0) : 0;
        SetDefaultRowHeight(Height);
        if (titled)
            SetRowHeights(0, title);
        return;
    }
    for (int row = titled ? 1 : 0; row < RowCount(); ++row)
        if (RowHeights(row) != Height)
            SetRowHeights(row, Height);
}

void TCustomDBGridEh::MeasureTitleRow() {
    if (ShowsTitles() == 0 || RowCount() == 0)
        return;
    TCanvas& canvas = *Canvas();
    const int count = columns_ ? columns_->Count() : 0;
    // The tallest of the columns' title fonts, else the grid's title font.
    const TFont* tallest = nullptr;
    int tallestHeight = 0;
    for (int i = 0; i < count; ++i) {
        TColumnEh* column = ColumnAt(i);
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
        canvas.Font()->Assign(*d_->titleFont_);
        tallestHeight = canvas.TextHeight("Wg");
        tallest = d_->titleFont_.get();
    }
    int height = tallestHeight + d_->titleMargin_;
    if (d_->titlePixelHeight_ != 0 || d_->titleLineCount_ != 0) {
        const TEXTMETRIC metrics = MetricsOf(canvas, *tallest);
        height = d_->titleLineCount_ * metrics.tmHeight + metrics.tmExternalLeading + d_->titlePixelHeight_ +
                 2 + (d_->options_.Contains(gdoRowLinesEh) ? 1 : 0);
    }
    if (d_->useMultiTitle_) {
        canvas.Font()->Assign(*d_->titleFont_);
        d_->headTree_->BuildFromColumns(*this);
        height = TMetricStepsEh::MeasureTitleChildren(*this, *d_->headTree_) -
                 (d_->extOptions_.Contains(gxoFixed3DEh) ? 1 : 3);
    }
    SetRowHeights(0, std::max(height, 1));
}
