#pragma once
// What a grid's scroll bar asks of its grid: the grid as a component (its state, and to hear of an
// outside scroll bar going), its window, the scroll messages an outside bar passes on, and the
// layout and vertical bar refreshed after a change, so that its files need not see the whole grid.
#include "platform/ui/messages.h"

class TComponent;

class IGridScrollBarHostEh {
  public:
    virtual TComponent* GridComponent() = 0;
    virtual bool GridHasWindow() const = 0;
    virtual HWND GridHandle() = 0;
    // Hands the grid a WM_HSCROLL or WM_VSCROLL as if its own bar had sent it.
    virtual void ForwardScrollMessage(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
    virtual void RefreshVertScrollBar() = 0;
    virtual void RefreshLayout() = 0;

  protected:
    ~IGridScrollBarHostEh() = default;
};
