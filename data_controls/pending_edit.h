#pragma once
// The record a data-aware control edits, kept as leaving the row keeps it: what was typed goes to
// the fields, and the record is posted when it changed and let go when it did not. A value the
// control's own field refuses is dropped (DropValue reloads the control from the field), so that
// the rest of the record is still posted.
#include <functional>

class TDataLink;

void PostPendingEdit(TDataLink& link, const std::function<void()>& DropValue = {});
