#pragma once
// Text between the program's UTF-8 and databases in several character sets, reached with several
// lc_ctype values, with isql-fb as the outside writer and reader. iconv stands for the outside
// programs' own conversions (a Windows program writing code page 1251, a Unix one KOI8-R).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "firebird_datasets/pfib_dataset.h"
#include "platform/rtl/strings.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace charsettest {

// The text from one coding to another as iconv converts it; what it can't convert is dropped.
inline std::string Iconv(const std::string& text, const char* from, const char* to) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        ++in;
        --inLeft;
    }
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// iconv's name of the engine's character sets the tests write.
inline const char* IconvName(const std::string& charSet) {
    if (charSet == "KOI8R")
        return "KOI8-R";
    if (charSet == "DOS866")
        return "CP866";
    if (charSet == "ISO8859_1")
        return "ISO-8859-1";
    if (charSet.starts_with("WIN"))
        return charSet == "WIN1250" ? "CP1250" : charSet == "WIN1252" ? "CP1252" : "CP1251";
    return "UTF-8";
}

inline const std::string kOutsideName = "Иванова Анна";
inline const std::string kOutsideCode = "Жук";
inline const std::string kOutsideNote = "Жалобы на боль";
inline const std::string kOurName = "Ёлкина Жанна";
inline const std::string kOurCode = "Ёж";
inline const std::string kOurNote = "Ёлкина: жалоб нет";

inline std::string Win1251(const std::string& text) {
    return Iconv(text, "UTF-8", "CP1251");
}

class TextCharsets : public ::testing::Test {
  protected:
    // The engine from its installed root, which has the character sets; in a folder of the test's.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testsupport::TempDir>("fibcharsets");
        if (ClientLibraryCache().empty()) {
            setenv("FIREBIRD_LOCK", folder_->Path().c_str(), 1);
            setenv("FIREBIRD_TMP", folder_->Path().c_str(), 1);
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static const std::filesystem::path& Folder() { return folder_->Path(); }
    static inline std::unique_ptr<testsupport::TempDir> folder_;

    // isql-fb on the file with the script in the character set, its output made UTF-8.
    static std::string Isql(const std::string& file, const std::string& charSet, const std::string& script) {
        const std::string path = (Folder() / "script.sql").string();
        std::ofstream(path, std::ios::binary) << script;
        const std::string command =
            "isql-fb -q -user SYSDBA -ch " + charSet + " -i " + path + " " + file + " 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[512];
            while (std::size_t n = std::fread(chunk, 1, sizeof(chunk), pipe)) output.append(chunk, n);
            pclose(pipe);
        }
        return Iconv(output, IconvName(charSet), "UTF-8");
    }

    // A database of the character set with one row written by isql-fb in WIN1251.
    static std::string MakeDatabase(const std::string& name, const std::string& charSet) {
        const std::string file = (Folder() / (name + ".fdb")).string();
        std::filesystem::remove(file);
        const std::string created = Isql(
            "", "WIN1251",
            "CREATE DATABASE '" + file + "' USER 'SYSDBA' DEFAULT CHARACTER SET " + charSet +
                ";\nCREATE TABLE PEOPLE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), CODE CHAR(5), "
                "NOTE BLOB SUB_TYPE TEXT);\nCOMMIT;\n");
        EXPECT_EQ(created, "");
        Isql(file, "WIN1251",
             Win1251("INSERT INTO PEOPLE VALUES (1, '" + kOutsideName + "', '" + kOutsideCode + "', '" +
                     kOutsideNote + "');\nCOMMIT;\n"));
        return file;
    }

    static std::unique_ptr<fbtest::TConnection> Connect(const std::string& file, const std::string& lcCtype) {
        auto connection = std::make_unique<fbtest::TConnection>(
            file, "user_name=SYSDBA" + (lcCtype.empty() ? std::string() : "\nlc_ctype=" + lcCtype));
        connection->db->SetConnected(true);
        return connection;
    }

    static TObjectPtr<dstest::TStatementPostDataSet> People(fbtest::TConnection& on) {
        TObjectPtr<dstest::TStatementPostDataSet> ds = MakeComponent<dstest::TStatementPostDataSet>(nullptr);
        ds->SetDatabase(on.db.get());
        ds->SetTransaction(on.tr.get());
        ds->SetUpdateTransaction(on.tr.get());
        ds->SetAutoCommit(true);
        ds->SelectSQL().SetText("SELECT ID, NAME, CODE, NOTE FROM PEOPLE ORDER BY ID");
        ds->InsertSQL().SetText(
            "INSERT INTO PEOPLE (ID, NAME, CODE, NOTE) VALUES (:ID, :NAME, :CODE, :NOTE)");
        on.tr->StartTransaction();
        ds->Open();
        return ds;
    }

    static void Insert(TFIBDataSet& ds, int id, const std::string& name, const std::string& code,
                       const std::string& note) {
        ds.Append();
        ds.FieldByName("ID")->SetAsInteger(id);
        ds.FieldByName("NAME")->SetAsString(name);
        ds.FieldByName("CODE")->SetAsString(code);
        ds.FieldByName("NOTE")->SetAsString(note);
        ds.Post();
    }
};

}  // namespace charsettest
