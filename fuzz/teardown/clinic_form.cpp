/*
 * Builds and drives a small patients form for the teardown cases. NewPatients makes an open
 * in-memory table with two rows. ClinicForm's constructor places a grid, an edit and a two-item
 * combo box on a shown form. Bind then attaches all three to one data source. PressOnForm and
 * DropComboDown feed keys through the message queue, and each step ends by processing pending
 * messages.
 */
#include "fuzz/teardown/clinic_form.h"

#include "data_grid/columns.h"
#include "fuzz/teardown/teardown_cases.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/virtual_keys.h"

namespace teardown {

// Columns and their types are set and the rows added before Open, so the table opens already
// filled: two string columns of sizes 20 and 10.
TObjectPtr<TMemoryDataSet> NewPatients() {
    TObjectPtr<TMemoryDataSet> patients = MakeComponent<TMemoryDataSet>(nullptr);
    patients->SetColumns({"NAME", "COLOR"});
    patients->SetColumnType(0, ftString, 20);
    patients->SetColumnType(1, ftString, 10);
    patients->AddRow({Variant("Ivanova Anna"), Variant("Red")});
    patients->AddRow({Variant("Petrov Boris"), Variant("Green")});
    patients->Open();
    return patients;
}

ClinicForm::ClinicForm(TComponent* owner) {
    // Without an owner, release takes the form out of its holder so the raw pointer outlives this
    // constructor; the caller must free it.
    form = owner != nullptr ? NewComponent<TForm>(owner) : MakeComponent<TForm>(nullptr).release();
    form->SetBounds(100, 100, 500, 400);
    grid = NewComponent<TCustomDBGridEh>(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 480, 200);
    edit = NewComponent<TDBEditEh>(form);
    edit->SetParent(form);
    edit->SetBounds(8, 220, 200, 24);
    combo = NewComponent<TDBComboBoxEh>(form);
    combo->SetParent(form);
    combo->SetBounds(8, 260, 200, 24);
    combo->Items()->Add("Red");
    combo->Items()->Add("Green");
    form->Show();
    Application->ProcessMessages();
}

void ClinicForm::Bind(TDataSource& source) {
    grid->SetDataSource(&source);
    edit->SetDataSource(&source);
    edit->SetDataField("NAME");
    combo->SetDataSource(&source);
    combo->SetDataField("COLOR");
    Application->ProcessMessages();
}

void ClinicForm::PressOnForm(WORD key, TShiftState shift) {
    // Both key messages are only posted; the ProcessMessages after them delivers them to the
    // focused control.
    platform::ui::PostKeyDown(*form, key, shift, "");
    platform::ui::PostKeyUp(*form, key, shift);
    Application->ProcessMessages();
}

void ClinicForm::DropComboDown() {
    combo->SetFocus();
    Application->ProcessMessages();
    PressOnForm(VK_DOWN, {ssAlt});
    // Require ends the program with status 2 if the list did not open.
    Require(combo->ListVisible(), "Alt+Down drops the combo box's list down");
}

}  // namespace teardown
