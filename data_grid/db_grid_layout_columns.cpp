// The rebuild's column steps: generated columns follow the dataset's fields, the link's field map,
// the visible columns and the frozen area, and each column's tab stop and grid width.
#include <algorithm>

#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/fields.h"

namespace {

bool StoredColumn(const TColumnEh& Column) {
    return !Column.IsAutoColumn();
}

// Once a user column follows a generated one, the generated ones go: the user's columns rule.
void DropGeneratedAfterMix(TDBGridColumnsEh& Columns) {
    for (int i = 1; i < Columns.Count(); ++i) {
        if (!StoredColumn(*Columns.ColumnAt(i)) || StoredColumn(*Columns.ColumnAt(i - 1)))
            continue;
        for (int j = Columns.Count() - 1; j >= 0; --j)
            if (!StoredColumn(*Columns.ColumnAt(j)))
                Columns.Delete(j);
        return;
    }
}

bool Mapped(const TGridDataLinkEh& Link, const TField* Field) {
    for (int i = 0; i < Link.MapCount(); ++i)
        if (Link.FieldAt(i) == Field)
            return true;
    return false;
}

// The column for map entry Index: the first one from there on bound to the field, else a new one.
void PlaceGeneratedColumn(TDBGridColumnsEh& Columns, int Index, TField* Field) {
    TColumnEh* column = nullptr;
    for (int i = Index; Field != nullptr && i < Columns.Count() && column == nullptr; ++i)
        if (Columns.ColumnAt(i)->Field() == Field)
            column = Columns.ColumnAt(i);
    if (column == nullptr) {
        column = Columns.AddAutoColumn();
        if (Field != nullptr)
            column->SetField(Field);
    }
    column->SetIndex(Index);
}

// A lookup field is read-only when it cannot reach its keys.
bool FieldReadOnly(TField& Field) {
    if (Field.ReadOnly)
        return true;
    if (Field.FieldKind != fkLookup)
        return false;
    TDataSet* dataSet = Field.DataSet();
    if (dataSet == nullptr)
        return true;
    const std::vector<TField*> keys = dataSet->GetFieldList(Field.KeyFields);
    return std::all_of(keys.begin(), keys.end(), [](const TField* key) { return key->ReadOnly; });
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TColumnLayoutStepsEh {
    static void SyncGeneratedColumns(TCustomDBGridEh& Grid);
};

void TCustomDBGridEh::TColumnLayoutStepsEh::SyncGeneratedColumns(TCustomDBGridEh& Grid) {
    auto* columns = Grid.Columns();
    if (columns == nullptr)
        return;
    if (columns->IsCustomized()) {
        // Bound again by name at their next use.
        for (int i = 0; i < columns->Count(); ++i) columns->ColumnAt(i)->SetField(nullptr);
        return;
    }
    if (Grid.dataLink_->Active() || !Grid.dataLink_->DefaultFields()) {
        for (int i = columns->Count() - 1; i >= 0; --i) {
            TField* field = columns->ColumnAt(i)->Field();
            if (field == nullptr || !Mapped(*Grid.dataLink_, field))
                columns->Delete(i);
        }
    } else {
        columns->Clear();
    }
    const int entries = std::max(Grid.dataLink_->MapCount(), columns->Count() == 0 ? 1 : 0);
    for (int i = 0; i < entries; ++i)
        PlaceGeneratedColumn(*columns, i,
                             i < Grid.dataLink_->MapCount() ? Grid.dataLink_->FieldAt(i) : nullptr);
}

void TCustomDBGridEh::MapColumnsToFields() {
    TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet == nullptr)
        return;
    if (columns_ && columns_->IsCustomized()) {
        dataLink_->SetSparseMapping(true);
        if (auto* columns = Columns())
            for (int i = 0; i < columns->Count(); ++i) dataLink_->MapField(columns->ColumnAt(i)->FieldName());
        return;
    }
    dataLink_->SetSparseMapping(false);
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
        TField* field = dataSet->Fields().Fields(i);
        if (field->Visible)
            dataLink_->MapField(field->FieldName);
    }
}

void TCustomDBGridEh::TStepsEh::LayOutColumns(TCustomDBGridEh& Grid) {
    if (auto* columns = Grid.Columns())
        DropGeneratedAfterMix(*columns);
    Grid.d_->indicatorOffset_ = Grid.d_->options_.Contains(gdoIndicatorEh) ? 1 : 0;
    Grid.dataLink_->ResetFieldMap();
    if (Grid.dataLink_->Active())
        Grid.MapColumnsToFields();
    TColumnLayoutStepsEh::SyncGeneratedColumns(Grid);
    const int count = Grid.columns_ ? Grid.columns_->Count() : 0;
    Grid.visibleColumns_.clear();
    for (int i = 0; i < count; ++i)
        if (Grid.columns_->ColumnAt(i)->Visible())
            Grid.visibleColumns_.push_back(Grid.columns_->ColumnAt(i));
    // Hidden columns inside the frozen range widen it, and so do those right after it.
    const bool generatedInactive =
        !Grid.dataLink_->Active() && !(Grid.columns_ && Grid.columns_->IsCustomized());
    const int frozen = generatedInactive ? 0 : std::max(Grid.d_->frozenCols_, 0);
    int hidden = 0;
    int i = 0;
    for (; i < frozen + hidden && i < count; ++i)
        if (!Grid.columns_->ColumnAt(i)->Visible())
            ++hidden;
    for (; i < count && !Grid.columns_->ColumnAt(i)->Visible(); ++i) ++hidden;
    const int colCount = std::max(count + Grid.d_->indicatorOffset_, 1);
    if (Grid.ColCount() != colCount)
        Grid.SetColCount(colCount);
    const int fixed = Grid.d_->indicatorOffset_ + frozen + hidden - (Grid.visibleColumns_.empty() ? 1 : 0);
    // More frozen columns than the dataset now gives leave one column to scroll.
    const int clamped = std::clamp(fixed, 0, colCount - 1);
    if (Grid.FixedCols() != clamped)
        Grid.SetFixedCols(clamped);
}

void TCustomDBGridEh::ApplyColumnAttributes() {
    auto* columns = Columns();
    const int hiddenWidth = d_->options_.Contains(gdoColLinesEh) ? -1 : 0;
    for (int i = 0; columns != nullptr && i < columns->Count(); ++i) {
        TColumnEh* column = columns->ColumnAt(i);
        const int gridCol = DataColToGridCol(i);
        if (gridCol >= ColCount())
            break;
        TField* field = column->Field();
        const bool editable = column->Visible() && !column->ReadOnly() && dataLink_->Active() &&
                              field != nullptr && field->FieldKind != fkCalculated && !FieldReadOnly(*field);
        if (TabStops(gridCol) != editable)
            SetTabStops(gridCol, editable);
        const int width = column->Visible() ? column->Width() : hiddenWidth;
        if (ColWidths(gridCol) != width)
            SetColWidths(gridCol, width);
    }
    if (d_->indicatorOffset_ > 0 && ColWidths(0) != 11)
        SetColWidths(0, 11);
}
