#include "platform/ui/pending_edits.h"

#include "platform/ui/control_tree.h"
#include "platform/ui/messages.h"
#include "platform/ui/win_control.h"

void KeepPendingEdits(TWinControl& form) {
    ForEachControlIn(form, [](TControl& control) {
        try {
            control.Perform(CM_POSTEDITS);
        } catch (...) {
            // A record that cannot be posted stays unposted; the others are still kept.
        }
    });
}
