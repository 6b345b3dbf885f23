/*
 * Keeps the grid's selected rows as bookmark strings in an order-statistics red-black tree,
 * ordered by the dataset's own bookmark comparison, so rows are found by bookmark or by position.
 * Selecting the current row, clearing and deleting change the tree, then empty a one-entry search
 * cache through ListChanged and tell the grid's selection object. Search and Contains answer from
 * that cache first, so every change to the tree must be followed by ListChanged. AsGridRect turns
 * the selected buffered rows into a grid rectangle.
 */
#include "data_grid/bookmark_list.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <iterator>

#include "data_controls/system_adapters.h"
#include "data_grid/active_record_keeper.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_selection.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope_exit.h"

namespace {

// Orders entries as the list's dataset orders bookmarks.
struct EntryOrder {
    const TBookmarkListEh* List = nullptr;
    bool operator()(const std::string& A, const std::string& B) const {
        // The dataset is read afresh at each comparison; without one, bookmarks compare as plain
        // strings.
        return List->CompareEntries(A, B) < 0;
    }
};

using EntryTree = __gnu_pbds::tree<std::string, __gnu_pbds::null_type, EntryOrder, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace

struct TBookmarkListEh::Entries : EntryTree {
    using EntryTree::EntryTree;
};

TBookmarkListEh::TBookmarkListEh(IGridSelectionHostEh* Grid)
    : grid_(Grid), entries_(std::make_unique<Entries>(EntryOrder{this})) {}

int TBookmarkListEh::Count() const {
    return static_cast<int>(entries_->size());
}

TBookmarkListEh::~TBookmarkListEh() = default;

void TBookmarkListEh::ListChanged() {
    cachedBookmark_.clear();
    // A cachedIndex_ of -1 marks the cache as empty.
    cachedIndex_ = -1;
}

TDataSet* TBookmarkListEh::DataSet() const {
    return grid_->DataLink()->DataSet();
}

TDBGridEhSelection* TBookmarkListEh::Selection() const {
    return grid_->Selection();
}

std::string TBookmarkListEh::ItemAt(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    // find_by_order gives the Index-th entry in dataset order, so with entries a < b < c, index 1
    // gives b.
    return *entries_->find_by_order(static_cast<std::size_t>(Index));
}

void TBookmarkListEh::ClearAll() {
    // An empty list changes nothing, and so sends no notifications.
    if (entries_->empty())
        return;
    entries_->clear();
    ListChanged();
    if (TDBGridEhSelection* selection = Selection())
        selection->Revalidate();
    grid_->InvalidateWholeGrid();
    if (TDBGridEhSelection* selection = Selection())
        selection->NotifyChanged();
}

std::string TBookmarkListEh::CurrentBookmark() const {
    if (!dataLinkActive_ || DataSet() == nullptr)
        throw EInvalidGridOperation("Cannot perform this operation on a closed dataset");
    return DataSet()->GetBookmark();
}

bool TBookmarkListEh::IsCurrentRowSelected() {
    return Contains(CurrentBookmark());
}

void TBookmarkListEh::SelectCurrentRow(bool Selected) {
    const std::string bookmark = CurrentBookmark();
    // An empty dataset or a record not yet posted has no bookmark: there is nothing to select.
    if (bookmark.empty())
        return;
    // Inserting a present bookmark or erasing an absent one changes nothing, and then there is no
    // repaint or notification.
    const bool changed = Selected ? entries_->insert(bookmark).second : entries_->erase(bookmark) > 0;
    if (!changed)
        return;
    ListChanged();
    grid_->InvalidateGridRow(grid_->CurrentGridRow());
    TDBGridEhSelection* selection = Selection();
    if (selection == nullptr)
        return;
    // Rows replace a rectangle, columns or the whole grid.
    if (selection->Kind() != gskRowsEh && !entries_->empty()) {
        selection->Reset();
        selection->StoreKind(gskRowsEh);
    }
    selection->Revalidate();
    selection->NotifyChanged();
}

bool TBookmarkListEh::Search(const std::string& Bookmark, int& Index) {
    if (cachedIndex_ >= 0 && Bookmark == cachedBookmark_) {
        Index = cachedIndex_;
        return cachedFound_;
    }
    const auto at = entries_->lower_bound(Bookmark);
    const bool found = at != entries_->end() && CompareEntries(*at, Bookmark) == 0;
    // order_of_key counts the entries ordered before Bookmark, giving its place or its insertion
    // point: with entries a and c, searching b gives index 1 and false.
    const int low = static_cast<int>(entries_->order_of_key(Bookmark));
    cachedBookmark_ = Bookmark;
    cachedIndex_ = low;
    cachedFound_ = found;
    Index = low;
    return found;
}

bool TBookmarkListEh::Contains(const std::string& Bookmark) {
    if (cachedIndex_ >= 0 && Bookmark == cachedBookmark_)
        return cachedFound_;
    // The tree search uses the same dataset ordering as the insertions.
    return entries_->find(Bookmark) != entries_->end();
}

int TBookmarkListEh::PositionOf(const std::string& Bookmark) {
    int index = 0;
    return Search(Bookmark, index) ? index : -1;
}

int TBookmarkListEh::CompareEntries(const std::string& A, const std::string& B) const {
    const TDataSet* dataSet = DataSet();
    return dataSet != nullptr ? DataSetCompareBookmarkStrings(*dataSet, A, B) : A.compare(B);
}

void TBookmarkListEh::DeleteSelectedRecords() {
    TDataSet* dataSet = DataSet();
    if (dataSet == nullptr)
        return;
    {
        auto controls = ControlsDisabledScope(*dataSet);
        {
            // A delete that fails leaves the rows not yet deleted selected, and the list's users told.
            TScopeFail told([this] { ListChanged(); });
            while (!entries_->empty()) {
                const auto last = std::prev(entries_->end());
                dataSet->GotoBookmark(*last);
                dataSet->Delete();
                entries_->erase(last);
                ListChanged();
            }
        }
        // The disabled scope ends before the selection is revalidated.
        controls.UndoNow();
    }
    if (TDBGridEhSelection* selection = Selection())
        selection->Revalidate();
}

void TBookmarkListEh::LinkStateChanged(bool Active) {
    // ClearAll runs while dataLinkActive_ still holds the previous state.
    ClearAll();
    if (TDBGridEhSelection* selection = Selection())
        selection->Revalidate();
    dataLinkActive_ = Active;
}

TGridRect TBookmarkListEh::AsGridRect() {
    // Only the buffered records are shown; the rest of the dataset is never walked.
    TGridDataLinkEh& link = *grid_->DataLink();
    TDataSet* dataSet = DataSet();
    if (!link.Active() || dataSet == nullptr)
        return EmptyGridRectEh;
    int first = -1;
    int last = -1;
    {
        ActiveRecordKeeper keeper(link);
        // Only the link's buffered records are walked, and the active record is put back when the
        // keeper ends.
        for (int i = 0; i < link.RecordCount(); ++i) {
            link.SetActiveRecord(i);
            if (PositionOf(dataSet->GetBookmark()) < 0)
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return EmptyGridRectEh;
    const int above = grid_->TopDataOffset();
    // Every column is spanned, and unselected rows between the first and the last are included:
    // with rows 2 and 5 selected, an offset of 1 and 4 columns, the result is {0, 3, 3, 6}.
    return {0, first + above, grid_->GridColCount() - 1, last + above};
}
