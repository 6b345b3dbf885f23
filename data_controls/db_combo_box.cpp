// The combo box's items, its current item and the way the item goes between the text, the key and
// the data.
#include "data_controls/db_combo_box.h"

#include "data_controls/field_edit_limit.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"
#include "platform/ui/image_list.h"

namespace {

bool IsTextField(const TField* field) {
    return field->DataType() == ftString || field->DataType() == ftWideString;
}

bool IsMemoField(const TField* field) {
    return field->DataType() == ftMemo || field->DataType() == ftFmtMemo;
}

}  // namespace

TCustomDBComboBoxEh::TCustomDBComboBoxEh(TComponent* AOwner)
    : TCustomDBEditEh(AOwner),
      items_(std::make_unique<TStringList>()),
      keyItems_(std::make_unique<TStringList>()),
      dropDownBox_(std::make_unique<TDropDownBoxEh>(this)) {}

// The change hooks are attached only after the constructors finish, so filling the lists earlier
// calls neither handler.
void TCustomDBComboBoxEh::AfterConstruction() {
    TCustomDBEditEh::AfterConstruction();
    items_->OnChange = [this] { ItemsChanged(); };
    keyItems_->OnChange = [this] { KeyItemsChanged(); };
}

TCustomDBComboBoxEh::~TCustomDBComboBoxEh() {
    // The handlers are dropped first, so the lists raise no change into this control as they are
    // destroyed.
    items_->OnChange = nullptr;
    keyItems_->OnChange = nullptr;
    if (popupList_ != nullptr) {
        // The list goes after the items: it must not read them on its way out.
        popupList_->OnData = nullptr;
        popupList_->OnMouseUp = nullptr;
        popupList_->OnGetImageIndex = nullptr;
    }
}

void TCustomDBComboBoxEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomDBEditEh::Notification(AComponent, Operation);
    // A popup list freed elsewhere is forgotten, and the list counts as closed.
    if (Operation == opRemove && AComponent != nullptr && AComponent == popupList_) {
        popupList_ = nullptr;
        listVisible_ = false;
    }
}

std::unique_ptr<TEditButtonEh> TCustomDBComboBoxEh::NewEditButton() {
    return std::make_unique<TVisibleEditButtonEh>(this);
}

// ---- Items

void TCustomDBComboBoxEh::Recount() {
    // A non-empty key list switches the box to key mode, in which items are shown and keys are
    // stored. Only pairs count: 5 items and 3 keys give 3 selectable items.
    keyBased_ = keyItems_->Count() > 0;
    itemsCount_ = keyBased_ ? std::min(items_->Count(), keyItems_->Count()) : items_->Count();
}

void TCustomDBComboBoxEh::ItemsChanged() {
    Recount();
    if (keyBased_)
        SetEditText("");
    RefreshReadOnly();
    SyncItemIndex();
    ClearFieldMaxLength();
    // The text emptied above belongs to the key still kept: show that key's item again.
    if (keyBased_)
        ApplyValue(value_);
    // The popup is recounted only when it shows these items.
    if (popupList_ != nullptr && popupList_->ItemsSource() == items_.get())
        popupList_->SetCount(items_->Count());
}

void TCustomDBComboBoxEh::KeyItemsChanged() {
    ItemsChanged();
    // New keys change how the field's value maps to an item, so the field is read again and the
    // edit button state is refreshed.
    FieldDataChanged();
    UpdateEditButtonControlsState();
}

void TCustomDBComboBoxEh::SetIndexOnly(int index) {
    // Anything out of range gives -1: with 3 usable items, both 3 and IndexOf's -1 give -1.
    itemIndex_ = index >= 0 && index < itemsCount_ ? index : -1;
}

void TCustomDBComboBoxEh::ListFollows() {
    if (popupList_ != nullptr && listVisible_)
        popupList_->SetItemIndex(itemIndex_);
}

void TCustomDBComboBoxEh::SyncItemIndex() {
    // Of equal texts the current item stays the one chosen.
    const std::string text = Text();
    // Example: with items "A", "B", "A" and item 2 current, text "A" keeps item 2, where IndexOf
    // would give 0.
    if (itemIndex_ < 0 || itemIndex_ >= items_->Count() || items_->Get(itemIndex_) != text)
        SetIndexOnly(items_->IndexOf(text));
    ListFollows();
    RefreshImageIndex();
}

void TCustomDBComboBoxEh::Change() {
    TCustomDBEditEh::Change();
    SyncItemIndex();
}

void TCustomDBComboBoxEh::RequestItems() {
    // The hook is asked for items only while the list is empty, so a hook that fills it is not
    // asked again.
    if (items_->Count() == 0 && ItemsListHook)
        ItemsListHook(this);
}

void TCustomDBComboBoxEh::ApplyItemIndex(int Index) {
    if (Index == itemIndex_)
        return;
    RequestItems();
    // Outside the usable items, no item is current and the value becomes Null, in either mode.
    if (Index < 0 || Index >= itemsCount_) {
        itemIndex_ = -1;
        value_ = Variant::Null();
    } else {
        itemIndex_ = Index;
        if (keyBased_)
            value_ = Variant(keyItems_->Get(Index));
    }
    RefreshImageIndex();
    ListFollows();
    // The text goes through the mask edit's SetText directly, after the index and value are set.
    TCustomMaskEdit::SetText(itemIndex_ < 0 ? std::string() : items_->Get(itemIndex_));
}

void TCustomDBComboBoxEh::SelectItem(int Index) {
    // A bound box does nothing at design time, and otherwise puts the dataset into edit before the
    // item changes.
    if (!IsUnbound()) {
        if (ComponentState().Contains(csDesigning))
            return;
        if (DataSource() != nullptr && DataSource()->DataSet() != nullptr)
            DataSource()->DataSet()->Edit();
    }
    ApplyItemIndex(Index);
    // While the data is being posted, only the item changes.
    if (DataPosting())
        return;
    // If the write fails, the record is reloaded so the field's old value shows again.
    TScopeFail showField([this] { DataLink()->ReloadRecord(); });
    CommitData();
}

void TCustomDBComboBoxEh::Clear() {
    if (keyBased_)
        SetValue(Variant::Null());
    else
        SetText("");
}

// ---- Text, value and data

void TCustomDBComboBoxEh::ApplyText(const std::string& Text) {
    if (!keyBased_) {
        TCustomDBEditEh::ApplyText(Text);
        SyncItemIndex();
        return;
    }
    // Example: with items "Red" and "Green" and keys "1" and "2", "Green" selects item 1 with
    // value "2". A text that is not a usable item is ignored, and nothing changes.
    const int i = items_->IndexOf(Text);
    if (i < 0 || i >= itemsCount_)
        return;
    itemIndex_ = i;
    RefreshImageIndex();
    ListFollows();
    value_ = Variant(keyItems_->Get(i));
    TCustomMaskEdit::SetText(Text);
}

void TCustomDBComboBoxEh::ApplyValue(const Variant& Value) {
    if (!keyBased_) {
        TCustomDBEditEh::ApplyValue(Value);
        SyncItemIndex();
        return;
    }
    // The value is kept even when no item matches, so a later change to the items can still show
    // it.
    value_ = Value;
    if (Value.IsNull()) {
        itemIndex_ = -1;
        TCustomMaskEdit::SetText("");
    } else {
        // A key without an item shows no text and names no item.
        SetIndexOnly(keyItems_->IndexOf(SafeVarToStr(Value)));
        TCustomMaskEdit::SetText(itemIndex_ < 0 ? std::string() : items_->Get(itemIndex_));
    }
    RefreshImageIndex();
    ListFollows();
}

Variant TCustomDBComboBoxEh::FetchValue() const {
    // In key mode the value is the stored key, not the shown text.
    return keyBased_ ? value_ : TCustomDBEditEh::FetchValue();
}

TAlignment TCustomDBComboBoxEh::FieldAlignment() const {
    return keyBased_ ? taLeftJustify : TCustomDBEditEh::FieldAlignment();
}

bool TCustomDBComboBoxEh::AcceptsChar(char32_t Key) const {
    // Key mode accepts every character, but the text itself is read-only in key mode (see
    // RefreshReadOnly).
    return keyBased_ || TCustomDBEditEh::AcceptsChar(Key);
}

void TCustomDBComboBoxEh::ClearFieldMaxLength() {
    // With no limit set there is nothing to clear, and key mode simply drops the limit.
    if (MaxLength() <= 0)
        return;
    if (keyBased_)
        SetMaxLength(0);
    else
        TCustomDBEditEh::ClearFieldMaxLength();
}

void TCustomDBComboBoxEh::FieldDataChanged() {
    TField* field = Field();
    if (field != nullptr) {
        if (field->Alignment != Alignment())
            Invalidate();
        if (!EditMaskAssigned())
            TCustomMaskEdit::SetEditMask(field->EditMask);
        // The field's size becomes the length limit only for a string field in text mode with no
        // limit of its own, and never at design time.
        if (!keyBased_ && IsTextField(field) && MaxLength() == 0 && !ComponentState().Contains(csDesigning))
            SetMaxLength(field->Size(), FieldEditLengthUnit(*field));
        // Key mode, or a focused box whose link can modify, takes the field's edit text as its
        // value. Otherwise the display text is shown and the item is found by text. Memo fields
        // use AsString in both cases.
        if (keyBased_ || (focused_ && DataLink()->IsModifiable())) {
            ApplyValue(Variant(IsMemoField(field) ? field->AsString() : field->Text()));
        } else {
            SetEditText(IsMemoField(field) ? field->AsString() : field->DisplayText());
            SyncItemIndex();
        }
    } else {
        if (!EditMaskAssigned())
            TCustomMaskEdit::SetEditMask("");
        // Without a field, an unbound box shows the link's own value, and a bound one shows
        // nothing.
        if (IsUnbound() && keyBased_) {
            ApplyValue(DataLink()->UnboundValue());
        } else if (keyBased_) {
            ApplyValue(Variant::Null());
        } else {
            SetEditText(IsUnbound() ? SafeVarToStr(DataLink()->UnboundValue()) : std::string());
            SyncItemIndex();
        }
    }
    // The shown text now matches the data.
    SetModified(false);
}

void TCustomDBComboBoxEh::RefreshReadOnly() {
    const bool holderRefuses =
        InplaceMode() && EditHolderIntf() != nullptr && !EditHolderIntf()->EditorCanModify(this);
    // Key mode is always read-only as text, so an item can only be chosen. The text is also
    // read-only while the link is not editing or while an in-place holder refuses changes.
    TEdit::ReadOnly = ReadOnly() || !DataLink()->Editing() || keyBased_ || holderRefuses;
}

// A bound box or a key-mode box writes its value as text, which in key mode is the key. Only an
// unbound text-mode box writes the typed text.
void TCustomDBComboBoxEh::PostTextToField() {
    if (!IsUnbound() || keyBased_)
        DataLink()->SetText(SafeVarToStr(FetchValue()));
    else
        DataLink()->SetText(EditText());
}

void TCustomDBComboBoxEh::CommitData() {
    // OnNotInList runs only when no item is current, and it receives the typed text.
    if (OnNotInList && itemIndex_ == -1) {
        bool recheck = false;
        OnNotInList(this, Text(), recheck);
        // The handler may have added the text to the items: it is then the item chosen.
        if (recheck)
            ApplyText(Text());
    }
    TCustomDBEditEh::CommitData();
}

std::string TCustomDBComboBoxEh::PaintCopyText() const {
    TField* field = Field();
    // Only while a copy is being painted is the text built from the field; otherwise the edit's
    // own text is used.
    const bool copy = paintingCopy_ || ControlState.Contains(csPaintCopy);
    if (!copy || field == nullptr)
        return TCustomDBEditEh::PaintCopyText();
    std::string text;
    if (keyBased_) {
        // In key mode the field's key is shown as its item's text, or as empty when no usable item
        // has that key.
        const int i = keyItems_->IndexOf(field->Text());
        if (i >= 0 && i < itemsCount_)
            text = items_->Get(i);
    } else {
        text = field->DisplayText();
    }
    if (CharCase() == ecUpperCase)
        return AnsiUpperCase(text);
    if (CharCase() == ecLowerCase)
        return AnsiLowerCase(text);
    return text;
}

// ---- Images

TCustomImageList* TCustomDBComboBoxEh::Images() const {
    return EditImage()->Images();
}

void TCustomDBComboBoxEh::SetImages(TCustomImageList* value) {
    EditImage()->SetImages(value);
    // Assigning images also makes the image area visible.
    EditImage()->SetVisible(true);
}

void TCustomDBComboBoxEh::RefreshImageIndex() {
    int index = itemIndex_;
    // The image follows the item index, which is -1 when no item is current, unless
    // OnGetItemImageIndex picks another.
    if (OnGetItemImageIndex)
        OnGetItemImageIndex(this, itemIndex_, index);
    baseImageIndex_ = index;
    TCustomDBEditEh::RefreshImageIndex();
}
