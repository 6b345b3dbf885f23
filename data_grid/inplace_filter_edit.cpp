/*
 * Shifts the filter editor's text one pixel down, and sets a value together with the text it
 * shows.
 */
#include "data_grid/inplace_filter_edit.h"

TRect TInplaceFilterEditEh::ComputeTextRect() const {
    TRect rect = TDBComboBoxEh::ComputeTextRect();
    ++rect.Top;
    return rect;
}

void TInplaceFilterEditEh::ShowKeyAndText(const Variant& Value, const std::string& Text) {
    SetValue(Value);
    SetEditText(Text);
}
