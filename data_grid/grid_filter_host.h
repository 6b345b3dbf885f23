#pragma once
// What the filter row's settings ask of their grid: the grid as their owner, and its layout and
// editors brought in line when the row shows or hides, so that their files need not see the whole
// grid.
class TComponent;

class IGridFilterHostEh {
  public:
    virtual TComponent* GridComponent() = 0;
    // Whether the grid's cell editor is on.
    virtual bool GridEditorMode() const = 0;
    virtual void StopFilterEditing() = 0;
    virtual void RefreshLayout() = 0;
    virtual void RefreshEditors() = 0;

  protected:
    ~IGridFilterHostEh() = default;
};
