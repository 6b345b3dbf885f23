// Pasting between two grids over TpFIBDataSet tables on the embedded engine: the "VCLDBIF" copy of
// one table appended into an empty one holds the same rows on the server after commit, NULLs
// included; an import that stops (No at a refused cell, a malformed text, a row the engine refuses)
// leaves no half row behind, even once the form is closed, and keeps the rows before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_export.h"
#include "data_grid/grid_import.h"
#include "platform/db/data_source.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

const char* const Columns = "ID, AMOUNT, NAME, DAY_ON, AT_TIME, QTY, RATE";
const std::vector<const char*> kGridFields = {"ID", "AMOUNT", "NAME", "DAY_ON", "AT_TIME", "QTY", "RATE"};

class ImportEngine : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        GeneratedSQLEngine::SetUp();
        const std::string shape =
            " (ID INTEGER NOT NULL PRIMARY KEY, AMOUNT NUMERIC(18,4), NAME VARCHAR(40), DAY_ON DATE,"
            " AT_TIME TIMESTAMP, QTY SMALLINT, RATE DOUBLE PRECISION)";
        Exec({"RECREATE TABLE SRC" + shape, "RECREATE TABLE DST" + shape,
              "INSERT INTO SRC VALUES (1, 12345.6789, 'Иванов {И.}', '2024-03-01', '2024-03-01 10:30:00', 5,"
              " 0.125)",
              "INSERT INTO SRC VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL)",
              "INSERT INTO SRC VALUES (3, -1.5, 'a\tb', '1999-12-31', '2000-01-01 00:00:00', -7, 1e10)",
              "RECREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, SURNAME VARCHAR(40) CHARACTER SET "
              "UTF8)"});
        form_->SetBounds(0, 0, 600, 400);
    }
    void TearDown() override {
        for (TCustomDBGridEh* grid : {source_, target_})
            if (grid != nullptr)
                grid->SetDataSource(nullptr);
        dst_.reset();
        GeneratedSQLEngine::TearDown();
    }

    TCustomDBGridEh* ShowGrid(TDataSource& source, int top, const std::vector<const char*>& fields) {
        auto* grid = NewComponent<TCustomDBGridEh>(form_.get());
        grid->SetParent(form_.get());
        grid->SetBounds(0, top, 580, 180);
        auto& columns = static_cast<TDBGridColumnsEh&>(*grid->Columns());
        for (const char* name : fields) columns.Add()->SetFieldName(name);
        grid->SetDataSource(&source);
        return grid;
    }

    // The table as dst_, writing its rows by ID and committing each, behind the target grid.
    void ShowTarget(const std::string& table, const std::string& columns,
                    const std::vector<const char*>& fields) {
        dst_ = MakeComponent<TpFIBDataSet>(nullptr);
        dst_->SetDatabase(&Database());
        dst_->SetTransaction(&Transaction());
        dst_->SelectSQL().SetText("SELECT " + columns + " FROM " + table + " ORDER BY ID");
        dst_->SetColumnRepository(repository_.get());
        dst_->SetUpdateTransaction(&Transaction());
        dst_->SetAutoCommit(true);
        dst_->AutoUpdateOptions().SetUpdateTableName(table);
        dst_->AutoUpdateOptions().SetKeyFields("ID");
        dst_->AutoUpdateOptions().SetCanChangeSQLs(true);
        dst_->AutoUpdateOptions().SetAutoReWriteSqls(true);
        dstSource_.SetDataSet(dst_.get());
        dst_->Open();
        target_ = ShowGrid(dstSource_, 200, fields);
    }

    // The source table behind one grid, the empty target table behind another.
    void ShowBoth() {
        auto& src = Clients(std::string("SELECT ") + Columns + " FROM SRC ORDER BY ID", "SRC", "ID");
        srcSource_.SetDataSet(&src);
        src.Open();
        source_ = ShowGrid(srcSource_, 0, kGridFields);
        ShowTarget("DST", Columns, kGridFields);
        form_->Show();
        ui_.ProcessMessages();
    }

    // The table of patients emptied, behind the target grid alone.
    void ShowPatients() {
        Exec({"DELETE FROM PATIENTS"});
        ShowTarget("PATIENTS", "ID, SURNAME", {"ID", "SURNAME"});
        form_->Show();
        ui_.ProcessMessages();
    }

    // The user closes the form, then the program closes the dataset and ends its transaction.
    void CloseForm() {
        form_.reset();
        source_ = target_ = nullptr;
        dst_->Close();
        if (Transaction().InTransaction())
            Transaction().Commit();
    }

    void Import(const TDBGridEhImportClass& importClass, const std::string& bytes) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        stream.SetPosition(0);
        ImportGridFromStream(importClass, target_, stream, false);
    }

    std::vector<std::string> Rows(const std::string& table) {
        return ServerRows(std::string("SELECT ") + Columns + " FROM " + table + " ORDER BY ID");
    }

    platform::ui::HeadlessSession ui_;
    TObjectPtr<TForm> form_ = MakeComponent<TForm>(nullptr);
    TDataSource srcSource_{nullptr};
    TDataSource dstSource_{nullptr};
    TObjectPtr<TpFIBDataSet> dst_;
    TCustomDBGridEh* source_ = nullptr;
    TCustomDBGridEh* target_ = nullptr;
};

TEST_F(ImportEngine, TheBinaryCopyOfATableAppendsTheSameRowsIntoAnother) {
    ShowBoth();
    TMemoryStream stream;
    ExportGridToStream(ExportClass<TDBGridEhExportAsVCLDBIF>(), source_, stream, true);
    Import(ImportClass<TDBGridEhImportAsVCLDBIF>(),
           std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())));
    EXPECT_TRUE(ui_.System().MessageBoxes().empty());
    EXPECT_EQ(Rows("DST"), Rows("SRC"));
    EXPECT_EQ(Rows("DST").size(), 3u);
}

// Yes skips the refused cell and stores the rest of its row; No ends the import there, the row
// dropped. Neither leaves a record open for the form's closing to post.
TEST_F(ImportEngine, ARefusedCellStoresOrDropsItsRowAsAnsweredAndLeavesNoneOpen) {
    const struct {
        const char* name;
        int answer;
        bool aborts;
        std::vector<std::string> stored;
    } cases[] = {
        {"No", IDNO, true, {"10|2|first|-|-|-|-"}},
        {"Yes", IDYES, false, {"10|2|first|-|-|-|-", "11|-|second|-|-|-|-", "12|3|third|-|-|-|-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec({"DELETE FROM DST"});
        form_ = MakeComponent<TForm>(nullptr);
        form_->SetBounds(0, 0, 600, 400);
        ShowBoth();
        ui_.System().MessageBoxAnswer = c.answer;
        const std::string text = "10\t2\tfirst\r\n11\tnot a number\tsecond\r\n12\t3\tthird\r\n";
        if (c.aborts)
            EXPECT_THROW(Import(ImportClass<TDBGridEhImportAsText>(), text), EAbort);
        else
            EXPECT_NO_THROW(Import(ImportClass<TDBGridEhImportAsText>(), text));
        EXPECT_EQ(dst_->State(), dsBrowse);
        CloseForm();
        EXPECT_EQ(Rows("DST"), c.stored);
    }
}

// A lone CR inside a cell, and a Windows-1251 surname the engine refuses for a UTF8 column: the
// import stops with the error, the rows before the bad one stored, the bad one dropped.
TEST_F(ImportEngine, AnImportStoppedByABadRowKeepsTheRowsBeforeItAndDropsThatOne) {
    const std::string cp1251Surname = "\xD1\xE8\xE4\xEE\xF0\xEE\xE2";  // Сидоров
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"a lone CR", "1\tИванов\r\n2\tПетров\r\n3\tСид\rоров\r\n4\tКузнецов\r\n",
         "TDBGridEhImportAsText.CheckState: Неверный формат текста"},
        {"Windows-1251 text", "1\tИванов\r\n2\tПетров\r\n3\t" + cp1251Surname + "\r\n4\tКузнецов\r\n",
         "Malformed string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form_ = MakeComponent<TForm>(nullptr);
        form_->SetBounds(0, 0, 600, 400);
        ShowPatients();
        try {
            Import(ImportClass<TDBGridEhImportAsText>(), c.text);
            ADD_FAILURE() << "the import went through";
        } catch (const Exception& error) {
            EXPECT_NE(error.Message.find(c.error), std::string::npos) << error.Message;
        }
        EXPECT_TRUE(ui_.System().MessageBoxes().empty());
        EXPECT_EQ(dst_->State(), dsBrowse);
        CloseForm();
        EXPECT_EQ(ServerRows("SELECT ID, SURNAME FROM PATIENTS ORDER BY ID"),
                  (std::vector<std::string>{"1|Иванов", "2|Петров"}));
    }
}

}  // namespace
