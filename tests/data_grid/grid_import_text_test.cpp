// Text pasted into the grid by Ctrl+V: over the records from the current one and the columns from
// the current one, appending or stopping at the end, quoted cells whole, line ends of either kind,
// and the text's end wherever it falls.
#include "tests/data_grid/grid_import_fixture.h"

#include "data_controls/library_texts.h"
#include "data_grid/grid_export.h"
#include "platform/rtl/exceptions.h"

namespace {

using grid_import_test::ImportGrid;
using grid_import_test::Person;
using grid_import_test::ThreePeople;

// One paste: the dataset to start from, the record ID and column to place the cursor on (a startId
// of 0 places nothing, since an empty dataset has no record), whether appending is allowed, the
// clipboard text, and the rows expected afterwards as "ID|NAME|CITY", where "~" marks a field left
// unset.
struct PasteCase {
    const char* name;
    std::vector<Person> people;
    int startId;
    int startCol;
    bool allowAppend;
    std::string text;
    std::vector<std::string> rows;
};

TEST(GridImportText, PastedTextOverwritesFromTheCurrentCell) {
    // The length argument keeps the embedded zero byte; the literal alone would stop the string at
    // "a". The paste reads "a", meets the zero and never reaches "zzz", so only record 1's City
    // becomes "a".
    const std::string tail("a\0zzz", 5);
    const PasteCase cases[] = {
        {"two lines over two records, surplus cell dropped",
         ThreePeople,
         2,
         ImportGrid::NameCol,
         true,
         "x2\ty2\tsurplus\r\nx3\ty3\r\n",
         {"1|Alpha|Москва", "2|x2|y2", "3|x3|y3"}},
        {"more lines than records append the rest",
         ThreePeople,
         3,
         ImportGrid::NameCol,
         true,
         "x3\ty3\r\nx4\ty4\r\n",
         {"1|Alpha|Москва", "2|Bravo|Тверь", "3|x3|y3", "~|x4|y4"}},
        {"without appending the walk stops at the end",
         ThreePeople,
         3,
         ImportGrid::NameCol,
         false,
         "x3\ty3\r\nx4\ty4\r\n",
         {"1|Alpha|Москва", "2|Bravo|Тверь", "3|x3|y3"}},
        {"an empty dataset takes every line",
         {},
         0,
         ImportGrid::IdCol,
         true,
         "7\ta\tb\r\n8\tc\td\r\n",
         {"7|a|b", "8|c|d"}},
        {"a last line without a line break keeps its last character",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "xy\tzw",
         {"1|xy|zw", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"LF alone ends a line",
         ThreePeople,
         1,
         ImportGrid::CityCol,
         true,
         "c1\nc2\n",
         {"1|Alpha|c1", "2|Bravo|c2", "3|Gamma|Омск"}},
        {"a quoted cell reads back whole",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "\"a\tb\r\nc \"\"q\"\"\"\tz\r\n",
         {"1|a\tb\r\nc \"q\"|z", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"a quote that never closes is plain text",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "\"ab\tz\r\n",
         {"1|\"ab|z", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"a quote closed inside the cell is plain text",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "\"ab\"c\tz",
         {"1|\"ab\"c|z", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"a leading empty cell clears the first column",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "\tz",
         {"1||z", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"a TAB before the line end leaves the last column",
         ThreePeople,
         1,
         ImportGrid::NameCol,
         true,
         "n\t\r\n",
         {"1|n|Москва", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"a zero byte ends the text",
         ThreePeople,
         1,
         ImportGrid::CityCol,
         true,
         tail,
         {"1|Alpha|a", "2|Bravo|Тверь", "3|Gamma|Омск"}},
    };
    // Each case builds its own ImportGrid, so no case sees another's records or allowed
    // operations. In the first case, "x2" and "y2" fill record 2's Name and City, "surplus" finds
    // no column left and is dropped, and the next line goes to record 3.
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImportGrid f(c.people);
        // Without alopAppendEh the walk stops at the last record, so "x4\ty4" is discarded instead
        // of becoming a fourth row.
        if (!c.allowAppend)
            f.grid->SetAllowedOperations(f.grid->AllowedOperations() -
                                         TDBGridEhAllowedOperations{alopAppendEh});
        if (c.startId > 0)
            f.Place(c.startId, c.startCol);
        // The text goes through the clipboard and Ctrl+V, the path a user takes, rather than
        // through ImportText.
        Clipboard()->SetAsText(c.text);
        f.Ctrl('V');
        // The whole row list is compared, so a record appended or missing fails the case as surely
        // as a wrong cell.
        EXPECT_EQ(f.Rows(), c.rows);
    }
}

TEST(GridImportText, LoneCarriageReturnIsAFormatErrorAfterTheRowsBeforeIt) {
    ImportGrid f;
    // From record 2's City, "c2" is written, and the lone CR after "c3" raises the error before
    // record 3 changes, so it keeps Омск.
    f.Place(2, ImportGrid::CityCol);
    try {
        f.ImportText("c2\r\nc3\rx\r\n");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "TDBGridEhImportAsText.CheckState: " + std::string(SInvalidTextFormat));
    }
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"1|Alpha|Москва", "2|Bravo|c2", "3|Gamma|Омск"}));
    // After the error the cursor is back on record 2 and the dataset's controls are enabled again,
    // so a failed import leaves the grid usable.
    EXPECT_EQ(f.ds.FieldByName("ID")->AsInteger(), 2);
    EXPECT_FALSE(f.ds.ControlsDisabled());
}

// What the library guide tells of the text export read back by the import: the export's title
// line is read as a record like any other line, an exporter that writes no titles reads back as
// the same rows, and a line's cells fill the columns in order, the extra ones dropped and the
// missing ones left unset.
class TNoTitleTextExport : public TDBGridEhExportAsText {
  protected:
    // An empty PutTitle makes the text export write data lines only, which the "without titles"
    // case reads back.
    void PutTitle(TColumnsEhList& /*Columns*/) override {}
};

// Exports the fixture's three people from a fresh grid; the stream's bytes are copied with its
// size, so nothing after an embedded zero is lost.
std::string ExportedText(const TDBGridEhExportClass& exportClass) {
    ImportGrid from;
    TMemoryStream stream;
    ExportGridToStream(exportClass, from.grid, stream, true);
    return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

TEST(GridImportText, ATextExportReadsBackAsDataOnlyWithoutItsTitleLine) {
    const std::string withTitles = ExportedText(ExportClass<TDBGridEhExportAsText>());
    // The export ends without a line break, so the import must keep the last line's last cell.
    EXPECT_EQ(withTitles, "ID\tNAME\tCITY\r\n1\tAlpha\tМосква\r\n2\tBravo\tТверь\r\n3\tGamma\tОмск");
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        // "ID" is no integer: the question about it is answered Yes and the rest of the line stored.
        {"with titles", withTitles, {"~|NAME|CITY", "1|Alpha|Москва", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"without titles",
         ExportedText(ExportClass<TNoTitleTextExport>()),
         {"1|Alpha|Москва", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"too many and too few cells", "7\ta\tb\tdropped\r\n8\tc\r\n", {"7|a|b", "8|c|~"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty dataset, so every line of the text becomes an appended record.
        ImportGrid into(grid_import_test::People{});
        // Answers Yes to the question the import asks about "ID", which is no integer.
        into.ui.System().MessageBoxAnswer = IDYES;
        into.ImportText(c.text, true);
        EXPECT_EQ(into.Rows(), c.rows);
    }
}

// With true the import starts at record 1's ID column whatever the cursor: each line's two cells
// fill ID and Name, and City keeps its values.
TEST(GridImportText, ImportAllStartsAtTheFirstRecordAndColumn) {
    ImportGrid f;
    f.Place(3, ImportGrid::CityCol);
    f.ImportText("10\tk\r\n20\tl\r\n", true);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"10|k|Москва", "20|l|Тверь", "3|Gamma|Омск"}));
}

TEST(GridImportText, SelectionKindsChooseRecordsAndColumns) {
    struct Case {
        const char* name;
        std::function<void(ImportGrid&)> select;
        std::string text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"rows: each selected record in list order, every column",
         [](ImportGrid& f) {
             // Although selected as 3 then 1, the records are filled in list order: the first line
             // goes to record 1, the second to record 3, and record 2 is skipped.
             f.SelectRows({3, 1});
         },
         "5\ta\tb\r\n6\tc\td\r\n",
         {"5|a|b", "2|Bravo|Тверь", "6|c|d"}},
        {"block: its columns and records, the source's end leaving the rest",
         [](ImportGrid& f) { f.SelectBlock(1, 1, 2, 3); },
         "a\tb\r\n",
         {"1|a|b", "2|Bravo|Тверь", "3|Gamma|Омск"}},
        {"columns: the selected ones over every record",
         [](ImportGrid& f) { f.SelectColumns({2}); },
         "x\r\ny\r\nz\r\n",
         {"1|Alpha|x", "2|Bravo|y", "3|Gamma|z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportGrid f;
        // ImportText runs without importing all, so the selection made here decides where the text
        // goes.
        c.select(f);
        f.ImportText(c.text);
        EXPECT_EQ(f.Rows(), c.rows);
    }
}

}  // namespace
