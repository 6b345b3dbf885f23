// "VCLDBIF" read back: every field kind a grid cell edits (binary blobs are read-only cells) and
// NULLs carried from one grid to another unchanged, and
// damaged blocks ending in the format error without a huge allocation or an endless walk.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "data_controls/library_texts.h"
#include "data_grid/grid_import.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "platform/ui/dialogs.h"
#include "tests/data_grid/byte_spec.h"
#include "tests/data_grid/grid_export_fixture.h"

namespace {

using grid_export_test::ExportTestGrid;
using grid_export_test::GridExport;

using byte_spec::Bytes;

// Writes the bytes into a memory stream and rewinds it, since writing leaves the position at the
// end and the import must read from the first byte.
void Import(TCustomDBGridEh* grid, const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    ImportGridFromStream(ImportClass<TDBGridEhImportAsVCLDBIF>(), grid, stream, true);
}

// One field kind to carry: its type, its size (0 where the type takes none) and the value put in
// the first row.
struct Kind {
    TFieldType type;
    int size;
    Variant value;
};

TEST(GridImportVclDbIf, EveryFieldKindAndNullCrossesBetweenTwoGrids) {
    // Raw bytes carried in a wide-string field, as blob cells are read-only and the import could
    // not write them.
    const std::string blob = Bytes("00 FF 7B 0A");
    const Kind kinds[] = {
        {ftString, 20, Variant("Пётр {x}")},
        {ftFixedChar, 4, Variant("ab")},
        {ftBoolean, 0, Variant(true)},
        {ftMemo, 0, Variant("a\r\nb\tc")},
        {ftLargeint, 0, Variant(std::int64_t{1} << 40)},
        {ftSmallint, 0, Variant(-2)},
        {ftInteger, 0, Variant(-2147483647)},
        {ftWord, 0, Variant(65535)},
        {ftFloat, 0, Variant(1.0 / 3.0)},
        {ftCurrency, 0, Variant(2.25)},
        {ftBCD, 4, Variant(-0.125)},
        {ftDate, 0, Variant::FromDateTime(36526.0)},
        {ftTime, 0, Variant::FromDateTime(0.5)},
        {ftDateTime, 0, Variant::FromDateTime(36526.75)},
        {ftWideString, 10, Variant(blob)},
    };
    GridExport f;
    std::vector<grid_export_test::ColumnSpec> specs;
    TMemoryDataSet::Row values;
    TMemoryDataSet::Row nulls;
    // Fields are named F0, F1, and so on in the order of kinds; one row holds every value and the
    // other every NULL.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        specs.push_back({"F" + std::to_string(i), kinds[i].type, kinds[i].size});
        values.push_back(kinds[i].value);
        nulls.push_back(Variant::Null());
    }
    f.Define(specs);
    f.ds.AddRow(values);
    f.ds.AddRow(nulls);
    f.Open();
    for (const auto& spec : specs) f.AddColumn(spec.name);
    f.grid->SetMemoAsText(true);
    const std::string bytes = f.Export(ExportClass<TDBGridEhExportAsVCLDBIF>());

    // The second grid holds two records of other values, overwritten from the first.
    auto* other = NewComponent<ExportTestGrid>(f.form);
    TMemoryDataSet target;
    std::vector<std::string> names;
    for (const auto& spec : specs) names.push_back(spec.name);
    target.SetColumns(names);
    for (std::size_t i = 0; i < specs.size(); ++i)
        target.SetColumnType(static_cast<int>(i), specs[i].type, specs[i].size);
    // The target holds the rows swapped, NULLs first and values second, so every cell must change:
    // each value overwrites a NULL and each NULL a value.
    target.AddRow(nulls);
    target.AddRow(values);
    auto* source = NewComponent<TDataSource>(f.form);
    source->SetDataSet(&target);
    target.Open();
    other->SetMemoAsText(true);
    other->SetDataSource(source);
    for (const auto& spec : specs) other->GridColumns().Add()->SetFieldName(spec.name);
    Import(other, bytes);

    // Still two rows: the two exported records overwrite the two held ones and none is appended.
    ASSERT_EQ(target.StoredRowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        for (std::size_t c = 0; c < specs.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(row) + " type " + std::to_string(specs[c].type));
            const Variant& want = f.ds.StoredRow(row).at(c);
            const Variant& got = target.StoredRow(row).at(c);
            // Nullness is checked apart from the printed value, so a NULL read back as an empty
            // value is still caught.
            EXPECT_EQ(got.IsNull(), want.IsNull());
            EXPECT_EQ(VarToStr(got), VarToStr(want));
        }
    }
    // target is destroyed before f, whose form owns the second grid, so the grid is detached first
    // and never reaches a dataset already gone.
    other->SetDataSource(nullptr);
    target.BeforeDestruction();
}

TEST(GridImportVclDbIf, DamagedBlocksEndInTheFormatError) {
    // The start of a valid single-column block, which the cases from "an unknown tag" on extend
    // with one damaged value.
    const std::string oneColumn = "'VCLDBIF' 01 01 00 00 00 01 00";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"another signature", "'VCLDBIX' 01 01 00 00 00 01 00 00"},
        {"a short header", "'VCLDBIF' 01 01 00"},
        {"a negative column count", "'VCLDBIF' 01 FF FF FF FF 00"},
        {"more columns than bytes", "'VCLDBIF' 01 FF FF FF 7F 01 00 00"},
        {"a column name without its end", "'VCLDBIF' 01 01 00 00 00 01 'ab'"},
        {"no columns and then a value", "'VCLDBIF' 01 00 00 00 00 03 01 00 00 00"},
        {"an unknown tag", oneColumn + " 07"},
        {"a negative length", oneColumn + " 05 FF FF FF FF"},
        {"a length past the end", oneColumn + " 05 10 00 00 00 'ab'"},
        {"a short integer", oneColumn + " 03 01 02"},
        {"a short double", oneColumn + " 04 01 02 03"},
        {"no end tag", oneColumn + " 03 01 00 00 00"},
    };
    // Each case imports into a new one-record grid; whatever the damage, the error is the same
    // ReadPrefix format error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridExport f;
        f.Define({{"ID", ftInteger}});
        f.ds.AddRow({Variant(1)});
        f.Open();
        f.AddColumn("ID");
        try {
            Import(f.grid, Bytes(c.bytes));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message,
                      "TDBGridEhImportAsVCLDBIF.ReadPrefix: " + std::string(SInvalidVCLDBIFFormat));
        }
        // After the error the dataset is back browsing with its controls enabled, not left editing
        // or disabled.
        EXPECT_FALSE(f.ds.ControlsDisabled());
        EXPECT_EQ(f.ds.State(), dsBrowse);
    }
}

TEST(GridImportVclDbIf, NoColumnsThenTheEndIsAnEmptyImport) {
    GridExport f;
    f.Define({{"ID", ftInteger}});
    f.ds.AddRow({Variant(1)});
    f.Open();
    f.AddColumn("ID");
    // The record keeps its ID of 1: a block with no columns changes nothing and raises no error.
    Import(f.grid, Bytes("'VCLDBIF' 01 00 00 00 00 00"));
    EXPECT_EQ(f.ds.StoredRow(0).at(0).AsInteger(), 1);
}

}  // namespace

namespace {

TEST(GridImportVclDbIf, NumbersNoCalendarDayHoldsAreRefusedByDateFields) {
    // Each double is read into a date field; each must be refused with exactly one message box,
    // leaving the stored day at 45000.
    for (const double days : {1e300, -1e7, 2958466.0, std::nan("")}) {
        SCOPED_TRACE(days);
        GridExport f;
        f.Define({{"DAY", ftDate}});
        f.ds.AddRow({Variant::FromDateTime(45000.0)});
        f.Open();
        f.AddColumn("DAY");
        f.ui.System().MessageBoxAnswer = IDYES;
        std::string value = "\x04";
        const auto bits = std::bit_cast<std::uint64_t>(days);
        // The value is the byte 04 followed by the double's eight bytes, least significant first,
        // as the shift by 8*i takes them.
        for (int i = 0; i < 8; ++i) value += static_cast<char>(bits >> (8 * i));
        // The value follows the header and column of the damaged cases' valid start, and a zero
        // byte follows the value.
        Import(f.grid, Bytes("'VCLDBIF' 01 01 00 00 00 01 00") + value + '\0');
        ASSERT_EQ(f.ui.System().MessageBoxes().size(), 1u);
        EXPECT_NE(f.ui.System().MessageBoxes()[0].Text.find("is not a valid date and time"),
                  std::string::npos);
        EXPECT_EQ(f.ds.StoredRow(0).at(0).AsDouble(), 45000.0);
    }
}

}  // namespace
