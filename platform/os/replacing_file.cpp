#include "platform/os/replacing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/os_error.h"
#include "platform/os/replacing_file_names.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kNameTries = 100;

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProcPathOf(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file gets its name through its /proc entry (linkat with AT_EMPTY_PATH would need a
// privilege), so it is only made where that entry leads to it.
int OpenUnnamed(const std::string& folder, mode_t mode) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat direct {
    }, viaProc{};
    if (::fstat(fd, &direct) == 0 && ::stat(ProcPathOf(fd).c_str(), &viaProc) == 0 &&
        direct.st_dev == viaProc.st_dev && direct.st_ino == viaProc.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

// The rename is kept across a power cut only once the folder is on the disk too.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(std::string target, mode_t mode) : target_(std::move(target)) {
    // Refused before any byte is written: a folder cannot be replaced by a file.
    if (target_.empty() || target_.back() == '/' || IsDirectory(target_))
        Fail("Cannot create file", EISDIR);
    RemoveStaleTemporaries(target_);
    fd_ = OpenUnnamed(FolderOf(target_), mode);
    unnamed_ = fd_ >= 0;
    if (!unnamed_)
        OpenNamed(mode);
    // Held until the rename: a writer of the same target tells a live file from a dead writer's.
    ::flock(fd_, LOCK_EX);
    buffer_.reserve(kBufferSize);
}

void ReplacingFileWriter::OpenNamed(mode_t mode) {
    for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
        temporary_ = TemporaryNameFor(target_);
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        Fail("Cannot create file", error);
    }
}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
}

void ReplacingFileWriter::Discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void ReplacingFileWriter::Fail(const char* what, int error) {
    Discard();
    throw EOSError(std::string(what) + " \"" + target_ + "\". " + std::strerror(error), error);
}

void ReplacingFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0)
        Fail("Cannot write file", EBADF);
    if (buffer_.size() + bytes.size() > kBufferSize)
        Flush();
    if (bytes.size() >= kBufferSize)
        WriteThrough(bytes);
    else
        buffer_ += bytes;
}

void ReplacingFileWriter::Flush() {
    WriteThrough(buffer_);
    buffer_.clear();
}

void ReplacingFileWriter::WriteThrough(std::string_view rest) {
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail("Cannot write file", n < 0 ? errno : EIO);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A link cannot replace a file, so the whole file takes a fresh name of its own first; the rename
// follows at once.
void ReplacingFileWriter::LinkUnnamed() {
    const std::string source = ProcPathOf(fd_);
    for (int i = 0; i < kNameTries; ++i) {
        temporary_ = TemporaryNameFor(target_);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    temporary_.clear();
    Fail("Cannot write file", error);
}

void ReplacingFileWriter::Commit() {
    if (fd_ < 0)
        Fail("Cannot write file", EBADF);
    Flush();
    if (::fsync(fd_) != 0)
        Fail("Cannot write file", errno);
    if (unnamed_)
        LinkUnnamed();
    // Renaming replaces a link at the target itself; it never writes to what the link names.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("Cannot write file", errno);
    // Closed only now, so the lock covers the file until it has the target's name; the bytes are
    // on the disk since the fsync.
    ::close(fd_);
    fd_ = -1;
    SyncFolder(target_);
}

void ReplaceFileContents(const std::string& target, std::string_view bytes, mode_t mode) {
    ReplacingFileWriter writer(target, mode);
    writer.Write(bytes);
    writer.Commit();
}
