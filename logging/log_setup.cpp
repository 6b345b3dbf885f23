#include "logging/log_setup.h"

#include <sys/stat.h>

#include <mutex>

#include "logging/log_exception.h"
#include "logging/log_hierarchy.h"
#include "logging/log_internal.h"
#include "logging/log_properties.h"
#include "logging/logger.h"
#include "logging/property_configurator.h"
#include "platform/os/paths.h"
#include "platform/os/replacing_file.h"
#include "platform/rtl/format.h"

namespace {

const char* const ConfigFileName = "applog.cfg";

// Nothing at the name, or a link to nothing. A FIFO or a device there is the user's and stays
// (reading it is refused); a directory there makes writing the defaults fail, as it should.
bool ConfigMissing(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
}

// A configuration file that is there but refused or unreadable gives way to the defaults, and
// the log says so.
void ConfigureFrom(const std::string& path) {
    std::string problem;
    TLogProperties props;
    try {
        props = TLogProperties::FromFile(path);
    } catch (const ELogFileError& e) {
        problem = e.Message;
        props = TLogProperties::FromText(DefaultLogConfigText());
    }
    TLogPropertyConfigurator::Configure(props, path);
    if (!problem.empty())
        TLogLogger::GetLogger("LogSetup")->Error(problem + "; logging with the default configuration");
}

// The directory with its trailing "/"; the executable's when none is given.
std::string DirectoryWithSlash(std::string_view dir) {
    if (dir.empty())
        return ExtractFilePath(ExecutablePath());
    std::string value(dir);
    if (value.back() != '/')
        value += '/';
    return value;
}

}  // namespace

const std::string& DefaultLogConfigText() {
    static const std::string text =
        "applog.appender.logfile=TLogRollingFileAppender\r\n"
        "applog.appender.logfile.maxFileSize=10000KB\r\n"
        "applog.appender.logfile.maxBackupIndex=3\r\n"
        "applog.appender.logfile.append=true\r\n"
        "applog.appender.logfile.lockingModel=InterProcessLock\r\n"
        "applog.appender.logfile.fileName=app_applog.log\r\n"
        "applog.appender.logfile.layout=TLogPatternLayout\r\n"
        "applog.appender.logfile.layout.dateFormat=yyyy-mm-dd hh:nn:ss.zzz\r\n"
        "applog.appender.logfile.layout.pattern=%d %p [%c] (%h:%w:%a:%t) - %m%n\r\n"
        "\r\n"
        "applog.rootLogger=info,logfile";
    return text;
}

TLogSetup::TLogSetup() : TLogSetup(std::string_view()) {}

TLogSetup::TLogSetup(std::string_view dir) : dir_(DirectoryWithSlash(dir)) {}

std::string TLogSetup::EnsureLogConfig() const {
    const std::string path = dir_ + ConfigFileName;
    if (!ConfigMissing(path))
        return path;
    try {
        // Whole or not at all: a cut-off file would be taken for the configuration at every later start.
        ReplaceFileContents(path, DefaultLogConfigText());
    } catch (const std::exception&) {
        throw ELogException(::Format("Couldn't write configuration file \"%s\"", {path}));
    }
    return path;
}

void TLogSetup::ConfigureLogging() {
    std::lock_guard guard(lock_);
    if (configured_)
        return;
    LogHierarchy().ResetConfiguration();
    try {
        ConfigureFrom(EnsureLogConfig());
    } catch (const std::exception& e) {
        // Without a configuration file the program still runs; its log lines go nowhere.
        LogLog().Error(std::string_view(e.what()));
    }
    configured_ = true;
}
