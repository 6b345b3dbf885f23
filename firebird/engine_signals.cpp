#include "firebird/engine_signals.h"

#include <ibase.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "platform/os/termination_signals.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// A signal handler reaches only data of static storage: the signal that started the engine's
// shut-down. The mutex keeps two first attachments from judging the same signal at once.
std::atomic<int> endingSignal{0};
std::mutex placing;
bool judged[std::size(kSignals)] = {};

// The signal does what it does by default: the process ends, killed by it.
[[noreturn]] void EndBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

// The note before the engine's own handler, which calls it first.
void NoteEndingSignal(int signal) {
    int none = 0;
    endingSignal.compare_exchange_strong(none, signal);
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    // Still the handler itself: no engine took the signal, so it ends the program as the default would.
    if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == NoteEndingSignal)
        EndBySignal(signal);
}

bool IsDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Runs on the engine's own thread: asked before the shut-down (non-zero refuses) and told at its
// end.
int AnswerEngineShutdown(const int reason, const int mask, void* /*arg*/) {
    if (reason != fb_shutrsn_signal)
        return 0;
    if (mask == fb_shut_exit) {
        if (const int signal = endingSignal.load(); signal != 0)
            EndBySignal(signal);
        return 0;
    }
    if (!platform::TerminationSignalsCaught())
        return 0;
    // The engine passes the signal on to the program's handler when that came first; when not, the
    // request is made here. Which of the two signals came the engine does not say.
    platform::RequestTermination(SIGTERM);
    return 1;
}

}  // namespace

void LeaveTerminationSignalsToProgram(HMODULE clientLibrary) {
    auto* registerCallback = reinterpret_cast<decltype(&fb_shutdown_callback)>(
        GetProcAddress(clientLibrary, "fb_shutdown_callback"));
    if (registerCallback == nullptr)
        return;
    ISC_STATUS_ARRAY status{};
    registerCallback(status, AnswerEngineShutdown, fb_shut_confirmation | fb_shut_exit, nullptr);
}

void KeepSignalsEndingTheProgram() {
    const std::lock_guard lock(placing);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (judged[i])
            continue;
        judged[i] = true;
        struct sigaction now {};
        sigaction(kSignals[i], nullptr, &now);
        if (!IsDefault(now))
            continue;  // the program's own handler, or the program ignores the signal
        struct sigaction note {};
        note.sa_handler = NoteEndingSignal;
        sigemptyset(&note.sa_mask);
        note.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &note, nullptr);
    }
}
