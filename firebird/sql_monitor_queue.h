#pragma once
// The writer's queue of trace texts, oldest first: a ring of slots that grows when full and
// otherwise allocates and frees nothing, so texts pass from the tracing threads to the writer
// without the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TFIBTraceObject {
    std::string Text;
    int Category = 0;
    // When it was queued, as the clock's UTC milliseconds: the local time the tools read is worked
    // out on the writer thread, off the tracing thread's path.
    std::int64_t QueuedUnixMillis = 0;
};

class TTraceQueue {
  public:
    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }

    void PushBack(TFIBTraceObject&& message) {
        if (count_ == slots_.size())
            Grow();
        slots_[(head_ + count_) & Mask()] = std::move(message);
        ++count_;
    }
    // The oldest text, moved out; its slot keeps no heap.
    TFIBTraceObject PopFront() {
        TFIBTraceObject message = std::move(slots_[head_]);
        slots_[head_].Text = std::string();
        head_ = (head_ + 1) & Mask();
        --count_;
        return message;
    }

    // Asks for the slot the next push fills, and when the queue is full the oldest, which that push
    // then drops: a ring of thousands of texts has left both cold, and the push would stall on them.
    void WarmNext(bool full) const {
        if (slots_.empty())
            return;
        __builtin_prefetch(&slots_[(head_ + count_) & Mask()], 1);
        if (full)
            __builtin_prefetch(&slots_[head_], 1);
    }

  private:
    // The ring's size is a power of two, so a slot's index wraps with a mask, not a division.
    std::size_t Mask() const { return slots_.size() - 1; }

    void Grow() {
        std::vector<TFIBTraceObject> grown(std::max<std::size_t>(64, slots_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) & Mask()]);
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<TFIBTraceObject> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};
