#pragma once
// What the selection and the selected-rows list ask of the grid they belong to: its data, columns
// and parts, where its cells are and which to repaint, and its editors to place again, so that
// their files need not see the whole grid.
#include "platform/ui/types.h"

class TBookmarkListEh;
class TDBGridColumnsEh;
class TDBGridEhSelection;
class TGridDataLinkEh;

class IGridSelectionHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual TDBGridEhSelection* Selection() const = 0;
    virtual TBookmarkListEh* SelectedRows() const = 0;
    // The grid is being freed; it has its window.
    virtual bool GridDestroying() const = 0;
    virtual bool GridHasWindow() const = 0;

    // Where the cells are: the grid's column and row counts, the current grid row, the grid
    // column of a data column, the grid rows above the data, the data rows shown, and the client
    // rectangle of the cells between two corners.
    virtual int GridColCount() const = 0;
    virtual int GridRowCount() const = 0;
    virtual int CurrentGridRow() const = 0;
    virtual int DataColToGridCol(int DataCol) const = 0;
    virtual int TopDataOffset() const = 0;
    virtual int VisibleDataRowCount() = 0;
    virtual TRect CellsBoxRect(int ALeft, int ATop, int ARight, int ABottom) = 0;

    // Repainting: the whole grid, a grid column, a grid row, a client rectangle (nothing while
    // the grid has no window).
    virtual void InvalidateWholeGrid() = 0;
    virtual void InvalidateColumn(int GridCol) = 0;
    virtual void InvalidateGridRow(int ARow) = 0;
    virtual void InvalidateClientRect(const TRect& Rect) = 0;

    // The editors: placed again after the selection's kind changes; the cell editor shown again
    // after a reset when the grid always shows it and keeps it shown.
    virtual void RefreshEditors() = 0;
    virtual bool EditorAlwaysShown() const = 0;
    virtual bool KeepsEditorShown() = 0;
    virtual void ShowCellEditor() = 0;
    // Fires the grid's OnSelectionChange.
    virtual void SelectionChanged() = 0;

  protected:
    ~IGridSelectionHostEh() = default;
};
