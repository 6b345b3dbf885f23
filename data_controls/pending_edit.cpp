#include "data_controls/pending_edit.h"

#include "platform/db/data_link.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"

void PostPendingEdit(TDataLink& link, const std::function<void()>& DropValue) {
    if (!link.Active() || !link.Editing())
        return;
    if (DropValue) {
        try {
            link.UpdateRecord();
        } catch (const Exception&) {
            DropValue();
        }
    }
    link.DataSet()->CheckBrowseMode();
}
