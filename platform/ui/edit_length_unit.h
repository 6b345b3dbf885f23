#pragma once
// What an edit's MaxLength counts: characters, or the UTF-8 bytes of the text (for a field that
// keeps a number of bytes).
enum class TEditLengthUnit { Chars, Bytes };
