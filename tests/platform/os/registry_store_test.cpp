/*
 * Tests RegistryStore, which keeps each registry root in a file named after the root under one
 * directory, and TRegistry, which opens keys on a store and reads and writes values relative to
 * the open key. The tests check that values persist across a new store object and across an ended
 * process, and that key paths and value names match whatever their case. They also check that a
 * file that is damaged, cut short, not a regular file, unreadable, or would grow too large raises
 * ERegistryException on both read and write, and that its bytes are left as they were. Each test
 * gets a fresh temporary directory from the fixture.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/registry.h"
#include "platform/os/registry_store.h"
#include "platform/os/settings_file.h"
#include "tests/support/temp_dir.h"

namespace {
class RegistryStoreTest : public ::testing::Test {
  protected:
    // Declared before dir_ so it is constructed first, because dir_ is built from it. Members are
    // initialised in declaration order.
    testsupport::TempDir temp_{"regstore"};
    const std::filesystem::path dir_ = temp_ / "registry";  // the store makes it
};

// The inner block destroys the first store before the second is made, so the reopened store can
// see only what reached the files.
TEST_F(RegistryStoreTest, ValuesSurviveANewStoreOverTheSameDirectory) {
    {
        RegistryStore store(dir_.string());
        // The text holds quotes, a CR LF pair, a percent sign and non-ASCII letters, and it must
        // come back byte for byte.
        store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk\\Kinds\\Read", "Name",
                         {TRegDataType::rdString, "Чтение \"1\"\r\n%x", 0});
        store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk\\Kinds\\Read", "Count",
                         {TRegDataType::rdInteger, {}, -7});
        store.CreateKey(HKEY_CURRENT_USER, "Software\\Kiosk\\Kinds\\Empty");
        store.WriteValue(HKEY_LOCAL_MACHINE, "Software", "Path",
                         {TRegDataType::rdExpandString, "$HOME/x", 0});
    }
    RegistryStore reopened(dir_.string());
    // The key path and value name differ in case from how they were written and still find the
    // value.
    auto name = reopened.ReadValue(HKEY_CURRENT_USER, "software\\KIOSK\\kinds\\read", "NAME");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, TRegDataType::rdString);
    EXPECT_EQ(name->text, "Чтение \"1\"\r\n%x");
    EXPECT_EQ(reopened.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk\\Kinds\\Read", "Count")->integer, -7);
    // Subkeys come back in the order they were made, and Empty is listed though it holds no
    // values.
    EXPECT_EQ(reopened.SubKeyNames(HKEY_CURRENT_USER, "Software\\Kiosk\\Kinds"),
              (std::vector<std::string>{"Read", "Empty"}));
    EXPECT_EQ(reopened.ReadValue(HKEY_LOCAL_MACHINE, "Software", "Path")->type, TRegDataType::rdExpandString);
    // A missing key gives an empty result rather than raising, and listing its subkeys gives an
    // empty vector.
    EXPECT_FALSE(reopened.ReadValue(HKEY_CURRENT_USER, "Software\\Missing", "Name"));
    EXPECT_TRUE(reopened.SubKeyNames(HKEY_CURRENT_USER, "Software\\Missing").empty());
}

TEST_F(RegistryStoreTest, DeletesKeysWithTheirSubKeysAndValues) {
    RegistryStore store(dir_.string());
    store.WriteValue(HKEY_CURRENT_USER, "A\\B\\C", "v", {TRegDataType::rdInteger, {}, 1});
    store.WriteValue(HKEY_CURRENT_USER, "A", "w", {TRegDataType::rdInteger, {}, 2});
    // Deleting B, written here in lower case, removes its subkey C with it, while A and A's own
    // value remain.
    EXPECT_TRUE(store.DeleteKey(HKEY_CURRENT_USER, "a\\b"));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "A\\B\\C"));
    EXPECT_TRUE(store.DeleteValue(HKEY_CURRENT_USER, "A", "W"));
    // A value that is already gone makes DeleteValue return false.
    EXPECT_FALSE(store.DeleteValue(HKEY_CURRENT_USER, "A", "w"));
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, "A"));
    EXPECT_FALSE(store.DeleteKey(HKEY_CURRENT_USER, "Z"));
}

TEST_F(RegistryStoreTest, DamagedFileRaisesAndIsKeptAsItWas) {
    std::filesystem::create_directories(dir_);
    const std::string file = (dir_ / "HKEY_CURRENT_USER.reg").string();
    // A key header followed by a line that is neither a value nor a header.
    std::ofstream(file) << "[Software]\ngarbage line\n";
    RegistryStore store(dir_.string());
    EXPECT_THROW(store.KeyExists(HKEY_CURRENT_USER, "Software"), ERegistryException);
    EXPECT_THROW(store.WriteValue(HKEY_CURRENT_USER, "Software", "x", {TRegDataType::rdInteger, {}, 1}),
                 ERegistryException);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Software]\ngarbage line\n");
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file cut short, in the middle of a line or at the end of one, is refused as a damaged one and
// stays as it was: the next write must not save what was left of it.
TEST_F(RegistryStoreTest, FileCutShortIsRefusedAndKeptByteForByte) {
    const auto file = dir_ / "HKEY_CURRENT_USER.reg";
    RegistryStore store(dir_.string());
    store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Host", {TRegDataType::rdString, "db.clinic", 0});
    store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Port", {TRegDataType::rdInteger, {}, 3050});
    const std::string whole = ReadBytes(file);
    const std::size_t host = whole.find("\"Host\"=str:db");
    ASSERT_NE(host, std::string::npos) << whole;
    // Cut points are taken from the file the store wrote, so the test does not depend on its exact
    // layout beyond the Host line.
    const std::size_t afterHost = whole.find('\n', host) + 1;
    const std::size_t afterPort = whole.find('\n', afterHost) + 1;
    // Cuts fall inside a value, inside the first line, and exactly at line ends. A whole file ends
    // with the "; end" line checked below, so a cut at a line end is refused too.
    const std::pair<const char*, std::size_t> cuts[] = {
        {"in the value", host + std::string_view("\"Host\"=str:db").size()},
        {"after the host", afterHost},
        {"after the port", afterPort},
        {"in the first line", 5},
        {"after the first line", whole.find('\n') + 1},
    };
    for (const auto& [where, size] : cuts) {
        const std::string cut = whole.substr(0, size);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
        EXPECT_THROW(store.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Host"), ERegistryException)
            << where;
        EXPECT_THROW(
            store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Port", {TRegDataType::rdInteger, {}, 1}),
            ERegistryException)
            << where;
        // The failed write must not have replaced the cut file with what could be parsed from it.
        EXPECT_EQ(ReadBytes(file), cut) << where;
    }
    // Lines after the end line are refused as well.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole << "[Software]\n";
    EXPECT_THROW(store.KeyExists(HKEY_CURRENT_USER, "Software"), ERegistryException) << "lines past the end";
    // Once the whole bytes are back, the same store object reads normally, so an earlier failure
    // is not remembered.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Port")->integer, 3050);
}

// Files written before the end line came in have none; they are read as before, and the next
// write gives them one.
TEST_F(RegistryStoreTest, FilesWithoutTheEndLineAreReadWhenWhole) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "HKEY_CURRENT_USER.reg";
    std::ofstream(file, std::ios::binary) << "; registry HKEY_CURRENT_USER\n"
                                             "[Software\\Kiosk]\n"
                                             "\"Host\"=str:db.clinic\n"
                                             "\"Port\"=int:3050\n";
    // The file has no end line but its last line ends with a line end, so it is accepted.
    RegistryStore store(dir_.string());
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Host")->text, "db.clinic");
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Port")->integer, 3050);
    store.WriteValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Port", {TRegDataType::rdInteger, {}, 3051});
    const std::string rewritten = ReadBytes(file);
    // A rewrite adds the end line after the last value.
    EXPECT_TRUE(rewritten.ends_with("\"Port\"=int:3051\n; end\n")) << rewritten;

    // Cut in the middle of its last line: every line of the store ends with a line end.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "; registry HKEY_CURRENT_USER\n"
                                                               "[Software\\Kiosk]\n"
                                                               "\"Host\"=str:db";
    // Without an end line, a last line with no line end is the only sign of a cut, and it is
    // refused.
    EXPECT_THROW(store.ReadValue(HKEY_CURRENT_USER, "Software\\Kiosk", "Host"), ERegistryException);
}

TEST_F(RegistryStoreTest, FilesThatAreNoRegularFileOrTooLargeAreRefused) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "HKEY_CURRENT_USER.reg";
    // A link to a device, not a regular file. The test also checks that the link itself is not
    // replaced.
    std::filesystem::create_symlink("/dev/zero", file);
    RegistryStore store(dir_.string());
    EXPECT_THROW(store.KeyExists(HKEY_CURRENT_USER, "Software"), ERegistryException);
    EXPECT_THROW(store.WriteValue(HKEY_CURRENT_USER, "Software", "x", {TRegDataType::rdInteger, {}, 1}),
                 ERegistryException);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    std::filesystem::remove(file);

    // A write that would make a file too large to be read back raises and leaves the file as it was.
    store.WriteValue(HKEY_CURRENT_USER, "Software", "small", {TRegDataType::rdString, "x", 0});
    const std::string before = ReadBytes(file);
    // A value of MaxSettingsFileSize bytes by itself makes the file larger than the limit.
    EXPECT_THROW(store.WriteValue(HKEY_CURRENT_USER, "Software", "large",
                                  {TRegDataType::rdString, std::string(MaxSettingsFileSize, 'x'), 0}),
                 ERegistryException);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(RegistryStoreTest, UnreadableFileRaisesInsteadOfReadingAsEmpty) {
    // A file that cannot be read (here a directory in its place) must not pass for an empty root,
    // or the next write would replace it.
    const auto file = dir_ / "HKEY_CURRENT_USER.reg";
    // A directory sits at the root file's path. The entry inside it shows after the calls that the
    // directory was not removed.
    std::filesystem::create_directories(file / "kept");
    RegistryStore store(dir_.string());
    EXPECT_THROW(store.KeyExists(HKEY_CURRENT_USER, "Software"), ERegistryException);
    EXPECT_THROW(store.WriteValue(HKEY_CURRENT_USER, "Software", "x", {TRegDataType::rdInteger, {}, 1}),
                 ERegistryException);
    EXPECT_TRUE(std::filesystem::exists(file / "kept"));
}

TEST_F(RegistryStoreTest, WritesOfAnEndedProcessAreReadBackAfterARestart) {
    // The child writes through TRegistry and ends. The parent then reads the values through a new
    // store.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            // TRegistry is made before SetRegistryDirectory is called, so the default store must
            // use the directory set afterwards.
            TRegistry reg(DefaultRegistryStore());
            SetRegistryDirectory(dir_.string());
            // The exit code is 0 only if the key opened and both writes returned without raising.
            if (reg.OpenKey("Software\\Kiosk\\Kinds\\Snapshot", true)) {
                reg.WriteString("Name", "Snapshot");
                reg.WriteInteger("Level", 3);
                code = 0;
            }
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    RegistryStore store(dir_.string());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Kiosk\\Kinds\\Snapshot"));
    EXPECT_EQ(reg.ReadString("Name"), "Snapshot");
    EXPECT_EQ(reg.ReadInteger("Level"), 3);
}

TEST_F(RegistryStoreTest, RegistryObjectOpensKeysRelativeToTheOpenOne) {
    RegistryStore store(dir_.string());
    TRegistry reg(store);
    // With false, a missing key is not created and the open fails. With true, it is created.
    EXPECT_FALSE(reg.OpenKey("Software\\Kiosk", false));
    ASSERT_TRUE(reg.OpenKey("Software\\Kiosk", true));
    // A path without a leading backslash is joined to the key already open.
    ASSERT_TRUE(reg.OpenKey("Kinds\\One", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Kiosk\\Kinds\\One");
    reg.WriteString("Name", "one");
    reg.WriteInteger("Level", 3);
    EXPECT_EQ(reg.GetDataType("name"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("missing"), TRegDataType::rdUnknown);
    // A missing value reads as an empty string. Reading a missing integer, or reading an integer
    // as a string, raises.
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_THROW(reg.ReadString("Level"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    // Value names come back in the order they were written and with the case they were written in.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Name", "Level"}));
    // A leading backslash starts the path from the root. A key opened read-only makes writes
    // raise.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Kiosk\\Kinds"));
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"One"}));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    reg.CloseKey();
    // After CloseKey no key is open, so reads raise.
    EXPECT_THROW(reg.ReadString("Name"), ERegistryException);
}
// Links planted in the store's folder by someone who can write it: at the root file and at the
// name the store once wrote through. The victim file of the store's user stays as it was.
TEST_F(RegistryStoreTest, WritesReplaceLinksInTheFolderInsteadOfWritingThroughThem) {
    std::filesystem::create_directories(dir_);
    const std::filesystem::path victim = temp_ / "victim";
    std::ofstream(victim) << "precious";
    const std::filesystem::path file = dir_ / "HKEY_CURRENT_USER.reg";
    // The link is named like the store's temporary file: the root file's name plus ".tmp" and this
    // process id. It points at the victim file.
    std::filesystem::create_symlink(victim, file.string() + ".tmp" + std::to_string(::getpid()));
    // The dangling link reads as an empty root, so the write below goes ahead.
    std::filesystem::create_symlink(temp_ / "elsewhere", file);  // dangling: the empty root
    RegistryStore store(dir_.string());
    store.WriteValue(HKEY_CURRENT_USER, "Software", "Name", {TRegDataType::rdString, "v", 0});
    // The write put a regular file in place of the link. It did not create the link's target or
    // write through the temporary-name link.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "elsewhere"));
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "Software", "Name")->text, "v");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");

    // The lock file is opened, never followed.
    std::filesystem::create_symlink(victim, dir_ / "HKEY_LOCAL_MACHINE.reg.lock");
    // The write raises rather than open the victim through the lock file's link.
    EXPECT_THROW(store.WriteValue(HKEY_LOCAL_MACHINE, "Software", "Name", {TRegDataType::rdString, "v", 0}),
                 ERegistryException);
}

}  // namespace
