/*
 * Tests the SQL monitor's channel: six POSIX shared-memory objects that carry traced texts from a
 * process to monitoring tools, with the hook that formats texts, the module whose writer thread
 * sends them and the readers on the tool side. Each test gets its own UniqueChannelName prefix, so
 * its objects never meet another test's. Texts pass from the hook's Trace and WriteTrace calls
 * into the module's bounded queue, the writer thread copies them chunk by chunk into the shared
 * block while a tool listens, and a Listener or TMonitorReader reads them back. Several tests
 * forge a tool by raising the block's monitor or category counts by hand.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "firebird/fib_errors.h"
#include "firebird/sql_monitor_channel.h"
#include "firebird/sql_monitor_module.h"
#include "firebird/sql_monitor_reader.h"
#include "firebird/sql_monitor_texts.h"
#include "firebird/sql_monitor_writer.h"
#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/rtl/datetime.h"
#include "sql_monitor_fakes.h"
#include "sql_monitor_listener.h"

namespace {

using namespace monitor_test;
using namespace std::chrono_literals;

// The six objects one channel opens; the permission test checks each of them.
const std::vector<std::string_view> ObjectNames = {
    monitor_names::SharedMem,          monitor_names::Mutex,     monitor_names::WriteEvent,
    monitor_names::WriteFinishedEvent, monitor_names::ReadEvent, monitor_names::ReadFinishedEvent};

class SqlMonitorChannel : public ::testing::Test {
  protected:
    UniqueChannelName name;
};

TEST_F(SqlMonitorChannel, ObjectsAreReadableAndWritableByTheirOwnerOnly) {
    // With the umask at 0, a mode of 0600 can come only from the channel itself; the previous mask
    // is restored right after Open.
    const mode_t previous = umask(0);  // the mode must not depend on the umask
    auto channel = TMonitorChannel::Open(name.Prefix());
    umask(previous);
    for (const std::string_view object : ObjectNames) {
        // Opening each object read-only by name confirms it exists under the name
        // MonitorObjectName builds.
        const int fd = shm_open(MonitorObjectName(name.Prefix(), object).c_str(), O_RDONLY, 0);
        ASSERT_GE(fd, 0) << object;
        struct stat info {};
        ASSERT_EQ(fstat(fd, &info), 0);
        close(fd);
        // Only the owner's read and write bits may be set, and the owner must be this process's
        // effective user.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << object;
        EXPECT_EQ(info.st_uid, geteuid());
    }
}

TEST_F(SqlMonitorChannel, NamesAreValidPosixNames) {
    EXPECT_EQ(MonitorObjectName("", monitor_names::SharedMem), "/FIB.SQL.MONITOR.SharedMem");
    // A slash inside the prefix becomes an underscore, leaving the single leading slash POSIX
    // names need, and the dash stays.
    EXPECT_EQ(MonitorObjectName("a/b-", monitor_names::Mutex), "/a_b-FIB.SQL.MONITOR.Mutex");
}

TEST_F(SqlMonitorChannel, UntrustworthyObjectsAreRefused) {
    struct Case {
        const char* what;
        mode_t mode;
        off_t size;
    };
    // Each case plants the shared block before Open: one that other users may write, one too short
    // to hold the block; Open must refuse both with fceCannotCreateSharedResource.
    const std::vector<Case> cases = {{"open to everyone", 0666, 2048}, {"shorter than the block", 0600, 100}};
    for (const Case& c : cases) {
        const std::string shm = MonitorObjectName(name.Prefix(), monitor_names::SharedMem);
        // O_EXCL makes the planted object this test's own; fchmod then sets the exact mode, which
        // shm_open's mode would have passed through the umask.
        const int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        fchmod(fd, c.mode);
        ASSERT_EQ(ftruncate(fd, c.size), 0);
        close(fd);
        try {
            TMonitorChannel::Open(name.Prefix());
            ADD_FAILURE() << c.what << " was opened";
        } catch (const EFIBClientError& error) {
            EXPECT_EQ(error.SqlErrorCode, fceCannotCreateSharedResource) << c.what;
        }
        // Removes the planted objects so the next case can create them again with O_EXCL.
        TMonitorChannel::Unlink(name.Prefix());
    }
}

TEST_F(SqlMonitorChannel, ChannelThatCannotOpenDisablesTheHookQuietly) {
    // The module still hands out a hook when its channel cannot open, but disabled, and every
    // trace call must then do nothing and raise nothing.
    TMonitorModule module(std::string(300, 'x'));  // longer than a name may be
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    ASSERT_NE(hook, nullptr);
    EXPECT_FALSE(hook->Enabled());
    EXPECT_FALSE(hook->ChannelOpen());
    FakeStatement statement;
    EXPECT_NO_THROW(hook->TraceExecute(statement));
    EXPECT_NO_THROW(hook->WriteTrace("text", mcExecute));
    EXPECT_EQ(hook->MonitorCount(), 0);
}

TEST_F(SqlMonitorChannel, WithoutListenersOnlyTheHandlersRun) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    // The channel is open but no tool is attached: OnExecute still runs, yet nothing is queued and
    // no writer thread starts.
    ASSERT_TRUE(hook->ChannelOpen());
    int executes = 0;
    hook->OnExecute = [&](ITracedStatement&) { ++executes; };
    FakeStatement statement;
    hook->TraceExecute(statement);
    hook->WriteTrace("failed", mcExecute);
    EXPECT_EQ(executes, 1);
    EXPECT_FALSE(module.HasWriterThread());
    EXPECT_EQ(module.QueuedCount(), 0u);

    // Once the module's enabled flag is false, even the handlers stop running.
    module.MonitorHookEnabled() = false;
    hook->TraceExecute(statement);
    EXPECT_EQ(executes, 1);
}

TEST_F(SqlMonitorChannel, ShutdownDoesNotWaitForTheQueueToDrain) {
    auto module = std::make_unique<TMonitorModule>(name.Prefix());
    TFIBSQLMonitorHook* hook = module->GetMonitorHook();
    EXPECT_EQ(module->GetMonitorHook(), hook);
    auto channel = TMonitorChannel::Open(name.Prefix());
    // The forged count makes the writer believe a tool is attached; as none answers, twenty queued
    // texts would take far longer than the bound below if shutdown drained them.
    channel->Block().MonitorCount().fetch_add(1);  // a tool that never answers: a second per chunk
    for (int i = 0; i < 20; ++i) hook->WriteTrace("text " + std::to_string(i), mcExecute);
    const auto start = std::chrono::steady_clock::now();
    module.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

// A yes is kept for a moment, a no never: a tool that attaches, or one more category wanted, is
// heard by the very next question, while the yes already given stands.
TEST_F(SqlMonitorChannel, ListeningHearsAToolThatAttachesAtOnce) {
    auto channel = TMonitorChannel::Open(name.Prefix());
    EXPECT_FALSE(channel->Listening(mcFetch));
    EXPECT_FALSE(channel->Listening(mcService));
    {
        TMonitorReader fetches(name.Prefix(), {mcFetch});
        EXPECT_TRUE(channel->Listening(mcFetch));
        EXPECT_TRUE(channel->Listening(mcService)) << "every tool takes the service texts";
        EXPECT_FALSE(channel->Listening(mcPrepare));
        TMonitorReader prepares(name.Prefix(), {mcPrepare});
        EXPECT_TRUE(channel->Listening(mcPrepare));
        EXPECT_TRUE(channel->Listening(mcFetch));
        EXPECT_FALSE(channel->Listening(mcConnect));
    }
    // Eventually polls because the yes given earlier may still stand for a moment after both
    // readers close.
    EXPECT_TRUE(Eventually([&] { return !channel->Listening(mcFetch) && !channel->Listening(mcService); }))
        << "a yes is kept for a clock tick only";
}

TEST_F(SqlMonitorChannel, ToolReceivesOnlyTheCategoriesItWantsAndEveryServiceText) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcExecute});
    FakeStatement statement;
    FakeTransaction transaction;
    hook->TracePrepare(statement);
    hook->TraceStartTransaction(transaction);
    hook->TraceExecute(statement);
    hook->TraceServiceAttach("svcBackup");
    // The listener asked only for executes, so the prepare and start-transaction texts are left
    // out, while the service attach reaches it anyway.
    const std::string expected = Traced(ExecuteTraceText(statement)) + Traced("svcBackup: [Attach]");
    EXPECT_EQ(listener.WaitForText(expected.size()), expected);
    // A predicate that never holds gathers whatever arrives within 300 ms, showing no chunk
    // follows the two.
    const auto chunks = listener.WaitFor([](const auto&) { return false; }, 300ms);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].Category, mcExecute);
    EXPECT_EQ(chunks[1].Category, mcService);
}

// A transaction without a default database produces no text for its commit or savepoint, yet
// OnCommit still runs for both commits.
TEST_F(SqlMonitorChannel, TransactionStepsNeedADefaultDatabase) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcTransaction});
    int commits = 0;
    hook->OnCommit = [&](ITracedTransaction&) { ++commits; };
    FakeTransaction detached;
    detached.name = "trDetached";
    detached.hasDatabase = false;
    FakeTransaction attached;
    hook->TraceCommit(detached);
    hook->TraceSavepoint(detached, "SP", TSavepointKind::Set);
    hook->TraceCommit(attached);
    hook->TraceSavepoint(attached, "SP", TSavepointKind::Release);
    // Only the attached fake's texts appear, with the name trWrite and the 42 it supplies: its
    // hard commit and its savepoint release.
    const std::string expected = Traced("trWrite: [Commit (Hard commit)](42)") +
                                 Traced("trWrite: Transaction(42) - [ReleaseSavePoint(\"SP\")]");
    EXPECT_EQ(listener.WaitForText(expected.size()), expected);
    EXPECT_EQ(commits, 2);
}

TEST_F(SqlMonitorChannel, LongTextGoesOutInChunksWithOneCategoryAndTimeStamp) {
    // The manual clock holds the time still, so every chunk's stamp must equal Now().
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcExecute});
    const std::size_t header = Traced("").size();
    // The tab goes out as #$09, three characters more, so the filler is sized to make the traced
    // form exactly 5000: header, 7 for select and the tab, 3 for the growth, then the x run.
    const std::string text = "select\t" + std::string(5000 - header - 7 - 3, 'x');  // the tab grows by 3
    ASSERT_EQ(Traced(text).size(), 5000u);
    hook->WriteTrace(text, mcExecute);
    EXPECT_EQ(listener.WaitForText(5000), Traced(text));
    const auto chunks = listener.WaitFor([](const auto& c) { return c.size() >= 3; });
    ASSERT_EQ(chunks.size(), 3u);
    const std::vector<std::size_t> sizes = {chunks[0].Text.size(), chunks[1].Text.size(),
                                            chunks[2].Text.size()};
    // The 5000 bytes split as 2002, 2002 and 996, each chunk with the same category and time
    // stamp.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2002, 2002, 996}));
    for (const TMonitorChunk& chunk : chunks) {
        EXPECT_EQ(chunk.Category, mcExecute);
        EXPECT_EQ(chunk.TimeStamp, Now());
    }
    EXPECT_NE(chunks[0].Text.find("select#$09x"), std::string::npos);
}

TEST_F(SqlMonitorChannel, ToolThatNeverAnswersIsDroppedWithinItsTimeOut) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    auto channel = TMonitorChannel::Open(name.Prefix());
    // A monitor count and a connect listener with no reader behind them stand for a tool that died
    // after attaching.
    channel->Block().MonitorCount().fetch_add(1);  // a tool that attached, then died
    channel->Block().CategoryListeners(mcConnect)->fetch_add(1);
    FakeDatabase database;
    const auto start = std::chrono::steady_clock::now();
    hook->TraceConnect(database);
    EXPECT_TRUE(module.HasWriterThread());
    // The writer must give up on the silent tool, bring MonitorCount back to zero and empty the
    // queue within the bound.
    EXPECT_TRUE(Eventually([&] { return hook->MonitorCount() == 0 && module.QueuedCount() == 0; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    hook->WriteTrace("failed", mcExecute);  // a text while nobody listens lets the thread go
    EXPECT_FALSE(module.HasWriterThread());
}

// One real listener beside a forged count: all three connects must still reach it, and
// MonitorCount settles at 1 once the dead one is dropped.
TEST_F(SqlMonitorChannel, LiveToolKeepsReceivingBesideADeadOne) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    auto channel = TMonitorChannel::Open(name.Prefix());
    Listener listener(name.Prefix(), {mcConnect});
    channel->Block().MonitorCount().fetch_add(1);  // the dead one
    FakeDatabase database;
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        database.name = "db" + std::to_string(i);
        hook->TraceConnect(database);
        expected += Traced(database.name + ": [Connect]");
    }
    EXPECT_EQ(listener.WaitForText(expected.size()), expected);
    EXPECT_EQ(hook->MonitorCount(), 1);
}

TEST_F(SqlMonitorChannel, TextDroppedWhileTracingIsOffIsNotAnsweredWithTheLastChunkAgain) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcExecute});
    hook->WriteTrace("first", mcExecute);
    ASSERT_EQ(listener.WaitForText(Traced("first").size()), Traced("first"));

    module.MonitorHookEnabled() = false;
    hook->WriteTrace("dropped", mcExecute);
    // The text traced while disabled leaves the queue unsent; the next text must not make the
    // writer deliver its last chunk again, so exactly two chunks arrive.
    ASSERT_TRUE(Eventually([&] { return module.QueuedCount() == 0; }));
    module.MonitorHookEnabled() = true;
    hook->WriteTrace("second", mcExecute);
    const std::string expected = Traced("first") + Traced("second");
    EXPECT_EQ(listener.WaitForText(expected.size()), expected);
    EXPECT_EQ(listener.WaitFor([](const auto&) { return false; }, 300ms).size(), 2u);
}

TEST_F(SqlMonitorChannel, DisablingTheHookEndsTheWriterThread) {
    TMonitorModule module(name.Prefix());
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcConnect});
    FakeDatabase database;
    int connects = 0;
    hook->OnConnect = [&](ITracedDatabase&) { ++connects; };
    hook->TraceConnect(database);
    EXPECT_TRUE(module.HasWriterThread());
    // Disabling stops the writer at once, and later traces neither run OnConnect nor start another
    // thread.
    hook->SetEnabled(false);
    EXPECT_FALSE(module.HasWriterThread());
    hook->TraceConnect(database);
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(module.HasWriterThread());
}

// A tool that attached and never reads holds the writer at its first chunk for a second: the texts
// traced meanwhile may not take more than the queue's bound.
TEST_F(SqlMonitorChannel, QueueStaysWithinItsBoundWhileAToolNeverReads) {
    constexpr std::size_t bound = 64 * 1024;
    TMonitorModule module(name.Prefix(), bound);
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    // A reader that wants every category but never reads stalls the writer, so most of the 2000
    // texts of 1000 bytes have to be dropped rather than queued.
    TMonitorReader silent(name.Prefix(), {mcPrepare, mcExecute, mcFetch, mcConnect, mcTransaction});
    const std::string text(1000, 'x');
    std::size_t most = 0;
    for (int i = 0; i < 2000; ++i) {
        hook->WriteTrace(text, mcFetch);
        most = std::max(most, module.QueuedBytes());
    }
    EXPECT_LE(most, bound);
    // Above half the bound shows the queue really filled; fewer than 100 entries, when 64 texts of
    // 1000 bytes already reach the bound, shows the rest were dropped.
    EXPECT_GT(most, bound / 2);
    EXPECT_LT(module.QueuedCount(), 100u);
}

// The buffers of written texts come back to the tracing side: a text handed to the writer is
// exchanged for an empty buffer with the room of one written before, so tracing needs no heap.
TEST_F(SqlMonitorChannel, BuffersOfWrittenTextsComeBackToTheTracingSide) {
    auto channel = TMonitorChannel::Open(name.Prefix());
    Listener listener(name.Prefix(), {mcFetch});
    std::atomic<bool> shutdown{false};
    std::atomic<bool> enabled{true};
    // The writer runs directly on the channel with its own shutdown and enabled flags, without a
    // module.
    TMonitorWriterThread writer(*channel, {shutdown, enabled});
    std::string first(500, 'a');
    // AddMessage takes the string's buffer, leaving the caller's string empty.
    ASSERT_TRUE(writer.AddMessage(first, mcFetch));
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(listener.WaitForText(500).size(), 500u);
    std::string next;
    // Polled because the exchange needs the first text written first: the caller must then get
    // back an empty string with at least the 500 bytes of room that text had.
    EXPECT_TRUE(Eventually([&] {
        next.assign(10, 'b');
        return writer.AddMessage(next, mcFetch) && next.empty() && next.capacity() >= 500;
    }));
}

// A tool that keeps up more slowly than the texts come gets the newest texts, and before them
// how many it missed: what it read and what it was told of add up to what was traced.
TEST_F(SqlMonitorChannel, ToolThatFallsBehindIsToldHowManyTextsItMissed) {
    // A 16 KiB queue cannot hold 3000 texts of about 1000 bytes, so texts are dropped while the
    // listener keeps up.
    TMonitorModule module(name.Prefix(), 16 * 1024);
    TFIBSQLMonitorHook* hook = module.GetMonitorHook();
    Listener listener(name.Prefix(), {mcFetch});
    constexpr int traced = 3000;
    for (int i = 0; i < traced; ++i)
        hook->WriteTrace("T" + std::to_string(i) + std::string(1000, 'x') + "|", mcFetch);
    // The x after the number singles out the last text: T2999x cannot match T299 or another text
    // whose number merely starts the same.
    const std::string last = "T" + std::to_string(traced - 1) + "x";
    const auto chunks =
        listener.WaitFor([&](const auto& c) { return Listener::Joined(c).find(last) != std::string::npos; });
    const std::string text = Listener::Joined(chunks);
    ASSERT_NE(text.find(last), std::string::npos);
    std::size_t read = 0;
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 1)) ++read;
    std::size_t told = 0;
    const std::string mark = "[Dropped] ";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        told += std::stoul(text.substr(at + mark.size()));
    EXPECT_GT(told, 0u);
    // Every traced text is either read or counted as dropped, none lost unreported.
    EXPECT_EQ(read + told, static_cast<std::size_t>(traced));
    bool noticeAsServiceText = false;
    // The flag ends as the category of the last chunk holding a notice, which must be a service
    // chunk so every tool receives it.
    for (const TMonitorChunk& chunk : chunks)
        if (chunk.Text.find(mark) != std::string::npos)
            noticeAsServiceText = chunk.Category == mcService;
    EXPECT_TRUE(noticeAsServiceText) << "every tool hears of the gap";
}

}  // namespace
