#include "app/scan_gate.h"

#include "platform/ui/virtual_keys.h"

namespace {

// Keys that type nothing: held with a scanner's characters or pressed by a person, never a scan's own.
bool IsModifierKey(WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return key >= VK_LSHIFT && key <= VK_RMENU;
    }
}

}  // namespace

bool TScanGate::Key(WORD key, DWORD time) {
    if (!UnderWay(time))
        dropping_ = open_ = false;
    const bool pass = !dropping_;
    if (key == VK_RETURN) {
        dropping_ = open_ = false;
    } else if (!IsModifierKey(key)) {
        open_ = true;
        lastKey_ = time;
    }
    return pass;
}

void TScanGate::Cut(DWORD now) {
    dropping_ = UnderWay(now);
    open_ = dropping_;
}
