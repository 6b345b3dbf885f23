#pragma once
// The clipboard and delete actions the grid's shortcuts reach, the handler that runs them and what
// a handler asks of its grid, so a handler's files need not include the whole grid.
#include "platform/rtl/set.h"

class IGridExportHostEh;
class IGridImportHostEh;
class TBookmarkListEh;
class TDBGridColumnsEh;
class TDBGridEhSelection;
class TGridDataLinkEh;

enum TDBGridEhEditAction { geaCutEh, geaCopyEh, geaPasteEh, geaDeleteEh, geaSelectAllEh };
using TDBGridEhEditActions = TSet<TDBGridEhEditAction>;

// What an edit-actions handler asks of the grid it acts on: its data, columns and selection, the
// actions it allows, whether deleting asks first, and the grid as an export and an import host.
class IGridEditActionsHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual TDBGridEhSelection* Selection() const = 0;
    virtual TBookmarkListEh* SelectedRows() const = 0;
    virtual TDBGridEhEditActions EditActions() const = 0;
    // Whether the grid asks before it deletes or clears what is selected.
    virtual bool DeleteAsksFirst() const = 0;
    virtual IGridExportHostEh* ExportHost() = 0;
    virtual IGridImportHostEh* ImportHost() = 0;

  protected:
    ~IGridEditActionsHostEh() = default;
};

// What the grid asks of its edit-actions handler: whether an action can run now, and to run it.
class IGridEditActionsEh {
  public:
    virtual ~IGridEditActionsEh() = default;
    virtual bool ActionPossible(IGridEditActionsHostEh* Grid, TDBGridEhEditAction Action) = 0;
    virtual void RunAction(IGridEditActionsHostEh* Grid, TDBGridEhEditAction Action) = 0;
};
