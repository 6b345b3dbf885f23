// A footer's total as the grid shows it and as the text export writes it: the same text for every
// kind of summed field, with and without the money flag and the footer's or the field's display
// format.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_export.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/bcd_fields.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/memory_stream.h"
#include "platform/ui/headless.h"
#include "tests/support/memory_dataset.h"

namespace {

// A case's values are summed or counted by the column footer and its text compared with the
// expected text.
struct TotalCase {
    const char* what;
    TFieldType type;
    // Size matters for string and BCD fields; 0 elsewhere.
    int size;
    std::vector<Variant> values;
    TFooterValueType valueType;
    const char* footerFormat;
    // Changes the field once the dataset is open: its display format, precision or money flag.
    std::function<void(TField*)> tune;
    const char* text;
};

struct FooterShownAndExported {
    std::string shown;
    std::string exported;
};

// The grid's footer text and the footer line of the grid's text export, over the case's records.
FooterShownAndExported Totals(const TotalCase& c) {
    platform::ui::HeadlessSession ui;
    TMemoryDataSet ds;
    ds.SetColumns({"V"});
    ds.SetColumnType(0, c.type, c.size);
    for (const Variant& value : c.values) ds.AddRow({value});
    TDataSource source;
    source.SetDataSet(&ds);
    TObjectPtr<TCustomDBGridEh> grid = MakeComponent<TCustomDBGridEh>(nullptr);
    TColumnEh* column = grid->Columns()->Add();
    column->SetFieldName("V");
    // Titles are turned off, leaving fewer lines in the export before the footer.
    grid->SetOptions(grid->Options() - TDBGridEhOptions{gdoTitlesEh});
    grid->SetFooterRowCount(1);
    column->Footer()->SetValueType(c.valueType);
    column->Footer()->SetDisplayFormat(c.footerFormat);
    // The field exists only once the dataset is open, so tuning must follow Open.
    ds.Open();
    if (c.tune)
        c.tune(ds.FieldByName("V"));
    // The source is attached after tuning, so the grid and its sum list see the tuned field.
    grid->SetDataSource(&source);
    // Activating the sum list computes the footer totals.
    grid->SumList()->SetActive(true);

    FooterShownAndExported out;
    out.shown = grid->GetFooterText(0, 0);
    TMemoryStream stream;
    ExportGridToStream(ExportClass<TDBGridEhExportAsText>(), grid.get(), stream, true);
    const std::string text(static_cast<const char*>(stream.Memory()),
                           static_cast<std::size_t>(stream.Size()));
    // The footer is the export's last line: the text after the last CRLF, or all of it when there
    // is none.
    const std::size_t lastLine = text.rfind("\r\n");
    out.exported = lastLine == std::string::npos ? text : text.substr(lastLine + 2);
    // The grid lets go of the source before the dataset is torn down.
    grid->SetDataSource(nullptr);
    ds.BeforeDestruction();
    return out;
}

template <class F>
std::function<void(TField*)> Tune(std::function<void(F&)> change) {
    // The reference cast throws std::bad_cast when the field is not of the type F.
    return [change](TField* field) { change(dynamic_cast<F&>(*field)); };
}

std::function<void(TField*)> FieldFormat(const char* format) {
    return Tune<TNumericField>([format](TNumericField& field) { field.DisplayFormat = format; });
}

TEST(FooterTotals, TheGridAndTheExportWriteTheSameText) {
    // Fixed separators make the expected texts hold "." for decimals and "," for thousands
    // whatever the system's settings.
    SetNumberFormat(TNumberFormat{".", ","});
    const Variant null = Variant::Null();
    const Variant huge(static_cast<std::int64_t>(900000000000000));
    // Generic, so one lambda sets the money flag on float, BCD and FMT BCD fields alike.
    const auto money = [](auto& field) { field.Currency = true; };
    // Worked examples: the nulls are skipped, so 1 + 2 + 4 gives "7"; 1.25 + 2.5 = 3.75 rounds
    // away from zero to "3.8"; 1500.5 + 0.125 = 1500.625 as money gives "1,500.63"; 99.999 + 0.001
    // as money gives "100.00"; a count of "a", null and "c" gives "3".
    const TotalCase cases[] = {
        {"integer", ftInteger, 0, {Variant(1), Variant(2), null, Variant(4)}, fvtSum, "", {}, "7"},
        {"large integer beyond a double's digits in fixed point",
         ftLargeint,
         0,
         {huge, Variant(static_cast<std::int64_t>(1))},
         fvtSum,
         "",
         {},
         "900000000000001"},
        {"large integer through the footer's format",
         ftLargeint,
         0,
         {huge, Variant(static_cast<std::int64_t>(1))},
         fvtSum,
         "#,##0.0000",
         {},
         "900,000,000,000,001.0000"},
        {"large integer through the field's format",
         ftLargeint,
         0,
         {Variant(static_cast<std::int64_t>(1500)), Variant(static_cast<std::int64_t>(25))},
         fvtSum,
         "",
         FieldFormat("0' шт'"),
         "1525 шт"},
        {"small integer through the field's format",
         ftSmallint,
         0,
         {Variant(3), Variant(4)},
         fvtSum,
         "",
         FieldFormat("0 шт"),
         "7 шт"},
        {"float at the field's precision",
         ftFloat,
         0,
         {Variant(1.2345)},
         fvtSum,
         "",
         Tune<TFloatField>([](TFloatField& field) { field.Precision = 3; }),
         "1.23"},
        {"float shown as money",
         ftFloat,
         0,
         {Variant(1234.5), Variant(0.25)},
         fvtSum,
         "",
         Tune<TFloatField>(money),
         "1,234.75"},
        {"float through the footer's format, halves away from zero",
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
        {"BCD shown as money",
         ftBCD,
         4,
         {Variant(99.999), Variant(0.001)},
         fvtSum,
         "",
         Tune<TBCDField>(money),
         "100.00"},
        {"FMT BCD shown as money",
         ftFMTBcd,
         4,
         {Variant("1500.5"), Variant("0.125")},
         fvtSum,
         "",
         Tune<TFMTBCDField>(money),
         "1,500.63"},
        {"FMT BCD through the field's format",
         ftFMTBcd,
         4,
         {Variant("90000000000000.0001"), Variant("0.0002")},
         fvtSum,
         "",
         FieldFormat("#,##0.0000"),
         "90,000,000,000,000.0003"},
        {"a date has no total of its own", ftDate, 0, {Variant(36526.0)}, fvtSum, "", {}, "0"},
        {"a count", ftString, 10, {Variant("a"), null, Variant("c")}, fvtCount, "", {}, "3"},
        {"a count through the footer's format",
         ftString,
         10,
         {Variant("a"), Variant("b")},
         fvtCount,
         "0' зап.'",
         {},
         "2 зап."},
        {"no records", ftLargeint, 0, {}, fvtSum, "", {}, "0"},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid's text and the export's text are checked against the same expected string.
        const FooterShownAndExported totals = Totals(c);
        EXPECT_EQ(totals.shown, c.text);
        EXPECT_EQ(totals.exported, c.text);
    }
    // The system's number format is restored so later tests see their own separators.
    ReloadNumberFormat();
}

}  // namespace
