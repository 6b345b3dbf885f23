/*
 * Builds the descriptor block the client library receives for a statement's columns or parameters.
 * In that block each over-long CHAR or VARCHAR becomes a text blob, and each converting parameter
 * text points at its encoded bytes. Note and NoteCodedTexts record variable indices, and Copy
 * clones the area into block_, pointing each long variable at its slot in blobIds_. ForParams
 * writes the blobs before the statement runs, and ReadColumns reads them back after a fetch. The
 * copy's data pointers reach into blobIds_ and codedTexts_, so these must stay unchanged while the
 * client uses it.
 */
#include "firebird/long_text_wire.h"

#include <cstring>

#include "firebird/blob_stream.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/xsqlda.h"

namespace {

constexpr std::size_t kLongestDescribedText = 32767;
constexpr short kTextBlob = 1;

void Bind(TFIBBlobStream& blob, IFIBStatementContext& statement) {
    blob.SetLibrary(statement.Library());
    blob.SetDatabase(statement.DBHandle());
    blob.SetTransaction(statement.TRHandle());
}

bool IsNull(const XSQLVAR& var) {
    // The nullable flag is sqltype's low bit; only a nullable variable whose indicator exists and
    // holds -1 counts as NULL.
    return (var.sqltype & 1) && var.sqlind && *var.sqlind == -1;
}

bool IsText(const XSQLVAR& var) {
    // The nullable bit is masked off, so both the nullable and non-nullable forms of a type match.
    const int type = var.sqltype & ~1;
    return type == SQL_TEXT || type == SQL_VARYING;
}

std::string What(const TFIBXSQLVAR& var) {
    return "The value of " + var.VarName;
}

}  // namespace

bool TLongTextWire::IsLongText(const XSQLVAR& var) {
    const int type = var.sqltype & ~1;
    // A VARCHAR whose SqlLength is 40000 counts as long; one of 32767 does not.
    return (type == SQL_TEXT || type == SQL_VARYING) && SqlLength(var) > kLongestDescribedText;
}

void TLongTextWire::Note(TFIBXSQLDA& area) {
    // The list is rebuilt, so its indices refer only to the area last noted.
    longVars_.clear();
    for (int i = 0; i < area.Count(); ++i)
        if (IsLongText(*area[i].XSQLVar))
            longVars_.push_back(i);
}

XSQLDA* TLongTextWire::Copy(TFIBXSQLDA& area) {
    XSQLDA* own = area.GetXSQLDA();
    const std::size_t bytes = XSQLDA_LENGTH(area.Count());
    // A vector of max_align_t keeps the XSQLDA aligned; the byte count is rounded up to whole
    // elements (100 bytes with a 16-byte max_align_t take 7 elements).
    block_.resize((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* copy = reinterpret_cast<XSQLDA*>(block_.data());
    // The copy shares every other variable's sqldata and sqlind with the area; only long variables
    // are repointed below.
    std::memcpy(copy, own, bytes);
    blobIds_.assign(longVars_.size(), ISC_QUAD{});
    for (std::size_t k = 0; k < longVars_.size(); ++k) {
        XSQLVAR& var = copy->sqlvar[longVars_[k]];
        var.sqlscale = static_cast<short>(var.sqlsubtype & 0xFF);  // a text blob's character set
        var.sqltype = static_cast<short>(SQL_BLOB | (var.sqltype & 1));
        // Set only after the character set was taken from sqlsubtype on the line above, which
        // reverse order would lose.
        var.sqlsubtype = kTextBlob;
        var.sqllen = sizeof(ISC_QUAD);
        // The client then moves the blob id through blobIds_[k] instead of the variable's own
        // buffer.
        var.sqldata = reinterpret_cast<char*>(&blobIds_[k]);
    }
    return copy;
}

XSQLDA* TLongTextWire::ForColumns(TFIBXSQLDA& area) {
    return longVars_.empty() ? area.GetXSQLDA() : Copy(area);
}

void TLongTextWire::NoteCodedTexts(TFIBXSQLDA& area) {
    codedVars_.clear();
    for (int i = 0; i < area.Count(); ++i) {
        const TFIBXSQLVAR& var = area[i];
        // Long texts are left out here because ForParams encodes them into their blob instead.
        if (var.TextCoding().Converts() && IsText(*var.XSQLVar) && !IsNull(*var.XSQLVar) &&
            !IsLongText(*var.XSQLVar))
            codedVars_.push_back(i);
    }
}

void TLongTextWire::BindCodedTexts(TFIBXSQLDA& area, XSQLDA& copy) {
    codedTexts_.resize(codedVars_.size());
    for (std::size_t k = 0; k < codedVars_.size(); ++k) {
        TFIBXSQLVAR& var = area[codedVars_[k]];
        // The encoded bytes live in codedTexts_ so that sqldata stays valid while the copy is in
        // use.
        codedTexts_[k] = var.TextCoding().EncodeOrRaise(var.RawView(), What(var));
        XSQLVAR& sent = copy.sqlvar[codedVars_[k]];
        // Sent as fixed text of the encoded length, whatever type the area described; the nullable
        // bit is kept.
        sent.sqltype = static_cast<short>(SQL_TEXT | (sent.sqltype & 1));
        SetSqlLength(sent, codedTexts_[k].size());
        sent.sqldata = codedTexts_[k].data();
    }
}

XSQLDA* TLongTextWire::ForParams(TFIBXSQLDA& area, IFIBStatementContext& statement) {
    Note(area);
    NoteCodedTexts(area);
    if (longVars_.empty() && codedVars_.empty())
        return area.GetXSQLDA();
    XSQLDA* copy = Copy(area);
    // Needs codedVars_ from NoteCodedTexts and the copy from Copy, hence this order.
    BindCodedTexts(area, *copy);
    for (std::size_t k = 0; k < longVars_.size(); ++k) {
        TFIBXSQLVAR& var = area[longVars_[k]];
        // A NULL keeps its zeroed blob id; the shared indicator carries the NULL.
        if (IsNull(*var.XSQLVar))
            continue;
        // The transaction must exist before the blob binds to TRHandle.
        statement.StartTransactionOnDemand();
        TFIBBlobStream blob;
        Bind(blob, statement);
        blob.SetMode(bmWrite);
        const std::string text = var.TextCoding().EncodeOrRaise(var.RawView(), What(var));
        blob.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
        blob.WriteToServer(false, true);
        blobIds_[k] = blob.BlobID();
    }
    return copy;
}

void TLongTextWire::ReadColumns(TFIBXSQLDA& area, IFIBStatementContext& statement) {
    for (std::size_t k = 0; k < longVars_.size(); ++k) {
        TFIBXSQLVAR& var = area[longVars_[k]];
        if (IsNull(*var.XSQLVar))
            continue;
        TFIBBlobStream blob;
        Bind(blob, statement);
        blob.SetBlobID(blobIds_[k]);
        // The whole blob is read as one string into the variable's own buffer.
        var.FillFetchedText(blob.GetAsString());
    }
}
