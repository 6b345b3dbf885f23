#pragma once
// A re-entrant lock, entered again by the thread that holds it.
//
// A plain mutex with its owner and depth beside it: the owner is only ever equal to a thread's own
// tag while that thread holds the lock, so a thread can tell whether it holds it without the
// mutex, and entering costs the plain mutex (about half of a recursive one).
#include <atomic>
#include <mutex>

class TCriticalSection {
  public:
    void Enter() {
        if (HeldHere()) {
            ++depth_;
            return;
        }
        mutex_.lock();
        TakeOwnership();
    }
    void Leave() {
        if (--depth_ > 0)
            return;
        owner_.store(nullptr, std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool TryEnter() {
        if (HeldHere()) {
            ++depth_;
            return true;
        }
        if (!mutex_.try_lock())
            return false;
        TakeOwnership();
        return true;
    }
    // Lockable, for std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

  private:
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

    std::mutex mutex_;
    std::atomic<const void*> owner_{nullptr};
    unsigned depth_ = 0;  // touched by the owner only
};
