#pragma once
// The clipboard and delete actions the grid's shortcuts reach, and the handler that runs them, so
// a handler's files need not include the whole grid.
#include "platform/rtl/set.h"

class TCustomDBGridEh;

enum TDBGridEhEditAction { geaCutEh, geaCopyEh, geaPasteEh, geaDeleteEh, geaSelectAllEh };
using TDBGridEhEditActions = TSet<TDBGridEhEditAction>;

// What the grid asks of its edit-actions handler: whether an action can run now, and to run it.
class IGridEditActionsEh {
  public:
    virtual ~IGridEditActionsEh() = default;
    virtual bool ActionPossible(TCustomDBGridEh* Grid, TDBGridEhEditAction Action) = 0;
    virtual void RunAction(TCustomDBGridEh* Grid, TDBGridEhEditAction Action) = 0;
};
