// RTF titles: one row of the columns' titles, or with multi-row titles the title tree over the
// exported columns as a matrix whose group titles are merged cells: a node covering several
// columns or rows loses the borders inside what it covers, the cells it covers are emptied, and
// they are marked merged with its own, so that the caption stands centred over all of them.
#include <algorithm>

#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/grid_export.h"
#include "data_grid/head_tree.h"
#include "platform/ui/font.h"

namespace {

// Twips per inch; the row spacing is written in twips.
constexpr int Twips = 1440;
constexpr int CanvasPixelsPerInch = ScreenPixelsPerInch;

}  // namespace

void TDBGridEhExportAsRTF::PutTitle(TColumnsEhList& Columns) {
    if (Grid()->UseMultiTitle())
        PutMultiRowTitle(Columns);
    else
        PutSingleRowTitle(Columns);
}

// One cell per exported column, in the order of Columns, with the title's colour as both shading
// and background.
void TDBGridEhExportAsRTF::PutSingleRowTitle(TColumnsEhList& Columns) {
    std::vector<TRtfCell> cells;
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumnTitleEh& title = *Columns.ColumnAt(i)->Title();
        TRtfCell cell;
        cell.Shading = title.Color();
        cell.Background = title.Color();
        cell.Alignment = title.Alignment();
        cell.Font = FontOf(*title.Font());
        cell.Text = title.Caption();
        cells.push_back(std::move(cell));
    }
    WriteRow(cells, RowSpacing());
}

// Row 0 holds each column's leaf; each later row lifts the columns with the lowest summed height
// to their parents. Leaves A and B under G, all of height 1, and a leaf C of height 2 give [A, B,
// C] and then [G, G, C].
TTitleMatrixEh TDBGridEhExportAsRTF::BuildTitleMatrix(TColumnsEhList& Columns) {
    // Leaves are looked up by column Index, so a tree out of step with the columns is rebuilt
    // first.
    if (Grid()->LeafColumns().size() != static_cast<std::size_t>(Grid()->Columns()->Count()))
        Grid()->BuildHeadTree();
    const THeadTreeNode* root = Grid()->HeadTree();
    std::vector<THeadTreeNode*> nodes;
    std::vector<int> heights;
    for (int i = 0; i < Columns.Count(); ++i) {
        THeadTreeNode* leaf =
            Grid()->LeafColumns().at(static_cast<std::size_t>(Columns.ColumnAt(i)->Index())).FLeaf;
        nodes.push_back(leaf);
        heights.push_back(leaf->NodeHeight);
    }
    TTitleMatrixEh matrix;
    // min_element needs a non-empty range; with no columns the matrix is empty.
    if (nodes.empty())
        return matrix;
    while (true) {
        matrix.push_back(nodes);
        const int lowest = *std::min_element(heights.begin(), heights.end());
        bool moved = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            THeadTreeNode* parent = nodes[i]->Parent;
            // Rising stops at the root; when no lowest column can rise, the last row pushed is the
            // top.
            if (heights[i] != lowest || parent == nullptr || parent == root)
                continue;
            nodes[i] = parent;
            heights[i] += parent->NodeHeight;
            moved = true;
        }
        if (!moved)
            return matrix;
    }
}

// Reached at a node's top-left cell, since rows go from the top and columns from the left, so the
// span only grows down and right; it then empties the other covered cells so later scans skip
// them. In the example, G at row 1, column 0 spans columns 0 and 1, and C at row 1, column 2 spans
// rows 0 and 1.
TTitleSpanEh TDBGridEhExportAsRTF::TitleCellSpan(TTitleMatrixEh& Matrix, int Col, int Row) {
    const auto at = [&Matrix](int C, int R) -> THeadTreeNode*& {
        return Matrix[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)];
    };
    THeadTreeNode* node = at(Col, Row);
    TTitleSpanEh span{Col, Col, Row, Row};
    while (span.Bottom > 0 && at(Col, span.Bottom - 1) == node) --span.Bottom;
    const int columns = static_cast<int>(Matrix[static_cast<std::size_t>(Row)].size());
    while (span.Right + 1 < columns && at(span.Right + 1, Row) == node) ++span.Right;
    for (int r = span.Bottom; r <= span.Top; ++r)
        for (int c = span.Left; c <= span.Right; ++c)
            if (c != Col || r != Row)
                at(c, r) = nullptr;
    return span;
}

// Flags are left, top, bottom, right, each dropped unless the cell lies on that edge. The first
// cell of a horizontal run gets \clmgf and later ones \clmrg; the top row, written first, gets
// \clvmgf and lower rows \clvmrg.
void TDBGridEhExportAsRTF::ExcludeInnerBorders(const TTitleSpanEh& Span) {
    for (int r = Span.Bottom; r <= Span.Top; ++r) {
        for (int c = Span.Left; c <= Span.Right; ++c) {
            std::array<bool, 4>& excluded = excludedBorders_[{c, r}];
            excluded[0] = c != Span.Left;
            excluded[1] = r != Span.Top;
            excluded[2] = r != Span.Bottom;
            excluded[3] = c != Span.Right;
            std::string& merge = mergeWords_[{c, r}];
            merge.clear();
            if (Span.Right > Span.Left)
                merge += c == Span.Left ? "\\clmgf" : "\\clmrg";
            if (Span.Top > Span.Bottom)
                merge += r == Span.Top ? "\\clvmgf" : "\\clvmrg";
        }
    }
}

std::vector<TDBGridEhExportAsRTF::TRtfCell> TDBGridEhExportAsRTF::TitleMatrixRow(TTitleMatrixEh& Matrix,
                                                                                 TColumnsEhList& Columns,
                                                                                 int Row) {
    std::vector<TRtfCell> cells;
    for (int c = 0; c < Columns.Count(); ++c) {
        THeadTreeNode* node = Matrix[static_cast<std::size_t>(Row)][static_cast<std::size_t>(c)];
        if (node != nullptr)
            ExcludeInnerBorders(TitleCellSpan(Matrix, c, Row));
        TRtfCell cell;
        // A null cell was covered by a span met earlier in this row or in a row above, and its
        // border and merge entries were stored then.
        const auto excluded = excludedBorders_.find({c, Row});
        for (std::size_t side = 0; side < 4; ++side)
            cell.Borders[side] = excluded == excludedBorders_.end() || !excluded->second[side];
        const auto merge = mergeWords_.find({c, Row});
        if (merge != mergeWords_.end())
            cell.Merge = merge->second;
        const TColumnTitleEh& title = *Columns.ColumnAt(c)->Title();
        // Group rows take the grid's fixed colour and title font instead of the column's own.
        cell.Shading = Row == 0 ? title.Color() : Grid()->FixedColor();
        cell.Background = cell.Shading;
        cell.Font = FontOf(Row == 0 ? *title.Font() : *Grid()->TitleFont());
        cell.Alignment = taCenter;
        cell.Text = node != nullptr ? node->Caption : std::string();
        // Covered cells above the leaf row are marked emptied; a covered leaf-row cell is not.
        cell.Emptied = node == nullptr && Row != 0;
        cells.push_back(std::move(cell));
    }
    return cells;
}

void TDBGridEhExportAsRTF::PutMultiRowTitle(TColumnsEhList& Columns) {
    // Half the extra title height converted to twips, less 20, then truncated: 8 pixels at 96 per
    // inch give 40.
    const std::string spacing = std::to_string(static_cast<int>(
        static_cast<double>(Grid()->TitleExtraHeight()) / 2 / CanvasPixelsPerInch * Twips - 20));
    TTitleMatrixEh matrix = BuildTitleMatrix(Columns);
    excludedBorders_.clear();
    mergeWords_.clear();
    // The highest row is the top of the title and is written first.
    for (int row = static_cast<int>(matrix.size()) - 1; row >= 0; --row)
        WriteRow(TitleMatrixRow(matrix, Columns, row), spacing);
}
