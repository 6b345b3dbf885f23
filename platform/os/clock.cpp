#include "platform/os/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

#include "platform/os/millis_window.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace platform {

namespace {

#if defined(__x86_64__)
// Whether the processor's cycle counter runs at one rate in every power state (an invariant one).
bool DetectSteadyCounter() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000007, &a, &b, &c, &d) != 0 && (d & (1u << 8)) != 0;
}
// False until set, so that a caller from another file's static start-up reads the clock itself.
const bool steadyCounter = DetectSteadyCounter();
#else
const bool steadyCounter = false;
#endif

std::int64_t WallNanos() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

std::int64_t SystemClock::UnixMillis() {
#if defined(__x86_64__)
    // The wall clock costs a serialized read of the counter and more; the counter alone is cheap.
    if (steadyCounter) {
        thread_local TMillisWindow window;
        return window.Millis([] { return static_cast<std::uint64_t>(__rdtsc()); }, WallNanos);
    }
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t SystemClock::TickMillis() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::SleepMillis(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
}  // namespace

Clock& CurrentClock() {
    return *g_clock;
}

void SetClock(Clock* clock) {
    g_clock = clock ? clock : &g_systemClock;
}

ScopedClock::ScopedClock(Clock& clock) : previous_(&CurrentClock()) {
    SetClock(&clock);
}

ScopedClock::~ScopedClock() {
    SetClock(previous_);
}

}  // namespace platform

std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(platform::CurrentClock().TickMillis());
}

std::uint64_t GetTickCount64() {
    return platform::CurrentClock().TickMillis();
}

void Sleep(unsigned ms) {
    platform::CurrentClock().SleepMillis(ms);
}
