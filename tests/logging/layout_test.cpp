/*
 * Tests the layouts that turn a log event into text: simple, pattern and HTML. Each test builds an
 * event through LayoutTest::FormatWith, from a level, the logger named by loggerName_ and a
 * message, and compares what the layout's Format returns with the expected text. Event times come
 * from the fixture's clock_, which the tests advance or set to move an event across a millisecond,
 * second, minute or day. Several tests change one thing between calls to the same layout, such as
 * level, logger, date format, time zone, thread or process, and check that each line shows the
 * change at once.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "logging/html_layout.h"
#include "logging/log_event.h"
#include "logging/log_ndc.h"
#include "logging/log_process_info.h"
#include "logging/pattern_layout.h"
#include "logging/pattern_modifier.h"
#include "logging/simple_layout.h"
#include "platform/os/sysinfo.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/logging/logging_fixture.h"

namespace {

class LayoutTest : public LoggingTest {
  protected:
    // A new event is built on each call, so its time stamp is the clock's time at that call and
    // its logger is looked up by the current loggerName_, which tests reassign between calls.
    std::string FormatWith(ILogLayout& layout, const TLogLevel* level, std::string_view message,
                           const std::exception* error = nullptr) {
        TLogEvent event(level, TLogLogger::GetLogger(loggerName_), message, error);
        return layout.Format(event);
    }
    // Six characters long, so the "%.3c" case cuts it to "Res" and the "%10c" cases pad it with
    // four spaces.
    std::string loggerName_ = "RestV2";
};

TEST_F(LayoutTest, SimpleLayoutWritesLevelDashMessage) {
    TLogSimpleLayout layout;
    // The simple layout writes level, " - " and message, and ends the line with CRLF.
    EXPECT_EQ(FormatWith(layout, TLogLevel::Warn(), "Disk low"), "warn - Disk low\r\n");
    EXPECT_EQ(layout.GetContentType(), "text/plain");
    EXPECT_EQ(layout.GetHeader(), "");
    EXPECT_TRUE(layout.IgnoresException());
}

TEST_F(LayoutTest, DefaultPatternWritesTheKiosksStartLine) {
    TLogPatternLayout layout;
    layout.SetOption("dateFormat", "yyyy-mm-dd hh:nn:ss.zzz");
    layout.SetOption("pattern", "%d %p [%c] (%h:%w:%a:%t) - %m%n");
    // 45 ms past the clock's start, so the ".zzz" part of the expected date reads 045.
    clock_.Advance(45);
    loggerName_ = "TMainForm";

    const std::string line = FormatWith(layout, TLogLevel::Info(), "Start application");

    const TLogProcessInfo& info = LogProcessInfo();
    // Host and user come from the process info; the program part is expected to be the test
    // binary's name, and %t is the current thread id.
    EXPECT_EQ(line, "2023-11-14 22:13:20.045 info [TMainForm] (" + info.ComputerName + ":" + info.UserName +
                        ":" + "logging_tests:" + IntToStr(GetCurrentThreadId()) +
                        ") - Start application\r\n");
}

struct PatternCase {
    const char* Pattern;
    const char* Message;
    const char* Expected;
};

TEST_F(LayoutTest, PatternLettersAndModifiers) {
    // Precision cuts first and width pads after: "%5.2p" cuts "info" to "in", then pads it on the
    // left to "   in". The Cyrillic case shows both count characters, not bytes: "%.3m" keeps
    // three letters, "%8m" adds two spaces. "%3n" and "%5%" ignore their width, "%e" is empty
    // without an exception, and "%0m" or "%-m" change nothing while ".0" empties the text.
    const PatternCase cases[] = {
        {"%-5p|%m", "Hello", "info |Hello"},
        {"%5.2p", "Hello", "   in"},
        {"%-8.3p!", "Hello", "inf     !"},
        {"%.3c", "Hello", "Res"},
        {"[%10c]", "Hello", "[    RestV2]"},
        {"[%-10c]", "Hello", "[RestV2    ]"},
        {"text before %", "Hello", "text before Hello"},
        {"%q %m", "Hello", "%m"},
        {"100%% %m", "Hello", "100% Hello"},
        {"%C %F %l %M %L", "Hello", "Unknown Unknown Unknown Unknown Unknown"},
        {"%3n|%5%", "Hello", "\r\n|%"},
        {"<%e>", "Hello", "<>"},
        {"%.3m|%8m|%-8m|", "Привет", "При|  Привет|Привет  |"},
        {"%0m|%-m|%.0m|%0.0m|", "Hello", "Hello|Hello|||"},
        {"plain text", "Hello", "plain text"},
    };
    for (const auto& c : cases) {
        TLogPatternLayout layout(c.Pattern);
        EXPECT_EQ(FormatWith(layout, TLogLevel::Info(), c.Message), c.Expected) << c.Pattern;
    }
}

TEST_F(LayoutTest, PatternIsCompiledIntoPartsWhenSet) {
    TLogPatternLayout layout("%-5p|%m%n%h");
    const std::vector<std::pair<std::string, int>> expected{
        {"%-5s", pkLevel}, {"|", pkLiteral}, {"%s", pkMessage}, {"%s", pkNewLine}, {"%h", pkComputerName}};
    std::vector<std::pair<std::string, int>> parts;
    // Each part holds the printf-like text its specifier was compiled into and its kind; a literal
    // keeps its own text, and "%h" stays as "%h".
    for (const auto& p : layout.Parts()) parts.emplace_back(p.Text, p.Kind);
    EXPECT_EQ(parts, expected);

    // Setting the pattern to empty leaves both the pattern and its compiled parts unchanged.
    layout.SetOption("pattern", "");  // an empty pattern keeps the old one
    EXPECT_EQ(layout.Pattern(), "%-5p|%m%n%h");
}

TEST_F(LayoutTest, ThreadIdElapsedTimeAndContextLetters) {
    TLogPatternLayout layout("%t|%.12t|%x");
    // %x shows the pushed context; the stack is cleared right after formatting so it cannot show
    // in later lines or tests.
    TLogNDC::Push("ticket 5");
    const std::string line = FormatWith(layout, TLogLevel::Info(), "m");
    TLogNDC::Clear();
    const std::string tid = IntToStr(GetCurrentThreadId());
    // A precision on %t pads the thread id with zeros to twelve digits.
    EXPECT_EQ(line, tid + "|" + std::string(12 - tid.size(), '0') + tid + "|ticket 5");

    TLogPatternLayout elapsed("%r");
    const std::int64_t first = std::stoll(FormatWith(elapsed, TLogLevel::Info(), "m"));
    clock_.Advance(1500);
    // %r follows the clock: advancing 1500 ms raises it by exactly 1500.
    EXPECT_EQ(std::stoll(FormatWith(elapsed, TLogLevel::Info(), "m")), first + 1500);
}

TEST_F(LayoutTest, DateIsTheEventsTimeStampInTheDateFormatOrTheShortDate) {
    TLogPatternLayout layout("%d|%5d");
    // The event is made before the clock moves, so both lines below must print the time it was
    // made, not the time it was formatted.
    const TDateTime made = Now();
    TLogEvent event(TLogLevel::Info(), TLogLogger::GetLogger("late"), "m");
    clock_.Advance(86400000 + 1234);  // formatted a day later: the line still shows when it happened

    // Without a dateFormat, %d prints the short date.
    EXPECT_EQ(layout.Format(event), DateToStr(made) + "|" + DateToStr(made));
    layout.SetOption("dateFormat", "yyyy-mm-dd hh:nn:ss.zzz");
    // Reads 20.000 although formatting happens a day and 1.234 s later.
    EXPECT_EQ(layout.Format(event), "2023-11-14 22:13:20.000|2023-11-14 22:13:20.000");
}

// Events of one millisecond share the work of finding its local time, but not across a change of zone.
TEST_F(LayoutTest, EventTimeFollowsAZoneSetWithinOneMillisecond) {
    TLogPatternLayout layout("%d");
    layout.SetOption("dateFormat", "hh:nn");
    const std::string utc = FormatWith(layout, TLogLevel::Info(), "m");
    // Berlin is one hour ahead of UTC in November, so the same millisecond must read 23:13 once
    // the zone is set.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const std::string berlin = FormatWith(layout, TLogLevel::Info(), "m");
    // The zone is set back to UTC before the checks, so a failing check cannot leave Berlin time
    // for later tests; the last check shows the switch back also takes effect within the
    // millisecond.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(utc, "22:13");
    EXPECT_EQ(berlin, "23:13");
    EXPECT_EQ(FormatWith(layout, TLogLevel::Info(), "m"), "22:13");
}

// The date text is kept for a second and only its milliseconds are rewritten; every format, also
// those whose milliseconds are not three fixed digits or whose text changes with them ("c" shows
// the time only when it is not midnight), prints what the format says for each event.
TEST_F(LayoutTest, DateTextMatchesItsFormatForEveryMillisecond) {
    const char* const formats[] = {"yyyy-mm-dd hh:nn:ss.zzz", "hh:nn:ss.z", "zzz|zzz", "c", "nn:ss", "zzzz"};
    const std::int64_t midnight = 1699920000000;  // 2023-11-14 00:00:00 UTC
    // Times around the edges of the kept text: one before midnight crosses the day,
    // +999/+1000/+1001 cross a second, +61000 crosses a minute.
    const std::int64_t times[] = {midnight - 1,    midnight,         midnight + 5,
                                  midnight + 999,  midnight + 1000,  midnight + 1001,
                                  midnight + 1999, midnight + 61000, 1700000000045};
    for (const char* format : formats) {
        TLogPatternLayout layout("%d|%m|%d");
        layout.SetOption("dateFormat", format);
        for (const std::int64_t ms : times) {
            clock_.SetUnixMillis(ms);
            // The expected text is the same format applied directly to the same time, so any text
            // kept from the previous event shows as a mismatch.
            const std::string date = FormatDateTime(format, Now());
            EXPECT_EQ(FormatWith(layout, TLogLevel::Info(), "m"), date + "|m|" + date)
                << format << " at " << ms;
        }
    }
}

// The text before the message is kept per thread while what it shows stays the same; each change
// of level, logger, thread, second, date format or layout shows at once.
TEST_F(LayoutTest, KeptLeadFollowsEveryChangeOfWhatItShows) {
    TLogPatternLayout layout("%d %p [%c] %t - %m|%p%n");
    TLogPatternLayout other("%d %c %m");
    layout.SetOption("dateFormat", "hh:nn:ss.zzz");
    other.SetOption("dateFormat", "nn:ss.zzz");
    const std::string tid = IntToStr(GetCurrentThreadId());
    struct Step {
        const char* Logger;
        const TLogLevel* Level;
        std::int64_t Advance;
        const char* DateFormat;  // nullptr: unchanged
        const char* Expected;
    };
    // The 993 ms step takes 20.007 to 21.000 across a second; the "ss.zzz nn" step reorders the
    // date at once; the 59000 ms step moves from 21.045 to 20.045 in the next minute.
    const Step steps[] = {
        {"RestV2", TLogLevel::Info(), 0, nullptr, "22:13:20.000 info [RestV2] T - m|info\r\n"},
        {"RestV2", TLogLevel::Info(), 7, nullptr, "22:13:20.007 info [RestV2] T - m|info\r\n"},
        {"RestV2", TLogLevel::Warn(), 0, nullptr, "22:13:20.007 warn [RestV2] T - m|warn\r\n"},
        {"Kiosk", TLogLevel::Warn(), 0, nullptr, "22:13:20.007 warn [Kiosk] T - m|warn\r\n"},
        {"Kiosk", TLogLevel::Warn(), 993, nullptr, "22:13:21.000 warn [Kiosk] T - m|warn\r\n"},
        {"Kiosk", TLogLevel::Warn(), 45, "ss.zzz nn", "21.045 13 warn [Kiosk] T - m|warn\r\n"},
        {"Kiosk", TLogLevel::Warn(), 59000, nullptr, "20.045 14 warn [Kiosk] T - m|warn\r\n"},
    };
    for (const Step& step : steps) {
        clock_.Advance(step.Advance);
        if (step.DateFormat)
            layout.SetOption("dateFormat", step.DateFormat);
        loggerName_ = step.Logger;
        std::string expected = step.Expected;
        // 'T' marks where the thread id goes; it is the only capital T in each expected string, so
        // find hits the placeholder.
        expected.replace(expected.find('T'), 1, tid);
        EXPECT_EQ(FormatWith(layout, step.Level, "m"), expected) << step.Expected;
    }
    // Another layout in between has a lead of its own.
    EXPECT_EQ(FormatWith(other, TLogLevel::Warn(), "o"), "14:20.045 Kiosk o");
    EXPECT_EQ(FormatWith(layout, TLogLevel::Warn(), "m"), "20.045 14 warn [Kiosk] " + tid + " - m|warn\r\n");
    std::string fromThread;
    std::uint32_t threadId = 0;
    // A second thread formats with the same layout and must show its own id; the id is read inside
    // the thread, since it differs from tid.
    std::thread([&] {
        fromThread = FormatWith(layout, TLogLevel::Warn(), "m");
        threadId = GetCurrentThreadId();
    }).join();
    EXPECT_EQ(fromThread, "20.045 14 warn [Kiosk] " + IntToStr(threadId) + " - m|warn\r\n");

    // A forked child keeps this thread's lead but has a thread id of its own.
    int pipeFds[2];
    // The pipe carries the child's line to the parent. The child appends its own thread id after
    // the line's final "\n", so the parent recovers it with rfind.
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const std::string line = FormatWith(layout, TLogLevel::Warn(), "m") + IntToStr(GetCurrentThreadId());
        // _exit ends the child without running the test framework's exit handling; the status is 0
        // only when the whole line was written.
        _exit(write(pipeFds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    // The parent closes its write end so that read returns 0 once the child exits and the loop
    // below ends.
    close(pipeFds[1]);
    std::string fromChild;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) fromChild.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string childId = fromChild.substr(fromChild.rfind('\n') + 1);
    EXPECT_NE(childId, tid);
    EXPECT_EQ(fromChild, "20.045 14 warn [Kiosk] " + childId + " - m|warn\r\n" + childId);
}

TEST_F(LayoutTest, ModifiersThatAreNotPlainGoToFormatAndFailThere) {
    TLogPatternLayout layout("%*p");
    // "%*p" asks for the width from an argument; Format rejects it with EConvertError rather than
    // the layout handling it.
    EXPECT_THROW(FormatWith(layout, TLogLevel::Info(), "m"), EConvertError);
    TLogPatternLayout indexed("%0:-6p|");
    // The indexed form "%0:-6p" is handed to Format and pads "info" on the right to six
    // characters.
    EXPECT_EQ(FormatWith(indexed, TLogLevel::Info(), "m"), "info  |");
}

// A width or precision from a configuration file is cut to MaxPatternWidth, so a typo such as
// "%999999999m" gives lines of a few thousand characters rather than a gigabyte each.
TEST_F(LayoutTest, HugeWidthsAndPrecisionsAreCutToTheCap) {
    const std::string tid = IntToStr(GetCurrentThreadId());
    // Fills the line up to MaxPatternWidth, given how many characters the value itself takes.
    const auto pad = [](std::size_t used) { return std::string(MaxPatternWidth - used, ' '); };
    // Any width above the cap gives the same line as a width of a billion, while "%4095m" is
    // honoured in full. A precision larger than the message leaves it whole, but on %t it pads the
    // id with zeros up to the cap.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"%999999999m", pad(5) + "Hello"},
        {"%-999999999m|", "Hello" + pad(5) + "|"},
        {"%99999999999999999999m", pad(5) + "Hello"},  // beyond any integer type
        {"%4097m", pad(5) + "Hello"},
        {"%4096m", pad(5) + "Hello"},
        {"%4095m", std::string(4090, ' ') + "Hello"},
        {"%.999999999m", "Hello"},
        {"%.999999999t", std::string(MaxPatternWidth - tid.size(), '0') + tid},
        {"%0:999999999p", pad(4) + "info"},  // handed to Format: cut the same way
        {"%0:.999999999p", "info"},
    };
    for (const auto& [pattern, expected] : cases) {
        TLogPatternLayout layout(pattern);
        EXPECT_EQ(FormatWith(layout, TLogLevel::Info(), "Hello"), expected) << pattern;
    }
}

// The fixed start of the header up to the session time; the title "Kiosk & co" must appear escaped
// as "Kiosk &amp; co".
const char* const HtmlHeader =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
    "<html>\r\n<head>\r\n<title>Kiosk &amp; co</title>\r\n<style type=\"text/css\">\r\n<!--\r\n"
    "body, table {font-family: arial,sans-serif; font-size: x-small;}\r\n"
    "th {background: #336699; color: #FFFFFF; text-align: left;}\r\n-->\r\n</style>\r\n</head>\r\n"
    "<body bgcolor=\"#FFFFFF\" topmargin=\"6\" leftmargin=\"6\">\r\n<hr size=\"1\" noshade>\r\n"
    "Log session start time ";

TEST_F(LayoutTest, HtmlHeaderAndFooter) {
    TLogHTMLLayout layout;
    layout.SetOption("title", "Kiosk & co");
    // The clock is not advanced, so the session start time is the clock's current time.
    EXPECT_EQ(layout.GetHeader(), std::string(HtmlHeader) + DateTimeToStr(Now()) + "<br>\r\n<br>\r\n" +
                                      "<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" "
                                      "bordercolor=\"#224466\" width=\"100%\">\r\n"
                                      "<tr><th>Time</th><th>Thread</th><th>Level</th><th>Logger</th>"
                                      "<th>NDC</th><th>Message</th></tr>\r\n");
    EXPECT_EQ(layout.GetFooter(), "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(layout.GetContentType(), "text/html");
    EXPECT_FALSE(layout.IgnoresException());
}

TEST_F(LayoutTest, HtmlRowsColourTheLevelAndEscapeTheTexts) {
    TLogHTMLLayout layout;
    const std::string tid = IntToStr(GetCurrentThreadId());
    // Drops the first cell, the event time, by taking the text after the first "</td><td>", which
    // is 9 characters long.
    auto prefix = [&](const std::string& line) { return line.substr(line.find("</td><td>") + 9); };

    // Debug is wrapped in a coloured font, info is left plain, and "<" in the message is escaped.
    EXPECT_EQ(prefix(FormatWith(layout, TLogLevel::Debug(), "a<b")),
              tid +
                  "</td><td><font "
                  "color=\"#339933\">debug</font></td><td>RestV2</td><td></td><td>a&lt;b</td></tr>\r\n");
    EXPECT_EQ(
        prefix(FormatWith(layout, TLogLevel::Info(), "\"q\" & 'r'")),
        tid + "</td><td>info</td><td>RestV2</td><td></td><td>&quot;q&quot; &amp; &#39;r&#39;</td></tr>\r\n");

    Exception failure("<script>");
    loggerName_ = "a>b";
    // Error is coloured and bold, the logger name is escaped too, and the exception adds a row
    // spanning all six columns with its escaped message.
    EXPECT_EQ(
        prefix(FormatWith(layout, TLogLevel::Error(), "failed", &failure)),
        tid +
            "</td><td><font color=\"#993300\"><strong>error</strong></font></td><td>a&gt;b</td><td></td>"
            "<td>failed</td></tr>\r\n"
            "<tr><td bgcolor=\"#993300\" style=\"color: White; font-size: xx-small;\" colspan=\"6\">"
            "&lt;script&gt;</td></tr>\r\n");
}

}  // namespace
