/*
 * Builds the hidden random names that a replacing writer gives its file beside the target, and
 * clears away such names left by earlier writers. TemporaryNameFor joins the target's folder (from
 * FolderOf), a dot, the target's file name and a RandomSuffix. RemoveStaleTemporaries scans that
 * folder for entries of exactly that shape and passes each one to RemoveIfStale. RemoveIfStale
 * deletes an entry only when it is a regular file owned by this user, is not a fresh empty file,
 * is still the same file once opened, and no writer holds a flock on it.
 */
#include "platform/os/replacing_file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/os/file_descriptor.h"
#include "platform/os/os_error.h"
#include "platform/os/paths.h"

namespace {

constexpr std::size_t kSuffixLength = 8;
constexpr char kSuffixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// A writer's file is empty between its creation and its lock; one that young is left alone.
constexpr time_t kFreshSeconds = 10;

std::string RandomSuffix() {
    unsigned char bytes[kSuffixLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        throw EOSError(std::string("Cannot draw a random file name. ") + std::strerror(errno), errno);
    std::string suffix;
    // Each of the eight random bytes picks one of the 36 characters, so every suffix is eight
    // lowercase letters or digits, the shape IsTemporaryOf accepts.
    for (unsigned char b : bytes) suffix += kSuffixDigits[b % 36];
    return suffix;
}

bool IsTemporaryOf(std::string_view name, std::string_view prefix) {
    // For the target "prefs.reg" the prefix is ".prefs.reg." (11 characters), so only 19-character
    // names pass; ".prefs.reg.tmp" is skipped as too short.
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix))
        return false;
    const std::string_view suffix = name.substr(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An empty file modified less than ten seconds ago may belong to a writer that has created it but
// not yet locked it.
bool MayBeInCreation(const struct stat& st) {
    return st.st_size == 0 && std::time(nullptr) - st.st_mtime < kFreshSeconds;
}

void RemoveIfStale(int folder, const char* name) {
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid() || MayBeInCreation(named))
        return;
    // Read-write: flock over NFS locks only files open for writing.
    const TFileDescriptor file(
        ::openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return;
    struct stat opened {};
    // The open file must match the earlier fstatat, so a file put at the name between the two
    // looks is left alone; a live writer holds LOCK_EX, so the non-blocking try fails and its file
    // stays.
    if (::fstat(file.Get(), &opened) == 0 && SameFile(opened, named) &&
        ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A bare name lies in the current folder; "/x" gives "/" and "a/b/c" gives "a/b".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryNameFor(const std::string& target) {
    return FolderOf(target) + "/." + ExtractFileName(target) + "." + RandomSuffix();
}

void RemoveStaleTemporaries(const std::string& target) {
    DIR* dir = ::opendir(FolderOf(target).c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = "." + ExtractFileName(target) + ".";
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, prefix))
            RemoveIfStale(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}
