// Cyrillic text between the program's UTF-8 and databases in WIN1251, UTF8 and NONE, each reached
// with no lc_ctype, with UTF8 and with WIN1251, and isql-fb as the outside writer and reader.
#include "firebird/text_converter.h"
#include "tests/firebird_datasets/text_charsets_fixture.h"

namespace {

using namespace charsettest;

struct TCharsetCase {
    const char* dbCharSet;
    const char* lcCtype;       // empty: none
    bool readsOutsideText;     // the row isql wrote in WIN1251 reads right
    bool win1251ReaderSeesUs;  // what we write reads right in isql -ch WIN1251
    bool utf8ReaderSeesUs;     // ... and in isql -ch UTF8
    bool countsBytes;          // NAME holds 20 bytes of UTF-8, not 20 characters
};

// A NONE column holds bytes: code page 1251 on a WIN1251 connection, the program's UTF-8 otherwise;
// only a reader that takes the bytes the same way sees them right.
const TCharsetCase kCharsetCases[] = {
    {"WIN1251", "", true, true, true, false},        {"WIN1251", "UTF8", true, true, true, false},
    {"WIN1251", "WIN1251", true, true, true, false}, {"UTF8", "", true, true, true, false},
    {"UTF8", "UTF8", true, true, true, false},       {"UTF8", "WIN1251", true, true, true, false},
    {"NONE", "", false, false, true, true},          {"NONE", "UTF8", false, false, true, true},
    {"NONE", "WIN1251", true, true, false, false},
};

TEST_F(TextCharsets, CyrillicReadsAndWritesRightInEveryDatabaseAndConnection) {
    int n = 0;
    for (const TCharsetCase& c : kCharsetCases) {
        SCOPED_TRACE(std::string(c.dbCharSet) + " lc_ctype=" + c.lcCtype);
        const std::string file = MakeDatabase("cs" + std::to_string(++n), c.dbCharSet);
        const std::string ourName = c.countsBytes ? std::string(Utf8LeftBytes(kOurName, 20)) : kOurName;
        {
            auto connection = Connect(file, c.lcCtype);
            auto ds = People(*connection);
            const std::string name = ds->FieldByName("NAME")->AsString();
            const std::string code = ds->FieldByName("CODE")->AsString();
            const std::string note = ds->FieldByName("NOTE")->AsString();
            if (c.readsOutsideText) {
                EXPECT_EQ(name, kOutsideName);
                EXPECT_EQ(TrimRight(code), kOutsideCode);
                EXPECT_EQ(note, kOutsideNote);
            }
            EXPECT_TRUE(IsValidUtf8(name) && IsValidUtf8(code) && IsValidUtf8(note)) << name << code << note;
            EXPECT_EQ(ds->FieldByName("NAME")->Size(), 20);
            Insert(*ds, 2, kOurName, kOurCode, kOurNote);
            ds->Close();
            ds->Open();
            ds->Last();
            EXPECT_EQ(ds->FieldByName("NAME")->AsString(), ourName);
            EXPECT_EQ(TrimRight(ds->FieldByName("CODE")->AsString()), kOurCode);
            EXPECT_EQ(ds->FieldByName("NOTE")->AsString(), kOurNote);
            ds->Close();
            connection->tr->Commit();
        }
        const std::string select = "SET LIST ON;\nSELECT NAME, CODE, NOTE FROM PEOPLE WHERE ID = 2;\n";
        for (const auto& [charSet, right] :
             {std::pair{"WIN1251", c.win1251ReaderSeesUs}, {"UTF8", c.utf8ReaderSeesUs}}) {
            const std::string shown = Isql(file, charSet, select);
            SCOPED_TRACE(std::string("isql -ch ") + charSet + ":\n" + shown);
            EXPECT_EQ(shown.find(ourName) != std::string::npos, right);
            EXPECT_EQ(shown.find(kOurCode) != std::string::npos, right);
            EXPECT_EQ(shown.find(kOurNote) != std::string::npos, right);
        }
    }
}

// A character code page 1251 lacks fails the post with a message that says so, whichever side
// converts, and nothing is stored.
TEST_F(TextCharsets, TextTheColumnCannotHoldFailsThePostAndStoresNothing) {
    const std::string file = MakeDatabase("unstorable", "WIN1251");
    struct TCase {
        const char* lcCtype;
        const char* field;
    };
    for (const TCase c :
         {TCase{"", "NAME"}, {"WIN1251", "NAME"}, {"UTF8", "NAME"}, {"", "NOTE"}, {"WIN1251", "NOTE"}}) {
        SCOPED_TRACE(std::string("lc_ctype=") + c.lcCtype + " " + c.field);
        auto connection = Connect(file, c.lcCtype);
        auto ds = People(*connection);
        ds->Append();
        ds->FieldByName("ID")->SetAsInteger(3);
        ds->FieldByName(c.field)->SetAsString("Ωмега");
        try {
            ds->Post();
            ADD_FAILURE() << "posted";
        } catch (const Exception& e) {
            const std::string message = e.Message;
            EXPECT_TRUE(message.find("WIN1251") != std::string::npos ||
                        message.find("transliterate") != std::string::npos)
                << message;
        }
        ds->Cancel();
        ds->Close();
        connection->tr->Commit();
    }
    const std::string count = Isql(file, "UTF8", "SET LIST ON;\nSELECT COUNT(*) AS ROWS_HELD FROM PEOPLE;\n");
    EXPECT_EQ(Trim(count), "ROWS_HELD                       1") << count;
}

// The outside row edited as a program edits it: a TpFIBDataSet writing its own update statement,
// posted twice. Each post converts the name once, whatever the statement's earlier describes gave.
TEST_F(TextCharsets, AnEditThroughTheGeneratedUpdateStoresTheNameOnce) {
    for (const char* lcCtype : {"", "WIN1251", "UTF8"}) {
        SCOPED_TRACE(std::string("lc_ctype=") + lcCtype);
        const std::string file = MakeDatabase(std::string("edit") + lcCtype, "WIN1251");
        {
            auto connection = Connect(file, lcCtype);
            TObjectPtr<TpFIBDataSet> ds = MakeComponent<TpFIBDataSet>(nullptr);
            ds->SetDatabase(connection->db.get());
            ds->SetTransaction(connection->tr.get());
            ds->SetUpdateTransaction(connection->tr.get());
            ds->SetAutoCommit(true);
            ds->SelectSQL().SetText("SELECT ID, NAME FROM PEOPLE ORDER BY ID");
            ds->AutoUpdateOptions().SetUpdateTableName("PEOPLE");
            ds->AutoUpdateOptions().SetAutoReWriteSqls(true);
            ds->AutoUpdateOptions().SetCanChangeSQLs(true);
            ds->Open();
            EXPECT_EQ(ds->FieldByName("NAME")->AsString(), kOutsideName);
            for (const std::string& name : {kOurName, kOutsideName + " Ё"}) {
                ds->Edit();
                ds->FieldByName("NAME")->SetAsString(name);
                ASSERT_NO_THROW(ds->Post());
            }
            ds->Close();
        }
        const std::string shown = Isql(file, "UTF8", "SET LIST ON;\nSELECT NAME FROM PEOPLE WHERE ID = 1;\n");
        EXPECT_NE(shown.find(kOutsideName + " Ё"), std::string::npos) << shown;
    }
}

// A VARCHAR(20) of a UTF8 database counts 20 characters; a longer name is cut to them and posts.
TEST_F(TextCharsets, ALongerNameIsCutToTheColumnsCharacters) {
    for (const char* lcCtype : {"UTF8", "WIN1251", ""}) {
        SCOPED_TRACE(std::string("lc_ctype=") + lcCtype);
        const std::string file = MakeDatabase(std::string("cut") + lcCtype, "UTF8");
        const std::string longName = "Александра Николаевна";  // 21 characters
        {
            auto connection = Connect(file, lcCtype);
            auto ds = People(*connection);
            auto* name = dynamic_cast<TStringField*>(ds->FieldByName("NAME"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->Size(), 20);
            EXPECT_EQ(name->SizeUnit(), TStringField::TSizeUnit::Chars);
            ASSERT_NO_THROW(Insert(*ds, 2, longName + "ыыы", kOurCode, kOurNote));
            EXPECT_EQ(name->AsString(), std::string(Utf8Left(longName, 20)));
            ds->Close();
            connection->tr->Commit();
        }
        EXPECT_NE(Isql(file, "UTF8", "SET LIST ON;\nSELECT NAME FROM PEOPLE WHERE ID = 2;\n")
                      .find(std::string(Utf8Left(longName, 20))),
                  std::string::npos);
    }
}

}  // namespace
