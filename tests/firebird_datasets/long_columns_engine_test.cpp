// Text columns longer than 32767 bytes in a buffered dataset on the embedded engine: every record
// keeps its whole text, and the columns beside it keep theirs.
#include <gtest/gtest.h>

#include <string>

#include "firebird/fib_errors.h"
#include "firebird_datasets/pfib_dataset.h"
#include "tests/firebird/long_texts.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

using fbtest::LongColumnLengths;
using fbtest::LongText;
using fbtest::SameText;
using LongColumnsEngine = dstest::DatasetEngine;

// Two rows: the long text, then a text of the same length of another letter.
std::string TwoRows(int length) {
    // Both rows are n characters long: lpad fills 'END' on the left with repeats of '0123456789'
    // up to n, and the second row is n copies of 'y'.
    const std::string n = std::to_string(length);
    return "select lpad('END', " + n + ", '0123456789') as R, 1 as N from RDB$DATABASE union all " +
           "select lpad('', " + n + ", 'y'), 2 from RDB$DATABASE";
}

TEST_F(LongColumnsEngine, EveryRecordKeepsItsWholeText) {
    for (const int length : LongColumnLengths) {
        SCOPED_TRACE(length);
        auto& ds = DataSet<TpFIBDataSet>(TwoRows(length));
        ds.Open();
        // FetchAll buffers both rows, so the first row's text must survive the second row's load.
        ds.FetchAll();
        EXPECT_EQ(ds.RecordCount(), 2);
        // The field's size equals the full length, even above 32767.
        EXPECT_EQ(ds.FieldByName("R")->Size(), length);
        EXPECT_TRUE(SameText(ds.FieldByName("R")->AsString(), LongText(length)));
        EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 1);
        ds.Next();
        EXPECT_TRUE(
            SameText(ds.FieldByName("R")->AsString(), std::string(static_cast<std::size_t>(length), 'y')));
        EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 2);
        // Going back to the first buffered record checks that loading the second did not overwrite
        // the first's text.
        ds.First();
        EXPECT_TRUE(SameText(ds.FieldByName("R")->AsString(), LongText(length)));
    }
}

TEST_F(LongColumnsEngine, LiteralsAndTheColumnAfterThem) {
    // Lengths just below, at and above the 32768 boundary.
    for (const int length : {32767, 32768, 40000}) {
        SCOPED_TRACE(length);
        auto& ds = DataSet<TpFIBDataSet>(fbtest::PaddedSelect(length));
        ds.Open();
        EXPECT_TRUE(SameText(ds.FieldByName("R")->AsString(), LongText(length)));
        EXPECT_EQ(ds.FieldByName("TAIL")->AsString(), "tail");
        // The select text is only changed while closed; the open test shows that changing it on an
        // open dataset raises.
        ds.Close();
        ds.SelectSQL().SetText("select '" + LongText(length) + "' as R, 'tail' as TAIL from RDB$DATABASE");
        ds.Open();
        EXPECT_TRUE(SameText(ds.FieldByName("R")->AsString(), LongText(length)));
        EXPECT_EQ(ds.FieldByName("TAIL")->AsString(), "tail");
    }
}

TEST_F(LongColumnsEngine, ALengthTheServerRefusesGivesItsError) {
    // 65536 is refused by the server: Open raises the server's error and the dataset stays closed.
    auto& ds = DataSet<TpFIBDataSet>("select lpad('', 65536, 'x') as R from RDB$DATABASE");
    EXPECT_THROW(ds.Open(), EFIBInterBaseError);
    EXPECT_FALSE(ds.Active());
}

}  // namespace
