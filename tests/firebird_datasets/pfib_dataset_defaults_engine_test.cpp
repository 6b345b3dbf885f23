// New records on the embedded engine: column defaults imported into the fields and given to a new
// record, linked select parameters, the application's own values, and the formats of the fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "firebird/cached_queries.h"
#include "firebird_datasets/datasets_container.h"
#include "firebird_datasets/field_formats.h"
#include "firebird_datasets/pfib_dataset.h"
#include "firebird_datasets/repository.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/float_format.h"
#include "tests/firebird/engine_database.h"

namespace {

// Fixture for the embedded-engine tests: the VISITS database is shared by all tests, while each
// test gets its own connection, query cache, repository and dataset.
class DefaultsEngine : public ::testing::Test {
  protected:
    // The database is created only once: File() stays non-empty after the first call, so a later
    // call returns early and reuses the existing file and table.
    static void SetUpTestSuite() {
        if (!File().empty())
            return;
        File() = fbtest::TEngineFolder::Get().CreateDatabase("defaults");
        fbtest::TConnection setup(File());
        setup.db->SetConnected(true);
        setup.tr->StartTransaction();
        fbtest::ExecSQL(
            *setup.tr,
            "CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10) DEFAULT 'ABC',"
            " VISIT DATE DEFAULT 'TODAY', NOTE VARCHAR(10) DEFAULT NULL, QTY INTEGER DEFAULT 5,"
            " PLAIN VARCHAR(10), EMPTY_TEXT VARCHAR(10) DEFAULT '' NOT NULL,"
            " PRICE NUMERIC(9,2) DEFAULT 1.5, SEEN DATE DEFAULT '2024-01-31', DOCTOR INTEGER)");
        // The CREATE TABLE is committed before the INSERT runs in a new transaction. The row
        // inserted here (ID 1, DOCTOR 7) is the one the linked-parameter test selects with DOC =
        // 7.
        setup.tr->Commit();
        setup.tr->StartTransaction();
        fbtest::ExecSQL(*setup.tr, "INSERT INTO VISITS (ID, DOCTOR) VALUES (1, 7)");
        setup.tr->Commit();
    }

    // Holds the database path in a function-local static. It is empty until SetUpTestSuite fills
    // it, so it is both the path and the created-already flag.
    static std::string& File() {
        static std::string file;
        return file;
    }

    // Fixes '.' as the decimal point and ',' as the thousands separator, so that "1.5" and
    // "#,##0.00" compare the same on any machine. TearDown reloads the system format.
    void SetUp() override {
        SetNumberFormat({".", ","});
        connection_.db->SetConnected(true);
    }

    // The dataset is released first, while its transaction still exists. Then whatever the test
    // left uncommitted is rolled back.
    void TearDown() override {
        dataSet_.reset();
        if (connection_.tr->Active())
            connection_.tr->Rollback();
        ReloadNumberFormat();
    }

    // Each call replaces the previous dataset. Reads and writes share one transaction, and the
    // insert text sends only ID. Default import is on here, and a test may change the options
    // before Open.
    TpFIBDataSet& DataSet(const std::string& select = "SELECT * FROM VISITS") {
        dataSet_ = MakeComponent<TpFIBDataSet>(nullptr);
        TpFIBDataSet& ds = *dataSet_;
        ds.SetName("Visits");
        ds.SetDatabase(connection_.db.get());
        ds.SetTransaction(connection_.tr.get());
        ds.SetUpdateTransaction(connection_.tr.get());
        ds.SetColumnRepository(repository_.get());
        ds.SelectSQL().SetText(select);
        ds.InsertSQL().SetText("INSERT INTO VISITS (ID) VALUES (?ID)");
        ds.SetPrepareOptions(TpPrepareOptions{pfImportDefaultValues});
        return ds;
    }

    // Null is shown as "<null>", so a null can be told apart from an empty string.
    static std::string Shown(TField* field) { return field->IsNull() ? "<null>" : field->AsString(); }

    // Members are built in declaration order: connection_ reads File(), which is already set by
    // then, and queries_ must exist before repository_ takes *queries_.
    fbtest::TConnection connection_{File()};
    TObjectPtr<TCacheList> queries_ = MakeComponent<TCacheList>(nullptr);
    TObjectPtr<TpFIBRepository> repository_ = MakeComponent<TpFIBRepository>(*queries_);
    TObjectPtr<TpFIBDataSet> dataSet_;
};

TEST(FormatWithDecimals, WidensFormatsEndingInAPointOrOneDecimal) {
    struct Case {
        const char* format;
        int decimals;
        const char* expected;
    };
    // A trailing point is widened to the given number of decimals ("#,##0." with 2 gives
    // "#,##0.00"), and one decimal place is widened the same way ("0.#" gives "0.##"). Zero
    // decimals, an empty format and a format with no point are returned unchanged.
    const Case cases[] = {
        {"#,##0.", 2, "#,##0.00"},
        {"#,##0.", 0, "#,##0."},
        {"0.0", 3, "0.000"},
        {"0.#", 2, "0.##"},
        {"", 4, ""},
        {"#,##0", 2, "#,##0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatWithDecimals(c.format, c.decimals), c.expected) << c.format;
}

TEST_F(DefaultsEngine, NewRecordTakesTheColumnsDefaults) {
    TpFIBDataSet& ds = DataSet();
    ds.Open();
    ds.Insert();
    struct Case {
        const char* field;
        std::string expected;
    };
    const Case cases[] = {
        {"CODE", "ABC"},      // quoted text
        {"NOTE", "<null>"},   // DEFAULT NULL
        {"PLAIN", "<null>"},  // no default
        {"QTY", "5"},         // a number
        {"PRICE", "1.5"},     // a decimal in the locale's notation
        {"SEEN", "<null>"},   // a date text the library can't read: the server's to give
        {"ID", "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(ds.FieldByName(c.field)), c.expected) << c.field;
    // TODAY is the date without its time.
    const TDateTime visit = ds.FieldByName("VISIT")->AsDateTime();
    // TDateTime keeps the date in its integer part, so floor(Now()) is today at midnight.
    EXPECT_EQ(visit, std::floor(Now()));
    auto* emptyText = dynamic_cast<TFIBstringField*>(ds.FieldByName("EMPTY_TEXT"));
    ASSERT_NE(emptyText, nullptr);
    // The '' default is checked through this flag on the string field, not through the field's
    // value.
    EXPECT_TRUE(emptyText->DefaultValueEmptyString());
    ds.FieldByName("ID")->SetAsInteger(2);
    ds.Post();
    // Without cached updates, the post goes straight out and the record is left unmodified.
    EXPECT_EQ(ds.CachedUpdateStatus(), cusUnmodified);
}

TEST_F(DefaultsEngine, WithoutImportOnlyTheFieldsOwnExpressionsCount) {
    TpFIBDataSet& ds = DataSet();
    // With the prepare options cleared, no column default is imported, so CODE stays null.
    ds.SetPrepareOptions(TpPrepareOptions{});
    ds.Open();
    ds.FieldByName("PLAIN")->DefaultExpression = "'typed'";
    // A field's own expression applies even against a column default: "NULL" clears QTY, whose
    // column default is 5.
    ds.FieldByName("QTY")->DefaultExpression = "NULL";
    ds.Insert();
    EXPECT_EQ(Shown(ds.FieldByName("CODE")), "<null>");
    EXPECT_EQ(Shown(ds.FieldByName("PLAIN")), "typed");
    EXPECT_EQ(Shown(ds.FieldByName("QTY")), "<null>");
}

TEST_F(DefaultsEngine, ContainerAndHandlerMayGiveTheValueFirst) {
    TObjectPtr<TDataSetsContainer> container = MakeComponent<TDataSetsContainer>(nullptr);
    // A handler that sets applied takes over that field. The container claims CODE and the dataset
    // claims QTY, while NOTE still gets its imported NULL.
    container->OnApplyDefaultValue = [](TDataSet*, TField* field, bool& applied) {
        if (field->FieldName == "CODE") {
            field->SetAsString("FROM_BOX");
            applied = true;
        }
    };
    TpFIBDataSet& ds = DataSet();
    ds.SetContainer(container.get());
    ds.OnApplyDefaultValue = [](TDataSet*, TField* field, bool& applied) {
        if (field->FieldName == "QTY") {
            field->SetAsInteger(42);
            applied = true;
        }
    };
    ds.Open();
    ds.Insert();
    EXPECT_EQ(Shown(ds.FieldByName("CODE")), "FROM_BOX");
    EXPECT_EQ(Shown(ds.FieldByName("QTY")), "42");
    EXPECT_EQ(Shown(ds.FieldByName("NOTE")), "<null>");
}

TEST_F(DefaultsEngine, LinkedSelectParameterFillsItsField) {
    TpFIBDataSet& ds = DataSet("SELECT V.* FROM VISITS V WHERE V.DOCTOR = :DOC AND ID > :FROM_ID");
    ds.AutoUpdateOptions().SetAutoParamsToFields(true);
    ds.Open();
    // Each link pairs a field with the parameter it is compared with in the WHERE clause. The
    // links are written one per line as FIELD=PARAM.
    EXPECT_EQ(ds.AutoUpdateOptions().ParamsToFieldsLinks().Text(), "DOCTOR=DOC\r\nID=FROM_ID\r\n");
    // The parameter values are set while the dataset is closed and take effect on the next Open.
    ds.Close();
    ds.Params().ByName("DOC")->WriteAsInteger(7);
    ds.Params().ByName("FROM_ID")->WriteAsInteger(0);
    ds.Open();
    ds.Insert();
    EXPECT_EQ(Shown(ds.FieldByName("DOCTOR")), "7");
}

TEST_F(DefaultsEngine, RepositoryMarksRequiredAndForeignFieldsAndFormatsNumbers) {
    TpFIBDataSet& ds = DataSet(
        "SELECT V.ID, V.CODE, V.EMPTY_TEXT, V.PRICE, R.RDB$RELATION_ID FROM VISITS V"
        " JOIN RDB$DATABASE R ON 1 = 1");
    ds.SetPrepareOptions(TpPrepareOptions{pfImportDefaultValues, pfSetRequiredFields, pfSetReadOnlyFields});
    ds.Open();
    struct Case {
        const char* field;
        bool required;
        bool readOnly;
    };
    const Case cases[] = {
        {"ID", true, false},               // NOT NULL without a default
        {"CODE", false, false},            // nullable
        {"EMPTY_TEXT", false, false},      // NOT NULL with a default
        {"RDB$RELATION_ID", false, true},  // not the table the dataset writes to
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ds.FieldByName(c.field)->Required, c.required) << c.field;
        EXPECT_EQ(ds.FieldByName(c.field)->ReadOnly, c.readOnly) << c.field;
    }
    auto* price = dynamic_cast<TNumericField*>(ds.FieldByName("PRICE"));
    ASSERT_NE(price, nullptr);
    // NUMERIC(9,2) has two decimals, so both formats end in two zeros after the point.
    EXPECT_EQ(price->DisplayFormat, "#,##0.00");
    EXPECT_EQ(price->EditFormat, "0.00");
}

}  // namespace
