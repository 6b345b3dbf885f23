/*
 * Writes a data link's pending edit to its fields, or posts it, and only while the link is active
 * and editing. Given a DropValue callback, a failing UpdateRecord is caught and the callback runs
 * in its place, so the refusal is not reported.
 */
#include "data_controls/pending_edit.h"

#include "platform/db/data_link.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"

namespace {

void WriteFields(TDataLink& link, const std::function<void()>& DropValue) {
    try {
        link.UpdateRecord();
    } catch (const Exception&) {
        DropValue();
    }
}

}  // namespace

void WritePendingEdit(TDataLink& link, const std::function<void()>& DropValue) {
    if (!link.Active() || !link.Editing())
        return;
    if (DropValue)
        WriteFields(link, DropValue);
    else
        link.UpdateRecord();
}

void PostPendingEdit(TDataLink& link, const std::function<void()>& DropValue) {
    if (!link.Active() || !link.Editing())
        return;
    // Posting writes the fields itself; only a value to be dropped needs writing first.
    if (DropValue)
        WriteFields(link, DropValue);
    link.DataSet()->CheckBrowseMode();
}
