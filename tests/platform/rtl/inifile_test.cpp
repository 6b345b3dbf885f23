/*
 * Tests TIniFile reading: section and key names matched regardless of case, values trimmed,
 * unquoted and capped in length, integers and booleans parsed or replaced by the default, and
 * files refused before they are read. IniFileTest::Write overwrites kiosk.ini in a temporary
 * directory and opens a TIniFile on it, so a loop gets one fresh file per case. Problem() stays
 * empty for a file read or absent, and gives the reason for a refused one.
 */
#include "platform/rtl/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/os/settings_file.h"
#include "tests/support/temp_dir.h"

namespace {

class IniFileTest : public ::testing::Test {
  protected:
    TIniFile Write(const std::string& text) {
        auto path = (dir_ / "kiosk.ini").string();
        // Binary mode keeps "\r\n" as written. The temporary stream is closed at the end of this
        // statement, before TIniFile opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return TIniFile(path);
    }

    testsupport::TempDir dir_{"ini_test"};
};

TEST_F(IniFileTest, ValueRules) {
    const std::string longValue(3000, 'v');
    std::string longCyrillic;
    for (int i = 0; i < 3000; ++i) longCyrillic += "ж";
    TIniFile ini = Write(
        "[Options]\r\n"
        "  Host =  example.org  \r\n"
        "password=\"  quoted  \"\r\n"
        "single='x'\r\n"
        "unbalanced=\"x\r\n"
        "twice=\"\"a\"\"\r\n"
        "empty=\r\n"
        "eq=a=b=c\r\n"
        "message=Пройдите в кабинет {room}\r\n"
        "long=" +
        longValue +
        "\r\n"
        "longCyrillic=" +
        longCyrillic +
        "\r\n"
        "; comment=1\r\n"
        "[other]\r\n"
        "host=wrong\r\n");
    // Sections and keys match regardless of case, and spaces around the key and the value are
    // dropped.
    EXPECT_EQ(ini.ReadString("options", "HOST", "d"), "example.org");
    // Matching double or single quotes are removed and the spaces inside them kept; an unmatched
    // quote stays. For ""a"" only the outer pair goes, leaving "a" in quotes.
    EXPECT_EQ(ini.ReadString("options", "password", "d"), "  quoted  ");
    EXPECT_EQ(ini.ReadString("options", "single", "d"), "x");
    EXPECT_EQ(ini.ReadString("options", "unbalanced", "d"), "\"x");
    EXPECT_EQ(ini.ReadString("options", "twice", "d"), "\"a\"");
    EXPECT_EQ(ini.ReadString("options", "empty", "d"), "");  // present and empty is not the default
    EXPECT_EQ(ini.ReadString("options", "eq", "d"), "a=b=c");
    EXPECT_EQ(ini.ReadString("options", "message", "d"), "Пройдите в кабинет {room}");
    // Values are cut to 2047 characters. Each "ж" is two bytes in UTF-8, so the Cyrillic value
    // keeps 4094 bytes.
    EXPECT_EQ(ini.ReadString("options", "long", "d").size(), 2047u);
    EXPECT_EQ(ini.ReadString("options", "longCyrillic", "d"),
              longCyrillic.substr(0, 2 * 2047));  // characters, not bytes
    // A line starting with ';' is a comment, so its key is missing.
    EXPECT_EQ(ini.ReadString("options", "comment", "d"), "d");
    EXPECT_EQ(ini.ReadString("options", "missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("nosection", "host", "d"), "d");
}

struct IntCase {
    const char* value;
    std::int32_t expected;
};

TEST_F(IniFileTest, ReadIntegerUsesTheIntegerRuleAndFallsBackToTheDefault) {
    // Hex is read with a "0x", "$" or "x" prefix, so "x1A" is 26. Fractions, text, empty values
    // and 99999999999, which exceeds 32 bits, give the default.
    const IntCase cases[] = {
        {"42", 42}, {"  -7", -7}, {"0x10", 16}, {"$FF", 255},        {"x1A", 26},
        {"", -1},   {"abc", -1},  {"1.5", -1},  {"99999999999", -1},
    };
    for (const auto& c : cases) {
        TIniFile ini = Write(std::string("[options]\nuser=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("options", "user", -1), c.expected) << c.value;
    }
    EXPECT_EQ(Write("[options]\n").ReadInteger("options", "user", -1), -1);
}

TEST_F(IniFileTest, ReadBool) {
    // "yes" and "" are expected to give true, which is also the default, so this table does not
    // show whether they were read.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"-1", true}, {"0", false}, {"TRUE", true}, {"false", false}, {"yes", true}, {"", true},
    };
    // Unreadable values give the default, which is true here.
    for (const auto& [value, expected] : cases) {
        TIniFile ini = Write(std::string("[options]\ncheck=") + value + "\n");
        EXPECT_EQ(ini.ReadBool("options", "check", true), expected) << value;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    TIniFile ini((dir_ / "absent.ini").string());
    EXPECT_EQ(ini.ReadString("options", "host", "h"), "h");
    EXPECT_EQ(ini.ReadInteger("options", "timeX", 10), 10);
    EXPECT_FALSE(ini.SectionExists("options"));
    EXPECT_EQ(ini.Problem(), "");
}

// A FIFO, a device or a file past the bound at the name is not read (nor waited on): the defaults
// hold and Problem says why.
TEST_F(IniFileTest, RefusedFilesGiveDefaultsAndSayWhy) {
    // A FIFO would block an open until a writer came, and /dev/zero never ends; both must be
    // refused before reading.
    const std::string fifo = (dir_ / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = (dir_ / "zero.ini").string();
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string large = (dir_ / "large.ini").string();
    // A valid header followed by MaxSettingsFileSize bytes of comment puts the file just past the
    // bound.
    std::ofstream(large, std::ios::binary) << "[options]\nhost=db\n" << std::string(MaxSettingsFileSize, ';');
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "is not a regular file"},
        {zero, "is not a regular file"},
        {large, "is larger than 4194304 bytes"},
    };
    for (const auto& [path, why] : cases) {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("options", "host", "h"), "h") << path;
        EXPECT_FALSE(ini.SectionExists("options")) << path;
        EXPECT_EQ(ini.Problem(), "Settings file \"" + path + "\" " + why);
    }
    // A regular file under the bound reports no problem.
    EXPECT_EQ(Write("[options]\nhost=db\n").Problem(), "");
}

}  // namespace
