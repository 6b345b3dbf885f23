/*
 * Evaluates a parsed filter expression against the dataset's current record. The constructor
 * mirrors the parser's node tree in TCompiledNode objects, and EvaluateNode walks that tree
 * recursively, dispatching on each node's class. Field nodes find their field and constant nodes
 * convert their value on first use, then keep the result. ClearFieldCache empties the name cache
 * and every node's field pointer together, so fields are looked up again afterwards. A Null
 * operand turns comparisons, LIKE and list tests false instead of raising.
 */
#include "firebird_datasets/expression_parser.h"

#include "firebird_datasets/expression_constants.h"
#include "firebird_datasets/filter_variant_ops.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace {

// A list is a variant array of this many places at most (indexes 0 to 50).
constexpr int ListHighIndex = 50;

bool IsBlank(const Variant& v) {
    return v.IsNull() || v.IsEmpty();
}

// Visits a list's values up to its first empty one; true as soon as a visit answers true.
template <typename Visit>
bool AnyListValue(const Variant& list, Visit visit) {
    // Stops at the first empty element, which is how a list shorter than its array bounds ends.
    for (int i = list.LowBound(1); i <= list.HighBound(1) && !list[i].IsEmpty(); ++i)
        if (visit(list[i]))
            return true;
    return false;
}

// GETDATE answers differently from one moment to the next.
bool ReadsClock(const TExprNode& node) {
    // The name is matched case-insensitively, and every argument is searched recursively, so a
    // nested GETDATE counts too.
    if (node.NodeClass == nodeFUNC && AnsiUpperCase(node.FunctionName) == "GETDATE")
        return true;
    for (const auto& arg : node.Args)
        if (ReadsClock(*arg))
            return true;
    return false;
}

// substr clamps, so a length beyond the text keeps the whole text.
std::string CutText(const std::string& text, int length) {
    // The parser measures the partial length in bytes of the constant, so the cut is in bytes too.
    return text.substr(0, static_cast<std::size_t>(length));
}

}  // namespace

TExpressionParser::TExpressionParser(TDataSet& dataSet, TLikeMatcher likeMatcher,
                                     TDateConverter dateConverter, TFilterOptions options,
                                     TParserOptions parserOptions, const std::string& text) try
    : TExprParser(&dataSet, text, options, parserOptions),
      dataSet_(dataSet),
      likeMatcher_(std::move(likeMatcher)),
      dateConverter_(std::move(dateConverter)),
      fieldCache_(std::make_unique<TStringList>()),
      compiled_(std::make_unique<TCompiledNode>(Root())),
      readsClock_(ReadsClock(Root())) {
    // Sorting lets Find use a binary search; with dupIgnore, adding a name that is already present
    // adds nothing.
    fieldCache_->SetSorted(true);
    fieldCache_->SetDuplicates(TDuplicates::dupIgnore);
} catch (Exception& e) {
    e.Message = "Can't parse Filter for: \r\n" + e.Message;
}

TExpressionParser::~TExpressionParser() = default;

TExpressionParser::TCompiledNode::TCompiledNode(const TExprNode& source) : Source(source) {
    Args.reserve(source.Args.size());
    for (const auto& arg : source.Args) Args.emplace_back(*arg);
}

// Returns false when the clock is read, when any named field is missing, or when a field is not a
// data field, such as a calculated one.
bool TExpressionParser::ReadsStoredValuesOnly() const {
    if (readsClock_)
        return false;
    for (const std::string& name : FieldNames()) {
        const TField* field = dataSet_.FindField(name);
        if (field == nullptr || field->FieldKind != fkData)
            return false;
    }
    return true;
}

TField* TExpressionParser::GetField(const std::string& name) {
    int index = 0;
    if (fieldCache_->Find(name, index))
        return static_cast<TField*>(fieldCache_->GetObject(index));
    // FieldByName raises for an unknown name, so only fields that were found enter the cache.
    TField* field = dataSet_.FieldByName(name);
    fieldCache_->AddObject(name, field);
    return field;
}

// Walks the tree with an explicit stack and clears each node's field pointer; converted constants
// are kept.
void TExpressionParser::ClearFieldCache() {
    fieldCache_->Clear();
    std::vector<TCompiledNode*> pending{compiled_.get()};
    while (!pending.empty()) {
        TCompiledNode* node = pending.back();
        pending.pop_back();
        node->Field = nullptr;
        for (TCompiledNode& arg : node->Args) pending.push_back(&arg);
    }
}

bool TExpressionParser::Evaluate() {
    return filter_variants::Truth(EvaluateNode(*compiled_));
}

Variant TExpressionParser::FieldValue(TCompiledNode& node) {
    if (node.Field == nullptr)
        node.Field = GetField(node.Source.FieldName);
    return node.Field->Value();
}

const Variant& TExpressionParser::ConstantValue(TCompiledNode& node) {
    if (!node.Constant)
        node.Constant = FilterConstant(node.Source);
    return *node.Constant;
}

Variant TExpressionParser::EvaluateNode(TCompiledNode& node) {
    switch (node.Source.NodeClass) {
        case nodeUNARY:
            return EvaluateUnary(node);
        case nodeBINARY:
            return EvaluateBinary(node);
        case nodeCOMPARE:
            return EvaluateCompare(node);
        case nodeFIELD:
            return FieldValue(node);
        case nodeCONST:
            return ConstantValue(node);
        case nodeFUNC:
            // A function receives only its first argument, or an empty Variant when it has none.
            return CallFilterFunction(node.Source.FunctionName,
                                      node.Args.empty() ? Variant() : EvaluateNode(node.Args.front()),
                                      dateConverter_);
        case nodeLISTELEM:
            return EvaluateList(node);
        default:
            // An unknown node class yields an empty Variant, which Evaluate counts as not passing.
            return Variant();
    }
}

Variant TExpressionParser::EvaluateUnary(TCompiledNode& node) {
    const Variant operand = EvaluateNode(node.Args.at(0));
    switch (node.Source.Operator) {
        case coISBLANK:
            return Variant(IsBlank(operand));
        case coNOTBLANK:
            return Variant(!IsBlank(operand));
        case coNOT:
            return Variant(!filter_variants::Truth(operand));
        case coMINUS:
            return filter_variants::Negate(operand);
        case coUPPER:
            // UPPER and LOWER return Null or empty operands unchanged instead of converting them
            // to text.
            return IsBlank(operand) ? operand : Variant(AnsiUpperCase(operand.AsString()));
        case coLOWER:
            return IsBlank(operand) ? operand : Variant(AnsiLowerCase(operand.AsString()));
        default:
            return Variant();
    }
}

Variant TExpressionParser::EvaluateBinary(TCompiledNode& node) {
    using namespace filter_variants;
    const TCANOperator op = node.Source.Operator;
    Variant left = EvaluateNode(node.Args.at(0));
    // AND and OR leave the right side alone once the left decides.
    if (op == coAND)
        return Variant(Truth(left) && Truth(EvaluateNode(node.Args.at(1))));
    if (op == coOR)
        return Variant(Truth(left) || Truth(EvaluateNode(node.Args.at(1))));
    // ASSIGN evaluates only the left side and returns it.
    if (op == coASSIGN)
        return left;
    Variant right = EvaluateNode(node.Args.at(1));
    switch (op) {
        case coEQ:
            return Variant(Compare(left, right) == 0);
        case coNE:
            return Variant(Compare(left, right) != 0);
        case coGT:
            return Variant(Compare(left, right) > 0);
        case coLT:
            return Variant(Compare(left, right) < 0);
        case coGE:
            return Variant(Compare(left, right) >= 0);
        case coLE:
            return Variant(Compare(left, right) <= 0);
        case coADD:
        case coSUB:
        case coMUL:
        case coDIV:
        case coMOD:
        case coREM:
            return Arithmetic(op, left, right);
        case coIN:
            return Variant(In(left, right));
        case coLIKE:
            return Variant(Like(std::move(left), std::move(right)));
        default:
            IncorrectFilterExpression();
    }
}

Variant TExpressionParser::EvaluateCompare(TCompiledNode& node) {
    const TCANOperator op = node.Source.Operator;
    Variant left = EvaluateNode(node.Args.at(0));
    Variant right = EvaluateNode(node.Args.at(1));
    // A Null decides without comparing: both sides Null counts as equal, so EQ and LIKE give true
    // and NE gives false; only one Null gives the reverse.
    if (left.IsNull() || right.IsNull()) {
        const bool equal = left.IsNull() && right.IsNull();
        return Variant(op == coNE ? !equal : equal);
    }
    std::string leftText = std::move(left).AsString(), rightText = std::move(right).AsString();
    if (node.Source.CaseInsensitive) {
        leftText = AnsiUpperCase(leftText);
        rightText = AnsiUpperCase(rightText);
    }
    // The partial length cuts both sides before equality, so with 3, "ABCD" equals "ABCX". LIKE
    // always sees the whole texts.
    if (const int length = node.Source.PartialLength; length > 0 && op != coLIKE) {
        leftText = CutText(leftText, length);
        rightText = CutText(rightText, length);
    }
    switch (op) {
        case coEQ:
            return Variant(leftText == rightText);
        case coNE:
            return Variant(leftText != rightText);
        case coLIKE:
            return Variant(Like(Variant(std::move(leftText)), Variant(std::move(rightText))));
        default:
            IncorrectFilterExpression();
    }
}

Variant TExpressionParser::EvaluateList(TCompiledNode& node) {
    // The values are collected into slots 0 to ListHighIndex, and nested arrays are flattened up
    // to their first empty element.
    Variant list = VarArrayCreate({0, ListHighIndex}, varVariant);
    int count = 0;
    const auto append = [&](const Variant& value) {
        list.PutElement({count++}, value);
        return false;
    };
    for (TCompiledNode& element : node.Args) {
        const Variant value = EvaluateNode(element);
        if (value.IsArray())
            AnyListValue(value, append);
        else
            append(value);
    }
    // A single value is returned alone, as text unless it is blank. With no elements, slot 0 stays
    // empty and that empty value is returned.
    if (count >= 2)
        return list;
    const Variant& first = list[0];
    return IsBlank(first) ? first : Variant(first.AsString());
}

bool TExpressionParser::In(const Variant& value, const Variant& list) const {
    // A non-array list is compared with the value directly; an array is true when any element
    // before the first empty one is equal to the value.
    if (!list.IsArray())
        return filter_variants::Equal(value, list);
    return AnyListValue(list, [&](const Variant& element) { return filter_variants::Equal(value, element); });
}

bool TExpressionParser::Like(Variant value, Variant pattern) const {
    if (!likeMatcher_)
        IncorrectFilterExpression();
    // An unknown value matches no pattern, as in the compare nodes.
    if (value.IsNull() || pattern.IsNull())
        return false;
    return likeMatcher_(std::move(value).AsString(), std::move(pattern).AsString());
}
