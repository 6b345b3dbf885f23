#pragma once
// A patients form as a clinic's program makes it, on the Qt host (offscreen unless QT_QPA_PLATFORM
// says otherwise): a grid, an edit and a colour combo box over an in-memory table of patients.
#include "data_controls/db_combo_box.h"
#include "data_controls/db_edit.h"
#include "data_grid/db_grid.h"
#include "platform/db/data_source.h"
#include "platform/ui/form.h"
#include "tests/support/memory_dataset.h"

namespace teardown {

// Two patients: NAME and COLOR.
TObjectPtr<TMemoryDataSet> NewPatients();

struct ClinicForm {
    // Made on `owner` (nullptr: held by the caller, who frees it).
    explicit ClinicForm(TComponent* owner);
    // Binds the grid, the edit (NAME) and the combo box (COLOR) to source.
    void Bind(TDataSource& source);
    // The combo box focused and its list dropped down by Alt+Down, as a user opens it.
    void DropComboDown();
    void PressOnForm(WORD key, TShiftState shift = {});

    TForm* form = nullptr;
    TCustomDBGridEh* grid = nullptr;
    TDBEditEh* edit = nullptr;
    TDBComboBoxEh* combo = nullptr;
};

}  // namespace teardown
