// A program made as the README's steps make one: the demo database's visits in a data grid on a
// form of its own, a TTerminationWatch and the signals caught first thing in main, and no close
// handler or OnSignal of its own. The grid starts focused on the first visit's note. For the test
// that types into that cell and ends the program by a signal, it keeps "<state>|<cell text>" (the
// visits' state, the cell editor's text) in the status file whenever either changes.
//   plain_grid_program <database file> <status file>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "platform/os/termination_signals.h"
#include "platform/rtl/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_host.h"
#include "platform/ui/termination_watch.h"
#include "tools/grid_demo/demo_data.h"
#include "tools/grid_demo/demo_database.h"
#include "tools/grid_demo/grid_units.h"

namespace {

constexpr int kNoteColumn = 2;  // after the indicator column and ID

std::string StateName(TDataSetState state) {
    return state == dsEdit ? "edit" : state == dsInsert ? "insert" : state == dsBrowse ? "browse" : "other";
}

TCustomDBGridEh& ShowVisits(TForm& form, TDataSource& visits) {
    auto* grid = NewComponent<TCustomDBGridEh>(&form);
    grid->SetParent(&form);
    grid->SetBounds(8, 8, 560, 300);
    for (const auto& [field, width] : {std::pair{"ID", 60}, std::pair{"NOTE", 400}}) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(field);
        column->SetWidth(width);
    }
    grid->SetDataSource(&visits);
    return *grid;
}

int Run(const std::string& databasePath, const std::string& statusPath) {
    TObjectPtr<TTerminationWatch> watch = MakeComponent<TTerminationWatch>(nullptr);
    grid_demo::EnsureDemoDatabase(databasePath);
    grid_demo::TGridDemoData data(databasePath);
    TForm* form = nullptr;
    Application->CreateForm(&form);
    form->SetBounds(0, 0, 600, 340);
    TCustomDBGridEh& grid = ShowVisits(*form, data.VisitsSource());
    form->Show();
    grid.SetFocus();
    grid.SetCol(kNoteColumn);

    TObjectPtr<TTimer> status = MakeComponent<TTimer>(nullptr);
    std::string written;
    status->SetInterval(20);
    status->OnTimer = [&](TObject*) {
        const std::string now = StateName(data.Visits().State()) + "|" + grid.EditText();
        if (now != written)
            std::ofstream(statusPath, std::ios::trunc) << (written = now) << '\n';
    };
    Application->Run();
    status.reset();
    grid.SetDataSource(nullptr);
    Application->DestroyForms();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: plain_grid_program <database file> <status file>\n";
        return 2;
    }
    platform::CatchTerminationSignals();
    platform::ui::QtHost host(argc, argv);
    Application->Initialize();
    grid_demo::TGridUnits units;
    // A failure ends the program with its report and a status other than 0, which the test tells.
    return Run(argv[1], argv[2]);
}
