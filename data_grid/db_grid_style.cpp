// The grid's style: shared by grids, the program's default unless another is set.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_style.h"

void TCustomDBGridEh::SetStyle(TDBGridEhStyle* Value) {
    if (Value == d_->style_)
        return;
    if (d_->style_ != nullptr)
        d_->style_->RemoveChangeNotification(this);
    d_->style_ = Value;
    if (d_->style_ != nullptr)
        d_->style_->AddChangeNotification(this);
    else
        RefreshDefaultStyle();
}

void TCustomDBGridEh::RefreshDefaultStyle() {
    TDBGridEhStyle* defaultStyle = DefaultGridStyle();
    if (defaultStyle == nullptr) {
        // Styles only colour cells: a repaint is all that changes. A relayout here could post the
        // record being edited (footer sums are counted again) from the destructor of a style.
        d_->style_ = nullptr;
        Invalidate();
        return;
    }
    if (defaultStyle == d_->style_)
        return;
    d_->style_ = defaultStyle;
    defaultStyle->AddChangeNotification(this);
}
