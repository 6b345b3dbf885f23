#include "platform/os/critical_section.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

static_assert(sizeof(std::atomic<int>) == sizeof(int), "the lock word is waited on as a plain int");

// A holder lets go within a write or two: a waiter tries a while before it costs every thread a
// barrier and itself a sleep.
constexpr int SpinTries = 100;
// Should the barrier fail (a forked child that has not registered), a wake may be missed; the
// waiter then looks again after this long.
constexpr timespec WaitBackstop{0, 10 * 1000 * 1000};

long Futex(std::atomic<int>& word, int op, int value, const timespec* timeout) {
    return syscall(SYS_futex, reinterpret_cast<int*>(&word), op | FUTEX_PRIVATE_FLAG, value, timeout, nullptr, 0);
}

long Membarrier(int command) {
    return syscall(SYS_membarrier, command, 0, 0);
}

void ProcessBarrier() {
    if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 && Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0)
        Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

bool TCriticalSection::RegisterBarrier() {
    return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

void TCriticalSection::EnterContended() {
    for (int i = 0; i < SpinTries; ++i) {
        Pause();
        if (state_.load(std::memory_order_relaxed) == Free && TryTake())
            return;
    }
    waiters_.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
        // After the barrier the holder has either let go where we see it, or will see our count
        // when it does and wake us.
        if (BarrierForWaiters())
            ProcessBarrier();
        if (TryTake())
            break;
        Futex(state_, FUTEX_WAIT, Held, &WaitBackstop);
    }
    waiters_.fetch_sub(1, std::memory_order_relaxed);
}

void TCriticalSection::WakeOne() {
    Futex(state_, FUTEX_WAKE, 1, nullptr);
}
