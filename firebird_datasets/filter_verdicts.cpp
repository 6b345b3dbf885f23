/*
 * Keeps each record's filter answer in a vector indexed by physical number minus one. Under
 * forgets all answers when the parser, its text, or the filter or dataset options differ.
 */
#include "firebird_datasets/filter_verdicts.h"

#include "firebird_datasets/expression_parser.h"

// A null parser never matches, so it always forgets and returns true.
bool TFilterVerdicts::Under(const TExpressionParser* parser, TpFIBDsOptions options) {
    if (parser == parser_ && options == options_ && parser != nullptr && parser->Text() == text_ &&
        parser->FilterOptions() == filterOptions_)
        return false;
    // ForgetAll also turns Usable off, so the caller sets it again under the new terms.
    ForgetAll();
    parser_ = parser;
    options_ = options;
    if (parser != nullptr) {
        text_ = parser->Text();
        filterOptions_ = parser->FilterOptions();
    }
    return true;
}

void TFilterVerdicts::Keep(std::int32_t physical, bool shows) {
    if (physical <= 0)
        return;
    const auto slot = static_cast<std::size_t>(physical) - 1;
    // Keep(5) on an empty list makes five slots, the first four Unknown.
    if (slot >= verdicts_.size())
        verdicts_.resize(slot + 1, Unknown);
    verdicts_[slot] = shows ? Shows : Hides;
}

void TFilterVerdicts::Forget(std::int32_t physical) {
    const auto slot = static_cast<std::size_t>(physical) - 1;
    if (physical > 0 && slot < verdicts_.size())
        verdicts_[slot] = Unknown;
}

void TFilterVerdicts::ForgetAll() {
    verdicts_.clear();
    parser_ = nullptr;
    usable_ = false;
}
