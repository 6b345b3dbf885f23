// TIME values posted through a TpFIBDataSet's field, as values and as typed texts, and read back as
// the server's own text through another connection: the field keeps the 1/10000 s the server
// keeps, and a time just short of midnight stays in its day.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/firebird_datasets/generated_sql_fixture.h"
#include "tests/support/locale_scope.h"

namespace {

constexpr const char* kLocales[] = {"C", "ru_RU.UTF-8"};

// A time of day from its seconds since midnight, fraction included.
TDateTime Seconds(double seconds) {
    return seconds / 86400.0;
}

struct TimeCase {
    const char* name;
    std::variant<TDateTime, const char*> written;  // a value, or a text typed into the field
    const char* stored;                            // the server's text of what it holds
};

const TimeCase kTimeCases[] = {
    {"the last 1/10000 s of the day", Seconds(86399.9999), "23:59:59.9999"},
    {"the one before it", Seconds(86399.9998), "23:59:59.9998"},
    {"half a millisecond", Seconds(0.0005), "00:00:00.0005"},
    {"four places", Seconds(36000.1234), "10:00:00.1234"},
    {"short of midnight by less than a unit", Seconds(86399.99996), "23:59:59.9999"},
    {"the date part is dropped", EncodeDate(2024, 3, 1) + Seconds(36000.1234), "10:00:00.1234"},
    {"a date before 1899 counts its time backwards", EncodeDate(1850, 6, 15) - Seconds(36000.1234),
     "10:00:00.1234"},
    {"typed: the last 1/10000 s of the day", "23:59:59.9999", "23:59:59.9999"},
    {"typed: the one before it", "23:59:59.9998", "23:59:59.9998"},
    {"typed: half a millisecond", "00:00:00.0005", "00:00:00.0005"},
    {"typed: four places", "10:00:00.1234", "10:00:00.1234"},
    {"typed: milliseconds", "10:00:00.123", "10:00:00.1230"},
    {"typed: hours and minutes", "7:05", "07:05:00.0000"},
};

class TimeValuesOnEngine : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        GeneratedSQLEngine::SetUp();
        Exec({"RECREATE TABLE TIMES (ID INTEGER NOT NULL PRIMARY KEY, T TIME)"});
    }

    // Every case as a new row of the table, its ID the case's position.
    void PostEveryCase() {
        auto& ds = Clients("SELECT ID, T FROM TIMES ORDER BY ID", "TIMES", "ID");
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        ds.AutoUpdateOptions().SetAutoReWriteSqls(true);
        ds.Open();
        int id = 0;
        for (const TimeCase& c : kTimeCases) {
            SCOPED_TRACE(c.name);
            ds.Append();
            ds.FieldByName("ID")->SetAsInteger(++id);
            TField& time = *ds.FieldByName("T");
            if (const auto* value = std::get_if<TDateTime>(&c.written))
                time.SetAsDateTime(*value);
            else
                time.SetAsString(std::get<const char*>(c.written));
            ds.Post();
        }
        ds.Close();
        Transaction().Commit();
    }
};

TEST_F(TimeValuesOnEngine, ATimeKeepsItsTenThousandthsAndNeverWrapsPastMidnight) {
    for (const char* locale : kLocales) {
        testsupport::LocaleScope scope(locale);
        Exec({"DELETE FROM TIMES"});
        PostEveryCase();
        const std::vector<std::string> stored =
            ServerRows("SELECT CAST(T AS VARCHAR(13)) FROM TIMES ORDER BY ID");
        ASSERT_EQ(stored.size(), std::size(kTimeCases)) << locale;
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(stored[i], kTimeCases[i].stored) << locale << ": " << kTimeCases[i].name;
    }
}

}  // namespace
