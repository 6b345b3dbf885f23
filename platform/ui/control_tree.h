#pragma once
// Every control a window holds, at every depth.
#include <functional>

class TControl;
class TWinControl;

// Calls visit for each control inside parent, a control before the controls it holds.
void ForEachControlIn(TWinControl& parent, const std::function<void(TControl&)>& visit);
