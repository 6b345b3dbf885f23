/*
 * Runs a client call on the caller's thread while a watchdog thread waits up to the bound. If the
 * call has not returned by then, the watchdog abandons each listed connection, which makes the
 * call fail.
 */
#include "firebird/bounded_call.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "firebird/database.h"
#include "platform/rtl/scope_exit.h"

ISC_STATUS CallWithinBound(const std::vector<TFIBDatabase*>& connections,
                           const std::function<ISC_STATUS()>& call, std::chrono::milliseconds bound) {
    std::mutex lock;
    std::condition_variable returned;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        if (returned.wait_for(guard, bound, [&] { return done; }))
            return;
        for (TFIBDatabase* connection : connections) connection->AbandonConnection();
    });
    // This runs even when call throws. The join keeps the watchdog from outliving the locals it
    // captures by reference.
    const TScopeExit stopWatchdog([&] {
        {
            const std::lock_guard guard(lock);
            done = true;
        }
        returned.notify_one();
        watchdog.join();
    });
    return call();
}
