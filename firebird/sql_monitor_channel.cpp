#include "firebird/sql_monitor_channel.h"

#include <time.h>

namespace {

constexpr int kCategoryBits = 8;
static_assert(MonitorCategoryCount <= kCategoryBits);

// The coarse clock moves once a kernel tick and is read without a system call or a look at the
// time-stamp counter.
std::uint64_t CoarseMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

// A bit for each category that has a listener; the service category's when any tool is attached.
std::uint64_t ListenedCategories(const TMonitorSharedBlock& block) {
    if (block.MonitorCount().load() <= 0)
        return 0;
    std::uint64_t categories = 1u << mcService;
    for (int category = 0; category < mcService; ++category)
        if (const auto listeners = block.CategoryListeners(category); !listeners || listeners->load() > 0)
            categories |= 1u << category;
    return categories;
}

// A counter left below zero by a tool that lowered it once too often.
void ClampNegative(std::atomic_ref<std::int32_t> counter) {
    std::int32_t value = counter.load();
    while (value < 0 && !counter.compare_exchange_weak(value, 0)) {
    }
}

}  // namespace

TMonitorChannel::TMonitorChannel(std::unique_ptr<TNamedSharedMemory> memory)
    : memory_(std::move(memory)), block_(static_cast<std::uint8_t*>(memory_->Data())) {}

std::unique_ptr<TMonitorChannel> TMonitorChannel::Open(std::string_view namePrefix) {
    auto name = [namePrefix](std::string_view base) { return MonitorObjectName(namePrefix, base); };
    // A new block comes zero-filled, which is every counter at 0; writing the zeros again could
    // wipe out a tool that attached in between.
    std::unique_ptr<TMonitorChannel> channel(new TMonitorChannel(TNamedSharedMemory::CreateOrOpen(
        name(monitor_names::SharedMem), monitor_block::Size, MonitorHandshakeStep)));
    channel->mutex_ = TSharedMutex::CreateOrOpen(name(monitor_names::Mutex));
    channel->writeEvent_ = TSharedEvent::CreateOrOpen(name(monitor_names::WriteEvent), false);
    channel->writeFinishedEvent_ = TSharedEvent::CreateOrOpen(name(monitor_names::WriteFinishedEvent), true);
    channel->readEvent_ = TSharedEvent::CreateOrOpen(name(monitor_names::ReadEvent), false);
    channel->readFinishedEvent_ = TSharedEvent::CreateOrOpen(name(monitor_names::ReadFinishedEvent), false);
    ClampNegative(channel->block_.MonitorCount());
    ClampNegative(channel->block_.ReaderCount());
    return channel;
}

void TMonitorChannel::Unlink(std::string_view namePrefix) {
    for (const std::string_view base :
         {monitor_names::SharedMem, monitor_names::Mutex, monitor_names::WriteEvent,
          monitor_names::WriteFinishedEvent, monitor_names::ReadEvent, monitor_names::ReadFinishedEvent})
        TNamedSharedMemory::Unlink(MonitorObjectName(namePrefix, base));
}

void TMonitorChannel::WaitMonitorReaders() {
    WaitForReadyReaders();
    writeFinishedEvent_->Reset();
    readFinishedEvent_->Reset();
    writeEvent_->Set();
    WaitForReadersDone();
    writeEvent_->Reset();
    writeFinishedEvent_->Set();
    mutex_->Unlock();
}

void TMonitorChannel::WaitForReadyReaders() {
    while (!readEvent_->Wait(MonitorHandshakeStep)) {
        DecrementIfPositive(block_.MonitorCount());
        const std::int32_t monitors = block_.MonitorCount().load();
        if (monitors <= 0 || monitors == block_.ReaderCount().load() + 1)
            readEvent_->Set();
    }
}

void TMonitorChannel::WaitForReadersDone() {
    while (!readFinishedEvent_->Wait(MonitorHandshakeStep)) {
        // Below 0 only when a tool wrote nonsense: nobody is reading then either.
        if (block_.ReaderCount().load() <= 0 || DecrementIfPositive(block_.ReaderCount()) <= 0)
            readFinishedEvent_->Set();
    }
}

bool TMonitorChannel::Listening(int category) const {
    if (category < 0 || category >= MonitorCategoryCount)
        category = mcService;
    const std::uint64_t bit = std::uint64_t{1} << category;
    const std::uint64_t kept = listening_.load(std::memory_order_relaxed);
    if ((kept & bit) != 0 && (kept >> kCategoryBits) == CoarseMillis())
        return true;
    // Without a tool the clock is not read at all: a fetch that nobody traces pays one load.
    const std::uint64_t categories = ListenedCategories(block_);
    const std::uint64_t fresh = categories == 0 ? 0 : (CoarseMillis() << kCategoryBits) | categories;
    if (fresh != kept)
        listening_.store(fresh, std::memory_order_relaxed);
    return (categories & bit) != 0;
}
