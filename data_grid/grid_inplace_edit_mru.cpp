// The grid editor's list of remembered texts: it drops down under the text while the user types
// the start of one, follows the typing, and puts the chosen text into the cell.
#include <algorithm>

#include "data_controls/mru_list.h"
#include "data_controls/mru_list_drop_down.h"
#include "data_controls/mru_listbox.h"
#include "data_grid/column.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_inplace_edit.h"

// Makes the list window for this editor, with the window's mouse-up routed to MRUListMouseUp so
// that a left click can close the list.
TMRUListboxEh* TDBGridInplaceEdit::NewMRUListBox() {
    return NewMRUListBoxFor(*this, [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                          int Y) { MRUListMouseUp(Sender, Button, Shift, X, Y); });
}

TMRUListboxEh* TDBGridInplaceEdit::MRUListBox() {
    // Made on first use and kept in mruListWindow_, so later calls return the same window.
    if (mruListWindow_ == nullptr)
        mruListWindow_ = NewMRUListBox();
    return mruListWindow_;
}

void TDBGridInplaceEdit::DropDownMRUList() {
    if (mruList_ == nullptr)
        return;
    TMRUListboxEh& list = *MRUListBox();
    // Taken before the list is sized and moved, and put back after the move below.
    const bool gripResized = list.SizeGripResized();
    // Cut short by a key waiting in the queue: closed, and the matches found so far are shown.
    if (!mruList_->FilterByPrefix(*list.Items(), EditText()))
        MRUListClosed(false);
    const int matches = list.Items()->Count();
    // The shown rows are capped by the list's Rows setting: 12 matches with Rows 8 show 8 rows,
    // and 3 matches show 3.
    const int rows = std::min(matches, mruList_->Rows());
    list.SizeForRows(rows);
    // A list already open only follows the text's place, and closes once no remembered text
    // matches.
    if (mruList_->DroppedDown()) {
        MoveMRUListBox(list, ScreenTextRectOf(*this));
        list.SetSizeGripResized(gripResized);
        if (matches == 0)
            MRUListClosed(false);
        return;
    }
    // A closed list with no matches stays closed.
    if (matches == 0)
        return;
    StyleMRUListBox(list, *this);
    list.SizeForRows(rows);
    const TRect textRect = ScreenTextRectOf(*this);
    // The list's own Width is used only when it is set and wider than the text: with a 120-pixel
    // text rectangle, a Width of 0 or 80 gives 120, and 200 gives 200.
    const int width =
        mruList_->Width() > 0 && mruList_->Width() > textRect.Width() ? mruList_->Width() : textRect.Width();
    ShowMRUListBox(list, *mruList_, textRect, width, [this](TObject* Sender) { MRUListBoxResized(Sender); });
}

void TDBGridInplaceEdit::MRUListClosed(bool Accept) {
    if (mruList_ == nullptr || !mruList_->DroppedDown() || mruListWindow_ == nullptr)
        return;
    TMRUListboxEh& list = *mruListWindow_;
    HideMRUListBox(list, *mruList_, *this);
    IGridInplaceEditHostEh* grid = OwnerGrid();
    // Accepting puts the item in only when the editor is not read-only and the data link goes into
    // edit; otherwise the list just closes.
    if (!Accept || ReadOnly || grid == nullptr || !grid->DataLink()->Edit())
        return;
    const int index = list.ItemIndex();
    if (index < 0 || index >= list.Items()->Count())
        return;
    SetText((*list.Items())[index]);
    grid->StoreEditText(Text());
    if (Focused())
        SelectAll();
}

void TDBGridInplaceEdit::MRUListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                        int Y) {
    (void)Sender;
    (void)Shift;
    // A release inside the list's client area accepts the selected item; a release outside closes
    // the list without it.
    if (Button == mbLeft && mruListWindow_ != nullptr)
        MRUListClosed(mruListWindow_->ClientRect().Contains({X, Y}));
}

void TDBGridInplaceEdit::AcceptMRUItem(const std::string& Item, bool& Accept) {
    if (mruList_ == nullptr) {
        Accept = false;
        return;
    }
    // An item passes when it starts with the edit text, with case counted as the list sets; the
    // column's OnFilterItem may then change that verdict.
    Accept = MRUItemStartsWith(Item, EditText(), mruList_->CaseSensitive());
    if (mruList_->OnFilterItem)
        mruList_->OnFilterItem(CurrentColumn(), Item, Accept);
}

void TDBGridInplaceEdit::MRUListBoxResized(TObject* Sender) {
    (void)Sender;
    if (mruList_ == nullptr || !mruList_->DroppedDown() || mruListWindow_ == nullptr)
        return;
    KeepMRUListBoxSize(*mruListWindow_, *mruList_);
}

// Runs after each user edit: a text back to blank closes an open list, and a non-blank text opens
// it while no other drop-down is shown.
void TDBGridInplaceEdit::ReconsiderMRUList() {
    if (mruList_ == nullptr)
        return;
    const std::string blank = BlankTextOf(*this);
    if (mruList_->DroppedDown() && EditText() == blank) {
        MRUListClosed(false);
        return;
    }
    if (mruList_->Active() && IsShowing() && !listShown_ && EditText() != blank)
        DropDownMRUList();
}
