/*
 * Visits every control under a window depth-first, each control before its children, by recursing
 * into each TWinControl child.
 */
#include "platform/ui/control_tree.h"

#include "platform/ui/win_control.h"

void ForEachControlIn(TWinControl& parent, const std::function<void(TControl&)>& visit) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        visit(*child);
        if (auto* win = dynamic_cast<TWinControl*>(child))
            ForEachControlIn(*win, visit);
    }
}
