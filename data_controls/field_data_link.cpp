/*
 * Ties a data-aware control to one or several fields of a dataset through a data source, or, with
 * neither a source nor a field name, to a value it keeps itself (unbound mode). Setting the source
 * or the field name resolves fields_ again and rechecks the mode. The dataset's notifications keep
 * fields_, editing_ and modified_ in step and reach the control through optional hooks. Values go
 * in by SetText and SetValue, and UpdateData fires the update hook only when modified_ is set.
 */
#include "data_controls/field_data_link.h"

#include <algorithm>

#include "data_controls/variants_equal.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/win_control.h"

void TFieldDataLinkEh::Fire(const THook& hook, TFieldDataLinkEh* link) {
    if (hook)
        hook(link);
}

TField* TFieldDataLinkEh::FieldsField(int index) const {
    // With no fields, every index gives null; otherwise at() throws for an index out of range.
    if (fields_.empty())
        return nullptr;
    return fields_.at(static_cast<std::size_t>(index));
}

void TFieldDataLinkEh::SetDataSource(TDataSource* value) {
    if (value == DataSource())
        return;
    TDataLink::SetDataSource(value);
    CheckUnbound();
}

void TFieldDataLinkEh::SetFieldName(const std::string& value) {
    if (value == fieldName_)
        return;
    fieldName_ = value;
    ResolveFields();
    CheckUnbound();
}

void TFieldDataLinkEh::CheckUnbound() {
    // A source without a field name, or a name without a source, keeps the link bound, with
    // fields_ left empty. Changing the mode clears the kept value, and on turning unbound one data
    // change shows that null value.
    const bool unbound = DataSource() == nullptr && fieldName_.empty();
    if (unbound == unbound_)
        return;
    unbound_ = unbound;
    unboundValue_ = Variant::Null();
    LayoutChanged();
    if (unbound_)
        RecordChanged(nullptr);
}

bool TFieldDataLinkEh::IsActive() const {
    // An unbound link counts as active without any dataset.
    return unbound_ || (Active() && !fields_.empty());
}

bool TFieldDataLinkEh::IsModifiable() const {
    return unbound_ || (FirstField() != nullptr && FirstField()->CanModify());
}

bool TFieldDataLinkEh::BeginEditing() {
    // When bound, editing_ changes only through EditingChanged and SetEditing, so the result is
    // what the dataset's response to Edit() has left there; when unbound, the link turns editing
    // on itself unless it is read-only.
    if (!unbound_) {
        if (IsModifiable())
            Edit();
        return editing_;
    }
    if (!editing_ && !ReadOnly()) {
        editing_ = true;
        modified_ = false;
        Fire(EditingChangeHook, this);
    }
    return editing_;
}

void TFieldDataLinkEh::SetEditing(bool value) {
    // Any real change of editing resets modified_ and fires the hook; setting the same value does
    // nothing.
    if (value == editing_)
        return;
    editing_ = value;
    modified_ = false;
    Fire(EditingChangeHook, this);
}

void TFieldDataLinkEh::SetText(const std::string& text) {
    if (unbound_) {
        unboundValue_ = Variant(text);
        RecordChanged(nullptr);
        return;
    }
    TField* field = FirstField();
    if (field == nullptr)
        return;
    // Memo fields take the string by SetAsString, every other field by SetText.
    if (field->DataType() == ftMemo)
        field->SetAsString(text);
    else
        field->SetText(text);
}

void TFieldDataLinkEh::SetValue(const Variant& value) {
    if (unbound_) {
        unboundValue_ = value;
        RecordChanged(nullptr);
    } else if (fields_.size() > 1) {
        SetSeveralFields(value);
    } else if (!fields_.empty()) {
        fields_.front()->SetValue(value);
    }
}

void TFieldDataLinkEh::SetSeveralFields(const Variant& value) {
    if (VariantsEqual(value, Variant::Null())) {
        for (TField* field : fields_) field->Clear();
        return;
    }
    // Check the whole shape first, so a wrong array leaves every field as it was.
    const int count = static_cast<int>(fields_.size());
    // With 3 fields the value must be a one-dimensional array bounded 0..2; bounds of 1..3 or 0..3
    // throw before any field is written.
    if (!value.IsArray() || value.DimCount() != 1 || value.LowBound(1) != 0 ||
        value.HighBound(1) != count - 1)
        throw EVariantArrayError(Format("Invalid variant array for %d fields", {count}));
    for (int i = 0; i < count; ++i) fields_[static_cast<std::size_t>(i)]->SetValue(value[i]);
}

void TFieldDataLinkEh::UpdateData() {
    if (unbound_) {
        // When unbound, editing always ends after the hook; when bound, nothing happens unless
        // modified, and the hook needs a field. If the hook throws, modified_ stays set.
        if (modified_)
            Fire(UpdateDataHook, this);
        SetEditing(false);
    } else {
        if (!modified_)
            return;
        if (FirstField() != nullptr)
            Fire(UpdateDataHook, this);
    }
    modified_ = false;
}

TFieldsArrEh TFieldDataLinkEh::LookUpFields() const {
    TFieldsArrEh found;
    if (!Active() || fieldName_.empty())
        return found;
    const TDataSet* dataSet = DataSet();
    // Several names are listed with the control or, without one, from the dataset's list. A single
    // missing name is reported against the control when there is one.
    if (multiFields_) {
        if (control_ != nullptr)
            ListFieldsByNames(&found, dataSet, control_, fieldName_);
        else
            found = dataSet->GetFieldList(fieldName_);
    } else if (control_ != nullptr) {
        TField* field = dataSet->FindField(fieldName_);
        if (field == nullptr)
            DatabaseError(Format("Field '%s' not found", {fieldName_}), control_);
        found.push_back(field);
    } else {
        found.push_back(dataSet->FieldByName(fieldName_));
    }
    return found;
}

void TFieldDataLinkEh::ResolveFields() {
    {
        // A control must not go on showing or writing a field its name no longer gives.
        TScopeFail forget([this] { fields_.clear(); });
        fields_ = LookUpFields();
    }
    // The new fields may differ in being modifiable, so editing is decided again.
    EditingChanged();
    // Without an open dataset there is no record to show; a link that turns unbound is refreshed
    // once by the mode switch itself.
    if (Active())
        RecordChanged(nullptr);
}

void TFieldDataLinkEh::ActiveChanged() {
    ResolveFields();
    // The hook fires after the fields are resolved, so it sees the new list.
    Fire(ActiveChangeHook, this);
}

void TFieldDataLinkEh::EditingChanged() {
    SetEditing(TDataLink::Editing() && IsModifiable());
}

void TFieldDataLinkEh::RecordChanged(TField* field) {
    // A null field means the whole record; a change to any other dataset field does not concern
    // this link. modified_ is cleared after the hook reloads the control.
    if (field != nullptr && std::find(fields_.begin(), fields_.end(), field) == fields_.end())
        return;
    Fire(DataChangeHook, this);
    modified_ = false;
}

void TFieldDataLinkEh::DataEvent(TDataEvent event, std::intptr_t info) {
    TDataLink::DataEvent(event, info);
    if (event != deDisabledStateChange)
        return;
    // Only the disabled-state event is handled here: a nonzero info resolves the fields again, and
    // zero forgets them.
    if (info != 0)
        ResolveFields();
    else
        fields_.clear();
}

void TFieldDataLinkEh::FocusControl(TField* field) {
    // Focus moves to the control only for one of its own fields, and only when the control is a
    // window control that can take the focus.
    if (field == nullptr || std::find(fields_.begin(), fields_.end(), field) == fields_.end())
        return;
    auto* control = dynamic_cast<TWinControl*>(control_);
    if (control != nullptr && control->CanFocus())
        control->SetFocus();
}
