// The grid's column collection: adding columns, the stored column order, and turning changes of
// columns into repaints, width changes and relayouts of the grid.
#include "data_grid/columns.h"

#include <algorithm>

#include "data_grid/column_title.h"
#include "data_grid/layout_scope.h"
#include "platform/rtl/format.h"
#include "platform/rtl/mul_div.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/string_stream.h"
#include "platform/rtl/update_scope.h"
#include "platform/rtl/writer.h"
#include "platform/ui/grid.h"

TDBGridColumnsEh::TDBGridColumnsEh(IGridColumnsHostEh* Grid, TCollectionItemClass ColumnClass)
    : TCollection(std::move(ColumnClass)), grid_(Grid) {}

// In a grid's collection, the column is made and its AfterConstruction runs inside the grid's
// layout bracket, ended before returning. With no grid, the same two steps run without one.
std::unique_ptr<TCollectionItem> TDBGridColumnsEh::MakeColumn(
    TCollection& Collection, const std::function<std::unique_ptr<TColumnEh>()>& Make) {
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(&Collection);
    IGridColumnsHostEh* grid = columns != nullptr ? columns->GridHost() : nullptr;
    if (grid == nullptr) {
        std::unique_ptr<TColumnEh> column = Make();
        column->AfterConstruction();
        return column;
    }
    auto layout = LayoutScope(*grid);
    std::unique_ptr<TColumnEh> column = Make();
    column->AfterConstruction();
    layout.UndoNow();
    return column;
}

TPersistent* TDBGridColumnsEh::GetOwner() const {
    return grid_ != nullptr ? grid_->ColumnsGridControl() : nullptr;
}

TColumnEh* TDBGridColumnsEh::Add() {
    return static_cast<TColumnEh*>(TCollection::Add());
}

TColumnEh* TDBGridColumnsEh::AddAutoColumn() {
    TColumnEh* column = Add();
    column->SetUserColumn(false);
    return column;
}

// Judged by the first column alone; an empty collection is not customized.
bool TDBGridColumnsEh::IsCustomized() const {
    return Count() > 0 && ColumnAt(0)->UserColumn();
}

void TDBGridColumnsEh::ReleaseValueLists() {
    for (int i = 0; i < Count(); ++i) ColumnAt(i)->SetFilterValueList(nullptr);
}

namespace {

// The collection as the streaming writer stores it. Two collections count as the same when this
// text matches.
std::string StoredText(TCollection& columns) {
    TStringStream out;
    TWriter writer(out);
    writer.WriteCollection(columns);
    return out.DataString();
}

}  // namespace

bool TDBGridColumnsEh::SameAs(const TDBGridColumnsEh& Other) const {
    // The counts are compared first, so collections of different sizes are never written out.
    return Other.Count() == Count() && StoredText(const_cast<TDBGridColumnsEh&>(*this)) ==
                                           StoredText(const_cast<TDBGridColumnsEh&>(Other));
}

// Example: fields A and B give "A","B". An empty collection gives an empty string.
std::string TDBGridColumnsEh::ColumnsIndex() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) text += "\"" + ColumnAt(i)->FieldName() + "\",";
    if (!text.empty())
        text.pop_back();
    return text;
}

// For each name in order, the first column with that field name moves to the name's position.
// Names matching no column are skipped. Example: columns X, Y, Z with "Z","X" end as Z, X, Y. All
// moves happen inside one update bracket, ended before return.
void TDBGridColumnsEh::SetColumnsIndex(const std::string& Value) {
    TStringList names;
    names.SetCommaText(Value);
    auto update = UpdateScope(*this);
    for (int i = 0; i < names.Count(); ++i)
        for (int c = 0; c < Count(); ++c)
            if (ColumnAt(c)->FieldName() == names[i]) {
                // A stored order may name more fields than the grid shows now: such a column
                // goes last instead of to a place the collection does not have.
                ColumnAt(c)->SetIndex(std::min(i, Count() - 1));
                break;
            }
    update.UndoNow();
}

// Nothing happens without a grid or while it loads. A null Item means the whole collection
// changed: the sort-marked list is rebuilt from the titles' indexes, which is where markers set
// during an update take effect, and the grid relays out. Afterwards a current column that is no
// longer visible gives way to the first visible one.
void TDBGridColumnsEh::Update(TCollectionItem* Item) {
    if (grid_ == nullptr || grid_->ColumnsGridControl()->ComponentState().Contains(csLoading))
        return;
    if (Item == nullptr) {
        grid_->RebuildSortMarkedList();
        grid_->RefreshLayout();
    } else {
        UpdateColumn(*static_cast<TColumnEh*>(Item));
    }
    if (Count() > 0 && !grid_->CurrentColumnVisible())
        grid_->SelectFirstVisibleColumn();
    if (!grid_->LayoutRunning())
        grid_->RefreshEditors();
}

// The column is invalidated even when it maps outside the grid's columns. A width that differs is
// pushed to the grid: the column's width if visible, else -1 with column lines shown or 0 without.
// An unchanged width under multi-title still relays out.
void TDBGridColumnsEh::UpdateColumn(TColumnEh& Column) {
    TCustomGrid& cells = *grid_->ColumnsGridControl();
    const int gridCol = grid_->DataColToGridCol(Column.Index());
    grid_->InvalidateColumn(gridCol);
    if (gridCol < 0 || gridCol >= cells.ColCount())
        return;
    const int shown = cells.ColWidths(gridCol);
    if (!grid_->AutoFitColWidths() || cells.ComponentState().Contains(csDesigning)) {
        if (shown != Column.Width()) {
            const int hidden = grid_->ColLinesShown() ? -1 : 0;
            cells.SetColWidths(gridCol, Column.Visible() ? Column.Width() : hidden);
        } else if (grid_->UseMultiTitle()) {
            grid_->RefreshLayout();
        }
        return;
    }
    // A hidden (-1) or collapsed (0) grid column has no width to scale by.
    if (shown > 0)
        FitInitialWidths(Column, gridCol);
}

// The user sized a column of an auto-fitting grid: its initial width scales with it and the next
// column gives or takes the difference.
void TDBGridColumnsEh::FitInitialWidths(TColumnEh& Column, int GridCol) {
    // The initial width scales by the column's new width against the width the grid still shows.
    // Example: initial 100, shown 200, new 240 gives 120, and the next column's initial width
    // loses 20, never going below 0. The next column is adjusted only when both a next grid column
    // and a next data column exist.
    const int oldInitial = Column.InitialWidth();
    const TCustomGrid& cells = *grid_->ColumnsGridControl();
    const int newInitial = MulDiv(oldInitial, Column.Width(), cells.ColWidths(GridCol));
    Column.SetInitialWidth(newInitial);
    if (GridCol < cells.ColCount() - 1 && Column.Index() + 1 < Count()) {
        TColumnEh* next = ColumnAt(Column.Index() + 1);
        next->SetInitialWidth(std::max(next->InitialWidth() + oldInitial - newInitial, 0));
    }
    grid_->RefreshLayout();
}

TColumnEh* TColumnsEhList::ColumnAt(int Index) const {
    CheckIndex(Index);
    return columns_[static_cast<std::size_t>(Index)];
}

void TColumnsEhList::PutColumn(int Index, TColumnEh* Column) {
    CheckIndex(Index);
    columns_[static_cast<std::size_t>(Index)] = Column;
}

// Index may equal Count, which appends.
void TColumnsEhList::Insert(int Index, TColumnEh* Column) {
    if (Index != Count())
        CheckIndex(Index);
    columns_.insert(columns_.begin() + Index, Column);
}

// The first match wins; -1 when absent.
int TColumnsEhList::IndexOf(const TColumnEh* Column) const {
    for (int i = 0; i < Count(); ++i)
        if (columns_[static_cast<std::size_t>(i)] == Column)
            return i;
    return -1;
}

void TColumnsEhList::Remove(const TColumnEh* Column) {
    // Removes every occurrence, not just the first.
    std::erase(columns_, Column);
}

void TColumnsEhList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
}
