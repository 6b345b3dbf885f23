/*
 * Counts an editor's MaxLength in bytes only for a string field sized in bytes, in characters
 * otherwise.
 */
#include "data_controls/field_edit_limit.h"

#include "platform/db/string_fields.h"

TEditLengthUnit FieldEditLengthUnit(const TField& field) {
    const auto* text = dynamic_cast<const TStringField*>(&field);
    if (text == nullptr || text->SizeUnit() == TStringField::TSizeUnit::Chars)
        return TEditLengthUnit::Chars;
    return TEditLengthUnit::Bytes;
}
