#pragma once
// The grid's layout brackets for the length of a scope. LayoutScope: BeginLayout now and EndLayout
// when the scope ends (the outermost end lays the grid out again, which may raise). LayoutLockScope:
// LockLayout now and UnlockLayout when the scope ends. Templates, so that a user needs no grid header.
#include "platform/rtl/scope_exit.h"

template <class Grid>
[[nodiscard]] auto LayoutScope(Grid& grid) {
    grid.BeginLayout();
    return TScopeExit([&grid] { grid.EndLayout(); });
}

template <class Grid>
[[nodiscard]] auto LayoutLockScope(Grid& grid) {
    grid.LockLayout();
    return TScopeExit([&grid] { grid.UnlockLayout(); });
}
