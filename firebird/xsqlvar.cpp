// The variable's buffers, its NULL state and the one routine every write goes through.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "firebird/fib_array.h"
#include "firebird/fib_errors.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/status_vector.h"
#include "firebird/xsqlda.h"
#include "platform/rtl/strings.h"

// The parameter-or-column kind is taken once from the owner area; a variable made without an area
// counts as a column, so ReadIsNull consults the query's fetch state for it.
TFIBXSQLVAR::TFIBXSQLVAR(TFIBXSQLDA* ownerArea, IFIBStatementContext* ownerQuery)
    : OwnerQuery(ownerQuery), OwnerArea(ownerArea), inParamArea_(ownerArea && ownerArea->IsParamArea()) {}

TFIBXSQLVAR::~TFIBXSQLVAR() {
    // Both buffers are owned by this variable alone; the XSQLVAR slot only points at them, so the
    // slot must not be used once the variable is gone.
    std::free(data_);
    std::free(indicator_);
}

void TFIBXSQLVAR::AllocData(std::size_t size) {
    // A zero size is raised to 1, so data_ never ends up a zero-length allocation: writing an
    // empty string still leaves sqldata non-null.
    size = std::max<std::size_t>(size, 1);
    // ReallocZeroed resizes from the old size dataSize_ to the new one, so the buffer may move.
    data_ = static_cast<char*>(ReallocZeroed(data_, dataSize_, size));
    dataSize_ = size;
    // The slot is repointed after every resize because the buffer may have moved; a stale sqldata
    // would point at freed memory.
    XSQLVar->sqldata = data_;
}

void TFIBXSQLVAR::AllocIndicator() {
    // An existing indicator is kept; the call only rebinds sqlind, which is what ReadIsNullable
    // relies on when the slot's pointer no longer matches indicator_.
    if (!indicator_)
        indicator_ = static_cast<short*>(ReallocZeroed(nullptr, 0, sizeof(short)));
    XSQLVar->sqlind = indicator_;
}

void TFIBXSQLVAR::FreeIndicator() {
    std::free(indicator_);
    indicator_ = nullptr;
    // Both pointers are cleared together, so a non-nullable slot never keeps a pointer to the
    // freed indicator.
    XSQLVar->sqlind = nullptr;
}

int TFIBXSQLVAR::Dialect() const {
    // Without an owner query the variable reads as dialect 3, the dialect whose INT64 path
    // ReadAsBcd takes.
    return OwnerQuery ? OwnerQuery->SQLDialect() : 3;
}

bool TFIBXSQLVAR::IsArray() const {
    return ReadSQLType() == SQL_ARRAY;
}

bool TFIBXSQLVAR::IsBlobOrArray() const {
    // ReadSQLType has already dropped the nullable bit, so a nullable blob or array counts too.
    return ReadSQLType() == SQL_BLOB || ReadSQLType() == SQL_ARRAY;
}

void TFIBXSQLVAR::NoteMacroChange() {
    // Only macro parameters are compared, and only until the query is flagged once; later stores
    // skip the comparison.
    if (!MacroParam || !OwnerQuery || OwnerQuery->MacrosChanged())
        return;
    // The comparison is by text, so a change of type with the same text, such as integer 1 after
    // string "1", is not a change.
    if (VarToStr(ReadAsVariant()) != VarToStr(PreviousValue))
        OwnerQuery->NoteMacrosChanged();
}

void TFIBXSQLVAR::StoreValue(StoreKind kind, const StoreArgs& args) {
    // This variable is stored first; then every other position registered under the same name in
    // RepeatedNames gets the same store, so repeated parameters always hold one value.
    ApplyStore(kind, args);
    if (OwnerArea) {
        const auto [first, last] = OwnerArea->RepeatedNames.equal_range(VarName);
        for (auto it = first; it != last; ++it) {
            // Positions at or past Count() are skipped, so entries left over after the area shrank
            // are never read through GetVar, which would raise.
            if (it->second == Position || it->second >= OwnerArea->Count())
                continue;
            TFIBXSQLVAR& twin = OwnerArea->GetVar(it->second);
            twin.ApplyStore(kind, args);
            twin.ValueAssigned = true;
        }
    }
    ValueAssigned = true;
    // Only the variable written to checks for a macro change; its twins are not compared.
    NoteMacroChange();
}

void TFIBXSQLVAR::ApplyStore(StoreKind kind, const StoreArgs& args) {
    XSQLVAR& x = *XSQLVar;
    switch (kind) {
        case StoreKind::Null:
            if (args.flag) {
                // A variable with no type yet becomes a zero-length CHAR, keeping its nullable
                // bit, so a NULL can be bound for it.
                if ((x.sqltype & ~1) == 0) {
                    x.sqltype = static_cast<short>(SQL_TEXT | (x.sqltype & 1));
                    x.sqllen = 0;
                }
                // NULL needs an indicator, so a non-nullable variable is first made nullable
                // through the Nullable store, which sets bit 1 and allocates the indicator.
                if (!(x.sqltype & 1))
                    ApplyStore(StoreKind::Nullable, {true, 0, {}, nullptr});
                AllocIndicator();
                *indicator_ = -1;
            } else if (x.sqltype & 1) {
                AllocIndicator();
                *indicator_ = 0;
            }
            break;
        case StoreKind::Nullable:
            if (args.flag) {
                // Setting the nullable bit and allocating the indicator go together, as do
                // clearing the bit and freeing it, so sqlind is null exactly when the type is not
                // nullable.
                x.sqltype = static_cast<short>(x.sqltype | 1);
                AllocIndicator();
            } else {
                x.sqltype = static_cast<short>(x.sqltype & ~1);
                FreeIndicator();
            }
            break;
        case StoreKind::Scale:
            // Only the scale changes; the stored integer is then read with it: 1234 with scale -2
            // reads as 12.34.
            x.sqlscale = args.number;
            break;
        case StoreKind::Value:
            SetTyped(args.number, args.bytes);
            break;
        case StoreKind::Record:
            CopyRecord(*args.record);
            break;
    }
}

void TFIBXSQLVAR::SetTyped(short sqlType, std::string_view bytes) {
    XSQLVAR& x = *XSQLVar;
    // Writing a value ends a NULL state: a nullable variable whose indicator says -1 is set to 0
    // first.
    if ((x.sqltype & 1) && indicator_ && *indicator_ == -1)
        *indicator_ = 0;
    // The bytes are taken as an unscaled value, and any decoded fetch text is dropped because the
    // data is replaced.
    x.sqlscale = 0;
    useDecoded_ = false;
    AllocData(bytes.size());
    SetSqlLength(x, bytes.size());
    // The type is replaced but the nullable bit kept; for example a 4-byte SQL_LONG write gives a
    // 4-byte buffer, sqllen 4 and scale 0.
    x.sqltype = static_cast<short>(sqlType | (x.sqltype & 1));
    // An empty view may have a null data pointer, so memcpy is skipped for it.
    if (!bytes.empty())
        std::memcpy(data_, bytes.data(), bytes.size());
    Changed = true;
}

void TFIBXSQLVAR::CopyRecord(const XSQLVAR& source) {
    XSQLVAR& x = *XSQLVar;
    std::size_t length = SqlLength(source);
    // A VARYING value carries its 2-byte length word before its text: VARCHAR(10) copies 12 bytes.
    if ((source.sqltype & ~1) == SQL_VARYING)
        length += 2;
    // The bytes and the indicator are copied out before the record is overwritten and the buffer
    // resized, so copying from this variable's own record still reads the old data; a source with
    // no data gives zeros.
    std::string data = source.sqldata ? std::string(source.sqldata, length) : std::string(length, '\0');
    const short sourceIndicator = source.sqlind ? *source.sqlind : 0;
    // The whole record, type, scale, subtype and name included, is taken from the source; the two
    // pointers are then set back to this variable's own buffers so none point into the source.
    x = source;
    useDecoded_ = false;
    x.sqldata = data_;
    x.sqlind = indicator_;
    // The indicator follows the source's nullable bit: kept with the source's value, or freed.
    if (source.sqltype & 1) {
        AllocIndicator();
        *indicator_ = sourceIndicator;
    } else {
        FreeIndicator();
    }
    // AllocData sets sqldata again to the resized buffer.
    AllocData(length);
    if (length)
        std::memcpy(data_, data.data(), length);
    Changed = true;
}

void TFIBXSQLVAR::FillFetchedText(std::string_view text) {
    const bool varying = ReadSQLType() == SQL_VARYING;
    const std::size_t prefix = varying ? 2 : 0;
    useDecoded_ = false;
    // The text goes into the existing buffer without resizing it; with no buffer, or one too small
    // for the length word, nothing is written.
    if (!data_ || dataSize_ < prefix)
        return;
    // The text is cut to the smaller of sqllen and the buffer: CHAR(5) given "ab" holds "ab   ",
    // VARCHAR(5) given "abcdefg" holds length 5 and "abcde".
    const std::size_t room = std::min(SqlLength(*XSQLVar), dataSize_ - prefix);
    const std::size_t length = std::min(text.size(), room);
    if (varying) {
        const auto stored = static_cast<std::uint16_t>(length);
        std::memcpy(data_, &stored, sizeof(stored));
    } else {
        std::memset(data_ + length, ' ', room - length);
    }
    std::memcpy(data_ + prefix, text.data(), length);
}

int TFIBXSQLVAR::CharCount() const {
    const int charSet = DescribedCharSet(*XSQLVar);
    const short type = ReadSQLType();
    // Non-text types, codings that aren't text and NONE without conversion count in bytes,
    // reported as 0.
    if ((type != SQL_TEXT && type != SQL_VARYING) || !textCoding_->IsText() ||
        (charSet == csNone && !textCoding_->Converts()))
        return 0;
    // A CHAR(10) in a set of 4 bytes per character has sqllen 40 and gives 10.
    return static_cast<int>(SqlLength(*XSQLVar)) / CharSetBytesPerChar(charSet);
}

std::size_t TFIBXSQLVAR::FetchedTextRoom() const {
    const std::size_t length = SqlLength(*XSQLVar);
    const int chars = CharCount();
    if (chars == 0)
        return length;  // bytes as they are; U+FFFD for stray ones is cut to them
    const auto utf8 =
        static_cast<std::size_t>(textCoding_->MaxUtf8BytesPerChar()) * static_cast<std::size_t>(chars);
    // Text counted in characters may need more bytes as UTF-8: 10 characters at 4 UTF-8 bytes each
    // with sqllen 10 gives 40; the cap keeps it within the 16-bit VARCHAR length word.
    return std::min<std::size_t>(std::max(length, utf8), 0xFFFF);
}

void TFIBXSQLVAR::DecodeFetchedText() {
    // Reset first, so a NULL or a text left as it is reads from the engine's buffer, not a
    // decoding kept from an earlier row.
    useDecoded_ = false;
    const XSQLVAR& x = *XSQLVar;
    if (!textCoding_->IsText() || ((x.sqltype & 1) && x.sqlind && *x.sqlind == -1))
        return;
    std::string_view bytes = RawView();
    const bool varying = ReadSQLType() == SQL_VARYING;
    const int chars = CharCount();
    // The engine pads a CHAR of a multi-byte set to its bytes; the column holds its characters.
    const bool repad = !varying && chars > 0 && CharSetBytesPerChar(DescribedCharSet(x)) > 1;
    // A text needing neither re-padding nor conversion is read from the engine's buffer in place.
    if (!repad && !textCoding_->NeedsDecoding(bytes))
        return;
    const std::size_t prefix = varying ? 2 : 0;
    // A CHAR counted in characters is padded again below: its blanks, which decode as themselves,
    // are left out of the decoding.
    if (!varying && chars > 0)
        bytes = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
    // The decoded text starts after room reserved for the VARCHAR length word.
    decoded_.assign(prefix, '\0');
    textCoding_->Decode(bytes, decoded_);
    if (!varying && chars > 0) {
        const std::size_t count = Utf8Length(decoded_);
        // CHAR(3) decoded to "ab" has 2 characters and gets one blank: "ab ".
        if (count < static_cast<std::size_t>(chars))
            decoded_.append(static_cast<std::size_t>(chars) - count, ' ');
    }
    const std::size_t room = FetchedTextRoom();
    // The value is cut by Utf8LeftBytes to fit in room bytes; decodedLength_ is the byte length
    // kept.
    decodedLength_ = Utf8LeftBytes(std::string_view(decoded_).substr(prefix), room).size();
    // The buffer is always prefix plus room bytes with zeros past the value, so FetchedData
    // exposes the full room the column may take.
    decoded_.resize(prefix + room, '\0');
    std::fill(decoded_.begin() + static_cast<std::ptrdiff_t>(prefix + decodedLength_), decoded_.end(), '\0');
    if (varying) {
        const auto stored = static_cast<std::uint16_t>(decodedLength_);
        std::memcpy(decoded_.data(), &stored, sizeof(stored));
    }
    // Set last, so if Decode raises, reads fall back to the engine's buffer.
    useDecoded_ = true;
}

void TFIBXSQLVAR::WriteIsNull(bool value) {
    // These setters go through StoreValue, so a NULL, nullability, scale or record written to one
    // repeated parameter reaches all its twins.
    StoreValue(StoreKind::Null, {value, 0, {}, nullptr});
}

void TFIBXSQLVAR::WriteIsNullable(bool value) {
    StoreValue(StoreKind::Nullable, {value, 0, {}, nullptr});
}

void TFIBXSQLVAR::WriteScale(short scale) {
    StoreValue(StoreKind::Scale, {false, scale, {}, nullptr});
}

void TFIBXSQLVAR::WriteXSQLVAR(const XSQLVAR& source) {
    StoreValue(StoreKind::Record, {false, 0, {}, &source});
}
