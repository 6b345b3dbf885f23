// The text a footer cell shows: a sum, average or count from the grid's sum list (written as the
// exports write it), a field's value, or a fixed text.
#include "data_grid/column.h"
#include "data_grid/column_cell.h"
#include "data_grid/column_footer.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_sum.h"
#include "data_grid/footer_total_text.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/dataset.h"

std::string TCustomDBGridEh::GetFooterText(int DataCol, int Row) {
    TColumnEh* column = ColumnAt(DataCol);
    auto* footer = column != nullptr ? column->FooterAt(Row) : nullptr;
    if (footer == nullptr)
        return {};
    TDataSet* dataSet = dataLink_->DataSet();
    switch (footer->ValueType()) {
        case fvtSum:
        case fvtAvg: {
            const std::string name = footer->FieldName().empty() ? column->FieldName() : footer->FieldName();
            TField* field = dataSet != nullptr ? dataSet->FindField(name) : nullptr;
            const TGroupOperation operation = footer->ValueType() == fvtSum ? goSum : goAvg;
            TDBSum* sum = sumList_ != nullptr ? sumList_->SumCollection().FindSum(operation, name) : nullptr;
            return FooterTotalText(*footer, sum != nullptr ? field : nullptr,
                                   sum != nullptr ? sum->AggregateValue : 0);
        }
        case fvtCount: {
            TDBSum* sum = sumList_ != nullptr ? sumList_->SumCollection().FindSum(goCount, "") : nullptr;
            return FooterTotalText(*footer, nullptr, sum != nullptr ? sum->AggregateValue : 0);
        }
        case fvtFieldValue: {
            if (dataSet == nullptr || !dataSet->Active() || footer->FieldName().empty())
                return {};
            // A name the dataset does not know shows an empty cell rather than raising at every paint.
            TField* field = dataSet->FindField(footer->FieldName());
            return field != nullptr ? FormatFieldWithDisplayFormat(field, footer->DisplayFormat())
                                    : std::string();
        }
        case fvtStaticText:
            return footer->Value();
        default:
            return {};
    }
}
