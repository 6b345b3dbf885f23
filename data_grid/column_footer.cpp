/*
 * Implements a column footer and the column's footer bookkeeping. Alignment, color, tool tips and
 * font each follow a grid or field fallback until set; footerOwnValues_ records which ones the
 * footer owns, and a setter marks its value as owned. Sum, average and count footers each hold one
 * item in the grid's sum list, found again by its ID. BindSum creates, retunes or frees that item,
 * and TColumnEh::BindFooterSums binds every stale footer of a column under one update.
 */
#include "data_grid/column_footer.h"

#include <vector>

#include "data_grid/column.h"
#include "data_grid/column_def_values.h"
#include "data_grid/fallback_font.h"
#include "data_grid/grid_columns_host.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/field.h"
#include "platform/rtl/published_properties.h"
#include "platform/rtl/update_scope.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"

// Created by a collection. column_ is taken only from a TColumnFootersEh collection.
TColumnFooterEh::TColumnFooterEh(TCollection& Collection) {
    if (auto* footers = dynamic_cast<TColumnFootersEh*>(&Collection))
        column_ = &footers->Column();
    MakeFont();
    RepaintFooters();
}

// The column's single footer, outside any collection; no repaint is requested on creation.
TColumnFooterEh::TColumnFooterEh(TForColumn, TColumnEh& Column) : column_(&Column) {
    MakeFont();
}

std::unique_ptr<TColumnFooterEh> TColumnFooterEh::CreateForColumn(TColumnEh& Column) {
    return std::unique_ptr<TColumnFooterEh>(new TColumnFooterEh(TForColumn{}, Column));
}

// Repaints before freeing the sum item. The repaint is skipped while the grid is being destroyed.
TColumnFooterEh::~TColumnFooterEh() {
    RepaintFooters();
    FreeSumItem();
}

void TColumnFooterEh::MakeFont() {
    font_ = std::make_unique<TFont>();
    SyncDefaultFont();
    // The handler is attached after the first sync, so that copy of the fallback cannot mark the
    // font as owned.
    font_->OnChange = [this](TObject*) { FontChanged(); };
}

IGridColumnsHostEh* TColumnFooterEh::Grid() const {
    return column_ != nullptr ? column_->GridHost() : nullptr;
}

void TColumnFooterEh::RepaintFooters() const {
    // A grid taking its columns apart has nothing left to paint.
    if (IGridColumnsHostEh* grid = Grid(); grid != nullptr && !grid->ColumnsGridControl()->Destroying())
        grid->ColumnsGridControl()->Invalidate();
}

void TColumnFooterEh::ColumnChanged(bool AllItems) const {
    if (column_ != nullptr)
        column_->NotifyChanged(AllItems);
}

// Found by ID rather than kept as a pointer, so a sum item deleted elsewhere just gives nullptr;
// -1 means none.
TDBSum* TColumnFooterEh::SumItem() const {
    const IGridColumnsHostEh* grid = Grid();
    if (sumItemId_ < 0 || grid == nullptr || grid->SumList() == nullptr)
        return nullptr;
    return static_cast<TDBSum*>(grid->SumList()->SumCollection().FindItemID(sumItemId_));
}

void TColumnFooterEh::FreeSumItem() {
    // The ID is forgotten even when the item is already gone.
    if (TDBSum* item = SumItem())
        item->Collection()->Delete(item->Index());
    sumItemId_ = -1;
}

namespace {

bool Summing(TFooterValueType Type) {
    return Type == fvtSum || Type == fvtAvg || Type == fvtCount;
}

TGroupOperation OperationOf(TFooterValueType Type) {
    // Every other type maps to average; callers pass only summing types.
    return Type == fvtCount ? goCount : Type == fvtSum ? goSum : goAvg;
}

}  // namespace

std::string TColumnFooterEh::SumFieldName() const {
    // A count needs no field; otherwise the footer's FieldName, or the column's field name when
    // that is empty.
    if (valueType_ == fvtCount)
        return {};
    return fieldName_.empty() ? column_->FieldName() : fieldName_;
}

bool TColumnFooterEh::SumBindingStale() const {
    const IGridColumnsHostEh* grid = Grid();
    // Without a column, grid or sum list nothing can be bound, so the binding is never stale.
    if (column_ == nullptr || grid == nullptr || grid->SumList() == nullptr)
        return false;
    const TDBSum* item = SumItem();
    // A non-summing footer is stale only while it still holds an item.
    if (!Summing(valueType_))
        return item != nullptr;
    // A summing footer is stale when it lacks an item or the item's operation or field differs.
    // For example, switching fvtSum to fvtAvg on the same field makes it stale.
    return item == nullptr || item->GroupOperation() != OperationOf(valueType_) ||
           item->FieldName() != SumFieldName();
}

// Bound as it was, a footer leaves the sum list alone: every layout of the grid binds its footers
// again, and each change of the list counts every record again.
void TColumnFooterEh::BindSum() {
    if (!SumBindingStale())
        return;
    if (!Summing(valueType_)) {
        FreeSumItem();
        return;
    }
    TDBSumCollection& sums = Grid()->SumList()->SumCollection();
    // The item is changed inside an update of the sum collection, which UndoNow ends explicitly.
    auto update = UpdateScope(sums);
    TDBSum* item = SumItem();
    if (item == nullptr) {
        item = sums.Add();
        // The new item is remembered by its ID.
        sumItemId_ = item->ID();
    }
    item->SetGroupOperation(OperationOf(valueType_));
    item->SetFieldName(SumFieldName());
    update.UndoNow();
}

TAlignment TColumnFooterEh::FallbackAlignment() const {
    const TField* field = column_ != nullptr ? column_->Field() : nullptr;
    // The field's alignment, or left-justified without a field.
    return field != nullptr ? field->Alignment : taLeftJustify;
}

TColor TColumnFooterEh::FallbackColor() const {
    const IGridColumnsHostEh* grid = Grid();
    return grid != nullptr ? grid->FooterColor() : clWindow;
}

const TFont* TColumnFooterEh::FallbackFont() const {
    if (column_ == nullptr)
        return nullptr;
    const IGridColumnsHostEh* grid = Grid();
    // The grid's footer font, or the column's font when there is no grid.
    return grid != nullptr ? grid->FooterFont() : column_->Font();
}

bool TColumnFooterEh::FallbackToolTips() const {
    const IGridColumnsHostEh* grid = Grid();
    const TColumnDefValuesEh* defaults = grid != nullptr ? grid->ColumnDefValues() : nullptr;
    // False without a grid or its column defaults.
    return defaults != nullptr && defaults->FooterToolTips();
}

TAlignment TColumnFooterEh::Alignment() const {
    return footerOwnValues_.Contains(fovAlignment) ? alignment_ : FallbackAlignment();
}

void TColumnFooterEh::SetAlignment(TAlignment Value) {
    // Setting a value equal to the fallback still marks it as owned, so it stops following the
    // fallback. Only repeating an owned value returns early.
    if (footerOwnValues_.Contains(fovAlignment) && alignment_ == Value)
        return;
    alignment_ = Value;
    footerOwnValues_.Include(fovAlignment);
    ColumnChanged(false);
}

TColor TColumnFooterEh::Color() const {
    return footerOwnValues_.Contains(fovColor) ? color_ : FallbackColor();
}

void TColumnFooterEh::SetColor(TColor Value) {
    if (footerOwnValues_.Contains(fovColor) && color_ == Value)
        return;
    color_ = Value;
    footerOwnValues_.Include(fovColor);
    ColumnChanged(false);
}

bool TColumnFooterEh::ToolTips() const {
    return footerOwnValues_.Contains(fovToolTips) ? toolTips_ : FallbackToolTips();
}

void TColumnFooterEh::SetToolTips(bool Value) {
    if (footerOwnValues_.Contains(fovToolTips) && toolTips_ == Value)
        return;
    toolTips_ = Value;
    // Unlike the other setters, this signals no column change.
    footerOwnValues_.Include(fovToolTips);
}

void TColumnFooterEh::SetDisplayFormat(const std::string& Value) {
    if (Value == displayFormat_)
        return;
    displayFormat_ = Value;
    ColumnChanged(false);
}

void TColumnFooterEh::SetEndEllipsis(bool Value) {
    // No equality check, so every call signals a change.
    endEllipsis_ = Value;
    ColumnChanged(false);
}

void TColumnFooterEh::SetWordWrap(bool Value) {
    wordWrap_ = Value;
    ColumnChanged(false);
}

void TColumnFooterEh::SetValue(const std::string& Value) {
    value_ = Value;
    ColumnChanged(false);
}

void TColumnFooterEh::SetFieldName(const std::string& Value) {
    // No equality check; every call rebinds the column's sums.
    fieldName_ = Value;
    if (column_ != nullptr)
        column_->BindFooterSums();
    ColumnChanged(false);
}

void TColumnFooterEh::SetValueType(TFooterValueType Value) {
    if (Value == valueType_)
        return;
    valueType_ = Value;
    // A changed type can add, retune or free this footer's sum item.
    if (column_ != nullptr)
        column_->BindFooterSums();
    ColumnChanged(false);
}

// Re-copied whenever the fallback differs in any way, its colour included.
void TColumnFooterEh::SyncDefaultFont() const {
    if (footerOwnValues_.Contains(fovFont))
        return;
    // copyingFont_ is handed over so FontChanged can tell a copy of the fallback from a user's
    // change.
    AssignFallbackFont(*font_, FallbackFont(), copyingFont_);
}

TFont* TColumnFooterEh::Font() const {
    // Syncs on every read, so a footer without its own font shows the current fallback.
    SyncDefaultFont();
    return font_.get();
}

void TColumnFooterEh::SetFont(const TFont& Value) {
    // Assigning fires OnChange, and FontChanged then marks the font as owned.
    font_->Assign(Value);
}

void TColumnFooterEh::FontChanged() {
    if (copyingFont_)
        return;
    footerOwnValues_.Include(fovFont);
    ColumnChanged(true);
}

void TColumnFooterEh::ResetToDefaults() {
    // Captured before clearing, so only a footer that had its own font signals all items.
    const bool hadFont = footerOwnValues_.Contains(fovFont);
    footerOwnValues_ = {};
    SyncDefaultFont();
    ColumnChanged(hadFont);
}

void TColumnFooterEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TColumnFooterEh*>(&Source);
    if (source == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Only values the source owns are copied. A value the target owns stays as it is when the
    // source does not own it.
    if (source->footerOwnValues_.Contains(fovAlignment))
        SetAlignment(source->Alignment());
    if (source->footerOwnValues_.Contains(fovColor))
        SetColor(source->Color());
    // Goes through SetFont, so the copied font becomes owned by the target.
    if (source->footerOwnValues_.Contains(fovFont))
        SetFont(*source->Font());
    SetEndEllipsis(source->EndEllipsis());
    SetValueType(source->ValueType());
    SetFieldName(source->FieldName());
    SetValue(source->Value());
    SetWordWrap(source->WordWrap());
    SetDisplayFormat(source->DisplayFormat());
    // Reads the source's value, fallback included, and always makes ToolTips owned on the target.
    SetToolTips(source->ToolTips());
}

TPersistent* TColumnFootersEh::GetOwner() const {
    return &column_;
}

const TPropertyList& TColumnFooterEh::Published() {
    using F = TColumnFooterEh;
    static const std::vector<std::string> alignments{"taLeftJustify", "taRightJustify", "taCenter"};
    static const TPropertyList list =
        TPublish<F>(TCollectionItem::Published())
            .Enum("Alignment", &F::Alignment, &F::SetAlignment, alignments)
            .StoredWhen([](const F& f) {
                // Stored only when owned and different from the fallback, so an owned value equal
                // to the fallback is not written.
                return f.FooterOwnValues().Contains(fovAlignment) && f.Alignment() != f.FallbackAlignment();
            })
            .Integer("Color", &F::Color, &F::SetColor)
            .StoredWhen([](const F& f) {
                return f.FooterOwnValues().Contains(fovColor) && f.Color() != f.FallbackColor();
            })
            .String("DisplayFormat", &F::DisplayFormat, &F::SetDisplayFormat)
            .Boolean("EndEllipsis", &F::EndEllipsis, &F::SetEndEllipsis)
            .Default(false)
            .String("FieldName", &F::FieldName, &F::SetFieldName)
            .Object("Font", &F::Font)
            .StoredWhen([](const F& f) { return f.FooterOwnValues().Contains(fovFont); })
            // A false set under defaults of true is written too, so it survives a save.
            .Boolean("ToolTips", &F::ToolTips, &F::SetToolTips)
            .StoredWhen([](const F& f) {
                return f.FooterOwnValues().Contains(fovToolTips) && (f.ToolTips() || f.FallbackToolTips());
            })
            .String("Value", &F::Value, &F::SetValue)
            .Enum("ValueType", &F::ValueType, &F::SetValueType,
                  {"fvtNon", "fvtSum", "fvtAvg", "fvtCount", "fvtFieldValue", "fvtStaticText"})
            .Default(fvtNon)
            .Boolean("WordWrap", &F::WordWrap, &F::SetWordWrap)
            .Default(false);
    return list;
}

TColumnFooterEh* TColumnEh::FooterAt(int Index) const {
    // An index past the collection gives the column's single Footer; for example, index 3 with two
    // footers does.
    if (Index < Footers()->Count())
        return static_cast<TColumnFooterEh*>(Footers()->Items(Index));
    return Footer();
}

// The footers whose sums changed are bound under one update of the sum list: one recount for all.
void TColumnEh::BindFooterSums() {
    std::vector<TColumnFooterEh*> stale;
    // Index -1 stands for the single Footer, followed by each collection footer.
    for (int i = -1; i < Footers()->Count(); ++i)
        if (TColumnFooterEh* footer = i < 0 ? Footer() : FooterAt(i); footer->SumBindingStale())
            stale.push_back(footer);
    if (stale.empty())
        return;
    // Reached only when some footer is stale, which requires a grid with a sum list, so both are
    // non-null here.
    TDBSumCollection& sums = GridHost()->SumList()->SumCollection();
    auto update = UpdateScope(sums);
    for (TColumnFooterEh* footer : stale) footer->BindSum();
    update.UndoNow();
}

std::unique_ptr<TColumnFooterEh> TColumnEh::NewFooter() {
    return TColumnFooterEh::CreateForColumn(*this);
}

std::unique_ptr<TCollection> TColumnEh::NewFooters() {
    return std::make_unique<TColumnFootersEh>(*this, ItemClass<TColumnFooterEh>());
}
