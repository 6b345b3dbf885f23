#pragma once
// The program is ending: the data-aware controls of a form keep what was typed into them and not yet
// left, their records posted as leaving the row would post them; a value a field refuses is dropped
// by its control (CM_POSTEDITS). A record that cannot be posted stays as it is, being edited, for
// the program's own close handler to post or cancel; the other controls are still told.
class TWinControl;

void KeepPendingEdits(TWinControl& form);
