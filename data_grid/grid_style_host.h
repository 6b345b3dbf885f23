#pragma once
// What a style asks of the grids it colours: their data and selection, their options, the current
// cell, where the focus is and whether a layout update runs, a repaint, and to let go of a style
// being freed, so that the style's files need not see the whole grid.
#include "data_grid/grid_options.h"

class TDBGridEhSelection;
class TDBGridEhStyle;
class TGridDataLinkEh;

class IGridStyleHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridEhSelection* Selection() const = 0;
    virtual TDBGridEhOptions GridOptions() const = 0;
    virtual TDBGridEhExtOptions GridExtOptions() const = 0;
    virtual int CurrentGridCol() const = 0;
    virtual int CurrentGridRow() const = 0;
    // The grid itself has the focus; the focus is within it (its editors included).
    virtual bool GridFocused() const = 0;
    virtual bool HasFocusWithin() = 0;
    virtual int LayoutLockCount() const = 0;
    virtual void InvalidateWholeGrid() = 0;
    // A style being freed sets the grid's style to none: the grid takes the default again.
    virtual void SetStyle(TDBGridEhStyle* Value) = 0;

  protected:
    ~IGridStyleHostEh() = default;
};
