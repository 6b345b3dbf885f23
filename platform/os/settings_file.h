#pragma once
// Reading a settings or configuration file whole, without being held up by what lies at its name.
// The file is opened without blocking (a FIFO at the name would otherwise wait for a writer) and
// read only when it is a regular file, a link to one included, of at most MaxSettingsFileSize
// bytes: far more than any real settings file holds, far less than a device such as /dev/zero
// would give.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/os/os_error.h"

inline constexpr std::size_t MaxSettingsFileSize = std::size_t{4} << 20;

// A settings file that is there but refused or unreadable; ErrorCode is the system's errno (0 if none).
class ESettingsFileError : public EOSError {
  public:
    using EOSError::EOSError;
};

// The file's bytes, or nothing when there is no file at the name (a dangling link included).
// Raises ESettingsFileError when it is not a regular file, is larger than maxSize or cannot be read.
std::optional<std::string> ReadSettingsFile(const std::string& fileName,
                                            std::size_t maxSize = MaxSettingsFileSize);
