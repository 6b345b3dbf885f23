#pragma once
// TExpressionParser: a dataset's filter text, parsed once and then evaluated against the current
// record for every record the dataset fetches or moves to. Each field node keeps the field it reads
// and each constant its converted value once worked out, so a record costs only its own values.
// Fields are found by name once (a sorted cache by name backs GetField); LIKE goes through the
// routine it is given and DATE(format, text) through the given date converter.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firebird_datasets/expression_functions.h"
#include "platform/db/expr_parser.h"
#include "platform/rtl/variant.h"

class TDataSet;
class TField;
class TStringList;

using TLikeMatcher = std::function<bool(std::string_view value, std::string_view pattern)>;

class TExpressionParser : public TExprParser {
  public:
    // A parse failure raises again with "Can't parse Filter for: \r\n" before its message.
    // Without a matcher LIKE raises; without a converter DATE with two arguments raises.
    TExpressionParser(TDataSet& dataSet, TLikeMatcher likeMatcher, TDateConverter dateConverter,
                      TFilterOptions options, TParserOptions parserOptions, const std::string& text);
    ~TExpressionParser() override;

    // The cached field of that name, else the dataset's FieldByName (raising for a missing name).
    TField* GetField(const std::string& name);
    // The dataset calls this when its fields change.
    void ClearFieldCache();
    // Whether the current record passes. A Null or unassigned result does not.
    bool Evaluate();
    bool IsTrue() { return Evaluate(); }
    // Whether the answer for a record depends on its stored values alone: every field read is a
    // data field and no function reads the clock. Only then may a dataset keep the answer.
    bool ReadsStoredValuesOnly() const;

  private:
    // A node of the tree as evaluated: the field it reads and its constant's value, each worked
    // out on first use. A constant that fails to convert raises again on every evaluation.
    struct TCompiledNode {
        explicit TCompiledNode(const TExprNode& source);
        const TExprNode& Source;
        TField* Field = nullptr;
        std::optional<Variant> Constant;
        std::vector<TCompiledNode> Args;
    };

    Variant EvaluateNode(TCompiledNode& node);
    Variant EvaluateUnary(TCompiledNode& node);
    Variant EvaluateBinary(TCompiledNode& node);
    Variant EvaluateCompare(TCompiledNode& node);
    Variant EvaluateList(TCompiledNode& node);
    Variant FieldValue(TCompiledNode& node);
    const Variant& ConstantValue(TCompiledNode& node);
    bool In(const Variant& value, const Variant& list) const;
    bool Like(Variant value, Variant pattern) const;

    TDataSet& dataSet_;
    TLikeMatcher likeMatcher_;
    TDateConverter dateConverter_;
    std::unique_ptr<TStringList> fieldCache_;
    std::unique_ptr<TCompiledNode> compiled_;
    bool readsClock_ = false;
};
