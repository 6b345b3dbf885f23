#pragma once
// The record a data-aware control edits, kept as leaving the row keeps it. A value the control's
// own field refuses is dropped (DropValue reloads the control from the field), so that the rest of
// the record is still kept.
#include <functional>

class TDataLink;

// What was typed goes to the fields; the record stays being edited. Without DropValue a value the
// field refuses is reported.
void WritePendingEdit(TDataLink& link, const std::function<void()>& DropValue = {});
// What was typed goes to the fields, and the record is posted when it changed and let go when it
// did not.
void PostPendingEdit(TDataLink& link, const std::function<void()>& DropValue = {});
