#pragma once
// The program's logging set-up: "applog.cfg" in one directory (the executable's for the program),
// written with the defaults when it is missing. The program makes one at start, before its window.
#include <mutex>
#include <string>
#include <string_view>

class TLogSetup {
  public:
    // "applog.cfg" beside the executable.
    TLogSetup();
    // "applog.cfg" in dir (a trailing "/" is added); an empty text names the executable's directory.
    explicit TLogSetup(std::string_view dir);
    TLogSetup(const TLogSetup&) = delete;
    TLogSetup& operator=(const TLogSetup&) = delete;

    // The directory that holds "applog.cfg", with its trailing "/".
    const std::string& LogConfigDirectory() const { return dir_; }

    // The full path of "applog.cfg", writing the default file first when it is missing (nothing at
    // the name, or a link to nothing); a FIFO or device there is left as it is.
    // Raises ELogException when the default file cannot be written.
    std::string EnsureLogConfig() const;

    // Configures the framework from EnsureLogConfig() the first time it is called; later calls do
    // nothing. A file there that is refused (not a regular file, or too large:
    // platform/os/settings_file.h) or cannot be read gives way to the default configuration, and the
    // log says so at level error.
    void ConfigureLogging();

  private:
    std::string dir_;
    std::mutex lock_;
    bool configured_ = false;
};

// The text of the default "applog.cfg".
const std::string& DefaultLogConfigText();
