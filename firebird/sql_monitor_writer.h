#pragma once
// The background thread that writes queued trace texts into the shared block, one chunk per
// handshake with the monitor tools, so the threads that trace never wait for a tool. The queue
// holds a bounded number of bytes: when the tools cannot keep up, the oldest texts give way to the
// newest, and the tools are told how many they missed before the next text they get. The thread
// runs at the lowest priority, so it writes on a core the tracing threads leave free instead of
// taking theirs; the bound keeps what waits for it.
//
// The thread takes the texts in batches, one lock for many, and when it finds none it lingers a
// moment before it asks to be woken: a tracing thread seldom meets the lock held and seldom has to
// wake the writer, each a sleep or a system call on the tracing thread's path. The buffers of the
// texts it has written go back to the tracing threads, which build their next texts in them:
// nothing a tracing thread allocated is freed on the writer's thread, where each free would
// contend for the tracing thread's heap.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "firebird/sql_monitor_channel.h"
#include "firebird/sql_monitor_queue.h"

// The module's flags the thread reads; the module owns them and outlives the thread.
struct TMonitorWriterFlags {
    const std::atomic<bool>& Shutdown;
    const std::atomic<bool>& Enabled;
};

// A few megabytes: a second or more of texts for a tool that keeps up, and a fixed cost per process
// for one that does not.
constexpr std::size_t DefaultTraceQueueBound = 4u << 20;

class TMonitorWriterThread {
  public:
    // Starts the thread at once.
    TMonitorWriterThread(TMonitorChannel& channel, TMonitorWriterFlags flags,
                         std::size_t queueBound = DefaultTraceQueueBound);
    // Terminates the thread and waits for it; messages still queued are dropped.
    ~TMonitorWriterThread();
    TMonitorWriterThread(const TMonitorWriterThread&) = delete;
    TMonitorWriterThread& operator=(const TMonitorWriterThread&) = delete;

    // Queues the text while some tool listens, dropping the oldest texts when the queue would
    // hold more than its bound (the newest text is always kept); false when no tool listens (the
    // thread is not needed), the text then left as it was. On true the text is exchanged for an
    // empty buffer to build the next one in: one the writer handed back, or a dropped text's.
    bool AddMessage(std::string& text, int category);
    // Terminate lets the thread write what is queued first; a stop request ends it after the
    // message in hand.
    void Terminate();
    void RequestStop();
    std::size_t QueuedCount() const;
    // The heap bytes the queued texts take.
    std::size_t QueuedBytes() const;

  private:
    static constexpr std::size_t kBatch = 64;
    // Buffers kept for the tracing threads: enough for a batch or two, none of a long text.
    static constexpr std::size_t kMaxSpares = 2 * kBatch;
    static constexpr std::size_t kMaxSpareCapacity = 16 * 1024;

    void Execute();
    bool KeepRunning() const;
    void Linger();
    void IdleWait();
    void DropAll();
    bool TakeBatch();
    bool KeepSpare(std::string& text);
    void WriteBatch();
    void WriteTraceChunks(const TFIBTraceObject& message, std::size_t droppedBefore);
    void WriteMessage(const TFIBTraceObject& message);
    static std::size_t Cost(const TFIBTraceObject& message);

    // Three groups, each on cache lines of its own, so that what the tracing threads change for
    // every text and what the writer changes for every text never share a line: each would
    // otherwise take the line from the other's core.
    // Set up once, or seldom changed.
    TMonitorChannel& channel_;
    TMonitorWriterFlags flags_;
    const std::size_t queueBound_;
    const std::string programName_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> stopRequested_{false};
    // The queue, under its lock: the tracing threads' side.
    alignas(64) mutable std::mutex queueLock_;
    std::condition_variable wake_;
    TTraceQueue queue_;
    std::atomic<std::size_t> queuedCount_{0};  // the queue's size, for reading without the lock
    std::size_t queuedBytes_ = 0;
    std::size_t dropped_ = 0;          // since the last text taken for writing
    std::vector<std::string> spares_;  // empty buffers for the tracing threads
    bool writerIdle_ = false;          // waiting for a text: a new one wakes it
    // The writer thread's own: the texts in hand, the drops before the first, what it frees.
    alignas(64) std::vector<TFIBTraceObject> batch_;
    std::size_t batchDropped_ = 0;
    std::vector<std::string> released_;
    std::string escaped_;  // room for the text being written
    std::thread thread_;
};
