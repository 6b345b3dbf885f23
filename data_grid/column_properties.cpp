// The column's look and editing properties: each answers the user's value once set, else its
// fallback from the field, the grid or the grid's column defaults; and their setters.
#include <utility>

#include "data_grid/column.h"
#include "data_grid/column_def_values.h"
#include "data_grid/column_title.h"
#include "data_grid/fallback_font.h"
#include "data_grid/grid_columns_host.h"
#include "data_grid/grid_data_link.h"
#include "platform/db/data_link.h"
#include "platform/db/field.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"

namespace {

// What a column outside a grid falls back on: the defaults of no grid.
const TColumnDefValuesEh& NoGridDefaults() {
    // Made once with no grid and shared by every column whose GridHost is null or whose grid has
    // no ColumnDefValues.
    static const TColumnDefValuesEh defaults(nullptr);
    return defaults;
}

}  // namespace

// Never returns null, so getters such as HighlightRequired can dereference the result without a
// check.
const TColumnDefValuesEh* TColumnEh::Defaults() const {
    IGridColumnsHostEh* grid = GridHost();
    if (grid == nullptr || grid->ColumnDefValues() == nullptr)
        return &NoGridDefaults();
    return grid->ColumnDefValues();
}

// True only inside a grid whose control is being loaded; a column outside a grid is never loading.
bool TColumnEh::Loading() const {
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr && grid->ColumnsGridControl()->ComponentState().Contains(csLoading);
}

// The auto-column setters write to the field only while this is true.
bool TColumnEh::LinkActive() const {
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr && grid->DataLink() != nullptr && grid->DataLink()->Active();
}

// Uses the user's value first, then the bound field's alignment, then left justification when
// there is no field.
TAlignment TColumnEh::Alignment() const {
    if (ownValues_.Contains(ovAlignment))
        return alignment_;
    const TField* field = BoundField();
    return field != nullptr ? field->Alignment : taLeftJustify;
}

void TColumnEh::SetAlignment(TAlignment Value) {
    // An auto column never marks the alignment as its own, and with no active link or no field the
    // value is dropped.
    if (IsAutoColumn()) {
        // An auto column shows its field as it is: the field takes the value.
        if (LinkActive())
            if (TField* field = ResolveField())
                field->Alignment = Value;
        return;
    }
    SetOwn(ovAlignment, alignment_, Value);
}

// The fallback is read-only when the grid or the field is; with neither present it answers false.
bool TColumnEh::ReadOnly() const {
    if (ownValues_.Contains(ovReadOnly))
        return readOnly_;
    IGridColumnsHostEh* grid = GridHost();
    const TField* field = BoundField();
    return (grid != nullptr && grid->ReadOnly()) || (field != nullptr && field->ReadOnly);
}

void TColumnEh::SetReadOnly(bool Value) {
    // Unlike SetAlignment, an auto column with no active link falls through and stores the value
    // as its own.
    if (IsAutoColumn() && LinkActive()) {
        if (TField* field = ResolveField())
            field->ReadOnly = Value;
        return;
    }
    SetOwn(ovReadOnly, readOnly_, Value);
}

// With no grid the fallback is clWindow.
TColor TColumnEh::Color() const {
    if (ownValues_.Contains(ovColor))
        return color_;
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr ? grid->ColumnsGridControl()->Color() : clWindow;
}

void TColumnEh::SetColor(TColor Value) {
    SetOwn(ovColor, color_, Value);
}

// With no grid, biDiMode_ answers even when the user never set it.
TBiDiMode TColumnEh::BiDiMode() const {
    IGridColumnsHostEh* grid = GridHost();
    if (ownValues_.Contains(ovBiDiMode) || grid == nullptr)
        return biDiMode_;
    return grid->ColumnsGridControl()->BiDiMode();
}

void TColumnEh::SetBiDiMode(TBiDiMode Value) {
    SetOwn(ovBiDiMode, biDiMode_, Value);
}

bool TColumnEh::IsRightToLeft() const {
    return BiDiMode() == bdRightToLeft;
}

// Every mode except bdLeftToRight reads right to left, so IsRightToLeft implies this but not the
// reverse.
bool TColumnEh::IsRightToLeftReading() const {
    return BiDiMode() != bdLeftToRight;
}

// By default checkboxes show only for a boolean field.
bool TColumnEh::Checkboxes() const {
    if (ownValues_.Contains(ovCheckboxes))
        return checkboxes_;
    const TField* field = BoundField();
    return field != nullptr && field->DataType() == ftBoolean;
}

void TColumnEh::SetCheckboxes(bool Value) {
    SetOwn(ovCheckboxes, checkboxes_, Value);
}

bool TColumnEh::HighlightRequired() const {
    return ownValues_.Contains(ovHighlightRequired) ? highlightRequired_ : Defaults()->HighlightRequired();
}

void TColumnEh::SetHighlightRequired(bool Value) {
    SetOwn(ovHighlightRequired, highlightRequired_, Value);
}

bool TColumnEh::AlwaysShowEditButton() const {
    return ownValues_.Contains(ovAlwaysShowEditButton) ? alwaysShowEditButton_
                                                       : Defaults()->AlwaysShowEditButton();
}

void TColumnEh::SetAlwaysShowEditButton(bool Value) {
    SetOwn(ovAlwaysShowEditButton, alwaysShowEditButton_, Value);
}

bool TColumnEh::EndEllipsis() const {
    return ownValues_.Contains(ovEndEllipsis) ? endEllipsis_ : Defaults()->EndEllipsis();
}

void TColumnEh::SetEndEllipsis(bool Value) {
    SetOwn(ovEndEllipsis, endEllipsis_, Value);
}

TTextLayout TColumnEh::Layout() const {
    return ownValues_.Contains(ovLayout) ? layout_ : Defaults()->Layout();
}

void TColumnEh::SetLayout(TTextLayout Value) {
    SetOwn(ovLayout, layout_, Value);
}

bool TColumnEh::AutoDropDown() const {
    return ownValues_.Contains(ovAutoDropDown) ? autoDropDown_ : Defaults()->AutoDropDown();
}

void TColumnEh::SetAutoDropDown(bool Value) {
    SetOwnQuietly(ovAutoDropDown, autoDropDown_, Value);
}

bool TColumnEh::DblClickNextVal() const {
    return ownValues_.Contains(ovDblClickNextVal) ? dblClickNextVal_ : Defaults()->DblClickNextVal();
}

void TColumnEh::SetDblClickNextVal(bool Value) {
    SetOwnQuietly(ovDblClickNextVal, dblClickNextVal_, Value);
}

bool TColumnEh::DropDownShowTitles() const {
    return ownValues_.Contains(ovDropDownShowTitles) ? dropDownShowTitles_ : Defaults()->DropDownShowTitles();
}

void TColumnEh::SetDropDownShowTitles(bool Value) {
    SetOwnQuietly(ovDropDownShowTitles, dropDownShowTitles_, Value);
}

bool TColumnEh::DropDownSizing() const {
    return ownValues_.Contains(ovDropDownSizing) ? dropDownSizing_ : Defaults()->DropDownSizing();
}

void TColumnEh::SetDropDownSizing(bool Value) {
    SetOwnQuietly(ovDropDownSizing, dropDownSizing_, Value);
}

bool TColumnEh::ToolTips() const {
    return ownValues_.Contains(ovToolTips) ? toolTips_ : Defaults()->ToolTips();
}

void TColumnEh::SetToolTips(bool Value) {
    SetOwnQuietly(ovToolTips, toolTips_, Value);
}

TImeMode TColumnEh::ImeMode() const {
    IGridColumnsHostEh* grid = GridHost();
    if (ownValues_.Contains(ovImeMode) || grid == nullptr)
        return imeMode_;
    return grid->ImeMode();
}

void TColumnEh::SetImeMode(TImeMode Value) {
    // A value equal to the current fallback is not taken as own unless the mode is already own.
    // For example, if the grid's mode is M, setting M leaves the column following the grid. The
    // change is announced either way.
    if (ownValues_.Contains(ovImeMode) || Value != ImeMode()) {
        imeMode_ = Value;
        ownValues_.Include(ovImeMode);
    }
    NotifyChanged(false);
}

std::string TColumnEh::ImeName() const {
    IGridColumnsHostEh* grid = GridHost();
    if (ownValues_.Contains(ovImeName) || grid == nullptr)
        return imeName_;
    return grid->ImeName();
}

void TColumnEh::SetImeName(const std::string& Value) {
    if (ownValues_.Contains(ovImeName) || Value != ImeName()) {
        imeName_ = Value;
        ownValues_.Include(ovImeName);
    }
    NotifyChanged(false);
}

// Returns false and leaves Mode and Name untouched when the user set neither. If only one was set,
// the other still comes from its fallback.
bool TColumnEh::OwnImeSettings(TImeMode& Mode, std::string& Name) const {
    if (!ownValues_.Contains(ovImeMode) && !ownValues_.Contains(ovImeName))
        return false;
    Mode = ImeMode();
    Name = ImeName();
    return true;
}

// Wraps by default only inside a grid and for a string, memo, formatted memo or wide string field.
bool TColumnEh::FallbackWordWrap() const {
    const TField* field = BoundField();
    if (GridHost() == nullptr || field == nullptr)
        return false;
    switch (field->DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftWideString:
            return true;
        default:
            return false;
    }
}

bool TColumnEh::WordWrap() const {
    return ownValues_.Contains(ovWordWrap) ? wordWrap_ : FallbackWordWrap();
}

void TColumnEh::SetWordWrap(bool Value) {
    // While loading, the value is always taken as own, so a loaded value that matches the fallback
    // still counts as the user's.
    if (ownValues_.Contains(ovWordWrap) || Value != FallbackWordWrap() || Loading()) {
        wordWrap_ = Value;
        ownValues_.Include(ovWordWrap);
    }
    NotifyChanged(false);
}

std::string TColumnEh::LookupDisplayFields() const {
    if (ownValues_.Contains(ovLookupDisplayFields))
        return lookupDisplayFields_;
    const TField* field = BoundField();
    return field != nullptr ? field->LookupResultField : std::string();
}

void TColumnEh::SetLookupDisplayFields(const std::string& Value) {
    if (ownValues_.Contains(ovLookupDisplayFields) || Value != LookupDisplayFields()) {
        lookupDisplayFields_ = Value;
        ownValues_.Include(ovLookupDisplayFields);
    }
    // The pop-up grid gets Value as its list field only if it has been made and the registered
    // class supplies SetListField.
    const TColumnDropDownGridClassEh& popups = ColumnDropDownGridClass();
    if (dataList_.Grid != nullptr && popups.SetListField)
        popups.SetListField(*dataList_.Grid->ColumnsGrid(), Value);
    NotifyChanged(false);
}

// With no grid this answers the column's own font object.
const TFont* TColumnEh::FallbackFont() const {
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr ? grid->ColumnsGridControl()->Font() : font_.get();
}

// The copy is no change of the user's: the change handler stays quiet meanwhile.
void TColumnEh::CopyFallbackFont() const {
    AssignFallbackFont(*font_, FallbackFont(), copyingFont_);
}

// Until the user sets the font, every read copies the fallback again, so the result follows the
// grid's font.
TFont* TColumnEh::Font() const {
    if (!ownValues_.Contains(ovFont))
        CopyFallbackFont();
    return font_.get();
}

void TColumnEh::SetFont(const TFont& Value) {
    font_->Assign(Value);
}

void TColumnEh::SyncDefaultFont() {
    if (!ownValues_.Contains(ovFont))
        CopyFallbackFont();
}

// Ignores the column's own fallback copies. Any other change marks the font as own and re-syncs
// the title, which falls back on this font when there is no grid.
void TColumnEh::FontChanged() {
    if (copyingFont_)
        return;
    ownValues_.Include(ovFont);
    if (title_)
        title_->SyncDefaultFont();
    NotifyChanged(false);
}

// These plain setters announce a change only when the value differs.
void TColumnEh::SetButtonStyle(TColumnButtonStyleEh Value) {
    if (Value == buttonStyle_)
        return;
    buttonStyle_ = Value;
    NotifyChanged(false);
}

void TColumnEh::SetDropDownWidth(int Value) {
    if (Value == dropDownWidth_)
        return;
    dropDownWidth_ = Value;
    NotifyChanged(false);
}

void TColumnEh::SetShowImageAndText(bool Value) {
    if (Value == showImageAndText_)
        return;
    showImageAndText_ = Value;
    NotifyChanged(false);
}

void TColumnEh::SetHideDuplicates(bool Value) {
    if (Value == hideDuplicates_)
        return;
    hideDuplicates_ = Value;
    NotifyChanged(false);
}

void TColumnEh::SetDisplayFormat(const std::string& Value) {
    if (Value == displayFormat_)
        return;
    displayFormat_ = Value;
    NotifyChanged(false);
}

void TColumnEh::SetEditMask(const std::string& Value) {
    if (Value == editMask_)
        return;
    editMask_ = Value;
    NotifyChanged(false);
}

// Has no equality check: every call announces a change, passing true.
void TColumnEh::SetVisible(bool Value) {
    visible_ = Value;
    NotifyChanged(true);
}

// Only repaints the grid and sends no change notice.
void TColumnEh::SetNotInKeyListIndex(int Value) {
    notInKeyListIndex_ = Value;
    RepaintGrid();
}

// Made on first read, so the getter never returns null, even on a const column.
TStrings* TColumnEh::KeyList() const {
    if (!keyList_)
        keyList_ = std::make_unique<TStringList>();
    return keyList_.get();
}

// Null frees the list, and the next read makes an empty one. Passing the column's own list copies
// nothing but still repaints.
void TColumnEh::SetKeyList(const TStrings* Value) {
    if (Value == nullptr)
        keyList_.reset();
    else if (Value != keyList_.get())
        KeyList()->Assign(*Value);
    RepaintGrid();
}

TStrings* TColumnEh::PickList() const {
    if (!pickList_)
        pickList_ = std::make_unique<TStringList>();
    return pickList_.get();
}

// Works like SetKeyList but does not repaint.
void TColumnEh::SetPickList(const TStrings* Value) {
    if (Value == nullptr)
        pickList_.reset();
    else if (Value != pickList_.get())
        PickList()->Assign(*Value);
}
