#pragma once
// The program is ending: the data-aware controls of a form keep what was typed into them and not yet
// left; a value a field refuses is dropped by its control. Either the fields are only written, the
// records staying in edit for the program's own close handler to post or cancel (CM_WRITEEDITS), or
// the records are posted as leaving the row would post them (CM_POSTEDITS). A control that fails
// leaves its record as it is; the other controls are still told.
class TWinControl;

void WritePendingEdits(TWinControl& form);
void KeepPendingEdits(TWinControl& form);
