/*
 * Tests that ReplaceFileContents and ReplacingFileWriter change a target only by committing a
 * fresh file the writer made, and never write through links planted at or beside the target. Each
 * test gets its own temporary folder holding a victim file that planted links point at. Each test
 * checks that the victim is unchanged and that the folder holds exactly the expected names.
 * ChildWriter runs a writer in a forked process and talks to it over two pipes: the child reports
 * its file's name after writing past the buffer, and it commits only when told to go. This lets
 * tests kill a writer mid-write.
 */
#include "platform/os/replacing_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/os/os_error.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so CRLF line ends compare byte for byte; a missing file gives an empty
// string, because the stream simply fails.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lists only the folder's direct entries, which is enough to prove that no leftover names remain
// beside the target.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

class ReplacingFileTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir_{"replacing_file"};
    // Another user's folder would hold links like these; the victim is a file of the writing user.
    const fs::path victim_ = dir_ / "victim";
    const fs::path target_ = dir_ / "export.csv";
    // Runs before each test so the victim holds known text that any write through a link would
    // change.
    void SetUp() override { std::ofstream(victim_) << "precious"; }
};

// Links a stranger could plant at the target and at the names a writer might pick beside it.
TEST_F(ReplacingFileTest, PlantedLinksAreNeverWrittenThrough) {
    const char* planted[] = {"export.csv", "export.csv.part", "export.csv.tmp", ".export.csv"};
    for (const char* name : planted) fs::create_symlink(victim_, dir_ / name);
    fs::create_symlink(dir_ / "nowhere", dir_ / "export.csv.new");  // dangling: O_CREAT would make it

    // This single call must replace the link at the target with a new file rather than open the
    // link and write through it.
    ReplaceFileContents(target_.string(), "a;b\r\n");

    EXPECT_EQ(FileText(victim_), "precious");
    // The link at the target itself gives way to a regular file, while the other planted links
    // must stay as they were.
    EXPECT_FALSE(fs::is_symlink(target_));
    EXPECT_EQ(FileText(target_), "a;b\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    for (const char* name : planted) {
        // The target's own link is expected to be gone, so it is left out of the check.
        if (std::string(name) != "export.csv") {
            EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
        }
    }
}

TEST_F(ReplacingFileTest, TheNewFileIsFreshPrivateToItsWriterNamelessUntilCommitAndTakesTheModeLessUmask) {
    struct Case {
        mode_t umask;
        mode_t mode;
        mode_t expected;
    };
    // Each case holds a umask, the requested mode and the expected permission bits, which are the
    // mode less the umask; for example, 0644 with umask 077 gives 0600.
    for (const Case& c : {Case{022, 0644, 0644}, Case{077, 0644, 0600}, Case{022, 0600, 0600}}) {
        // umask is process-wide, so it is set only around the two constructions and restored
        // before any check runs.
        const mode_t saved = ::umask(c.umask);
        ReplacingFileWriter first(target_.string(), c.mode);
        // A second writer of the same target must get a file of its own, hence the differing
        // handles.
        ReplacingFileWriter second(target_.string(), c.mode);
        ::umask(saved);
        EXPECT_NE(first.Handle(), second.Handle());
        // An empty temporary name together with a link count of zero shows that the file has no
        // name in the folder until Commit.
        EXPECT_EQ(first.TemporaryName(), "");
        struct stat st {};
        ASSERT_EQ(::fstat(first.Handle(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 0u);
        EXPECT_EQ(st.st_size, 0);
        first.Write("one");
        // Even after Flush, the target must not appear under its name before Commit.
        first.Flush();
        EXPECT_EQ(Names(dir_.Path()).count("export.csv"), 0u) << "named before it is whole";
        first.Commit();
        ASSERT_EQ(::stat(target_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected) << std::oct << c.umask << ' ' << c.mode;
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(FileText(target_), "one");
        // Removing the target makes each case create it anew, and the final check proves that no
        // stray name was left.
        fs::remove(target_);
    }
    EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"victim"}));
}

TEST_F(ReplacingFileTest, AFailedOrAbandonedWriteLeavesTheTargetAsItWasAndNothingBeside) {
    std::ofstream(target_) << "old";
    {
        ReplacingFileWriter writer(target_.string());
        writer.Write(std::string(200000, 'x'));  // more than the buffer: part of it is in the file
        EXPECT_EQ(FileText(target_), "old");
    }
    // The writer left scope without Commit, so the target keeps its old text and nothing is left
    // beside it.
    EXPECT_EQ(FileText(target_), "old");
    EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"export.csv", "victim"}));
}

TEST_F(ReplacingFileTest, AFolderAtTheTargetIsAClearErrorBeforeAnythingIsWritten) {
    fs::create_directory(target_);
    try {
        ReplacingFileWriter writer(target_.string());
        FAIL() << "a folder was taken for a file";
    } catch (const EOSError& e) {
        // The message joins the quoted path with the system's text for the error.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target_.string() + "\". Is a directory");
    }
    // A missing parent folder must also throw EOSError and must leave nothing behind.
    EXPECT_THROW(ReplaceFileContents((dir_ / "missing" / "x").string(), "x"), EOSError);
    EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"export.csv", "victim"}));
}

// The writer gathers small pieces: a thousand lines cost a handful of write calls, not a thousand.
long WriteCalls() {
    // /proc/self/io lists "key: value" pairs, and syscw counts the write system calls made by this
    // process; the function returns -1 when the file or the key is absent.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:")
            return value;
    return -1;
}

TEST_F(ReplacingFileTest, SmallWritesAreGatheredAndComeOutWholeAndInOrder) {
    std::string expected;
    const long before = WriteCalls();
    ReplacingFileWriter writer(target_.string());
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "\"" + std::to_string(i) + "\";\"row\"\r\n";
        writer.Write(line);
        expected += line;
    }
    // A piece larger than the buffer follows the small lines, so order must hold across buffered
    // and large writes.
    writer.Write(std::string(100000, 'z'));
    expected += std::string(100000, 'z');
    writer.Commit();
    const long calls = WriteCalls() - before;
    EXPECT_EQ(FileText(target_), expected);
    // The count spans the writer's whole life, so 1000 lines plus 100000 bytes must cost at most 5
    // write calls.
    EXPECT_LE(calls, 5);
}

// A writer in a child process: it writes more than its buffer, tells the test the name its file
// has (empty when none) and waits; told to go on, it commits. Optionally without /proc, as in a
// container that lacks it, where the file must have a name from the start.
class ChildWriter {
  public:
    // Both pipes are made before fork so that parent and child share them, and each side closes
    // the ends it does not use. The constructor then reads the report up to the first newline,
    // which blocks until the child has written its large first piece or has failed.
    ChildWriter(const fs::path& target, bool withoutProc) {
        int report[2], go[2];
        if (::pipe(report) != 0 || ::pipe(go) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(go[1]);
            // Run never returns, so the child never reaches the parent's code below.
            Run(target, withoutProc, report[1], go[0]);
        }
        ::close(report[1]);
        ::close(go[0]);
        report_ = report[0];
        go_ = go[1];
        char c = 0;
        while (::read(report_, &c, 1) == 1 && c != '\n') said_ += c;
    }
    // A child that is still running is killed and reaped, so no test leaves a process behind.
    ~ChildWriter() {
        if (pid_ > 0)
            Kill();
        ::close(report_);
        ::close(go_);
    }
    // "!<why>" when the child could not be set up.
    const std::string& Said() const { return said_; }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    // The child's exit code after its commit.
    int Finish() {
        ::write(go_, "g", 1);
        return Wait();
    }

  private:
    [[noreturn]] static void Run(const fs::path& target, bool withoutProc, int report, int go) {
        auto say = [report](const std::string& text) {
            ::write(report, (text + "\n").data(), text.size() + 1);
        };
        // Without /proc, the child takes its own mount namespace, makes its mounts private so the
        // change stays inside it, and covers /proc with an empty tmpfs. If this fails, it reports
        // a leading "!" and exits with 2, which the test turns into a skip.
        if (withoutProc && (::unshare(CLONE_NEWNS) != 0 ||
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)) {
            say(std::string("!cannot hide /proc: ") + std::strerror(errno));
            ::_exit(2);
        }
        try {
            ReplacingFileWriter writer(target.string());
            writer.Write(std::string(200000, 'n'));
            // The report comes after 200000 bytes, more than the buffer holds, so the file already
            // holds data at this point.
            say(writer.TemporaryName());
            char c = 0;
            // The child exits with 3 if the go pipe closes without a byte.
            if (::read(go, &c, 1) != 1)
                ::_exit(3);
            writer.Write("end");
            writer.Commit();
        } catch (const std::exception& e) {
            say(std::string("!") + e.what());
            ::_exit(4);
        }
        ::_exit(0);
    }
    // pid_ is set to -1 while the child is reaped, so the destructor neither kills nor waits a
    // second time. A signal gives 128 plus its number, so SIGKILL gives 137.
    int Wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int report_ = -1;
    int go_ = -1;
    std::string said_;
};

TEST_F(ReplacingFileTest, AWriterKilledMidWriteLeavesNoNameBesideTheTarget) {
    std::ofstream(target_) << "old";
    {
        ChildWriter child(target_, false);
        // With /proc present, the file being written must have no name.
        EXPECT_EQ(child.Said(), "") << "the half-written file has a name";
        child.Kill();
    }
    EXPECT_EQ(FileText(target_), "old");
    EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"export.csv", "victim"}));
}

// Without unnamed files a killed writer's file stays; the next writer of the same target removes
// it, and only it: not the file of a writer still at work, nor names that are not such files.
TEST_F(ReplacingFileTest, TheNextWriterRemovesNamedFilesOfKilledWritersOnly) {
    std::ofstream(target_) << "old";
    // Both children run without /proc, so their files carry names that Said() returns.
    ChildWriter working(target_, true);
    if (working.Said().starts_with("!"))
        GTEST_SKIP() << working.Said();
    ASSERT_NE(working.Said(), "") << "made an unnamed file without /proc to link it";
    ChildWriter killed(target_, true);
    ASSERT_FALSE(killed.Said().starts_with("!")) << killed.Said();
    // Starting a second writer must not remove the file of the first, which is still at work.
    EXPECT_TRUE(fs::exists(working.Said())) << "a writer removed the file of one still at work";
    killed.Kill();
    ASSERT_TRUE(fs::exists(killed.Said()));
    // These names look close to a writer's file but are not one, and the link points at the
    // victim; all of them must survive the cleanup.
    const char* unrelated[] = {".export.csv.swp", ".export.csv.ABCDEFGH", ".export.csv.abcdefg",
                               ".other.csv.abcdefgh", "export.csv.abcdefgh"};
    for (const char* name : unrelated) std::ofstream(dir_ / name) << "keep";
    fs::create_symlink(victim_, dir_ / ".export.csv.zzzzzzzz");

    // This writer is expected to remove only the killed writer's file.
    ReplaceFileContents(target_.string(), "new");

    EXPECT_FALSE(fs::exists(killed.Said()));
    EXPECT_TRUE(fs::exists(working.Said()));
    EXPECT_EQ(FileText(target_), "new");
    // The working writer commits after "new" was written, so its text ends up as the target's
    // final contents.
    EXPECT_EQ(working.Finish(), 0);
    EXPECT_EQ(FileText(target_), std::string(200000, 'n') + "end");
    EXPECT_EQ(FileText(victim_), "precious");
    std::set<std::string> expected(std::begin(unrelated), std::end(unrelated));
    expected.insert({"export.csv", "victim", ".export.csv.zzzzzzzz"});
    EXPECT_EQ(Names(dir_.Path()), expected);
}

}  // namespace
