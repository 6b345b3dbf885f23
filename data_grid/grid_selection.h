#pragma once
// What the user has selected in a data grid: whole records (the grid's TBookmarkListEh), a block
// of cells between two corners, whole columns, or the whole grid. TDBGridEhSelection holds the kind
// and hands each question to the part that holds that kind.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_grid/grid_parts.h"
#include "data_grid/grid_selection_host.h"

class TBookmarkListEh;
class TColumnEh;
class TDataSet;
class TDBGridEhSelection;

// The selected columns, in ascending collection order; the columns are the grid's, not owned.
class TDBGridEhSelectionCols {
  public:
    TDBGridEhSelectionCols(IGridSelectionHostEh* Grid, TDBGridEhSelection* Owner);

    int Count() const { return static_cast<int>(columns_.size()); }
    TColumnEh* Items(int Index) const { return columns_.at(static_cast<std::size_t>(Index)); }
    bool Contains(const TColumnEh* Column) const;
    void AddInOrder(TColumnEh* Column);
    void Remove(const TColumnEh* Column);
    // Repaints the selected columns, empties the list and forgets the anchor.
    void Clear();
    void SelectColumn(TColumnEh* Column, bool AddToSelection);
    void ToggleColumn(TColumnEh* Column);
    // Shift on a title: extends the range from the anchor to the column, undoing only what the
    // same range extension did when it shrinks.
    void ExtendToColumn(TColumnEh* Target);
    // Forgets columns the grid no longer has and puts the rest back in collection order.
    void DropStaleColumns();
    TGridRect AsGridRect() const;

    TColumnEh* AnchorColumn() const { return anchorColumn_; }
    TColumnEh* ShiftColumn() const { return shiftColumn_; }
    const std::vector<TColumnEh*>& ShiftChangedColumns() const { return shiftChangedColumns_; }

  private:
    struct Walk {
        int start = 0;
        int end = 0;
        int step = 1;
        bool adding = true;
        int turn = -1;
    };
    static Walk PlanWalk(int Anchor, int Shift, int Target);
    void StepColumn(TColumnEh* Column, bool Adding);
    // The column's place in the grid's collection; -1 when the grid no longer has it.
    int CollectionIndex(const TColumnEh* Column) const;
    void RepaintColumn(const TColumnEh* Column);
    bool ShiftChanged(const TColumnEh* Column) const;
    void Record(TColumnEh* Column);
    void Unrecord(const TColumnEh* Column);

    std::vector<TColumnEh*> columns_;
    TColumnEh* anchorColumn_ = nullptr;
    TColumnEh* shiftColumn_ = nullptr;
    std::vector<TColumnEh*> shiftChangedColumns_;
    IGridSelectionHostEh* grid_;
    TDBGridEhSelection* owner_;
};

// One corner of a block of cells: a data column and a record.
struct TDBCell {
    int ColumnIndex = -1;
    std::string RowBookmark;
};

// The four rectangles that together cover what differs between two blocks; unused ones are empty.
std::array<TRect, 4> DifferenceRects(const TRect& A, const TRect& B);

class TDBGridEhSelectionRect {
  public:
    TDBGridEhSelectionRect(IGridSelectionHostEh* Grid, TDBGridEhSelection* Owner);

    const TDBCell& AnchorCell() const { return anchorCell_; }
    const TDBCell& MovingCell() const { return movingCell_; }
    void Reset();
    // The grid has an open dataset to compare bookmarks with.
    bool IsUsable() const;
    std::string TopRowBookmark() const;
    std::string GetBottomRow() const;
    // Moves the dataset through the rectangle's records, top to bottom, calling Visit on each.
    void ForEachRow(TDataSet& DataSet, const std::function<void()>& Visit) const;
    int LeftColIndex() const;
    int RightColIndex() const;
    bool CellSelected(int DataCol, const std::string& Bookmark) const;
    // Moves the opposite corner (and the anchor too unless kept) and repaints what changed.
    void ExtendTo(int DataCol, const std::string& Bookmark, bool KeepAnchor);
    // The client rectangle of the cells between two corners, as far as they are shown.
    TRect CellsBox(int Col1, const std::string& Bookmark1, const std::string& Bookmark2, int Col2) const;
    TGridRect AsGridRect() const;

  private:
    int Compare(const std::string& A, const std::string& B) const;
    void CheckUsable(const char* Where) const;
    int FirstBoxRow(const std::string& Bookmark) const;
    int LastBoxRow(const std::string& Bookmark) const;
    int BufferIndexOfBookmark(const std::string& Bookmark) const;
    std::string BufferedBookmark(int Index) const;

    TDBCell anchorCell_;
    IGridSelectionHostEh* grid_;
    TDBCell movingCell_;
    TDBGridEhSelection* owner_;
};

class TDBGridEhSelection {
  public:
    explicit TDBGridEhSelection(IGridSelectionHostEh* Grid);
    ~TDBGridEhSelection();

    TGridSelectionKindEh Kind() const { return kind_; }
    // Stores a new kind and lets the grid place its editors again.
    void ChangeKind(TGridSelectionKindEh Kind);
    // Stores the kind as it is, with none of a change's side effects.
    void StoreKind(TGridSelectionKindEh Kind) { kind_ = Kind; }
    // The grid's selected-rows list.
    TBookmarkListEh* RowList() const;
    TDBGridEhSelectionCols& Columns() { return *columns_; }
    TDBGridEhSelectionRect& Rect() { return *rect_; }
    IGridSelectionHostEh* Grid() const { return grid_; }

    // Whether a data cell of the record with this bookmark is selected; asked per painted cell.
    bool CellIsSelected(int DataCol, const std::string& Bookmark);
    // Clears what the kind holds, then the kind is none whatever the clearing did.
    void Reset();
    // Reset; while the grid is being freed only the kind is dropped.
    void Clear();
    void SelectWholeGrid();
    // A rows or columns selection with nothing left becomes none.
    void Revalidate();
    void LinkStateChanged(bool Active);
    // The grid cells the selection covers, for repainting.
    TGridRect AsGridRect();
    // Tells the grid's OnSelectionChange.
    void NotifyChanged();

  private:
    void ClearKind();
    void FinishReset();

    std::unique_ptr<TDBGridEhSelectionCols> columns_;
    IGridSelectionHostEh* grid_;
    std::unique_ptr<TDBGridEhSelectionRect> rect_;
    TGridSelectionKindEh kind_ = gskNoneEh;
};
