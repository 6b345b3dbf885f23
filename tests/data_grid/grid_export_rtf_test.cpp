// The RTF export headless: its colour and font tables, the exact form of a table row, escaping of
// what would break the document, cell colours from the grid's events, and merged multi-row titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_grid/head_tree.h"
#include "platform/rtl/variant.h"
#include "platform/ui/font.h"
#include "tests/data_grid/grid_export_fixture.h"

namespace {

using grid_export_test::GridExport;

// With all true the whole grid is exported, with false only the selection; false with nothing
// selected gives just the header and tables.
std::string Rtf(GridExport& f, bool all = true) {
    return f.Export(ExportClass<TDBGridEhExportAsRTF>(), all);
}

// One table row as "text:borders" per cell, borders by their letters l, t, b, r.
std::vector<std::string> RowCells(const std::string& row) {
    // The first pass collects the border letters of each cell definition, and the second pairs
    // them in order with the cell texts, so both must come in the same count and order.
    std::vector<std::string> borders;
    std::size_t pos = 0;
    std::string current;
    // Cell definitions come before "{\trrh0", where the row's texts start, so \cl words after it
    // are not read as borders.
    const std::size_t textPart = row.find("{\\trrh0");
    // Stepping pos by 3 moves only past "\cl", so each following \cl word, border and merge words
    // alike, is looked at in turn.
    while ((pos = row.find("\\cl", pos)) != std::string::npos && pos < textPart) {
        const std::string word = row.substr(pos, 8);
        // Each border word is 8 characters long, so its last letter names the side; merge words
        // such as \clmgf match none of these and are ignored.
        if (word == "\\clbrdrl" || word == "\\clbrdrt" || word == "\\clbrdrb" || word == "\\clbrdrr")
            current += word.back();
        // \clcbpat is the last word before \cellx in every definition, so it closes the cell: the
        // letters gathered so far, e.g. "ltbr", belong to it.
        if (row.compare(pos, 8, "\\clcbpat") == 0) {
            borders.push_back(current);
            current.clear();
        }
        pos += 3;
    }
    std::vector<std::string> cells;
    pos = textPart;
    for (const std::string& border : borders) {
        const std::size_t start = row.find("\\pard\\intbl{", pos);
        const std::size_t end = row.find("\\cell}", start);
        // The text follows the first space after the formatting words: "\ql\sb12...\cb3
        // Anna\cell}" gives "Anna"; with no space before \cell} the text is empty.
        const std::size_t space = row.find(' ', start);
        const std::string text = space < end ? row.substr(space + 1, end - space - 1) : std::string();
        cells.push_back(text + ":" + border);
        pos = end;
    }
    return cells;
}

// Cuts the export at each \trowd up to its \row}, one entry per table row, in the order the rows
// are written.
std::vector<std::vector<std::string>> Rows(const std::string& rtf) {
    std::vector<std::vector<std::string>> rows;
    std::size_t pos = 0;
    while ((pos = rtf.find("\\trowd", pos)) != std::string::npos) {
        const std::size_t end = rtf.find("\\row}", pos);
        rows.push_back(RowCells(rtf.substr(pos, end - pos)));
        pos = end;
    }
    return rows;
}

// The title and the record each become a row with the same four single borders in colour 0; only
// the background index differs, 2 on the title and 3 on the yellow data cell.
TEST(GridExportRtf, ATableRowIsWrittenWordForWord) {
    GridExport f;
    f.Define({{"NAME", ftString, 20}});
    f.ds.AddRow({Variant("Anna")});
    f.Open();
    TColumnEh* column = f.AddColumn("NAME", "Имя");
    // A width of 96 pixels ends the cell at \cellx1440, 15 twips a pixel, one inch.
    column->SetWidth(96);
    // Yellow goes into the colour table as entry 3, after the three base colours, and is used by
    // \clcbpat3 and \cb3 on the data cell only.
    column->SetColor(clYellow);
    f.grid->SetFlat(true);
    const std::string cellDefinition =
        "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n"
        "\\clbrdrr\\brdrs\\brdrcf0\r\n";
    // \fs16 gives the font size in half points, 8 points here, and \cf0 takes the text colour from
    // entry 0, black.
    const std::string expected =
        "{\\rtf0\\ansi\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red212\\green208\\blue200;"
        "\\red255\\green255\\blue0;}\r\n"
        "{\\fonttbl\\f0\\fnil MS Sans Serif;}\r\n"
        "\\trowd\\trgaph40\r\n" +
        cellDefinition + "\\clcbpat2\\cellx1440\r\n" +
        "{\\trrh0\r\n"
        "\\pard\\intbl{\\ql\\sb12\\sa12\\fs16\\f0\\cf0\\cb2 \\u1048?\\u1084?\\u1103?\\cell}\r\n"
        "\\pard\\intbl\\row}\r\n"
        "\\trowd\\trgaph40\r\n" +
        cellDefinition + "\\clcbpat3\\cellx1440\r\n" +
        "{\\trrh0\r\n"
        "\\pard\\intbl{\\ql\\sb12\\sa12\\fs16\\f0\\cf0\\cb3 Anna\\cell}\r\n"
        "\\pard\\intbl\\row}\r\n"
        "}";
    EXPECT_EQ(Rtf(f), expected);
}

// With titles off and no records, no cell uses the column's red, so the colour table holds only
// the three base colours.
TEST(GridExportRtf, TheThreeBaseColoursAreAlwaysThere) {
    GridExport f;
    f.Define({{"ID", ftInteger}});
    f.Open();
    f.AddColumn("ID")->SetColor(clRed);
    f.SetTitles(false);
    const std::string rtf = Rtf(f);
    EXPECT_NE(
        rtf.find(
            "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red212\\green208\\blue200;}"),
        std::string::npos)
        << rtf;
}

// The other formats write nothing at all for no selection; RTF still writes its header and tables.
TEST(GridExportRtf, NothingSelectedGivesTheHeaderAndTablesWithoutTheClosingBrace) {
    // The font table is empty because no cell is written, and the document's closing brace is not
    // written either.
    GridExport f;
    f.Define({{"ID", ftInteger}});
    f.ds.AddRow({Variant(1)});
    f.Open();
    f.AddColumn("ID");
    EXPECT_EQ(Rtf(f, false),
              "{\\rtf0\\ansi\r\n"
              "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red212\\green208\\blue200;}\r\n"
              "{\\fonttbl}\r\n");
}

TEST(GridExportRtf, TextsThatWouldBreakTheDocumentAreEscaped) {
    struct Case {
        const char* text;
        const char* rtf;
    };
    const Case cases[] = {
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {"one\r\ntwo\nthree\rfour", "one\\line two\\line three\\line four"},
        {"a\tb", "a\\tab b"},
        {"Ёж", "\\u1025?\\u1078?"},
        {"€", "\\u8364?"},
        {"\xEF\xBF\xBF", "\\u-1?"},
        {"😀", "\\u-10179?\\u-8704?"},
        {"bad\xFF", "bad\\u-3?"},
        {"cut\xD0", "cut\\u-3?"},
        {"\xC0\xAF", "\\u-3?\\u-3?"},
        {"bell\x07", "bell\\'07"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RtfText(c.text), c.rtf) << c.text;
}

TEST(GridExportRtf, CellsTakeTheirColoursAndFontsFromTheEvents) {
    GridExport f;
    f.Define({{"ID", ftInteger}, {"NOTE", ftString, 20}});
    f.ds.AddRow({Variant(1), Variant("{a}")});
    f.Open();
    f.AddColumn("ID");
    TColumnEh* note = f.AddColumn("NOTE");
    f.SetTitles(false);
    // The grid's event gives every cell an aqua background and bold underlined text.
    f.grid->OnCellParams = [](TObject*, TColumnEh*, TFont* font, TColor& background, TGridDrawState) {
        background = clAqua;
        font->SetStyle(TFontStyles{fsBold, fsUnderline});
    };
    // The column's own handler changes the text and the font; its background does not reach the cell.
    note->SetOnGetCellParams([](TObject*, bool, TColCellParamsEh* params) {
        params->Background = clRed;
        params->Font->SetName("Arial");
        params->Font->SetColor(clNavy);
        params->Text += "\\";
    });
    const std::string rtf = Rtf(f);
    // Aqua is entry 3 after the base colours, so the cell's background comes from the grid's
    // event.
    EXPECT_NE(rtf.find("\\clcbpat3\\cellx"), std::string::npos);
    EXPECT_EQ(rtf.find("\\red255\\green0\\blue0"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\fonttbl\\f0\\fnil MS Sans Serif;\\f1\\fnil Arial;}"), std::string::npos) << rtf;
    // Bold and underline come from the grid event, Arial as \f1 and navy as colour 4 from the
    // column's handler, then "{a}" with the appended backslash, all escaped.
    EXPECT_NE(rtf.find("\\fs16\\b\\ul\\f1\\cf4\\cb3 \\{a\\}\\\\\\cell}"), std::string::npos) << rtf;
}

TEST(GridExportRtf, FooterRowsCarryTheFooterColours) {
    GridExport f;
    f.Define({{"QTY", ftInteger}});
    f.ds.AddRow({Variant(2)});
    f.ds.AddRow({Variant(3)});
    f.Open();
    f.AddColumn("QTY");
    f.SetTitles(false);
    f.grid->SetFooterRowCount(1);
    f.Footer(0)->SetValueType(fvtSum);
    f.Footer(0)->SetColor(clLime);
    f.Footer(0)->SetAlignment(taRightJustify);
    const std::vector<std::vector<std::string>> rows = Rows(Rtf(f));
    // Titles are off, so there are two record rows and then the footer row, whose sum 2 + 3 gives
    // "5" with all four borders.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], std::vector<std::string>{"5:ltbr"});
    const std::string rtf = Rtf(f);
    EXPECT_NE(rtf.find("\\red0\\green255\\blue0;"), std::string::npos);
    // taRightJustify gives \qr, footer cells get \sb24\sa24 where data cells get 12, and lime is
    // entry 3.
    EXPECT_NE(rtf.find("{\\qr\\sb24\\sa24\\fs16\\f0\\cf0\\cb3 5\\cell}"), std::string::npos) << rtf;
}

// One integer column a caption, under a title tree built from the captions ("group|leaf").
void OpenWithTitleTree(GridExport& f, const std::vector<std::string>& captions) {
    // Every column shows the same field V and only the captions differ; the tree is built after
    // all columns exist and multi-title is on.
    f.Define({{"V", ftInteger}});
    f.Open();
    for (const std::string& caption : captions) f.AddColumn("V", caption);
    f.grid->SetRowHeights(0, 60);
    f.grid->SetUseMultiTitle(true);
    f.grid->HeadTree()->BuildFromColumns(*f.grid);
}

struct MultiTitleCase {
    const char* what;
    std::vector<std::string> captions;
    // Per title row, each cell as "text:borders" in the form RowCells returns.
    std::vector<std::vector<std::string>> rows;
    // The selected columns to export; empty: the whole grid.
    std::vector<int> selected;
};

// For "A|x", "A|y", "B" the group A is one cell over two columns, so its first half lacks the
// right border and the second, ":tbr", the left; the tall B lacks its bottom in the upper row and
// its top in the lower one. With columns 1 and 2 selected, A covers only y and keeps all four
// borders.
TEST(GridExportRtf, MultiRowTitlesMergeGroupCellsAndDropInnerBorders) {
    const MultiTitleCase cases[] = {
        {"a group over two columns beside a tall title",
         {"A|x", "A|y", "B"},
         {{"A:ltb", ":tbr", "B:ltr"}, {"x:ltbr", "y:ltbr", ":lbr"}},
         {}},
        {"nested groups",
         {"A|B|x", "A|B|y", "A|z"},
         {{"A:ltb", ":tb", ":tbr"}, {"B:ltb", ":tbr", "z:ltr"}, {"x:ltbr", "y:ltbr", ":lbr"}},
         {}},
        {"flat captions stay one row", {"x", "y"}, {{"x:ltbr", "y:ltbr"}}, {}},
        {"selected columns take only their part of a group",
         {"A|x", "A|y", "B"},
         {{"A:ltbr", "B:ltr"}, {"y:ltbr", ":lbr"}},
         {1, 2}},
        {"cyrillic groups",
         {"Пациент|Фамилия", "Пациент|Имя"},
         {{"\\u1055?\\u1072?\\u1094?\\u1080?\\u1077?\\u1085?\\u1090?:ltb", ":tbr"},
          {"\\u1060?\\u1072?\\u1084?\\u1080?\\u1083?\\u1080?\\u1103?:ltbr", "\\u1048?\\u1084?\\u1103?:ltbr"}},
         {}},
    };
    for (const MultiTitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        GridExport f;
        OpenWithTitleTree(f, c.captions);
        for (int column : c.selected) f.Selection().Columns().SelectColumn(f.Column(column), true);
        // Exports the whole grid when no columns are listed, and only the selection otherwise.
        EXPECT_EQ(Rows(Rtf(f, c.selected.empty())), c.rows);
    }
}

// The merge words of each title cell, row by row: a caption over several columns or rows is one
// merged cell for the reader, which centres it over all it covers.
TEST(GridExportRtf, MultiRowTitlesMarkTheCellsAGroupCoversAsMerged) {
    const struct {
        const char* what;
        std::vector<std::string> captions;
        // Per title row, the merge words in each cell definition: \clmgf and \clmrg start and
        // continue a merge across columns, \clvmgf and \clvmrg one down the rows.
        std::vector<std::vector<std::string>> merges;
    } cases[] = {
        {"a group over two columns beside a tall title",
         {"A|x", "A|y", "B"},
         {{"\\clmgf", "\\clmrg", "\\clvmgf"}, {"", "", "\\clvmrg"}}},
        {"nested groups",
         {"A|B|x", "A|B|y", "A|z"},
         {{"\\clmgf", "\\clmrg", "\\clmrg"}, {"\\clmgf", "\\clmrg", "\\clvmgf"}, {"", "", "\\clvmrg"}}},
        {"flat captions merge nothing", {"x", "y"}, {{"", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridExport f;
        OpenWithTitleTree(f, c.captions);
        const std::string rtf = Rtf(f);
        std::vector<std::vector<std::string>> merges;
        std::size_t pos = 0;
        for (std::size_t row = 0; row < c.merges.size(); ++row) {
            pos = rtf.find("\\trowd", pos);
            // ASSERT_NE ends the test at once when fewer rows are written than expected.
            ASSERT_NE(pos, std::string::npos);
            // The definitions end where "{\trrh0" opens the row's texts, so \cellx is looked for
            // only before it.
            const std::size_t end = rtf.find("{\\trrh0", pos);
            std::vector<std::string> cells;
            // Each cell definition runs from just after a CRLF to its \cellx, over its border
            // lines and \clcbpat; the next one starts after the CRLF that follows \cellx.
            std::size_t definition = rtf.find("\r\n", pos) + 2;
            for (std::size_t cell; (cell = rtf.find("\\cellx", definition)) < end;
                 definition = rtf.find("\r\n", cell) + 2) {
                const std::string text = rtf.substr(definition, cell - definition);
                std::string words;
                for (const char* word : {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg"})
                    if (text.find(word) != std::string::npos)
                        words += word;
                cells.push_back(words);
            }
            merges.push_back(cells);
            pos = end;
        }
        EXPECT_EQ(merges, c.merges);
    }
}

TEST(GridExportRtf, TitleSpansEmptyTheCellsTheyCover) {
    THeadTreeNode a("A", 20, 60);
    THeadTreeNode b("B", 20, 30);
    THeadTreeNode x("x", 10, 30);
    // The outer index is the title row and the inner one the column; the top of a span has the
    // highest row index.
    TTitleMatrixEh matrix{{&x, &b, &b}, {&a, &a, &b}, {&a, &a, &b}};
    // The arguments are column then row: a, read at column 0 and row 2, spans columns 0 to 1 and
    // rows 1 to 2.
    const TTitleSpanEh span = TDBGridEhExportAsRTF::TitleCellSpan(matrix, 0, 2);
    EXPECT_EQ((std::vector<int>{span.Left, span.Right, span.Bottom, span.Top}),
              (std::vector<int>{0, 1, 1, 2}));
    // Every cell the span covers is emptied except the one it was read from, at column 0 and row
    // 2.
    EXPECT_EQ(matrix, (TTitleMatrixEh{{&x, &b, &b}, {nullptr, nullptr, &b}, {&a, nullptr, &b}}));
    const TTitleSpanEh tall = TDBGridEhExportAsRTF::TitleCellSpan(matrix, 2, 2);
    EXPECT_EQ((std::vector<int>{tall.Left, tall.Right, tall.Bottom, tall.Top}),
              (std::vector<int>{2, 2, 0, 2}));
    // b spans column 2 from row 0 to row 2 and only its top cell stays; the b at row 0, column 1
    // is kept, as this span does not cover it.
    EXPECT_EQ(matrix, (TTitleMatrixEh{{&x, &b, nullptr}, {nullptr, nullptr, nullptr}, {&a, nullptr, &b}}));
}

}  // namespace
