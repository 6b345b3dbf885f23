#pragma once
// The trace channel's named objects, opened together: the shared block, the mutex that orders
// the writers of all processes, and the four events of the handshake between a writer and the
// monitor tools. The first process to open a name creates the object; the others share it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "firebird/sql_monitor_block.h"
#include "firebird/sql_monitor_shared_memory.h"
#include "firebird/sql_monitor_sync.h"

// The names the monitor tools open; a prefix (empty for the product) goes in front of each.
namespace monitor_names {
constexpr std::string_view SharedMem = "FIB.SQL.MONITOR.SharedMem";
constexpr std::string_view Mutex = "FIB.SQL.MONITOR.Mutex";
constexpr std::string_view WriteEvent = "FIB.SQL.MONITOR.WriteEvent";
constexpr std::string_view WriteFinishedEvent = "FIB.SQL.MONITOR.WriteFinishedEvent";
constexpr std::string_view ReadEvent = "FIB.SQL.MONITOR.ReadEvent";
constexpr std::string_view ReadFinishedEvent = "FIB.SQL.MONITOR.ReadFinishedEvent";
}  // namespace monitor_names

// How long a writer waits, per step, for tools that do not answer.
constexpr std::chrono::milliseconds MonitorHandshakeStep(1000);
// A writer of another process holds the mutex only through handshakes that end by themselves;
// a wait longer than this means it hangs, and the message is dropped rather than this side too.
constexpr std::chrono::milliseconds MonitorMutexWait(10000);

class TMonitorChannel {
  public:
    // Raises client error 54 when an object cannot be made or opened.
    static std::unique_ptr<TMonitorChannel> Open(std::string_view namePrefix);
    // Removes the six names; processes that have them open keep them.
    static void Unlink(std::string_view namePrefix);

    TMonitorSharedBlock& Block() { return block_; }
    const TMonitorSharedBlock& Block() const { return block_; }
    TSharedMutex& Mutex() { return *mutex_; }
    TSharedEvent& WriteEvent() { return *writeEvent_; }
    TSharedEvent& WriteFinishedEvent() { return *writeFinishedEvent_; }
    TSharedEvent& ReadEvent() { return *readEvent_; }
    TSharedEvent& ReadFinishedEvent() { return *readFinishedEvent_; }

    std::int32_t MonitorCount() const { return block_.MonitorCount().load(); }
    // Whether a tool listens to the category; for the service category, whether any tool is
    // attached (every tool takes those texts). The counters share a cache line with the chunk the
    // writer changes for every text, so a tracing thread that reads them for every row takes that
    // line from the writer's core each time. A yes is therefore kept for the current tick of the
    // coarse clock (a few milliseconds); a no is never kept, so a tool that attaches is heard at
    // once. A tool that leaves may still be sent texts for that tick, as it may be sent the texts
    // queued before it left: the writer asks the counters itself before it writes.
    bool Listening(int category) const;

    // The writer's side of the handshake for the chunk just written: waits for the tools to be
    // ready, lets them read, waits until they have, and releases the mutex once. A tool that does
    // not answer within MonitorHandshakeStep is taken as gone.
    void WaitMonitorReaders();

  private:
    explicit TMonitorChannel(std::unique_ptr<TNamedSharedMemory> memory);
    void WaitForReadyReaders();
    void WaitForReadersDone();

    std::unique_ptr<TNamedSharedMemory> memory_;
    TMonitorSharedBlock block_;
    std::unique_ptr<TSharedMutex> mutex_;
    std::unique_ptr<TSharedEvent> writeEvent_;
    std::unique_ptr<TSharedEvent> writeFinishedEvent_;
    std::unique_ptr<TSharedEvent> readEvent_;
    std::unique_ptr<TSharedEvent> readFinishedEvent_;
    // The coarse clock's milliseconds at the last read of the counters, above a bit for each
    // category with a listener then. On a line of its own: written once a tick at most.
    alignas(64) mutable std::atomic<std::uint64_t> listening_{0};
};
