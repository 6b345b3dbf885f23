// The record format: a value the server sends comes out of the record as the field's Variant, and
// that Variant written back reads the same, for every SQL type the dataset keeps.
#include "firebird_datasets/record_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firebird/sql_types.h"
#include "platform/rtl/datetime.h"

namespace {

// 2024-02-29 is day 60369 of the server's count (the Modified Julian Day).
constexpr ISC_DATE kLeapDay = 60369;
// 13:45:30.250 in the server's units of 1/10000 s.
constexpr ISC_TIME kAfternoon = (13 * 3600 + 45 * 60 + 30) * 10000 + 2500;

// Copies the value's bytes in host order, the way the server's buffer holds it.
template <class T>
std::string Bytes(T value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A VARCHAR as the server sends it: the length word, then the buffer of the SQL length.
std::string Varying(const std::string& text, std::size_t sqlLength, char filler) {
    std::string buffer = text;
    buffer.resize(sqlLength, filler);
    return Bytes(static_cast<std::uint16_t>(text.size())) + buffer;
}

// A VARCHAR whose length word claims more than its buffer holds.
std::string VaryingClaiming(std::uint16_t claimed, const std::string& buffer) {
    // For example, a claim of 40000 over an 8-byte buffer, which the codec must cap at the column.
    return Bytes(claimed) + buffer;
}

// Size comes from ValueSize. The default sqlLength of 0 serves the fixed-size types.
TFieldDescr Column(std::int16_t sqlType, std::int16_t scale = 0, std::size_t sqlLength = 0) {
    TFieldDescr descr;
    descr.SqlType = sqlType;
    descr.Scale = scale;
    descr.Size = TRecordCodec::ValueSize(sqlType, sqlLength);
    return descr;
}

// 9999-12-31 and 0001-01-01 in the server's count, and the last 1/10000 s of a day.
constexpr ISC_DATE kLastDay = 2973483;
// Days before the server's day 0 count as negative numbers.
constexpr ISC_DATE kFirstDay = -678575;
// kLastTick is 863999999, one tick before midnight.
constexpr ISC_TIME kLastTick = 86400 * 10000 - 1;
// Dividing ticks by 864000000 gives the fraction of a day, so kLastTick gives a value just under
// 1.
constexpr double kTicksPerDay = 86400.0 * 10000;

TFieldDescr Octets(std::int16_t sqlType, std::size_t sqlLength) {
    TFieldDescr descr = Column(sqlType, 0, sqlLength);
    // As the cases show, an OCTETS column is not trimmed, and an OCTETS VARCHAR keeps its own
    // length word in its place.
    descr.IsOctets = true;
    return descr;
}

TFieldDescr Guid() {
    TFieldDescr descr = Column(SQL_TEXT, 0, 16);
    descr.IsGUID = true;
    return descr;
}

// form and trimText go to Read and Write; int64AsBCD goes to the codec's constructor.
struct Case {
    const char* name;
    TFieldDescr column;
    std::string server;
    Variant expected;
    TValueForm form = TValueForm::Natural;
    bool int64AsBCD = false;
    bool trimText = false;
};

void ExpectSame(const Variant& actual, const Variant& expected) {
    EXPECT_EQ(actual.VarType(), expected.VarType());
    // Doubles and dates are compared within a relative tolerance of 1e-9, since values such as
    // 12.34 or a fraction of a day have no exact binary form. Other types must compare equal.
    if (expected.VarType() == varDouble || expected.VarType() == varDate)
        EXPECT_NEAR(actual.AsDouble(), expected.AsDouble(), 1e-9 * (1 + std::abs(expected.AsDouble())));
    else
        EXPECT_TRUE(actual == expected) << actual.AsString() << " instead of " << expected.AsString();
}

// Each value is stored from the server bytes and read, then written into a fresh buffer and read
// again. Both reads must give the expected Variant.
TEST(RecordCodec, ServerValuesReadAsTheirVariantsAndWriteBackTheSame) {
    const TDateTime leapDay = EncodeDate(2024, 2, 29);
    const TDateTime afternoon = EncodeTime(13, 45, 30, 250);
    // 40000 is above the signed 16-bit range, so the length word must be read unsigned to reach
    // it.
    const std::string longText(40000, 'v');
    const std::string longestText(65533, 'w');
    // The GUID contains zero bytes, so a read that stopped at the first zero would cut it short.
    const std::string guid("\x01\x00\x02\x00\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e", 16);
    // Worked examples: 1234 at scale -2 reads as 12.34. NUMERIC(18,2) -1234 as currency is -12.34,
    // held in units of 1/10000 as -123400. A VARCHAR(8) claiming 40000 reads only its 8 bytes. A
    // 16-bit BOOLEAN of 5 reads true.
    const Case cases[] = {
        {"SMALLINT", Column(SQL_SHORT), Bytes<std::int16_t>(-1234), Variant(-1234)},
        {"SMALLINT as boolean", Column(SQL_SHORT), Bytes<std::int16_t>(1), Variant(true),
         TValueForm::Boolean},
        {"INTEGER", Column(SQL_LONG), Bytes<std::int32_t>(123456789), Variant(123456789)},
        {"BIGINT", Column(SQL_INT64), Bytes<std::int64_t>(9000000000000000000),
         Variant(9000000000000000000LL)},
        {"FLOAT", Column(SQL_FLOAT), Bytes(1.5f), Variant(1.5)},
        {"DOUBLE PRECISION", Column(SQL_DOUBLE), Bytes(-2.25), Variant(-2.25)},
        {"NUMERIC(4,2) in a SMALLINT", Column(SQL_SHORT, -2), Bytes<std::int16_t>(1234), Variant(12.34)},
        {"DECIMAL(9,3) in an INTEGER", Column(SQL_LONG, -3), Bytes<std::int32_t>(-1234567),
         Variant(-1234.567)},
        {"NUMERIC(18,4) in a BIGINT", Column(SQL_INT64, -4), Bytes<std::int64_t>(12345678),
         Variant(1234.5678)},
        {"NUMERIC(18,4) as currency", Column(SQL_INT64, -4), Bytes<std::int64_t>(12345678),
         Variant::FromCurrency(12345678), TValueForm::Currency},
        {"NUMERIC(18,2) as currency", Column(SQL_INT64, -2), Bytes<std::int64_t>(-1234),
         Variant::FromCurrency(-123400), TValueForm::Currency},
        {"NUMERIC(18,4) as BCD", Column(SQL_INT64, -4), Bytes<std::int64_t>(12345678), Variant(12345678LL),
         TValueForm::ScaledInteger},
        {"NUMERIC(18,6) kept as a double", Column(SQL_INT64, -6), Bytes<std::int64_t>(1234567),
         Variant(1.234567)},
        {"NUMERIC(18,6) kept as BCD", Column(SQL_INT64, -6), Bytes<std::int64_t>(1234567), Variant(1234567LL),
         TValueForm::ScaledInteger, true},
        {"DATE", Column(SQL_TYPE_DATE), Bytes(kLeapDay), Variant::FromDateTime(leapDay)},
        {"DATE of the server's day 0", Column(SQL_TYPE_DATE), Bytes<ISC_DATE>(0),
         Variant::FromDateTime(EncodeDate(1858, 11, 17))},
        {"TIME", Column(SQL_TYPE_TIME), Bytes(kAfternoon), Variant::FromDateTime(afternoon)},
        {"TIMESTAMP", Column(SQL_TIMESTAMP), Bytes(ISC_TIMESTAMP{kLeapDay, kAfternoon}),
         Variant::FromDateTime(leapDay + afternoon)},
        // Before 1899 the time of day counts away from day 0, as the date does.
        {"TIMESTAMP before 1899", Column(SQL_TIMESTAMP), Bytes(ISC_TIMESTAMP{0, 6 * 3600 * 10000}),
         Variant::FromDateTime(EncodeDate(1858, 11, 17) - 0.25)},
        {"CHAR(6) trimmed", Column(SQL_TEXT, 0, 6), "ab    ", Variant("ab"), TValueForm::Natural, false,
         true},
        {"CHAR(6) with its padding", Column(SQL_TEXT, 0, 6), "ab    ", Variant("ab    ")},
        {"VARCHAR(8)", Column(SQL_VARYING, 0, 8), Varying("abc", 8, 'X'), Variant("abc")},
        {"VARCHAR(8) full", Column(SQL_VARYING, 0, 8), Varying("abcdefgh", 8, 'X'), Variant("abcdefgh")},
        // The server's lengths run to 65535; a length word never reaches past the column.
        {"VARCHAR(40000)", Column(SQL_VARYING, 0, 40000), Varying(longText, 40000, 'X'), Variant(longText)},
        {"VARCHAR(65533) full", Column(SQL_VARYING, 0, 65533), Varying(longestText, 65533, 'X'),
         Variant(longestText)},
        {"CHAR(40000)", Column(SQL_TEXT, 0, 40000), longText, Variant(longText)},
        {"VARCHAR(8) claiming 40000", Column(SQL_VARYING, 0, 8), VaryingClaiming(40000, "abcdefgh"),
         Variant("abcdefgh")},
        {"GUID with zero bytes", Guid(), guid, Variant(guid)},
        // OCTETS is bytes: trimming leaves its zero bytes and blanks alone.
        {"CHAR(16) OCTETS ending in a blank", Octets(SQL_TEXT, 16), guid.substr(0, 15) + " ",
         Variant(guid.substr(0, 15) + " "), TValueForm::Natural, false, true},
        {"CHAR(16) OCTETS ending in zero bytes", Octets(SQL_TEXT, 16),
         guid.substr(0, 14) + std::string(2, '\0'), Variant(guid.substr(0, 14) + std::string(2, '\0')),
         TValueForm::Natural, false, true},
        // A VARCHAR has no padding: its trailing blanks are its value, trimmed or not.
        {"VARCHAR(8) trimmed", Column(SQL_VARYING, 0, 8), Varying("ab  ", 8, 'X'), Variant("ab  "),
         TValueForm::Natural, false, true},
        // An OCTETS VARCHAR keeps its length: zero bytes inside and at its end are its value.
        {"VARCHAR(16) OCTETS with zero bytes inside and at its end", Octets(SQL_VARYING, 16),
         Varying(std::string("\x01\x00\x20\x00\x00", 5), 16, '\0'),
         Variant(std::string("\x01\x00\x20\x00\x00", 5)), TValueForm::Natural, false, true},
        {"VARCHAR(16) OCTETS of zero bytes only", Octets(SQL_VARYING, 16),
         Varying(std::string(16, '\0'), 16, 'X'), Variant(std::string(16, '\0'))},
        {"VARCHAR(16) OCTETS empty", Octets(SQL_VARYING, 16), Varying("", 16, '\0'), Variant("")},
        {"VARCHAR(16) OCTETS read whole is its value", Octets(SQL_VARYING, 16),
         Varying(std::string("\0\0", 2), 16, 'X'), Variant(std::string("\0\0", 2)), TValueForm::AllBytes},
        {"VARCHAR(4) OCTETS claiming 40000", Octets(SQL_VARYING, 4),
         VaryingClaiming(40000, std::string("\0a\0b", 4)), Variant(std::string("\0a\0b", 4))},
        {"CHAR(6) trimmed keeps a TAB", Column(SQL_TEXT, 0, 6), "ab\t   ", Variant("ab\t"),
         TValueForm::Natural, false, true},
        // Times keep the server's 1/10000 s.
        {"TIME at its last 1/10000 s", Column(SQL_TYPE_TIME), Bytes(kLastTick),
         Variant::FromDateTime(kLastTick / kTicksPerDay)},
        {"TIMESTAMP of 9999-12-31 at its last 1/10000 s", Column(SQL_TIMESTAMP),
         Bytes(ISC_TIMESTAMP{kLastDay, kLastTick}),
         Variant::FromDateTime(EncodeDate(9999, 12, 31) + kLastTick / kTicksPerDay)},
        {"CHAR(16) read whole", Column(SQL_TEXT, 0, 16), guid, Variant(guid), TValueForm::AllBytes},
        {"BLOB identifier", Column(SQL_BLOB, 0, 8), Bytes(ISC_QUAD{0x12, 0x345}),
         Variant(Bytes(ISC_QUAD{0x12, 0x345}))},
        {"BOOLEAN true", Column(SQL_BOOLEAN, 0, 1), std::string(1, '\x01'), Variant(true)},
        {"BOOLEAN false", Column(SQL_BOOLEAN, 0, 1), std::string(1, '\0'), Variant(false)},
        {"16-bit BOOLEAN", Column(SQL_BOOLEAN16, 0, 2), Bytes<std::int16_t>(5), Variant(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRecordCodec codec(c.int64AsBCD);
        // The place is sized by PlaceSize and filled with 0x55 rather than zeros, so a read that
        // relied on zeroed memory would fail.
        std::vector<std::byte> fetched(static_cast<std::size_t>(TRecordCodec::PlaceSize(c.column)),
                                       std::byte{0x55});
        codec.StoreFetched(c.column, c.server.data(), fetched.data());
        const Variant read = codec.Read(c.column, fetched.data(), c.form, c.trimText);
        ExpectSame(read, c.expected);
        // The write buffer is filled with 0x55 again, so Write must set every byte the second read
        // depends on, including any length word.
        std::vector<std::byte> written(fetched.size(), std::byte{0x55});
        codec.Write(c.column, read, c.form, written.data());
        ExpectSame(codec.Read(c.column, written.data(), c.form, c.trimText), c.expected);
    }
}

// Reading a value and writing it back must reproduce the exact bytes the server sent, with no
// rounding drift in scaled numbers or in 1/10000 s times, down to the first and last days.
TEST(RecordCodec, NumbersAndDatesWriteTheImageTheServerValueMade) {
    const Case cases[] = {
        {"NUMERIC(4,2)", Column(SQL_SHORT, -2), Bytes<std::int16_t>(-1999), {}},
        {"NUMERIC(18,4) from a double", Column(SQL_INT64, -4), Bytes<std::int64_t>(-12345678), {}},
        {"NUMERIC(18,6) kept as a double", Column(SQL_INT64, -6), Bytes<std::int64_t>(1234567), {}},
        {"DATE", Column(SQL_TYPE_DATE), Bytes(kLeapDay), {}},
        {"TIME", Column(SQL_TYPE_TIME), Bytes(kAfternoon), {}},
        {"TIMESTAMP", Column(SQL_TIMESTAMP), Bytes(ISC_TIMESTAMP{kLeapDay, kAfternoon}), {}},
        {"TIMESTAMP before 1899", Column(SQL_TIMESTAMP), Bytes(ISC_TIMESTAMP{100, kAfternoon}), {}},
        {"TIME to 1/10000 s", Column(SQL_TYPE_TIME), Bytes<ISC_TIME>(kLastTick), {}},
        {"TIMESTAMP of 2026 to 1/10000 s",
         Column(SQL_TIMESTAMP),
         Bytes(ISC_TIMESTAMP{61386, 10 * 3600 * 10000 + 1234}),
         {}},
        {"TIMESTAMP of 9999-12-31 to 1/10000 s",
         Column(SQL_TIMESTAMP),
         Bytes(ISC_TIMESTAMP{kLastDay, kLastTick}),
         {}},
        {"TIMESTAMP of 0001-01-01 to 1/10000 s",
         Column(SQL_TIMESTAMP),
         Bytes(ISC_TIMESTAMP{kFirstDay, 1}),
         {}},
    };
    const TRecordCodec codec(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These types have no OCTETS length word, so the column's Size is the whole place.
        std::vector<std::byte> fetched(static_cast<std::size_t>(c.column.Size));
        codec.StoreFetched(c.column, c.server.data(), fetched.data());
        std::vector<std::byte> written(fetched.size());
        codec.Write(c.column, codec.Read(c.column, fetched.data(), c.form, false), c.form, written.data());
        EXPECT_EQ(written, fetched);
    }
}

// An OCTETS VARCHAR written over a longer value reads as the shorter one, its zero bytes kept; a
// value longer than the column is cut to it. Its place is the column's bytes and its length.
TEST(RecordCodec, OctetsVarcharWritesItsLengthWithItsBytes) {
    const TRecordCodec codec(false);
    const TFieldDescr column = Octets(SQL_VARYING, 8);
    // The 10 bytes of an OCTETS VARCHAR(8) are its 8 bytes plus a 2-byte length. An OCTETS CHAR(8)
    // and a plain VARCHAR(8) each take 8.
    ASSERT_EQ(TRecordCodec::PlaceSize(column), 10);
    ASSERT_EQ(TRecordCodec::PlaceSize(Octets(SQL_TEXT, 8)), 8);
    ASSERT_EQ(TRecordCodec::PlaceSize(Column(SQL_VARYING, 0, 8)), 8);
    // One place is reused for every write, so a shorter value written over a longer one must read
    // as the shorter value by its length word. The 10-byte "abcdefghij" is cut to 8 bytes.
    std::vector<std::byte> place(10, std::byte{0x55});
    const std::string values[] = {std::string("\x7F\x00\x00\x01\x00\x00\x00\x00", 8),
                                  std::string("\x00\x00", 2), std::string(), std::string("abcdefghij")};
    const std::string expected[] = {values[0], values[1], values[2], "abcdefgh"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        codec.Write(column, Variant(values[i]), TValueForm::Natural, place.data());
        // Trimming is asked for, yet the zero bytes stay part of the value.
        EXPECT_EQ(codec.Read(column, place.data(), TValueForm::Natural, true).AsString(), expected[i]) << i;
    }
}

// Writes into NUMERIC(18,2) store the integer value times 100. An integer Variant is taken as
// already unscaled: 1234LL stores 1234, that is 12.34.
TEST(RecordCodec, CurrencyAndDoublesBecomeTheUnscaledInteger) {
    const TRecordCodec codec(false);
    const TFieldDescr numeric = Column(SQL_INT64, -2);
    struct Written {
        Variant value;
        TValueForm form;
        std::int64_t unscaled;
    };
    const Written cases[] = {
        {Variant::FromCurrency(123456), TValueForm::Natural,
         1234},                                     // 12.3456 loses what the scale cannot hold
        {Variant(0.125), TValueForm::Natural, 13},  // halves round away from zero
        {Variant(1234LL), TValueForm::Natural, 1234},
        {Variant(77), TValueForm::ScaledInteger, 77},
    };
    for (const Written& c : cases) {
        // 8 bytes hold the BIGINT, which is read back with memcpy in host order.
        std::vector<std::byte> place(8);
        codec.Write(numeric, c.value, c.form, place.data());
        std::int64_t unscaled = 0;
        std::memcpy(&unscaled, place.data(), sizeof unscaled);
        EXPECT_EQ(unscaled, c.unscaled) << c.value.AsString();
    }
}

// Only a nullable column whose indicator is present and equal to -1 reads as NULL. A non-nullable
// column with -1, or a column with no indicator, does not.
TEST(RecordCodec, FetchedValueIsNullOnlyInANullableColumnWhoseIndicatorSaysSo) {
    struct NullCase {
        bool nullable;
        bool hasIndicator;
        short indicator;
        bool isNull;
    };
    const NullCase cases[] = {
        {true, true, -1, true},
        {true, true, 0, false},
        {false, true, -1, false},
        {true, false, 0, false},
    };
    for (const NullCase& c : cases) {
        TFieldDescr descr = Column(SQL_LONG);
        descr.Nullable = c.nullable;
        short indicator = c.indicator;
        XSQLVAR var{};
        // A null sqlind stands for a variable that has no indicator.
        var.sqlind = c.hasIndicator ? &indicator : nullptr;
        EXPECT_EQ(TRecordCodec::FetchedIsNull(descr, var), c.isNull)
            << "nullable " << c.nullable << ", indicator " << (c.hasIndicator ? c.indicator : 0);
    }
}

TEST(RecordCodec, BlobAndArrayIdentifiersComeBackWhole) {
    // The negative high half and the low half with its top bit set check that neither half loses
    // its sign or high bits on the way through the 8 bytes.
    const ISC_QUAD id{-7, 0x89abcdefu};
    std::vector<std::byte> place(8);
    TRecordCodec::WriteQuad(place.data(), id);
    const ISC_QUAD read = TRecordCodec::ReadQuad(place.data());
    EXPECT_EQ(read.gds_quad_high, id.gds_quad_high);
    EXPECT_EQ(read.gds_quad_low, id.gds_quad_low);
}

}  // namespace
