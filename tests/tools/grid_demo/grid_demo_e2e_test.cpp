// The grid demo over a fresh database in a private X server, driven by xdotool as a user would,
// clicking where the demo reports its targets: a room typed into the filter row, the amount's
// title clicked up and down, a date picked from a cell's calendar and an amount typed over, a note
// typed below the grid, the grid exported by Ctrl+E and read back by Python's CSV reader, and the
// visits read back from the database with isql once the demo has closed. Dates are typed as the
// grid shows them, into a cell, into the filter row and into the find dialog; screenshots of the
// window, a cell editor, the find dialog and the calendar are kept as PNG files for people to look at.
// The demo's message boxes are checked on the screen with no window manager and under openbox, with a
// signal ending the demo while one is open; a program without close handlers ends on a signal with
// the cell being typed into kept.
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/data_grid/soffice_convert.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_tool.h"
#include "tests/support/patience.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_frames.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd_image.h"
#include "tests/tools/grid_demo/demo_targets.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using grid_demo_test::DemoTargets;
using grid_demo_test::ReadDemoTargets;
using Rows = std::vector<std::vector<std::string>>;
using testsupport::FileText;
using testsupport::kPatience;
using testsupport::WaitFor;

// Python's CSV reader turns the export into a JSON list of rows.
constexpr const char* kCsvToJson =
    "import csv, json, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    rows = list(csv.reader(f, delimiter=';', quotechar='\"', doublequote=True, strict=True))\n"
    "print(json.dumps(rows))\n";

constexpr const char* kVisitsQuery =
    "SET HEADING OFF;\n"
    "SELECT ID || '|' || CUSTOMER_ID || '|' || VISIT_DATE || '|' || ROOM || '|' || AMOUNT || '|' || PAID"
    " || '|' || COALESCE(NOTE, '-') FROM VISITS ORDER BY ID;\n";

// Writes each of the demo's shown top-level windows as "<file> <x> <y>" and its own dump to <file>:
// `xwd -root` composes Qt's windows one by one and blanks a dialog or drop-down lying wholly inside
// the main window, while a window read by its own id comes back drawn.
constexpr const char* kDumpWindows = R"sh(
cd "$1" && for w in $(xdotool search --onlyvisible --classname grid_demo); do
  eval $(xdotool getwindowgeometry --shell $w)
  xwd -id $w -silent -out window_$w.xwd && echo "window_$w.xwd $X $Y"
done > windows.txt)sh";

// The screen's xwd dump with the windows' own dumps laid over it, larger windows first, as a PNG.
bool SaveAsPng(const fs::path& screen, const fs::path& windowList, const fs::path& png) {
    const XwdImage shot(screen.string());
    QImage image(shot.Width(), shot.Height(), QImage::Format_RGB32);
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) image.setPixel(x, y, 0xFF000000u | shot.Rgb(x, y));
    struct Placed {
        XwdImage image;
        int left, top;
    };
    std::vector<Placed> windows;
    std::istringstream lines(FileText(windowList));
    std::string file;
    for (int left = 0, top = 0; lines >> file >> left >> top;)
        windows.push_back({XwdImage((windowList.parent_path() / file).string()), left, top});
    std::stable_sort(windows.begin(), windows.end(), [](const Placed& a, const Placed& b) {
        return a.image.Width() * a.image.Height() > b.image.Width() * b.image.Height();
    });
    for (const Placed& w : windows)
        for (int y = 0; y < w.image.Height(); ++y)
            for (int x = 0; x < w.image.Width(); ++x)
                if (image.rect().contains(w.left + x, w.top + y))
                    image.setPixel(w.left + x, w.top + y, 0xFF000000u | w.image.Rgb(x, y));
    return image.save(QString::fromStdString(png.string()), "PNG");
}

// The demo program over a database in the test's folder; GridDemoEndToEnd starts it with the test.
class GridDemoProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xserver_.Display().empty()) << "Xvfb did not start";
        fs::create_directories(engineDir_);
    }

    void Launch() {
        fs::remove(targets_);
        const std::string command = std::string("exec '") + GRID_DEMO_PROGRAM + "' '" + database_.string() +
                                    "' '" + export_.string() + "' --target-rects '" + targets_.string() +
                                    "' > '" + log_.string() + "' 2>&1";
        demo_.Start({"/bin/sh", "-c", command}, Environment());
    }
    // Starts the demo and waits until it shows the visits.
    void StartDemo() {
        Launch();
        ASSERT_TRUE(WaitFor([&] { return Targets().rows.size() == 7; }, kPatience))
            << "the demo did not show its visits\n"
            << FileText(log_);
    }

    void TearDown() override {
        if (!HasFailure())
            return;
        // Kept beside the test's log, outside the scratch folder that goes with the test.
        const fs::path shot = fs::current_path() / "grid_demo_e2e_failure.xwd";
        xserver_.Run({"xwd", "-root", "-silent", "-out", shot.string()});
        std::cerr << "screenshot: " << shot << "\ndemo output:\n"
                  << FileText(log_) << "\nlast targets:\n"
                  << FileText(targets_);
    }

    std::vector<std::string> Environment() const {
        return {"DISPLAY=" + xserver_.Display(), "LC_ALL=" + locale_, "FIREBIRD_LOCK=" + engineDir_.string(),
                "FIREBIRD_TMP=" + engineDir_.string()};
    }
    DemoTargets Targets() const { return ReadDemoTargets(targets_); }

    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return xserver_.Run(args);
    }
    // Clicks the middle of a target once the demo reports it.
    bool Click(const std::string& target) {
        std::optional<grid_demo_test::TargetRect> rect;
        if (!WaitFor([&] { return (rect = Targets().Find(target)).has_value(); }))
            return false;
        return Xdotool(
            {"mousemove", std::to_string(rect->CenterX()), std::to_string(rect->CenterY()), "click", "1"});
    }
    // Clicks a cell, then the editor's button once it shows in that cell.
    bool ClickCellButton(const std::string& cellTarget) {
        return Click(cellTarget) && WaitFor([&] { return ButtonOnRowOf(cellTarget); }) && Click("button");
    }
    bool Type(const std::string& text) { return Xdotool({"type", "--delay", "40", text}); }
    bool Key(const std::string& keys) { return Xdotool({"key", "--delay", "60", keys}); }

    // The screen as a PNG in the test's working folder, kept after the test for people to look at.
    void Screenshot(const std::string& name) {
        const fs::path folder = fs::current_path() / "grid_demo_screens";
        fs::create_directories(folder);
        const fs::path xwd = dir_ / (name + ".xwd");
        const fs::path png = folder / (name + ".png");
        // A moment for the last input's painting to reach the screen.
        ASSERT_TRUE(Xdotool({"sleep", "0.4"}));
        ASSERT_TRUE(xserver_.Run({"xwd", "-root", "-silent", "-out", xwd.string()}));
        const fs::path windows = dir_ / name;
        fs::create_directories(windows);
        ASSERT_TRUE(xserver_.Run({"/bin/sh", "-c", kDumpWindows, "sh", windows.string()}));
        ASSERT_TRUE(SaveAsPng(xwd, windows / "windows.txt", png)) << png;
        std::cout << "screenshot: " << png.string() << '\n';
    }

    // Whether the cell editor's button shows on the row of the named cell.
    bool ButtonOnRowOf(const std::string& cell) {
        const auto at = Targets().Find(cell);
        const auto button = Targets().Find("button");
        return at && button && button->y == at->y;
    }

    bool RowsBecome(const std::vector<int>& rows) {
        return WaitFor([&] { return Targets().rows == rows; });
    }
    bool CellShows(int visit, const std::string& field, const std::string& text) {
        return WaitFor([&] { return Targets().CellText(visit, field) == text; });
    }
    bool FooterShows(const std::string& field, const std::string& text) {
        return WaitFor([&] {
            const auto footer = Targets().Find("footer " + field);
            return footer && footer->text == text;
        });
    }
    // Clicks a filter cell, types the condition over what it held, and applies it by Enter.
    bool Filter(const std::string& field, const std::string& condition) {
        return Click("filter " + field) && Key("ctrl+a") && Key("BackSpace") &&
               (condition.empty() || Type(condition)) && Key("Return");
    }

    Rows ReadExport() {
        const fs::path script = dir_ / "csv_to_json.py";
        std::ofstream(script) << kCsvToJson;
        const fs::path json = dir_ / "export.json";
        testsupport::ChildProcess python;
        python.Start(
            {"/bin/sh", "-c",
             "exec python3 '" + script.string() + "' '" + export_.string() + "' > '" + json.string() + "'"});
        EXPECT_EQ(python.WaitExit(kPatience), 0) << "the CSV reader refused the export:\n"
                                                 << FileText(export_);
        return nlohmann::json::parse(FileText(json), nullptr, false).get<Rows>();
    }

    // What an engine tool (its path and options, then the database) printed; its exit code 0.
    std::string RunEngineTool(const std::string& options) {
        return testsupport::RunEngineTool(options, database_, dir_ / "tool.txt", Environment());
    }

    // The engine's full check of the database: nothing to report.
    void ExpectSoundDatabase() {
        EXPECT_EQ(RunEngineTool(std::string("'") + GFIX_PROGRAM + "' -v -full"), "");
    }

    // The visits as the server holds them, "ID|CUSTOMER_ID|VISIT_DATE|ROOM|AMOUNT|PAID|NOTE".
    std::vector<std::string> ServerVisits() {
        const fs::path script = dir_ / "visits.sql";
        std::ofstream(script) << kVisitsQuery;
        const std::string output =
            RunEngineTool(std::string("'") + ISQL_PROGRAM + "' -q -i '" + script.string() + "'");
        std::vector<std::string> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            line.erase(line.find_last_not_of(" \r") + 1);
            if (!line.empty())
                rows.push_back(line);
        }
        return rows;
    }

    testsupport::TempDir dir_{"grid_demo_e2e"};
    fs::path engineDir_ = dir_ / "engine";
    fs::path database_ = dir_ / "visits.fdb";
    fs::path export_ = dir_ / "visits.csv";
    fs::path targets_ = dir_ / "targets.txt";
    fs::path log_ = dir_ / "demo.log";
    testsupport::XvfbServer xserver_{"1024x768x24"};
    testsupport::ChildProcess demo_;
    std::string locale_ = "C";
};

class GridDemoEndToEnd : public GridDemoProgram {
  protected:
    void SetUp() override {
        GridDemoProgram::SetUp();
        StartDemo();
    }
};

TEST_F(GridDemoEndToEnd, FilteredSortedEditedVisitsAreExportedAndCommitted) {
    // The filter row: the room typed into its cell, then Enter.
    ASSERT_TRUE(Click("filter ROOM"));
    ASSERT_TRUE(Type("101"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(RowsBecome({1, 3, 5, 7})) << "the filter kept other rooms";

    // The amount's title: up, then down. The pause keeps the two clicks from making a double click.
    ASSERT_TRUE(Click("title AMOUNT"));
    ASSERT_TRUE(RowsBecome({5, 3, 7, 1})) << "not sorted up by the amount";
    ASSERT_TRUE(Xdotool({"sleep", "0.6"}));
    ASSERT_TRUE(Click("title AMOUNT"));
    ASSERT_TRUE(RowsBecome({1, 7, 3, 5})) << "not sorted down by the amount";

    // Visit 7: a day picked from its date cell's calendar, its amount typed over, then Down.
    ASSERT_TRUE(ClickCellButton("cell 7 VISIT_DATE")) << "no button in the date cell";
    ASSERT_TRUE(Click("day 2024-03-20")) << "no calendar";
    ASSERT_TRUE(CellShows(7, "VISIT_DATE", "20.03.2024"));
    ASSERT_TRUE(Click("cell 7 AMOUNT"));
    ASSERT_TRUE(Type("700"));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(CellShows(7, "AMOUNT", "700.0000"));
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "browse"; })) << "the edited visit was not posted";

    // Visit 3, now current: its note typed into the edit below the grid, then Tab.
    ASSERT_TRUE(Click("control NOTE"));
    ASSERT_TRUE(Type("needs x-ray"));
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(CellShows(3, "NOTE", "needs x-ray")) << "the grid does not show the note";

    ASSERT_TRUE(Key("ctrl+e"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(export_); })) << "nothing exported";
    const Rows expected = {
        {"№", "Пациент", "Дата", "Кабинет", "Сумма", "Оплачено", "Примечание"},
        {"1", "Ivanova Anna", "04.03.2024", "101", "1,500.0000", "True", "first visit"},
        {"7", "Ivanova Anna", "20.03.2024", "101", "700.0000", "False", ""},
        {"3", "Sidorov Pavel", "05.03.2024", "101", "250.2500", "False", "needs x-ray"},
        {"5", "Petrov Boris", "07.03.2024", "101", "99.9900", "True", "repeat"},
        // The count of the visits and the sum of their amounts, 640 having become 700.
        {"4", "", "", "", "2,550.2400", "", ""},
    };
    EXPECT_EQ(ReadExport(), expected);

    ASSERT_TRUE(Click("control CLOSE"));
    EXPECT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    EXPECT_EQ(ServerVisits(), (std::vector<std::string>{
                                  "1|1|2024-03-04|101|1500.0000|TRUE|first visit",
                                  "2|2|2024-03-05|205|700.5000|FALSE|-",
                                  "3|3|2024-03-05|101|250.2500|FALSE|needs x-ray",
                                  "4|1|2024-03-06|102|3000.0000|TRUE|-",
                                  "5|2|2024-03-07|101|99.9900|TRUE|repeat",
                                  "6|3|2024-03-11|205|1200.0000|FALSE|-",
                                  "7|1|2024-03-20|101|700.0000|FALSE|-",
                              }));
}

// Amounts typed as the grid shows them, with or without their group separators, filter the visits.
TEST_F(GridDemoEndToEnd, AmountsTypedAsShownFilter) {
    ASSERT_TRUE(CellShows(1, "AMOUNT", "1,500.0000"));
    ASSERT_TRUE(FooterShows("AMOUNT", "7,390.7400"));
    for (const char* typed : {"1,500.0000", "1500", "1,500"}) {
        ASSERT_TRUE(Filter("AMOUNT", typed));
        ASSERT_TRUE(RowsBecome({1})) << typed << "\n" << FileText(log_);
    }
    ASSERT_TRUE(FooterShows("AMOUNT", "1,500.0000"));
}

// A condition typed into one filter cell stays when the user clicks into another; Enter applies both.
TEST_F(GridDemoEndToEnd, ConditionsOfTwoFilterCellsApplyTogether) {
    ASSERT_TRUE(Click("filter ROOM"));
    ASSERT_TRUE(Type("101"));
    ASSERT_TRUE(Click("filter ID"));
    ASSERT_TRUE(Type(">2"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(RowsBecome({3, 5, 7})) << "both conditions should hold";
}

// The drop-down grid of the patient's cell grows under a drag of its size grip and stays open.
TEST_F(GridDemoEndToEnd, TheDropDownGridIsSizedByItsGrip) {
    ASSERT_TRUE(ClickCellButton("cell 1 CUSTOMER")) << "no button in the patient's cell";
    std::optional<grid_demo_test::TargetRect> list;
    std::optional<grid_demo_test::TargetRect> grip;
    ASSERT_TRUE(WaitFor([&] {
        const DemoTargets targets = Targets();
        list = targets.Find("list");
        grip = targets.Find("grip");
        return list && grip;
    })) << "no drop-down grid with a grip";
    // The grip is a triangle in the lower right corner: pressed near that corner.
    const int x = grip->x + grip->width - 3;
    const int y = grip->y + grip->height - 3;
    ASSERT_TRUE(
        Xdotool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "mousedown", "1"}));
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(Xdotool(
            {"mousemove", std::to_string(x + 20 * step), std::to_string(y + 15 * step), "sleep", "0.1"}));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] {
        const auto sized = Targets().Find("list");
        return sized && sized->width >= list->width + 60 && sized->height >= list->height + 30;
    })) << "the drop-down grid did not follow the grip";
    ASSERT_TRUE(Xdotool({"sleep", "0.3"}));
    EXPECT_TRUE(Targets().Find("list").has_value()) << "the drag closed the drop-down";
}

// A user types what the grid shows: a date in a cell posts, in the filter row it filters, and the
// find dialog, filled from the date cell, finds that very row.
TEST_F(GridDemoEndToEnd, DatesTypedAsShownPostFilterAndAreFound) {
    ASSERT_TRUE(CellShows(2, "VISIT_DATE", "05.03.2024"));
    Screenshot("window");

    // Visit 2's date typed over, as shown, then Down posts it. The first click may only bring the
    // window forward: the editor is in the date's cell once its button shows on that row.
    const auto editorInDateCell = [&] { return ButtonOnRowOf("cell 2 VISIT_DATE"); };
    ASSERT_TRUE(Click("cell 2 VISIT_DATE"));
    if (!WaitFor(editorInDateCell, 2s)) {
        ASSERT_TRUE(Click("cell 2 VISIT_DATE"));
    }
    ASSERT_TRUE(WaitFor(editorInDateCell)) << "the editor is not in the date's cell";
    // Home and End move the grid's column: the old text goes by Backspace and Delete.
    ASSERT_TRUE(Xdotool({"key", "--repeat", "10", "--delay", "30", "BackSpace"}));
    ASSERT_TRUE(Xdotool({"key", "--repeat", "10", "--delay", "30", "Delete"}));
    ASSERT_TRUE(Type("09.03.2024"));
    Screenshot("cell_editor");
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(CellShows(2, "VISIT_DATE", "09.03.2024")) << FileText(log_);
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "browse"; })) << "the edited visit was not posted";

    // The date filter: the one visit left on the 5th.
    ASSERT_TRUE(Click("filter VISIT_DATE"));
    ASSERT_TRUE(Type("05.03.2024"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(RowsBecome({3})) << "the date as shown did not filter\n" << FileText(log_);
    for (const char* key : {"ctrl+a", "BackSpace", "Return"}) ASSERT_TRUE(Key(key));
    ASSERT_TRUE(RowsBecome({1, 2, 3, 4, 5, 6, 7})) << "the filter was not cleared";

    // Ctrl+F on visit 4's date (the editor reached by the keyboard, its text selected): the dialog
    // takes the date as shown and its search, with "С учетом формата" on, finds visit 4.
    ASSERT_TRUE(Click("cell 4 ROOM"));
    ASSERT_TRUE(Key("Left"));
    ASSERT_TRUE(Key("ctrl+f"));
    ASSERT_TRUE(WaitFor([&] {
        const auto find = Targets().Find("find");
        return find && find->text == "06.03.2024";
    })) << "the find dialog did not take the date as shown";
    Screenshot("find_dialog");
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return Targets().found == "1"; })) << "the date was not found";
    EXPECT_EQ(Targets().current, 4);
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !Targets().Find("find"); })) << "the dialog did not close";

    // The calendar of visit 6's date cell.
    ASSERT_TRUE(Click("cell 6 VISIT_DATE"));
    ASSERT_TRUE(WaitFor([&] { return ButtonOnRowOf("cell 6 VISIT_DATE"); })) << "no button in the date cell";
    ASSERT_TRUE(Click("button"));
    ASSERT_TRUE(WaitFor([&] { return Targets().Find("day 2024-03-11").has_value(); })) << "no calendar";
    Screenshot("calendar");
    ASSERT_TRUE(Key("Escape"));

    ASSERT_TRUE(Click("control CLOSE"));
    EXPECT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    const std::vector<std::string> visits = ServerVisits();
    ASSERT_EQ(visits.size(), 7u);
    EXPECT_EQ(visits[1], "2|2|2024-03-09|205|700.5000|FALSE|-");
}

// SIGTERM and SIGINT end the demo as its Close button does: the note being typed is posted and
// committed, the database detached and sound, the exit code 0.
TEST_F(GridDemoEndToEnd, TerminationSignalsPostTheEditAndDetachCleanly) {
    std::string note = "first visit";
    for (const auto& [signal, typed] : {std::pair{SIGTERM, "+term"}, std::pair{SIGINT, "+int"}}) {
        if (!demo_.Running())
            StartDemo();
        ASSERT_TRUE(Click("control NOTE"));
        ASSERT_TRUE(Key("End"));
        ASSERT_TRUE(Type(typed));
        ASSERT_TRUE(WaitFor([&] { return Targets().state == "edit"; })) << "typing did not start an edit";
        ASSERT_TRUE(demo_.Signal(signal));
        ASSERT_EQ(demo_.WaitExit(kPatience), 0) << "signal " << signal << '\n' << FileText(log_);
        note += typed;
        ExpectSoundDatabase();
        const std::vector<std::string> visits = ServerVisits();
        ASSERT_FALSE(visits.empty());
        EXPECT_EQ(visits.front(), "1|1|2024-03-04|101|1500.0000|TRUE|" + note) << "signal " << signal;
    }
}

// The clinic's locale: amounts grouped by U+202F with a decimal comma in the cells and the footer,
// typed as shown (the group separator as a plain space, a no-break space or U+202F itself) into the
// filter row and into a cell, and the typed amount committed exact.
class GridDemoRussian : public GridDemoProgram {
  protected:
    void SetUp() override {
        locale_ = "ru_RU.UTF-8";
        GridDemoProgram::SetUp();
        StartDemo();
    }
};

TEST_F(GridDemoRussian, AmountsShowFilterAndPostAsTheLocaleWritesThem) {
    const std::string group = "\u202F";
    ASSERT_TRUE(CellShows(1, "AMOUNT", "1" + group + "500,0000"));
    ASSERT_TRUE(CellShows(2, "AMOUNT", "700,5000"));
    ASSERT_TRUE(FooterShows("AMOUNT", "7" + group + "390,7400")) << "the sum lost its fractions";
    Screenshot("ru_cells_footer");

    for (const std::string& space : {std::string(" "), std::string("\u00A0"), group}) {
        ASSERT_TRUE(Filter("AMOUNT", "1" + space + "500,0000"));
        ASSERT_TRUE(RowsBecome({1})) << "the amount as shown did not filter\n" << FileText(log_);
        ASSERT_TRUE(Filter("AMOUNT", ">1" + space + "000,5"));
        ASSERT_TRUE(RowsBecome({1, 4, 6})) << FileText(log_);
    }
    ASSERT_TRUE(FooterShows("AMOUNT", "5" + group + "700,0000"));
    Screenshot("ru_filtered");
    ASSERT_TRUE(Filter("AMOUNT", ""));
    ASSERT_TRUE(RowsBecome({1, 2, 3, 4, 5, 6, 7})) << "the filter was not cleared";

    // Visit 7's amount typed over as shown, then Up posts it (Down on the last row would append).
    ASSERT_TRUE(Click("cell 7 AMOUNT"));
    ASSERT_TRUE(Type("1 234,56"));
    ASSERT_TRUE(Key("Up"));
    ASSERT_TRUE(CellShows(7, "AMOUNT", "1" + group + "234,5600")) << FileText(log_);
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "browse"; })) << "the edited visit was not posted";
    ASSERT_TRUE(FooterShows("AMOUNT", "7" + group + "985,3000"));
    Screenshot("ru_edited");

    ASSERT_TRUE(Click("control CLOSE"));
    EXPECT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    const std::vector<std::string> visits = ServerVisits();
    ASSERT_EQ(visits.size(), 7u);
    EXPECT_EQ(visits[6], "7|1|2024-03-12|101|1234.5600|FALSE|-");
}

// The grid's clipboard with a spreadsheet, under ru_RU. Five visits selected by their indicators
// and copied (Ctrl+C) are read by LibreOffice Calc set to Russian as five rows of numbers and dates.
// Back the other way, Calc's text export of five rows (the same visits under new numbers) pasted
// into a new row (Insert on the paid column, which has no editor, then Ctrl+A and Ctrl+V) makes
// five new visits, committed as they were in the spreadsheet. One Calc run each way.
TEST_F(GridDemoRussian, FiveRowsGoToCalcAndComeBackAsNewVisits) {
    if (!soffice_test::OnPath("soffice") || !soffice_test::OnPath("xclip"))
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) or xclip is not installed";
    ASSERT_TRUE(CellShows(5, "NOTE", "repeat"));
    const auto id1 = Targets().Find("cell 1 ID"), id5 = Targets().Find("cell 5 ID");
    ASSERT_TRUE(id1 && id5);
    // The indicator lies left of the number's cell: a click selects a row, Shift with a click the
    // rows down to it.
    const std::string indicatorX = std::to_string(id1->x - 6);
    ASSERT_TRUE(Xdotool({"mousemove", indicatorX, std::to_string(id1->CenterY()), "click", "1"}));
    ASSERT_TRUE(Xdotool({"keydown", "shift", "mousemove", indicatorX, std::to_string(id5->CenterY()), "click",
                         "1", "keyup", "shift"}));
    ASSERT_TRUE(Key("ctrl+c"));
    const fs::path copied = dir_ / "copied.csv";
    ASSERT_TRUE(WaitFor([&] {
        return xserver_.Run({"/bin/sh", "-c", "xclip -o -selection clipboard > '" + copied.string() + "'"}) &&
               FileText(copied).find("repeat") != std::string::npos;
    })) << "nothing copied:\n"
        << FileText(copied);

    // Calc reads the clipboard's text (tab-separated, UTF-8, Russian): the titles, five visits and
    // the footer with their count and sum.
    soffice_test::Convert(dir_, {"--infilter=CSV:9,34,76,1,,1049"}, "fods", copied, {"LC_ALL=" + locale_});
    const soffice_test::Sheet sheet = soffice_test::ReadSheet(dir_ / "out" / "copied.fods");
    ASSERT_EQ(sheet.size(), 7u) << FileText(copied);
    const struct {
        double id;
        const char* date;
        double amount;
    } visits[] = {{1, "2024-03-04", 1500},
                  {2, "2024-03-05", 700.5},
                  {3, "2024-03-05", 250.25},
                  {4, "2024-03-06", 3000},
                  {5, "2024-03-07", 99.99}};
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto& row = sheet[r];
        ASSERT_GE(row.size(), 5u);
        EXPECT_EQ(row[0].type, "float");
        EXPECT_EQ(row[0].value, visits[r - 1].id);
        EXPECT_EQ(row[2].type, "date");
        EXPECT_EQ(row[2].date, visits[r - 1].date);
        EXPECT_EQ(row[4].type, "float");
        EXPECT_NEAR(row[4].value, visits[r - 1].amount, 1e-9);
    }
    EXPECT_EQ(sheet[6][4].type, "float");
    EXPECT_NEAR(sheet[6][4].value, 5550.74, 1e-9) << "the footer's sum";

    // The five visits as a clerk's spreadsheet would hold them under new numbers, written by Calc
    // as text: tab-separated, texts quoted, dates and amounts as Calc shows them in Russian.
    std::istringstream lines(FileText(copied));
    std::string line, rows;
    std::getline(lines, line);  // the titles
    for (int n = 101; n <= 105 && std::getline(lines, line);)
        rows += std::to_string(n++) + line.substr(line.find('\t')) + '\n';  // the line keeps its CR
    const fs::path spreadsheet = dir_ / "spreadsheet" / "visits.csv";
    fs::create_directories(spreadsheet.parent_path());
    std::ofstream(spreadsheet, std::ios::binary) << rows;
    soffice_test::Convert(dir_, {"--infilter=CSV:9,34,76,1,,1049"},
                          "csv:Text - txt - csv (StarCalc):9,34,76,1", spreadsheet, {"LC_ALL=" + locale_});
    const fs::path exported = dir_ / "out" / "visits.csv";
    ASSERT_NE(FileText(exported).find("\"Petrov Boris\"\t07.03.24\t101\t99,99"), std::string::npos)
        << "not Calc's text:\n"
        << FileText(exported);
    ASSERT_TRUE(xserver_.Run({"xclip", "-i", "-selection", "clipboard", exported.string()}));

    // A new row on the paid column: the grid itself takes the keys there.
    ASSERT_TRUE(Click("cell 7 NOTE"));
    ASSERT_TRUE(WaitFor([&] { return ButtonOnRowOf("cell 7 NOTE") || Targets().current == 7; }));
    ASSERT_TRUE(Key("Left"));
    ASSERT_TRUE(Key("Insert"));
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "insert"; })) << "no new row";
    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Key("ctrl+v"));
    ASSERT_TRUE(RowsBecome({1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 105, 7})) << FileText(log_);
    ASSERT_TRUE(CellShows(105, "AMOUNT", "99,9900"));

    ASSERT_TRUE(Click("control CLOSE"));
    EXPECT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    EXPECT_EQ(ServerVisits(), (std::vector<std::string>{
                                  "1|1|2024-03-04|101|1500.0000|TRUE|first visit",
                                  "2|2|2024-03-05|205|700.5000|FALSE|-",
                                  "3|3|2024-03-05|101|250.2500|FALSE|-",
                                  "4|1|2024-03-06|102|3000.0000|TRUE|-",
                                  "5|2|2024-03-07|101|99.9900|TRUE|repeat",
                                  "6|3|2024-03-11|205|1200.0000|FALSE|-",
                                  "7|1|2024-03-12|101|640.0000|FALSE|-",
                                  "101|1|2024-03-04|101|1500.0000|TRUE|first visit",
                                  "102|2|2024-03-05|205|700.5000|FALSE|-",
                                  "103|3|2024-03-05|101|250.2500|FALSE|-",
                                  "104|1|2024-03-06|102|3000.0000|TRUE|-",
                                  "105|2|2024-03-07|101|99.9900|TRUE|repeat",
                              }));
}

// A first start killed while it makes the database leaves no file that later starts refuse: the
// next start makes the database anew or opens the one finished, and the database is sound. Each
// moment of the kill is a test of its own, so that no one test holds seven starts of the demo.
class GridDemoFirstStart : public GridDemoProgram, public ::testing::WithParamInterface<int> {};

TEST_P(GridDemoFirstStart, AStartKilledWhileMakingTheDatabaseIsFollowedByOneThatWorks) {
    const int ms = GetParam();
    database_ = dir_ / ("visits_" + std::to_string(ms) + ".fdb");
    Launch();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    demo_.Signal(SIGKILL);
    demo_.WaitExit(kPatience);
    StartDemo();
    ASSERT_TRUE(demo_.Signal(SIGTERM));
    ASSERT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    ExpectSoundDatabase();
    EXPECT_EQ(ServerVisits().size(), 7u);
    // The building file of the killed start went with the start that followed.
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().string().find(".building"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(KilledAfter, GridDemoFirstStart, ::testing::Values(20, 60, 120, 200, 300, 500, 800),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "ms";
                         });

// A rectangle of the screen.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The message boxes the demo opens, with no window manager and under openbox: each paints its text
// and its button where the display shows them, takes Enter and Escape, and a signal with a box open
// ends the demo as it does without one. The screen is read as a viewer of the display sees it, from
// the root window: `xwd -root` composes Qt's windows one by one and shows a box lying inside the
// main window black, though the display shows it drawn.
class GridDemoBoxes : public GridDemoProgram, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        GridDemoProgram::SetUp();
        ASSERT_TRUE(screen_.Open(xserver_.Display()));
        if (GetParam()) {
            windowManager_.Start({OPENBOX_PROGRAM}, {"DISPLAY=" + xserver_.Display()});
            // Openbox makes its focus-cycling window as it takes over the screen.
            ASSERT_TRUE(WaitFor([&] {
                return xserver_.Run({"/bin/sh", "-c",
                                     "xdotool search --classname '^OPENBOX_FOCUS_CYCLE_POPUP$' > /dev/null"});
            })) << "openbox did not start";
        }
        StartDemo();
    }
    static std::string SetUpName() { return GetParam() ? "openbox" : "no_window_manager"; }

    // The shown window of that title, where the display shows it.
    std::optional<ScreenRect> Window(const std::string& title) {
        const fs::path geometry = dir_ / "geometry.txt";
        fs::remove(geometry);
        const std::string script = "xdotool search --onlyvisible --name '^" + title +
                                   "$' | head -n 1 | xargs -r xdotool getwindowgeometry --shell > '" +
                                   geometry.string() + "'";
        if (!xserver_.Run({"/bin/sh", "-c", script}))
            return std::nullopt;
        std::map<std::string, int> values;
        std::istringstream lines(FileText(geometry));
        for (std::string line; std::getline(lines, line);)
            if (const auto eq = line.find('='); eq != std::string::npos && line.substr(0, eq) != "WINDOW")
                values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        if (values["WIDTH"] <= 0 || values["HEIGHT"] <= 0)
            return std::nullopt;
        return ScreenRect{values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
    }
    std::optional<ScreenRect> BoxOnceShown(const std::string& title) {
        std::optional<ScreenRect> box;
        WaitFor([&] { return (box = Window(title)).has_value(); });
        return box;
    }
    bool Closes(const std::string& title) {
        return WaitFor([&] { return !Window(title).has_value(); });
    }

    // Painted as the display shows it: a light face over most of the box, dark text in its upper
    // half and its button's caption and edges in its lower half. A box left unpainted is black.
    ::testing::AssertionResult Painted(const ScreenRect& box) {
        std::optional<testsupport::WindowPixels> pixels;
        // The box's first paint may still be on its way.
        WaitFor([&] {
            pixels = screen_.Read(screen_.Root(), box.x, box.y, box.width, box.height);
            return pixels && testsupport::CountNear(*pixels, 0xEFEFEF, 24) * 2 > box.width * box.height;
        });
        if (!pixels)
            return ::testing::AssertionFailure() << "the screen could not be read";
        int light = 0;
        int darkAbove = 0;
        int darkBelow = 0;
        for (int y = 0; y < pixels->height; ++y)
            for (int x = 0; x < pixels->width; ++x) {
                const std::uint32_t rgb = pixels->rgb[static_cast<std::size_t>(y) * pixels->width + x];
                const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
                if (std::min({r, g, b}) > 200)
                    ++light;
                else if (std::max({r, g, b}) < 100)
                    ++(y < pixels->height / 2 ? darkAbove : darkBelow);
            }
        if (light * 2 > box.width * box.height && darkAbove >= 20 && darkBelow >= 10)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "light " << light << " of " << box.width * box.height
                                             << ", dark above " << darkAbove << ", below " << darkBelow;
    }

    // The screen as the display shows it, as a PNG in the test's working folder for people to look at.
    void ScreenAsShown(const std::string& name) {
        const fs::path folder = fs::current_path() / "grid_demo_screens";
        fs::create_directories(folder);
        const auto pixels = screen_.Read(screen_.Root(), 0, 0, 1024, 768);
        ASSERT_TRUE(pixels.has_value());
        QImage image(pixels->width, pixels->height, QImage::Format_RGB32);
        for (int y = 0; y < pixels->height; ++y)
            for (int x = 0; x < pixels->width; ++x)
                image.setPixel(x, y,
                               0xFF000000u | pixels->rgb[static_cast<std::size_t>(y) * pixels->width + x]);
        const fs::path png = folder / (name + "_" + SetUpName() + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG")) << png;
        std::cout << "screenshot: " << png.string() << '\n';
    }

    // A new visit with a room and no customer, sent by Up: the server refuses it and the demo
    // shows the refusal in the exception report.
    void PostARefusedVisit() {
        ASSERT_TRUE(Click("cell 7 ROOM"));
        ASSERT_TRUE(Key("Down"));
        ASSERT_TRUE(WaitFor([&] { return Targets().state == "insert"; })) << "no new visit";
        ASSERT_TRUE(Type("101"));
        ASSERT_TRUE(Key("Up"));
    }

    testsupport::WindowFrames screen_;
    testsupport::ChildProcess windowManager_;
};

// Opened from a key handler (Enter in the find dialog) and from a mouse handler (its find button
// clicked): the find dialog's "not found" message.
TEST_P(GridDemoBoxes, TheNotFoundMessagePaintsAndTakesEnterAndEscape) {
    ASSERT_TRUE(Click("cell 3 CUSTOMER"));
    ASSERT_TRUE(Key("ctrl+f"));
    ASSERT_TRUE(WaitFor([&] { return Targets().Find("find").has_value(); })) << "no find dialog";
    ASSERT_TRUE(Type("zzzq"));
    struct Case {
        const char* opener;
        std::function<bool()> open;
        const char* answer;
        const char* screenshot;
    };
    const Case cases[] = {{"Enter", [&] { return Key("Return"); }, "Return", "not_found_after_enter"},
                          {"a click", [&] { return Click("find next"); }, "Escape", "not_found_after_click"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.open()) << c.opener;
        const std::optional<ScreenRect> box = BoxOnceShown("grid_demo");
        ASSERT_TRUE(box.has_value()) << "no \"not found\" message after " << c.opener;
        EXPECT_TRUE(Painted(*box)) << c.opener;
        ScreenAsShown(c.screenshot);
        ASSERT_TRUE(Key(c.answer));
        EXPECT_TRUE(Closes("grid_demo")) << c.answer << " left the message open";
        EXPECT_TRUE(Targets().Find("find").has_value()) << c.answer << " closed the find dialog too";
    }
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !Targets().Find("find"); })) << "the dialog did not close";
    ASSERT_TRUE(Click("control CLOSE"));
    EXPECT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    EXPECT_EQ(ServerVisits().size(), 7u);
}

// Opened from a data handler: the report of a post the server refuses. Escape closes it; with it
// open again, SIGTERM or SIGINT closes it as cancelled and ends the demo with exit code 0, the
// refused visit let go and the database sound.
TEST_P(GridDemoBoxes, ASignalWithTheReportOfARefusedPostOpenEndsTheDemo) {
    for (const int signal : {SIGTERM, SIGINT}) {
        if (!demo_.Running())
            StartDemo();
        PostARefusedVisit();
        std::optional<ScreenRect> box = BoxOnceShown("grid_demo");
        ASSERT_TRUE(box.has_value()) << "no report of the refused post";
        EXPECT_TRUE(Painted(*box));
        if (signal == SIGTERM)
            ScreenAsShown("refused_post");
        ASSERT_TRUE(Key("Escape"));
        ASSERT_TRUE(Closes("grid_demo")) << "Escape left the report open";

        ASSERT_TRUE(Key("Up"));
        ASSERT_TRUE(BoxOnceShown("grid_demo").has_value()) << "no second report";
        ASSERT_TRUE(demo_.Signal(signal));
        ASSERT_EQ(demo_.WaitExit(kPatience), 0) << "signal " << signal << '\n' << FileText(log_);
        ExpectSoundDatabase();
        EXPECT_EQ(ServerVisits().size(), 7u) << "signal " << signal;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, GridDemoBoxes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoWindowManager";
                         });

// A program with the termination watch and no close handler of its own keeps the text typed into
// a grid cell and not yet left when SIGTERM or SIGINT ends it: exit code 0, the text in the database,
// the database sound.
class PlainGridProgram : public GridDemoProgram {
  protected:
    void StartProgram() {
        fs::remove(status_);
        const std::string command = std::string("exec '") + PLAIN_GRID_PROGRAM + "' '" + database_.string() +
                                    "' '" + status_.string() + "' > '" + log_.string() + "' 2>&1";
        demo_.Start({"/bin/sh", "-c", command}, Environment());
        ASSERT_TRUE(WaitFor([&] { return Status() == "browse|"; })) << "the program did not show the visits\n"
                                                                    << FileText(log_);
    }
    std::string Status() {
        std::string line = FileText(status_);
        line.erase(line.find_last_not_of('\n') + 1);
        return line;
    }
    fs::path status_ = dir_ / "status.txt";
};

TEST_F(PlainGridProgram, ASignalKeepsTheTextTypedIntoACell) {
    for (const auto& [signal, typed] :
         {std::pair{SIGTERM, "kept on term"}, std::pair{SIGINT, "kept on int"}}) {
        StartProgram();
        ASSERT_TRUE(Type(typed));
        const std::string shown = std::string("edit|") + typed;
        ASSERT_TRUE(WaitFor([&] { return Status() == shown; }))
            << "the cell did not take the text: " << Status();
        ASSERT_TRUE(demo_.Signal(signal));
        ASSERT_EQ(demo_.WaitExit(kPatience), 0) << "signal " << signal << '\n' << FileText(log_);
        ExpectSoundDatabase();
        const std::vector<std::string> visits = ServerVisits();
        ASSERT_FALSE(visits.empty());
        EXPECT_EQ(visits.front(), std::string("1|1|2024-03-04|101|1500.0000|TRUE|") + typed)
            << "signal " << signal;
    }
}

// A row the server refuses (a new visit without its customer) does not keep the program from
// ending on the signal: exit code 0, the row not stored, the database sound.
TEST_F(PlainGridProgram, ASignalEndsTheProgramWhenTheServerRefusesTheTypedRow) {
    StartProgram();
    // Down from the last visit appends a new one.
    ASSERT_TRUE(Xdotool({"key", "--repeat", "7", "--delay", "40", "Down"}));
    ASSERT_TRUE(Type("no customer"));
    ASSERT_TRUE(WaitFor([&] { return Status() == "insert|no customer"; })) << "no new visit: " << Status();
    ASSERT_TRUE(demo_.Signal(SIGTERM));
    ASSERT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    ExpectSoundDatabase();
    EXPECT_EQ(ServerVisits().size(), 7u);
}

// ---- Russian typed on a Russian keyboard layout, and a spreadsheet's cell pasted

// 71 letters and spaces, 131 bytes of UTF-8; its first 100 bytes end inside a word ("осм"), after
// which nothing more fits into 100 bytes.
constexpr const char* kRussianNote =
    "жалобы на острую боль в спине после падения на льду осмотр травматолога";

// The Russian layout's keysyms for the note's letters and the space, by their UTF-8.
const std::map<std::string, std::string>& RussianKeysyms() {
    static const std::map<std::string, std::string> keysyms = {
        {"а", "Cyrillic_a"},   {"б", "Cyrillic_be"},     {"в", "Cyrillic_ve"},   {"г", "Cyrillic_ghe"},
        {"д", "Cyrillic_de"},  {"е", "Cyrillic_ie"},     {"ж", "Cyrillic_zhe"},  {"з", "Cyrillic_ze"},
        {"и", "Cyrillic_i"},   {"й", "Cyrillic_shorti"}, {"к", "Cyrillic_ka"},   {"л", "Cyrillic_el"},
        {"м", "Cyrillic_em"},  {"н", "Cyrillic_en"},     {"о", "Cyrillic_o"},    {"п", "Cyrillic_pe"},
        {"р", "Cyrillic_er"},  {"с", "Cyrillic_es"},     {"т", "Cyrillic_te"},   {"у", "Cyrillic_u"},
        {"ф", "Cyrillic_ef"},  {"х", "Cyrillic_ha"},     {"ц", "Cyrillic_tse"},  {"ч", "Cyrillic_che"},
        {"ш", "Cyrillic_sha"}, {"щ", "Cyrillic_shcha"},  {"ы", "Cyrillic_yeru"}, {"ь", "Cyrillic_softsign"},
        {"э", "Cyrillic_e"},   {"ю", "Cyrillic_yu"},     {"я", "Cyrillic_ya"},   {" ", "space"}};
    return keysyms;
}

// The note's characters, each as its UTF-8 (the note has letters of two bytes and spaces only).
std::vector<std::string> CharactersOf(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = (static_cast<unsigned char>(text[i]) & 0x80) != 0 ? 2 : 1;
        chars.push_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

// What an editor keeps of the text typed character by character into room for `bytes` bytes.
std::string TypedWithinBytes(const std::string& text, std::size_t bytes) {
    std::string kept;
    for (const std::string& ch : CharactersOf(text))
        if (kept.size() + ch.size() <= bytes)
            kept += ch;
    return kept;
}

class GridDemoTyping : public GridDemoProgram {
  protected:
    // The keyboard as a Russian user has it: US and Russian, the Russian group on.
    bool UseRussianLayout() {
        return xserver_.Run({"setxkbmap", "-layout", "us,ru"}) && Xdotool({"key", "ISO_Next_Group"});
    }
    // The note typed key by key into the visit's note cell, then Down to post it; the text the cell
    // then shows.
    std::optional<std::string> TypeNoteIntoCell(int visit, const std::string& note) {
        const std::string cell = "cell " + std::to_string(visit) + " NOTE";
        // The first click may only bring the window forward; the second is in the cell's editor.
        if (!Click(cell) || !Xdotool({"sleep", "0.6"}) || !Click(cell))
            return std::nullopt;
        std::vector<std::string> keys = {"key", "--delay", "30"};
        for (const std::string& ch : CharactersOf(note)) keys.push_back(RussianKeysyms().at(ch));
        if (!Xdotool(keys) || !WaitFor([&] { return Targets().state == "edit"; }) || !Key("Down") ||
            !WaitFor([&] { return Targets().state == "browse"; }))
            return std::nullopt;
        return Targets().CellText(visit, "NOTE");
    }
    // Puts text on the X clipboard, as a spreadsheet's copy does; xclip stays to serve it.
    bool PutOnClipboard(const std::string& text) {
        return xserver_.Run({"/bin/sh", "-c",
                             "printf '%s' \"$1\" | xclip -selection clipboard -i >/dev/null 2>&1", "sh",
                             text});
    }
    // "NOTE|OCTET_LENGTH(NOTE)" of the visit as isql reads it in UTF-8.
    std::string ServerNote(int visit) {
        const fs::path script = dir_ / "note.sql";
        std::ofstream(script)
            << "SET HEADING OFF;\nSELECT NOTE || '|' || OCTET_LENGTH(NOTE) FROM VISITS WHERE ID = " << visit
            << ";\n";
        std::string output =
            RunEngineTool(std::string("'") + ISQL_PROGRAM + "' -q -ch UTF8 -i '" + script.string() + "'");
        output.erase(0, output.find_first_not_of(" \r\n"));
        output.erase(output.find_last_not_of(" \r\n") + 1);
        return output;
    }
    void CloseDemo() {
        ASSERT_TRUE(Click("control CLOSE"));
        ASSERT_EQ(demo_.WaitExit(kPatience), 0) << FileText(log_);
    }
    // A database in UTF8 made by isql beforehand: two visits without notes.
    void CreateUtf8Database() {
        const fs::path script = dir_ / "create.sql";
        std::ofstream(script)
            << "CREATE DATABASE '" << database_.string() << "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n"
            << "CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL,"
               " CITY VARCHAR(40));\n"
            << "CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, CUSTOMER_ID INTEGER NOT NULL"
               " REFERENCES CUSTOMERS (ID), VISIT_DATE DATE, ROOM VARCHAR(10), AMOUNT NUMERIC(18,4),"
               " PAID BOOLEAN DEFAULT FALSE NOT NULL, NOTE VARCHAR(100));\n"
            << "CREATE SEQUENCE GEN_VISITS_ID;\nCOMMIT;\n"
            << "INSERT INTO CUSTOMERS VALUES (1, 'Иванова Анна', 'Москва');\n"
            << "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 1, '2024-03-04', '101', 1500, TRUE, "
               "NULL);\n"
            << "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 1, '2024-03-05', '205', 700, FALSE, "
               "NULL);\n"
            << "COMMIT;\n";
        const fs::path output = dir_ / "create.txt";
        testsupport::ChildProcess isql;
        isql.Start({"/bin/sh", "-c",
                    std::string("exec '") + ISQL_PROGRAM + "' -q -ch UTF8 -i '" + script.string() + "' > '" +
                        output.string() + "' 2>&1"},
                   Environment());
        ASSERT_EQ(isql.WaitExit(kPatience), 0) << FileText(output);
    }
};

// In a database of character set NONE the note keeps 100 bytes: typing stops there, on a letter's
// boundary, and the server keeps what the cell shows.
TEST_F(GridDemoTyping, ARussianNoteStopsWhereTheNoneColumnIsFull) {
    StartDemo();
    ASSERT_TRUE(UseRussianLayout());
    const std::string expected = TypedWithinBytes(kRussianNote, 100);
    ASSERT_EQ(CharactersOf(kRussianNote).size(), 71u);
    ASSERT_EQ(std::string(kRussianNote).size(), 131u);
    const std::optional<std::string> shown = TypeNoteIntoCell(2, kRussianNote);
    ASSERT_TRUE(shown.has_value()) << FileText(log_);
    EXPECT_EQ(expected.size(), 100u);
    EXPECT_EQ(*shown, expected);
    CloseDemo();
    EXPECT_EQ(ServerNote(2), expected + "|" + std::to_string(expected.size()));
}

// In a UTF8 database the note keeps 100 characters: all 71 letters and spaces go in and are kept.
TEST_F(GridDemoTyping, ARussianNoteFitsWholeInAUtf8Column) {
    CreateUtf8Database();
    Launch();
    ASSERT_TRUE(WaitFor([&] { return Targets().rows.size() == 2; })) << "the demo did not show the visits\n"
                                                                     << FileText(log_);
    ASSERT_TRUE(UseRussianLayout());
    const std::optional<std::string> shown = TypeNoteIntoCell(1, kRussianNote);
    ASSERT_TRUE(shown.has_value()) << FileText(log_);
    EXPECT_EQ(*shown, kRussianNote);
    CloseDemo();
    EXPECT_EQ(ServerNote(1), std::string(kRussianNote) + "|131");
}

// A cell copied in a spreadsheet is "310" and a line feed. Pasted into a browsing row's cell by
// Ctrl+V or Shift+Insert, and into the data-aware edit below the grid, it is kept the first time
// and stored as the three characters.
TEST_F(GridDemoTyping, ASpreadsheetCellPastedFirstIsStoredWithoutItsLineFeed) {
    StartDemo();
    ASSERT_TRUE(PutOnClipboard("310\n"));
    ASSERT_TRUE(Click("cell 2 NOTE"));
    ASSERT_TRUE(Xdotool({"sleep", "0.6"}));
    ASSERT_TRUE(Click("cell 2 NOTE"));
    ASSERT_EQ(Targets().state, "browse");
    ASSERT_TRUE(Key("ctrl+v"));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(CellShows(2, "NOTE", "310")) << "the first Ctrl+V was lost";
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "browse"; }));
    ASSERT_TRUE(Key("shift+Insert"));
    ASSERT_TRUE(Key("Down"));
    ASSERT_TRUE(CellShows(3, "NOTE", "310")) << "the first Shift+Insert was lost";
    ASSERT_TRUE(WaitFor([&] { return Targets().state == "browse"; }));
    // Visit 4, now current: the edit below the grid.
    ASSERT_TRUE(Click("control NOTE"));
    ASSERT_TRUE(Key("ctrl+v"));
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(CellShows(4, "NOTE", "310")) << "the edit's paste was lost";
    CloseDemo();
    for (int visit : {2, 3, 4}) EXPECT_EQ(ServerNote(visit), "310|3") << "visit " << visit;
}

}  // namespace
