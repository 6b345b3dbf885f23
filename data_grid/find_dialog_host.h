#pragma once
// What the find dialog asks of the grid it searches: its data source, columns, the selected
// column and the data position kept around a search, so that the dialog's files need not see the
// whole grid.
#include <vector>

class TColumnEh;
class TComponent;
class TDataSource;
class TDBGridColumnsEh;

class IGridFindHostEh {
  public:
    // The grid as a component, to be told when it goes.
    virtual TComponent* FindHostComponent() = 0;
    // The grid's own data source, the one it shows.
    virtual TDataSource* SearchedDataSource() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual std::vector<TColumnEh*>& VisibleColumns() = 0;
    virtual int SelectedColumnIndex() const = 0;
    virtual void SelectColumnByIndex(int DataCol) = 0;
    virtual void SaveDataPosition() = 0;
    virtual void RestoreDataPosition() = 0;

  protected:
    ~IGridFindHostEh() = default;
};
