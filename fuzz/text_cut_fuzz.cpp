// Text from the database made the program's UTF-8 and cut to a column's room: whatever the bytes,
// what the program gets, and what the record keeps after any cut, is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "firebird/sql_types.h"
#include "firebird/text_charsets.h"
#include "firebird_datasets/record_codec.h"
#include "platform/rtl/strings.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool Valid(std::string_view text) {
    return !NeedsDecoding(TTextCoding::Utf8, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t limit = data[0];
    const auto coding = (data[1] & 1) ? TTextCoding::Win1251 : TTextCoding::Utf8;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string text;
    DecodeText(coding, bytes, text);
    Require(Valid(text));
    Require(Valid(Utf8Left(text, limit)));
    Require(Valid(Utf8LeftBytes(text, limit)));
    TFieldDescr descr;
    descr.SqlType = SQL_VARYING;
    descr.Size = static_cast<std::int32_t>(limit);
    descr.IsUtf8Text = true;
    std::string place(limit + 1, '\0');
    const TRecordCodec codec(false);
    codec.Write(descr, Variant(text), TValueForm::Natural, reinterpret_cast<std::byte*>(place.data()));
    Require(
        Valid(codec.Read(descr, reinterpret_cast<const std::byte*>(place.data()), TValueForm::Natural, false)
                  .AsString()));
    std::string back;
    std::string lacking;
    if (EncodeText(coding, text, back, lacking) && coding == TTextCoding::Win1251) {
        std::string again;
        DecodeText(coding, back, again);
        Require(again == text);
    }
    return 0;
}
