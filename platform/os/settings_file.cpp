#include "platform/os/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/file_descriptor.h"

namespace {

[[noreturn]] void Refuse(const std::string& fileName, const std::string& why, int error = 0) {
    throw ESettingsFileError("Settings file \"" + fileName + "\" " + why, error);
}

[[noreturn]] void RefuseUnreadable(const std::string& fileName, int error) {
    Refuse(fileName, std::string("cannot be read: ") + std::strerror(error), error);
}

void CheckKind(const std::string& fileName, const struct stat& st, std::size_t maxSize) {
    if (!S_ISREG(st.st_mode))
        Refuse(fileName, "is not a regular file");
    if (static_cast<std::size_t>(st.st_size) > maxSize)
        Refuse(fileName, "is larger than " + std::to_string(maxSize) + " bytes", EFBIG);
}

// Reads to the end, one byte past maxSize at most: a file that grew since it was looked at is
// refused as well.
std::string ReadAll(const std::string& fileName, int fd, std::size_t maxSize) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RefuseUnreadable(fileName, errno);
        if (got == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > maxSize)
            Refuse(fileName, "is larger than " + std::to_string(maxSize) + " bytes", EFBIG);
    }
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const std::string& fileName, std::size_t maxSize) {
    // Looked at before it is opened, so that a device is never opened at all, and again once open,
    // for what was at the name in between.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        RefuseUnreadable(fileName, errno);
    }
    CheckKind(fileName, st, maxSize);
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        RefuseUnreadable(fileName, errno);
    }
    const TFileDescriptor file(fd);
    if (::fstat(fd, &st) != 0)
        RefuseUnreadable(fileName, errno);
    CheckKind(fileName, st, maxSize);
    return ReadAll(fileName, fd, maxSize);
}
