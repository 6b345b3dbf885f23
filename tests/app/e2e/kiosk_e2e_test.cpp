// The real kiosk program in a real X server (Xvfb), its settings pointing at the TLS test server,
// a scan typed with xdotool, and screenshots of what it shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/patience.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_frames.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd_image.h"
#include "tools/jsonrpc_server/jsonrpc_test_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::kPatience;
constexpr std::uint32_t kSilver = 0xC0C0C0;  // the result panel
constexpr std::uint32_t kCream = 0xFFFBF0;   // its value area

// Pixels 0xRRGGBB, row by row, as a binary PPM file in the test's working folder, kept after the
// test for people to look at.
void SavePpm(const std::string& name, const std::vector<std::uint32_t>& rgb, int width) {
    const fs::path folder = fs::current_path() / "kiosk_e2e_screens";
    fs::create_directories(folder);
    std::ofstream out(folder / (name + ".ppm"), std::ios::binary);
    out << "P6\n" << width << ' ' << rgb.size() / width << "\n255\n";
    for (std::uint32_t p : rgb)
        out.put(static_cast<char>(p >> 16)).put(static_cast<char>(p >> 8)).put(static_cast<char>(p));
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

class KioskEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xserver_.Display().empty()) << "Xvfb did not start";
        server_.Start();
    }

    void TearDown() override {
        kiosk_.Stop();
        server_.Stop();
    }

    // The kiosk program copied into a folder, so that its settings file lies beside it; run there,
    // so that its log is written there too.
    void LaunchKioskIn(const fs::path& folder) {
        const fs::path program = folder / "kiosk";
        fs::copy_file(KIOSK_PROGRAM, program, fs::copy_options::overwrite_existing);
        kiosk_.Start({program.string()}, {"DISPLAY=" + xserver_.Display(), "LC_ALL=C"}, folder);
    }

    void LaunchKiosk(const std::string& settings) {
        std::ofstream(dir_ / "kiosk.ini", std::ios::binary) << "[options]\r\n" << settings;
        LaunchKioskIn(dir_.Path());
    }

    bool WindowShown() { return xserver_.Run({"xdotool", "search", "--class", "kiosk"}); }

    void StartKiosk(const std::string& settings) {
        LaunchKiosk(settings);
        ASSERT_TRUE(WaitFor([&] { return WindowShown(); }, kPatience)) << "the kiosk window did not appear";
    }

    XwdImage Screenshot(const std::string& name) {
        const std::string path = (dir_ / (name + ".xwd")).string();
        EXPECT_TRUE(xserver_.Run({"xwd", "-root", "-silent", "-out", path}));
        return XwdImage(path);
    }

    bool PanelShown(const std::string& name) {
        XwdImage shot = Screenshot(name);
        return shot.Rgb(8, 400) == kSilver && shot.Rgb(1200, 400) == kCream;
    }

    // The server's replies: the login, then one ticket check for each result, in order, each shaped
    // by the test where it asks (held back, kept for every check).
    void EnqueueLoginAndChecks(const std::vector<std::string>& results,
                               const std::function<void(testpeer::TScriptedReply&)>& shape = {}) {
        auto login = testpeer::ResultReply("\"tok-e2e\"");
        login.method = "Auth.Login";
        server_.Enqueue(login);
        for (const std::string& result : results) {
            auto check = testpeer::ResultReply(result);
            check.method = "Tickets.Check";
            if (shape)
                shape(check);
            server_.Enqueue(check);
        }
    }

    // OK at its place on a 1280x1024 screen: the design's (16, 200, 153, 30) scaled; a point of its face.
    static constexpr int kOkX = 146, kOkY = 359, kOkFaceX = 40;

    // The screen as the server holds it: what the framebuffer shows.
    XwdImage Framebuffer() { return XwdImage(xserver_.FramebufferFile()); }

    testsupport::TempDir dir_{"kiosk_e2e"};
    testsupport::XvfbServer xserver_{"1280x1024x24", dir_.Path().string()};
    testsupport::ChildProcess kiosk_;
    testpeer::TJsonRpcTestServer server_;
};

TEST_F(KioskEndToEndTest, ScanShowsTheResultThenTheIdleScreen) {
    EnqueueLoginAndChecks(
        {R"({"ticketNumber":"A-17","visitDate":"2024-03-05","visitTime":"09:30:00","room":"214",)"
         R"("workerName":"Терапевт","doctorName":"Иванова А. П."})"});

    StartKiosk("host=" + server_.HostPort() +
               "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\nmessageTimeout=10\r\n");
    EXPECT_FALSE(PanelShown("idle-before"));

    ASSERT_TRUE(xserver_.Run({"xdotool", "type", "--delay", "20", "123456"}));
    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 2; }, kPatience));
    const auto requests = server_.Requests();
    EXPECT_EQ(requests[0].RpcMethod(), "Auth.Login");
    EXPECT_EQ(requests[1].RpcMethod(), "Tickets.Check");
    EXPECT_EQ(requests[1].Json()["params"]["ticketId"], 12345);
    EXPECT_EQ(requests[1].Json()["params"]["token"], "tok-e2e");

    EXPECT_TRUE(WaitFor([&] { return PanelShown("result"); }, kPatience)) << "no result panel on the screen";
    EXPECT_TRUE(WaitFor([&] { return !PanelShown("idle-after"); }, kPatience))
        << "the idle screen did not come back";

    // Bottom-left, bottom-right, right-middle: the kiosk closes.
    for (auto [x, y] : {std::pair{"10", "1014"}, {"1270", "1014"}, {"1270", "512"}})
        ASSERT_TRUE(xserver_.Run({"xdotool", "mousemove", x, y, "click", "1"}));
    EXPECT_EQ(kiosk_.WaitExit(kPatience), 0);
}

// Replies whose texts are far longer than the panel can show: a ticket number of 20,000 digits (as
// a JSON number, and as text) and a specialist's name of 4 MB and of 40 MB. Each shows its result
// panel with OK, which takes the kiosk back to idle, and the scan after it is checked as usual.
TEST_F(KioskEndToEndTest, RepliesWithHugeTextsShowAndTheNextScanIsChecked) {
    const std::string digits(20'000, '7');
    std::string name4MB = "Ж";
    while (name4MB.size() < (4u << 20)) name4MB += name4MB;
    std::string name40MB;
    for (int i = 0; i < 10; ++i) name40MB += name4MB;
    const std::string replies[] = {
        R"({"ticketNumber":)" + digits + R"(,"room":"214"})",
        R"({"ticketNumber":")" + digits + R"(","room":"214"})",
        R"({"ticketNumber":"A-17","room":"214","workerName":")" + name4MB + R"("})",
        R"({"ticketNumber":"A-17","room":"214","workerName":")" + name40MB + R"("})",
        R"({"ticketNumber":"A-18","room":"214","workerName":"Терапевт"})",
    };
    EnqueueLoginAndChecks({std::begin(replies), std::end(replies)});
    // No return by time: the panel stays until OK is pressed, so no state passes unseen on a busy machine.
    StartKiosk("host=" + server_.HostPort() +
               "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\nmessageTimeout=0\r\n");
    const auto okShown = [&] {
        XwdImage shot = Screenshot("result");
        return shot.Rgb(8, 400) == kSilver && shot.Rgb(1200, 400) == kCream &&
               shot.Rgb(kOkFaceX, kOkY) != kSilver;
    };

    std::size_t checks = 0;
    for (const std::string& result : replies) {
        SCOPED_TRACE(result.substr(0, 60));
        ++checks;
        ASSERT_TRUE(xserver_.Run({"xdotool", "type", "--delay", "20", "123456"}));
        ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 1 + checks; }, kPatience))
            << "no check was sent";
        EXPECT_EQ(server_.Requests().back().Json()["params"]["ticketId"], 12345);
        ASSERT_TRUE(WaitFor(okShown, 2 * kPatience)) << "the result panel with OK did not show";
        ASSERT_TRUE(
            xserver_.Run({"xdotool", "mousemove", std::to_string(kOkX), std::to_string(kOkY), "click", "1"}));
        ASSERT_TRUE(WaitFor([&] { return !PanelShown("idle"); }, kPatience))
            << "the idle screen did not come back";
    }
    EXPECT_EQ(server_.RequestCount(), 1 + std::size(replies));
}

// Reply texts with line breaks, six of them, each sent in a reply that is otherwise a plain ticket's.
// Each item of the panel stays one line: its screen differs from the plain ticket's only inside the
// labels that show the changed item (the rows from a label's top to the next label's), and it is
// pixel for pixel the screen of the same text with blanks in place of the breaks.
TEST_F(KioskEndToEndTest, LineBreaksInReplyTextsShowAsBlanksInsideTheirOwnLabels) {
    // The value labels' tops on a 1280x1024 screen: the design's scaled by 1024/613, in the value
    // area that starts a pixel below the panel's top.
    enum Label { kRoom, kSpec, kDoctor, kMessage, kNote, kLabels };
    constexpr int kTop[kLabels + 1] = {1 + 88 * 1024 / 613,  1 + 120 * 1024 / 613, 1 + 152 * 1024 / 613,
                                       1 + 192 * 1024 / 613, 1 + 220 * 1024 / 613, 265 * 1024 / 613};
    const char* kLabelNames[] = {"lbRoom", "lbSpec", "lbFactDoctor", "lbMessage", "lbNote"};
    const auto reply = [](const std::string& room, const std::string& spec, const std::string& doctor) {
        return R"({"ticketNumber":"A-17","visitDate":"2024-03-05","visitTime":"09:30:00","room":")" + room +
               R"(","workerName":")" + spec + R"(","doctorName":")" + doctor + R"("})";
    };
    const std::string room = "214", spec = "Терапевт", doctor = "Иванова А. П.";
    struct Case {
        const char* what;
        std::string withBreaks;  // the reply, its breaks as JSON escapes
        std::string withBlanks;
        std::vector<Label> changed;
    };
    const Case cases[] = {
        {"LF in the worker's name",
         reply(room, R"(Терапевт\nвторая строка)", doctor),
         reply(room, "Терапевт вторая строка", doctor),
         {kSpec}},
        {"CR LF in the worker's name",
         reply(room, R"(Терапевт\r\nвторая строка)", doctor),
         reply(room, "Терапевт вторая строка", doctor),
         {kSpec}},
        {"U+2028 in the worker's name",
         reply(room, R"(Терапевт\u2028вторая)", doctor),
         reply(room, "Терапевт вторая", doctor),
         {kSpec}},
        {"LF in the room",
         reply(R"(214\nкорпус Б)", spec, doctor),
         reply("214 корпус Б", spec, doctor),
         {kRoom, kMessage}},
        {"LF in the doctor's name",
         reply(room, spec, R"(Иванова\nАнна Павловна)"),
         reply(room, spec, "Иванова Анна Павловна"),
         {kDoctor}},
        {"three LFs in the worker's name",
         reply(room, R"(Терапевт\n\n\nвторая)", doctor),
         reply(room, "Терапевт   вторая", doctor),
         {kSpec}},
    };
    std::vector<std::string> results{reply(room, spec, doctor)};
    for (const Case& c : cases) {
        results.push_back(c.withBreaks);
        results.push_back(c.withBlanks);
    }
    EnqueueLoginAndChecks(results);
    // The clock out of the panel's way; no return by time, so each panel stays until OK.
    StartKiosk("host=" + server_.HostPort() +
               "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\nmessageTimeout=0\r\ntimeY=900\r\n");
    const int panelHeight = kTop[kLabels];
    // The panel's pixels once the result shows with OK and two reads a moment apart agree; the
    // pointer waits outside the panel, where the server's own cursor would not be in the picture.
    const auto shownPanel = [&] {
        std::vector<std::uint32_t> panel, again;
        const auto read = [&](std::vector<std::uint32_t>& into) {
            XwdImage shot = Framebuffer();
            into.clear();
            for (int y = 0; y < panelHeight; ++y)
                for (int x = 0; x < shot.Width(); ++x) into.push_back(shot.Rgb(x, y));
            return shot.Rgb(8, 400) == kSilver && shot.Rgb(1200, 400) == kCream &&
                   shot.Rgb(kOkFaceX, kOkY) != kSilver;
        };
        const bool settled = WaitFor(
            [&] {
                if (!read(panel))
                    return false;
                std::this_thread::sleep_for(200ms);
                return read(again) && again == panel;
            },
            2 * kPatience);
        EXPECT_TRUE(settled) << "the result panel with OK did not show";
        return panel;
    };
    std::vector<std::vector<std::uint32_t>> screens;
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(xserver_.Run({"xdotool", "mousemove", "900", "700"}));
        ASSERT_TRUE(xserver_.Run({"xdotool", "type", "--delay", "20", "123456"}));
        ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 2 + i; }, kPatience))
            << "no check was sent";
        screens.push_back(shownPanel());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(
            xserver_.Run({"xdotool", "mousemove", std::to_string(kOkX), std::to_string(kOkY), "click", "1"}));
        ASSERT_TRUE(WaitFor([&] { return !PanelShown("idle"); }, kPatience))
            << "the idle screen did not come back";
    }

    const int width = static_cast<int>(screens[0].size()) / panelHeight;
    SavePpm("plain_ticket", screens[0], width);
    const auto labelAt = [&](int y) {
        for (int label = 0; label < kLabels; ++label)
            if (y >= kTop[label] && y < kTop[label + 1])
                return label;
        return -1;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto& withBreaks = screens[1 + 2 * i];
        const auto& withBlanks = screens[2 + 2 * i];
        SavePpm("line_breaks_" + std::to_string(i + 1), withBreaks, width);
        EXPECT_TRUE(withBreaks == withBlanks) << "the breaks do not show as blanks";
        int changedPixels[kLabels] = {};
        int outside = 0, firstOutsideY = -1;
        for (int y = 0; y < panelHeight; ++y)
            for (int x = 0; x < width; ++x) {
                if (withBreaks[y * width + x] == screens[0][y * width + x])
                    continue;
                const int label = labelAt(y);
                if (label >= 0 && std::ranges::find(c.changed, label) != c.changed.end()) {
                    ++changedPixels[label];
                } else if (outside++ == 0) {
                    firstOutsideY = y;
                }
            }
        EXPECT_EQ(outside, 0) << "pixels changed outside the changed item's labels, first at row "
                              << firstOutsideY
                              << (labelAt(firstOutsideY) >= 0
                                      ? std::string(" in ") + kLabelNames[labelAt(firstOutsideY)]
                                      : std::string());
        for (Label label : c.changed)
            EXPECT_GT(changedPixels[label], 0) << kLabelNames[label] << " shows no change";
    }
}

// What the screen first shows of the kiosk, read back from the X server the moment the kiosk draws
// into its window, with the kiosk frozen meanwhile: the idle screen with its clock, not the background
// alone until the clock's first tick.
TEST_F(KioskEndToEndTest, FirstPaintedFrameShowsTheClock) {
    constexpr std::uint32_t kRed = 0xFF0000;  // the clock's default colour, at its default place
    const auto clockArea = [](int y) { return std::array{10, y, 600, 40}; };
    testsupport::WindowFrames frames;
    ASSERT_TRUE(frames.Open(xserver_.Display())) << "no X DAMAGE";
    LaunchKiosk("");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<testsupport::WindowPixels> clock;
    std::optional<testsupport::WindowPixels> below;
    for (auto seen = frames.Next(deadline); seen.what != testsupport::WindowFrames::Seen::Nothing;
         seen = frames.Next(deadline)) {
        if (seen.what != testsupport::WindowFrames::Seen::Paint)
            continue;
        ASSERT_TRUE(kiosk_.Signal(SIGSTOP));
        const auto whole = frames.Read(seen.window, 0, 0, 1280, 1024);
        ASSERT_TRUE(whole) << "the window could not be read back";
        // A window the server has only cleared for mapping is no frame of the kiosk's yet.
        if (std::ranges::all_of(whole->rgb, [&](std::uint32_t rgb) { return rgb == whole->rgb.front(); })) {
            frames.Rearm(seen.window);
            kiosk_.Signal(SIGCONT);
            continue;
        }
        const auto [x, y, w, h] = clockArea(180);
        clock = frames.Read(seen.window, x, y, w, h);
        const auto [bx, by, bw, bh] = clockArea(260);
        below = frames.Read(seen.window, bx, by, bw, bh);
        break;
    }
    ASSERT_TRUE(clock && below) << "the kiosk painted no frame";
    // Strokes of a dozen glyphs in the clock's place; none of its colour just below it.
    EXPECT_GT(testsupport::CountNear(*clock, kRed, 48), 100);
    EXPECT_EQ(testsupport::CountNear(*below, kRed, 48), 0);
}

// The check shows its searching panel before the synchronous call to the server blocks the kiosk:
// with the reply held back until the test has looked, frames read back from the X server show the
// panel with its text, and still show it once the kiosk waits for the reply. A kiosk that painted
// only after the call would show no such frame while the reply is held.
TEST_F(KioskEndToEndTest, SearchingPanelShowsWhileTheReplyIsDelayed) {
    constexpr std::uint32_t kMaroon = 0x800000;  // the ticket line's colour
    EnqueueLoginAndChecks({R"({"ticketNumber":"A-17","room":"214"})"},
                          [](testpeer::TScriptedReply& check) { check.held = true; });

    testsupport::WindowFrames frames;
    ASSERT_TRUE(frames.Open(xserver_.Display())) << "no X DAMAGE";
    StartKiosk("host=" + server_.HostPort() + "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\n");
    // The kiosk's window: the first one drawn into; its idle screen settles meanwhile.
    testsupport::WindowFrames::Event seen;
    do seen = frames.Next(std::chrono::steady_clock::now() + kPatience);
    while (seen.what == testsupport::WindowFrames::Seen::Map);
    ASSERT_EQ(seen.what, testsupport::WindowFrames::Seen::Paint) << "the kiosk painted no window";
    const xcb_window_t window = seen.window;

    // The panel with the searching text: silver beside cream, and the text's strokes far right of
    // where a ticket number ("A-17") would end.
    const auto showsSearching = [&] {
        const auto silver = frames.Read(window, 4, 300, 8, 8);
        const auto cream = frames.Read(window, 1200, 300, 8, 8);
        const auto text = frames.Read(window, 500, 30, 220, 60);
        return silver && cream && text && testsupport::CountNear(*silver, kSilver, 0) == 64 &&
               testsupport::CountNear(*cream, kCream, 0) == 64 &&
               testsupport::CountNear(*text, kMaroon, 48) > 50;
    };
    ASSERT_FALSE(showsSearching()) << "the panel shows before the scan";

    const auto scanned = std::chrono::steady_clock::now();
    ASSERT_TRUE(xserver_.Run({"xdotool", "type", "--delay", "20", "123456"}));
    frames.Rearm(window);
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (seen = frames.Next(deadline); seen.what != testsupport::WindowFrames::Seen::Nothing;
         seen = frames.Next(deadline)) {
        if (seen.what != testsupport::WindowFrames::Seen::Paint || seen.window != window)
            continue;
        if ((shown = showsSearching()))
            break;
        frames.Rearm(window);
    }
    ASSERT_TRUE(shown) << "no frame showed the searching panel while the reply was held";
    // For people reading the log; how fast it shows is no matter for this test.
    std::printf(
        "searching panel %.1f ms after the scan's first character\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scanned).count());

    // The kiosk now waits for the held reply, drawing nothing: the screen keeps the panel.
    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 2; }, kPatience));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(showsSearching()) << "the searching panel went while the kiosk waited";
    server_.ReleaseHeldReplies();
    EXPECT_TRUE(WaitFor([&] { return !showsSearching() && PanelShown("result"); }, kPatience))
        << "the reply's result did not replace the searching text";
}

// A FIFO or a link to /dev/zero in place of the settings file or of the logging configuration is
// neither waited on nor read: the kiosk shows its window on the defaults, its log says why, and
// the file is left as the user made it.
TEST_F(KioskEndToEndTest, SettingsThatAreNoRegularFileGiveWayToTheDefaults) {
    struct Case {
        const char* file;
        bool fifo;
        const char* logged;
    };
    const Case cases[] = {
        {"kiosk.ini", true, "kiosk.ini\" is not a regular file; the kiosk starts with the default settings"},
        {"kiosk.ini", false, "kiosk.ini\" is not a regular file; the kiosk starts with the default settings"},
        {"applog.cfg", true, "applog.cfg\" is not a regular file; logging with the default configuration"},
        {"applog.cfg", false, "applog.cfg\" is not a regular file; logging with the default configuration"},
    };
    int n = 0;
    for (const auto& [file, fifo, logged] : cases) {
        SCOPED_TRACE(std::string(file) + (fifo ? " as a FIFO" : " as a link to /dev/zero"));
        const fs::path folder = dir_ / ("case" + std::to_string(++n));
        fs::create_directory(folder);
        if (std::string_view(file) != "kiosk.ini")
            std::ofstream(folder / "kiosk.ini", std::ios::binary) << "[options]\r\nhost=\r\n";
        if (fifo) {
            ASSERT_EQ(mkfifo((folder / file).c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", folder / file);
        }
        LaunchKioskIn(folder);
        EXPECT_TRUE(WaitFor([&] { return WindowShown(); }, kPatience)) << "the kiosk window did not appear";
        ASSERT_TRUE(kiosk_.Signal(SIGTERM));
        EXPECT_EQ(kiosk_.WaitExit(kPatience), 0);

        std::ifstream log(folder / "app_applog.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(logged), std::string::npos) << text;
        EXPECT_NE(text.find("Start application"), std::string::npos) << text;
        EXPECT_TRUE(fifo ? fs::is_fifo(folder / file) : fs::is_symlink(folder / file));
    }
}

// A scanner's keys for xdotool: each digit, then Return, a key every 20 ms.
std::vector<std::string> ScanKeys(const std::string& digits) {
    std::vector<std::string> keys{"key", "--delay", "20"};
    for (char c : digits) keys.emplace_back(1, c);
    keys.emplace_back("Return");
    return keys;
}

// The ticket ids of the checks the server received.
std::vector<std::int64_t> CheckedTickets(const testpeer::TJsonRpcTestServer& server) {
    std::vector<std::int64_t> ids;
    for (const auto& request : server.Requests())
        if (request.RpcMethod() == "Tickets.Check")
            ids.push_back(request.Json()["params"]["ticketId"].get<std::int64_t>());
    return ids;
}

// Scans whose starts sweep across the moment the result panel goes back to idle (a second after the
// result shows, and the half second of the return): each next scan 2.20 to 2.86 s after the previous
// one's first key. A scan whose keys are still arriving at the return loses its head there; its tail
// must never be checked. Every check the server receives is a number that was scanned.
TEST_F(KioskEndToEndTest, ScansCutByTheReturnToIdleAreNeverChecked) {
    EnqueueLoginAndChecks({R"({"ticketNumber":"A-17","room":"214"})"},
                          [](testpeer::TScriptedReply& check) { check.repeat = true; });
    StartKiosk("host=" + server_.HostPort() +
               "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\nmessageTimeout=1\r\n");

    // Eight digits each, the last one dropped by the check: seven-digit numbers no tail can make.
    constexpr double kScanSeconds = 9 * 0.020;
    std::vector<std::string> sweep;
    std::set<std::int64_t> scanned;
    for (int i = 0; i <= 33; ++i) {
        const std::int64_t number = 1000100 + 37 * i;
        scanned.insert(number);
        for (std::string& key : ScanKeys(std::to_string(number) + std::to_string(i % 10)))
            sweep.push_back(std::move(key));
        const double gap = 2.20 + 0.02 * i;
        for (std::string word : {std::string("sleep"), std::to_string(gap - kScanSeconds)})
            sweep.push_back(std::move(word));
    }
    sweep.insert(sweep.begin(), "xdotool");
    ASSERT_TRUE(xserver_.Run(sweep, 4 * kPatience));
    std::this_thread::sleep_for(3s);  // the last scan's check

    const std::vector<std::int64_t> checked = CheckedTickets(server_);
    for (std::int64_t id : checked)
        EXPECT_TRUE(scanned.contains(id)) << "a check for " << id << ", never scanned";
    // Most scans are checked; those made while a result shows or cut by the return are dropped.
    EXPECT_GE(checked.size(), scanned.size() / 3);
}

// A scan cut by the return to idle and a scan typed right after its Return: the first is dropped
// whole, the second is checked whole.
TEST_F(KioskEndToEndTest, ScanRightAfterOneCutByTheReturnIsCheckedWhole) {
    EnqueueLoginAndChecks(
        {R"({"ticketNumber":"A-17","room":"214"})", R"({"ticketNumber":"A-18","room":"214"})"});
    StartKiosk("host=" + server_.HostPort() +
               "\r\nuser=7\r\npassword=secret\r\nclinic_id=3\r\nmessageTimeout=1\r\n");
    ASSERT_TRUE(xserver_.Run({"xdotool", "type", "--delay", "20", "12345"}));
    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 2; }, kPatience));
    // The result shows now; it goes back a second after, and the return holds the kiosk half a second
    // more. A scan of 90 keys from 0.4 s on is still arriving then.
    std::this_thread::sleep_for(400ms);
    std::vector<std::string> keys = ScanKeys(std::string(89, '3') + "1");
    for (std::string& key : ScanKeys("20406088")) keys.push_back(std::move(key));
    keys.insert(keys.begin(), "xdotool");
    ASSERT_TRUE(xserver_.Run(keys));

    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() >= 3; }, 15s))
        << "the second scan was not checked";
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(CheckedTickets(server_), (std::vector<std::int64_t>{1234, 2040608}));
}

// SIGTERM and SIGINT close the window as the exit taps do, with exit code 0.
TEST_F(KioskEndToEndTest, EndsCleanlyOnTerminationSignals) {
    for (int signal : {SIGTERM, SIGINT}) {
        StartKiosk("host=\r\n");
        ASSERT_TRUE(kiosk_.Signal(signal));
        EXPECT_EQ(kiosk_.WaitExit(kPatience), 0) << "signal " << signal;
    }
}

}  // namespace
