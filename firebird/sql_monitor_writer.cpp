#include "firebird/sql_monitor_writer.h"

#include <chrono>

#include "firebird/sql_monitor_sources.h"
#include "firebird/sql_monitor_texts.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/thread_priority.h"
#include "platform/rtl/datetime.h"

namespace {

constexpr std::chrono::milliseconds IdleStep(50);
// How long the writer waits, unwoken, for more texts after it has written all it had: a tracing
// thread that keeps tracing fills a batch meanwhile and never has to wake it.
constexpr std::chrono::microseconds LingerStep(200);

// The tracing thread's side of the queue's lock. The writer holds it only to take a batch out, so
// a short spin finds it free, without the sleep and the wake-up of a blocked lock.
std::unique_lock<std::mutex> LockSoon(std::mutex& mutex) {
    for (int i = 0; i < 100; ++i) {
        if (mutex.try_lock())
            return std::unique_lock(mutex, std::adopt_lock);
#if defined(__x86_64__)
        __builtin_ia32_pause();
#endif
    }
    return std::unique_lock(mutex);
}

}  // namespace

TMonitorWriterThread::TMonitorWriterThread(TMonitorChannel& channel, TMonitorWriterFlags flags,
                                           std::size_t queueBound)
    : channel_(channel),
      flags_(flags),
      queueBound_(queueBound),
      programName_(ExtractFileName(ExecutablePath())) {
    spares_.reserve(kMaxSpares);
    batch_.reserve(kBatch);
    released_.reserve(kBatch);
    thread_ = std::thread([this] { Execute(); });
}

TMonitorWriterThread::~TMonitorWriterThread() {
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

std::size_t TMonitorWriterThread::Cost(const TFIBTraceObject& message) {
    return sizeof(TFIBTraceObject) + message.Text.capacity();
}

// Under the queue's lock: the buffer, emptied, among the spares when there is room for it.
bool TMonitorWriterThread::KeepSpare(std::string& text) {
    const bool onHeap = text.capacity() > std::string().capacity();
    if (spares_.size() >= kMaxSpares || text.capacity() > kMaxSpareCapacity || !onHeap)
        return false;
    text.clear();
    spares_.push_back(std::move(text));
    return true;
}

bool TMonitorWriterThread::AddMessage(std::string& text, int category) {
    if (!channel_.Listening(mcService))  // every tool takes the service texts: is any attached
        return false;
    TFIBTraceObject message{std::move(text), category, platform::CurrentClock().UnixMillis()};
    text = std::string();
    const std::size_t cost = Cost(message);
    std::string droppedText;  // freed after the lock is let go when no spare is wanted
    bool wake = false;
    {
        const std::unique_lock lock = LockSoon(queueLock_);
        while (!queue_.Empty() && queuedBytes_ + cost > queueBound_) {
            TFIBTraceObject dropped = queue_.PopFront();
            queuedBytes_ -= Cost(dropped);
            if (!KeepSpare(dropped.Text))
                droppedText = std::move(dropped.Text);
            ++dropped_;
        }
        queue_.PushBack(std::move(message));
        queue_.WarmNext(dropped_ > 0);
        queuedCount_.store(queue_.Size(), std::memory_order_relaxed);
        queuedBytes_ += cost;
        if (!spares_.empty()) {
            text = std::move(spares_.back());
            spares_.pop_back();
        }
        wake = writerIdle_;
    }
    if (wake)
        wake_.notify_one();
    return true;
}

void TMonitorWriterThread::Terminate() {
    {
        std::lock_guard lock(queueLock_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TMonitorWriterThread::RequestStop() {
    {
        std::lock_guard lock(queueLock_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

std::size_t TMonitorWriterThread::QueuedCount() const {
    return queuedCount_.load(std::memory_order_relaxed);
}

std::size_t TMonitorWriterThread::QueuedBytes() const {
    std::lock_guard lock(queueLock_);
    return queuedBytes_;
}

bool TMonitorWriterThread::KeepRunning() const {
    return !stopRequested_ && ((!terminated_ && !flags_.Shutdown.load()) || QueuedCount() > 0);
}

void TMonitorWriterThread::Execute() {
    LowerCurrentThreadPriority();
    while (KeepRunning()) {
        if (channel_.MonitorCount() == 0) {
            DropAll();
            IdleWait();
        } else if (!TakeBatch()) {
            Linger();
        } else if (flags_.Enabled.load()) {
            WriteBatch();
        }
        // Tracing switched off: the batch goes unwritten. No handshake for it, or the tools would
        // take the previous chunk, still in the block, for a new one.
    }
}

void TMonitorWriterThread::Linger() {
    std::this_thread::sleep_for(LingerStep);
    if (QueuedCount() == 0)
        IdleWait();
}

void TMonitorWriterThread::IdleWait() {
    std::unique_lock lock(queueLock_);
    writerIdle_ = true;
    wake_.wait_for(lock, IdleStep, [this] { return stopRequested_ || terminated_ || !queue_.Empty(); });
    writerIdle_ = false;
}

// No tool listens: nobody is left to tell of the drops either.
void TMonitorWriterThread::DropAll() {
    std::lock_guard lock(queueLock_);
    while (!queue_.Empty()) {
        TFIBTraceObject dropped = queue_.PopFront();
        KeepSpare(dropped.Text);
    }
    queuedCount_.store(0, std::memory_order_relaxed);
    queuedBytes_ = 0;
    dropped_ = 0;
}

// Under one lock: the buffers of the batch written hand back, and the oldest texts out of the
// queue before they are written, so the bound never drops a text in hand. False when none waits.
bool TMonitorWriterThread::TakeBatch() {
    {
        std::lock_guard lock(queueLock_);
        for (TFIBTraceObject& written : batch_)
            if (!KeepSpare(written.Text))
                released_.push_back(std::move(written.Text));
        batch_.clear();
        batchDropped_ = dropped_;
        dropped_ = 0;
        while (!queue_.Empty() && batch_.size() < kBatch) {
            batch_.push_back(queue_.PopFront());
            queuedBytes_ -= Cost(batch_.back());
        }
        queuedCount_.store(queue_.Size(), std::memory_order_relaxed);
    }
    released_.clear();
    return !batch_.empty();
}

void TMonitorWriterThread::WriteBatch() {
    std::size_t droppedBefore = batchDropped_;
    for (const TFIBTraceObject& message : batch_) {
        if (stopRequested_.load())
            return;
        WriteTraceChunks(message, droppedBefore);
        droppedBefore = 0;
    }
}

// Holds the mutex across all chunks of the message, and of the drop notice before it, so no
// other writer's chunks come between.
void TMonitorWriterThread::WriteTraceChunks(const TFIBTraceObject& message, std::size_t droppedBefore) {
    TSharedMutex& mutex = channel_.Mutex();
    if (!mutex.Lock(MonitorMutexWait))
        return;
    if (channel_.MonitorCount() > 0) {
        // Every tool hears of the gap, whatever categories it listens to.
        if (droppedBefore > 0)
            WriteMessage({WithApplicationHeader(programName_, DroppedTraceText(droppedBefore)), mcService,
                          message.QueuedUnixMillis});
        WriteMessage(message);
    }
    mutex.Unlock();
}

void TMonitorWriterThread::WriteMessage(const TFIBTraceObject& message) {
    TSharedMutex& mutex = channel_.Mutex();
    const TDateTime timeStamp = UtcToLocal(UnixMillisToDateTime(message.QueuedUnixMillis));
    EscapeTraceTextInto(escaped_, message.Text);
    for (const std::string_view chunk : SplitTraceChunks(escaped_)) {
        if (!mutex.Lock(MonitorMutexWait))
            break;
        channel_.Block().WriteChunk(message.Category, timeStamp, chunk);
        channel_.WaitMonitorReaders();
    }
}
