#pragma once
// What an importer asks of the grid it reads into: its data, columns and selection, and whether
// it may append records, so that the import files need not see the whole grid.
#include <vector>

class TBookmarkListEh;
class TColumnEh;
class TDBGridColumnsEh;
class TDBGridEhSelection;
class TGridDataLinkEh;

class IGridImportHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual TDBGridEhSelection* Selection() const = 0;
    virtual TBookmarkListEh* SelectedRows() const = 0;
    virtual std::vector<TColumnEh*>& VisibleColumns() = 0;
    virtual int SelectedColumnIndex() const = 0;
    virtual void SelectColumnByIndex(int DataCol) = 0;
    // Whether the grid lets the user append records.
    virtual bool AppendAllowed() const = 0;

  protected:
    ~IGridImportHostEh() = default;
};
