#include "platform/ui/pending_edits.h"

#include "platform/ui/control_tree.h"
#include "platform/ui/messages.h"
#include "platform/ui/win_control.h"

namespace {

void TellControls(TWinControl& form, UINT message) {
    ForEachControlIn(form, [message](TControl& control) {
        try {
            control.Perform(message);
        } catch (...) {
            // A record that cannot be written or posted stays as it is; the others are still kept.
        }
    });
}

}  // namespace

void WritePendingEdits(TWinControl& form) {
    TellControls(form, CM_WRITEEDITS);
}

void KeepPendingEdits(TWinControl& form) {
    TellControls(form, CM_POSTEDITS);
}
