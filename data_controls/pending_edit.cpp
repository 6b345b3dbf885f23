#include "data_controls/pending_edit.h"

#include "platform/db/data_link.h"
#include "platform/db/dataset.h"

void PostPendingEdit(const TDataLink& link) {
    if (link.Active() && link.Editing())
        link.DataSet()->CheckBrowseMode();
}
