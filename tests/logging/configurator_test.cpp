/*
 * Drives TLogPropertyConfigurator through configuration files written into a scratch directory and
 * checks where log lines end up: loggers with levels, additivity and shared appenders, file and
 * rolling appenders with their layouts, filter chains, error handlers and renderers. Each problem
 * found while configuring is reported as an error line in the fixture's captured debug output,
 * which the tests compare as exact text. TLogProperties lookup is tested on its own: whole keys
 * match without case and the first line wins, prefixes match with case in file order. Class
 * registries, a 40000-logger file and reconfiguring while threads log cover factory lookup, speed
 * and the handover of open files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "logging/class_registry.h"
#include "logging/error_handlers.h"
#include "logging/file_appender.h"
#include "logging/filters.h"
#include "logging/log_properties.h"
#include "logging/pattern_layout.h"
#include "logging/property_configurator.h"
#include "logging/rolling_file_appender.h"
#include "logging/simple_layout.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/logging/logging_fixture.h"

namespace {

// Adds writing and applying a configuration and reading a log back; TempDir, ReadFile, DebugOutput
// and debugLines_ come from LoggingTest.
class ConfiguratorTest : public LoggingTest {
  protected:
    // Writes the lines (joined by CR LF, "@" standing for the scratch directory) and configures.
    void ConfigureFrom(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines)
            text += StringReplace(line, "@", TempDir().string(), rfReplaceAll) + "\r\n";
        const std::string path = (TempDir() / "test.cfg").string();
        std::ofstream(path, std::ios::binary) << text;
        TLogPropertyConfigurator::Configure(path);
    }
    std::string Log(const char* name) const { return ReadFile(TempDir() / name); }
};

// RestV2 and Quiet get their own appender rest; RestV2 stays additive so its lines also reach the
// root's main and errors, while Quiet's additive=false keeps its lines in rest alone.
// Api.Sub=inherited leaves it at the root's info.
TEST_F(ConfiguratorTest, LoggersLevelsAdditivityAndAppendersRouteAsConfigured) {
    ConfigureFrom({
        "# routing of the kiosk's loggers",
        "applog.appender.main=TLogFileAppender",
        "applog.appender.main.fileName=@/main.log",
        "applog.appender.main.layout=TLogPatternLayout",
        "applog.appender.main.layout.pattern=%p [%c] %m%n",
        "applog.appender.rest=TLogFileAppender",
        "applog.appender.rest.fileName=@/rest.log",
        "applog.appender.rest.layout=TLogSimpleLayout",
        "applog.appender.errors=TLogFileAppender",
        "applog.appender.errors.threshold=error",
        "applog.appender.errors.fileName=@/errors.log",
        "applog.appender.errors.layout=TLogPatternLayout",
        "applog.appender.errors.layout.pattern=%c:%m%n",
        "applog.appender.unused=TLogFileAppender",
        "applog.appender.unused.fileName=@/unused.log",
        "",
        "applog.rootLogger=info,main,errors",
        "applog.logger.RestV2=debug,rest",
        "applog.logger.Quiet=warn,rest",
        "applog.additive.Quiet=false",
        "applog.logger.Api.Sub=inherited",
    });
    TLogLogger::GetLogger("TMainForm")->Info("Start application");
    TLogLogger::GetLogger("TMainForm")->Debug("hidden");
    TLogLogger::GetLogger("RestV2")->Debug("POST /infomat");
    TLogLogger::GetLogger("RestV2")->Error("Server error");
    TLogLogger::GetLogger("Quiet")->Info("hidden");
    TLogLogger::GetLogger("Quiet")->Error("quiet failure");
    TLogLogger::GetLogger("Api.Sub")->Info("inherits info");
    TLogLogger::GetLogger("Api.Sub")->Debug("hidden");
    LogHierarchy().Shutdown();

    // RestV2's debug line reaches main although the root is at info: once a logger's own level
    // accepts a line, the appenders up the hierarchy take it.
    EXPECT_EQ(Log("main.log"),
              "info [TMainForm] Start application\r\n"
              "debug [RestV2] POST /infomat\r\n"
              "error [RestV2] Server error\r\n"
              "info [Api.Sub] inherits info\r\n");
    // The simple layout gives "level - message" without the logger name; Quiet's info line is
    // below its warn level.
    EXPECT_EQ(Log("rest.log"), "debug - POST /infomat\r\nerror - Server error\r\nerror - quiet failure\r\n");
    // The errors threshold keeps out everything below error, and Quiet's error never reaches the
    // root's appenders.
    EXPECT_EQ(Log("errors.log"), "RestV2:Server error\r\n");
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "unused.log"))
        << "an appender no logger names is not made";
    EXPECT_EQ(DebugOutput(), "");
}

// The earlier line must survive although fileName comes before append=true in the file, so append
// is honoured whatever its place among the options.
TEST_F(ConfiguratorTest, FileNameBeforeAppendDoesNotTruncateAnExistingLog) {
    std::ofstream(TempDir() / "app.log", std::ios::binary) << "yesterday\r\n";
    ConfigureFrom({
        "applog.appender.logfile=TLogRollingFileAppender",
        "applog.appender.logfile.fileName=@/app.log",
        "applog.appender.logfile.append=true",
        "applog.appender.logfile.lockingModel=InterProcessLock",
        "applog.appender.logfile.layout=TLogSimpleLayout",
        "applog.rootLogger=info,logfile",
    });
    TLogLogger::GetLogger("TMainForm")->Info("today");
    // No Shutdown is needed before reading here: the line is already in the file.
    EXPECT_EQ(Log("app.log"), "yesterday\r\ninfo - today\r\n");
}

TEST_F(ConfiguratorTest, FiltersErrorHandlersAndLayoutOptionsReachTheirObjects) {
    // Filter keys take any suffix after filter. "the secret" is kept out by the string filter,
    // "open" is accepted by the level range before the deny-all is reached, and the debug line
    // falls outside info..fatal and is denied by the last filter.
    ConfigureFrom({
        "applog.appender.a=TLogFileAppender",
        "applog.appender.a.fileName=@/a.log",
        "applog.appender.a.layout=TLogPatternLayout",
        "applog.appender.a.layout.pattern=%p:%m%n",
        "applog.appender.a.errorHandler=TLogFallbackErrorHandler",
        "applog.appender.a.filter1=TLogStringFilter",
        "applog.appender.a.filter1.match=secret",
        "applog.appender.a.filterAll=TLogLevelRangeFilter",
        "applog.appender.a.filterAll.minimum=info",
        "applog.appender.a.filterAll.maximum=fatal",
        "applog.appender.a.filterAll.acceptOnMatch=true",
        "applog.appender.a.filterLast=TLogDenyAllFilter",
        "applog.rootLogger=debug,a",
    });
    const auto appenders = LogHierarchy().Root()->Appenders();
    ASSERT_EQ(appenders.size(), 1u);
    // The error handler, named by its class, reaches the single appender.
    EXPECT_NE(std::dynamic_pointer_cast<TLogFallbackErrorHandler>(appenders.front()->GetErrorHandler()),
              nullptr);
    TLogLogger* log = TLogLogger::GetLogger("filtered");
    log->Info("the secret");
    log->Info("open");
    log->Debug("denied by the last filter");
    LogHierarchy().Shutdown();
    EXPECT_EQ(Log("a.log"), "info:open\r\n");
}

struct DiagnosticCase {
    const char* Name;
    std::vector<std::string> Lines;
    const char* Expected;  // "@" stands for the scratch directory
};

// Each case starts from a reset hierarchy and an empty diagnostic log, so the expected text is
// that case's alone.
TEST_F(ConfiguratorTest, BadLinesAndUnknownClassesGiveTheirDiagnosticsAndNoCrash) {
    // "applog.rootLogger =info,a" has a blank in its key and "applog.Logger.X" is missed by the
    // case-sensitive logger prefix, so neither does anything; " logfile" keeps its blank and names
    // no defined appender; an unknown filter or error handler is only reported, while an unknown
    // layout also refuses the appender.
    const DiagnosticCase cases[] = {
        {"malformed lines are ignored",
         {"no equals sign", "=value without name", "#applog.rootLogger=info", "applog.rootLogger =info,a",
          "applog.Logger.X=debug", "   ", "applog.appender.=", "applog.logger.=,,,"},
         ""},
        {"unknown appender class",
         {"applog.appender.x=TNoSuchAppender", "applog.rootLogger=info,x"},
         "error - Couldn't find class TNoSuchAppender\r\nerror - Couldn't create appender named \"x\"\r\n"},
        {"blank after the comma names another appender",
         {"applog.appender.logfile=TLogNullAppender", "applog.appender.logfile.layout=TLogSimpleLayout",
          "applog.rootLogger=info, logfile"},
         "error - Couldn't create appender named \" logfile\"\r\n"},
        {"unknown layout leaves the appender without one",
         {"applog.appender.n=TLogNullAppender", "applog.appender.n.layout=TXmlLayout",
          "applog.rootLogger=info,n"},
         "error - Couldn't find class TXmlLayout\r\nerror - Appender \"n\" requires a layout\r\n"},
        {"unknown filter and error handler",
         {"applog.appender.n=TLogNullAppender", "applog.appender.n.layout=TLogSimpleLayout",
          "applog.appender.n.errorHandler=TMailHandler", "applog.appender.n.filter1=TRegexFilter",
          "applog.rootLogger=info,n"},
         "error - Couldn't find class TMailHandler\r\nerror - Couldn't find class TRegexFilter\r\n"},
        {"unknown rendered class",
         {"applog.renderer.TTicket=TTicketRenderer"},
         "error - Couldn't find rendered class \"TTicket\"\r\n"},
        {"log file that cannot be created ends the configuration",
         {"applog.appender.f=TLogFileAppender", "applog.appender.f.layout=TLogSimpleLayout",
          "applog.appender.f.fileName=/proc/no/such.log", "applog.rootLogger=warn,f",
          "applog.logger.Late=fatal"},
         "error - Couldn't read configuration file \"@/test.cfg\" - Cannot create file "
         "\"/proc/no/such.log\". "
         "No such file or directory\r\nerror - Ignoring configuration file \"@/test.cfg\"\r\n"},
    };
    for (const auto& c : cases) {
        LogHierarchy().ResetConfiguration();
        debugLines_.clear();
        ConfigureFrom(c.Lines);
        EXPECT_EQ(DebugOutput(), StringReplace(c.Expected, "@", TempDir().string(), rfReplaceAll)) << c.Name;
    }
    // After the loop the hierarchy holds the last case: the root got warn before the file failed,
    // and Late, listed after it, was never made.
    EXPECT_EQ(LogHierarchy().Root()->Level(), TLogLevel::Warn()) << "what came before the failure stays";
    EXPECT_EQ(LogHierarchy().FindLogger("Late"), nullptr);
}

// A missing file gives the same two-line report as an unwritable log, with Cannot open in place of
// Cannot create.
TEST_F(ConfiguratorTest, MissingFileIsReportedAndIgnored) {
    TLogPropertyConfigurator::Configure((TempDir() / "absent.cfg").string());
    const std::string path = (TempDir() / "absent.cfg").string();
    EXPECT_EQ(DebugOutput(), "error - Couldn't read configuration file \"" + path +
                                 "\" - Cannot open file \"" + path +
                                 "\". No such file or directory\r\nerror - Ignoring configuration file \"" +
                                 path + "\"\r\n");
}

// None of these bad values is reported, as the empty debug output at the end shows; each option
// keeps its default.
TEST_F(ConfiguratorTest, BadOptionValuesFallBackToTheirDefaultsAndConfigurationCarriesOn) {
    ConfigureFrom({
        "applog.appender.r=TLogRollingFileAppender",
        "applog.appender.r.maxFileSize=10kb",
        "applog.appender.r.maxBackupIndex=three",
        "applog.appender.r.lockingModel=MinimalLock",
        "applog.appender.r.append=perhaps",
        "applog.appender.r.threshold=loud",
        "applog.appender.r.fileName=@/r.log",
        "applog.appender.r.layout=TLogPatternLayout",
        "applog.appender.r.layout.pattern=%p %m%n",
        "applog.appender.r.layout.dateFormat=",
        "applog.appender.r.filter1=TLogLevelMatchFilter",
        "applog.appender.r.filter1.match=LOUD",
        "applog.appender.r.filter1.acceptOnMatch=maybe",
        "applog.appender.r.filter2=TLogDenyAllFilter",
        "applog.rootLogger=debug,r",
    });
    const auto appenders = LogHierarchy().Root()->Appenders();
    ASSERT_EQ(appenders.size(), 1u);
    auto rolling = std::dynamic_pointer_cast<TLogRollingFileAppender>(appenders.front());
    ASSERT_NE(rolling, nullptr);
    // "10kb" is not read as a size, so the default 10485760 stays; likewise maxBackupIndex 1,
    // ExclusiveLock, append false and threshold All.
    EXPECT_EQ(rolling->MaxFileSize(), 10485760);
    EXPECT_EQ(rolling->MaxBackupIndex(), 1);
    EXPECT_EQ(rolling->LockingModel(), "ExclusiveLock");
    EXPECT_FALSE(rolling->Append());
    EXPECT_EQ(rolling->Threshold(), TLogLevel::All());
    auto layout = std::dynamic_pointer_cast<TLogPatternLayout>(rolling->GetLayout());
    ASSERT_NE(layout, nullptr);
    // An empty dateFormat falls back to the short date format of the format settings.
    EXPECT_EQ(layout->DateFormat(), FormatSettings().ShortDateFormat);

    TLogLogger* log = TLogLogger::GetLogger("options");
    // The match filter's unknown level LOUD counts as debug and the unreadable acceptOnMatch keeps
    // its accepting default, so the debug line is written and the info line goes on to the
    // deny-all.
    log->Debug("unknown match level is debug, accepted");
    log->Info("denied by the second filter");
    LogHierarchy().Shutdown();
    EXPECT_EQ(Log("r.log"), "debug unknown match level is debug, accepted\r\n");
    EXPECT_EQ(DebugOutput(), "");
}

TEST_F(ConfiguratorTest, LevelTokensThresholdAndKeyCase) {
    struct Case {
        std::vector<std::string> Lines;
        const TLogLevel* Root;
        const TLogLevel* Threshold;
    };
    // The root is set to debug before each case so an ignored level shows as debug. Keys match
    // without case and the first whole-name match wins, so WARN beats the later fatal; inherited,
    // nonsense and an empty token leave the root alone. A bad hierarchy threshold like loud gives
    // Debug, while a bad appender threshold gave All.
    const Case cases[] = {
        {{"applog.rootLogger=inherited,a"}, TLogLevel::Debug(), TLogLevel::All()},
        {{"APPLOG.ROOTLOGGER=WARN", "applog.rootLogger=fatal"}, TLogLevel::Warn(), TLogLevel::All()},
        {{"applog.rootLogger=nonsense", "applog.threshold=Error"}, TLogLevel::Debug(), TLogLevel::Error()},
        {{"applog.threshold=loud"}, TLogLevel::Debug(), TLogLevel::Debug()},
        {{"applog.rootLogger=,a"}, TLogLevel::Debug(), TLogLevel::All()},
    };
    for (const auto& c : cases) {
        LogHierarchy().ResetConfiguration();
        LogHierarchy().Root()->SetLevel(TLogLevel::Debug());
        ConfigureFrom(c.Lines);
        EXPECT_EQ(LogHierarchy().Root()->Level(), c.Root) << c.Lines.front();
        EXPECT_EQ(LogHierarchy().Threshold(), c.Threshold) << c.Lines.front();
    }
    // Applied without a reset: inherited leaves Sub with no level of its own, and the unreadable
    // additivity leaves Other additive.
    ConfigureFrom(
        {"applog.logger.Sub=inherited", "applog.logger.Other=INFO", "applog.additive.Other=perhaps"});
    EXPECT_EQ(TLogLogger::GetLogger("Sub")->Level(), nullptr);
    EXPECT_EQ(TLogLogger::GetLogger("Other")->Level(), TLogLevel::Info());
    EXPECT_TRUE(TLogLogger::GetLogger("Other")->Additive());
}

TEST_F(ConfiguratorTest, ThresholdWarnDropsInfoWhateverTheLoggersSay) {
    ConfigureFrom({"applog.threshold=warn", "applog.appender.s=TLogFileAppender",
                   "applog.appender.s.fileName=@/s.log", "applog.appender.s.layout=TLogSimpleLayout",
                   "applog.rootLogger=debug,s", "applog.logger.RestV2=debug"});
    // The hierarchy threshold is checked on top of logger levels, so RestV2 at debug still loses
    // its info line.
    TLogLogger::GetLogger("RestV2")->Info("dropped");
    TLogLogger::GetLogger("RestV2")->Warn("kept");
    LogHierarchy().Shutdown();
    EXPECT_EQ(Log("s.log"), "warn - kept\r\n");
}

TEST_F(ConfiguratorTest, ConfigDebugTracesEveryStep) {
    ConfigureFrom({
        "applog.configDebug=true",
        "applog.appender.a=TLogNullAppender",
        "applog.appender.a.filter1=TLogStringFilter",
        "applog.appender.a.layout=TLogSimpleLayout",
        "applog.appender.a.errorHandler=TLogOnlyOnceErrorHandler",
        "applog.rootLogger=warn,a",
        "applog.logger.X=info,a",
        "applog.additive.X=no",
    });
    // Appender options are traced in a fixed order, error handler, layout, filter, not in the
    // order of the file; the second logger finds a already parsed and reuses it.
    EXPECT_EQ(DebugOutput(),
              "debug - Parsing for logger \"root\" with value=\"warn,a\"\r\n"
              "debug - Level token is \"warn\"\r\n"
              "debug - Logger \"root\" set to level \"warn\"\r\n"
              "debug - Parsing appender named \"a\"\r\n"
              "debug - Parsing error handler options for \"a\"\r\n"
              "debug - End of parsing for \"a\" error handler\r\n"
              "debug - Parsing layout options for \"a\"\r\n"
              "debug - End of parsing for \"a\" layout\r\n"
              "debug - Parsing filter options for \"a\"\r\n"
              "debug - End of parsing for \"a\" filter\r\n"
              "debug - Parsed \"a\" options\r\n"
              "debug - Parsing for logger \"X\" with value=\"info,a\"\r\n"
              "debug - Level token is \"info\"\r\n"
              "debug - Logger \"X\" set to level \"info\"\r\n"
              "debug - Parsing appender named \"a\"\r\n"
              "debug - Appender \"a\" was already parsed\r\n"
              "debug - Handling applog.additive.X=\"no\"\r\n"
              "debug - Setting additivity for \"X\" to \"no\"\r\n"
              "debug - Finished configuring with TLogPropertyConfigurator\r\n");
    EXPECT_FALSE(TLogLogger::GetLogger("X")->Additive());
    // Equal lists mean X and the root hold the same appender object, not two made from one
    // definition.
    EXPECT_EQ(TLogLogger::GetLogger("X")->Appenders(), LogHierarchy().Root()->Appenders())
        << "one appender shared";
}

TEST(LogProperties, WholeNamesMatchFirstWithoutCaseAndPrefixesInFileOrderWithCase) {
    const TLogProperties props = TLogProperties::FromText(
        "applog.appender.logfile.b=1\r\n"
        "APPLOG.appender.log.x=2\r\n"
        "applog.appender.log=3\r\n"
        "applog.appender.log.a=4\n"
        "applog.Appender.Log=5\r\n"
        "applog.appender.lo=6\r\n"
        "applog.appender.logfile.a=7");
    // APPLOG.APPENDER.LOG matches the lines with 3 and 5 without case and the earlier one wins. No
    // line is exactly applog.appender, so Find gives nullopt although many start with it.
    EXPECT_EQ(props.Find("APPLOG.APPENDER.LOG"), "3");
    EXPECT_EQ(props.Find("applog.appender.log.X"), "2");
    EXPECT_EQ(props.Find("applog.appender"), std::nullopt);

    std::vector<std::string> values;
    // Prefix matching is plain text with case: the logfile lines match log, while the APPLOG and
    // Appender lines and the shorter lo do not; the bare LF ending and the unterminated last line
    // still form lines.
    for (const auto* line : props.LinesStartingWith("applog.appender.log")) values.push_back(line->second);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "3", "4", "7"}));
    EXPECT_TRUE(props.LinesStartingWith("applog.appender.logs").empty());
    // An empty prefix matches every line.
    EXPECT_EQ(props.LinesStartingWith("").size(), props.Lines().size());
}

// Names and prefixes are looked up in an index made once per file, so tens of thousands of logger
// lines configure at once, with the same first-wins and file-order results as a rescan per line.
TEST_F(ConfiguratorTest, ManyLoggerLinesConfigureAtOnceWithTheUsualResults) {
    constexpr int Loggers = 40000;
    const char* const levels[] = {"debug", "info", "warn", "error"};
    std::vector<std::string> lines{
        "applog.appender.main=TLogNullAppender", "applog.appender.main.layout=TLogSimpleLayout",
        "applog.appender.quiet=TLogNullAppender", "applog.appender.quiet.layout=TLogSimpleLayout"};
    for (int i = 0; i < Loggers; ++i) {
        const std::string name = "Unit" + IntToStr(i);
        lines.push_back("applog.logger." + name + "=" + levels[i % 4] + ",main");
        // Example: Unit0 and Unit15 get false then true, and false stands; Unit5 has only true;
        // Unit3 only false; so additivity is off exactly when i is divisible by 3.
        if (i % 3 == 0)
            lines.push_back("APPLOG.ADDITIVE." + name + "=false");  // the first of its name wins
        if (i % 5 == 0)
            lines.push_back("applog.additive." + name + "=true");
    }
    lines.push_back("applog.logger.Unit7=fatal,quiet");  // a later line for a logger reconfigures it

    const auto start = std::chrono::steady_clock::now();
    ConfigureFrom(lines);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << "configuring hangs";

    const TLogLevel* const levelOf[] = {TLogLevel::Debug(), TLogLevel::Info(), TLogLevel::Warn(),
                                        TLogLevel::Error()};
    // Every other logger names main too, so all of them must hold this same appender list.
    const std::vector<ILogAppenderPtr> main = TLogLogger::GetLogger("Unit0")->Appenders();
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main.front()->GetName(), "main");
    for (int i = 0; i < Loggers; ++i) {
        TLogLogger* logger = LogHierarchy().FindLogger("Unit" + IntToStr(i));
        ASSERT_NE(logger, nullptr) << i;
        // Unit7 is checked after the loop, as its later line gave it fatal and quiet.
        if (i == 7)
            continue;
        ASSERT_EQ(logger->Level(), levelOf[i % 4]) << i;
        ASSERT_EQ(logger->Additive(), i % 3 != 0) << i;
        ASSERT_EQ(logger->Appenders(), main) << i;
    }
    TLogLogger* seventh = TLogLogger::GetLogger("Unit7");
    EXPECT_EQ(seventh->Level(), TLogLevel::Fatal());
    ASSERT_EQ(seventh->Appenders().size(), 1u);
    EXPECT_EQ(seventh->Appenders().front()->GetName(), "quiet");
    EXPECT_EQ(DebugOutput(), "");
}

// A configuration applied again while threads log swaps every appender: each new one opens the
// file its predecessor held with the exclusive lock, so the old one must be let go first, and no
// line may be lost, torn or doubled meanwhile. The threads log through loggers of their own that
// have no appenders, down to a parent and the root that have.
TEST_F(ConfiguratorTest, ReconfiguringWhileThreadsLogHandsEachFileOverAndKeepsEveryLine) {
    // The configuring loop runs at least Reconfigurations times and keeps going while any worker
    // is still logging, so reconfiguring overlaps all of the logging.
    constexpr int Threads = 4, Lines = 2000, Reconfigurations = 30;
    const std::vector<std::string> config{"applog.appender.main=TLogFileAppender",
                                          "applog.appender.main.append=true",
                                          "applog.appender.main.fileName=@/main.log",
                                          "applog.appender.main.layout=TLogPatternLayout",
                                          "applog.appender.main.layout.pattern=%c %m%n",
                                          "applog.appender.side=TLogRollingFileAppender",
                                          "applog.appender.side.append=true",
                                          "applog.appender.side.fileName=@/side.log",
                                          "applog.appender.side.layout=TLogPatternLayout",
                                          "applog.appender.side.layout.pattern=%c %m%n",
                                          "applog.rootLogger=info,main",
                                          "applog.logger.Worker=info,side"};
    ConfigureFrom(config);
    std::atomic<int> running{Threads};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t, &running] {
            // Worker.Tt has no appenders of its own; its lines reach side through Worker and main
            // through the root, so both files must hold every line.
            TLogLogger* log = TLogLogger::GetLogger("Worker.T" + IntToStr(t));
            for (int i = 0; i < Lines; ++i) log->Info("%d", {i});
            --running;
        });
    }
    for (int i = 0; i < Reconfigurations || running > 0; ++i) ConfigureFrom(config);
    for (auto& worker : workers) worker.join();
    LogHierarchy().Shutdown();

    for (const char* file : {"main.log", "side.log"}) {
        std::vector<int> next(Threads, 0);
        std::istringstream text(Log(file));
        for (std::string line; std::getline(text, line);) {
            int t = -1, i = -1;
            // %c %m%n gives text like "Worker.T1 42" and CR LF, and getline leaves the CR; a torn
            // or merged line fails to parse or lands on the wrong count.
            ASSERT_EQ(std::sscanf(line.c_str(), "Worker.T%d %d\r", &t, &i), 2) << file << ": " << line;
            ASSERT_TRUE(t >= 0 && t < Threads) << file << ": " << line;
            // Each thread's numbers must run 0, 1, 2 and on without gap or repeat, which catches
            // lost, doubled and reordered lines.
            ASSERT_EQ(i, next[t]++) << file << ": a line of thread " << t << " lost or out of order";
        }
        // Every thread's count must end at Lines in both files.
        EXPECT_EQ(next, std::vector<int>(Threads, Lines)) << file;
    }
    EXPECT_EQ(DebugOutput(), "");
}

TEST_F(ConfiguratorTest, RegistriesCheckTheInterfaceAndMatchNamesWithoutCase) {
    try {
        // Registration checks the interface at once: a layout put in the appender registry throws.
        LogAppenders().Register<TLogSimpleLayout>("TLogSimpleLayout");
        FAIL() << "registered a layout as an appender";
    } catch (const ELogException& e) {
        EXPECT_STREQ(e.what(), "TLogSimpleLayout doesn't implement ILogAppender");
    }
    // Create matches names without case and gives nullptr for an empty name.
    EXPECT_NE(std::dynamic_pointer_cast<TLogSimpleLayout>(LogLayouts().Create("tlogsimplelayout")), nullptr);
    EXPECT_EQ(LogLayouts().Create(""), nullptr);
    EXPECT_EQ(DebugOutput(), "");

    LogFilters().Register<TLogDenyAllFilter>("TLogStringFilter");  // same name: replaced
    EXPECT_NE(std::dynamic_pointer_cast<TLogDenyAllFilter>(LogFilters().Create("TLogStringFilter")), nullptr);
    // The usual class goes back under its name for the tests that follow; the list still has four
    // names, as the name was replaced, not added.
    LogFilters().Register<TLogStringFilter>("TLogStringFilter");
    EXPECT_EQ(LogFilters().ClassNames(),
              (std::vector<std::string>{"TLogDenyAllFilter", "TLogLevelMatchFilter", "TLogLevelRangeFilter",
                                        "TLogStringFilter"}));
}

// Rendered-class descriptor named TTicket, the name a renderer line looks up.
const TLogClass TicketClass{"TTicket", nullptr};

class Ticket : public TLogObject {
  public:
    // Each Ticket reports TicketClass, the class the renderer line in the test names.
    const TLogClass& LogClass() const override { return TicketClass; }
};

class TicketRenderer : public ILogRenderer {
  public:
    // Fixed text, so the log line shows whether the renderer was used.
    std::string Render(const TLogObject&) override { return "a ticket"; }
};

TEST_F(ConfiguratorTest, RendererLinesRegisterRenderersForKnownClasses) {
    // The class and the renderer are registered before configuring; without the class, the
    // renderer line fails as in the unknown rendered class diagnostic case.
    RegisterLogRenderedClass(TicketClass);
    LogRenderers().Register<TicketRenderer>("TTicketRenderer");
    // Both lines share one key and both are applied in file order: the unknown renderer is
    // reported, then the second line sets TTicketRenderer.
    ConfigureFrom({"applog.renderer.TTicket=TUnknownRenderer", "applog.renderer.TTicket=TTicketRenderer",
                   "applog.appender.s=TLogFileAppender", "applog.appender.s.fileName=@/s.log",
                   "applog.appender.s.layout=TLogSimpleLayout", "applog.rootLogger=info,s"});
    TLogLogger::GetLogger("objects")->Info(Ticket());
    LogHierarchy().Shutdown();
    EXPECT_EQ(Log("s.log"), "info - a ticket\r\n");
    EXPECT_EQ(DebugOutput(),
              "error - Couldn't find class TUnknownRenderer\r\nerror - Couldn't create renderer "
              "\"TUnknownRenderer\"\r\n");
}

}  // namespace
