/*
 * Implements the default values a grid's columns fall back on. One TColumnDefValuesEh per grid
 * owns a title part and a footer part, and each part reaches the grid through it. Title alignment
 * and colour answer the user's value once the own-value flag for it is set, and otherwise answer a
 * fallback read from the grid. They are stored only when set and different from that fallback.
 * Setters of drawn values repaint the grid, or refresh its layout, only when the value changes,
 * while ToolTips and the drop-down flags just store. Assign copies from an object of the same
 * class and hands any other source to TPersistent.
 */
#include "data_grid/column_def_values.h"

#include "data_grid/grid_columns_host.h"
#include "platform/rtl/published_properties.h"
#include "platform/ui/grid.h"

namespace {

// Value names for the published Enum properties.
const std::vector<std::string> kAlignments{"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kLayouts{"tlTop", "tlCenter", "tlBottom"};
const std::vector<std::string> kOrientations{"tohHorizontal", "tohVertical"};

// The general rule of a value with a fallback: the same value already set by the user changes
// nothing; anything else is stored and marked as the user's.
template <class V>
bool SetOwn(TTitleDefOwnValuesEh& Own, TColumnTitleDefValueEh Flag, V& Stored, V Value) {
    // Only an equal value that is already the user's is ignored. Setting the fallback value while
    // the flag is clear still marks it as the user's and returns true. Example:
    // SetColor(clBtnFace) on fresh defaults flags the colour, and the title then keeps clBtnFace
    // even after the grid's fixed colour changes.
    if (Own.Contains(Flag) && Stored == Value)
        return false;
    Stored = Value;
    Own.Include(Flag);
    return true;
}

}  // namespace

TPersistent* TColumnTitleDefValuesEh::GetOwner() const {
    // The owner chain of the title part leads through the defaults object to the grid control.
    return &owner_;
}

TAlignment TColumnTitleDefValuesEh::FallbackAlignment() const {
    const IGridColumnsHostEh* grid = owner_.Grid();
    // Without a grid, the fallback is left-justified.
    return grid != nullptr && grid->UseMultiTitle() ? taCenter : taLeftJustify;
}

TColor TColumnTitleDefValuesEh::FallbackColor() const {
    const IGridColumnsHostEh* grid = owner_.Grid();
    return grid != nullptr ? grid->FixedColor() : clBtnFace;
}

TAlignment TColumnTitleDefValuesEh::Alignment() const {
    return titleDefOwnValues_.Contains(tdovAlignment) ? alignment_ : FallbackAlignment();
}

void TColumnTitleDefValuesEh::SetAlignment(TAlignment Value) {
    // Alignment changes the layout, so it asks for a relayout; colour only asks for a repaint.
    if (SetOwn(titleDefOwnValues_, tdovAlignment, alignment_, Value))
        owner_.RelayoutGrid();
}

TColor TColumnTitleDefValuesEh::Color() const {
    return titleDefOwnValues_.Contains(tdovColor) ? color_ : FallbackColor();
}

void TColumnTitleDefValuesEh::SetColor(TColor Value) {
    if (SetOwn(titleDefOwnValues_, tdovColor, color_, Value))
        owner_.RepaintGrid();
}

void TColumnTitleDefValuesEh::SetEndEllipsis(bool Value) {
    if (Value == endEllipsis_)
        return;
    endEllipsis_ = Value;
    owner_.RepaintGrid();
}

void TColumnTitleDefValuesEh::SetTitleButton(bool Value) {
    if (Value == titleButton_)
        return;
    titleButton_ = Value;
    owner_.RepaintGrid();
}

void TColumnTitleDefValuesEh::SetOrientation(TTextOrientationEh Value) {
    if (Value == orientation_)
        return;
    orientation_ = Value;
    owner_.RelayoutGrid();
}

void TColumnTitleDefValuesEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TColumnTitleDefValuesEh*>(&Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Alignment and colour are copied only when the source set them. An own value already held
    // here is kept when the source has none.
    if (source->titleDefOwnValues_.Contains(tdovAlignment))
        SetAlignment(source->Alignment());
    if (source->titleDefOwnValues_.Contains(tdovColor))
        SetColor(source->Color());
    SetEndEllipsis(source->EndEllipsis());
    SetTitleButton(source->titleButton_);
    // ToolTips is copied straight into the field. Its setter would not repaint either.
    toolTips_ = source->toolTips_;
    SetOrientation(source->Orientation());
}

// Built once on first call and shared by every instance. Alignment and Color are stored only when
// set and different from the fallback. Example: on a multi-title grid, a user-set taCenter equals
// the fallback, so it is not stored, and after loading it follows the grid again.
const TPropertyList& TColumnTitleDefValuesEh::Published() {
    using T = TColumnTitleDefValuesEh;
    static const TPropertyList list =
        TPublish<T>(TPersistent::Published())
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, kAlignments)
            .StoredWhen([](const T& t) {
                return t.TitleDefOwnValues().Contains(tdovAlignment) &&
                       t.Alignment() != t.FallbackAlignment();
            })
            .Integer("Color", &T::Color, &T::SetColor)
            .StoredWhen([](const T& t) {
                return t.TitleDefOwnValues().Contains(tdovColor) && t.Color() != t.FallbackColor();
            })
            .Boolean("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis)
            .Default(false)
            .Enum("Orientation", &T::Orientation, &T::SetOrientation, kOrientations)
            .Default(tohHorizontal)
            .Boolean("TitleButton", &T::TitleButton, &T::SetTitleButton)
            .Default(false)
            .Boolean("ToolTips", &T::ToolTips, &T::SetToolTips)
            .Default(false);
    return list;
}

TPersistent* TColumnFooterDefValuesEh::GetOwner() const {
    return &owner_;
}

// Only ToolTips exists to copy.
void TColumnFooterDefValuesEh::Assign(const TPersistent& Source) {
    if (const auto* source = dynamic_cast<const TColumnFooterDefValuesEh*>(&Source))
        toolTips_ = source->toolTips_;
    else
        TPersistent::Assign(Source);
}

const TPropertyList& TColumnFooterDefValuesEh::Published() {
    using T = TColumnFooterDefValuesEh;
    static const TPropertyList list = TPublish<T>(TPersistent::Published())
                                          .Boolean("ToolTips", &T::ToolTips, &T::SetToolTips)
                                          .Default(false);
    return list;
}

// Both parts hold a reference to this object. Owning them through unique_ptr keeps them from
// outliving it.
TColumnDefValuesEh::TColumnDefValuesEh(IGridColumnsHostEh* Grid)
    : grid_(Grid),
      title_(std::make_unique<TColumnTitleDefValuesEh>(*this)),
      footer_(std::make_unique<TColumnFooterDefValuesEh>(*this)) {}

TColumnDefValuesEh::~TColumnDefValuesEh() = default;

TPersistent* TColumnDefValuesEh::GetOwner() const {
    // Without a grid there is no owner.
    return grid_ != nullptr ? grid_->ColumnsGridControl() : nullptr;
}

void TColumnDefValuesEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TColumnDefValuesEh*>(&Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The title is copied through its own Assign, so its own-value rules apply to the copy.
    SetTitle(*source->Title());
    SetAlwaysShowEditButton(source->AlwaysShowEditButton());
    SetEndEllipsis(source->EndEllipsis());
    SetAutoDropDown(source->AutoDropDown());
    SetDblClickNextVal(source->DblClickNextVal());
    SetToolTips(source->ToolTips());
    SetDropDownSizing(source->DropDownSizing());
    SetDropDownShowTitles(source->DropDownShowTitles());
}

void TColumnDefValuesEh::RepaintGrid() const {
    // Without a grid, repaint and relayout requests are dropped.
    if (grid_ != nullptr)
        grid_->ColumnsGridControl()->Invalidate();
}

void TColumnDefValuesEh::RelayoutGrid() const {
    if (grid_ != nullptr)
        grid_->RefreshLayout();
}

void TColumnDefValuesEh::SetAlwaysShowEditButton(bool Value) {
    if (Value == alwaysShowEditButton_)
        return;
    alwaysShowEditButton_ = Value;
    RepaintGrid();
}

void TColumnDefValuesEh::SetEndEllipsis(bool Value) {
    if (Value == endEllipsis_)
        return;
    endEllipsis_ = Value;
    RepaintGrid();
}

void TColumnDefValuesEh::SetHighlightRequired(bool Value) {
    if (Value == highlightRequired_)
        return;
    highlightRequired_ = Value;
    RepaintGrid();
}

void TColumnDefValuesEh::SetLayout(TTextLayout Value) {
    if (Value == layout_)
        return;
    layout_ = Value;
    RepaintGrid();
}

// The data grid publishes every value. Title and Footer are written as nested objects.
const TPropertyList& TDBGridEhColumnDefValuesEh::Published() {
    using T = TDBGridEhColumnDefValuesEh;
    static const TPropertyList list =
        TPublish<T>(TPersistent::Published())
            .Boolean("AlwaysShowEditButton", &T::AlwaysShowEditButton, &T::SetAlwaysShowEditButton)
            .Default(false)
            .Boolean("AutoDropDown", &T::AutoDropDown, &T::SetAutoDropDown)
            .Default(false)
            .Boolean("DblClickNextVal", &T::DblClickNextVal, &T::SetDblClickNextVal)
            .Default(false)
            .Boolean("DropDownShowTitles", &T::DropDownShowTitles, &T::SetDropDownShowTitles)
            .Default(false)
            .Boolean("DropDownSizing", &T::DropDownSizing, &T::SetDropDownSizing)
            .Default(false)
            .Boolean("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis)
            .Default(false)
            .Object("Footer", &T::Footer)
            .Boolean("HighlightRequired", &T::HighlightRequired, &T::SetHighlightRequired)
            .Default(false)
            .Enum("Layout", &T::Layout, &T::SetLayout, kLayouts)
            .Default(tlTop)
            .Object("Title", &T::Title)
            .Boolean("ToolTips", &T::ToolTips, &T::SetToolTips)
            .Default(false);
    return list;
}

// The lookup grid publishes only EndEllipsis, the title and ToolTips. The other values keep their
// defaults after loading.
const TPropertyList& TDBLookupGridColumnDefValuesEh::Published() {
    using T = TDBLookupGridColumnDefValuesEh;
    static const TPropertyList list = TPublish<T>(TPersistent::Published())
                                          .Boolean("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis)
                                          .Default(false)
                                          .Object("Title", &T::Title)
                                          .Boolean("ToolTips", &T::ToolTips, &T::SetToolTips)
                                          .Default(false);
    return list;
}
