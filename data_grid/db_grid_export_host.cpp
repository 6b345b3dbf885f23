// The grid's side of what an exporter or an importer asks of it: the title option, the title tree,
// the cell-parameter events fired with the grid as their sender, and whether appending is allowed.
#include "data_grid/db_grid.h"

bool TCustomDBGridEh::TitleRowShown() const {
    return Options().Contains(gdoTitlesEh);
}

void TCustomDBGridEh::ExportCellParams(TColumnEh* Column, TFont* Font, TColor& Background) {
    if (OnCellParams)
        OnCellParams(this, Column, Font, Background, TGridDrawState{});
}

void TCustomDBGridEh::ExportFooterCellParams(int DataCol, int Row, TColumnEh* Column, TFont* Font,
                                             TColor& Background, TAlignment& Alignment, std::string& Text) {
    if (OnFooterCellParams)
        OnFooterCellParams(this, DataCol, Row, Column, Font, Background, Alignment, TGridDrawState{}, Text);
}

void TCustomDBGridEh::BuildHeadTree() {
    HeadTree()->BuildFromColumns(*this);
}

bool TCustomDBGridEh::AppendAllowed() const {
    return AllowedOperations().Contains(alopAppendEh);
}
