// A clinic's registry desk made as the README's steps make one: the patients of a Firebird database
// in a data grid with a footer and the filter row, the doctor looked up by a column "Врач"; below
// it the current patient's visits (a detail dataset over the patients' source) in a grid with count
// and sum footers, and a data-aware edit for the patient's visit time. The units are shut down
// right after Run returns, with the form and its grids still there, as the README's order has it;
// the form goes with the window system's end.
//   registry_desk <database file> <status file> [--close-handler] [--forms-first] [--bare]
// --close-handler gives the form an OnClose that posts the patient being edited; --forms-first
// frees the forms before the units are shut down; --bare shows the patients in a wide grid of rows
// 17 pixels high without footer or filter row, its last row partly shown, with a data-aware check
// box beside the edit. The status file holds what a test driver needs,
// one "name value..." a line, written again whenever it changes: the dataset's state and record
// number, the grid's client rectangle, the current cell's and the visit time cell's rectangles, the
// edit's rectangle (all on the screen), the drop-down list's rectangle while it shows, and the
// current patient's DOCTOR_ID.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "data_controls/db_check_box.h"
#include "data_controls/db_edit.h"
#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_inplace_edit.h"
#include "data_grid/grid_unit.h"
#include "data_grid/popup_data_grid.h"
#include "data_grid/sum_list_grid.h"
#include "data_grid_fib/fib_dataset_features.h"
#include "firebird/database.h"
#include "firebird/transaction.h"
#include "firebird_datasets/fib_fields.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_source.h"
#include "platform/os/termination_signals.h"
#include "platform/rtl/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_host.h"
#include "platform/ui/termination_watch.h"

namespace {

constexpr int kVisitAtColumn = 3;  // after the indicator column, ID and NAME

struct TOptions {
    std::string database;
    std::string status;
    bool closeHandler = false;
    bool formsFirst = false;
    bool bare = false;
};

template <class F>
F* AddField(TDataSet& data, const std::string& name, const std::string& label, int size = 0,
            TFieldKind kind = fkData) {
    auto* field = NewComponent<F>(&data);
    field->FieldName = name;
    field->FieldKind = kind;
    field->DisplayLabel = label;
    if (size != 0)
        field->SetSize(size);
    field->SetDataSet(&data);
    return field;
}

// A dataset given one field of its own gets no others: every field is made here.
void DefinePatientFields(TpFIBDataSet& patients, TpFIBDataSet& doctors) {
    AddField<TFIBIntegerField>(patients, "ID", "№");
    AddField<TFIBstringField>(patients, "NAME", "Пациент", 40);
    AddField<TFIBDateTimeField>(patients, "VISIT_AT", "Приём");
    AddField<TFIBIntegerField>(patients, "DOCTOR_ID", "Код врача");
    AddField<TFIBstringField>(patients, "PHONE", "Телефон", 20);
    auto* doctor = AddField<TFIBstringField>(patients, "DOCTOR", "Врач", 40, fkLookup);
    doctor->SetLookupDataSet(&doctors);
    doctor->KeyFields = "DOCTOR_ID";
    doctor->LookupKeyFields = "ID";
    doctor->LookupResultField = "NAME";
}

// The current patient's visits below the patients, counted and summed in the footer.
TCustomDBGridEh& ShowVisits(TForm& form, TDataSource& source) {
    auto* grid = NewComponent<TCustomDBGridEh>(&form);
    grid->SetParent(&form);
    grid->SetBounds(8, 346, 620, 150);
    grid->SetFooterRowCount(1);
    for (const auto& [field, width] : {std::pair{"ID", 80}, std::pair{"AMOUNT", 120}}) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(field);
        column->SetWidth(width);
    }
    grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtCount);
    grid->Columns()->ColumnAt(1)->Footer()->SetValueType(fvtSum);
    grid->SetDataSource(&source);
    grid->SumList()->SetActive(true);
    return *grid;
}

TCustomDBGridEh& ShowPatients(TForm& form, TDataSource& source, bool bare) {
    auto* grid = NewComponent<TCustomDBGridEh>(&form);
    grid->SetParent(&form);
    if (bare) {
        // 15 whole rows of 17 pixels under the titles, and 8 pixels of a 16th.
        grid->SetBounds(8, 8, 984, 300);
        grid->SetRowHeight(17);
    } else {
        grid->SetBounds(8, 8, 620, 330);
        grid->SetFooterRowCount(1);
    }
    for (const auto& [field, width] :
         {std::pair{"ID", 50}, std::pair{"NAME", 110}, std::pair{"VISIT_AT", 140}, std::pair{"DOCTOR", 150},
          std::pair{"PHONE", 100}}) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(field);
        column->SetWidth(width);
    }
    grid->SetDataSource(&source);
    if (!bare) {
        grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtCount);
        grid->STFilter()->SetVisible(true);
        grid->SumList()->SetActive(true);
    }
    return *grid;
}

std::string Rect(const TControl& control, const TRect& client) {
    const TPoint at = control.ClientToScreen({client.Left, client.Top});
    std::ostringstream out;
    out << at.X << ' ' << at.Y << ' ' << client.Width() << ' ' << client.Height();
    return out.str();
}

std::string StateName(TDataSetState state) {
    return state == dsEdit ? "edit" : state == dsInsert ? "insert" : state == dsBrowse ? "browse" : "other";
}

std::string Status(TCustomDBGridEh& grid, TDBEditEh& visitAt, TpFIBDataSet& patients) {
    std::ostringstream out;
    out << "state " << StateName(patients.State()) << '\n';
    out << "recno " << patients.RecNo() << '\n';
    out << "grid " << Rect(grid, grid.ClientRect()) << '\n';
    out << "current " << Rect(grid, grid.CellRect(grid.Col(), grid.Row())) << '\n';
    out << "cell " << Rect(grid, grid.CellRect(kVisitAtColumn, grid.Row())) << '\n';
    out << "edit " << Rect(visitAt, visitAt.ClientRect()) << '\n';
    out << "doctor " << patients.FieldByName("DOCTOR_ID")->AsString() << '\n';
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid.InplaceEditor());
    TPopupDataGridEh* list = editor != nullptr ? editor->DataList() : nullptr;
    if (list != nullptr && list->Visible() && list->HandleAllocated())
        out << "list " << Rect(*list, {0, 0, list->Width(), list->Height()}) << '\n';
    return out.str();
}

// The desk's data: one connection, the doctors and the patients with their doctor looked up.
struct TDeskData {
    explicit TDeskData(const std::string& path) {
        db->SetDBName(path);
        db->DBParams().SetText("user_name=SYSDBA\nlc_ctype=UTF8");
        db->SetSQLDialect(3);
        tr->SetDefaultDatabase(db.get());
        tr->TRParams().SetText("write\nread_committed\nrec_version\nnowait");
        db->SetConnected(true);
        doctors->SetDatabase(db.get());
        doctors->SetTransaction(tr.get());
        doctors->SelectSQL().SetText("SELECT ID, NAME FROM DOCTORS ORDER BY ID");
        doctors->Open();
        patients->SetName("Patients");
        patients->SetDatabase(db.get());
        patients->SetTransaction(tr.get());
        patients->SetUpdateTransaction(tr.get());
        patients->SetAutoCommit(true);
        patients->SelectSQL().SetText(
            "SELECT ID, NAME, VISIT_AT, DOCTOR_ID, PHONE FROM PATIENTS ORDER BY ID");
        patients->AutoUpdateOptions().SetUpdateTableName("PATIENTS");
        patients->AutoUpdateOptions().SetKeyFields("ID");
        patients->AutoUpdateOptions().SetCanChangeSQLs(true);
        DefinePatientFields(*patients, *doctors);
        source.SetDataSet(patients.get());
        patients->Open();
        patients->AutoGenerateSQLs();
        visits->SetDatabase(db.get());
        visits->SetTransaction(tr.get());
        visits->SelectSQL().SetText("SELECT ID, AMOUNT FROM VISITS WHERE PATIENT_ID = :ID ORDER BY ID");
        visits->SetDataSource(&source);
        visitSource.SetDataSet(visits.get());
        visits->Open();
    }
    ~TDeskData() { visits->SetDataSource(nullptr); }

    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TpFIBDataSet> doctors = MakeComponent<TpFIBDataSet>(nullptr);
    TObjectPtr<TpFIBDataSet> patients = MakeComponent<TpFIBDataSet>(nullptr);
    TObjectPtr<TpFIBDataSet> visits = MakeComponent<TpFIBDataSet>(nullptr);
    TDataSource source{nullptr};
    TDataSource visitSource{nullptr};
};

int Run(TDeskData& data, const TOptions& options) {
    TObjectPtr<TTerminationWatch> watch = MakeComponent<TTerminationWatch>(nullptr);
    TpFIBDataSet* patients = data.patients.get();
    TDataSource& source = data.source;
    TForm* form = nullptr;
    Application->CreateForm(&form);
    form->SetCaption("registry_desk");
    form->SetBounds(0, 0, options.bare ? 1000 : 640, 540);
    TCustomDBGridEh& grid = ShowPatients(*form, source, options.bare);
    ShowVisits(*form, data.visitSource);
    if (options.bare) {
        auto* seenByFirst = NewComponent<TDBCheckBoxEh>(form);
        seenByFirst->SetParent(form);
        seenByFirst->SetBounds(220, 504, 200, 24);
        seenByFirst->SetCaption("Врач 01");
        seenByFirst->SetValueChecked("1");
        seenByFirst->SetValueUnchecked("2;3;4;5;6;7;8;9;10;11;12");
        seenByFirst->SetDataSource(&source);
        seenByFirst->SetDataField("DOCTOR_ID");
    }
    auto* visitAt = NewComponent<TDBEditEh>(form);
    visitAt->SetParent(form);
    visitAt->SetBounds(8, 504, 200, 24);
    visitAt->SetDataSource(&source);
    visitAt->SetDataField("VISIT_AT");
    if (options.closeHandler)
        form->OnClose = [patients](TObject*, TCloseAction&) {
            try {
                if (patients->State() == dsEdit || patients->State() == dsInsert)
                    patients->Post();
            } catch (const Exception& error) {
                std::cerr << "not saved: " << error.Message << '\n';
            }
        };
    form->Show();
    grid.SetFocus();
    grid.SetCol(kVisitAtColumn);

    TObjectPtr<TTimer> status = MakeComponent<TTimer>(nullptr);
    std::string written;
    status->SetInterval(20);
    status->OnTimer = [&](TObject*) {
        const std::string now = Status(grid, *visitAt, *patients);
        if (now != written)
            std::ofstream(options.status, std::ios::trunc) << (written = now);
    };
    Application->Run();
    status.reset();
    if (options.formsFirst)
        Application->DestroyForms();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--close-handler")
            options.closeHandler = true;
        else if (arg == "--forms-first")
            options.formsFirst = true;
        else if (arg == "--bare")
            options.bare = true;
        else if (options.database.empty())
            options.database = arg;
        else
            options.status = arg;
    }
    if (options.status.empty()) {
        std::cerr << "usage: registry_desk <database file> <status file> [--close-handler] [--forms-first] "
                     "[--bare]\n";
        return 2;
    }
    platform::CatchTerminationSignals();
    platform::ui::QtHost host(argc, argv);
    Application->Initialize();
    InitializeDBGridEhUnit();
    InitializeFIBDatasetFeatures();
    int result = 0;
    // The data outlives the units' end; the form outlives both, going with the window system.
    std::unique_ptr<TDeskData> data;
    try {
        data = std::make_unique<TDeskData>(options.database);
        result = Run(*data, options);
    } catch (const std::exception& e) {
        std::cerr << "registry_desk: " << e.what() << '\n';
        result = 1;
    }
    FinalizeFIBDatasetFeatures();
    FinalizeDBGridEhUnit();
    return result;
}
