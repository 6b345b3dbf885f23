// Forms and controls held by globals: the program's main ends, the Qt host and then the
// application object go, and these are freed after them by the exit's static destructors.
#include <memory>

#include "data_grid/grid_unit.h"
#include "fuzz/teardown/clinic_form.h"
#include "fuzz/teardown/teardown_cases.h"
#include "platform/ui/application.h"
#include "platform/ui/virtual_keys.h"
#include "tests/support/test_qt_host.h"

namespace teardown {
namespace {

// Made before main, so freed after everything main and the libraries make, the application
// object among them. Freed last first: the edit, the form, the source, the table.
TObjectPtr<TMemoryDataSet> g_patients;
TObjectPtr<TDataSource> g_source;
TObjectPtr<TForm> g_form;
TObjectPtr<TDBEditEh> g_looseEdit;

int KeepFormsPastTheApplication() {
    std::unique_ptr<platform::ui::QtHost> host = testsupport::MakeQtHost("sanitize_teardown");
    Application->Initialize();
    InitializeDBGridEhUnit();
    g_patients = NewPatients();
    g_source = MakeComponent<TDataSource>(nullptr);
    g_source->SetDataSet(g_patients.get());
    ClinicForm clinic(nullptr);
    g_form.reset(clinic.form);
    clinic.Bind(*g_source);
    // A control of its own, on the form but owned by nothing.
    g_looseEdit = MakeComponent<TDBEditEh>(nullptr);
    g_looseEdit->SetParent(g_form.get());
    g_looseEdit->SetBounds(220, 220, 200, 24);
    g_looseEdit->SetDataSource(g_source.get());
    g_looseEdit->SetDataField("COLOR");
    clinic.DropComboDown();
    clinic.PressOnForm(VK_ESCAPE);
    Application->ProcessMessages();
    return 0;
}

}  // namespace

std::vector<Case> StaticFormCases() {
    return {{"static-form", [] { return KeepFormsPastTheApplication(); }}};
}

}  // namespace teardown
