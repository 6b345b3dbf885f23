// The text of an exported sum or count footer, from the exporter's own sums over the exported
// records, written as the grid writes its footers.
#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/footer_total_text.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_export.h"
#include "platform/db/dataset.h"

std::string TDBGridEhExport::FooterValueText(int FooterRow, int ColumnIndex) const {
    TColumnEh* column = ExportColumns->ColumnAt(ColumnIndex);
    const TColumnFooterEh& footer = *column->FooterAt(FooterRow);
    const std::int64_t sum =
        FooterSums.at(static_cast<std::size_t>(ColumnIndex + FooterRow * ExportColumns->Count()));
    if (footer.ValueType() != fvtSum && footer.ValueType() != fvtCount)
        return {};
    TDataSet* dataSet = Grid()->DataLink()->DataSet();
    const std::string& name = footer.FieldName().empty() ? column->FieldName() : footer.FieldName();
    const TField* field = dataSet != nullptr ? dataSet->FindField(name) : nullptr;
    return FooterTotalText(footer, field, sum);
}
