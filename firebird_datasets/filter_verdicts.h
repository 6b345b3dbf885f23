#pragma once
// What a filter text answered for each cached record, kept by the record's physical number (which
// a sort or a move of the record leaves alone), so that a filtered dataset asks the text once per
// record and moves past the records it hides without reading them again. The answers hold under
// the terms they were given in: one parser of one text, and the dataset options that shape the
// values it reads.
// A record whose image is written again loses its answer.
#include <cstdint>
#include <string>
#include <vector>

#include "firebird_datasets/dataset_option_sets.h"
#include "platform/db/dataset_types.h"

class TExpressionParser;

class TFilterVerdicts {
  public:
    enum TVerdict : std::uint8_t { Unknown, Shows, Hides };

    // Forgets every answer when the terms differ from those of the answers kept; true then.
    bool Under(const TExpressionParser* parser, TpFIBDsOptions options);
    // Whether answers may be kept at all under the current terms: the text reads stored values only.
    bool Usable() const { return usable_; }
    void SetUsable(bool value) { usable_ = value; }

    TVerdict Of(std::int32_t physical) const {
        const auto slot = static_cast<std::size_t>(physical) - 1;
        return physical > 0 && slot < verdicts_.size() ? verdicts_[slot] : Unknown;
    }
    void Keep(std::int32_t physical, bool shows);
    void Forget(std::int32_t physical);
    void ForgetAll();

  private:
    std::vector<TVerdict> verdicts_;  // by physical record number - 1
    const TExpressionParser* parser_ = nullptr;
    std::string text_;  // a parser made later at the same address has another text, or the same answers
    TFilterOptions filterOptions_;
    TpFIBDsOptions options_;
    bool usable_ = false;
};
