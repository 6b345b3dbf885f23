// A post changes only what was edited: whatever the dataset did not change goes back as the server
// gave it. Binary keys of CHARACTER SET OCTETS ending in 0x00 to 0x20 are read, located, refreshed
// and written back byte for byte; a row of every type at its limits keeps every column but the
// edited one, with and without UpdateOnlyModifiedFields and with CachedUpdates. isql reads what the
// server holds once this program has let go of the database.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/datetime_fields.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Fifteen bytes of blanks, control characters and zero bytes, then the key's last byte.
std::string OctetsKey(unsigned char last) {
    return std::string("\x5B\x00\x20\x09\x0A\x0D\x00\x7F\xFF\x20\x11\x00\x01\x20\x1F", 15) +
           static_cast<char>(last);
}

std::string Octets(unsigned char fill, unsigned char last) {
    return std::string(15, static_cast<char>(fill)) + static_cast<char>(last);
}

// The last bytes of the keys: every byte a text's trimming takes, and a letter.
std::vector<unsigned char> LastBytes() {
    std::vector<unsigned char> bytes;
    for (int b = 0x00; b <= 0x20; ++b) bytes.push_back(static_cast<unsigned char>(b));
    bytes.push_back(0x41);
    return bytes;
}

class KeptValues : public gentest::GeneratedSQLEngine {
  protected:
    // The select's output in isql (SET LIST ON: a line of name and value per column, OCTETS in
    // hex), run while this program holds no connection to the database.
    std::string Isql(const std::string& select) {
        dataSet_.reset();
        Database().SetConnected(false);
        const std::string script = fbtest::TEngineFolder::Get().Path() / "kept_values.sql";
        std::ofstream(script) << "SET LIST ON;\n" << select << ";\n";
        const std::string command = "isql-fb -q -user SYSDBA -i " + script + " " + File() + " 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[512];
            while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
            pclose(pipe);
        }
        Database().SetConnected(true);
        return output;
    }

    // isql's output as (column, value) pairs; a value runs to the end of its line.
    std::vector<std::pair<std::string, std::string>> IsqlColumns(const std::string& select) {
        std::vector<std::pair<std::string, std::string>> columns;
        std::istringstream lines(Isql(select));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t gap = line.find(' ');
            if (line.empty() || gap == std::string::npos)
                continue;
            const std::size_t value = line.find_first_not_of(' ', gap);
            columns.emplace_back(line.substr(0, gap), value == std::string::npos ? "" : line.substr(value));
        }
        return columns;
    }

    // Each row of the select as the bytes of its columns in hex ("NULL" for NULL), read through a
    // connection of its own.
    std::vector<std::vector<std::string>> RawRows(const std::string& select) {
        return ServerSelectAs<std::string>(select, [](TFIBXSQLVAR& column) {
            return column.ReadIsNull() ? std::string("NULL") : Hex(column.RawBytes());
        });
    }

    // A dataset over the table whose generated statements find rows by the key.
    TpFIBDataSet& Generated(const std::string& select, const std::string& table, const std::string& key) {
        auto& ds = Clients(select, table, key);
        ds.AutoUpdateOptions().SetAutoReWriteSqls(true);
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        return ds;
    }
};

constexpr const char* kOctetsSelect = "SELECT K, V, N FROM OCTET_ROWS ORDER BY N";

TEST_F(KeptValues, OctetsKeysEndingInBlanksAndControlsAreWrittenLocatedAndRefreshedWhole) {
    const std::vector<unsigned char> last = LastBytes();
    std::vector<std::string> rows{
        "RECREATE TABLE OCTET_ROWS (K CHAR(16) CHARACTER SET OCTETS NOT NULL PRIMARY KEY,"
        " V CHAR(16) CHARACTER SET OCTETS, N INTEGER)"};
    for (std::size_t i = 0; i < last.size(); ++i)
        rows.push_back("INSERT INTO OCTET_ROWS VALUES (x'" + Hex(OctetsKey(last[i])) + "', x'" +
                       Hex(Octets(0xEE, last[i])) + "', " + std::to_string(i) + ")");
    Exec(rows);

    auto& ds = Generated(kOctetsSelect, "OCTET_ROWS", "K");
    ds.Open();
    ASSERT_EQ(ds.FieldByName("K")->DataType(), ftString);
    for (std::size_t i = 0; i < last.size(); ++i, ds.Next()) {
        SCOPED_TRACE("last byte " + Hex(std::string(1, static_cast<char>(last[i]))));
        EXPECT_EQ(Hex(ds.FieldByName("K")->AsString()), Hex(OctetsKey(last[i])));
        ds.Edit();
        ds.FieldByName("V")->SetAsString(Octets(0xA5, last[i]));
        ds.Post();
    }

    // Located by each key, and refreshed after the server changed the row's value.
    for (std::size_t i = 0; i < last.size(); ++i) {
        SCOPED_TRACE("last byte " + Hex(std::string(1, static_cast<char>(last[i]))));
        ASSERT_TRUE(ds.Locate("K", Variant(OctetsKey(last[i])), {}));
        EXPECT_EQ(ds.FieldByName("N")->AsInteger(), static_cast<int>(i));
        EXPECT_EQ(Hex(ds.FieldByName("V")->AsString()), Hex(Octets(0xA5, last[i])));
        ServerExec("UPDATE OCTET_ROWS SET V = x'" + Hex(Octets(0x3C, last[i])) +
                   "' WHERE N = " + std::to_string(i));
        ds.Refresh();
        EXPECT_EQ(Hex(ds.FieldByName("V")->AsString()), Hex(Octets(0x3C, last[i])));
        EXPECT_EQ(Hex(ds.FieldByName("K")->AsString()), Hex(OctetsKey(last[i])));
    }

    // A statement trimming its CHAR columns reads OCTETS whole.
    fbtest::TConnection reader(File());
    reader.db->SetConnected(true);
    reader.tr->StartTransaction();
    TObjectPtr<TFIBQuery> q = MakeComponent<TFIBQuery>(nullptr);
    q->SetDatabase(reader.db.get());
    q->SetTransaction(reader.tr.get());
    q->Options = TpFIBQueryOptions{qoTrimCharFields};
    q->SQL().SetText(kOctetsSelect);
    q->Execute();
    for (std::size_t i = 0; i < last.size() && !q->Eof(); ++i, q->Next())
        EXPECT_EQ(Hex(q->FieldByName("K").ReadAsString()), Hex(OctetsKey(last[i]))) << i;
    q->Close();
    reader.tr->Commit();

    std::vector<std::pair<std::string, std::string>> expected;
    for (const unsigned char byte : last) {
        expected.emplace_back("K", Hex(OctetsKey(byte)));
        expected.emplace_back("V", Hex(Octets(0x3C, byte)));
    }
    EXPECT_EQ(IsqlColumns("SELECT K, V FROM OCTET_ROWS ORDER BY N"), expected);
}

// An OCTETS VARCHAR's zero bytes are its value, inside it and at its end; an empty value is not NULL.
struct VaryingOctets {
    int id;
    const char* hex;  // nullptr for NULL
};

const VaryingOctets kVaryingOctets[] = {
    {1, "5B0011000020"},                      // zero bytes inside
    {2, "5B11000000"},                        // zero bytes at its end
    {3, "00000000000000000000000000000000"},  // nothing but zero bytes, the column full
    {4, "00"},
    {5, ""},       // empty
    {6, nullptr},  // NULL
    {7, "20000020"},
};

std::string Unhex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

TEST_F(KeptValues, OctetsVarcharKeepsItsZeroBytesWhenAnotherColumnIsPosted) {
    std::vector<std::string> setup{
        "RECREATE TABLE OCTET_VARYING (ID INTEGER NOT NULL PRIMARY KEY,"
        " V VARCHAR(16) CHARACTER SET OCTETS, E VARCHAR(10))"};
    for (const VaryingOctets& row : kVaryingOctets)
        setup.push_back("INSERT INTO OCTET_VARYING VALUES (" + std::to_string(row.id) + ", " +
                        (row.hex == nullptr ? std::string("NULL") : "x'" + std::string(row.hex) + "'") +
                        ", 'e')");
    Exec(setup);
    const std::string select = "SELECT ID, V FROM OCTET_VARYING ORDER BY ID";
    const auto rawBefore = RawRows(select);
    const std::string isqlBefore = Isql(select);

    auto& ds = Generated("SELECT * FROM OCTET_VARYING ORDER BY ID", "OCTET_VARYING", "ID");
    ds.Open();
    for (const VaryingOctets& row : kVaryingOctets) {
        SCOPED_TRACE(row.id);
        ASSERT_FALSE(ds.Eof());
        TField* v = ds.FieldByName("V");
        EXPECT_EQ(v->IsNull(), row.hex == nullptr);
        if (row.hex != nullptr) {
            EXPECT_EQ(Hex(v->AsString()), row.hex);
        }
        ds.Edit();
        ds.FieldByName("E")->SetAsString("edited");
        ds.Post();
        ds.Next();
    }
    // Located by a value with zero bytes inside and by one ending in them.
    for (const int id : {1, 2, 4}) {
        const VaryingOctets& row = kVaryingOctets[id - 1];
        ASSERT_TRUE(ds.Locate("V", Variant(Unhex(row.hex)), {})) << id;
        EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), id);
    }

    EXPECT_EQ(RawRows(select), rawBefore);
    EXPECT_EQ(Isql(select), isqlBefore);
    EXPECT_EQ(ServerSelect("SELECT COUNT(*) FROM OCTET_VARYING WHERE E = 'edited'")[0][0].AsInteger(),
              static_cast<int>(std::size(kVaryingOctets)));
}

constexpr const char* kLimitsTable =
    "RECREATE TABLE LIMITS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT,"
    " N NUMERIC(18,4), D DOUBLE PRECISION, F FLOAT, DT DATE, TS TIMESTAMP, TM TIME, V VARCHAR(20),"
    " C CHAR(10), BO BOOLEAN, BB BLOB SUB_TYPE 0, BT BLOB SUB_TYPE 1, O CHAR(16) CHARACTER SET OCTETS,"
    " E VARCHAR(10))";

const std::vector<std::string> kLimitsRows{
    "INSERT INTO LIMITS VALUES (1, -32768, -2147483648, -9223372036854775808, -922337203685477.5808,"
    " -1.7976931348623157e308, -3.4028234e38, '0001-01-01', '2026-12-12 10:00:00.1234', '23:59:59.9999',"
    " 'trail  ', 'ab' || ASCII_CHAR(9), FALSE, x'00FF0020', 'text blob  ', "
    "x'5B000000000000000000000000000020',"
    " 'e')",
    "INSERT INTO LIMITS VALUES (2, 32767, 2147483647, 9223372036854775807, 922337203685477.5807,"
    " 1.7976931348623157e308, 3.4028234e38, '9999-12-31', '9999-12-31 23:59:59.9999', '00:00:00.0001',"
    " '  lead', ASCII_CHAR(9) || 'x' || ASCII_CHAR(9), TRUE, x'7F', 'second', "
    "x'00000000000000000000000000000000',"
    " 'e')",
    "INSERT INTO LIMITS (ID) VALUES (3)",
};

// Every column but E, blobs by their content; texts between brackets so that isql shows their ends.
constexpr const char* kLimitsSelect =
    "SELECT ID, S, I, B, N, D, F, DT, TS, TM, '[' || V || ']' VB, '[' || C || ']' CB, BO,"
    " CAST(BB AS VARCHAR(16) CHARACTER SET OCTETS) BB, CAST(BT AS VARCHAR(32)) BT, O FROM LIMITS ORDER BY ID";

struct PostMode {
    const char* name;
    bool onlyModified;
    bool cached;
};

class KeptValuesByMode : public KeptValues, public ::testing::WithParamInterface<PostMode> {};

TEST_P(KeptValuesByMode, EditingOneColumnOfARowOfEveryTypeKeepsTheOthers) {
    const PostMode& mode = GetParam();
    std::vector<std::string> setup{kLimitsTable};
    setup.insert(setup.end(), kLimitsRows.begin(), kLimitsRows.end());
    Exec(setup);
    const auto rawBefore = RawRows(kLimitsSelect);
    const std::string isqlBefore = Isql(kLimitsSelect);
    ASSERT_NE(isqlBefore.find("2026-12-12 10:00:00.1234"), std::string::npos) << isqlBefore;
    ASSERT_NE(isqlBefore.find("23:59:59.9999"), std::string::npos) << isqlBefore;

    auto& ds = Generated("SELECT * FROM LIMITS ORDER BY ID", "LIMITS", "ID");
    ds.AutoUpdateOptions().SetUpdateOnlyModifiedFields(mode.onlyModified);
    if (mode.cached) {
        ds.SetAutoCommit(false);
        ds.SetCachedUpdates(true);
    }
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("E")->SetAsString("edited " + ds.FieldByName("ID")->AsString());
        ds.Post();
    }
    if (mode.cached) {
        ds.ApplyUpdates();
        Transaction().CommitRetaining();
        ds.CommitUpdates();
    }

    EXPECT_EQ(RawRows(kLimitsSelect), rawBefore);
    EXPECT_EQ(Isql(kLimitsSelect), isqlBefore);
    std::vector<std::string> edited;
    for (const auto& row : ServerSelect("SELECT E FROM LIMITS ORDER BY ID"))
        edited.push_back(row[0].AsString());
    EXPECT_EQ(edited, (std::vector<std::string>{"edited 1", "edited 2", "edited 3"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptValuesByMode,
                         ::testing::Values(PostMode{"EveryColumn", false, false},
                                           PostMode{"OnlyModifiedFields", true, false},
                                           PostMode{"CachedUpdates", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dataset holds what the server holds: the fraction of a second shows where the format asks
// for it, a VARCHAR keeps its trailing blanks and a CHAR its TAB.
TEST_F(KeptValues, FieldsShowTheServersValues) {
    std::vector<std::string> setup{kLimitsTable};
    setup.insert(setup.end(), kLimitsRows.begin(), kLimitsRows.end());
    Exec(setup);
    auto& ds = Generated("SELECT * FROM LIMITS ORDER BY ID", "LIMITS", "ID");
    ds.Open();
    auto* stamp = dynamic_cast<TDateTimeField*>(ds.FieldByName("TS"));
    auto* time = dynamic_cast<TDateTimeField*>(ds.FieldByName("TM"));
    ASSERT_NE(stamp, nullptr);
    ASSERT_NE(time, nullptr);
    stamp->DisplayFormat = "yyyy-mm-dd hh:nn:ss.zzzz";
    time->DisplayFormat = "hh:nn:ss.zzzz";
    EXPECT_EQ(stamp->DisplayText(), "2026-12-12 10:00:00.1234");
    EXPECT_EQ(time->DisplayText(), "23:59:59.9999");
    EXPECT_EQ(ds.FieldByName("V")->AsString(), "trail  ");
    EXPECT_EQ(ds.FieldByName("C")->AsString(), "ab\t");
    ds.Next();
    EXPECT_EQ(stamp->DisplayText(), "9999-12-31 23:59:59.9999");
    EXPECT_EQ(time->DisplayText(), "00:00:00.0001");
    EXPECT_EQ(ds.FieldByName("V")->AsString(), "  lead");
    EXPECT_EQ(ds.FieldByName("C")->AsString(), "\tx\t");
}

}  // namespace
