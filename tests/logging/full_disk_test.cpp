// Log entries across a full disk: each entry in the file is whole or absent, and the error handler
// hears of the failures once.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "logging/error_handlers.h"
#include "logging/file_appender.h"
#include "logging/log_exception.h"
#include "logging/log_file_stream.h"
#include "platform/rtl/format.h"
#include "tests/logging/logging_fixture.h"

namespace fs = std::filesystem;

namespace {

class CountingErrorHandler : public TLogCustomErrorHandler {
  public:
    using TLogCustomErrorHandler::Error;
    void Error(std::string_view) override { ++count; }
    int count = 0;
};

// "entry 007 xxx...x": 300 bytes with its line end, so that a 4 KB block ends inside an entry.
std::string Entry(int i) {
    return ::Format("entry %.3d ", {i}) + std::string(288, 'x');
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    if (pos < text.size())
        lines.push_back(text.substr(pos));  // the tail of a line without its end
    return lines;
}

// A 64 KB tmpfs of the test's own, filled up but for one block.
class FullDiskTest : public LogFileTest {
  protected:
    void SetUp() override {
        LogFileTest::SetUp();
        disk_ = TempDir() / "disk";
        fs::create_directory(disk_);
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs could be mounted here: " << std::strerror(errno);
        mounted_ = true;
        std::ofstream filler(Filler(), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
        filler.close();
        fs::resize_file(Filler(), fs::file_size(Filler()) - 4096);
    }
    void TearDown() override {
        if (mounted_)
            ::umount2(disk_.c_str(), MNT_DETACH);
        LogFileTest::TearDown();
    }
    fs::path Filler() const { return disk_ / "filler"; }
    std::string DiskLog() const { return (disk_ / "app.log").string(); }

    fs::path disk_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, EntriesAreWholeOrAbsentAndTheFailureIsReportedOnce) {
    for (const char* locking : {ExclusiveLockModel, InterProcessLockModel}) {
        SCOPED_TRACE(locking);
        auto appender = std::make_shared<TLogFileAppender>("disk", DiskLog(), Lines(), true, locking);
        auto handler = std::make_shared<CountingErrorHandler>();
        appender->SetErrorHandler(handler);
        for (int i = 0; i < 20; ++i) Write(*appender, Entry(i));  // the disk fills up at the 14th
        EXPECT_EQ(handler->count, 1);
        fs::remove(Filler());
        for (int i = 20; i < 23; ++i) Write(*appender, Entry(i));
        appender->Close();
        appender.reset();

        const std::vector<std::string> lines = LinesOf(ReadFile(DiskLog()));
        ASSERT_EQ(lines.size(), 16u);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], Entry(i < 13 ? static_cast<int>(i) : static_cast<int>(i) + 7)) << i;
        EXPECT_EQ(handler->count, 1) << "the entries after the disk had room again failed";

        fs::remove(DiskLog());
        std::ofstream filler(Filler(), std::ios::binary);
        filler << std::string(fs::space(disk_).available - 4096, 'f');
    }
}

// A write that comes back short: here the hook writes half of the entry, and (when given one) lets
// another writer's entry in behind the half, as another process may on a shared file.
class ShortWriteStream : public TLogFileStream {
  public:
    ShortWriteStream(const std::string& fileName, TLogFileStream* other)
        : TLogFileStream(fileName, true, TLogFileLocking::flInterProcess), other_(other) {}

  protected:
    ssize_t WriteSome(std::string_view text) override {
        const ssize_t half = ::write(Handle(), text.data(), text.size() / 2);
        if (other_)
            other_->WriteAtEnd("the other writer's entry\r\n");
        return half;
    }

  private:
    TLogFileStream* other_;
};

TEST_F(LogFileTest, AShortWriteIsCutBackOrBlankedOutBehindAnotherWritersEntry) {
    const std::string before = "first entry\r\n";
    const std::string entry = "an entry cut short by the disk\r\n";
    const std::string blanked = std::string(entry.size() / 2 - 1, ' ') + "\n";
    for (const bool otherWrites : {false, true}) {
        SCOPED_TRACE(otherWrites ? "another writer behind" : "alone");
        fs::remove(LogFile());
        TLogFileStream other(LogFile(), true, TLogFileLocking::flInterProcess);
        other.WriteAtEnd(before);
        ShortWriteStream stream(LogFile(), otherWrites ? &other : nullptr);
        try {
            stream.WriteAtEnd(entry);
            FAIL() << "the short write was not reported";
        } catch (const ELogFileError& e) {
            EXPECT_EQ(e.ErrorCode, ENOSPC);
        }
        other.WriteAtEnd("next entry\r\n");
        EXPECT_EQ(ReadFile(LogFile()), otherWrites
                                           ? before + blanked + "the other writer's entry\r\nnext entry\r\n"
                                           : before + "next entry\r\n");
    }
}

}  // namespace
