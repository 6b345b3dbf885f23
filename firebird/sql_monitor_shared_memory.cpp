/*
 * Creates or opens a named POSIX shared memory object of a given size, readable and writable by
 * its owner only, and maps all of it. One process wins the exclusive create and sizes the object.
 * The others open it, check its owner and mode, and retry in 1 ms steps until it is large enough
 * or the deadline passes. Every failure raises fceCannotCreateSharedResource with the errno.
 */
#include "firebird/sql_monitor_shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "firebird/fib_errors.h"
#include "platform/os/file_descriptor.h"

namespace {

constexpr mode_t OwnerOnly = 0600;

[[noreturn]] void RaiseSharedResourceError(int error) {
    RaiseClientError(fceCannotCreateSharedResource, {error});
}

void* MapWhole(int fd, std::size_t size) {
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        RaiseSharedResourceError(errno);
    return data;
}

// Another user's object, or one readable by others, is not ours to trust.
void CheckOwnership(const struct stat& info) {
    // Any group or other permission bit fails the check: mode 0640 gives 0640 & 077 = 040.
    if (info.st_uid != geteuid() || (info.st_mode & 077) != 0)
        RaiseSharedResourceError(EACCES);
}

}  // namespace

// Slashes in the prefix become underscores, so the result has a single leading slash: prefix "a/b"
// and name "Mon" give "/a_bMon".
std::string MonitorObjectName(std::string_view prefix, std::string_view name) {
    std::string result = "/";
    for (const char c : prefix) result += c == '/' ? '_' : c;
    result += name;
    return result;
}

std::unique_ptr<TNamedSharedMemory> TNamedSharedMemory::CreateOrOpen(const std::string& name,
                                                                     std::size_t size,
                                                                     std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        TFileDescriptor created(shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly));
        if (created.Get() >= 0) {
            // fchmod, not the umask, decides the mode; ftruncate fills the object with zeros.
            if (fchmod(created.Get(), OwnerOnly) != 0 ||
                ftruncate(created.Get(), static_cast<off_t>(size)) != 0) {
                const int error = errno;
                // Removed so that others do not wait on an object that will never reach its size.
                shm_unlink(name.c_str());
                RaiseSharedResourceError(error);
            }
            return std::unique_ptr<TNamedSharedMemory>(
                new TNamedSharedMemory(MapWhole(created.Get(), size), size, true));
        }
        if (errno != EEXIST)
            RaiseSharedResourceError(errno);
        TFileDescriptor existing(shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0));
        // ENOENT means the object vanished after the failed create, so the loop tries the create
        // again.
        if (existing.Get() < 0 && errno != ENOENT)
            RaiseSharedResourceError(errno);
        if (existing.Get() >= 0) {
            struct stat info {};
            if (fstat(existing.Get(), &info) != 0)
                RaiseSharedResourceError(errno);
            CheckOwnership(info);
            // Mapping beyond the object's end would fault on first touch.
            if (static_cast<std::size_t>(info.st_size) >= size)
                return std::unique_ptr<TNamedSharedMemory>(
                    new TNamedSharedMemory(MapWhole(existing.Get(), size), size, false));
        }
        // Removed between the two opens, or its creator has not sized it yet.
        if (std::chrono::steady_clock::now() >= deadline)
            RaiseSharedResourceError(existing.Get() < 0 ? ENOENT : EINVAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Only unmaps. The name stays until Unlink removes it.
TNamedSharedMemory::~TNamedSharedMemory() {
    munmap(data_, size_);
}

void TNamedSharedMemory::Unlink(const std::string& name) {
    shm_unlink(name.c_str());
}
