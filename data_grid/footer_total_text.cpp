#include "data_grid/footer_total_text.h"

#include "data_grid/column_footer.h"
#include "data_grid/group_operation.h"
#include "platform/db/bcd_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/float_format.h"

namespace {

// Money: thousands grouped and the currency's two decimals.
constexpr const char* MoneyFormat = "#,##0.00";

// Totals are exact to four places; formats are applied to that exact value, not to a double,
// so that a large integer keeps every digit and halves round the same way everywhere.
std::string Formatted(const std::string& Format, std::int64_t Value) {
    return FormatScaled(Format, Value, 4, NumberFormat());
}

std::string FieldDisplayFormat(const TField& Field) {
    const auto* numeric = dynamic_cast<const TNumericField*>(&Field);
    return numeric != nullptr ? numeric->DisplayFormat : std::string();
}

bool ShownAsMoney(const TField& Field) {
    if (const auto* number = dynamic_cast<const TFloatField*>(&Field))
        return number->Currency;
    if (const auto* bcd = dynamic_cast<const TBCDField*>(&Field))
        return bcd->Currency;
    const auto* fmtBcd = dynamic_cast<const TFMTBCDField*>(&Field);
    return fmtBcd != nullptr && fmtBcd->Currency;
}

enum class SumKind { None, Whole, Float, Decimal };

SumKind KindOf(TFieldType Type) {
    switch (Type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            return SumKind::Whole;
        case ftFloat:
        case ftCurrency:
            return SumKind::Float;
        case ftBCD:
        case ftFMTBcd:
            return SumKind::Decimal;
        default:
            return SumKind::None;
    }
}

std::string SumText(const TColumnFooterEh& Footer, const TField* Field, std::int64_t Value) {
    const SumKind kind = Field != nullptr ? KindOf(Field->DataType()) : SumKind::None;
    // A field that is not a number, or none at all, shows no total of its own.
    if (kind == SumKind::None)
        return "0";
    const std::string format =
        Footer.DisplayFormat().empty() ? FieldDisplayFormat(*Field) : Footer.DisplayFormat();
    if (!format.empty())
        return Formatted(format, Value);
    if (kind == SumKind::Whole)  // an average of whole numbers shows as a whole number
        return std::to_string(fixed_point::WholeUnits(Value));
    if (ShownAsMoney(*Field))
        return Formatted(MoneyFormat, Value);
    if (kind == SumKind::Decimal)
        return CurrToStr(Value);
    const auto* number = dynamic_cast<const TFloatField*>(Field);
    return PlainFloatText(static_cast<double>(Value) / fixed_point::Scale,
                          number != nullptr ? number->Precision : 15);
}

}  // namespace

std::string FooterTotalText(const TColumnFooterEh& Footer, const TField* Field, std::int64_t Value) {
    switch (Footer.ValueType()) {
        case fvtSum:
        case fvtAvg:
            return SumText(Footer, Field, Value);
        case fvtCount:
            return Footer.DisplayFormat().empty() ? std::to_string(fixed_point::WholeUnits(Value))
                                                  : Formatted(Footer.DisplayFormat(), Value);
        default:
            return {};
    }
}
