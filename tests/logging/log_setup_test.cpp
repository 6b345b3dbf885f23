/*
 * Tests how TLogSetup creates and uses the logging configuration file. It writes a default
 * applog.cfg when none exists and leaves an existing one alone. It throws ELogException and leaves
 * nothing behind when the write fails. It replaces a link at the file's name instead of writing
 * through it, and it configures logging only once. Each test works in the LoggingTest fixture's
 * temporary directory, where EnsureLogConfig writes the file and returns its path. Files that are
 * not regular are refused by TLogProperties::FromFile.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <regex>

#include "logging/log_exception.h"
#include "logging/log_properties.h"
#include "logging/log_setup.h"
#include "platform/os/paths.h"
#include "platform/os/settings_file.h"
#include "tests/logging/logging_fixture.h"

namespace {

class LogSetupTest : public LoggingTest {
  protected:
    std::filesystem::path ConfigPath() const { return TempDir() / "applog.cfg"; }
    // Points TLogSetup at the fixture's temporary directory, so the file written is always the one
    // ConfigPath() names.
    std::string EnsureLogConfig() const { return TLogSetup(TempDir().string()).EnsureLogConfig(); }
};

// The exact bytes expected in a newly written default file: CRLF line ends, a blank line before
// the root logger line, and no line end after the last line.
const char* const DefaultConfig =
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

TEST_F(LogSetupTest, MissingConfigIsWrittenByteForByteAndAnExistingOneKept) {
    EXPECT_EQ(EnsureLogConfig(), ConfigPath().string());
    const std::string written = ReadFile(ConfigPath());
    EXPECT_EQ(written.size(), 498u);
    EXPECT_EQ(written, DefaultConfig);

    // A second call after the file was overwritten with other content must keep that content, so
    // only a missing file is ever written.
    std::ofstream(ConfigPath(), std::ios::binary | std::ios::trunc) << "applog.rootLogger=warn";
    EnsureLogConfig();
    EXPECT_EQ(ReadFile(ConfigPath()), "applog.rootLogger=warn");
}

TEST_F(LogSetupTest, ConfigDirectoryDefaultsToTheExecutables) {
    // An absent or empty directory falls back to the executable's folder; a given directory comes
    // back with a single trailing slash whether or not it had one.
    EXPECT_EQ(TLogSetup().LogConfigDirectory(), ExtractFilePath(ExecutablePath()));
    EXPECT_EQ(TLogSetup("").LogConfigDirectory(), ExtractFilePath(ExecutablePath()));
    EXPECT_EQ(TLogSetup("/some/dir").LogConfigDirectory(), "/some/dir/");
    EXPECT_EQ(TLogSetup("/some/dir/").LogConfigDirectory(), "/some/dir/");
}

TEST_F(LogSetupTest, DefaultFileThatCannotBeWrittenIsAnErrorAndLeavesNothingBehind) {
    // The parent path cannot be created, so the write fails and surfaces as ELogException rather
    // than being ignored.
    EXPECT_THROW(TLogSetup("/proc/no/such/dir").EnsureLogConfig(), ELogException);

    // A directory by that name is not removed; a file cut off by a full disk is.
    std::filesystem::create_directory(ConfigPath());
    EXPECT_THROW(EnsureLogConfig(), ELogException);
    EXPECT_TRUE(std::filesystem::is_directory(ConfigPath()));
    std::filesystem::remove(ConfigPath());

    // RLIMIT_FSIZE caps the size of files this process writes. SIGXFSZ is ignored so that going
    // past the cap makes the write fail with an error instead of ending the process. Both are
    // restored before the checks.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;  // as if the disk filled up after 100 bytes
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(EnsureLogConfig(), ELogException);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    // Neither the target file nor any temporary sibling may remain after the cut-off write.
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
    EXPECT_TRUE(std::filesystem::is_empty(TempDir())) << "a part of the file was left behind";
}

// A dangling link planted at the name would have the defaults written wherever it points.
TEST_F(LogSetupTest, TheDefaultFileReplacesALinkAtItsNameInsteadOfWritingThroughIt) {
    const std::filesystem::path elsewhere = TempDir() / "elsewhere.cfg";
    // The link points at a name that does not exist yet, so writing through it would create
    // elsewhere.cfg.
    std::filesystem::create_symlink(elsewhere, ConfigPath());
    EXPECT_EQ(EnsureLogConfig(), ConfigPath().string());
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_FALSE(std::filesystem::is_symlink(ConfigPath()));
    EXPECT_EQ(ReadFile(ConfigPath()), DefaultLogConfigText());
}

// A FIFO or a device at the name is the user's: it is kept, and reading it (or a file past the bound)
// is refused at once, which TLogSetup::ConfigureLogging answers with the default configuration.
TEST_F(LogSetupTest, AConfigThatIsNoRegularFileIsKeptAndRefused) {
    // A named pipe at the config name counts as an existing file for EnsureLogConfig; FromFile
    // must refuse it by type instead of reading it.
    ASSERT_EQ(mkfifo(ConfigPath().c_str(), 0600), 0);
    EXPECT_EQ(EnsureLogConfig(), ConfigPath().string());
    EXPECT_TRUE(std::filesystem::is_fifo(ConfigPath()));
    try {
        TLogProperties::FromFile(ConfigPath().string());
        FAIL() << "a FIFO was read";
    } catch (const ELogFileError& e) {
        EXPECT_EQ(e.Message, "Settings file \"" + ConfigPath().string() + "\" is not a regular file");
    }
    std::filesystem::remove(ConfigPath());

    // /dev/zero has no end, so reading it is bounded only by refusing anything that is not a
    // regular file, link or not.
    std::filesystem::create_symlink("/dev/zero", ConfigPath());
    EnsureLogConfig();
    EXPECT_TRUE(std::filesystem::is_symlink(ConfigPath()));
    EXPECT_THROW(TLogProperties::FromFile(ConfigPath().string()), ELogFileError);
    std::filesystem::remove(ConfigPath());

    // Default text followed by MaxSettingsFileSize newlines is sure to exceed the size bound, so
    // even a regular file is refused.
    std::ofstream(ConfigPath(), std::ios::binary)
        << DefaultLogConfigText() << std::string(MaxSettingsFileSize, '\n');
    EXPECT_THROW(TLogProperties::FromFile(ConfigPath().string()), ELogFileError);
}

// The program's own set-up: it configures once.
TEST_F(LogSetupTest, ConfigureLoggingWritesTheDefaultsAndLogsTheKiosksLinesOnce) {
    // The log file name in the default configuration is relative, so the working directory is
    // moved to TempDir for the log to land there, then restored.
    const auto previousDir = std::filesystem::current_path();
    std::filesystem::current_path(TempDir());
    // Advancing the fixture clock by 7 gives the .007 milliseconds seen in both expected
    // timestamps.
    clock_.Advance(7);

    TLogSetup setup(TempDir().string());
    setup.ConfigureLogging();
    TLogLogger::GetLogger("TMainForm")->Info("Start application");
    // The default root level is info, so this debug line must not appear in the log.
    TLogLogger::GetLogger("RestV2")->Debug("POST https://host/rest/v2/infomat");
    // If the second ConfigureLogging reread the file, rootLogger=off would silence the following
    // error; the expected log still holds it.
    std::ofstream(ConfigPath(), std::ios::binary | std::ios::trunc) << "applog.rootLogger=off";
    setup.ConfigureLogging();  // does nothing the second time
    TLogLogger::GetLogger("RestV2")->Error("Server error");
    // Shutdown closes the appenders so the whole file is on disk before it is read.
    LogHierarchy().Shutdown();
    std::filesystem::current_path(previousDir);

    const std::string log = ReadFile(TempDir() / "app_applog.log");
    // The first two fields inside the parentheses vary by machine and match any colon-free text;
    // the third is the test program's name and the last a number.
    const std::regex expected(
        "2023-11-14 22:13:20\\.007 info \\[TMainForm\\] \\([^:]*:[^:]*:logging_tests:\\d+\\) - Start "
        "application\r\n"
        "2023-11-14 22:13:20\\.007 error \\[RestV2\\] \\([^:]*:[^:]*:logging_tests:\\d+\\) - Server "
        "error\r\n");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
}

}  // namespace
