// Compiled, not run: the components whose construction ends in AfterConstruction are made by
// NewComponent, MakeComponent and Application->CreateForm; with PLAIN_NEW naming one of them, a
// plain `new` of it must fail to compile with an error that names TMadeByNewComponent.
#include "data_controls/db_combo_box.h"
#include "data_controls/db_edit.h"
#include "data_grid/db_grid.h"
#include "data_grid/lookup_grid.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

void MakeEach(TComponent* owner) {
#ifdef PLAIN_NEW
    (void)new PLAIN_NEW(owner);
#else
    TForm* form = nullptr;
    Application->CreateForm(&form);
    NewComponent<TCustomDBGridEh>(form);
    NewComponent<TDBLookupGridEh>(form);
    NewComponent<TDBEditEh>(form);
    NewComponent<TDBComboBoxEh>(form);
    NewComponent<TpFIBDataSet>(owner);
    TObjectPtr<TForm> free = MakeComponent<TForm>(nullptr);
    TObjectPtr<TpFIBDataSet> dataset = MakeComponent<TpFIBDataSet>(nullptr);
#endif
}
