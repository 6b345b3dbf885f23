// The title's sort marker and sort index, kept in step with the grid's list of sort-marked
// columns, and the room the marker takes in the title cell.
#include <algorithm>
#include <memory>
#include <string>

#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/grid_columns_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"

namespace {

// The columns of the title's collection as titles.
template <class Visit>
void ForEachTitle(TColumnEh& column, Visit visit) {
    TCollection* collection = column.Collection();
    if (collection == nullptr)
        return;
    for (int i = 0; i < collection->Count(); ++i)
        visit(*static_cast<TColumnEh*>(collection->Items(i))->Title());
}

}  // namespace

bool TColumnTitleEh::CollectionUpdating() const {
    TCollection* collection = column_.Collection();
    return collection != nullptr && collection->UpdateCount() > 0;
}

// With multi-sort marking, a title that already has an index keeps it; otherwise it takes the next
// free rank. Example: titles ranked 1 and 2 exist, so this one gets 3 and is appended to the
// grid's list. The count includes this title, but its own index is still 0 at that point.
void TColumnTitleEh::MarkSorted() {
    IGridColumnsHostEh* grid = column_.GridHost();
    if (grid != nullptr && grid->MultiSortMarking()) {
        if (sortIndex_ != 0)
            return;
        int sorted = 0;
        ForEachTitle(column_, [&](const TColumnTitleEh& title) { sorted += title.sortIndex_ != 0 ? 1 : 0; });
        sortIndex_ = sorted + 1;
        grid->SortMarkedColumns().push_back(&column_);
        return;
    }
    // Single marking: each other marked title is cleared first. Each clear runs that title's
    // UnmarkSorted, which in this branch empties the grid's list, so the list is set to this
    // column only after the loop.
    ForEachTitle(column_, [&](TColumnTitleEh& title) {
        if (&title != this && title.sortMarker_ != smNoneEh)
            title.SetSortMarker(smNoneEh);
    });
    sortIndex_ = 1;
    if (grid != nullptr)
        grid->SortMarkedColumns().assign(1, &column_);
}

// Multi marking: titles ranked after this one move up by one, so the ranks stay 1..n with no gap.
// Example: ranks 1, 2, 3 and unmarking 2 leaves the third title at 2. A title with index 0 has
// nothing to remove.
void TColumnTitleEh::UnmarkSorted() {
    IGridColumnsHostEh* grid = column_.GridHost();
    if (grid != nullptr && grid->MultiSortMarking()) {
        if (sortIndex_ == 0)
            return;
        ForEachTitle(column_, [&](TColumnTitleEh& title) {
            if (title.sortIndex_ > sortIndex_)
                --title.sortIndex_;
        });
        std::erase(grid->SortMarkedColumns(), &column_);
        sortIndex_ = 0;
        return;
    }
    // In single marking at most one column is marked, so clearing it empties the list.
    sortIndex_ = 0;
    if (grid != nullptr)
        grid->SortMarkedColumns().clear();
}

void TColumnTitleEh::SetSortMarker(TSortMarkerEh Value) {
    if (Value == sortMarker_)
        return;
    sortMarker_ = Value;
    // The grid rebuilds its list from the indexes once the update ends.
    if (CollectionUpdating())
        return;
    // Any marker other than none counts as marked. Turning down into up runs MarkSorted again,
    // which keeps the existing rank in multi marking.
    if (Value != smNoneEh)
        MarkSorted();
    else
        UnmarkSorted();
    column_.NotifyChanged(false);
}

// Negative values become 0. While the collection updates, the value is stored as given. Otherwise
// a rank changes only by swapping with the title that holds it, so an unmarked title, 0, or a rank
// no title holds is ignored. Example: A=1, B=2; setting A to 2 gives A=2, B=1.
void TColumnTitleEh::SetSortIndex(int Value) {
    Value = std::max(Value, 0);
    if (Value == sortIndex_)
        return;
    if (CollectionUpdating()) {
        sortIndex_ = Value;
        return;
    }
    if (sortMarker_ == smNoneEh || Value == 0)
        return;
    TColumnTitleEh* holder = nullptr;
    ForEachTitle(column_, [&](TColumnTitleEh& title) {
        if (holder == nullptr && &title != this && title.sortIndex_ == Value)
            holder = &title;
    });
    if (holder == nullptr)
        return;
    std::swap(holder->sortIndex_, sortIndex_);
    if (IGridColumnsHostEh* grid = column_.GridHost()) {
        std::vector<TColumnEh*>& marked = grid->SortMarkedColumns();
        auto own = std::find(marked.begin(), marked.end(), &column_);
        auto other = std::find(marked.begin(), marked.end(), &holder->column_);
        // The entries are swapped only when both columns are in the grid's list; otherwise only
        // the indexes swap.
        if (own != marked.end() && other != marked.end())
            std::iter_swap(own, other);
    }
    column_.NotifyChanged(false);
}

// Without KeepOthers, every other title is cleared and the marker cycles none, down, up, down.
// With KeepOthers it cycles none, down, up, none, so a third click removes the column from a
// multi-column sort.
void TColumnTitleEh::CycleSortMarker(bool KeepOthers) {
    if (!KeepOthers)
        ForEachTitle(column_, [&](TColumnTitleEh& title) {
            if (&title != this)
                title.SetSortMarker(smNoneEh);
        });
    switch (sortMarker_) {
        case smNoneEh:
            SetSortMarker(smDownEh);
            break;
        case smDownEh:
            SetSortMarker(smUpEh);
            break;
        case smUpEh:
            SetSortMarker(KeepOthers ? smNoneEh : smDownEh);
            break;
    }
}

// The marker takes 16 pixels. The rank number is added only when two or more columns are marked,
// measured in the number font. If the total exceeds the column width less 4, it first loses 14,
// then the number and 2 more. Example: number 6 wide, column 10 wide (room 6): 22, then 8, then 0.
int TColumnTitleEh::SortMarkerAreaWidth() const {
    if (sortIndex_ == 0)
        return 0;
    int width = 16;
    int numberWidth = 0;
    IGridColumnsHostEh* grid = column_.GridHost();
    if (grid != nullptr && grid->SortMarkedColumns().size() >= 2) {
        TCanvas* canvas = grid->ColumnsGridControl()->Canvas();
        // The grid's canvas is left with this font after measuring.
        canvas->Font()->Assign(SortMarkerNumberFont());
        numberWidth = canvas->TextWidth(std::to_string(sortIndex_));
        width += numberWidth;
    }
    const int room = column_.Width() - 4;
    if (width > room)
        width -= 14;
    if (width > room)
        width -= numberWidth + 2;
    return width;
}

const TFont& SortMarkerNumberFont() {
    // Arial with 8-pixel characters, as the sort marker glyphs are drawn.
    static const std::unique_ptr<const TFont> font = [] {
        auto made = std::make_unique<TFont>();
        made->SetName("Arial");
        made->SetHeight(-8);
        return made;
    }();
    return *font;
}

// A column without a title reports no marker and index 0, and ignores a new marker.
TSortMarkerEh TColumnEh::SortMarker() const {
    return title_ ? title_->SortMarker() : smNoneEh;
}

void TColumnEh::SetSortMarker(TSortMarkerEh Value) {
    if (title_)
        title_->SetSortMarker(Value);
}

int TColumnEh::SortIndex() const {
    return title_ ? title_->SortIndex() : 0;
}
