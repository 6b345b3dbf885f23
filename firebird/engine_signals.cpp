#include "firebird/engine_signals.h"

#include <ibase.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/os/termination_signals.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSignals[] = {SIGINT, SIGTERM};

// The engine's shut-down on a signal does not always come (a signal early in the engine's life is
// lost), so a thread of ours sees to it: the engine gets this long to begin its shut-down, and
// then, begun by the engine or by us, this long to close its databases before the signal ends the
// program regardless.
constexpr auto kEngineBegins = 1s;
constexpr auto kEngineFinishes = 10s;

using ShutdownEntry = int (*)(unsigned int, int);

// A signal handler reaches only data of static storage: the signal that started the end, and the
// semaphore that wakes the thread ending the program. The mutex keeps two first attachments from
// judging the same signal at once.
std::atomic<int> endingSignal{0};
std::atomic<bool> engineShuttingDown{false};
std::atomic<ShutdownEntry> engineShutdown{nullptr};
sem_t signalCame;
std::mutex placing;
bool judged[std::size(kSignals)] = {};
bool enderStarted = false;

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
    sem_post(&signalCame);
}

bool Begins(const std::atomic<bool>& flag, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!flag.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    return flag.load();
}

// Waits for a noted signal, then for the engine's shut-down, which ends the program at its end.
[[noreturn]] void EndAfterTheEngine() {
    while (sem_wait(&signalCame) != 0) {
    }
    const int signal = endingSignal.load();
    if (Begins(engineShuttingDown, kEngineBegins))
        std::this_thread::sleep_for(kEngineFinishes);
    else if (const ShutdownEntry shutdown = engineShutdown.load(); shutdown != nullptr)
        shutdown(static_cast<unsigned>(std::chrono::milliseconds(kEngineFinishes).count()),
                 fb_shutrsn_signal);
    EndBySignal(signal);
}

// The thread runs with both signals blocked, so that they reach the program's threads.
void StartEnder() {
    sem_init(&signalCame, 0, 0);
    sigset_t blocked;
    sigset_t was;
    sigemptyset(&blocked);
    for (const int signal : kSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &was);
    std::thread(EndAfterTheEngine).detach();
    pthread_sigmask(SIG_SETMASK, &was, nullptr);
}

bool IsDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Runs on the engine's own thread: asked before the shut-down (non-zero refuses) and told at its
// end.
int AnswerEngineShutdown(const int reason, const int mask, void* /*arg*/) {
    if (reason != fb_shutrsn_signal)
        return 0;
    engineShuttingDown = true;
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
    engineShutdown = reinterpret_cast<ShutdownEntry>(GetProcAddress(clientLibrary, "fb_shutdown"));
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
        if (!enderStarted)
            StartEnder();
        enderStarted = true;
        sigaction(kSignals[i], &note, nullptr);
    }
}
