// Sum and count footers as the grid shows them and as the text export writes them from its own sums:
// the same text for every kind of summed field, with and without the money flag and the footer's or
// the field's display format.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_grid/sum_list_grid.h"
#include "platform/db/bcd_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/variant.h"
#include "tests/data_grid/grid_export_fixture.h"

namespace {

using grid_export_test::GridExport;

// One row of the table below: a single field of this type and size, filled with these values in
// order (Null among them), a footer of this value type and format, and the one text both the grid
// and the export must give; what labels failures.
struct FooterCase {
    const char* what;
    TFieldType type;
    int size;
    std::vector<Variant> values;
    TFooterValueType valueType;
    const char* footerFormat;
    // Changes the field once the dataset is open (its display format, precision, currency).
    std::function<void(TField*)> tune;
    const char* text;
};

struct ShownAndExported {
    std::string shown;
    std::string exported;
};

// The grid's own footer text (the fixture's grid names other footers only) and the footer line of
// the text export.
ShownAndExported FooterTexts(const FooterCase& c) {
    // Each case gets its own fixture with the one field V, so no rows, sums or formats carry over
    // from the case before.
    GridExport f;
    f.Define({{"V", c.type, c.size}});
    for (const Variant& value : c.values) f.ds.AddRow({value});
    f.Open();
    // The tune runs after Open, as the field's comment requires, and before the column, the footer
    // and the sum list are set up.
    if (c.tune)
        c.tune(f.ds.FieldByName("V"));
    f.AddColumn("V");
    f.SetTitles(false);
    f.grid->SetFooterRowCount(1);
    f.Footer(0)->SetValueType(c.valueType);
    f.Footer(0)->SetDisplayFormat(c.footerFormat);
    f.grid->SumList()->SetActive(true);
    const std::string text = f.Text();
    // The footer is the export's last line: for "row\r\n7" rfind finds the final CRLF and the text
    // after it, "7", is kept; with no CRLF at all the whole text is that line.
    const std::size_t lastLine = text.rfind("\r\n");
    // Calling GetFooterText qualified by TCustomDBGridEh passes over the fixture grid's own footer
    // naming and gets the text the grid class itself computes.
    return {f.grid->TCustomDBGridEh::GetFooterText(0, 0),
            lastLine == std::string::npos ? text : text.substr(lastLine + 2)};
}

// The field must really be an F, because the dynamic_cast result is dereferenced without a check.
template <class F>
std::function<void(TField*)> FieldFormat(const char* format) {
    return [format](TField* field) { dynamic_cast<F*>(field)->DisplayFormat = format; };
}

// Same pattern for Currency; the money cases expect two decimals with thousands separators, e.g.
// 99.999 + 0.001 giving "100.00".
template <class F>
std::function<void(TField*)> ShownAsMoney() {
    return [](TField* field) { dynamic_cast<F*>(field)->Currency = true; };
}

// Going through std::int64_t selects Variant's 64-bit integer constructor, so values past the int
// range, such as 900000000000000, keep every digit.
Variant Large(std::int64_t value) {
    return Variant(value);
}

TEST(GridExportFooters, SumsAreWrittenByTheFieldTypeAsTheGridShowsThem) {
    // Fixes '.' as the decimal and ',' as the thousands separator so the expected strings do not
    // depend on the machine's locale.
    SetNumberFormat(TNumberFormat{".", ","});
    // Sums skip Null rows (1 + 2 + 4 gives "7"), while fvtCount counts them ("a", Null, "c" gives
    // "3").
    const Variant null = Variant::Null();
    // Worked sums: 1.2345 at Precision 3 gives "1.23"; 3.75 through "0.0" gives "3.8"; BCD
    // 12345.6789 + 0.0001 gives "12345.679"; FMT BCD 1500.5 + 0.125 = 1500.625 rounds to
    // "1,500.63" as money; 90000000000000.0001 + 0.0002 keeps its last digit. A date sum and an
    // empty dataset both give "0".
    const FooterCase cases[] = {
        {"integer as integer", ftInteger, 0, {Variant(1), Variant(2), null, Variant(4)}, fvtSum, "", {}, "7"},
        {"integer through the footer's format",
         ftInteger,
         0,
         {Variant(1000), Variant(234)},
         fvtSum,
         "#,##0.00",
         {},
         "1,234.00"},
        {"small integer through the field's format",
         ftSmallint,
         0,
         {Variant(3), Variant(4)},
         fvtSum,
         "",
         FieldFormat<TNumericField>("0 шт"),
         "7 шт"},
        {"word as integer", ftWord, 0, {Variant(5), Variant(6)}, fvtSum, "", {}, "11"},
        {"float in the general format", ftFloat, 0, {Variant(1.25), Variant(2.5)}, fvtSum, "", {}, "3.75"},
        {"float at the field's precision",
         ftFloat,
         0,
         {Variant(1.2345)},
         fvtSum,
         "",
         [](TField* field) { dynamic_cast<TFloatField*>(field)->Precision = 3; },
         "1.23"},
        {"float through the footer's format",
         ftFloat,
         0,
         {Variant(1.25), Variant(2.5)},
         fvtSum,
         "0.0",
         {},
         "3.8"},
        {"currency as money", ftCurrency, 0, {Variant(1234.5), Variant(0.25)}, fvtSum, "", {}, "1,234.75"},
        {"currency through the footer's format",
         ftCurrency,
         0,
         {Variant(1234.5), Variant(0.25)},
         fvtSum,
         "0.000",
         {},
         "1234.750"},
        {"BCD exact", ftBCD, 4, {Variant(12345.6789), Variant(0.0001), null}, fvtSum, "", {}, "12345.679"},
        {"BCD through the field's format as money",
         ftBCD,
         4,
         {Variant(12345.6789), Variant(0.0001)},
         fvtSum,
         "",
         FieldFormat<TNumericField>("#,##0.0000"),
         "12,345.6790"},
        {"BCD marked as currency",
         ftBCD,
         4,
         {Variant(99.999), Variant(0.001)},
         fvtSum,
         "",
         ShownAsMoney<TBCDField>(),
         "100.00"},
        {"FMT BCD exact beyond a double's digits",
         ftFMTBcd,
         4,
         {Variant("90000000000000.0001"), Variant("0.0002"), null},
         fvtSum,
         "",
         {},
         "90000000000000.0003"},
        {"large integer beyond a double's digits in fixed point",
         ftLargeint,
         0,
         {Large(900000000000000), Large(1), null},
         fvtSum,
         "",
         {},
         "900000000000001"},
        {"large integer through the footer's format",
         ftLargeint,
         0,
         {Large(900000000000000), Large(1)},
         fvtSum,
         "#,##0.0000",
         {},
         "900,000,000,000,001.0000"},
        {"large integer through the field's format",
         ftLargeint,
         0,
         {Large(1500), Large(25)},
         fvtSum,
         "",
         FieldFormat<TNumericField>("0' шт'"),
         "1525 шт"},
        {"float marked as money",
         ftFloat,
         0,
         {Variant(1234.5), Variant(0.25)},
         fvtSum,
         "",
         ShownAsMoney<TFloatField>(),
         "1,234.75"},
        {"FMT BCD marked as money, halves away from zero",
         ftFMTBcd,
         4,
         {Variant("1500.5"), Variant("0.125")},
         fvtSum,
         "",
         ShownAsMoney<TFMTBCDField>(),
         "1,500.63"},
        {"FMT BCD through the field's format",
         ftFMTBcd,
         4,
         {Variant("90000000000000.0001"), Variant("0.0002")},
         fvtSum,
         "",
         FieldFormat<TNumericField>("#,##0.0000"),
         "90,000,000,000,000.0003"},
        {"a date sum shows no total, as the grid's footer",
         ftDate,
         0,
         {Variant(36526.0)},
         fvtSum,
         "",
         {},
         "0"},
        {"a count of every record, NULLs too",
         ftString,
         10,
         {Variant("a"), null, Variant("c")},
         fvtCount,
         "",
         {},
         "3"},
        {"a count through the footer's format",
         ftString,
         10,
         {Variant("a"), Variant("b")},
         fvtCount,
         "0' зап.'",
         {},
         "2 зап."},
        {"no records", ftInteger, 0, {}, fvtSum, "", {}, "0"},
    };
    // SCOPED_TRACE adds the case's label to any failure in this pass, and the EXPECT checks let
    // the loop go on to the later cases.
    for (const FooterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownAndExported texts = FooterTexts(c);
        EXPECT_EQ(texts.shown, c.text);
        EXPECT_EQ(texts.exported, c.text);
    }
    // Reached even when checks above fail, since EXPECT_EQ does not leave the test, so the fixed
    // separators do not reach later tests.
    ReloadNumberFormat();
}

}  // namespace
