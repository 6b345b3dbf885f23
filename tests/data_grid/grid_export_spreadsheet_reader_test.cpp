// The CSV and text (clipboard) exports opened by LibreOffice Calc set to the locale the grid runs
// under: every amount, thousands and footer sums included, must be read as a number with its value,
// every name as text, while the grid itself shows the amounts grouped as the locale writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/bcd_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/variant.h"
#include "tests/data_grid/grid_export_fixture.h"
#include "tests/data_grid/soffice_convert.h"
#include "tests/support/locale_scope.h"
#include "tests/support/temp_dir.h"

namespace {

using grid_export_test::GridExport;

using soffice_test::ReadSheet;
using soffice_test::Sheet;
using soffice_test::SheetCell;

struct CalcLocale {
    const char* locale;
    const char* language;  // Calc's language number for the import
};

// Names, then amounts of each kind of number field, each from a thousand up and one below zero;
// a sum footer under every amount.
struct Amounts : GridExport {
    static constexpr int Columns = 5;

    Amounts() {
        Define({{"NAME", ftString, 40},
                {"VISITS", ftLargeint},
                {"FEE", ftFloat},
                {"AMOUNT", ftBCD, 4},
                {"TOTAL", ftFMTBcd, 4}});
        ds.AddRow({Variant("Иванова Анна"), Variant(static_cast<std::int64_t>(1250000)), Variant(1500.25),
                   Variant(1500.0), Variant("1234567.5")});
        ds.AddRow({Variant("Petrov"), Variant(static_cast<std::int64_t>(-3000)), Variant(-2000.5),
                   Variant(99.99), Variant("-1000")});
        Open();
        dynamic_cast<TNumericField*>(ds.FieldByName("VISITS"))->DisplayFormat = "#,##0";
        dynamic_cast<TFloatField*>(ds.FieldByName("FEE"))->Currency = true;
        dynamic_cast<TNumericField*>(ds.FieldByName("AMOUNT"))->DisplayFormat = "#,##0.0000";
        dynamic_cast<TNumericField*>(ds.FieldByName("TOTAL"))->DisplayFormat = "#,##0.00";
        for (const char* name : {"NAME", "VISITS", "FEE", "AMOUNT", "TOTAL"}) AddColumn(name);
        grid->SetFooterRowCount(1);
        for (int c = 1; c < Columns; ++c) Footer(c)->SetValueType(fvtSum);
    }

    // The rows the export holds: the titles (text), the records' values, the footers' sums.
    Sheet Expected() {
        Sheet rows(1, std::vector<SheetCell>(Columns, SheetCell{"string"}));
        std::vector<double> sums(Columns, 0);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<SheetCell> row{SheetCell{"string"}};
            for (int c = 1; c < Columns; ++c) {
                const double value = ds.Fields().Fields(c)->AsFloat();
                row.push_back({"float", value});
                sums[c] += value;
            }
            rows.push_back(row);
        }
        // The name column's footer is the grid's text for a footer without a sum.
        std::vector<SheetCell> footer{SheetCell{"string"}};
        for (int c = 1; c < Columns; ++c) footer.push_back({"float", sums[c]});
        rows.push_back(footer);
        return rows;
    }
};

void ExpectSheet(const Sheet& read, const Sheet& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t r = 0; r < read.size(); ++r) {
        ASSERT_EQ(read[r].size(), expected[r].size()) << "row " << r;
        for (std::size_t c = 0; c < read[r].size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            EXPECT_EQ(read[r][c].type, expected[r][c].type);
            if (expected[r][c].type == "float") {
                EXPECT_NEAR(read[r][c].value, expected[r][c].value, 1e-6);
            }
        }
    }
}

TEST(GridExportSpreadsheetReader, EveryAmountReadsAsANumberInTheGridsLocale) {
    if (!soffice_test::OnPath("soffice"))
        GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui); the exports are not read back";
    const CalcLocale locales[] = {{"ru_RU.UTF-8", "1049"}, {"fr_FR.UTF-8", "1036"}};
    for (const CalcLocale& l : locales) {
        SCOPED_TRACE(l.locale);
        testsupport::LocaleScope locale(l.locale);
        Amounts f;
        f.ds.First();
        // The grid keeps the locale's own grouping, U+202F in both.
        EXPECT_EQ(f.Column(2)->CellDisplayText(), "1\u202F500,25");
        EXPECT_EQ(f.Column(3)->CellDisplayText(), "1\u202F500,0000");

        testsupport::TempDir dir("grid_calc");
        const struct {
            const char* file;
            TDBGridEhExportClass exporter;
            const char* separator;
        } exports[] = {{"grid.csv", ExportClass<TDBGridEhExportAsCSV>(), "59"},
                       // The clipboard's text, saved as Calc is told to read it.
                       {"clipboard.csv", ExportClass<TDBGridEhExportAsText>(), "9"}};
        for (const auto& e : exports) {
            SCOPED_TRACE(e.file);
            const std::filesystem::path file = dir / e.file;
            {
                TFileStream stream(file.string(), fmCreate);
                ExportGridToStream(e.exporter, f.grid, stream, true);
            }
            const std::string filter = std::string("CSV:") + e.separator + ",34,76,1,," + l.language;
            soffice_test::Convert(dir, {"--infilter=" + filter}, "fods", file);
            ExpectSheet(ReadSheet(dir / "out" / (file.stem().string() + ".fods")), f.Expected());
        }
    }
}

}  // namespace
