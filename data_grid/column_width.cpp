// Column widths: the fallback from the field's display width, the limits, and an auto column's
// width written through to its field.
#include <algorithm>

#include "data_grid/column.h"
#include "data_grid/grid_columns_host.h"
#include "platform/db/field.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_text.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"

namespace {

// The width of "0" and the font's text metrics, measured together in one font.
struct DigitMetrics {
    int zeroWidth = 0;
    TEXTMETRIC tm;
};

// The grid's canvas measures in the column's font.
DigitMetrics MeasureDigits(IGridColumnsHostEh& grid, const TFont& font) {
    // The canvas keeps the column's font after the call.
    TCanvas* canvas = grid.ColumnsGridControl()->Canvas();
    canvas->Font()->Assign(font);
    DigitMetrics metrics;
    GetTextMetrics(canvas->Handle(), &metrics.tm);
    metrics.zeroWidth = canvas->TextWidth("0");
    return metrics;
}

}  // namespace

// Used while the column has no width of its own. It is 64 without a grid, the grid's default
// column width without a field, and otherwise DisplayWidth zeros plus 4. Example: zero 7, overhang
// 0, DisplayWidth 10 gives 74.
int TColumnEh::FallbackWidth() const {
    IGridColumnsHostEh* grid = GridHost();
    if (grid == nullptr)
        return 64;
    const TField* field = BoundField();
    if (field == nullptr)
        return grid->ColumnsGridControl()->DefaultColWidth();
    const DigitMetrics metrics = MeasureDigits(*grid, *Font());
    const int overhang = metrics.tm.tmOverhang;
    return (metrics.zeroWidth - overhang) * field->DisplayWidth() + overhang + 4;
}

int TColumnEh::Width() const {
    return ownValues_.Contains(ovWidth) ? width_ : FallbackWidth();
}

// -1 asks for no width of the column's own, so the field keeps its display width too.
void TColumnEh::WidthFromDisplayWidth(int Value) {
    // The inverse of FallbackWidth, rounded by half an average character. Example: 74 with zero
    // and average width 7 and overhang 0 gives (74+3-0-3)/7 = 10. SetWidth calls it only with a
    // grid.
    IGridColumnsHostEh* grid = GridHost();
    if (Value == -1 || !grid->ColumnsGridControl()->HandleAllocated() || !grid->FieldDisplayWidthSync())
        return;
    TField* field = ResolveField();
    if (field == nullptr)
        return;
    const DigitMetrics metrics = MeasureDigits(*grid, *Font());
    // Guards the division below.
    if (metrics.zeroWidth <= 0)
        return;
    field->SetDisplayWidth((Value + metrics.tm.tmAveCharWidth / 2 - metrics.tm.tmOverhang - 3) /
                           metrics.zeroWidth);
}

// For an auto column, the width goes to the field first. During a link layout change, a column
// without its own width stays on the fallback. A value equal to the fallback is not stored, so the
// column keeps following the field; -1 is never stored. A stored value is capped by the maximum,
// then raised to the minimum.
void TColumnEh::SetWidth(int Value) {
    IGridColumnsHostEh* grid = GridHost();
    if (IsAutoColumn() && grid != nullptr) {
        WidthFromDisplayWidth(Value);
        if (grid->LinkLayoutChanging() && !ownValues_.Contains(ovWidth))
            return;
    }
    if ((ownValues_.Contains(ovWidth) || Value != FallbackWidth()) && Value != -1) {
        width_ = Value;
        ownValues_.Include(ovWidth);
        if (maxWidth_ > 0 && Value > maxWidth_)
            width_ = maxWidth_;
        if (width_ < minWidth_)
            width_ = minWidth_;
    }
    NotifyChanged(false);
}

void TColumnEh::SetMaxWidth(int Value) {
    maxWidth_ = Value;
    if (Value > 0 && Width() > Value)
        SetWidth(Value);
}

void TColumnEh::SetMinWidth(int Value) {
    minWidth_ = Value;
    if (Value > 0 && Width() < Value)
        SetWidth(Value);
}

// A limit of 0 or below is off. The minimum is applied last, so it wins a conflict. Example:
// maximum 50, minimum 80, try 100 gives 80.
int TColumnEh::ClampWidth(int TryWidth) const {
    if (maxWidth_ > 0 && TryWidth > maxWidth_)
        TryWidth = maxWidth_;
    if (minWidth_ > 0 && TryWidth < minWidth_)
        TryWidth = minWidth_;
    return TryWidth;
}

void TColumnEh::SetAutoFitColWidth(bool Value) {
    autoFitColWidth_ = Value;
    IGridColumnsHostEh* grid = GridHost();
    // While the grid auto-fits and is neither loading nor designing, the column returns to its
    // initial width.
    if (grid != nullptr && grid->AutoFitColWidths() && !Loading() &&
        !grid->ColumnsGridControl()->ComponentState().Contains(csDesigning))
        SetWidth(initialWidth_);
    NotifyChanged(false);
}
