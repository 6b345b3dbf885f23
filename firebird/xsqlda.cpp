/*
 * Holds an XSQLDA block of slot descriptors, with one TFIBXSQLVAR for each slot, for either a
 * statement's parameters or its columns. SetCount grows the block, never shrinks it, and points
 * each wrapper at its slot. MakeUniqueNames then reads each described slot and gives it a type, a
 * text converter, a name and buffers. NameList maps names to slot numbers, parameters that share a
 * name are also kept in RepeatedNames, and lookups by name are cached in LookupCache until the
 * next SetCount.
 */
#include "firebird/xsqlda.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "firebird/fib_errors.h"
#include "firebird/ident_quoting.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/status_vector.h"
#include "platform/rtl/strings.h"

void TFIBXSQLDA::FreeBlock::operator()(char* p) const {
    std::free(p);
}

TFIBXSQLDA::TFIBXSQLDA(IFIBStatementContext* ownerQuery, bool isParamArea)
    : ownerQuery_(ownerQuery), isParamArea_(isParamArea) {}

// The variables free their buffers; the block goes last.
TFIBXSQLDA::~TFIBXSQLDA() {
    vars_.clear();
}

void TFIBXSQLDA::SetCount(int n) {
    // A negative count becomes 0. The name maps are cleared because slot numbers may now mean
    // other variables.
    n = std::max(n, 0);
    RepeatedNames.clear();
    LookupCache.clear();
    NameList.clear();
    if (n > capacity_) {
        const std::size_t oldSize = capacity_ > 0 ? XSQLDALength(capacity_) : 0;
        // The block is reallocated only to grow. Each wrapper's XSQLVar is aimed at its slot
        // again, because reallocation may move the block.
        block_.reset(static_cast<char*>(ReallocZeroed(block_.release(), oldSize, XSQLDALength(n))));
        GetXSQLDA()->version = SQLDA_VERSION1;
        while (static_cast<int>(vars_.size()) < n)
            vars_.push_back(std::make_unique<TFIBXSQLVAR>(this, ownerQuery_));
        for (int i = 0; i < n; ++i) {
            vars_[static_cast<std::size_t>(i)]->XSQLVar = &GetXSQLDA()->sqlvar[i];
            vars_[static_cast<std::size_t>(i)]->Position = i;
        }
        capacity_ = n;
    }
    // A smaller count keeps the larger block and its wrappers; only sqln and sqld shrink. Example:
    // with capacity 5, SetCount(3) sets both to 3, and wrappers 3 and 4 stay allocated.
    count_ = n;
    if (capacity_ > 0) {
        GetXSQLDA()->sqln = static_cast<ISC_SHORT>(n);
        GetXSQLDA()->sqld = static_cast<ISC_SHORT>(n);
    }
}

void TFIBXSQLDA::RaiseIndexOutOfRange() {
    RaiseClientError(fceXSQLDAIndexOutOfRange);
}

std::string TFIBXSQLDA::StoredName(std::string_view name) const {
    if (!ownerQuery_)
        return std::string(name);
    // In dialects below 3, names are stored upper-cased. In dialect 3 only a parameter name that
    // needs no quotes is upper-cased, and only when UpperOldNames is on.
    if (ownerQuery_->SQLDialect() < 3 ||
        (isParamArea_ && ownerQuery_->UpperOldNames() && !IdentNeedsQuotesIgnoreCase(name)))
        return AnsiUpperCase(name);
    return std::string(name);
}

void TFIBXSQLDA::AddName(std::string_view name, int i) {
    const std::string stored = StoredName(name);
    if (isParamArea_) {
        const auto first = NameList.find(stored);
        if (first != NameList.end()) {
            // The first holder of a name goes into RepeatedNames only when a second holder
            // appears, and not again at later ones.
            if (RepeatedNames.find(stored) == RepeatedNames.end())
                RepeatedNames.emplace(stored, first->second);
            RepeatedNames.emplace(stored, i);
        }
    }
    NameList.emplace(stored, i);
    TFIBXSQLVAR& var = *vars_[static_cast<std::size_t>(i)];
    var.VarName = stored;
    var.Position = i;
}

std::string TFIBXSQLDA::NormalizedName(std::string_view name) const {
    if (!ownerQuery_ || ownerQuery_->SQLDialect() < 3)
        return DialectIdentifier(1, name);
    if (!ownerQuery_->UpperOldNames() || IdentNeedsQuotesIgnoreCase(name))
        return std::string(name);
    return AnsiUpperCase(name);
}

TFIBXSQLVAR* TFIBXSQLDA::FindByNameRaw(std::string_view name) {
    const std::string asked(name);
    if (const auto cached = LookupCache.find(asked); cached != LookupCache.end())
        return cached->second;
    TFIBXSQLVAR* found = nullptr;
    const auto it = NameList.find(NormalizedName(name));
    if (it != NameList.end() && it->second < count_)
        found = vars_[static_cast<std::size_t>(it->second)].get();
    // A name not found in the program's own parameter area is looked up in the server's, after the
    // SQL text is rebuilt if its macros changed. Only hits are cached, so a miss is looked up
    // again every time.
    if (!found && isParamArea_ && ownerQuery_ && ownerQuery_->AppParamArea() == this) {
        ownerQuery_->RebuildSQLIfMacrosChanged();
        if (TFIBXSQLDA* server = ownerQuery_->ServerParamArea(); server && server != this)
            found = server->FindByNameRaw(name);
    }
    if (found)
        LookupCache.emplace(asked, found);
    return found;
}

TFIBXSQLVAR* TFIBXSQLDA::ByName(std::string_view name) {
    return FindByNameRaw(name);
}

std::string TFIBXSQLDA::UniqueAlias(XSQLVAR& var, int& unnamedCount) {
    const auto aliasLength =
        std::clamp<int>(var.aliasname_length, 0, static_cast<int>(sizeof(var.aliasname)));
    std::string base(var.aliasname, static_cast<std::size_t>(aliasLength));
    if (base.empty())
        return "F_" + std::to_string(++unnamedCount);
    if (NameList.find(StoredName(base)) == NameList.end())
        return base;
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        std::string candidate = base + number;
        if (candidate.size() > sizeof(var.aliasname))
            candidate = base.substr(0, sizeof(var.aliasname) - number.size()) + number;
        if (NameList.find(StoredName(candidate)) == NameList.end())
            return candidate;
    }
}

void TFIBXSQLDA::AllocVarBuffers(TFIBXSQLVAR& var) {
    XSQLVAR& x = *var.XSQLVar;
    // The low bit of sqltype marks a nullable slot. It is masked off for the type, and below it
    // decides whether an indicator is kept.
    const int type = x.sqltype & ~1;
    const std::size_t len = SqlLength(x);
    switch (type) {
        case SQL_VARYING:
            // A VARYING value carries its 2-byte length before the characters.
            var.AllocData(len + 2);
            break;
        case SQL_TEXT:
        case SQL_NULL:
            var.AllocData(std::max<std::size_t>(len, 1));
            break;
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_LONG:
        case SQL_SHORT:
        case SQL_TIMESTAMP:
        case SQL_BLOB:
        case SQL_D_FLOAT:
        case SQL_ARRAY:
        case SQL_QUAD:
        case SQL_TYPE_TIME:
        case SQL_TYPE_DATE:
        case SQL_INT64:
        case SQL_BOOLEAN:
        case SQL_BOOLEAN16:
            var.AllocData(std::max<std::size_t>(len, 1));
            break;
        case 0:
            // Type 0 is accepted only in the program's own parameter area, with a one-byte buffer.
            // Anywhere else it raises like any unknown type.
            if (isParamArea_ && ownerQuery_ && ownerQuery_->AppParamArea() == this) {
                var.AllocData(1);
                break;
            }
            [[fallthrough]];
        default:
            RaiseClientError(fceUnknownSQLDataType, {type});
    }
    if (x.sqltype & 1)
        var.AllocIndicator();
    else
        var.FreeIndicator();
}

const TTextConverter& TFIBXSQLDA::TextCodingOf(const XSQLVAR& x, int i) const {
    const int charSet = DescribedCharSet(x);
    if (!ownerQuery_)
        return charSet < 0 || charSet == csOctets ? TTextConverter::Bytes() : TTextConverter::Utf8();
    const auto length = static_cast<std::size_t>(std::clamp<int>(x.aliasname_length, 0, sizeof(x.aliasname)));
    // Example: an unnamed third column is called "Column number 3" in a conversion error.
    const std::string name = length ? std::string(x.aliasname, length) : "number " + std::to_string(i + 1);
    return ownerQuery_->TextConverter(charSet, (isParamArea_ ? "Parameter " : "Column ") + name);
}

void TFIBXSQLDA::MakeUniqueNames() {
    // Names are made only when NameList is empty, as SetCount leaves it.
    const bool nameThem = NameList.empty();
    int unnamedCount = 0;
    codedTexts_.clear();
    for (int i = 0; i < count_; ++i) {
        TFIBXSQLVAR& var = *vars_[static_cast<std::size_t>(i)];
        XSQLVAR& x = *var.XSQLVar;
        var.DescribedType = static_cast<short>(x.sqltype & ~1);
        var.ValueAssigned = true;
        var.SetTextCoding(TextCodingOf(x, i));
        // Only result columns that hold text and are not blobs are listed in codedTexts_, by slot
        // number.
        if (!isParamArea_ && var.TextCoding().IsText() && var.DescribedType != SQL_BLOB)
            codedTexts_.push_back(i);
        if (nameThem) {
            const std::string name = UniqueAlias(x, unnamedCount);
            // The made name is written back into the descriptor, cut to the size of the alias
            // field.
            x.aliasname_length = static_cast<ISC_SHORT>(std::min(name.size(), sizeof(x.aliasname)));
            std::memcpy(x.aliasname, name.data(), static_cast<std::size_t>(x.aliasname_length));
            AddName(name, i);
        }
        AllocVarBuffers(var);
    }
}

// A variable that was not nullable becomes so: NULL can't be sent otherwise.
void TFIBXSQLDA::ClearValues() {
    for (int i = 0; i < count_; ++i) vars_[static_cast<std::size_t>(i)]->WriteIsNull(true);
}

void TFIBXSQLDA::ResetModified() {
    for (int i = 0; i < count_; ++i) vars_[static_cast<std::size_t>(i)]->Changed = false;
}
