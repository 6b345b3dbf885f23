// Copying values between variables and between areas.
#include "firebird/blob_stream.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/xsqlda.h"
#include "platform/rtl/string_stream.h"

namespace {

std::string ReadWholeBlob(TFIBXSQLVAR& source) {
    // The owner query is dereferenced without a check, so the source must belong to one.
    IFIBStatementContext* query = source.OwnerQuery;
    TFIBBlobStream stream;
    stream.SetLibrary(query->Library());
    stream.SetDatabase(query->DBHandle());
    stream.SetTransaction(query->TRHandle());
    stream.SetBlobFilters(query->BlobFilters());
    stream.SetBlobSubType(source.XSQLVar->sqlsubtype);
    // The source's filters, subtype and text coding apply, so the text is what the source's
    // readers would see, not the stored bytes.
    stream.SetTextCoding(source.TextCoding());
    stream.SetBlobID(source.ReadAsQuad());
    return stream.GetAsString();
}

// A parameter of the application's area whose server twin is a blob.
bool TakesBlob(TFIBXSQLVAR& target) {
    // A blob-typed variable takes a blob whatever area it belongs to; others only when they belong
    // to the query's application parameter area.
    if (target.ReadSQLType() == SQL_BLOB)
        return true;
    IFIBStatementContext* query = target.OwnerQuery;
    if (!query || query->AppParamArea() != target.OwnerArea)
        return false;
    // This may prepare the statement, so that the server's parameter area exists to look the twin
    // up in.
    query->PrepareIfNeeded();
    TFIBXSQLDA* server = query->ServerParamArea();
    TFIBXSQLVAR* twin = server ? server->FindByNameRaw(target.VarName) : nullptr;
    return twin && twin->DescribedType == SQL_BLOB;
}

}  // namespace

void TFIBXSQLVAR::Assign(TFIBXSQLVAR& source) {
    // A NULL source makes the target NULL whatever either type is.
    if (source.ReadIsNull()) {
        WriteIsNull(true);
        return;
    }
    // Arrays are not copied in either direction: the target keeps its value.
    if (IsArray() || source.IsArray())
        return;
    const bool sourceIsBlob = source.ReadSQLType() == SQL_BLOB;
    if (!sourceIsBlob && ReadSQLType() != SQL_BLOB && !TakesBlob(*this)) {
        // A fetched text is the program's as converted, not the engine's bytes.
        if (source.HoldsDecodedText())
            StoreValue(StoreKind::Value, {false, SQL_TEXT, source.RawView(), nullptr});
        else
            WriteXSQLVAR(*source.XSQLVar);
        return;
    }
    // A blob source gives its whole content as text; any other source gives its raw bytes, so a
    // number arrives as binary data.
    const std::string bytes = sourceIsBlob ? ReadWholeBlob(source) : source.RawBytes();
    if (!TakesBlob(*this)) {
        // A target that takes no blob stores the bytes as a CHAR.
        StoreValue(StoreKind::Value, {false, SQL_TEXT, bytes, nullptr});
        return;
    }
    // The bytes were read through the source's filter, so they go through the target's filter
    // again even for the same subtype: the stored form stays the filtered one.
    TStringStream stream(bytes);
    LoadFromStream(stream);
    // After loading, the NULL state is cleared, so the target is bound as a value.
    WriteIsNull(false);
}

void TFIBXSQLDA::AssignValues(TFIBXSQLDA& source) {
    for (int i = 0; i < source.Count(); ++i) {
        TFIBXSQLVAR& from = source.GetVar(i);
        // Variables are matched by name; names missing from this area are skipped, so the areas
        // may differ in size and order.
        TFIBXSQLVAR* to = FindByNameRaw(from.VarName);
        if (!to)
            continue;
        const short fromType = from.ReadSQLType();
        const short toType = to->ReadSQLType();
        if (from.ReadIsNull()) {
            to->WriteIsNull(true);
        } else if ((fromType == SQL_BLOB || fromType == SQL_ARRAY) &&
                   (toType == SQL_BLOB || toType == SQL_ARRAY)) {
            // Between blobs and arrays only the identifier is copied, not the content.
            to->WriteAsQuad(from.ReadAsQuad());
        } else if (fromType == SQL_INT64) {
            // A blob or array target is given an integer value first, before Assign checks the
            // target's type.
            if (to->IsBlobOrArray())
                to->WriteAsInt64(0);
            to->Assign(from);
        } else if (IsDateTimeSQLType(toType)) {
            // An empty text goes through the variant path; a CHAR source is parsed as text; other
            // sources are converted to the target's date, time or timestamp part.
            if (from.ReadAsString().empty())
                to->WriteAsVariant(from.ReadAsVariant());
            else if (fromType == SQL_TEXT)
                to->WriteAsString(from.ReadAsString());
            else if (toType == SQL_TYPE_TIME)
                to->WriteAsTime(from.ReadAsDateTime());
            else if (toType == SQL_TYPE_DATE)
                to->WriteAsDate(from.ReadAsDateTime());
            else
                to->WriteAsDateTime(from.ReadAsDateTime());
        } else {
            // Any other pair converts through the variant, whose type follows the source.
            to->WriteAsVariant(from.ReadAsVariant());
        }
    }
}
