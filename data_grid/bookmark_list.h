#pragma once
// TBookmarkListEh: the records selected in a data grid, as the dataset's bookmark strings kept in
// the dataset's own bookmark order. Painting asks once per cell whether its record is selected, so
// the question is a tree search, and a one-entry cache answers the other cells of the same row.
// The entries are a balanced tree that knows each entry's index: selecting 100,000 rows one by one
// stays O(n log n), where a sorted array would move half of itself on every insert.
#include <memory>
#include <string>

#include "data_grid/grid_parts.h"

class IGridSelectionHostEh;
class TDataSet;
class TDBGridEhSelection;

class TBookmarkListEh {
  public:
    explicit TBookmarkListEh(IGridSelectionHostEh* Grid);
    ~TBookmarkListEh();
    TBookmarkListEh(const TBookmarkListEh&) = delete;
    TBookmarkListEh& operator=(const TBookmarkListEh&) = delete;

    // Empties a list that is not empty, then repaints the grid and tells of the change.
    void ClearAll();
    void Clear() { ClearAll(); }
    // The current record's bookmark; raises EInvalidGridOperation on a closed dataset.
    std::string CurrentBookmark() const;
    bool IsCurrentRowSelected();
    void SelectCurrentRow(bool Selected);
    // Whether the bookmark is selected; Index is its place or where it would go.
    bool Search(const std::string& Bookmark, int& Index);
    // Whether the bookmark is selected, without working out its place.
    bool Contains(const std::string& Bookmark);
    // The entry's index, -1 when the bookmark is not selected.
    int PositionOf(const std::string& Bookmark);
    int Count() const;
    // Raises EListError outside 0 .. Count() - 1.
    std::string ItemAt(int Index) const;
    int CompareEntries(const std::string& A, const std::string& B) const;
    // Deletes the selected records from the dataset, last first; stops at the first that fails.
    void DeleteSelectedRecords();
    void LinkStateChanged(bool Active);
    // The grid rows of the selected records shown, for repainting.
    TGridRect AsGridRect();
    bool DataLinkActive() const { return dataLinkActive_; }

  private:
    // The tree of entries in the dataset's bookmark order (bookmark_list.cpp): its header is large,
    // and every file that includes the grid's would pay for it.
    struct Entries;

    void ListChanged();
    TDataSet* DataSet() const;
    TDBGridEhSelection* Selection() const;

    std::string cachedBookmark_;
    bool cachedFound_ = false;
    int cachedIndex_ = -1;  // -1: nothing cached
    IGridSelectionHostEh* grid_;
    bool dataLinkActive_ = false;
    std::unique_ptr<Entries> entries_;
};
