/*
 * Keeps the module's shared state behind lock_. The hook is made once and published through
 * hookView_ for the unlocked fast path. The writer thread is made when a text meets a listening
 * tool and let go when none listens. Once shutdown_ is set, every later call returns without work.
 */
#include "firebird/sql_monitor_module.h"

#include <mutex>

TMonitorModule::TMonitorModule(std::string namePrefix, std::size_t queueBound)
    : namePrefix_(std::move(namePrefix)), queueBound_(queueBound) {}

TMonitorModule::~TMonitorModule() {
    // Set before taking the lock, so the unlocked check in GetMonitorHook returns nullptr at once.
    // Resetting the writer joins its thread.
    shutdown_.store(true);
    std::lock_guard lock(lock_);
    if (writer_) {
        writer_->RequestStop();
        writer_.reset();
    }
    // Cleared before the hook is freed, so a later fast-path load finds nothing.
    hookView_.store(nullptr);
    hook_.reset();
}

TFIBSQLMonitorHook* TMonitorModule::MakeHook() {
    std::lock_guard lock(lock_);
    if (shutdown_.load())
        return nullptr;
    if (!hook_) {
        hook_ = std::make_unique<TFIBSQLMonitorHook>(*this);
        hookView_.store(hook_.get());
    }
    return hook_.get();
}

void TMonitorModule::QueueTrace(TMonitorChannel& channel, std::string& text, int category) {
    std::lock_guard lock(lock_);
    if (shutdown_.load())
        return;
    // The writer asks the channel itself whether a tool still listens.
    if (!writer_) {
        if (channel.MonitorCount() == 0)
            return;
        writer_ = std::make_unique<TMonitorWriterThread>(channel, TMonitorWriterFlags{shutdown_, enabled_},
                                                         queueBound_);
    }
    // False means no tool listens, and the text is left as it was.
    if (!writer_->AddMessage(text, category))
        writer_.reset();
}

void TMonitorModule::FreeWriterThread() {
    std::lock_guard lock(lock_);
    writer_.reset();
}

bool TMonitorModule::HasWriterThread() {
    std::lock_guard lock(lock_);
    return writer_ != nullptr;
}

std::size_t TMonitorModule::QueuedCount() {
    std::lock_guard lock(lock_);
    return writer_ ? writer_->QueuedCount() : 0;
}

std::size_t TMonitorModule::QueuedBytes() {
    std::lock_guard lock(lock_);
    return writer_ ? writer_->QueuedBytes() : 0;
}

std::atomic<bool>& MonitorHookEnabled() {
    return DefaultMonitorModule().MonitorHookEnabled();
}
