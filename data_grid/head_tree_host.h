#pragma once
// What building the title tree asks of the grid: its columns, the leaf list it fills, whether
// column lines show, and the height of its first row, so that the build need not see the whole
// grid.
#include <vector>

#include "data_grid/grid_options.h"

class TDBGridColumnsEh;
struct TLeafCol;

class IGridHeadTreeHostEh {
  public:
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual std::vector<TLeafCol>& LeafColumns() = 0;
    virtual TDBGridEhOptions GridOptions() const = 0;
    // The first row's height, or the default row height while the grid has no rows.
    virtual int FirstRowHeight() const = 0;

  protected:
    ~IGridHeadTreeHostEh() = default;
};
