#pragma once
// A re-entrant lock, entered again by the thread that holds it.
//
// Its owner and depth sit beside a word that is 0 when free and 1 when held, and a count of the
// threads waiting. Entering a free lock is one atomic instruction, inline; leaving it is a plain
// store and a look at the count, with no atomic instruction at all: one just after a system call
// (a log line's write) costs as much as the rest of the line's formatting. A thread that must wait
// makes up for it: it counts itself in and then has every thread of the process pass a memory
// barrier, so the holder either sees it counted or has already let go; only it sleeps in the system.
//
// The owner is only ever equal to a thread's own tag while that thread holds the lock, so a thread
// can tell whether it holds it without taking it.
#include <atomic>

class TCriticalSection {
  public:
    void Enter() {
        if (HeldHere()) {
            ++depth_;
            return;
        }
        if (!TryTake())
            EnterContended();
        TakeOwnership();
    }
    void Leave() {
        if (--depth_ > 0)
            return;
        owner_.store(nullptr, std::memory_order_relaxed);
        if (BarrierForWaiters())
            state_.store(Free, std::memory_order_release);
        else
            state_.exchange(Free, std::memory_order_seq_cst);
        if (waiters_.load(std::memory_order_seq_cst) != 0)
            WakeOne();
    }
    bool TryEnter() {
        if (HeldHere()) {
            ++depth_;
            return true;
        }
        if (!TryTake())
            return false;
        TakeOwnership();
        return true;
    }
    // Lockable, for std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

  private:
    static constexpr int Free = 0, Held = 1;

    bool TryTake() {
        int expected = Free;
        return state_.compare_exchange_strong(expected, Held, std::memory_order_seq_cst);
    }
    void EnterContended();
    void WakeOne();
    // Whether waiters can have every thread of the process pass a barrier (Linux's membarrier);
    // without it, leaving takes an atomic exchange instead of the plain store.
    static bool BarrierForWaiters() {
        static const bool available = RegisterBarrier();
        return available;
    }
    static bool RegisterBarrier();

    // A distinct address for each living thread.
    static const void* ThreadTag() {
        thread_local char tag;
        return &tag;
    }
    bool HeldHere() const { return owner_.load(std::memory_order_relaxed) == ThreadTag(); }
    void TakeOwnership() {
        owner_.store(ThreadTag(), std::memory_order_relaxed);
        depth_ = 1;
    }

    std::atomic<int> state_{Free};
    std::atomic<int> waiters_{0};
    std::atomic<const void*> owner_{nullptr};
    unsigned depth_ = 0;  // touched by the owner only
};
