#pragma once
// What the columns and their parts (titles, footers, filters, default values, drop-down boxes, the
// column collection) ask of the grid that holds them, so that their files need not see the whole grid.
#include <string>
#include <vector>

#include "data_grid/grid_parts.h"
#include "platform/ui/colors.h"

class TColumnDefValuesEh;
class TColumnEh;
class TColumnsEhList;
class TCustomDBGridEh;
class TCustomGrid;
class TDBGridColumnsEh;
class TDBGridEhSumList;
class TFont;
class TGridDataLinkEh;

class IGridColumnsHostEh {
  public:
    // The grid itself, for callers that take a column's grid as a grid.
    virtual TCustomDBGridEh* ColumnsGrid() = 0;
    // The grid as a control: its component state, font, colour, canvas, repaints and cell widths.
    virtual TCustomGrid* ColumnsGridControl() = 0;

    // Parts.
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual TColumnDefValuesEh* ColumnDefValues() const = 0;
    virtual TDBGridEhSumList* SumList() const = 0;

    // Sort markers: the marked columns in sort order, rebuilt from the titles' sort indexes.
    virtual std::vector<TColumnEh*>& SortMarkedColumns() = 0;
    virtual void RebuildSortMarkedList() = 0;
    // Whether several columns may carry sort markers at once.
    virtual bool MultiSortMarking() const = 0;
    // A column going away leaves the grid's lists.
    virtual void ForgetColumn(TColumnEh* Column) = 0;
    virtual void MeasureColumnWidths(TColumnsEhList& Columns) = 0;

    // Settings the columns fall back on.
    virtual bool ReadOnly() const = 0;
    virtual bool Flat() const = 0;
    virtual bool MemoAsText() const = 0;
    virtual bool UseMultiTitle() const = 0;
    virtual bool AutoFitColWidths() const = 0;
    virtual bool FieldDisplayWidthSync() const = 0;
    virtual bool HasMemTable() const = 0;
    // Whether the grid draws lines between its columns.
    virtual bool ColLinesShown() const = 0;
    virtual TImeMode ImeMode() const = 0;
    virtual const std::string& ImeName() const = 0;
    virtual TFont* TitleFont() const = 0;
    virtual TFont* FooterFont() const = 0;
    virtual TColor FooterColor() const = 0;
    virtual TColor FixedColor() const = 0;

    // The cell editor.
    virtual bool GridAllowsCellEdit() = 0;
    virtual bool EditorShown() = 0;
    virtual std::string EditorText() = 0;
    virtual bool EditorShowing() = 0;
    // The filter-row editor.
    virtual bool FilterEditingActive() = 0;
    virtual void PlaceFilterEditor(bool Focus) = 0;

    // Layout.
    virtual void BeginLayout() = 0;
    virtual void EndLayout() = 0;
    virtual bool LayoutRunning() const = 0;
    virtual bool LinkLayoutChanging() const = 0;
    virtual void RefreshLayout() = 0;
    virtual void RefreshEditors() = 0;
    virtual bool CurrentColumnVisible() const = 0;
    virtual void SelectFirstVisibleColumn() = 0;
    virtual int DataColToGridCol(int DataCol) const = 0;
    virtual void InvalidateColumn(int GridCol) = 0;

  protected:
    ~IGridColumnsHostEh() = default;
};
