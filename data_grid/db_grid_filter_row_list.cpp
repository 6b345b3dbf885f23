// The filter editor's drop-down list: the column's distinct values followed by the special items
// (empty, not empty, all, clear every filter and, for a sorting title button, the two sort orders),
// and what choosing an item does.
#include <cstdint>
#include <string_view>

#include "data_controls/dataset_field_value_list.h"
#include "data_controls/library_texts.h"
#include "data_grid/column.h"
#include "data_grid/column_filter.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_filter_row_editing.h"
#include "data_grid/db_grid_filter_row_quiet.h"
#include "data_grid/grid_style.h"
#include "data_grid/inplace_filter_edit.h"

namespace {

// Codes of the special list items, kept in each item's object slot. They start at 1 so that 0 can
// mean a plain value or no choice. Their order carries meaning: codes below fliSeparator are
// filter items, codes above it are sort items, and fliClearFilters splits the filter items that
// set the editor's text from the one that clears every filter.
enum TFilterListItemCode : std::intptr_t {
    fliEmpty = 1,
    fliNotEmpty = 2,
    fliAll = 3,
    fliClearFilters = 4,
    fliSeparator = 5,
    fliSortDescending = 6,
    fliSortAscending = 7
};

struct TFilterListItem {
    TFilterListItemCode Code;
    std::string_view Text;
};

// The special items in the order they follow the distinct values. The separator and the two sort
// items are only added when the column's title button sorts.
constexpr TFilterListItem FilterListItems[] = {
    {fliEmpty, SFilterEmptyValues},
    {fliNotEmpty, SFilterNotEmptyValues},
    {fliAll, SFilterAllValues},
    {fliClearFilters, SFilterClear},
    {fliSeparator, "-"},
    {fliSortDescending, SFilterSortDescending},
    {fliSortAscending, SFilterSortAscending},
};

// Used when the filter's stored list width or row count is 0 or less, as it is before any list has
// been closed.
constexpr int DefaultFilterListWidth = 100;
constexpr int DefaultFilterListRows = 17;

// Packs a code into the pointer-sized object slot of a list item; ChosenCode reads it back with
// the reverse cast.
void* CodeObject(TFilterListItemCode Code) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(Code));
}

// The special item chosen in the open list; 0 for a value or nothing.
std::intptr_t ChosenCode(TInplaceFilterEditEh& Editor) {
    const TPopupListboxEh* list = Editor.PopupList();
    const int index = list != nullptr ? list->ItemIndex() : -1;
    // An index of -1 (nothing picked) or one past the items gives 0, which FilterClosingUp treats
    // as an ordinary value.
    if (index < 0 || index >= Editor.Items()->Count())
        return 0;
    return reinterpret_cast<std::intptr_t>(Editor.Items()->GetObject(index));
}

}  // namespace

// Sets up the filter editor for a column. A filter with neither a list source nor a mem table gets
// a plain text editor: no edit button and no items hook, showing only the filter text. Otherwise
// the close-up hooks and the items hook are wired, the button is shown, and the stored list size
// is restored.
void TCustomDBGridEh::FillFilterList(int DataCol) {
    TInplaceFilterEditEh* editor = filterRow_->Editor;
    TColumnEh* column = ColumnAt(DataCol);
    TSTColumnFilterEh* filter = ColumnFilterOf(column);
    if (editor == nullptr || filter == nullptr)
        return;
    // The guard stays alive until the method returns, so every change in both branches is made
    // under it.
    const TQuietFilterEditorChanges quiet(*editor);
    editor->Items()->Clear();
    if (filter->ListSource() == nullptr && !HasMemTable()) {
        editor->SetValue(Variant::Null());
        editor->ItemsListHook = nullptr;
        editor->EditButton()->SetVisible(false);
        editor->SetText(ColumnFilterText(DataCol));
        return;
    }
    // The hooks capture this grid and route to filterRow_, which reads EditedColumn, so they act
    // on whichever column is being edited when they fire.
    editor->OnCloseUp = [this](TObject*, bool Accept) { filterRow_->FilterClosedUp(Accept); };
    editor->ClosingUpHook = [this](TObject*, bool& Accept) { filterRow_->FilterClosingUp(Accept); };
    editor->ItemsListHook = [this](TObject*) { filterRow_->FilterItemsNeeded(); };
    editor->SetValue(Variant::Null());
    editor->SetText("");
    editor->EditButton()->SetVisible(true);
    editor->DropDownBox()->SetSizable(true);
    // A filter with a key field shows the key list and its text; otherwise only the text is shown.
    if (!filter->FilterKeyField().empty())
        editor->ShowKeyAndText(filter->KeyValueList(), filter->FilterText());
    else
        editor->SetText(filter->FilterText());
    editor->DropDownBox()->SetWidth(filter->ListWidth() > 0 ? filter->ListWidth() : DefaultFilterListWidth);
    editor->DropDownBox()->SetRows(filter->ListRows() > 0 ? filter->ListRows() : DefaultFilterListRows);
}

// Fills the drop-down when it is needed: first the column's distinct values, then the special
// items, each tagged with its code.
void TGridFilterRowEditingEh::FilterItemsNeeded() {
    TColumnEh* column = grid_.ColumnAt(EditedColumn);
    TSTColumnFilterEh* filter = ColumnFilterOf(column);
    if (Editor == nullptr || filter == nullptr)
        return;
    // The value list is cached on the column. It is only built when none is cached and the filter
    // has a list source, so the source is read once per column.
    if (!column->FilterValueList() && filter->ListSource() != nullptr)
        column->SetFilterValueList(filter->BuildValueList());
    TStrings& items = *Editor->Items();
    items.BeginUpdate();
    if (column->FilterValueList())
        if (const TStrings* values = column->FilterValueList()->DistinctValues())
            items.AddStrings(*values);
    const bool sortItems =
        grid_.ExtOptions().Contains(gxoAutoSortMarkingEh) && column->Title()->TitleButton();
    // Without sort items, codes 1 to 4 are added and 5 to 7 are skipped. With sort items all seven
    // entries are added, the "-" separator included.
    for (const TFilterListItem& item : FilterListItems)
        if (item.Code < fliSeparator || sortItems)
            items.AddObject(std::string(item.Text), CodeObject(item.Code));
    items.EndUpdate();
}

// Runs as the list closes. It first stores the list's current width and rows on the filter, so
// FillFilterList reopens the list at that size. A special item then turns Accept off and acts
// through ChooseSpecialFilterItem instead of being taken as a value.
void TGridFilterRowEditingEh::FilterClosingUp(bool& Accept) {
    TColumnEh* column = grid_.ColumnAt(EditedColumn);
    TSTColumnFilterEh* filter = ColumnFilterOf(column);
    if (Editor == nullptr || filter == nullptr)
        return;
    if (const TPopupListboxEh* list = Editor->PopupList()) {
        filter->SetListWidth(list->Width());
        filter->SetListRows(list->RowCount());
    }
    // A rejected close counts as code 0, so the list size is still saved but nothing else happens.
    const std::intptr_t code = Accept ? ChosenCode(*Editor) : 0;
    if (code < fliEmpty)
        return;
    Accept = false;
    ChooseSpecialFilterItem(*column, static_cast<int>(code));
}

// Codes 6 and 7 first clear the sort marker on every column and empty the sort-marked list, so the
// chosen column becomes the only sort. Codes 1 to 3 set the editor text to a filter expression or
// to nothing.
void TGridFilterRowEditingEh::ChooseSpecialFilterItem(TColumnEh& Column, int Code) {
    if (Code > fliSeparator) {
        for (int i = 0; grid_.columns_ && i < grid_.columns_->Count(); ++i)
            if (TColumnEh* other = grid_.ColumnAt(i))
                other->Title()->SetSortMarker(smNoneEh);
        grid_.sortMarkedColumns_.clear();
    }
    switch (Code) {
        case fliEmpty:
            Editor->SetText("=Null");
            break;
        case fliNotEmpty:
            Editor->SetText("<>Null");
            break;
        case fliAll:
            Editor->SetText("");
            break;
        case fliClearFilters:
            grid_.ClearAllFilters();
            break;
        case fliSortDescending:
            Column.Title()->SetSortMarker(smUpEh);
            break;
        case fliSortAscending:
            Column.Title()->SetSortMarker(smDownEh);
            break;
        default:
            break;
    }
    // Example: code 4 always applies the filter row. Codes 1 to 3 apply it only when the style
    // applies filters on close-up. Codes 6 and 7 redo the sorting. The separator (5) falls through
    // every branch and changes nothing.
    if (Code == fliClearFilters ||
        (Code < fliClearFilters && grid_.Style() != nullptr && grid_.Style()->ApplyFilterOnCloseUp()))
        grid_.ApplyFilterRow();
    else if (Code > fliSeparator)
        grid_.SortMarkingChanged();
}

// An accepted value is applied at once only when the grid's style asks for it; otherwise the
// filter text simply stays in the editor.
void TGridFilterRowEditingEh::FilterClosedUp(bool Accept) {
    if (Accept && grid_.Style() != nullptr && grid_.Style()->ApplyFilterOnCloseUp())
        grid_.ApplyFilterRow();
}
