#pragma once
// The embedded engine catches SIGINT and SIGTERM at the first attachment and answers them by
// detaching every connection of the process. What follows is the program's choice:
// - a program that catches these signals itself (platform/os/termination_signals.h) keeps them:
//   the engine's shut-down on a signal is refused and the signal becomes the program's request to
//   end, so that it posts, commits and detaches as on a normal close;
// - a program that left a signal at its default action ends on it as any program does: the engine
//   shuts down first, closing every database cleanly, then the signal ends the process (killed by
//   it, as its parent sees); a thread of the library shuts the engine down itself when the engine's
//   own shut-down on the signal does not begin, and ends the process after a bounded wait for it;
// - a program that had a handler of its own before the first attachment hears the signal there
//   (the engine passes it on) while the engine shuts down, as before.
#include "platform/os/dynamic_library.h"

// Registers the answers with a loaded client library; a library without the shut-down callback
// entry point is left as it is.
void LeaveTerminationSignalsToProgram(HMODULE clientLibrary);

// Called before a client call that may make the engine's first attachment (attaching, creating a
// database): a signal still at its default action gets a handler that notes it and, while the engine
// has not taken the signal, ends the program at once. The engine passes the signal on to it, so the
// shut-down knows which signal to end the program with.
void KeepSignalsEndingTheProgram();
