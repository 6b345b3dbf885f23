// Opening a dataset over a real select: the record layout, the field definitions and classes, and
// every column type read back through its field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "firebird/fib_errors.h"
#include "platform/rtl/strings.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

using dstest::DatasetEngine;

// Shows the layout the dataset computed, and answers yes where the repository would be asked
// whether a column holds GUIDs.
class TProbeDataSet : public TFIBDataSet {
  public:
    using TFIBCustomDataSet::Cache;
    using TFIBCustomDataSet::CalcFieldsOffset;
    using TFIBCustomDataSet::Descriptors;
    using TFIBCustomDataSet::RecordBufferSize;
    using TFIBDataSet::TFIBDataSet;
    // The answer ColumnCanBeGuid gives for every column; false by default, so GUID detection stays
    // off unless a test sets it.
    bool GuidColumns = false;

  protected:
    // The column is ignored: every column of the select gets the same answer from GuidColumns.
    bool ColumnCanBeGuid(TFIBXSQLVAR& /*column*/) const override { return GuidColumns; }
};

using OpenOnEngine = DatasetEngine;

// Asserts the offsets, sizes and string-store placement the dataset computes for an integer, a
// short and a long VARCHAR, and a blob, then reads each value back.
TEST_F(OpenOnEngine, RecordLayoutOfIntegerTwoTextsAndBlob) {
    auto& ds = DataSet<TProbeDataSet>("SELECT INT_V, SHORT_VC, VC_V, BLOB_V FROM ALL_TYPES ORDER BY ID");
    ds.Open();
    const TFIBFieldDescrList& columns = ds.Descriptors();
    ASSERT_EQ(columns.Count(), 4);
    struct Expected {
        int offset;
        int size;
        bool inStringStore;
    };
    // Image columns are packed in select order, each offset being the previous offset plus size:
    // INT_V 10+4 gives SHORT_VC 14, and 14+5 gives BLOB_V 19. VC_V goes to the string store and
    // its offset 27 comes after the blob (19+8), not in select order.
    const Expected expected[] = {{10, 4, false}, {14, 5, false}, {27, 40, true}, {19, 8, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns.GetDescr(i)->Offset, expected[i].offset);
        EXPECT_EQ(columns.GetDescr(i)->Size, expected[i].size);
        EXPECT_EQ(columns.GetDescr(i)->InStringStore, expected[i].inStringStore);
    }
    // VC_V is the only string-store column, so it takes index 0; this matches StringFieldCount of
    // 1 below.
    EXPECT_EQ(columns.GetDescr(2)->StringIndex, 0);
    EXPECT_EQ(ds.CalcFieldsOffset(), 71);
    EXPECT_EQ(ds.RecordBufferSize(), 71);
    // The cache record size is checked apart from RecordBufferSize; the two differ (26 against
    // 71).
    EXPECT_EQ(ds.Cache()->RecordSize(), 26);
    EXPECT_EQ(ds.Cache()->StringFieldCount(), 1);
    // The long text comes back whole from the string store, the values around it from the image.
    EXPECT_EQ(ds.FieldByName("INT_V")->AsInteger(), 123456);
    EXPECT_EQ(ds.FieldByName("SHORT_VC")->AsString(), "xy");
    EXPECT_EQ(ds.FieldByName("VC_V")->AsString(), "a varying text");
    // The blob is only checked for being non-null here; its bytes are read in the every-type test.
    EXPECT_FALSE(ds.FieldByName("BLOB_V")->IsNull());
}

// FieldDefs().Update() builds the definitions from the prepared select without opening the
// dataset, which the Active check at the end confirms.
TEST_F(OpenOnEngine, FieldDefinitionsFollowTheColumnTypes) {
    auto& ds = DataSet("SELECT * FROM ALL_TYPES");
    ds.FieldDefs().Update();
    struct Case {
        const char* name;
        TFieldType type;
        int size;
    };
    // For BCD columns, Size is the number of decimals: NUM_V reads back as 12345678901234.5678,
    // four decimals, size 4. Without GuidColumns and psUseGuidField, GUID_V is a plain 16-byte
    // string.
    const Case cases[] = {
        {"SMALL_V", ftSmallint, 0}, {"INT_V", ftInteger, 0},  {"BIG_V", ftBCD, 0},
        {"NUM_V", ftBCD, 4},        {"MONEY_V", ftFloat, 0},  {"FINE_V", ftFloat, 0},
        {"FLOAT_V", ftFloat, 0},    {"DOUBLE_V", ftFloat, 0}, {"DATE_V", ftDate, 0},
        {"TIME_V", ftTime, 0},      {"TS_V", ftDateTime, 0},  {"CHAR_V", ftString, 20},
        {"VC_V", ftString, 40},     {"MEMO_V", ftMemo, 8},    {"BLOB_V", ftBlob, 8},
        {"BOOL_V", ftBoolean, 0},   {"ARR_V", ftBytes, 8},    {"GUID_V", ftString, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFieldDef* def = ds.FieldDefs().FindDef(c.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->DataType, c.type);
        EXPECT_EQ(def->Size, c.size);
        // No listed column is expected to be Required; the second row of ALL_TYPES holds NULL in
        // every column but ID.
        EXPECT_FALSE(def->Required);
    }
    EXPECT_FALSE(ds.Active());
}

// Answers yes for the columns it names.
class TNamedColumns : public IFIBColumnRepository {
  public:
    // The one column name the repository calls boolean; every other column gets no.
    std::string Booleans;
    // Matches the column's VarName exactly, so only a column of that exact name qualifies.
    bool ColumnCanBeBoolean(const TFIBCustomDataSet&, TFIBXSQLVAR& column) override {
        return column.VarName == Booleans;
    }
    bool ColumnCanBeGuid(const TFIBCustomDataSet&, TFIBXSQLVAR&) override { return false; }
    bool DefaultIsEmptyString(const TFIBCustomDataSet&, const TField*) override { return false; }
};

// A yes from the repository makes SMALL_V boolean only while psUseBooleanField is among the
// prepare options; INT_V, not named, stays an integer field.
TEST_F(OpenOnEngine, RepositoryDecidesWhichIntegersAreBooleans) {
    TNamedColumns repository;
    repository.Booleans = "SMALL_V";
    auto& ds = DataSet("SELECT SMALL_V, INT_V FROM ALL_TYPES ORDER BY ID");
    ds.SetColumnRepository(&repository);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("SMALL_V")->ClassName(), "TFIBBooleanField");
    EXPECT_TRUE(ds.FieldByName("SMALL_V")->AsBoolean());  // -12 is not 0
    EXPECT_EQ(ds.FieldByName("INT_V")->ClassName(), "TFIBIntegerField");
    // Closing drops the fields (see the closing test), so the next Open rebuilds them under the
    // new options.
    ds.Close();
    // With psUseBooleanField removed, the repository's yes for SMALL_V no longer counts, and the
    // column gets its plain small-integer class.
    ds.SetPrepareOptions(ds.PrepareOptions() - TpPrepareOptions{psUseBooleanField});
    ds.Open();
    EXPECT_EQ(ds.FieldByName("SMALL_V")->ClassName(), "TFIBSmallIntField");
}

// FINE_V defaults to ftFloat; psSQLINT64ToBCD turns it into BCD with Size 6, its number of
// decimals.
TEST_F(OpenOnEngine, Int64BelowFourDecimalsBecomesBcdOnlyWhenAsked) {
    auto& ds = DataSet("SELECT FINE_V FROM ALL_TYPES");
    ds.SetPrepareOptions(ds.PrepareOptions() + TpPrepareOptions{psSQLINT64ToBCD});
    ds.FieldDefs().Update();
    EXPECT_EQ(ds.FieldDefs().Find("FINE_V")->DataType, ftBCD);
    EXPECT_EQ(ds.FieldDefs().Find("FINE_V")->Size, 6);
    ds.Open();
    // As BCD, all six decimals of 123456789012.345678 come back in the text, which the float read
    // in the every-type test can only match within 1e-3.
    EXPECT_EQ(ds.FieldByName("FINE_V")->AsString(), "123456789012.345678");
}

TEST_F(OpenOnEngine, EveryColumnTypeReadsThroughItsField) {
    auto& ds = DataSet<TProbeDataSet>("SELECT * FROM ALL_TYPES ORDER BY ID");
    // Both the probe's yes and psUseGuidField are set, so GUID_V gets TFIBGuidField instead of the
    // 16-byte string the definitions test expects.
    ds.GuidColumns = true;
    ds.SetPrepareOptions(ds.PrepareOptions() + TpPrepareOptions{psUseGuidField});
    ds.Open();
    struct Case {
        const char* name;
        const char* className;
        const char* text;
    };
    const Case cases[] = {
        {"SMALL_V", "TFIBSmallIntField", "-12"},
        {"INT_V", "TFIBIntegerField", "123456"},
        {"BIG_V", "TFIBBCDField", "9000000000000000001"},
        {"NUM_V", "TFIBBCDField", "12345678901234.5678"},
        {"MONEY_V", "TFIBFloatField", "-1234567.89"},
        {"FLOAT_V", "TFIBFloatField", "1.5"},
        {"DOUBLE_V", "TFIBFloatField", "2.25"},
        {"CHAR_V", "TFIBstringField", "fixed"},
        {"SHORT_CHAR", "TFIBstringField", "abc"},
        {"VC_V", "TFIBstringField", "a varying text"},
        {"SHORT_VC", "TFIBstringField", "xy"},
        {"MEMO_V", "TMemoField", "memo text"},
        {"GUID_V", "TFIBGuidField", "{03020100-0504-0706-0809-0A0B0C0D0E0F}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TField* field = ds.FieldByName(c.name);
        EXPECT_EQ(field->ClassName(), c.className);
        EXPECT_EQ(field->AsString(), c.text);
    }
    // Eighteen significant digits are more than a double holds exactly, hence the tolerance.
    EXPECT_NEAR(ds.FieldByName("FINE_V")->AsFloat(), 123456789012.345678, 1e-3);
    EXPECT_EQ(ds.FieldByName("DATE_V")->AsDateTime(), EncodeDate(2024, 2, 29));
    // A time is a fraction of a day; times 86400000 it gives milliseconds: 10 h is 36000000 and
    // 500 ms more gives 36000500. llround absorbs floating error.
    EXPECT_EQ(std::llround(ds.FieldByName("TIME_V")->AsDateTime() * 86400000.0), 10 * 3600000 + 500);
    const TDateTime stamp = ds.FieldByName("TS_V")->AsDateTime();
    // 86400000 - 1750 = 86398250 ms after 1999-12-31 midnight, that is 23:59:58.250.
    EXPECT_EQ(std::llround((stamp - EncodeDate(1999, 12, 31)) * 86400000.0), 86400000 - 1750);
    EXPECT_EQ(ds.FieldByName("BLOB_V")->ClassName(), "TFIBBlobField");
    // Built with an explicit length of 3 so the leading zero byte is compared instead of ending
    // the literal.
    EXPECT_EQ(ds.FieldByName("BLOB_V")->AsString(), std::string("\x00\xff\x10", 3));
    EXPECT_EQ(ds.FieldByName("BOOL_V")->ClassName(), "TFIBBooleanField");
    EXPECT_TRUE(ds.FieldByName("BOOL_V")->AsBoolean());
    TField* array = ds.FieldByName("ARR_V");
    EXPECT_EQ(array->ClassName(), "TFIBArrayField");
    // An array field gives a fixed placeholder as text; its elements come only through AsVariant.
    EXPECT_EQ(array->AsString(), "(ARRAY)");
    const Variant values = array->AsVariant();
    ASSERT_TRUE(values.IsArray());
    // The high and low bounds differ by 2, so the array holds three elements, read 7 at the low
    // end and 9 at the high end.
    EXPECT_EQ(values.HighBound(1) - values.LowBound(1), 2);
    EXPECT_EQ(values[values.LowBound(1)].AsInteger(), 7);
    EXPECT_EQ(values[values.HighBound(1)].AsInteger(), 9);

    // Row 2 has only ID set, so every other field, whatever its class, must read as null.
    ds.Next();
    ASSERT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
    for (int i = 0; i < ds.Fields().Count(); ++i) {
        TField* field = ds.Fields().Fields(i);
        if (field->FieldName != "ID") {
            EXPECT_TRUE(field->IsNull()) << field->FieldName;
        }
    }
}

// A DB key field is shown as 16 lowercase hexadecimal characters and differs from row to row.
TEST_F(OpenOnEngine, DBKeysShowAsHexadecimalWords) {
    auto& ds = DataSet("SELECT RDB$DB_KEY, ID FROM ALL_TYPES ORDER BY ID");
    ds.Open();
    TField* key = ds.Fields().Fields(0);
    EXPECT_TRUE(IsDBKeyStringField(key));
    const std::string first = key->AsString();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    ds.Next();
    EXPECT_NE(key->AsString(), first);
}

// A view's DB key here is 16 bytes. The dataset must show all of them: each 4-byte word is read in
// host byte order and printed as 8 lowercase hex digits, 32 characters in all.
TEST_F(OpenOnEngine, AViewsLongDBKeyKeepsEveryByte) {
    Transaction().StartTransaction();
    fbtest::ExecSQL(Transaction(),
                    "CREATE OR ALTER VIEW PAIRS (ID, N) AS SELECT A.ID, B.N FROM ALL_TYPES A JOIN NUMBERS B "
                    "ON B.N = A.ID");
    // The view is committed before a query uses it; a new transaction is started after.
    Transaction().Commit();
    TObjectPtr<TFIBQuery> raw = MakeComponent<TFIBQuery>(nullptr);
    raw->SetDatabase(&Database());
    raw->SetTransaction(&Transaction());
    raw->SQL().SetText("SELECT RDB$DB_KEY FROM PAIRS ORDER BY ID");
    // With this off, Execute does not fetch, so the explicit Next below fetches the first row.
    raw->GoToFirstRecordOnExecute = false;
    Transaction().StartTransaction();
    raw->Execute();
    raw->Next();
    const std::string bytes = raw->GetFieldByIndex(0).ReadAsString();
    raw->Close();
    ASSERT_EQ(bytes.size(), 16u);
    std::string expected;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + i, 4);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", word);
        expected += hex;
    }
    auto& ds = DataSet("SELECT RDB$DB_KEY FROM PAIRS ORDER BY ID");
    ds.Open();
    EXPECT_EQ(ds.Fields().Fields(0)->AsString(), expected);
}

// Turns poTrimCharFields off and then on, checking which blanks each setting keeps on CHAR and
// VARCHAR columns.
TEST_F(OpenOnEngine, TrimmingDropsOnlyTheBlankPaddingOfChar) {
    auto& ds =
        DataSet("SELECT CHAR_V, SHORT_CHAR, CAST('ab  ' AS VARCHAR(5)) PADDED FROM ALL_TYPES WHERE ID = 1");
    ds.SetOptions(ds.Options() - TpFIBDsOptions{poTrimCharFields});
    ds.Open();
    EXPECT_EQ(ds.FieldByName("CHAR_V")->AsString(), "fixed");  // the long-text store drops the padding
    // With trimming off, SHORT_CHAR keeps its two trailing blanks.
    EXPECT_EQ(ds.FieldByName("SHORT_CHAR")->AsString(), "abc  ");
    EXPECT_EQ(ds.FieldByName("PADDED")->AsString(), "ab  ");
    ds.Close();
    ds.SetOptions(ds.Options() + TpFIBDsOptions{poTrimCharFields});
    ds.Open();
    EXPECT_EQ(ds.FieldByName("SHORT_CHAR")->AsString(), "abc");
    // Trimming drops a CHAR's padding only: a VARCHAR has none, its blanks are its value.
    EXPECT_EQ(ds.FieldByName("PADDED")->AsString(), "ab  ");
}

// A string field added by hand with size 10 over CHAR(20) lets the dataset open but raises
// fceFieldSizeTooSmall on the first read.
TEST_F(OpenOnEngine, StringFieldNarrowerThanItsColumnRaises) {
    auto& ds = DataSet("SELECT CHAR_V FROM ALL_TYPES WHERE ID = 1");
    ds.FieldDefs().Update();  // a field added later keeps its own size
    auto* narrow = new TFIBstringField(&ds);
    narrow->FieldName = "CHAR_V";
    narrow->SetSize(10);
    narrow->SetDataSet(&ds);
    ds.Open();
    // The message must name the dataset and the column as TestDS.CHAR_V.
    try {
        (void)narrow->AsString();
        FAIL() << "a field of 10 over CHAR(20) read its value";
    } catch (const EFIBError& e) {
        EXPECT_EQ(e.SqlErrorCode, fceFieldSizeTooSmall);
        EXPECT_NE(std::string(e.what()).find("TestDS.CHAR_V"), std::string::npos) << e.what();
    }
}

// A select of blanks only raises fceEmptyQuery on Open and leaves the dataset closed.
TEST_F(OpenOnEngine, ChecksRefuseWhatCannotOpen) {
    auto& ds = DataSet("  ");
    try {
        ds.Open();
        FAIL() << "an empty select opened";
    } catch (const EFIBError& e) {
        EXPECT_EQ(e.SqlErrorCode, fceEmptyQuery);
    }
    EXPECT_FALSE(ds.Active());

    ds.SelectSQL().SetText("SELECT ID FROM ALL_TYPES");
    ds.Open();
    // Each change is refused with fceDatasetOpen while open, naming the dataset; afterwards the
    // dataset is still active and its select unchanged.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { ds.SetTransaction(nullptr); },
             [&] { ds.SetDatabase(nullptr); },
             [&] { ds.SelectSQL().SetText("SELECT 1 FROM RDB$DATABASE"); },
             [&] { ds.SetUniDirectional(true); },
             [&] { ds.SetCachedUpdates(true); },
         }) {
        try {
            change();
            ADD_FAILURE() << "changed while open";
        } catch (const EFIBError& e) {
            EXPECT_EQ(e.SqlErrorCode, fceDatasetOpen);
            EXPECT_NE(std::string(e.what()).find("TestDS"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(ds.Active());
    // Trim compares the select text without surrounding whitespace.
    EXPECT_EQ(Trim(ds.SelectSQL().Text()), "SELECT ID FROM ALL_TYPES");
}

// Open checks the database before the transaction: the first failure reports the database, the
// second the transaction.
TEST_F(OpenOnEngine, MissingDatabaseOrTransactionIsReported) {
    TObjectPtr<TFIBDataSet> ds = MakeComponent<TFIBDataSet>(nullptr);
    ds->SelectSQL().SetText("SELECT ID FROM ALL_TYPES");
    try {
        ds->Open();
        FAIL() << "opened without a database";
    } catch (const EFIBError& e) {
        EXPECT_EQ(e.SqlErrorCode, fceDatabaseNotAssigned);
    }
    ds->SetDatabase(&Database());
    try {
        ds->Open();
        FAIL() << "opened without a transaction";
    } catch (const EFIBError& e) {
        EXPECT_EQ(e.SqlErrorCode, fceTransactionNotAssigned);
    }
    // The database's default transaction serves when the dataset has none, started on demand.
    Database().SetDefaultTransaction(&Transaction());
    ds->Open();
    // The dataset takes the database's default transaction as its own and starts it.
    EXPECT_EQ(ds->Transaction(), &Transaction());
    EXPECT_TRUE(Transaction().Active());
}

// Close frees the cache, resets the fetch count to 0 and the current index to -1, drops the fields
// and closes the select, but keeps the one field definition; a second Open reads again from the
// first row.
TEST_F(OpenOnEngine, ClosingFreesTheCacheAndKeepsDefinitions) {
    auto& ds = DataSet<TProbeDataSet>("SELECT N FROM NUMBERS");
    ds.Open();
    ds.Close();
    EXPECT_EQ(ds.Cache(), nullptr);
    EXPECT_EQ(ds.FetchedCount(), 0);
    EXPECT_EQ(ds.CurrentIndex(), -1);
    EXPECT_EQ(ds.Fields().Count(), 0);
    EXPECT_EQ(ds.FieldDefs().Count(), 1);
    EXPECT_FALSE(ds.QSelect().Open());
    ds.Open();
    EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 1);
}

}  // namespace
