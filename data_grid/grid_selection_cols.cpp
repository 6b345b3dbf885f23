// Whole columns selected from their titles: Ctrl toggles one, Shift extends a range from the anchor.
#include <algorithm>

#include "data_grid/columns.h"
#include "data_grid/grid_selection.h"

// Each entry keeps its place only while the column stays in the grid's collection; nothing here
// owns the columns.
TDBGridEhSelectionCols::TDBGridEhSelectionCols(IGridSelectionHostEh* Grid, TDBGridEhSelection* Owner)
    : grid_(Grid), owner_(Owner) {}

// Finds the column's position by comparing pointers with each column in the grid's collection. It
// returns -1 when the grid has no column collection, when Column is null, or when the column has
// left the collection. This is why stale entries never repaint and sort first in AddInOrder.
int TDBGridEhSelectionCols::CollectionIndex(const TColumnEh* Column) const {
    TDBGridColumnsEh* columns = grid_->Columns();
    if (columns == nullptr || Column == nullptr)
        return -1;
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->ColumnAt(i) == Column)
            return i;
    return -1;
}

bool TDBGridEhSelectionCols::Contains(const TColumnEh* Column) const {
    return std::find(columns_.begin(), columns_.end(), Column) != columns_.end();
}

// Keeps columns_ in collection order by inserting before the first entry whose position is
// greater. For example, with entries at positions 1 and 4, adding position 3 stops at 4 and gives
// 1, 3, 4. No duplicate check is made here, so callers test Contains or the selected state first.
void TDBGridEhSelectionCols::AddInOrder(TColumnEh* Column) {
    const int index = CollectionIndex(Column);
    auto later = std::find_if(columns_.begin(), columns_.end(),
                              [&](const TColumnEh* entry) { return CollectionIndex(entry) > index; });
    columns_.insert(later, Column);
}

void TDBGridEhSelectionCols::Remove(const TColumnEh* Column) {
    std::erase(columns_, Column);
}

void TDBGridEhSelectionCols::RepaintColumn(const TColumnEh* Column) {
    const int index = CollectionIndex(Column);
    if (index >= 0)
        grid_->InvalidateColumn(grid_->DataColToGridCol(index));
}

// Repaints every entry before the list is emptied, since afterwards nothing tells which grid
// columns showed as selected. Dropping the anchor makes the next Shift-click start a fresh range.
void TDBGridEhSelectionCols::Clear() {
    for (const TColumnEh* column : columns_) RepaintColumn(column);
    columns_.clear();
    anchorColumn_ = nullptr;
    owner_->NotifyChanged();
}

// A plain click replaces the selection and a Ctrl-type call adds to it. Either way the column
// becomes both anchor and shift point, and the record of Shift-made changes starts empty for the
// new range.
void TDBGridEhSelectionCols::SelectColumn(TColumnEh* Column, bool AddToSelection) {
    if (owner_->Kind() != gskColumnsEh)
        owner_->Reset();
    if (!AddToSelection)
        Clear();
    if (!Contains(Column))
        AddInOrder(Column);
    anchorColumn_ = Column;
    shiftColumn_ = Column;
    owner_->ChangeKind(gskColumnsEh);
    shiftChangedColumns_.clear();
}

// A column toggled off still becomes the anchor. StepColumn then sees an anchor that is not
// selected and treats the next Shift range as a deselection.
void TDBGridEhSelectionCols::ToggleColumn(TColumnEh* Column) {
    if (owner_->Kind() != gskColumnsEh)
        owner_->Reset();
    if (Contains(Column))
        Remove(Column);
    else
        AddInOrder(Column);
    anchorColumn_ = Column;
    shiftColumn_ = Column;
    owner_->ChangeKind(columns_.empty() ? gskNoneEh : gskColumnsEh);
    shiftChangedColumns_.clear();
}

TDBGridEhSelectionCols::Walk TDBGridEhSelectionCols::PlanWalk(int Anchor, int Shift, int Target) {
    Walk walk{Target, Target, 1, true, -1};
    if (Shift == Anchor) {
        walk.start = Anchor;
        walk.step = Target < Anchor ? -1 : 1;
        return walk;
    }
    if (Target == Shift)
        return walk;
    const bool wentRight = Anchor < Shift;
    // Further means the target lies beyond the shift point on the side the range already grew
    // towards.
    const bool further = wentRight ? Target > Shift : Target < Shift;
    walk.start = Shift;
    walk.step = Target > Shift ? 1 : -1;
    if (further)
        return walk;
    // Back towards the anchor: undo, and past the anchor select again from there.
    walk.adding = false;
    const bool crossesAnchor = wentRight ? Target < Anchor : Target > Anchor;
    if (crossesAnchor)
        walk.turn = Anchor;
    else
        walk.end = Target - walk.step;
    return walk;
}

// Only columns a Shift walk changed are undone when the walk retreats, so columns picked with Ctrl
// earlier stay as they were.
bool TDBGridEhSelectionCols::ShiftChanged(const TColumnEh* Column) const {
    return std::find(shiftChangedColumns_.begin(), shiftChangedColumns_.end(), Column) !=
           shiftChangedColumns_.end();
}

void TDBGridEhSelectionCols::Record(TColumnEh* Column) {
    if (!ShiftChanged(Column))
        shiftChangedColumns_.push_back(Column);
}

void TDBGridEhSelectionCols::Unrecord(const TColumnEh* Column) {
    std::erase(shiftChangedColumns_, Column);
}

// Undoing touches only columns recorded in shiftChangedColumns_, and the anchor itself is never
// changed. Hidden columns are never brought into the range. Even when nothing changes in the undo
// branch, the column is still repainted and the owner notified.
void TDBGridEhSelectionCols::StepColumn(TColumnEh* Column, bool Adding) {
    // An anchor toggled off makes the range a deselection.
    const bool selecting = Contains(anchorColumn_);
    const bool selected = Contains(Column);
    if (Adding) {
        if (selecting ? (selected || !Column->Visible()) : (!selected || Column == anchorColumn_))
            return;
        if (selecting)
            AddInOrder(Column);
        else
            Remove(Column);
        Record(Column);
    } else {
        if (selecting ? (!selected || Column == anchorColumn_) : (selected || !Column->Visible()))
            return;
        if (ShiftChanged(Column)) {
            if (selecting)
                Remove(Column);
            else
                AddInOrder(Column);
            Unrecord(Column);
        }
    }
    RepaintColumn(Column);
    owner_->NotifyChanged();
}

// Without an anchor, this adds Target as if clicked with Ctrl, and it becomes the anchor.
// Otherwise the loop steps from walk.start to walk.end inclusive. The flip at walk.turn happens
// before that position is stepped, and positions outside the collection are passed over without
// ending the walk.
void TDBGridEhSelectionCols::ExtendToColumn(TColumnEh* Target) {
    if (owner_->Kind() != gskColumnsEh)
        owner_->Reset();
    if (anchorColumn_ == nullptr) {
        SelectColumn(Target, true);
        anchorColumn_ = Target;
    } else {
        const Walk walk =
            PlanWalk(CollectionIndex(anchorColumn_), CollectionIndex(shiftColumn_), CollectionIndex(Target));
        TDBGridColumnsEh* columns = grid_->Columns();
        bool adding = walk.adding;
        for (int position = walk.start;; position += walk.step) {
            if (position == walk.turn)
                adding = !adding;
            if (position >= 0 && position < columns->Count())
                StepColumn(columns->ColumnAt(position), adding);
            if (position == walk.end)
                break;
        }
    }
    shiftColumn_ = Target;
    owner_->ChangeKind(columns_.empty() ? gskNoneEh : gskColumnsEh);
}

// Works from the back so erasing does not shift entries not yet visited. Re-sorting then restores
// collection order after columns were moved.
void TDBGridEhSelectionCols::DropStaleColumns() {
    for (std::size_t i = columns_.size(); i > 0; --i)
        if (CollectionIndex(columns_[i - 1]) < 0)
            columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    std::stable_sort(columns_.begin(), columns_.end(), [this](const TColumnEh* a, const TColumnEh* b) {
        return CollectionIndex(a) < CollectionIndex(b);
    });
}

// Covers the leftmost to the rightmost selected column with every row between. With columns 1 and
// 4 selected, the rectangle also spans unselected 2 and 3.
TGridRect TDBGridEhSelectionCols::AsGridRect() const {
    if (columns_.empty())
        return EmptyGridRectEh;
    int lowest = CollectionIndex(columns_.front());
    int highest = lowest;
    for (const TColumnEh* column : columns_) {
        lowest = std::min(lowest, CollectionIndex(column));
        highest = std::max(highest, CollectionIndex(column));
    }
    return {grid_->DataColToGridCol(lowest), 0, grid_->DataColToGridCol(highest), grid_->GridRowCount()};
}
