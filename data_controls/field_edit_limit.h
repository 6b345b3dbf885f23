#pragma once
// How an editor of a field counts the field's size: a text field keeps characters or UTF-8 bytes
// (TStringField::SizeUnit), and the editor's MaxLength counts the same, so that the user can type
// no more than the field stores.
#include "platform/ui/edit.h"

class TField;

TEditLengthUnit FieldEditLengthUnit(const TField& field);
