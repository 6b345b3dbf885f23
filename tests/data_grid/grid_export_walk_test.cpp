// The exporters' walk over the grid: what each selection kind exports, the data position and the
// dataset's controls restored on every path, footer sums over the exported records, the cell
// parameters the grid's and the columns' events give, and the text and CSV forms of the cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/variant.h"
#include "tests/data_grid/grid_export_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using grid_export_test::BookmarkOf;
using grid_export_test::GridExport;

// ID, NAME and QTY over rows 1..count: "n<id>" and id * 10.
struct ExportOverRows : ::testing::Test, GridExport {
    // Columns are added in field order, so column indexes 0, 1 and 2 are ID, NAME and QTY in every
    // test built on Fill. Titles are off, so the expected texts hold only record lines: cells
    // split by tabs, lines split by CRLF, and no CRLF after the last line.
    void Fill(int count) {
        Define({{"ID", ftInteger}, {"NAME", ftString, 20}, {"QTY", ftInteger}});
        for (int id = 1; id <= count; ++id)
            ds.AddRow({Variant(id), Variant("n" + std::to_string(id)), Variant(id * 10)});
        Open();
        AddColumn("ID");
        AddColumn("NAME");
        AddColumn("QTY");
        SetTitles(false);
    }
};

// The all flag is passed to Text. When it is true, every record is exported whatever is selected,
// as the last case shows by selecting only row 4.
TEST_F(ExportOverRows, EachSelectionKindExportsItsColumnsAndRecords) {
    Fill(6);
    struct Case {
        const char* what;
        std::function<void(ExportOverRows&)> select;
        bool all;
        const char* text;
    };
    const Case cases[] = {
        {"nothing selected writes nothing", [](ExportOverRows&) {}, false, ""},
        {"rows in the dataset's order",
         [](ExportOverRows& f) {
             // The rows are selected as 5 then 2, yet the export writes 2 before 5, following the
             // dataset's order and not the selection's.
             f.SelectRows({5, 2});
         },
         false, "2\tn2\t20\r\n5\tn5\t50"},
        {"a rectangle from its top record to its bottom one",
         [](ExportOverRows& f) {
             // The rectangle is anchored at column 2 on record 5, then extended up and left to
             // column 1 on record 3. The export still walks records 3 to 5 over columns 1 to 2, so
             // a rectangle drawn in either direction gives the same text.
             f.Selection().Rect().ExtendTo(2, BookmarkOf(5), false);
             f.Selection().Rect().ExtendTo(1, BookmarkOf(3), true);
         },
         false, "n3\t30\r\nn4\t40\r\nn5\t50"},
        {"a rectangle leaves out its hidden columns",
         [](ExportOverRows& f) {
             // With NAME hidden, the rectangle from column 0 to column 2 on record 6 writes only
             // ID and QTY, giving "6\t60".
             f.Column(1)->SetVisible(false);
             f.Selection().Rect().ExtendTo(0, BookmarkOf(6), false);
             f.Selection().Rect().ExtendTo(2, BookmarkOf(6), true);
         },
         false, "6\t60"},
        {"selected columns over every record",
         [](ExportOverRows& f) {
             // QTY is selected before ID, but cells come out in column order (ID, then QTY) for
             // each of the six records.
             f.Selection().Columns().SelectColumn(f.Column(2), false);
             f.Selection().Columns().SelectColumn(f.Column(0), true);
         },
         false, "1\t10\r\n2\t20\r\n3\t30\r\n4\t40\r\n5\t50\r\n6\t60"},
        {"the whole grid", [](ExportOverRows& f) { f.Selection().SelectWholeGrid(); }, false,
         "1\tn1\t10\r\n2\tn2\t20\r\n3\tn3\t30\r\n4\tn4\t40\r\n5\tn5\t50\r\n6\tn6\t60"},
        {"export all whatever is selected", [](ExportOverRows& f) { f.SelectRows({4}); }, true,
         "1\tn1\t10\r\n2\tn2\t20\r\n3\tn3\t30\r\n4\tn4\t40\r\n5\tn5\t50\r\n6\tn6\t60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from NAME visible and an empty selection. The hidden-column case would
        // otherwise leave NAME hidden for the cases after it.
        Column(1)->SetVisible(true);
        Selection().Reset();
        c.select(*this);
        EXPECT_EQ(Text(c.all), c.text);
    }
}

// With nothing selected and all false, both CSV and VCLDBIF give an empty string.
TEST_F(ExportOverRows, NoSelectionWritesNoFormatAtAll) {
    Fill(2);
    // RTF still writes its header and tables (see its own tests).
    for (const auto& exportClass :
         {ExportClass<TDBGridEhExportAsCSV>(), ExportClass<TDBGridEhExportAsVCLDBIF>()})
        EXPECT_EQ(Export(exportClass, false), "");
}

// Where the dataset stands: its record, and the place of that record in the grid's window.
struct Place {
    int recNo;
    int activeInWindow;
    bool operator==(const Place&) const = default;
};

// Each selection kind runs twice, once plainly and once with the third cell's event throwing
// partway through the walk. Either way, the dataset's record and its row in the grid's window must
// match what they were before the export, and controls must be enabled again.
TEST_F(ExportOverRows, PositionAndControlsComeBackOnEveryPathOfEveryKind) {
    Fill(12);
    struct Case {
        const char* what;
        std::function<void(ExportOverRows&)> select;
    };
    const Case kinds[] = {
        {"rows",
         [](ExportOverRows& f) {
             f.SelectRows({3, 6, 8});
         }},
        {"rectangle",
         [](ExportOverRows& f) {
             f.Selection().Rect().ExtendTo(0, BookmarkOf(2), false);
             f.Selection().Rect().ExtendTo(1, BookmarkOf(8), true);
         }},
        {"columns", [](ExportOverRows& f) { f.Selection().Columns().SelectColumn(f.Column(1), false); }},
        {"all", [](ExportOverRows& f) { f.Selection().SelectWholeGrid(); }},
    };
    for (const Case& kind : kinds) {
        for (const bool raise : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (raise ? ", raising" : ""));
            Selection().Reset();
            kind.select(*this);
            // The test moves to record 12 and then back to 9. Both the record number and its row
            // in the grid's window are then captured, so a restore that finds the right record but
            // scrolls the window differently still fails.
            GoTo(12);
            GoTo(9);
            const Place before{ds.RecNo(), grid->DataLink()->ActiveRecord()};
            int cells = 0;
            grid->OnCellParams = [&](TObject*, TColumnEh*, TFont*, TColor&, TGridDrawState) {
                // The counter counts cell events. On the raising pass, the third call throws,
                // after the export has already started moving through the records.
                if (raise && ++cells == 3)
                    throw Exception("cell failed");
            };
            if (raise)
                EXPECT_THROW(Text(false), Exception);
            else
                EXPECT_FALSE(Text(false).empty());
            // The extra parentheses keep the braced initializer's comma from splitting the macro's
            // arguments.
            EXPECT_EQ((Place{ds.RecNo(), grid->DataLink()->ActiveRecord()}), before);
            EXPECT_FALSE(ds.ControlsDisabled());
        }
    }
    // The handler captures cells and raise by reference, and both die at the end of each
    // iteration. Clearing it here means no later event can reach them.
    grid->OnCellParams = nullptr;
}

// The column captions come from AddColumn's second argument, and titles stay on here.
// "Пациент|Имя" is written exactly as given, bar included.
TEST_F(ExportOverRows, TitlesAndRecordsAsTabSeparatedLines) {
    Define({{"ID", ftInteger}, {"NAME", ftString, 20}});
    ds.AddRow({Variant(1), Variant("Anna")});
    ds.AddRow({Variant(2), Variant("Boris")});
    Open();
    AddColumn("ID", "Номер");
    AddColumn("NAME", "Пациент|Имя");
    EXPECT_EQ(Text(), "Номер\tПациент|Имя\r\n1\tAnna\r\n2\tBoris");
}

// In the text form, a cell is quoted only if it holds a tab, CR or LF, or starts with a quote. The
// quotes inside a quoted cell are doubled, so "say \"hi\"" stays bare. CSV quotes every cell and
// doubles every quote, so an empty cell becomes "".
TEST_F(ExportOverRows, CellsThatWouldBreakALineOrACellAreQuoted) {
    struct Case {
        const char* cell;
        const char* text;
        const char* csv;
    };
    const Case cases[] = {
        {"plain", "plain", "\"plain\""},
        {"tab\there", "\"tab\there\"", "\"tab\there\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\"", "\"line\nfeed\""},
        {"lone\rreturn", "\"lone\rreturn\"", "\"lone\rreturn\""},
        {"\"quoted\" first", "\"\"\"quoted\"\" first\"", "\"\"\"quoted\"\" first\""},
        {"say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a;b", "a;b", "\"a;b\""},
        {"", "", "\"\""},
    };
    Define({{"NOTE", ftMemo}});
    for (const Case& c : cases) ds.AddRow({Variant(c.cell)});
    Open();
    AddColumn("NOTE");
    SetTitles(false);
    // Memo text is turned on so the NOTE cells export what they hold.
    grid->SetMemoAsText(true);
    std::string text;
    std::string csv;
    for (const Case& c : cases) {
        // The first-line test also checks csv, which always grows by at least two quote marks. If
        // a case whose text form is empty came first, text would stay empty and the next line
        // would lose its CRLF.
        text += std::string(text.empty() && csv.empty() ? "" : "\r\n") + c.text;
        csv += std::string(csv.empty() ? "" : "\r\n") + c.csv;
    }
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Export(ExportClass<TDBGridEhExportAsCSV>()), csv);
}

TEST_F(ExportOverRows, CsvTakesTheSeparatorSetWhenTheExporterIsMade) {
    Fill(1);
    SetTitles(true);
    Column(1)->Title()->SetCaption("Name \"short\"");
    // The separator is set back right after the first export, before any check. The second export,
    // made by a new exporter, uses the restored ';'.
    const char saved = ExportCsvSeparator;
    ExportCsvSeparator = ',';
    const std::string csv = Export(ExportClass<TDBGridEhExportAsCSV>());
    ExportCsvSeparator = saved;
    EXPECT_EQ(csv, "\"ID\",\"Name \"\"short\"\"\",\"QTY\"\r\n\"1\",\"n1\",\"10\"");
    EXPECT_EQ(Export(ExportClass<TDBGridEhExportAsCSV>()),
              "\"ID\";\"Name \"\"short\"\"\";\"QTY\"\r\n\"1\";\"n1\";\"10\"");
}

TEST_F(ExportOverRows, NumbersGroupedByANarrowNoBreakSpaceAreWrittenWithANoBreakSpace) {
    // ru_RU's and fr_FR's separators; a spreadsheet in those locales reads U+202F grouping as text.
    SetNumberFormat(TNumberFormat{",", "\u202F"});
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"1\u202F500,25", "1\u00A0500,25"},
        {"-12\u202F345\u202F678", "-12\u00A0345\u00A0678"},
        {"999,5", "999,5"},
        // Not a number: a text keeps what it holds.
        {"ул.\u202F1\u202FМая", "ул.\u202F1\u202FМая"},
        {"1\u202F50", "1\u202F50"},
    };
    Define({{"V", ftString, 40}, {"N", ftInteger}});
    for (const auto& c : cases) ds.AddRow({Variant(c.cell), Variant(1000)});
    Open();
    AddColumn("V");
    AddColumn("N");
    SetTitles(false);
    grid->SetFooterRowCount(1);
    Footer(1)->SetValueType(fvtSum);
    Footer(1)->SetDisplayFormat("#,##0");
    std::string text;
    std::string csv;
    for (const auto& c : cases) {
        text += std::string(c.written) + "\t1000\r\n";
        csv += "\"" + std::string(c.written) + "\";\"1000\"\r\n";
    }
    EXPECT_EQ(Text(), text + "footer 0/0\t5\u00A0000");
    EXPECT_EQ(Export(ExportClass<TDBGridEhExportAsCSV>()), csv + "\"footer 0/0\";\"5\u00A0000\"");
    // Since EXPECT_EQ does not stop the test, the number format is reloaded even when an
    // expectation fails.
    ReloadNumberFormat();
}

// Row 0 is a count in both columns. Row 1 is static text under ID and a sum under QTY. The NULL
// QTY exports as an empty cell.
TEST_F(ExportOverRows, FooterSumsCoverTheExportedRecordsAndSkipNulls) {
    Define({{"ID", ftInteger}, {"QTY", ftInteger}});
    ds.AddRow({Variant(1), Variant(5)});
    ds.AddRow({Variant(2), Variant::Null()});
    ds.AddRow({Variant(3), Variant(7)});
    ds.AddRow({Variant(4), Variant(100)});
    Open();
    AddColumn("ID");
    AddColumn("QTY");
    SetTitles(false);
    grid->SetFooterRowCount(2);
    auto* idFooters = static_cast<TColumnFootersEh*>(Column(0)->Footers());
    idFooters->Add();
    idFooters->Add();
    idFooters->FooterItem(0)->SetValueType(fvtCount);
    idFooters->FooterItem(1)->SetValueType(fvtStaticText);
    // QTY: its one Footers item on row 0, its single Footer past it on row 1.
    static_cast<TColumnFootersEh*>(Column(1)->Footers())->Add();
    Footer(1, 0)->SetValueType(fvtCount);
    Footer(1, 1)->SetValueType(fvtSum);
    SelectRows({1, 2, 3});
    // Row 0 counts every exported record, NULL or not; row 1 sums QTY without its NULL.
    EXPECT_EQ(Text(false), "1\t5\r\n2\t\r\n3\t7\r\n3\t3\r\nfooter 0/1\t12");
    EXPECT_EQ(Text(true), "1\t5\r\n2\t\r\n3\t7\r\n4\t100\r\n4\t4\r\nfooter 0/1\t112");
}

// Each cell exports, but the footer's sum of 9.0e14 + 9.0e14 = 1.8e15 raises
// EVariantOverflowError. The dataset must still be on record 2 afterwards, with its controls
// enabled.
TEST_F(ExportOverRows, ASumBeyondTheFixedPointRangeRaisesAndRestores) {
    Define({{"ID", ftInteger}, {"V", ftFloat}});
    ds.AddRow({Variant(1), Variant(9.0e14)});
    ds.AddRow({Variant(2), Variant(9.0e14)});
    Open();
    AddColumn("ID");
    AddColumn("V");
    grid->SetFooterRowCount(1);
    Footer(1)->SetValueType(fvtSum);
    GoTo(2);
    EXPECT_THROW(Text(), EVariantOverflowError);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST_F(ExportOverRows, EventsShapeDataAndFooterCells) {
    Fill(2);
    grid->SetFooterRowCount(1);
    Footer(2)->SetValueType(fvtSum);
    // NAME cells are wrapped in angle brackets only outside edit mode.
    Column(1)->SetOnGetCellParams([](TObject*, bool editMode, TColCellParamsEh* params) {
        if (!editMode)
            params->Text = "<" + params->Text + ">";
    });
    std::vector<int> footerColumns;
    grid->OnFooterCellParams = [&](TObject*, int dataCol, int row, TColumnEh*, TFont*, TColor&, TAlignment&,
                                   TGridDrawState, std::string& text) {
        // Each footer event is recorded as dataCol * 10 + row. With one footer row, the result is
        // 0, 10, 20: one call per column, in column order. Only column 2's sum of 10 + 20 = 30
        // gets the prefix.
        footerColumns.push_back(dataCol * 10 + row);
        if (dataCol == 2)
            text = "Σ " + text;
    };
    EXPECT_EQ(Text(), "1\t<n1>\t10\r\n2\t<n2>\t20\r\nfooter 0/0\tfooter 1/0\tΣ 30");
    EXPECT_EQ(footerColumns, (std::vector<int>{0, 10, 20}));
}

// Counts this process's open descriptors through /proc/self/fd, so it works on Linux only. The
// iterator's own descriptor is counted on each call, so two counts stay comparable.
int OpenFileCount() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// The file is read in binary so the CRLFs come back unchanged.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ExportOverRows, AFileIsReplacedWholeOrNotAtAllAndClosedOnEveryPath) {
    Fill(3);
    testsupport::TempDir dir("grid_export_file");
    const std::filesystem::path path = dir / "grid.txt";
    const int files = OpenFileCount();
    TDBGridEhExportAsText exporter;
    exporter.SetGrid(grid);
    exporter.ExportFile(path.string(), true);
    EXPECT_EQ(FileText(path), "1\tn1\t10\r\n2\tn2\t20\r\n3\tn3\t30");
    SelectRows({2});
    // The second export is shorter than the first, yet the file holds only the new text, so the
    // file is replaced and not overwritten in place.
    exporter.ExportFile(path.string(), false);
    EXPECT_EQ(FileText(path), "2\tn2\t20");
    grid->OnCellParams = [](TObject*, TColumnEh*, TFont*, TColor&, TGridDrawState) {
        throw Exception("cell failed");
    };
    EXPECT_THROW(exporter.ExportFile(path.string(), true), Exception);
    grid->OnCellParams = nullptr;
    // The descriptor count is checked after the raising export, so a stream left open on the error
    // path would show up here.
    EXPECT_EQ(OpenFileCount(), files);
    // A failed export leaves the earlier file as it was and nothing beside it.
    EXPECT_EQ(FileText(path), "2\tn2\t20");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // Neither a folder nor a link at the path is written through.
    EXPECT_THROW(exporter.ExportFile(dir.Path().string(), true), Exception);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    const std::filesystem::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    std::filesystem::remove(path);
    // The path becomes a link to another file. After the export, the link's target keeps its text,
    // and the path itself reads as the new export.
    std::filesystem::create_symlink(victim, path);
    exporter.ExportFile(path.string(), true);
    EXPECT_EQ(FileText(victim), "precious");
    EXPECT_EQ(FileText(path), "1\tn1\t10\r\n2\tn2\t20\r\n3\tn3\t30");
}

}  // namespace
