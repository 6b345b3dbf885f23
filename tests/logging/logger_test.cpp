/*
 * Tests the logger hierarchy, covering:
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "logging/class_registry.h"
#include "logging/log_event.h"
#include "logging/log_ndc.h"
#include "logging/null_appender.h"
#include "logging/pattern_layout.h"
#include "tests/logging/logging_fixture.h"

namespace {

class LoggerTest : public LoggingTest {
  protected:
    // Sets the root's level and attaches a fresh memory appender to it, returning the appender so
    // the test can read what reached the root.
    std::shared_ptr<TLogStreamAppender> RootAt(const TLogLevel* level) {
        auto appender = MemoryAppender("mem");
        LogHierarchy().Root()->SetLevel(level);
        LogHierarchy().Root()->AddAppender(appender);
        return appender;
    }
};

TEST_F(LoggerTest, BuiltInLevelsAreSortedAndLookedUpWithLetterCase) {
    const std::vector<std::string> expected{"off", "fatal", "error", "warn", "info", "debug", "all"};
    std::vector<std::string> names;  // the built-in ones, whatever other tests added in between
    for (const TLogLevel* level : TLogLevel::Levels()) {
        if (std::find(expected.begin(), expected.end(), level->Name()) != expected.end())
            names.push_back(level->Name());
    }
    EXPECT_EQ(names, expected);
    // All and Off sit at the two ends of the int32 range, so every other level falls between them.
    EXPECT_EQ(TLogLevel::All()->Value(), INT32_MIN);
    EXPECT_EQ(TLogLevel::Off()->Value(), INT32_MAX);
    EXPECT_EQ(TLogLevel::GetLevel("warn")->Value(), 30000);
    // Lookup matches letter case: "INFO" finds nothing and yields the default, Debug when no
    // default is given, otherwise the level passed.
    EXPECT_EQ(TLogLevel::GetLevel("INFO"), TLogLevel::Debug());
    EXPECT_EQ(TLogLevel::GetLevel("INFO", TLogLevel::Fatal()), TLogLevel::Fatal());
}

TEST_F(LoggerTest, NewLevelIsInsertedByValueAndReplacesOneOfTheSameValue) {
    // 25000 lies between warn at 30000 and info, so notice is inserted between those two in
    // Levels().
    const TLogLevel* notice = TLogLevel::Create("notice", 25000);
    auto levels = TLogLevel::Levels();
    auto pos = std::find(levels.begin(), levels.end(), notice);
    ASSERT_NE(pos, levels.end());
    EXPECT_EQ((*(pos - 1))->Name(), "warn");
    EXPECT_EQ((*(pos + 1))->Name(), "info");

    // A level created with a value already taken replaces the old one. The old name no longer
    // resolves, but the old pointer can still be read.
    const TLogLevel* replaced = TLogLevel::Create("notice2", 25000);
    EXPECT_EQ(TLogLevel::GetLevel("notice2", nullptr), replaced);
    EXPECT_EQ(TLogLevel::GetLevel("notice", nullptr), nullptr);
    EXPECT_EQ(notice->Name(), "notice");  // still readable by whoever held it
}

TEST_F(LoggerTest, DefaultRootLevelPassesInfoAndAboveAndDropsDebug) {
    auto appender = RootAt(TLogLevel::Info());
    TLogLogger* log = TLogLogger::GetLogger("TMainForm");

    log->Debug("d");
    log->Info("i");
    log->Warn("w");
    log->Error("e");
    log->Fatal("f");

    // Debug is below the root's Info and is dropped; every other level reaches the appender in
    // call order.
    EXPECT_EQ(TextOf(appender), "info - i\r\nwarn - w\r\nerror - e\r\nfatal - f\r\n");
    // THTTPSendEx has no level of its own, so it inherits the root's Info and reports debug as
    // disabled.
    EXPECT_FALSE(TLogLogger::GetLogger("THTTPSendEx")->IsDebugEnabled());
    EXPECT_TRUE(log->IsEnabledFor(TLogLevel::Info()));
}

TEST_F(LoggerTest, DottedNamesCreateTheirAncestorsAndIgnoreLetterCase) {
    // Requesting a.b.c creates a.b and a as well, which FindLogger then finds, and chains them up
    // to the root.
    TLogLogger* abc = TLogLogger::GetLogger("a.b.c");
    TLogLogger* ab = LogHierarchy().FindLogger("a.b");
    TLogLogger* a = LogHierarchy().FindLogger("a");
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(abc->Parent(), ab);
    EXPECT_EQ(ab->Parent(), a);
    EXPECT_EQ(a->Parent(), LogHierarchy().Root());
    // Names ignore letter case, so A.B.C yields the very same logger object.
    EXPECT_EQ(TLogLogger::GetLogger("A.B.C"), abc);
    EXPECT_EQ(TLogLogger::GetLogger("RestV2")->Parent(), LogHierarchy().Root());
}

TEST_F(LoggerTest, EffectiveLevelIsInheritedFromTheNearestAncestorWithALevel) {
    // The root passes only Error and above, while x opens Debug for itself and every descendant
    // without a level.
    auto appender = RootAt(TLogLevel::Error());
    TLogLogger::GetLogger("x")->SetLevel(TLogLevel::Debug());
    TLogLogger* xyz = TLogLogger::GetLogger("x.y.z");

    xyz->Debug("through x");
    // other has no level and inherits Error from the root, so its warning is dropped.
    TLogLogger::GetLogger("other")->Warn("dropped by root");

    EXPECT_EQ(xyz->GetEffectiveLevel(), TLogLevel::Debug());
    EXPECT_EQ(TextOf(appender), "debug - through x\r\n");
}

TEST_F(LoggerTest, AdditivityCarriesEventsUpOnceAndStopsWhereItIsOff) {
    auto root = RootAt(TLogLevel::Debug());
    auto own = MemoryAppender("own");
    TLogLogger* rest = TLogLogger::GetLogger("RestV2");
    rest->AddAppender(own);
    rest->AddAppender(own);  // no duplicates

    // With additivity on, the event goes to own and then up to the root, once each despite own
    // being added twice.
    rest->Info("both");
    rest->SetAdditive(false);
    rest->Info("own only");

    EXPECT_EQ(TextOf(own), "info - both\r\ninfo - own only\r\n");
    EXPECT_EQ(TextOf(root), "info - both\r\n");
}

TEST_F(LoggerTest, NonAdditiveLoggerWithoutAppendersReportsEvenWhenRootHasSome) {
    auto root = RootAt(TLogLevel::Debug());
    TLogLogger* lonely = TLogLogger::GetLogger("lonely");
    lonely->SetAdditive(false);

    // lonely is non-additive and has no appenders, so the event reaches none; the internal logger
    // reports that and the root's appender gets nothing.
    lonely->Error("lost");

    EXPECT_EQ(TextOf(root), "");
    EXPECT_EQ(DebugOutput(),
              "error - No appenders could be found for logger \"lonely\"\r\n"
              "error - Please initialise the AppLog system properly\r\n");
}

TEST_F(LoggerTest, FormatCallsFormatTheirArgumentsAndReportBadFormatsTwice) {
    auto appender = RootAt(TLogLevel::Debug());
    TLogLogger* log = TLogLogger::GetLogger("fmt");

    // Arguments are passed as a brace list and substituted printf-style into the message.
    log->Info("%s took %d ms", {"POST", 42});
    EXPECT_EQ(TextOf(appender), "info - POST took 42 ms\r\n");

    auto bad = MemoryAppender("bad");
    TLogLogger* other = TLogLogger::GetLogger("fmt2");
    other->SetAdditive(false);
    other->AddAppender(bad);
    // %d cannot take a string argument: the logger writes an error-level report and then the
    // warning itself, both beginning with the invalid-format text.
    other->Warn("%d items", {"many"});
    const std::string text = TextOf(bad);
    const std::string prefix = "Invalid format string: %d items\r\n";
    ASSERT_EQ(text.rfind("error - " + prefix, 0), 0u) << text;
    const std::size_t second = text.find("warn - " + prefix);
    ASSERT_NE(second, std::string::npos) << text;
    // Cutting the "warn - " prefix (7 characters) and the "error - " prefix (8 characters) must
    // leave the same diagnostic text at both levels.
    EXPECT_EQ(text.substr(second + 7), text.substr(8, second - 8)) << "same text at error and at warn";
}

TEST_F(LoggerTest, ErrorArgumentGivesClassAndMessageToTheEvent) {
    auto appender = RootAt(TLogLevel::Debug());
    // %e in the pattern prints the message of the error passed with the event.
    auto layout = std::make_shared<TLogPatternLayout>("%p %m: %e%n");
    appender->SetLayout(layout);
    std::runtime_error failure("disk on fire");

    TLogLogger::GetLogger("err")->Error("Request failed", &failure);

    EXPECT_EQ(TextOf(appender), "error Request failed: disk on fire\r\n");
    // With no logger the event's LoggerName is empty; ErrorClass holds the exception's type name.
    TLogEvent event(TLogLevel::Error(), nullptr, "m", &failure);
    EXPECT_EQ(event.ErrorClass, "std::runtime_error");
    EXPECT_EQ(event.LoggerName(), "");
}

TEST_F(LoggerTest, ThresholdOffSilencesEveryLoggerTheInternalOneIncluded) {
    auto appender = RootAt(TLogLevel::Debug());
    // Off as the hierarchy threshold blocks every logger, including the internal one and its
    // missing-appender report.
    LogHierarchy().SetThreshold(TLogLevel::Off());
    TLogLogger::GetLogger("quiet")->Fatal("nothing");
    LogLog().Error(std::string_view("nothing either"));
    TLogLogger* lonely = TLogLogger::GetLogger("quiet.lonely");
    lonely->SetAdditive(false);
    lonely->Fatal("no report");

    EXPECT_EQ(TextOf(appender), "");
    EXPECT_EQ(DebugOutput(), "");
}

TEST_F(LoggerTest, InternalLoggerDropsDebugUnlessInternalDebuggingIsOn) {
    // Internal debug lines are dropped until SetInternalDebugging(true); the warning gets through
    // either way.
    LogLog().Debug(std::string_view("hidden"));
    LogLog().Warn(std::string_view("shown"));
    LogLog().SetInternalDebugging(true);
    LogLog().Debug(std::string_view("now shown"));

    EXPECT_EQ(DebugOutput(), "warn - shown\r\ndebug - now shown\r\n");
}

TEST_F(LoggerTest, RootRefusesToLoseItsLevel) {
    // A null level for the root is refused with an internal error, and the root keeps Debug.
    LogHierarchy().Root()->SetLevel(nullptr);
    EXPECT_EQ(LogHierarchy().Root()->Level(), TLogLevel::Debug());
    EXPECT_EQ(DebugOutput(), "error - The root can't have a nil level\r\n");
}

TEST_F(LoggerTest, ResetClosesAppendersAndClearsLevelsButKeepsLoggers) {
    auto appender = RootAt(TLogLevel::Fatal());
    TLogLogger* log = TLogLogger::GetLogger("kept");
    log->SetLevel(TLogLevel::Error());
    log->SetAdditive(false);
    LogHierarchy().SetThreshold(TLogLevel::Warn());

    // Reset closes and removes appenders, puts the root back to Debug and the threshold to All,
    // clears levels and restores additivity. It keeps the logger objects, so pointers held to them
    // stay valid.
    LogHierarchy().ResetConfiguration();

    EXPECT_TRUE(appender->Closed());
    EXPECT_TRUE(LogHierarchy().Root()->Appenders().empty());
    EXPECT_EQ(LogHierarchy().Root()->Level(), TLogLevel::Debug());
    EXPECT_EQ(LogHierarchy().Threshold(), TLogLevel::All());
    EXPECT_EQ(TLogLogger::GetLogger("kept"), log);
    EXPECT_EQ(log->Level(), nullptr);
    EXPECT_TRUE(log->Additive());
}

// A two-class chain: TPaidTicket's parent is TTicket, and renderers are searched along this chain.
const TLogClass BaseClass{"TTicket", nullptr};
const TLogClass DerivedClass{"TPaidTicket", &BaseClass};

// The class a Ticket reports is chosen at construction, so one type can stand for either class.
class Ticket : public TLogObject {
  public:
    explicit Ticket(const TLogClass& cls) : cls_(cls) {}
    const TLogClass& LogClass() const override { return cls_; }

  private:
    // Held by reference; both classes are namespace-scope constants that outlive every Ticket.
    const TLogClass& cls_;
};

class TicketRenderer : public ILogRenderer {
  public:
    std::string Render(const TLogObject& object) override { return "ticket of " + object.LogClass().Name; }
};

TEST_F(LoggerTest, ObjectsAreRenderedByTheRendererOfTheirNearestRegisteredClass) {
    auto appender = RootAt(TLogLevel::Debug());
    TLogLogger* log = TLogLogger::GetLogger("objects");
    Ticket ticket(DerivedClass);

    // With no renderer anywhere along its class chain, logging the object raises ELogAbort after
    // an internal error naming the class.
    EXPECT_THROW(log->Info(ticket), ELogAbort);
    EXPECT_EQ(DebugOutput(), "error - No renderer found for class TPaidTicket\r\n");

    // The renderer is registered on the base class only, yet it serves the derived TPaidTicket as
    // well.
    LogHierarchy().AddRenderer(&BaseClass, std::make_shared<TicketRenderer>());
    log->Info(ticket);
    EXPECT_EQ(TextOf(appender), "info - ticket of TPaidTicket\r\n");
}

TEST_F(LoggerTest, NestedContextIsKeptPerThread) {
    TLogNDC::Push("order 7");
    TLogNDC::Push("line 2");
    // Pushed entries are joined with '|' in the order they were pushed.
    EXPECT_EQ(TLogNDC::Get(), "order 7|line 2");
    std::string other = "unset";
    // A new thread starts with an empty context, unaffected by this thread's pushes.
    std::thread([&] { other = TLogNDC::Get(); }).join();
    EXPECT_EQ(other, "");
    EXPECT_EQ(TLogNDC::Pop(), "line 2");
    EXPECT_EQ(TLogNDC::Depth(), 1);
    TLogNDC::Clear();
    EXPECT_EQ(TLogNDC::Get(), "");
}

// An appender that, while it writes, drops every appender of its logger, itself included.
class TDroppingAppender : public TLogNullAppender {
  public:
    TDroppingAppender(TLogLogger* logger, bool& aliveAfterDrop)
        : TLogNullAppender("dropping", nullptr), logger_(logger), aliveAfterDrop_(aliveAfterDrop) {}

  protected:
    // Takes a weak pointer to the first appender, itself, before removing all appenders. It then
    // records whether it still lives, which holds only while the dispatch keeps its own reference.
    void DoAppendText(std::string_view) override {
        std::weak_ptr<ILogAppender> self = logger_->Appenders().front();
        logger_->RemoveAllAppenders();
        aliveAfterDrop_ = !self.expired();
    }

  private:
    TLogLogger* logger_;
    bool& aliveAfterDrop_;
};

// The dispatch walks the list it started with: an appender dropped meanwhile lives until the
// dispatch is done, and the appenders after it still get the event.
TEST_F(LoggerTest, AppendersDroppedDuringADispatchLiveUntilItEnds) {
    TLogLogger* log = TLogLogger::GetLogger("dropping");
    bool aliveAfterDrop = false;
    auto dropping = std::make_shared<TDroppingAppender>(log, aliveAfterDrop);
    // watch shows when the last owner lets go, which must happen only after the dispatch ends.
    std::weak_ptr<ILogAppender> watch = dropping;
    auto after = MemoryAppender("after");
    // Moved in, so the logger's list is the only owner besides a running dispatch.
    log->AddAppender(std::move(dropping));
    log->AddAppender(after);

    log->Info("once");

    EXPECT_TRUE(aliveAfterDrop);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(log->Appenders().empty());
    EXPECT_EQ(TextOf(after), "info - once\r\n");
}

TEST_F(LoggerTest, ConcurrentLoggingKeepsEveryLine) {
    auto appender = RootAt(TLogLevel::Debug());
    constexpr int Threads = 4, Lines = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t] {
            TLogLogger* log = TLogLogger::GetLogger("worker" + std::to_string(t));
            // Each thread logs to its own logger, but all share the root's appender: 4 threads of
            // 500 lines must give 2000 line ends, none lost or merged.
            for (int i = 0; i < Lines; ++i) log->Info("line %d", {i});
        });
    }
    for (auto& w : workers) w.join();
    const std::string text = TextOf(appender);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), Threads * Lines);
}

}  // namespace
