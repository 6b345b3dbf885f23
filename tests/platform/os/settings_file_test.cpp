/*
 * Tests ReadSettingsFile, which returns the text of a regular file or of a link to one and nullopt
 * when nothing is there. It throws ESettingsFileError for anything that is not a regular file or
 * that is larger than a size bound. Each test works in its own temporary folder through the Path
 * and WriteFile helpers.
 */
#include "platform/os/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Writes in binary mode so CRLF reaches the file as given, and returns the full path for the
    // read.
    std::string WriteFile(const char* name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    testsupport::TempDir dir_{"settings_file"};
};

TEST_F(SettingsFileTest, ReadsRegularFilesAndLinksToThemAndTakesNoFileForNone) {
    const std::string text = "[options]\r\nhost=db\r\n";
    const std::string file = WriteFile("kiosk.ini", text);
    fs::create_symlink(file, Path("linked.ini"));
    fs::create_symlink(Path("gone.ini"), Path("dangling.ini"));
    EXPECT_EQ(ReadSettingsFile(file), text);
    EXPECT_EQ(ReadSettingsFile(Path("linked.ini")), text);  // a link made on purpose is followed
    EXPECT_EQ(ReadSettingsFile(WriteFile("empty.ini", "")), "");
    // A missing file, a dangling link and a path below a regular file all give nullopt rather than
    // an error.
    EXPECT_EQ(ReadSettingsFile(Path("none.ini")), std::nullopt);
    EXPECT_EQ(ReadSettingsFile(Path("dangling.ini")), std::nullopt);
    EXPECT_EQ(ReadSettingsFile(Path("kiosk.ini/below")), std::nullopt);
}

// Each read runs in a child process that an alarm ends: a read that blocks on a FIFO or runs on
// through /dev/zero fails the test instead of stalling the suite.
TEST_F(SettingsFileTest, WhatIsNoRegularFileIsRefusedWithoutBlocking) {
    // The threadsafe style starts a fresh run of the test binary for each death test, so the child
    // does not inherit the parent's threads mid-use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(mkfifo(Path("fifo.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero.ini"));
    fs::create_directory(Path("folder.ini"));
    for (const char* name : {"fifo.ini", "zero.ini", "folder.ini"}) {
        const std::string path = Path(name);
        // Exit code 0 with the message on stderr proves the read threw; a child stuck in a read is
        // ended by the alarm's signal instead, and the expectation fails.
        EXPECT_EXIT(
            {
                alarm(10);
                try {
                    ReadSettingsFile(path);
                } catch (const ESettingsFileError& e) {
                    std::fprintf(stderr, "%s", e.what());
                    std::_Exit(0);
                }
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "is not a regular file")
            << name;
    }
    // Refusing a read must leave the FIFO and the link in place.
    EXPECT_TRUE(fs::is_fifo(Path("fifo.ini")));
    EXPECT_TRUE(fs::is_symlink(Path("zero.ini")));
}

TEST_F(SettingsFileTest, FilesPastTheBoundAreRefused) {
    // The second argument is the bound: a file of exactly 64 bytes is read, and one of 65 throws.
    EXPECT_EQ(ReadSettingsFile(WriteFile("at.ini", std::string(64, 'x')), 64)->size(), 64u);
    EXPECT_THROW(ReadSettingsFile(WriteFile("past.ini", std::string(65, 'x')), 64), ESettingsFileError);

    // Without a bound the default MaxSettingsFileSize applies, and one byte past it gives a
    // message that names that bound.
    const std::string large = WriteFile("large.ini", std::string(MaxSettingsFileSize + 1, '\n'));
    try {
        ReadSettingsFile(large);
        FAIL() << "a file past the bound was read";
    } catch (const ESettingsFileError& e) {
        EXPECT_EQ(e.Message, "Settings file \"" + large + "\" is larger than 4194304 bytes");
    }
}

}  // namespace
