/*
 * Gives each lookup-grid column a special-row cell and keeps that row and the grid's list fields
 * in step when columns move or resize. A cell's text, color and font follow the grid's special row
 * until they are set on the cell, and from then on the cell keeps its own value. Moving a column
 * reorders the special row's cell texts. For an automatic column, a move also recomputes the
 * list-field index and rebuilds the list-field names in the new column order. Resizing an
 * automatic column briefly marks it as a user column inside a collection update.
 */
#include "data_grid/lookup_grid_columns.h"
#include "data_grid/layout_scope.h"

#include <utility>

#include "data_controls/spec_row.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/lookup_grid.h"
#include "platform/db/field.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/font.h"

// The font starts as a copy of the column's font. Any later change marks it as the cell's own,
// except changes made while Font() refreshes it from the special row, which set refreshingFont_
// around the copy.
TGridColumnSpecCellEh::TGridColumnSpecCellEh(TDBLookupGridColumnEh* Column)
    : column_(Column), font_(std::make_unique<TFont>()) {
    font_->Assign(*Column->Font());
    font_->OnChange = [this](TObject*) {
        if (!refreshingFont_)
            fontOwn_ = true;
    };
}

TGridColumnSpecCellEh::~TGridColumnSpecCellEh() = default;

TPersistent* TGridColumnSpecCellEh::GetOwner() const {
    return column_;
}

TDBLookupGridEh* TGridColumnSpecCellEh::Grid() const {
    return column_ != nullptr ? column_->LookupGrid() : nullptr;
}

// An own text wins. Otherwise the text is the special row's cell at this column's index, or the
// stored text_ when there is no lookup grid.
std::string TGridColumnSpecCellEh::Text() const {
    if (textOwn_)
        return text_;
    TDBLookupGridEh* grid = Grid();
    return grid != nullptr ? grid->SpecRow()->CellTextAt(column_->Index()) : text_;
}

// A value equal to the stored text returns before textOwn_ is set, so assigning the current text
// leaves the cell following the special row.
void TGridColumnSpecCellEh::SetText(const std::string& Value) {
    if (Value == text_)
        return;
    text_ = Value;
    textOwn_ = true;
}

TColor TGridColumnSpecCellEh::Color() const {
    if (colorOwn_)
        return color_;
    TDBLookupGridEh* grid = Grid();
    return grid != nullptr ? grid->SpecRow()->Color() : color_;
}

void TGridColumnSpecCellEh::SetColor(TColor Value) {
    if (Value == color_)
        return;
    color_ = Value;
    colorOwn_ = true;
}

// Unless the font is the cell's own, it is copied again from the special row on each call. The
// const_cast lets the getter raise refreshingFont_ so this copy does not trip the OnChange handler
// into setting fontOwn_.
TFont* TGridColumnSpecCellEh::Font() const {
    TDBLookupGridEh* grid = Grid();
    if (!fontOwn_ && grid != nullptr) {
        auto* self = const_cast<TGridColumnSpecCellEh*>(this);
        self->refreshingFont_ = true;
        font_->Assign(*grid->SpecRow()->Font());
        self->refreshingFont_ = false;
    }
    return font_.get();
}

// This copy runs with refreshingFont_ down, so if it fires OnChange, the handler from the
// constructor marks the font as the cell's own.
void TGridColumnSpecCellEh::SetFont(const TFont& Value) {
    font_->Assign(Value);
}

// Text and color pass through the setters, so each becomes own unless it already equals the stored
// value. The font is copied only if the source owns its font. A source that is not a spec cell
// goes to the base Assign.
void TGridColumnSpecCellEh::Assign(const TPersistent& Source) {
    const auto* other = dynamic_cast<const TGridColumnSpecCellEh*>(&Source);
    if (other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    SetText(other->Text());
    SetColor(other->Color());
    if (other->FontOwn())
        SetFont(*other->Font());
}

TDBLookupGridColumnEh::TDBLookupGridColumnEh(TCollection& Collection)
    : TColumnEh(Collection), specCell_(std::make_unique<TGridColumnSpecCellEh>(this)) {}

TDBLookupGridColumnEh::~TDBLookupGridColumnEh() = default;

// Null when the owner grid is not a lookup grid; the cell then falls back to its stored values.
TDBLookupGridEh* TDBLookupGridColumnEh::LookupGrid() const {
    return dynamic_cast<TDBLookupGridEh*>(OwnerGrid());
}

namespace {

// The special row's cells in their new order after a column moved from one place to another.
void MoveSpecRowCell(TSpecRowEh& SpecRow, int ColumnCount, int From, int To) {
    // Example: cells "a;b;c" with From 0 and To 2 are joined again as "b;c;a".
    std::vector<std::string> cells;
    for (int i = 0; i < ColumnCount; ++i) cells.push_back(SpecRow.CellTextAt(i));
    if (From < 0 || From >= ColumnCount || To < 0 || To >= ColumnCount)
        return;
    std::string moved = std::move(cells[static_cast<std::size_t>(From)]);
    cells.erase(cells.begin() + From);
    cells.insert(cells.begin() + To, std::move(moved));
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) joined += (i == 0 ? "" : ";") + cells[i];
    SpecRow.SetCellsText(joined);
}

// The list-field index after the column at From moved to To.
int FollowMove(int ListIndex, int From, int To) {
    if (From == ListIndex)
        return To;
    if (From < ListIndex)
        --ListIndex;
    if (ListIndex >= To)
        ++ListIndex;
    return ListIndex;
}

}  // namespace

void TDBLookupGridColumnEh::MoveAsUserColumn(int Value) {
    // The user-column flag is restored when the scope ends, whatever it was before.
    TScopeExit restore([this, wasUser = UserColumn()] { SetUserColumn(wasUser); });
    SetUserColumn(true);
    TColumnEh::SetIndex(Value);
}

// A plain move happens when there is no lookup grid, the list link is inactive or the index is
// unchanged. The special row and the list-field index are shifted using the old index captured
// first, before the column itself moves.
void TDBLookupGridColumnEh::SetIndex(int Value) {
    TDBLookupGridEh* grid = LookupGrid();
    const int from = Index();
    if (grid == nullptr || !grid->ListDataLink()->Active() || Value == from) {
        TColumnEh::SetIndex(Value);
        return;
    }
    const int count = grid->Columns()->Count();
    if (!IsAutoColumn()) {
        MoveSpecRowCell(*grid->SpecRow(), count, from, Value);
        TColumnEh::SetIndex(Value);
        return;
    }
    // The layout lock spans the index update, the move and the new list-field string.
    auto lock = LayoutLockScope(*grid);
    grid->SetListFieldIndex(FollowMove(grid->ListFieldIndex(), from, Value));
    MoveSpecRowCell(*grid->SpecRow(), count, from, Value);
    MoveAsUserColumn(Value);
    std::string names;
    for (int i = 0; i < count; ++i) {
        TColumnEh* column = grid->Columns()->ColumnAt(i);
        TField* field = column->Field();
        // A bound field's name is preferred, and the column's FieldName is used when it has no
        // field.
        names += (i == 0 ? "" : ";") + (field != nullptr ? field->FieldName : column->FieldName());
    }
    grid->SetListField(names);
}

void TDBLookupGridColumnEh::SetWidth(int Value) {
    if (!IsAutoColumn()) {
        TColumnEh::SetWidth(Value);
        return;
    }
    // Sized like a user's column: the field's display width stays as it is. The grid hears of the
    // change only once the column is automatic again; a relayout meanwhile would take the columns
    // for the user's and reset the other automatic ones.
    TCollection* columns = Collection();
    if (columns != nullptr)
        columns->BeginUpdate();
    TScopeExit automatic([this, columns] {
        SetUserColumn(false);
        if (columns != nullptr)
            columns->EndUpdate();
    });
    SetUserColumn(true);
    TColumnEh::SetWidth(Value);
    // The column is automatic again before EndUpdate runs, so the collection's notification sees
    // it as automatic.
    automatic.UndoNow();
}
