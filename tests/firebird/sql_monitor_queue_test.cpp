#include <gtest/gtest.h>

#include <string>

#include "firebird/sql_monitor_queue.h"

namespace {

TFIBTraceObject Text(int i) {
    return {"text " + std::to_string(i), i % 5, i};
}

// Texts come out oldest first however the ring's start has moved before it grows: pushes and
// pops interleaved so the ring wraps, then more pushes than it holds.
TEST(TraceQueue, KeepsTheOrderAcrossWrapsAndGrowth) {
    TTraceQueue queue;
    int pushed = 0;
    int popped = 0;
    const auto expectNext = [&](TFIBTraceObject message) {
        EXPECT_EQ(message.Text, "text " + std::to_string(popped));
        EXPECT_EQ(message.Category, popped % 5);
        EXPECT_EQ(message.QueuedUnixMillis, popped);
        ++popped;
    };
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 3; ++i) queue.PushBack(Text(pushed++));
        for (int i = 0; i < 2; ++i) expectNext(queue.PopFront());
    }
    for (int i = 0; i < 500; ++i) queue.PushBack(Text(pushed++));
    EXPECT_EQ(queue.Size(), static_cast<std::size_t>(pushed - popped));
    while (!queue.Empty()) expectNext(queue.PopFront());
    EXPECT_EQ(popped, pushed);
}

}  // namespace
