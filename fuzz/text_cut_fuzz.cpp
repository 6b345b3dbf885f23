// Text from the database made the program's UTF-8 and cut to a column's room: whatever the bytes
// and whichever character set they are in, what the program gets, and what the record keeps after
// any cut, is valid UTF-8; text a set holds goes to its bytes and back unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "firebird/sql_types.h"
#include "firebird/text_converter.h"
#include "firebird_datasets/record_codec.h"
#include "platform/rtl/strings.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// UTF8, then single-byte tables (1258 holds accents apart) and multi-byte sets through iconv.
constexpr std::array kCharSets{csUtf8, csWin1251, 63, 48, 21, 65, 5, 69};

const TTextConverter& ConverterOf(std::uint8_t pick) {
    static const auto made = [] {
        std::array<std::unique_ptr<TTextConverter>, kCharSets.size()> all;
        for (std::size_t i = 1; i < kCharSets.size(); ++i)
            all[i] = TTextConverter::ForCharSet(*CharSetById(kCharSets[i]));
        return all;
    }();
    const std::size_t i = pick % kCharSets.size();
    return made[i] ? *made[i] : TTextConverter::Utf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t limit = data[0];
    const TTextConverter& coding = ConverterOf(data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string text;
    coding.Decode(bytes, text);
    Require(IsValidUtf8(text));
    Require(IsValidUtf8(Utf8Left(text, limit)));
    Require(IsValidUtf8(Utf8LeftBytes(text, limit)));
    TFieldDescr descr;
    descr.SqlType = SQL_VARYING;
    descr.Size = static_cast<std::int32_t>(limit);
    descr.IsUtf8Text = true;
    std::string place(limit + 1, '\0');
    const TRecordCodec codec(false);
    codec.Write(descr, Variant(text), TValueForm::Natural, reinterpret_cast<std::byte*>(place.data()));
    Require(IsValidUtf8(
        codec.Read(descr, reinterpret_cast<const std::byte*>(place.data()), TValueForm::Natural, false)
            .AsString()));
    std::string back;
    std::string lacking;
    if (coding.Kind() == TTextConverter::TKind::Table && coding.Encode(text, back, lacking)) {
        std::string again;
        coding.Decode(back, again);
        Require(again == text);
    }
    return 0;
}
