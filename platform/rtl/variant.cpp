/*
 * Provides a tagged value type: type_ says what a Variant holds and value_ stores it. Integer
 * kinds, currency units and error codes are built from a long long, and Single, Double and Date
 * from a double, then retagged; they are read back through IntegerValue and FloatValue. The As*
 * conversions switch on type_ and end in CastError or OverflowError, which throw with both type
 * names; AsType builds a retagged Variant from them. Arrays keep bounds and a flat element vector
 * in a VarArrayData behind a shared_ptr, so copies share it until PutElement copies on write.
 */
#include "platform/rtl/variant.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/rtl/datetime_parse.h"
#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

// Shared by every copy of an array Variant. elements holds one Variant per index combination, so
// its size is the product of the bound lengths. Each element already has elementType unless that
// type is varVariant, because VarArrayCreate fills with ZeroOf and PutElement converts.
struct VarArrayData {
    TVarType elementType = varVariant;
    std::vector<TVarArrayBound> bounds;
    std::vector<Variant> elements;  // first index varies fastest
};

namespace {

bool IsFloatKind(TVarType t) {
    return t == varSingle || t == varDouble || t == varDate;
}

// Checks the range of a narrower integer kind; varInt64 falls to default, since every int64 fits.
bool IntegerFits(TVarType kind, std::int64_t v) {
    switch (kind) {
        case varSmallint:
            return v >= INT16_MIN && v <= INT16_MAX;
        case varInteger:
            return v >= INT32_MIN && v <= INT32_MAX;
        case varShortInt:
            return v >= INT8_MIN && v <= INT8_MAX;
        case varByte:
            return v >= 0 && v <= UINT8_MAX;
        case varWord:
            return v >= 0 && v <= UINT16_MAX;
        case varLongWord:
            return v >= 0 && v <= UINT32_MAX;
        default:
            return true;
    }
}

// Rounds to nearest, ties to even, as the platform's Round does; false when out of range.
bool RoundToInt64(double x, std::int64_t& out) {
    if (!std::isfinite(x))
        return false;
    const double r = std::nearbyint(x);
    // 2^63 itself is excluded because it has no int64 value, while -2^63 has one. So 2.5 gives 2,
    // 3.5 gives 4, and 1e19 gives false.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

std::int64_t CurrencyToInteger(std::int64_t units) {
    // Division truncates toward zero, so the sign of units decides which way to step. Twice the
    // remainder against the scale tells whether it is below, at or above half, and a tie moves
    // only an odd quotient: 2.5 becomes 2, 3.5 becomes 4 and -3.5 becomes -4.
    std::int64_t q = units / CurrencyScale, r = units % CurrencyScale;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > CurrencyScale || (twice == CurrencyScale && q % 2 != 0))
        q += units < 0 ? -1 : 1;
    return q;
}

// Gives the initial element value for VarArrayCreate: Empty for varVariant, an empty string for
// varString, and otherwise 0 converted to the element type.
Variant ZeroOf(TVarType t) {
    if (t == varVariant)
        return Variant();
    if (t == varString)
        return Variant(std::string());
    return VarAsType(Variant(0), t);
}

// More elements than this is a mistake in the bounds; it also keeps every length within an int.
constexpr std::int64_t kMaxArrayElements = INT32_MAX;

// A linear lookup of the display name. A code missing from the table, the array flag included,
// prints as "Unknown (n)", which is why VarTypeName strips varArray first.
std::string TypeText(TVarType t) {
    static const struct {
        TVarType type;
        const char* name;
    } names[] = {{varEmpty, "Empty"},       {varNull, "Null"},       {varSmallint, "Smallint"},
                 {varInteger, "Integer"},   {varSingle, "Single"},   {varDouble, "Double"},
                 {varCurrency, "Currency"}, {varDate, "Date"},       {varBoolean, "Boolean"},
                 {varError, "Error"},       {varVariant, "Variant"}, {varShortInt, "ShortInt"},
                 {varByte, "Byte"},         {varWord, "Word"},       {varLongWord, "LongWord"},
                 {varInt64, "Int64"},       {varString, "String"}};
    for (const auto& n : names)
        if (n.type == t)
            return n.name;
    return Format("Unknown (%d)", {static_cast<int>(t)});
}

}  // namespace

// Currency, Boolean and Error are not integer kinds here, even though they are also built from
// integers.
bool VarTypeIsInteger(TVarType type) {
    switch (type) {
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            return true;
        default:
            return false;
    }
}

// ---- construction and kind ----

Variant Variant::Null() {
    Variant v;
    v.type_ = varNull;
    return v;
}

// units is the amount times CurrencyScale, and it is stored as given, with no scaling.
Variant Variant::FromCurrency(std::int64_t units) {
    Variant v(static_cast<long long>(units));
    v.type_ = varCurrency;
    return v;
}

Variant Variant::FromDateTime(TDateTime dt) {
    Variant v(dt);
    v.type_ = varDate;
    return v;
}

// Non-integer kinds are rejected before anything is stored, and a value outside the kind's range
// throws, so OfInteger(varByte, 256) raises EVariantOverflowError.
Variant Variant::OfInteger(TVarType kind, std::int64_t value) {
    if (!VarTypeIsInteger(kind))
        throw EVariantTypeCastError("Invalid variant integer type " + TypeText(kind));
    Variant v(static_cast<long long>(value));
    if (!IntegerFits(kind, value))
        v.OverflowError(kind);
    v.type_ = kind;
    return v;
}

Variant Variant::OfError(std::int32_t code) {
    Variant v(static_cast<long long>(code));
    v.type_ = varError;
    return v;
}

Variant Variant::OfSingle(float value) {
    Variant v(static_cast<double>(value));
    v.type_ = varSingle;
    return v;
}

TVarType Variant::VarType() const {
    // An array reports varArray combined with its element type, never varArray alone.
    return type_ == varArray ? static_cast<TVarType>(varArray | Array().elementType) : type_;
}

// Dates, booleans and strings do not count, even when a string holds digits.
bool Variant::IsNumeric() const {
    return VarTypeIsInteger(type_) || type_ == varSingle || type_ == varDouble || type_ == varCurrency;
}

void Variant::CastError(TVarType target) const {
    throw EVariantTypeCastError(Format("Could not convert variant of type (%s) into type (%s)",
                                       {VarTypeName(VarType()), TypeText(target)}));
}

void Variant::OverflowError(TVarType target) const {
    throw EVariantOverflowError(Format("Overflow while converting variant of type (%s) into type (%s)",
                                       {VarTypeName(VarType()), TypeText(target)}));
}

// ---- conversions ----

std::int64_t Variant::ToInt64(TVarType target) const {
    // target only names the wanted type in error messages; the result is always the full 64-bit
    // value.
    std::int64_t out = 0;
    if (type_ == varEmpty)
        return 0;
    if (type_ == varBoolean)
        return std::get<bool>(value_) ? -1 : 0;
    if (VarTypeIsInteger(type_))
        return IntegerValue();
    // Currency rounds half to even through CurrencyToInteger, as floats do through RoundToInt64.
    if (type_ == varCurrency)
        return CurrencyToInteger(IntegerValue());
    if (IsFloatKind(type_)) {
        if (!RoundToInt64(FloatValue(), out))
            OverflowError(target);
        return out;
    }
    if (type_ == varString) {
        const std::string& s = std::get<std::string>(value_);
        // Plain integer text is tried first. Other numeric text is read as a decimal in
        // NumberFormat() and scaled to zero fractional digits, and text that does not fit is an
        // overflow rather than a cast error.
        if (TryStrToInt64(s, out))
            return out;
        DecimalDigits d;
        if (!TryReadDecimal(s, NumberFormat(), d))
            CastError(target);
        if (!DecimalToScaledInt64(d, 0, out))
            OverflowError(target);
        return out;
    }
    // Null, Error and arrays end here.
    CastError(target);
}

std::int64_t Variant::AsInt64() const {
    return ToInt64(varInt64);
}

std::int32_t Variant::AsInteger() const {
    // ToInt64 returns the full value, so a Double of 3e9 passes there and fails here with an
    // overflow.
    const std::int64_t v = ToInt64(varInteger);
    if (!IntegerFits(varInteger, v))
        OverflowError(varInteger);
    return static_cast<std::int32_t>(v);
}

bool Variant::AsBoolean() const {
    if (type_ == varEmpty)
        return false;
    if (type_ == varBoolean)
        return std::get<bool>(value_);
    if (VarTypeIsInteger(type_) || type_ == varCurrency)
        return IntegerValue() != 0;
    if (IsFloatKind(type_))
        return FloatValue() != 0;
    if (type_ == varString) {
        const std::string& s = std::get<std::string>(value_);
        // Text matches True or False ignoring ASCII case. Text that TryStrToFloat reads is then
        // true when nonzero, and any other text throws, as Null, Error and arrays do.
        if (SameText(s, "True"))
            return true;
        if (SameText(s, "False"))
            return false;
        double d;
        if (TryStrToFloat(s, d))
            return d != 0;
    }
    CastError(varBoolean);
}

double Variant::AsDouble() const {
    if (type_ == varEmpty)
        return 0;
    if (type_ == varBoolean)
        return std::get<bool>(value_) ? -1 : 0;
    if (VarTypeIsInteger(type_))
        return static_cast<double>(IntegerValue());
    if (type_ == varCurrency)
        return static_cast<double>(IntegerValue()) / CurrencyScale;
    // Dates return their serial number unchanged, since they share float storage.
    if (IsFloatKind(type_))
        return FloatValue();
    if (type_ == varString) {
        double d;
        if (TryStrToFloat(std::get<std::string>(value_), d))
            return d;
    }
    CastError(varDouble);
}

std::int64_t Variant::AsCurrency() const {
    if (type_ == varEmpty)
        return 0;
    if (type_ == varCurrency)
        return IntegerValue();
    // True counts as -1 whole, hence minus one scale.
    if (type_ == varBoolean)
        return std::get<bool>(value_) ? -CurrencyScale : 0;
    std::int64_t out = 0;
    if (VarTypeIsInteger(type_)) {
        // The multiplication is checked because a large Int64 times the scale leaves the int64
        // range.
        if (__builtin_mul_overflow(IntegerValue(), CurrencyScale, &out))
            OverflowError(varCurrency);
        return out;
    }
    if (IsFloatKind(type_)) {
        // Floats are scaled first and rounded half to even afterwards, so fractions finer than one
        // unit are rounded, not truncated.
        if (!RoundToInt64(FloatValue() * CurrencyScale, out))
            OverflowError(varCurrency);
        return out;
    }
    if (type_ == varString) {
        DecimalDigits d;
        // Text is read as a decimal and scaled by four fractional digits instead of being parsed
        // as a float.
        if (!TryReadDecimal(std::get<std::string>(value_), NumberFormat(), d))
            CastError(varCurrency);
        if (!DecimalToScaledInt64(d, 4, out))
            OverflowError(varCurrency);
        return out;
    }
    CastError(varCurrency);
}

TDateTime Variant::AsDateTime() const {
    // Strings are parsed as date and time text, not as numbers. Null and arrays are refused with
    // Date in the message, and every other kind goes through AsDouble, so Empty gives 0 and True
    // gives -1.
    if (type_ == varString) {
        TDateTime dt;
        if (TryStrToDateTime(std::get<std::string>(value_), dt))
            return dt;
        CastError(varDate);
    }
    if (type_ == varNull || type_ == varArray)
        CastError(varDate);
    return AsDouble();
}

// On an expiring string Variant the text is moved out instead of copied; any other kind uses the
// const conversion.
std::string Variant::AsString() && {
    if (type_ == varString)
        return std::move(std::get<std::string>(value_));
    return std::as_const(*this).AsString();
}

std::string Variant::AsString() const& {
    switch (type_) {
        case varEmpty:
            return {};
        case varBoolean:
            return std::get<bool>(value_) ? "True" : "False";
        case varCurrency:
            return CurrToStr(IntegerValue());
        case varSingle:
        case varDouble:
            return FloatToStr(FloatValue());
        case varDate:
            return DateTimeToStr(FloatValue());
        case varString:
            return std::get<std::string>(value_);
        default:
            break;
    }
    // All integer kinds share this branch after the switch; Null, Error and arrays throw.
    if (VarTypeIsInteger(type_))
        return IntToStr(IntegerValue());
    CastError(varString);
}

Variant Variant::AsType(TVarType type) const {
    // A matching tag returns a copy at once. A request for varArray never does, and since no case
    // below handles it, it ends in CastError.
    if (type == type_ && type != varArray)
        return *this;
    switch (type) {
        case varEmpty:
            return Variant();
        case varNull:
            return Null();
        case varBoolean:
            return Variant(AsBoolean());
        case varSingle:
            return OfSingle(static_cast<float>(AsDouble()));
        case varDouble:
            return Variant(AsDouble());
        case varCurrency:
            return FromCurrency(AsCurrency());
        case varDate:
            return FromDateTime(AsDateTime());
        case varString:
            return Variant(AsString());
        default:
            break;
    }
    if (VarTypeIsInteger(type)) {
        // Passing the target lets error messages name it, and the range check then sends, for
        // example, 300 for varByte to OverflowError.
        const std::int64_t v = ToInt64(type);
        if (!IntegerFits(type, v))
            OverflowError(type);
        return OfInteger(type, v);
    }
    CastError(type);
}

// ---- arrays ----

const VarArrayData& Variant::Array() const {
    // Every array accessor goes through here, so calling one on a non-array throws
    // EVariantArrayError before value_ is read.
    if (type_ != varArray)
        throw EVariantArrayError("Variant is not an array");
    return *std::get<std::shared_ptr<VarArrayData>>(value_);
}

int Variant::DimCount() const {
    return type_ == varArray ? static_cast<int>(Array().bounds.size()) : 0;
}

int Variant::LowBound(int dim) const {
    const VarArrayData& a = Array();
    // Dimensions are numbered from 1.
    if (dim < 1 || dim > static_cast<int>(a.bounds.size()))
        throw EVariantBadIndexError("Variant array dimension out of range");
    return a.bounds[static_cast<std::size_t>(dim - 1)].LowBound;
}

int Variant::HighBound(int dim) const {
    const VarArrayData& a = Array();
    if (dim < 1 || dim > static_cast<int>(a.bounds.size()))
        throw EVariantBadIndexError("Variant array dimension out of range");
    return a.bounds[static_cast<std::size_t>(dim - 1)].HighBound;
}

TVarType Variant::ElementType() const {
    return Array().elementType;
}

std::size_t Variant::Offset(std::span<const int> indexes) const {
    const VarArrayData& a = Array();
    if (indexes.size() != a.bounds.size())
        throw EVariantBadIndexError("Variant or safe array index out of bounds");
    // The first dimension has stride 1, and each stride is the previous stride times that
    // dimension's length. With bounds 1..3 and 0..1, indexes (2, 1) give (2-1)*1 + (1-0)*3 = 4 out
    // of 6 elements.
    std::size_t offset = 0, stride = 1;
    for (std::size_t d = 0; d < indexes.size(); ++d) {
        const TVarArrayBound& b = a.bounds[d];
        if (indexes[d] < b.LowBound || indexes[d] > b.HighBound)
            throw EVariantBadIndexError("Variant or safe array index out of bounds");
        offset += static_cast<std::size_t>(indexes[d] - b.LowBound) * stride;
        stride *= static_cast<std::size_t>(b.HighBound - b.LowBound + 1);
    }
    return offset;
}

const Variant& Variant::GetElement(std::span<const int> indexes) const {
    return Array().elements[Offset(indexes)];
}

const Variant& Variant::GetElement(std::initializer_list<int> indexes) const {
    return GetElement(std::span<const int>(indexes.begin(), indexes.size()));
}

void Variant::PutElement(std::span<const int> indexes, const Variant& value) {
    // Offset runs first, so a non-array or a bad index throws before value_ is touched. The value
    // is converted before the copy on write, so a failed conversion leaves the shared data as it
    // was.
    const std::size_t at = Offset(indexes);
    auto& shared = std::get<std::shared_ptr<VarArrayData>>(value_);
    Variant converted = shared->elementType == varVariant ? value : value.AsType(shared->elementType);
    // Other Variants holding the same data keep the old elements; only this one gets the copy.
    if (shared.use_count() > 1)
        shared = std::make_shared<VarArrayData>(*shared);  // copy on write
    shared->elements[at] = std::move(converted);
}

void Variant::PutElement(std::initializer_list<int> indexes, const Variant& value) {
    PutElement(std::span<const int>(indexes.begin(), indexes.size()), value);
}

// ---- comparison ----

bool Variant::operator==(const Variant& other) const {
    // Empty and Null equal only themselves, so Empty never equals 0 or an empty string. Because
    // each branch below compares the tags before reading value_, std::get never reads a string or
    // array from a Variant of another kind.
    if (type_ == varEmpty || type_ == varNull || other.type_ == varEmpty || other.type_ == varNull)
        return type_ == other.type_;
    if (type_ == varError || other.type_ == varError)
        return type_ == other.type_ && IntegerValue() == other.IntegerValue();
    // Strings compare byte for byte with case and never equal a number, so "1" differs from 1.
    if (type_ == varString || other.type_ == varString)
        return type_ == other.type_ && std::get<std::string>(value_) == std::get<std::string>(other.value_);
    if (type_ == varArray || other.type_ == varArray) {
        if (type_ != other.type_)
            return false;
        const VarArrayData &a = Array(), &b = other.Array();
        // Arrays need the same dimension count and bounds; their elements then compare one by one
        // with this same operator.
        if (a.bounds.size() != b.bounds.size())
            return false;
        for (std::size_t i = 0; i < a.bounds.size(); ++i)
            if (a.bounds[i].LowBound != b.bounds[i].LowBound ||
                a.bounds[i].HighBound != b.bounds[i].HighBound)
                return false;
        return a.elements == b.elements;
    }
    const bool exactA = VarTypeIsInteger(type_) || type_ == varBoolean,
               exactB = VarTypeIsInteger(other.type_) || other.type_ == varBoolean;
    // Integers and booleans compare exactly as Int64, so True equals -1.
    if (exactA && exactB)
        return ToInt64(varInt64) == other.ToInt64(varInt64);
    // With currency on either side, both sides become currency units, an integer side being
    // multiplied by the scale; integer 2 and currency 2.0 both give 2 times the scale. An integer
    // whose product overflows lies outside every currency value, so the result is false.
    if ((exactA || type_ == varCurrency) && (exactB || other.type_ == varCurrency)) {
        std::int64_t a = 0, b = 0;
        return !__builtin_mul_overflow(type_ == varCurrency ? IntegerValue() : ToInt64(varInt64),
                                       type_ == varCurrency ? 1 : CurrencyScale, &a) &&
               !__builtin_mul_overflow(
                   other.type_ == varCurrency ? other.IntegerValue() : other.ToInt64(varInt64),
                   other.type_ == varCurrency ? 1 : CurrencyScale, &b) &&
               a == b;
    }
    // All other pairs, including dates and floats against integers, compare as doubles.
    return AsDouble() == other.AsDouble();
}

// ---- free functions ----

TVarType VarType(const Variant& v) {
    return v.VarType();
}

std::string VarTypeName(TVarType type) {
    // The array flag is stripped with varTypeMask so the element name can be looked up.
    if (type & varArray)
        return "Array " + TypeText(static_cast<TVarType>(type & varTypeMask));
    return TypeText(type);
}

bool VarIsNull(const Variant& v) {
    return v.IsNull();
}
bool VarIsEmpty(const Variant& v) {
    return v.IsEmpty();
}
bool VarIsClear(const Variant& v) {
    return v.IsEmpty();
}
bool VarIsArray(const Variant& v) {
    return v.IsArray();
}
bool VarIsStr(const Variant& v) {
    return v.IsString();
}
bool VarIsNumeric(const Variant& v) {
    return v.IsNumeric();
}

std::string VarToStr(const Variant& v) {
    // Null gives an empty string instead of the CastError that AsString would throw.
    return v.IsNull() ? std::string() : v.AsString();
}

std::string VarToStrDef(const Variant& v, std::string_view def) {
    return v.IsNull() ? std::string(def) : v.AsString();
}

Variant VarAsType(const Variant& v, TVarType type) {
    return v.AsType(type);
}

// Gives the bytes per element in raw form. 0 marks kinds with no fixed-size form: VarArrayCreate
// accepts those only for varVariant and varString, and VarArrayRawBytes refuses them.
int VarTypeSize(TVarType t) {
    switch (t) {
        case varShortInt:
        case varByte:
            return 1;
        case varSmallint:
        case varWord:
        case varBoolean:
            return 2;
        case varInteger:
        case varLongWord:
        case varSingle:
            return 4;
        case varDouble:
        case varCurrency:
        case varDate:
        case varInt64:
            return 8;
        default:
            return 0;
    }
}

Variant VarArrayCreate(std::span<const TVarArrayBound> bounds, TVarType elementType) {
    if (bounds.empty())
        throw EVariantArrayError("Unable to create variant array: no dimension");
    if (elementType != varVariant && elementType != varString && VarTypeSize(elementType) == 0)
        throw EVariantArrayError("Unable to create variant array of " + TypeText(elementType));
    std::int64_t count = 1;
    for (const TVarArrayBound& b : bounds) {
        // The length is computed in 64 bits so that HighBound - LowBound + 1 cannot overflow int.
        // A HighBound one below LowBound gives length 0, and with it an empty array; anything
        // lower throws.
        const std::int64_t length = std::int64_t{b.HighBound} - b.LowBound + 1;
        if (length < 0)
            throw EVariantArrayError("Unable to create variant array: bad bounds");
        // Checked at every step, so that a wrapped product never sizes the elements below the bounds.
        count *= length;
        // Once a length is 0, count stays 0 whatever the other bounds are.
        if (count > kMaxArrayElements)
            throw EVariantArrayError("Unable to create variant array: too many elements");
    }
    auto data = std::make_shared<VarArrayData>();
    data->elementType = elementType;
    data->bounds.assign(bounds.begin(), bounds.end());
    data->elements.assign(static_cast<std::size_t>(count), ZeroOf(elementType));
    Variant v;
    v.type_ = varArray;
    v.value_ = std::move(data);
    return v;
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
    if (bounds.size() % 2 != 0)
        throw EVariantArrayError("Unable to create variant array: odd number of bounds");
    std::vector<TVarArrayBound> pairs;
    // Bounds come as low, high pairs, one pair per dimension, so {1, 3, 0, 1} makes a 3 by 2
    // array.
    for (auto it = bounds.begin(); it != bounds.end(); it += 2) pairs.push_back({*it, *(it + 1)});
    return VarArrayCreate(std::span<const TVarArrayBound>(pairs), elementType);
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
    // Builds a one-dimensional array starting at 0; an empty list gives bounds 0..-1 and no
    // elements. The elements are Variants, so PutElement stores each value unconverted.
    Variant a = VarArrayCreate({0, static_cast<int>(values.size()) - 1}, varVariant);
    int i = 0;
    for (const Variant& v : values) a.PutElement({i++}, v);
    return a;
}

int VarArrayDimCount(const Variant& v) {
    return v.DimCount();
}
int VarArrayLowBound(const Variant& v, int dim) {
    return v.LowBound(dim);
}
int VarArrayHighBound(const Variant& v, int dim) {
    return v.HighBound(dim);
}

std::string VarArrayRawBytes(const Variant& v) {
    const VarArrayData& a = v.Array();
    const int size = VarTypeSize(a.elementType);
    if (size == 0)
        throw EVariantArrayError("Variant array of " + TypeText(a.elementType) + " has no raw data");
    std::string out;
    out.reserve(a.elements.size() * static_cast<std::size_t>(size));
    // Elements are written one after another in storage order, first index fastest, each in the
    // element type's own size.
    for (const Variant& e : a.elements) {
        char buf[8];
        if (a.elementType == varSingle) {
            // Single elements are read as double and narrowed back to float.
            const float f = static_cast<float>(e.AsDouble());
            std::memcpy(buf, &f, 4);
        } else if (a.elementType == varDouble || a.elementType == varDate) {
            const double d = e.AsDouble();
            std::memcpy(buf, &d, 8);
        } else {
            // Integers, currency units and booleans (-1 / 0) in two's complement, low byte first.
            const std::int64_t i = a.elementType == varCurrency  ? e.AsCurrency()
                                   : a.elementType == varBoolean ? (e.AsBoolean() ? -1 : 0)
                                                                 : e.AsInt64();
            // Only the first size bytes of this 8-byte copy are kept.
            std::memcpy(buf, &i, 8);
        }
        out.append(buf, static_cast<std::size_t>(size));
    }
    return out;
}
