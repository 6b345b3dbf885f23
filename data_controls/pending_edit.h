#pragma once
// The record a data-aware control edits, kept as leaving the row keeps it: what was typed goes to
// the fields, and the record is posted when it changed and let go when it did not.
class TDataLink;

void PostPendingEdit(const TDataLink& link);
