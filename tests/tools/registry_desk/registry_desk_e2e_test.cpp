// The registry desk program (registry_desk_program.cpp) over a fresh database in a private Xvfb,
// driven by xdotool as a clerk would, its screen read from Xvfb's own framebuffer:
// - a date its field refuses, left in a grid cell or in the data-aware edit, does not keep the program
//   from ending, by SIGTERM or by the window's close button, with or without a close handler of the
//   program's own and in either order of freeing the forms and shutting the units down: exit code 0,
//   the phone typed beside it posted, the refused date dropped, the database sound;
// - the doctor column's drop-down of 12 doctors in 7 rows paints its scroll bar, is scrolled by the
//   wheel to the 12th doctor, its thumb moving down, who is chosen by a click and stored;
// - after 200 Down keys the current row is painted whole above the grid's footer, while every move
//   opens the patient's visits again in the grid below;
// - in a bare grid (no footer, no filter row) whose last row is partly shown, Down keys one at a
//   time, and 200 at once, keep the current row whole and highlighted on the last whole row.
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/engine_tool.h"
#include "tests/support/patience.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd_image.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::FileText;
using testsupport::kPatience;
using testsupport::WaitFor;

// 12 doctors; 300 patients, patient n seen by doctor n mod 12 + 1 at 2026-02-10 09:00 plus n hours;
// 7 n mod 13 visits of patient n, the k-th costing 100 n + k.
constexpr const char* kSchema = R"sql(SET NAMES UTF8;
CREATE DATABASE '%DB%' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;
CREATE TABLE DOCTORS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL);
CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL, VISIT_AT TIMESTAMP,
  DOCTOR_ID INTEGER, PHONE VARCHAR(20));
CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, PATIENT_ID INTEGER NOT NULL, AMOUNT NUMERIC(12, 2));
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE V INTEGER = 1; BEGIN
  WHILE (I <= 12) DO BEGIN INSERT INTO DOCTORS VALUES (:I, 'Врач ' || LPAD(:I, 2, '0')); I = I + 1; END
  I = 1;
  WHILE (I <= 300) DO BEGIN
    INSERT INTO PATIENTS VALUES (:I, 'Пациент ' || :I, DATEADD(:I HOUR TO TIMESTAMP '2026-02-10 09:00'),
      MOD(:I, 12) + 1, NULL);
    K = 1;
    WHILE (K <= MOD(:I * 7, 13)) DO BEGIN
      INSERT INTO VISITS VALUES (:V, :I, 100 * :I + :K);
      V = V + 1;
      K = K + 1;
    END
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
)sql";

constexpr const char* kFirstPatientQuery =
    "SET HEADING OFF;\n"
    "SELECT ID || '|' || VISIT_AT || '|' || DOCTOR_ID || '|' || COALESCE(PHONE, '-') FROM PATIENTS"
    " WHERE ID = 1;\n";

constexpr const char* kFirstPatientAsMade = "1|2026-02-10 10:00:00.0000|2|-";
constexpr const char* kRefusedDate = "31.02.2026 10:00";

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Bottom() const { return y + height; }
    int CenterX() const { return x + width / 2; }
    int CenterY() const { return y + height / 2; }
};

// The program's status file: "name value..." a line.
class DeskStatus {
  public:
    explicit DeskStatus(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto space = line.find(' ');
            if (space != std::string::npos)
                values_[line.substr(0, space)] = line.substr(space + 1);
        }
    }
    std::string Value(const std::string& name) const {
        const auto it = values_.find(name);
        return it != values_.end() ? it->second : std::string();
    }
    std::optional<ScreenRect> Rect(const std::string& name) const {
        std::istringstream in(Value(name));
        ScreenRect r;
        if (in >> r.x >> r.y >> r.width >> r.height)
            return r;
        return std::nullopt;
    }

  private:
    std::map<std::string, std::string> values_;
};

// Asks a top-level window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool AskWindowToClose(const std::string& display, std::uint32_t window) {
    xcb_connection_t* conn = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(conn) != 0) {
        xcb_disconnect(conn);
        return false;
    }
    auto atom = [conn](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conn, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    const bool sent = xcb_flush(conn) > 0;
    xcb_disconnect(conn);
    return sent;
}

class RegistryDesk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xserver_.Display().empty()) << "Xvfb did not start";
        fs::create_directories(engineDir_);
        std::string schema = kSchema;
        schema.replace(schema.find("%DB%"), 4, database_.string());
        const fs::path script = dir_ / "schema.sql";
        std::ofstream(script) << schema;
        testsupport::ChildProcess isql;
        isql.Start({"/bin/sh", "-c",
                    std::string("exec '") + ISQL_PROGRAM + "' -q -i '" + script.string() + "' > '" +
                        (dir_ / "schema.log").string() + "' 2>&1"},
                   Environment());
        ASSERT_EQ(isql.WaitExit(kPatience), 0) << FileText(dir_ / "schema.log");
    }

    void TearDown() override {
        if (HasFailure())
            std::cerr << "program output:\n" << FileText(log_) << "\nlast status:\n" << FileText(status_);
    }

    std::vector<std::string> Environment() const {
        return {"DISPLAY=" + xserver_.Display(), "LC_ALL=ru_RU.UTF-8", "FIREBIRD_LOCK=" + engineDir_.string(),
                "FIREBIRD_TMP=" + engineDir_.string()};
    }

    void Start(const std::vector<std::string>& options = {}) {
        fs::remove(status_);
        std::string command = std::string("exec '") + REGISTRY_DESK_PROGRAM + "' '" + database_.string() +
                              "' '" + status_.string() + "'";
        for (const std::string& option : options) command += " " + option;
        desk_.Start({"/bin/sh", "-c", command + " > '" + log_.string() + "' 2>&1"}, Environment());
        ASSERT_TRUE(WaitFor([&] { return Status().Value("state") == "browse" && Status().Rect("cell"); }))
            << "the desk did not show its patients";
    }

    DeskStatus Status() const { return DeskStatus(FileText(status_)); }

    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return xserver_.Run(args);
    }
    bool Type(const std::string& text) { return Xdotool({"type", "--delay", "40", text}); }
    // Keys as xdotool names them, blank-separated, pressed one after another.
    bool Key(const std::string& keys) {
        std::vector<std::string> args{"key", "--delay", "60"};
        std::istringstream names(keys);
        for (std::string name; names >> name;) args.push_back(name);
        return Xdotool(args);
    }
    bool ClickAt(int x, int y) {
        return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }

    // What a shell command printed on this display.
    std::string Output(const std::string& command) {
        const fs::path out = dir_ / "output.txt";
        testsupport::ChildProcess shell;
        shell.Start({"/bin/sh", "-c", command + " > '" + out.string() + "' 2>/dev/null"}, Environment());
        shell.WaitExit(kPatience);
        return FileText(out);
    }
    // The close button of the desk's window, pressed again while the program goes on running: with
    // no window manager the first request may come before Qt listens for it.
    bool CloseWindow() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::istringstream ids(Output("xdotool search --onlyvisible --name '^registry_desk$'"));
            std::uint32_t window = 0;
            if (!(ids >> window) || !AskWindowToClose(xserver_.Display(), window))
                return false;
            if (WaitFor([&] { return !desk_.Running(); }, 2s))
                return true;
        }
        return false;
    }

    // The screen as Xvfb holds it, once the last input's painting had a moment to reach it.
    XwdImage Screen() {
        Xdotool({"sleep", "0.5"});
        return XwdImage(xserver_.FramebufferFile());
    }

    // Once the current record is `recno`, its cell is painted whole: inside the grid, and filled with
    // the selection's colour from its top to its bottom. Gives the cell, the grid and the screen.
    struct CurrentCellView {
        ScreenRect current, grid;
        XwdImage screen;
        std::uint32_t fill;
    };
    std::optional<CurrentCellView> ExpectWholeCurrentCell(const std::string& recno) {
        if (!WaitFor([&] { return Status().Value("recno") == recno; })) {
            ADD_FAILURE() << "the current record is " << Status().Value("recno") << ", not " << recno;
            return std::nullopt;
        }
        CurrentCellView view{*Status().Rect("current"), *Status().Rect("grid"), Screen(), 0};
        EXPECT_LE(view.current.Bottom(), view.grid.Bottom());
        view.fill = view.screen.Rgb(view.current.x + 3, view.current.y + 2);
        EXPECT_NE(view.fill, 0xFFFFFFu) << "the current cell's top is not highlighted";
        EXPECT_EQ(view.screen.Rgb(view.current.x + 3, view.current.Bottom() - 2), view.fill)
            << "the current cell is cut";
        return view;
    }

    // What an engine tool (its path and options, then the database) printed; its exit code 0.
    std::string RunEngineTool(const std::string& options) {
        return testsupport::RunEngineTool(options, database_, dir_ / "tool.txt", Environment());
    }
    void ExpectSoundDatabase() {
        EXPECT_EQ(RunEngineTool(std::string("'") + GFIX_PROGRAM + "' -v -full"), "");
    }
    // Patient 1 as the server holds it, "ID|VISIT_AT|DOCTOR_ID|PHONE".
    std::string FirstPatient() {
        const fs::path script = dir_ / "first.sql";
        std::ofstream(script) << kFirstPatientQuery;
        std::istringstream lines(
            RunEngineTool(std::string("'") + ISQL_PROGRAM + "' -q -i '" + script.string() + "'"));
        for (std::string line; std::getline(lines, line);) {
            line.erase(line.find_last_not_of(" \r") + 1);
            if (!line.empty())
                return line;
        }
        return {};
    }

    testsupport::TempDir dir_{"registry_desk_e2e"};
    fs::path engineDir_ = dir_ / "engine";
    fs::path database_ = dir_ / "clinic.fdb";
    fs::path status_ = dir_ / "status.txt";
    fs::path log_ = dir_ / "desk.log";
    testsupport::XvfbServer xserver_{"1024x768x24", dir_.Path().string()};
    testsupport::ChildProcess desk_;
};

struct EndingCase {
    const char* what;
    bool inEdit;    // the refused date is in the data-aware edit, else in the grid's cell
    bool bySignal;  // SIGTERM, else the window's close button
    std::vector<std::string> options;
};

TEST_F(RegistryDesk, ARefusedDateDoesNotKeepTheProgramFromEnding) {
    const EndingCase cases[] = {
        {"cell, SIGTERM", false, true, {}},
        {"cell, SIGTERM, close handler", false, true, {"--close-handler"}},
        {"cell, close button", false, false, {}},
        {"cell, close button, close handler", false, false, {"--close-handler"}},
        {"cell, SIGTERM, forms freed first", false, true, {"--forms-first"}},
        {"edit, SIGTERM", true, true, {}},
        {"edit, close button", true, false, {}},
        {"edit, close button, close handler", true, false, {"--close-handler"}},
        {"edit, close button, forms freed first", true, false, {"--forms-first"}},
    };
    int phone = 100;
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.options);
        const std::string typedPhone = "+7 900 " + std::to_string(++phone);
        // The phone cell, then back to the visit's time in the same row: the phone is in the record.
        const std::optional<ScreenRect> cell = Status().Rect("cell");
        ASSERT_TRUE(cell.has_value());
        ASSERT_TRUE(Key("Right Right"));
        ASSERT_TRUE(Type(typedPhone));
        ASSERT_TRUE(ClickAt(cell->CenterX(), cell->CenterY()));
        ASSERT_TRUE(WaitFor(
            [&] { return Status().Value("state") == "edit" && Status().Rect("cell")->x == cell->x; }));
        if (c.inEdit) {
            const std::optional<ScreenRect> edit = Status().Rect("edit");
            ASSERT_TRUE(edit.has_value());
            ASSERT_TRUE(ClickAt(edit->CenterX(), edit->CenterY()));
            ASSERT_TRUE(Key("ctrl+a"));
        }
        ASSERT_TRUE(Type(kRefusedDate));
        if (c.bySignal)
            ASSERT_TRUE(desk_.Signal(SIGTERM));
        else
            ASSERT_TRUE(CloseWindow());
        ASSERT_EQ(desk_.WaitExit(kPatience), 0) << FileText(log_);
        ExpectSoundDatabase();
        // Either end writes what was typed before a close handler runs, the refused date dropped,
        // so the handler's post is not refused on it; without a handler the record is posted once
        // the form closes. Either way the phone is stored.
        EXPECT_EQ(FirstPatient(), "1|2026-02-10 10:00:00.0000|2|" + typedPhone);
        EXPECT_EQ(FileText(log_).find("not saved"), std::string::npos) << FileText(log_);
    }
}

// The doctor column's drop-down holds 12 doctors in its 7 rows: its scroll bar is painted down its
// right side, where the rows would otherwise show the list's white. The wheel turned over the list
// scrolls it to its end, its thumb shown moved down at once, and a click on its last row chooses the
// 12th doctor, who is stored.
TEST_F(RegistryDesk, TheDoctorsDropDownShowsItsScrollBarAndScrollsByTheWheel) {
    Start();
    ASSERT_TRUE(Key("Right F2 alt+Down"));
    ASSERT_TRUE(WaitFor([&] { return Status().Rect("list").has_value(); })) << "no drop-down";
    const ScreenRect list = *Status().Rect("list");
    const XwdImage opened = Screen();
    auto whiteIn = [&list](const XwdImage& screen, int x) {
        int white = 0;
        for (int y = list.y + 4; y < list.Bottom() - 4; ++y) white += screen.Rgb(x, y) == 0xFFFFFF ? 1 : 0;
        return white;
    };
    const int barX = list.x + list.width - 10;
    EXPECT_GT(whiteIn(opened, list.x + list.width / 2), 0) << "the rows' background is not white";
    // The bar's own light edges aside, the column is the bar's.
    EXPECT_LT(whiteIn(opened, barX), (list.height - 8) / 4) << "no scroll bar at the list's right side";

    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(list.CenterX()), std::to_string(list.CenterY())}));
    for (int notch = 0; notch < 8; ++notch) ASSERT_TRUE(Xdotool({"click", "5"}));
    // The thumb stands lower than it did: the bar's column is lighter above it and darker below.
    const XwdImage scrolled = Screen();
    auto thumbBottom = [&](const XwdImage& screen) {
        // The dark lower edges down the bar: the upper arrow's, the thumb's, the lower arrow's.
        std::vector<int> edges;
        for (int y = list.y; y < list.Bottom(); ++y)
            if (screen.Rgb(barX, y) == 0x404040)
                edges.push_back(y);
        return edges.size() == 3 ? edges[1] : -1;
    };
    EXPECT_GT(thumbBottom(opened), 0) << "no thumb between the arrows";
    EXPECT_GT(thumbBottom(scrolled), thumbBottom(opened)) << "the bar's thumb did not move down";
    // The last row of the list scrolled to its end is the 12th doctor.
    ASSERT_TRUE(Xdotool(
        {"mousemove", std::to_string(list.CenterX()), std::to_string(list.Bottom() - 8), "click", "1"}));
    ASSERT_TRUE(WaitFor([&] { return !Status().Rect("list").has_value(); })) << "the click did not choose";
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(WaitFor([&] { return Status().Value("recno") == "2"; }));
    ASSERT_TRUE(desk_.Signal(SIGTERM));
    ASSERT_EQ(desk_.WaitExit(kPatience), 0) << FileText(log_);
    EXPECT_EQ(FirstPatient(), "1|2026-02-10 10:00:00.0000|12|-");
}

// After 200 Down keys the current cell is painted whole: inside the grid, and filled with the
// selection's colour from its top to its bottom.
TEST_F(RegistryDesk, TwoHundredDownKeysKeepTheCurrentRowWhole) {
    Start();
    ASSERT_TRUE(Xdotool({"key", "--repeat", "200", "--delay", "15", "Down"}));
    ExpectWholeCurrentCell("201");
    ASSERT_TRUE(desk_.Signal(SIGTERM));
    EXPECT_EQ(desk_.WaitExit(kPatience), 0) << FileText(log_);
}

// The registry desk's bare grid: 15 whole rows of 17 pixels and 8 pixels of a 16th, a check box and
// an edit on the patient below, the visits opened again on every move. Down keys 120 ms apart take
// the current patient past the 15th row, then 200 Downs at once: each time the current row is the
// last whole one, highlighted from its top to its bottom, and the partly shown row below it is not.
TEST_F(RegistryDesk, ABareGridKeepsTheCurrentRowWholeKeyByKey) {
    Start({"--bare"});
    auto expectWholeCurrentRow = [&](const std::string& recno) {
        const std::optional<CurrentCellView> view = ExpectWholeCurrentCell(recno);
        if (!view)
            return;
        for (int y = view->current.Bottom() + 1; y < view->grid.Bottom(); ++y)
            EXPECT_NE(view->screen.Rgb(view->current.x + 3, y), view->fill)
                << "highlighted below the current row at " << y;
    };
    ASSERT_TRUE(Xdotool({"key", "--repeat", "20", "--delay", "120", "Down"}));
    expectWholeCurrentRow("21");
    ASSERT_TRUE(Xdotool({"key", "--repeat", "200", "--delay", "15", "Down"}));
    expectWholeCurrentRow("221");
    ASSERT_TRUE(desk_.Signal(SIGTERM));
    EXPECT_EQ(desk_.WaitExit(kPatience), 0) << FileText(log_);
}

}  // namespace
