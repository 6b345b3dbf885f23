// Text crossing to the engine once, where parameters are bound and rows fetched: parameters that
// survive a new SQL text and every copy, databases in the code pages older programs left, a text
// the column can't hold refused by name and cancelled back, and sets nothing here converts.
#include "firebird/fib_errors.h"
#include "tests/firebird_datasets/text_charsets_fixture.h"

namespace {

using namespace charsettest;

const std::string kLcCtypes[] = {"", "UTF8", "WIN1251"};

std::string Trace(const std::string& lcCtype) {
    return "lc_ctype=" + (lcCtype.empty() ? std::string("none") : lcCtype);
}

TObjectPtr<TFIBQuery> Query(fbtest::TConnection& on, const std::string& sql) {
    TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
    query->SetDatabase(on.db.get());
    query->SetTransaction(on.tr.get());
    query->SQL().SetText(sql);
    return query;
}

// The row's ID the query finds, 0 for none.
int Found(TFIBQuery& query) {
    query.ExecQuery();
    const int id = query.Eof() ? 0 : query.FieldByName("ID").ReadAsInteger();
    query.Close();
    return id;
}

// A TpFIBDataSet over PEOPLE that writes its own modify statements, as a program edits.
TObjectPtr<TpFIBDataSet> EditablePeople(fbtest::TConnection& on, bool cachedUpdates = false) {
    TObjectPtr<TpFIBDataSet> ds = MakeComponent<TpFIBDataSet>(nullptr);
    ds->SetDatabase(on.db.get());
    ds->SetTransaction(on.tr.get());
    ds->SetUpdateTransaction(on.tr.get());
    ds->SetAutoCommit(!cachedUpdates);  // which would apply each post at once
    ds->SetCachedUpdates(cachedUpdates);
    ds->SelectSQL().SetText("SELECT ID, NAME, NOTE FROM PEOPLE ORDER BY ID");
    ds->AutoUpdateOptions().SetUpdateTableName("PEOPLE");
    ds->AutoUpdateOptions().SetAutoReWriteSqls(true);
    ds->AutoUpdateOptions().SetCanChangeSQLs(true);
    ds->Open();
    return ds;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

using TextCodePages = TextCharsets;

// A parameter holds the program's text whatever the connection: carried to a new SQL text, copied
// from a fetched column and from a whole text blob, it reads as written and finds its row.
TEST_F(TextCodePages, ATextParameterStaysTheProgramsTextThroughEveryCopy) {
    const std::string file = MakeDatabase("carry", "WIN1251");
    for (const std::string& lcCtype : kLcCtypes) {
        SCOPED_TRACE(Trace(lcCtype));
        auto connection = Connect(file, lcCtype);
        connection->tr->StartTransaction();
        auto byName = Query(*connection, "SELECT ID FROM PEOPLE WHERE NAME = :NAME");
        byName->ParamByName("NAME").WriteAsString(kOutsideName);
        EXPECT_EQ(Found(*byName), 1);
        byName->SQL().SetText("SELECT ID FROM PEOPLE WHERE NAME = :NAME AND ID > 0");
        EXPECT_EQ(byName->ParamByName("NAME").ReadAsString(), kOutsideName);
        EXPECT_EQ(byName->ParamByName("NAME").RawBytes(), kOutsideName);
        EXPECT_EQ(Found(*byName), 1);
        EXPECT_EQ(byName->ParamByName("NAME").ReadAsString(), kOutsideName);

        auto row = Query(*connection, "SELECT NAME, NOTE FROM PEOPLE WHERE ID = 1");
        row->ExecQuery();
        auto copied = Query(*connection, "SELECT ID FROM PEOPLE WHERE NAME = :NAME");
        copied->ParamByName("NAME").Assign(row->FieldByName("NAME"));
        EXPECT_EQ(copied->ParamByName("NAME").ReadAsString(), kOutsideName);
        EXPECT_EQ(Found(*copied), 1);
        auto byNote =
            Query(*connection,
                  "SELECT ID FROM PEOPLE WHERE CAST(NOTE AS VARCHAR(60) CHARACTER SET WIN1251) = :NOTE");
        byNote->ParamByName("NOTE").Assign(row->FieldByName("NOTE"));
        EXPECT_EQ(byNote->ParamByName("NOTE").ReadAsString(), kOutsideNote);
        EXPECT_EQ(Found(*byNote), 1);
        row->Close();

        // Written before the statement is prepared, into a text column and a text blob.
        auto insert = Query(*connection, "INSERT INTO PEOPLE (ID, NAME, NOTE) VALUES (:ID, :NAME, :NOTE)");
        insert->ParamByName("ID").WriteAsInteger(2);
        insert->ParamByName("NAME").WriteAsString(kOurName);
        insert->ParamByName("NOTE").WriteAsString(kOurNote);
        insert->ExecQuery();
        auto ours = Query(*connection, "SELECT NAME, NOTE FROM PEOPLE WHERE ID = 2");
        ours->ExecQuery();
        EXPECT_EQ(ours->FieldByName("NAME").ReadAsString(), kOurName);
        EXPECT_EQ(ours->FieldByName("NOTE").ReadAsString(), kOurNote);
        ours->Close();
        connection->tr->Rollback();
    }
}

struct TCodePageCase {
    const char* charSet;
    const char* outside;  // written by isql-fb in the code page
    const char* ours;     // written through the library
};

// What older programs left: Windows code pages, KOI8-R of Unix, code page 866 of DOS, Latin-1.
const TCodePageCase kCodePages[] = {
    {"WIN1251", "Ёлкина №5 «Ж»", "Щукин — Ёж €"}, {"WIN1250", "Łukasz Żółć", "Šťastný Ďábel"},
    {"KOI8R", "Щукин Ёж", "Жуков Эдуард ё"},      {"DOS866", "Ёжиков Щ", "Чижов Ю ё"},
    {"ISO8859_1", "Müller Zoë", "Ångström ß"},    {"WIN1252", "Café €uro", "Œuvre „ok“"},
};

// A database in each code page, written by isql-fb in it: read, found by a parameter, edited
// through the generated update and read back by isql-fb, under no lc_ctype, the code page's own
// and UTF8.
TEST_F(TextCodePages, EachCodePageReadsFindsAndEditsAsIsqlSeesIt) {
    int n = 0;
    for (const TCodePageCase& c : kCodePages) {
        for (const std::string& lcCtype : {std::string(), std::string(c.charSet), std::string("UTF8")}) {
            SCOPED_TRACE(std::string(c.charSet) + " " + Trace(lcCtype));
            const std::string file = (Folder() / ("cp" + std::to_string(++n) + ".fdb")).string();
            const std::string outsideNote = std::string("Note: ") + c.outside;
            EXPECT_EQ(
                Isql("", c.charSet,
                     Iconv("CREATE DATABASE '" + file + "' USER 'SYSDBA' DEFAULT CHARACTER SET " + c.charSet +
                               ";\nCREATE TABLE PEOPLE (ID INTEGER NOT NULL PRIMARY KEY, NAME "
                               "VARCHAR(20), NOTE BLOB SUB_TYPE TEXT);\nCOMMIT;\nINSERT INTO PEOPLE "
                               "VALUES (1, '" +
                               c.outside + "', '" + outsideNote + "');\nCOMMIT;\n",
                           "UTF-8", IconvName(c.charSet))),
                "");
            {
                auto connection = Connect(file, lcCtype);
                auto ds = EditablePeople(*connection);
                EXPECT_EQ(ds->FieldByName("NAME")->AsString(), c.outside);
                EXPECT_EQ(ds->FieldByName("NOTE")->AsString(), outsideNote);
                auto byName = Query(*connection, "SELECT ID FROM PEOPLE WHERE NAME = :NAME");
                byName->ParamByName("NAME").WriteAsString(c.outside);
                EXPECT_EQ(Found(*byName), 1);
                // A literal reaches the engine in the connection's set; without one it is NONE's bytes.
                if (!lcCtype.empty()) {
                    auto byLiteral = Query(
                        *connection, std::string("SELECT ID FROM PEOPLE WHERE NAME = '") + c.outside + "'");
                    EXPECT_EQ(Found(*byLiteral), 1);
                }
                ds->Edit();
                ds->FieldByName("NAME")->SetAsString(c.ours);
                ds->FieldByName("NOTE")->SetAsString(std::string("Note: ") + c.ours);
                ASSERT_NO_THROW(ds->Post());
                EXPECT_EQ(ds->FieldByName("NAME")->AsString(), c.ours);
                ds->Close();
                if (connection->tr->Active())
                    connection->tr->Commit();
            }
            const std::string shown = Isql(file, "UTF8", "SET LIST ON;\nSELECT NAME, NOTE FROM PEOPLE;\n");
            EXPECT_NE(shown.find(c.ours), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string("Note: ") + c.ours), std::string::npos) << shown;
        }
    }
}

const std::string kRefused = "Улыбка 😀 конец";

// A text the WIN1251 column can't hold fails the post naming the character once, whoever
// converts; Cancel then puts the field back, the text blob too, and the next post stores what it is
// given.
TEST_F(TextCodePages, ARefusedTextNamesTheCharacterAndCancelPutsTheFieldBack) {
    for (const std::string& lcCtype : kLcCtypes) {
        const std::string file = MakeDatabase("refused" + lcCtype, "WIN1251");
        for (const std::string& field : {std::string("NOTE"), std::string("NAME")}) {
            SCOPED_TRACE(Trace(lcCtype) + " " + field);
            const std::string before = field == "NOTE" ? kOutsideNote : kOutsideName;
            {
                auto connection = Connect(file, lcCtype);
                auto ds = EditablePeople(*connection);
                ds->Edit();
                ds->FieldByName(field)->SetAsString(kRefused);
                try {
                    ds->Post();
                    ADD_FAILURE() << "posted";
                } catch (const Exception& e) {
                    EXPECT_EQ(Occurrences(e.Message, "😀"), 1u) << e.Message;
                    EXPECT_NE(e.Message.find("WIN1251"), std::string::npos) << e.Message;
                }
                ds->Cancel();
                EXPECT_EQ(ds->FieldByName(field)->AsString(), before);
                ds->Last();
                ds->First();
                EXPECT_EQ(ds->FieldByName(field)->AsString(), before);
                // A plain edit cancelled, then one posted.
                ds->Edit();
                ds->FieldByName(field)->SetAsString(kOurName);
                ds->Cancel();
                EXPECT_EQ(ds->FieldByName(field)->AsString(), before);
                ds->Edit();
                ds->FieldByName(field)->SetAsString(before + " Ё");
                ASSERT_NO_THROW(ds->Post());
                ds->Close();
                if (connection->tr->Active())
                    connection->tr->Commit();
            }
            const std::string shown = Isql(file, "UTF8", "SET LIST ON;\nSELECT " + field + " FROM PEOPLE;\n");
            EXPECT_NE(shown.find(before + " Ё"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("😀"), std::string::npos) << shown;
        }
    }
}

// Cached updates: CancelUpdates puts back edited texts and text blobs, also after ApplyUpdates was
// refused for a character the column lacks.
TEST_F(TextCodePages, CancelUpdatesPutsBackTextsAndBlobsAfterARefusedApply) {
    for (const std::string& lcCtype : kLcCtypes) {
        SCOPED_TRACE(Trace(lcCtype));
        const std::string file = MakeDatabase("cached" + lcCtype, "WIN1251");
        {
            auto connection = Connect(file, lcCtype);
            auto ds = EditablePeople(*connection, true);
            for (const bool apply : {false, true}) {
                ds->Edit();
                ds->FieldByName("NAME")->SetAsString(kOurName);
                ds->FieldByName("NOTE")->SetAsString(kRefused);
                ds->Post();
                EXPECT_EQ(ds->FieldByName("NOTE")->AsString(), kRefused);
                if (apply) {
                    EXPECT_ANY_THROW(ds->ApplyUpdates());
                }
                ds->CancelUpdates();
                EXPECT_EQ(ds->FieldByName("NAME")->AsString(), kOutsideName);
                EXPECT_EQ(ds->FieldByName("NOTE")->AsString(), kOutsideNote);
            }
            ds->Close();
            if (connection->tr->Active())
                connection->tr->Rollback();
        }
        const std::string shown = Isql(file, "UTF8", "SET LIST ON;\nSELECT NOTE FROM PEOPLE;\n");
        EXPECT_NE(shown.find(kOutsideNote), std::string::npos) << shown;
    }
}

// A set the library can't convert is never taken as bytes: an lc_ctype naming it is refused at
// connect, a column in it without lc_ctype at its open, each naming the set; through lc_ctype=UTF8
// the engine converts it and it reads.
TEST_F(TextCodePages, ASetNothingHereConvertsIsRefusedByName) {
    const std::string file = (Folder() / "cyrl.fdb").string();
    EXPECT_EQ(Isql("", "UTF8",
                   "CREATE DATABASE '" + file +
                       "' USER 'SYSDBA';\nCREATE TABLE OLD_CODES (CODE VARCHAR(10) CHARACTER SET CYRL);\n"
                       "COMMIT;\nINSERT INTO OLD_CODES VALUES ('abc');\nCOMMIT;\n"),
              "");
    fbtest::TConnection refused(file, "user_name=SYSDBA\nlc_ctype=CYRL");
    try {
        refused.db->SetConnected(true);
        ADD_FAILURE() << "connected";
    } catch (const EFIBError& e) {
        EXPECT_NE(e.Message.find("CYRL"), std::string::npos) << e.Message;
    }
    EXPECT_FALSE(refused.db->Connected());
    for (const std::string& lcCtype : {std::string(), std::string("UTF8")}) {
        SCOPED_TRACE(Trace(lcCtype));
        auto connection = Connect(file, lcCtype);
        connection->tr->StartTransaction();
        auto codes = Query(*connection, "SELECT CODE FROM OLD_CODES");
        if (lcCtype.empty()) {
            try {
                codes->ExecQuery();
                ADD_FAILURE() << "read " << codes->FieldByName("CODE").ReadAsString();
            } catch (const EFIBError& e) {
                EXPECT_NE(e.Message.find("CYRL"), std::string::npos) << e.Message;
                EXPECT_NE(e.Message.find("CODE"), std::string::npos) << e.Message;
            }
        } else {
            codes->ExecQuery();
            EXPECT_EQ(codes->FieldByName("CODE").ReadAsString(), "abc");
        }
        codes->Close();
        connection->tr->Commit();
    }
}

}  // namespace
