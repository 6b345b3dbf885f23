#pragma once
// What the data service asks of the grid it serves: the data source it shows and its sort keys,
// and the grid itself to hand to a hook, or as the sender to the dataset's features, so that the
// service's files need not see the whole grid.
#include "data_grid/sort_key.h"

class TComponent;
class TCustomDBGridEh;
class TDataSource;

class IGridDataServiceHostEh {
  public:
    virtual TCustomDBGridEh* ServedGrid() = 0;
    virtual TComponent* GridComponent() = 0;
    virtual TDataSource* ShownDataSource() const = 0;
    virtual TSortKeysEh SortKeys() const = 0;

  protected:
    ~IGridDataServiceHostEh() = default;
};
