// Building the title tree from the grid's columns: every column becomes a leaf of the root, then
// runs of adjacent leaves whose captions start with the same word get a group node of that word,
// pass after pass, until no caption has a group word left to give.
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/grid_text_words.h"
#include "data_grid/head_tree.h"
#include "data_grid/head_tree_host.h"

namespace {

constexpr int GroupTitleHeight = 20;
constexpr int SortMarkerIndent = 16;

const TWordDelimitersEh& TitleDelimiters() {
    static const TWordDelimitersEh delimiters{'|'};
    return delimiters;
}

void DropFirstWord(THeadTreeNode* Leaf, int SecondWordPos) {
    Leaf->Caption.erase(0, static_cast<std::size_t>(SecondWordPos - 1));
}

// One pass over the leaves; false when it changed nothing.
bool GroupPass(THeadTreeNode& Root, std::vector<TLeafCol>& Leaves) {
    bool changed = false;
    const std::size_t count = Leaves.size();
    for (std::size_t i = 0; i < count; ++i) {
        THeadTreeNode* leaf = Leaves[i].FLeaf;
        int second = NthWordPosition(2, leaf->Caption, TitleDelimiters());
        if (second == 0)
            continue;
        const std::string word = NthWord(1, leaf->Caption, TitleDelimiters());
        std::size_t j = i;
        while (j + 1 < count && NthWord(1, Leaves[j + 1].FLeaf->Caption, TitleDelimiters()) == word)
            DropFirstWord(Leaves[j++].FLeaf, second);
        DropFirstWord(Leaves[j].FLeaf, second);
        changed = true;
        if (leaf->AncestorCount() == Leaves[j].FLeaf->AncestorCount()) {
            Root.GroupSiblings(leaf, Leaves[j].FLeaf, word, GroupTitleHeight);
            return true;
        }
    }
    return changed;
}

}  // namespace

void THeadTreeNode::BuildFromColumns(IGridHeadTreeHostEh& Grid) {
    FreeChildren();
    TDBGridColumnsEh& columns = *Grid.Columns();
    const bool colLines = Grid.GridOptions().Contains(gdoColLinesEh);
    std::vector<TLeafCol>& leaves = Grid.LeafColumns();
    const int titleHeight = Grid.FirstRowHeight();
    leaves.assign(static_cast<std::size_t>(columns.Count()), TLeafCol{});
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnEh* column = columns.ColumnAt(i);
        const int hidden = colLines ? -1 : 0;
        THeadTreeNode* leaf = AppendChild(this, column->Title()->Caption(), titleHeight,
                                          column->Visible() ? column->Width() : hidden);
        leaf->LeafColumn = column;
        if (column->Title()->SortMarker() != smNoneEh)
            leaf->TextIndent = SortMarkerIndent;
        leaf->LineWidth = colLines ? 1 : 0;
        leaves[static_cast<std::size_t>(i)] = TLeafCol{leaf, leaf->LeafColumn};
    }
    while (GroupPass(*this, leaves)) {
    }
}
