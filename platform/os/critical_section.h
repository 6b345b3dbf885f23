#pragma once
// A re-entrant lock, entered again by the thread that holds it.
//
// Its owner and depth sit beside a word that is 0 when free, 1 when held and 2 when held with
// threads waiting: entering and leaving a free lock is one atomic instruction each, inline, and only
// a thread that must wait, or wake one, goes to the system. The owner is only ever equal to a
// thread's own tag while that thread holds the lock, so a thread can tell whether it holds it
// without taking it.
#include <atomic>

class TCriticalSection {
  public:
    void Enter() {
        if (HeldHere()) {
            ++depth_;
            return;
        }
        int expected = Free;
        if (!state_.compare_exchange_strong(expected, Held, std::memory_order_acquire))
            Wait();
        TakeOwnership();
    }
    void Leave() {
        if (--depth_ > 0)
            return;
        owner_.store(nullptr, std::memory_order_relaxed);
        if (state_.exchange(Free, std::memory_order_release) == Contended)
            state_.notify_one();
    }
    bool TryEnter() {
        if (HeldHere()) {
            ++depth_;
            return true;
        }
        int expected = Free;
        if (!state_.compare_exchange_strong(expected, Held, std::memory_order_acquire))
            return false;
        TakeOwnership();
        return true;
    }
    // Lockable, for std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

  private:
    static constexpr int Free = 0, Held = 1, Contended = 2;

    // Marks the lock as waited for and sleeps until it is free; takes it still marked, as other
    // threads may be waiting too.
    void Wait() {
        while (state_.exchange(Contended, std::memory_order_acquire) != Free) state_.wait(Contended);
    }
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
    std::atomic<const void*> owner_{nullptr};
    unsigned depth_ = 0;  // touched by the owner only
};
