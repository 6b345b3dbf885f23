/*
 * Registers two interceptor classes with a property registry, one for columns and one for the
 * column collection. Each interceptor reaches its object through FTarget by dynamic_cast and
 * answers 0 or an empty string when FTarget is null or of another class. The column interceptor
 * publishes Width but never stores it, and sends a written width to the initial width while the
 * grid auto-fits column widths. The collection interceptor publishes ColumnsIndex and keeps the
 * last string written to it, even when there is no target.
 */
#include "data_grid/column_interceptors.h"

#include "data_grid/columns.h"
#include "data_grid/grid_columns_host.h"

namespace {

// Given to StoredWhen so that the published Width is read in but never written out.
bool NeverStored(const TPersistent&) {
    return false;
}

}  // namespace

TColumnEh* TColumnEhPropertyInterceptor::Column() const {
    return dynamic_cast<TColumnEh*>(FTarget);
}

int TColumnEhPropertyInterceptor::Width() const {
    const TColumnEh* column = Column();
    return column != nullptr ? column->Width() : 0;
}

// A write with no column behind FTarget is dropped.
void TColumnEhPropertyInterceptor::SetWidth(int Value) {
    TColumnEh* column = Column();
    if (column == nullptr)
        return;
    IGridColumnsHostEh* grid = column->GridHost();
    // While the grid auto-fits column widths, the value becomes the initial width instead of the
    // shown width.
    if (grid != nullptr && grid->AutoFitColWidths())
        column->SetInitialWidth(Value);
    else
        column->SetWidth(Value);
}

const TPropertyList& TColumnEhPropertyInterceptor::Published() {
    using T = TColumnEhPropertyInterceptor;
    static const TPropertyList list = TPublish<T>(TPersistent::Published())
                                          .Integer("Width", &T::Width, &T::SetWidth)
                                          .StoredWhen(NeverStored);
    return list;
}

TDBGridColumnsEh* TColumnsEhPropertyInterceptor::Columns() const {
    return dynamic_cast<TDBGridColumnsEh*>(FTarget);
}

std::string TColumnsEhPropertyInterceptor::ColumnsIndex() const {
    const TDBGridColumnsEh* columns = Columns();
    return columns != nullptr ? columns->ColumnsIndex() : std::string();
}

void TColumnsEhPropertyInterceptor::SetColumnsIndex(const std::string& Value) {
    // Kept before the target check, so the written string is remembered even when FTarget is not a
    // TDBGridColumnsEh.
    written_ = Value;
    if (TDBGridColumnsEh* columns = Columns())
        columns->SetColumnsIndex(Value);
}

const TPropertyList& TColumnsEhPropertyInterceptor::Published() {
    using T = TColumnsEhPropertyInterceptor;
    static const TPropertyList list =
        TPublish<T>(TPersistent::Published()).String("ColumnsIndex", &T::ColumnsIndex, &T::SetColumnsIndex);
    return list;
}

void RegisterColumnPropertyInterceptors(TPropertyInterceptorRegistry& Registry) {
    Registry.Register(
        InterceptedClassOf<TColumnEh>("TColumnEh"),
        PropertyInterceptorClassOf<TColumnEhPropertyInterceptor>("TColumnEhPropertyInterceptor"));
    Registry.Register(
        InterceptedClassOf<TDBGridColumnsEh>("TDBGridColumnsEh"),
        PropertyInterceptorClassOf<TColumnsEhPropertyInterceptor>("TColumnsEhPropertyInterceptor"));
}
