// Combo boxes freed after their list was dropped down, alone or with their form, the list open or
// closed by Escape; data sources freed before the grid and the edits on them, then the messages
// that follow (the grid's deferred layout among them).
#include <memory>

#include "data_grid/grid_unit.h"
#include "fuzz/teardown/clinic_form.h"
#include "fuzz/teardown/teardown_cases.h"
#include "platform/ui/application.h"
#include "platform/ui/virtual_keys.h"
#include "tests/support/test_qt_host.h"

namespace teardown {
namespace {

// The Qt host, the application and the grid unit, in the order a program starts and ends them.
class Session {
  public:
    Session() : host_(testsupport::MakeQtHost("sanitize_teardown")) {
        Application->Initialize();
        InitializeDBGridEhUnit();
    }
    ~Session() {
        Application->DestroyForms();
        FinalizeDBGridEhUnit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

  private:
    std::unique_ptr<platform::ui::QtHost> host_;
};

int FreeComboAfterDropDown(bool closeByEscape, bool withForm) {
    Session session;
    TObjectPtr<TMemoryDataSet> patients = NewPatients();
    TDataSource source(nullptr);
    source.SetDataSet(patients.get());
    ClinicForm clinic(Application);
    clinic.Bind(source);
    clinic.DropComboDown();
    if (closeByEscape) {
        clinic.PressOnForm(VK_ESCAPE);
        Require(!clinic.combo->ListVisible(), "Escape closes the combo box's list");
    }
    if (withForm) {
        Free(clinic.form);
    } else {
        Free(clinic.combo);
        Application->ProcessMessages();
        Free(clinic.form);
    }
    Application->ProcessMessages();
    return 0;
}

// The source goes with the dataset in edit and text typed into the edit; the form then resizes
// and repaints, its grid and edits showing no data.
int FreeSourceBeforeItsControls(bool throughFree) {
    Session session;
    TObjectPtr<TMemoryDataSet> patients = NewPatients();
    ClinicForm clinic(Application);
    {
        TDataSource onStack(nullptr);
        TObjectPtr<TDataSource> made = throughFree ? MakeComponent<TDataSource>(nullptr) : nullptr;
        TDataSource& source = throughFree ? *made : onStack;
        source.SetDataSet(patients.get());
        clinic.Bind(source);
        clinic.edit->SetFocus();
        patients->Edit();
        clinic.edit->SetText("Ivanova Anna Petrovna");
        Application->ProcessMessages();
    }
    Require(clinic.grid->DataSource() == nullptr, "the grid lets go of its freed data source");
    clinic.form->SetBounds(100, 100, 640, 480);
    clinic.grid->Invalidate();
    Application->ProcessMessages();
    clinic.combo->SetFocus();
    clinic.PressOnForm(VK_DOWN, {ssAlt});
    clinic.PressOnForm(VK_ESCAPE);
    Free(clinic.form);
    Application->ProcessMessages();
    return 0;
}

// The library guide's layout: the main form from CreateForm, the data source local to the function
// that shows the dataset; the program's message loop goes on after that function returns.
void ShowPatients(TDataSet& patients) {
    TDataSource source(nullptr);
    source.SetDataSet(&patients);
    TForm* form = nullptr;
    Application->CreateForm(&form);
    form->SetBounds(100, 100, 500, 300);
    auto* grid = NewComponent<TCustomDBGridEh>(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 480, 200);
    grid->SetDataSource(&source);
    auto* name = NewComponent<TDBEditEh>(form);
    name->SetParent(form);
    name->SetBounds(8, 220, 200, 24);
    name->SetDataSource(&source);
    name->SetDataField("NAME");
    form->Show();
    Application->ProcessMessages();
}

int GoOnAfterTheGuidesLayout() {
    Session session;
    TObjectPtr<TMemoryDataSet> patients = NewPatients();
    ShowPatients(*patients);
    Require(Application->MainForm() != nullptr, "the guide's form is the main form");
    Application->MainForm()->SetBounds(100, 100, 640, 480);
    Application->ProcessMessages();
    return 0;
}

}  // namespace

std::vector<Case> FormCases() {
    return {
        {"combo-open-alone", [] { return FreeComboAfterDropDown(false, false); }},
        {"combo-escape-alone", [] { return FreeComboAfterDropDown(true, false); }},
        {"combo-open-with-form", [] { return FreeComboAfterDropDown(false, true); }},
        {"combo-escape-with-form", [] { return FreeComboAfterDropDown(true, true); }},
        {"data-source-on-stack-first", [] { return FreeSourceBeforeItsControls(false); }},
        {"data-source-freed-first", [] { return FreeSourceBeforeItsControls(true); }},
        {"guide-layout", [] { return GoOnAfterTheGuidesLayout(); }},
    };
}

}  // namespace teardown
