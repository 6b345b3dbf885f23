// The edit control's construction, settings and the way its value goes between the text and the data.
#include "data_controls/db_edit.h"

#include <algorithm>
#include <cmath>

#include "data_controls/edit_button_menu.h"
#include "data_controls/field_edit_limit.h"
#include "data_controls/mru_listbox.h"
#include "data_controls/variant_kinds.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/control_canvas.h"
#include "platform/ui/image_list.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/shape.h"

namespace {

// String and wide-string fields are the only ones whose Size sets or clears the edit's MaxLength.
bool IsTextField(const TField* field) {
    return field->DataType() == ftString || field->DataType() == ftWideString;
}

// Memo fields are shown through AsString instead of Text or DisplayText.
bool IsMemoField(const TField* field) {
    return field->DataType() == ftMemo || field->DataType() == ftFmtMemo;
}

}  // namespace

std::string SafeVarToStr(const Variant& value) {
    // An array has no single text, so it gives an empty string without any conversion; any
    // conversion that throws also gives an empty string.
    if (value.IsArray())
        return "";
    try {
        return VarToStr(value);
    } catch (...) {
        return "";
    }
}

TCustomDBEditEh::TCustomDBEditEh(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    // csCaptureMouse keeps mouse messages coming while a button is held; csReplicatable allows the
    // control to be painted as a copy, which PaintWindowEh handles.
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Include(csReplicatable);
}

void TCustomDBEditEh::AfterConstruction() {
    TCustomMaskEdit::AfterConstruction();
    // The parts are made here rather than in the constructor, so that a descendant's overrides of
    // the virtual New* factories are the ones called.
    dataLink_ = NewDataLink();
    dataLink_->SetControl(this);
    BindLinkHooks();
    editButton_ = NewEditButton();
    editButton_->OnChangeHook = [this](TEditButtonEh*) { EditButtonChanged(); };
    editButtons_ = NewEditButtons();
    editButtons_->OnChangeHook = [this](TCollectionItem*) { EditButtonChanged(); };
    editImage_ = NewEditImage();
    mruList_ = std::make_unique<TMRUListEh>(this);
    mruList_->OnDropDown = [this](TMRUListEh*) { MRUListDropDown(); };
    mruList_->OnCloseUp = [this](TMRUListEh*, bool accept) { MRUListCloseUp(accept); };
    // These run only once the link and the image exist, because both read them.
    RefreshReadOnly();
    RefreshImageIndex();
}

TCustomDBEditEh::~TCustomDBEditEh() {
    // Letting go of the data source must not call back into a control half gone.
    if (dataLink_) {
        // Each hook is cleared before SetDataSource(nullptr), so detaching cannot run
        // FieldDataChanged or CommitData.
        dataLink_->DataChangeHook = nullptr;
        dataLink_->EditingChangeHook = nullptr;
        dataLink_->UpdateDataHook = nullptr;
        dataLink_->ActiveChangeHook = nullptr;
        dataLink_->SetDataSource(nullptr);
    }
    if (mruList_) {
        // These lambdas capture this, so they are cleared before the members they could reach are
        // destroyed.
        mruList_->OnDropDown = nullptr;
        mruList_->OnCloseUp = nullptr;
    }
    if (editButton_)
        editButton_->OnChangeHook = nullptr;
    if (editButtons_)
        editButtons_->OnChangeHook = nullptr;
}

void TCustomDBEditEh::BindLinkHooks() {
    dataLink_->DataChangeHook = [this](TFieldDataLinkEh*) {
        FieldDataChanged();
        // The text is refreshed first, then the state of the button controls.
        UpdateEditButtonControlsState();
    };
    dataLink_->EditingChangeHook = [this](TFieldDataLinkEh*) { LinkEditingChanged(); };
    dataLink_->UpdateDataHook = [this](TFieldDataLinkEh*) { CommitData(); };
    dataLink_->ActiveChangeHook = [this](TFieldDataLinkEh*) { LinkActiveChanged(); };
}

void TCustomDBEditEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    // Only removals matter here: each reference to the removed component is dropped so that it is
    // never used afterwards.
    if (Operation != opRemove || AComponent == nullptr)
        return;
    if (dataLink_ && AComponent == DataSource())
        SetDataSource(nullptr);
    if (editImage_ && AComponent == editImage_->Images())
        editImage_->SetImages(nullptr);
    if (editButton_ && AComponent == editButton_->DropdownMenu())
        editButton_->SetDropdownMenu(nullptr);
    if (editButtons_)
        for (int i = 0; i < editButtons_->Count(); ++i)
            if (editButtons_->GetButton(i)->DropdownMenu() == AComponent)
                editButtons_->GetButton(i)->SetDropdownMenu(nullptr);
    if (AComponent == mruListBox_)
        mruListBox_ = nullptr;
    ForgetButtonControl(AComponent);
}

void TCustomDBEditEh::ForgetButtonControl(TComponent* component) {
    auto found = std::find_if(buttonControls_.begin(), buttonControls_.end(), [component](const auto& line) {
        return line.EditButtonControl == component || line.ButtonLine == component;
    });
    if (found == buttonControls_.end())
        return;
    // Each row entry pairs a separator with a button control; whichever one was removed, the other
    // is its partner.
    TControl* partner = found->EditButtonControl == component ? static_cast<TControl*>(found->ButtonLine)
                                                              : found->EditButtonControl;
    // The entry is erased before its partner is freed, so a later lookup for the partner finds
    // nothing.
    buttonControls_.erase(found);
    // The partner is not freed while the edit itself is being destroyed.
    if (!ComponentState().Contains(csDestroying))
        Free(partner);
}

void TCustomDBEditEh::Loaded() {
    TCustomMaskEdit::Loaded();
    // After loading, a MaxLength that only mirrors the field's size is dropped.
    ClearFieldMaxLength();
    RefreshBorderState();
}

// Parts.

bool TCustomDBEditEh::ButtonsUsable() const {
    return Enabled() && dataLink_ && dataLink_->IsActive();
}

std::unique_ptr<TFieldDataLinkEh> TCustomDBEditEh::NewDataLink() {
    return std::make_unique<TFieldDataLinkEh>(this);
}

std::unique_ptr<TEditButtonEh> TCustomDBEditEh::NewEditButton() {
    return std::make_unique<TEditButtonEh>(this);
}

TEditButtonControlEh* TCustomDBEditEh::NewEditButtonControl() {
    return NewEditButtonControlFor(*this);
}

std::unique_ptr<TEditButtonsEh> TCustomDBEditEh::NewEditButtons() {
    return std::make_unique<TEditButtonsEh>(this, ItemClass<TVisibleEditButtonEh>());
}

std::unique_ptr<TEditImageEh> TCustomDBEditEh::NewEditImage() {
    return std::make_unique<TEditImageEh>(this);
}

// Settings.

TAlignment TCustomDBEditEh::Alignment() const {
    // Follows the field's alignment, or left with no field, until an alignment is assigned.
    return alignmentAssigned_ ? alignment_ : FieldAlignment();
}

void TCustomDBEditEh::SetAlignment(TAlignment value) {
    // Set even when the value is unchanged, so assigning taLeftJustify still stops the control
    // from following the field.
    alignmentAssigned_ = true;
    if (value == alignment_)
        return;
    alignment_ = value;
    if (wordWrap_)
        RecreateWnd();
    else
        Invalidate();
}

void TCustomDBEditEh::SetEditMask(const std::string& value) {
    if (editMaskAssigned_ && value == EditMask())
        return;
    // Only an unbound control that is loading keeps its text across the mask change.
    const bool keepText = ComponentState().Contains(csLoading) && IsUnbound();
    const std::string text = EditText();
    TCustomMaskEdit::SetEditMask(value);
    if (keepText)
        SetEditText(text);
    // Once a mask is assigned, FieldDataChanged no longer replaces it with the field's mask.
    editMaskAssigned_ = true;
    if (IsUnbound())
        PostTextToField();
    else
        FieldDataChanged();
}

void TCustomDBEditEh::SetFlat(bool value) {
    if (value == flat_)
        return;
    flat_ = value;
    RecreateWnd();
}

void TCustomDBEditEh::SetReadOnly(bool value) {
    if (value == readOnly_)
        return;
    readOnly_ = value;
    // Recomputes the window's read-only state from the new setting.
    LinkEditingChanged();
}

void TCustomDBEditEh::SetWordWrap(bool value) {
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    RecreateWnd();
}

void TCustomDBEditEh::SetOnGetImageIndex(TGetEditImageIndexEventEh value) {
    onGetImageIndex_ = std::move(value);
    // Runs the new handler at once, so the image reflects it without waiting for a change.
    RefreshImageIndex();
}

// Data.

TField* TCustomDBEditEh::Field() const {
    // nullptr while no link exists.
    return dataLink_ ? dataLink_->FirstField() : nullptr;
}

bool TCustomDBEditEh::IsUnbound() const {
    return dataLink_->Unbound();
}

TAlignment TCustomDBEditEh::FieldAlignment() const {
    const TField* field = Field();
    return field != nullptr ? field->Alignment : taLeftJustify;
}

std::string TCustomDBEditEh::FieldEditMask() const {
    const TField* field = Field();
    return field != nullptr ? field->EditMask : std::string();
}

std::string TCustomDBEditEh::GetDataField() const {
    return dataLink_->FieldName();
}

TDataSource* TCustomDBEditEh::GetDataSource() const {
    return dataLink_->BoundDataSource();
}

Variant TCustomDBEditEh::FetchValue() const {
    return Variant(Text());
}

bool TCustomDBEditEh::AcceptsChar(char32_t Key) const {
    const TField* field = Field();
    if (field == nullptr)
        return true;
    // With no field, every character is accepted.
    return field->IsValidCharacter(Key);
}

void TCustomDBEditEh::LinkActiveChanged() {
    ClearFieldMaxLength();
    // A closed dataset sends no record change: the last record's text must not stay on show.
    if (!IsUnbound() && !dataLink_->Active())
        FieldDataChanged();
    UpdateEditButtonControlsState();
}

void TCustomDBEditEh::ClearFieldMaxLength() {
    // Only a MaxLength equal to a text field's Size is cleared, since it is taken to come from the
    // field; FieldDataChanged can then set it again. For a field of Size 30, a MaxLength of 30
    // becomes 0 and a MaxLength of 10 stays.
    if (MaxLength() <= 0 || DataSource() == nullptr || DataSource()->DataSet() == nullptr)
        return;
    const TField* field = DataSource()->DataSet()->FindField(DataField());
    if (field != nullptr && IsTextField(field) && field->Size() == MaxLength())
        SetMaxLength(0);
}

void TCustomDBEditEh::SetDataSource(TDataSource* Value) {
    dataLink_->SetDataSource(Value);
    if (Value != nullptr)
        Value->FreeNotification(this);
    FieldDataChanged();
    Invalidate();
}

void TCustomDBEditEh::SetDataField(const std::string& Value) {
    // Runs before the name changes, because the lookup uses the old DataField.
    ClearFieldMaxLength();
    dataLink_->SetFieldName(Value);
    UpdateEditButtonControlsState();
    Invalidate();
}

void TCustomDBEditEh::FieldDataChanged() {
    TField* field = Field();
    if (field != nullptr) {
        if (field->Alignment != alignment_)
            Invalidate();
        if (!editMaskAssigned_)
            TCustomMaskEdit::SetEditMask(field->EditMask);
        if (IsTextField(field) && MaxLength() == 0)
            SetMaxLength(field->Size(), FieldEditLengthUnit(*field));
        // While focused and modifiable, the field's edit text is applied through the mask edit;
        // otherwise its display text is shown.
        if (focused_ && dataLink_->IsModifiable())
            ApplyText(IsMemoField(field) ? field->AsString() : field->Text());
        else
            SetEditText(IsMemoField(field) ? field->AsString() : field->DisplayText());
    } else {
        if (!editMaskAssigned_)
            TCustomMaskEdit::SetEditMask("");
        // An unbound control shows its own stored value; a bound control without a field shows
        // nothing.
        SetEditText(IsUnbound() ? SafeVarToStr(dataLink_->UnboundValue()) : std::string());
    }
    RefreshReadOnly();
    // The loaded text is not treated as a user edit.
    SetModified(false);
}

void TCustomDBEditEh::RefreshReadOnly() {
    // The window is read-only when ReadOnly is set, when the link is not editing and no
    // OnUpdateData handler exists, or when the holder refuses changes.
    TEdit::ReadOnly = readOnly_ || (!dataLink_->Editing() && !OnUpdateData) || !HolderCanModify();
}

void TCustomDBEditEh::LinkEditingChanged() {
    RefreshReadOnly();
}

void TCustomDBEditEh::SetFocusedState(bool AFocused) {
    focused_ = AFocused;
    // Right- or centre-aligned unmasked text is repainted, since its look depends on focus.
    if (Alignment() != taLeftJustify && !IsMasked())
        Invalidate();
    dataLink_->ReloadRecord();
}

void TCustomDBEditEh::ApplyText(const std::string& Text) {
    TCustomMaskEdit::SetText(Text);
}

void TCustomDBEditEh::ApplyValue(const Variant& Value) {
    ApplyText(SafeVarToStr(Value));
}

void TCustomDBEditEh::PostTextToField() {
    // An unbound control stores EditText; a bound one stores Text.
    dataLink_->SetText(IsUnbound() ? EditText() : Text());
}

bool TCustomDBEditEh::EntersEditingForWrite() {
    // An unbound control always writes; at design time the write is ignored.
    if (IsUnbound())
        return true;
    if (ComponentState().Contains(csDesigning))
        return false;
    // Returns true even when there is no dataset to put into editing.
    if (DataSource() != nullptr && DataSource()->DataSet() != nullptr)
        DataSource()->DataSet()->Edit();
    return true;
}

void TCustomDBEditEh::CommitAfterWrite() {
    // A write made during a commit, for example from an OnUpdateData handler, does not commit a
    // second time.
    if (dataPosting_)
        return;
    TScopeFail showField([this] { dataLink_->ReloadRecord(); });
    CommitData();
}

void TCustomDBEditEh::SetText(const std::string& value) {
    if (!EntersEditingForWrite())
        return;
    ApplyText(value);
    CommitAfterWrite();
}

void TCustomDBEditEh::StoreValue(const Variant& Value) {
    if (!EntersEditingForWrite())
        return;
    ApplyValue(Value);
    CommitAfterWrite();
}

void TCustomDBEditEh::CommitData() {
    // Nothing typed and the record not being edited (already posted, say, as the program ends): the
    // field holds what is shown, and writing it again would be refused.
    if (!IsUnbound() && !OnUpdateData && !Modified() && !dataLink_->Editing())
        return;
    // A focused edit validates its text against the mask first.
    if (focused_)
        ValidateEdit();
    {
        // dataPosting_ is held set while the handler runs and the text is posted.
        TFlagScope posting(dataPosting_);
        bool handled = false;
        if (OnUpdateData)
            OnUpdateData(this, handled);
        // A handler that sets Handled takes over storing the value, and the text is not posted.
        if (!handled)
            PostTextToField();
    }
    SetModified(false);
    // Text is added to the remembered list only when the list is active and set to add
    // automatically, the control is showing, and no password character is set.
    if (mruList_->AutoAdd() && mruList_->Active() && IsShowing() && !IsPassword())
        mruList_->AddItem(Text());
}

void TCustomDBEditEh::Change() {
    // The link and the Modified flag are updated before the base class raises OnChange.
    dataLink_->SetModified();
    SetModified(true);
    TCustomMaskEdit::Change();
    // The image can depend on the value, so it follows every text change.
    RefreshImageIndex();
    if (userTextChanged_)
        TextChangedByUser();
}

void TCustomDBEditEh::RefreshImageIndex() {
    if (!editImage_ || !editImage_->Visible() || editImage_->Images() == nullptr)
        return;
    int index = BaseImageIndex();
    const Variant value = FetchValue();
    // A plain number chooses the image, rounded to the nearest whole number (2.6 gives 3); any
    // other value keeps BaseImageIndex. OnGetImageIndex may still change the result.
    if (HoldsPlainNumber(value))
        index = static_cast<int>(std::lround(value.AsDouble()));
    if (onGetImageIndex_)
        onGetImageIndex_(this, index);
    editImage_->SetImageIndex(index);
}

bool TCustomDBEditEh::ExecuteAction(TBasicAction* Action) {
    // The edit handles the action first; the link gets it only if the edit did not.
    return TCustomMaskEdit::ExecuteAction(Action) || dataLink_->ExecuteAction(Action);
}

bool TCustomDBEditEh::UpdateAction(TBasicAction* Action) {
    return TCustomMaskEdit::UpdateAction(Action) || dataLink_->UpdateAction(Action);
}

bool TCustomDBEditEh::HolderCanModify() const {
    // Outside in-place mode, or without a holder, the data can always be changed; otherwise the
    // holder decides. The const_cast is needed because the holder's interface takes a non-const
    // editor.
    return !inplaceMode_ || editHolderIntf_ == nullptr ||
           editHolderIntf_->EditorCanModify(const_cast<TCustomDBEditEh*>(this));
}
