// TFIBQuery: construction, links, preparing, executing, fetching, closing and freeing.
#include "firebird/fib_query.h"

#include <random>

#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/fib_array.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query_trace.h"
#include "firebird/fp_environment.h"
#include "firebird/sql_types.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"
#include "platform/os/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"

namespace {

// The status isc_dsql_fetch answers after the last row.
constexpr ISC_STATUS kNoMoreRows = 100;

// Only these kinds hold a server cursor, so only they need a cursor close.
bool IsCursorKind(TFIBSQLTypes type) {
    return type == SQLSelect || type == SQLSelectForUpdate;
}

}  // namespace

// The SQL hooks, the sorted list of extra server parameter names and the link callbacks are all
// set before the owner is looked at, so a query made by a database or transaction is linked to it
// at once.
TFIBQuery::TFIBQuery(TComponent* AOwner)
    : TComponent(AOwner),
      params_(std::make_unique<TFIBXSQLDA>(this, true)),
      serverParams_(std::make_unique<TFIBXSQLDA>(this, true)) {
    sql_.OnChanging = [this] { SQLChanging(); };
    sql_.OnChange = [this] { SQLChanged(); };
    extraServerParams_.SetSorted(true);
    extraServerParams_.SetDuplicates(TDuplicates::dupIgnore);
    // A statement handle cannot outlive its attachment, so it is closed and freed before the
    // database disconnects.
    link_.OnBeforeDisconnect = [this](TFIBBase*) { CloseAndFree(); };
    link_.OnTransactionEnding = [this](TFIBBase*) { OnTransactionEnding(); };
    if (auto* database = dynamic_cast<TFIBDatabase*>(AOwner))
        link_.SetDatabase(database);
    else if (auto* transaction = dynamic_cast<TFIBTransaction*>(AOwner))
        link_.SetTransaction(transaction);
}

// Failures while freeing are swallowed, as a destructor must not throw; the SQL hooks are cleared
// afterwards so changes during sql_'s own destruction do not call back into this query.
TFIBQuery::~TFIBQuery() {
    try {
        CloseAndFree();
    } catch (...) {
        // The server statement goes with the connection anyway.
    }
    sql_.OnChanging = nullptr;
    sql_.OnChange = nullptr;
}

// A cursor is closed only when CloseOnTransactionEnd is set, a transaction is linked, the query is
// open and the transaction is committing or rolling back.
void TFIBQuery::OnTransactionEnding() {
    TFIBTransaction* transaction = Transaction();
    if (!CloseOnTransactionEnd || !transaction || !open_)
        return;
    if (transaction->State() == tsDoRollback || transaction->State() == tsDoCommit)
        Close();
}

void TFIBQuery::SetDatabase(TFIBDatabase* database) {
    // Relinking to the same database keeps the prepared statement; a different one frees it first,
    // since the handle belongs to the old attachment.
    if (database == Database())
        return;
    if (prepared_)
        CloseAndFree();
    link_.SetDatabase(database);
}

IIBClientLibrary* TFIBQuery::Library() {
    return Database() ? &Database()->GetClientLibrary() : nullptr;
}

int TFIBQuery::SQLDialect() const {
    // Without a database, dialect 3 is assumed.
    return Database() ? Database()->SQLDialect() : 3;
}

const TTextConverter& TFIBQuery::TextConverter(int charSet, std::string_view what) {
    return Database() ? Database()->TextConverter(charSet, what)
                      : IFIBStatementContext::TextConverter(charSet, what);
}

isc_db_handle* TFIBQuery::DBHandle() {
    return Database() ? Database()->HandleAddress() : nullptr;
}

isc_tr_handle* TFIBQuery::TRHandle() {
    return Transaction() ? Transaction()->HandleAddress() : nullptr;
}

bool TFIBQuery::UpperOldNames() const {
    return Database() && Database()->UpperOldNames;
}

void TFIBQuery::StartTransactionOnDemand() {
    if (Options.Contains(qoStartTransaction) && Transaction() && !Transaction()->Active())
        Transaction()->StartTransaction();
}

void TFIBQuery::PrepareIfNeeded() {
    if (!prepared_)
        Prepare();
}

void TFIBQuery::CheckClosed(const char* operation) {
    if (open_)
        RaiseClientError(fceDatasetOpen, {operation, ComponentPath(this)});
}

void TFIBQuery::CheckOpen(const char* operation) {
    if (!open_)
        RaiseClientError(fceDatasetClosed, {operation, ComponentPath(this)});
}

// The status passes through unchanged, so a call can be wrapped and still tested for failure.
ISC_STATUS TFIBQuery::ResetFpuAndMarkUsed(ISC_STATUS status) {
    if (TFIBTransaction* transaction = Transaction())
        return transaction->ResetFpuAndMarkUsed(status);
    ResetFloatingPointEnvironment();
    return status;
}

bool TFIBQuery::FailedInTransaction(ISC_STATUS status) const {
    // Without a transaction a failure is never raised here; callers that must see it test the
    // status themselves.
    return status > 0 && Transaction() != nullptr;
}

void TFIBQuery::RaiseIfFailedInTransaction(ISC_STATUS status) {
    if (FailedInTransaction(status))
        RaiseError();
}

void TFIBQuery::RaiseError() {
    if (TFIBDatabase* database = Database())
        database->RaiseCallError(this);
    else
        RaiseServerError(*Library(), this);
}

void TFIBQuery::Prepare() {
    // Any open cursor is closed first, and the transaction may be started before it is checked, so
    // qoStartTransaction lets a query prepare without an active transaction.
    Close();
    link_.CheckDatabase();
    StartTransactionOnDemand();
    link_.CheckTransaction();
    if (ParamsScannedAndPresent()) {
        if (!parsed_)
            ParseSQL();
        if (NeedsRebuild())
            RebuildServerText();
    }
    // A query that is still prepared once the text is current is not sent to the server again.
    if (prepared_)
        return;
    // Runs only when an exception leaves the scope, so a failed prepare leaves no half-prepared
    // handle behind.
    const TScopeFail freeHandle([this] { FreeHandle(); });
    try {
        AllocateAndPrepare();
    } catch (const std::exception& e) {
        TraceQueryFailure(*this, "Prepare", e.what());
        throw;
    }
    TraceQuery(*this, TQueryTraceStep::Prepare);
}

void TFIBQuery::AllocateAndPrepare() {
    // A text of only blanks and line breaks is refused before any server call, with client error
    // 37.
    if (serverText_.find_first_not_of(" \t\r\n") == std::string::npos)
        RaiseClientError(fceEmptyQuery, {"Prepare"});
    IIBClientLibrary& lib = *Library();
    RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(handle_.Allocate(lib, link_.GetDBHandle())));
    // One slot is enough for the prepare call; DescribeColumns grows it to the real column count
    // afterwards.
    fields_.SetCount(1);
    // The engine reads the statement, its literals too, in the connection's character set.
    const std::string text =
        TextConverter(csNone, "The statement").EncodeOrRaise(serverText_, "The text of the statement") +
        "\r\n";
    RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(
        lib.isc_dsql_prepare(StatusVector(), link_.GetTRHandle(), handle_.Address(), 0, text.c_str(),
                             static_cast<unsigned short>(SQLDialect()), fields_.GetXSQLDA())));
    ReadStatementType();
    switch (sqlType_) {
        case SQLSelectForUpdate:
            RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(
                lib.isc_dsql_set_cursor_name(StatusVector(), handle_.Address(), CursorName().c_str(), 0)));
            break;
        case SQLGetSegment:
        case SQLPutSegment:
        case SQLStartTransaction:
            RaiseClientError(fceNotPermitted);  // Prepare frees the handle
        default:
            break;
    }
    switch (sqlType_) {
        case SQLSelect:
        case SQLInsert:
        case SQLUpdate:
        case SQLDelete:
        case SQLExecProcedure:
        case SQLSelectForUpdate:
            DescribeParams();
            break;
        default:
            break;
    }
    if (sqlType_ == SQLSelect || sqlType_ == SQLExecProcedure || sqlType_ == SQLSelectForUpdate)
        DescribeColumns();
    else
        DropColumns();
    AfterPrepareFixups();
    AttachArrays();
    // Set only when every step succeeded; a throw before this leaves prepared_ false and the
    // handle freed.
    prepared_ = true;
}

std::string TFIBQuery::SqlInfo(char item, std::size_t size) {
    std::string buffer(size, '\0');
    RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(Library()->isc_dsql_sql_info(
        StatusVector(), handle_.Address(), 1, &item, static_cast<short>(size), buffer.data())));
    return buffer;
}

void TFIBQuery::ReadStatementType() {
    // The answer is the item byte, a 2-byte length and the value, both read with isc_vax_integer:
    // bytes item, 4, 0, 1, 0, 0, 0 give length 4 and value 1. Any other first byte fails with
    // client error 0.
    const std::string info = SqlInfo(isc_info_sql_stmt_type, 8);
    if (info[0] != isc_info_sql_stmt_type)
        RaiseClientError(fceUnknownError);
    IIBClientLibrary& lib = *Library();
    const auto length = static_cast<short>(lib.isc_vax_integer(info.data() + 1, 2));
    sqlType_ = static_cast<TFIBSQLTypes>(lib.isc_vax_integer(info.data() + 3, length));
}

TFIBXSQLDA* TFIBQuery::AreaToSend() {
    // The rewritten text is bound through the server-side area only when parameters were scanned;
    // otherwise the program's own area is sent.
    if (textRewritten_ && ParamsScannedAndPresent())
        return serverParams_.get();
    return params_.get();
}

void TFIBQuery::DescribeParams() {
    TFIBXSQLDA* sent = AreaToSend();
    // A statement without parameters has nothing to describe, and the server-side area is left as
    // it is.
    if (sent->Count() == 0)
        return;
    TFIBXSQLDA& server = *serverParams_;
    SaveParamValues(server, true);
    if (Library()->isc_dsql_describe_bind(StatusVector(), handle_.Address(),
                                          static_cast<unsigned short>(SQLDialect()), server.GetXSQLDA()) != 0)
        RaiseError();
    if (sent == params_.get()) {
        // Pairs are matched by position, up to the shorter of the two areas.
        for (int i = 0; i < params_->Count() && i < server.Count(); ++i) {
            TFIBXSQLVAR& app = params_->GetVar(i);
            TFIBXSQLVAR& described = server.GetVar(i);
            const short serverType = static_cast<short>(described.XSQLVar->sqltype & ~1);
            // The parameter keeps the program's text; it is bound (a blob written) in the character
            // set the server describes.
            const TTextConverter& coding =
                TextConverter(DescribedCharSet(*described.XSQLVar), "Parameter " + app.VarName);
            app.SetTextCoding(coding);
            described.SetTextCoding(coding);
            // A NULL parameter takes the server's type with the null flag set, its length, scale
            // and subtype, and 2 more data bytes for a VARCHAR, so it binds as the column expects.
            if (app.ReadIsNull()) {
                app.XSQLVar->sqltype = static_cast<short>(serverType | 1);
                const std::size_t length = SqlLength(*described.XSQLVar);
                SetSqlLength(*app.XSQLVar, length);
                app.XSQLVar->sqlscale = described.XSQLVar->sqlscale;
                app.XSQLVar->sqlsubtype = described.XSQLVar->sqlsubtype;
                app.AllocData(length + (serverType == SQL_VARYING ? 2 : 0));
                app.WriteIsNull(true);
            } else if ((serverType == SQL_BLOB || serverType == SQL_ARRAY) && !app.IsBlobOrArray()) {
                const std::string text = app.ReadAsString();
                app.DescribedType = serverType;
                described.DescribedType = serverType;
                app.WriteAsString(text);
            }
        }
    }
    server.MakeUniqueNames();
    SaveParamValues(server, false);
}

void TFIBQuery::DescribeColumns() {
    XSQLDA* area = fields_.GetXSQLDA();
    // When prepare found more columns than slots, for example sqld 5 against sqln 1, the area
    // grows to 5 and is described again; a single column is already described by the prepare
    // itself.
    if (area->sqld > area->sqln) {
        fields_.SetCount(area->sqld);
        RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(
            Library()->isc_dsql_describe(StatusVector(), handle_.Address(),
                                         static_cast<unsigned short>(SQLDialect()), fields_.GetXSQLDA())));
    } else if (area->sqld == 0) {
        fields_.SetCount(0);
    }
    fields_.MakeUniqueNames();
    columnWire_.Note(fields_);
}

void TFIBQuery::AfterPrepareFixups() {
    // Always cleared, so names from an earlier rewritten text do not remain after a prepare of
    // plain text.
    extraServerParams_.Clear();
    if (!textRewritten_)
        return;
    TFIBXSQLDA& server = *serverParams_;
    for (int i = 0; i < params_->Count(); ++i) {
        TFIBXSQLVAR& app = params_->GetVar(i);
        const auto found = server.NameList.find(app.VarName);
        // Parameters with no counterpart in the server area, or whose index is past its end, are
        // left as they are.
        if (found == server.NameList.end() || found->second >= server.Count())
            continue;
        TFIBXSQLVAR& described = server.GetVar(found->second);
        const short serverType = described.DescribedType;
        const short appType = app.ReadSQLType();
        if ((serverType == SQL_TIMESTAMP || serverType == SQL_TYPE_DATE) &&
            (appType == SQL_DOUBLE || appType == SQL_FLOAT) && !app.ReadIsNull()) {
            // A floating value bound to a TIMESTAMP or DATE is rewritten as a date-time from the
            // same number.
            app.WriteAsDateTime(app.ReadAsDouble());
        } else if ((serverType == SQL_BLOB || serverType == SQL_ARRAY) && appType != serverType) {
            const bool wasNull = app.ReadIsNull();
            const std::string text = wasNull ? std::string() : app.ReadAsString();
            app.WriteIsNullable(false);
            if (wasNull) {
                // A NULL blob or array parameter takes the server's whole descriptor, then is
                // flagged NULL again.
                app.WriteXSQLVAR(*described.XSQLVar);
                app.WriteIsNull(true);
            } else if (serverType != SQL_ARRAY) {
                app.DescribedType = serverType;
                app.WriteAsString(text);
            }
        }
    }
    // Names the server area has but the program's parameters do not are collected in the sorted,
    // duplicate-free list.
    for (int i = 0; i < server.Count(); ++i) {
        const std::string& name = server.GetVar(i).VarName;
        if (params_->NameList.find(name) == params_->NameList.end())
            extraServerParams_.Add(name);
    }
}

void TFIBQuery::AttachArrays() {
    IIBClientLibrary& lib = *Library();
    for (int i = 0; i < fields_.Count(); ++i) {
        TFIBXSQLVAR& var = fields_.GetVar(i);
        if (!var.IsArray())
            continue;
        const XSQLVAR& x = *var.XSQLVar;
        const std::string relation(x.relname, static_cast<std::size_t>(x.relname_length));
        const std::string field(x.sqlname, static_cast<std::size_t>(x.sqlname_length));
        ISC_ARRAY_DESC desc{};
        // Each array column's bounds are looked up by relation and column name on every prepare.
        RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(
            lib.isc_array_lookup_bounds(StatusVector(), link_.GetDBHandle(), link_.GetTRHandle(),
                                        relation.c_str(), field.c_str(), &desc)));
        // The first descriptor built for a column is kept; a later lookup does not replace it.
        if (!var.ArrayInfo)
            var.ArrayInfo = std::make_unique<TpFIBArray>(&lib, desc, relation, field,
                                                         ArrayElementKindOf(desc.array_desc_dtype));
    }
}

const std::string& TFIBQuery::CursorName() {
    // Ten random digits, made once and kept for the query's life, so each reopen uses the same
    // cursor name.
    if (cursorName_.empty()) {
        std::random_device device;
        std::uniform_int_distribution<int> digit(0, 9);
        for (int i = 0; i < 10; ++i) cursorName_ += static_cast<char>('0' + digit(device));
    }
    return cursorName_;
}

void TFIBQuery::Execute() {
    fields_.ClearValues();
    StartTransactionOnDemand();
    // With scanned parameters the query is prepared on every execution, since the server text may
    // depend on their values.
    if (ParamsScannedAndPresent() || !prepared_)
        Prepare();
    const std::uint64_t start = GetTickCount64();
    TFIBTransaction* transaction = Transaction();
    try {
        // The transaction is told before (0) and after (1) the execution; the second call is made
        // only when execution succeeded.
        transaction->SQLExecuted(this, 0);
        ExecuteByKind();
        executionTime_ = GetTickCount64() - start;
        TraceQuery(*this, TQueryTraceStep::Execute);
        if (ParamsScannedAndPresent())
            SaveParamValues(*params_, true);
        transaction->SQLExecuted(this, 1);
        if (Options.Contains(qoAutoCommit)) {
            // With qoAutoCommit, CommitRetaining is used when the transaction's TimeoutAction is
            // TACommitRetaining, Commit otherwise.
            if (transaction->TimeoutAction == TACommitRetaining)
                transaction->CommitRetaining();
            else
                transaction->Commit();
        }
    } catch (const Exception& e) {
        executionTime_ = GetTickCount64() - start;
        TraceQuery(*this, TQueryTraceStep::Execute);
        TraceQueryFailure(*this, "Execute", e.what());
        throw;
    }
    params_->ResetModified();
    macrosChanged_ = false;
}

XSQLDA* TFIBQuery::BoundArea() {
    TFIBXSQLDA* area = params_.get();
    if (textRewritten_ && ParamsScannedAndPresent()) {
        // The program's values are copied into the server-side area on each execution, as that is
        // the one sent.
        serverParams_->AssignValues(*params_);
        area = serverParams_.get();
    }
    // No parameters sends a null XSQLDA rather than an empty area.
    return area->Count() > 0 ? paramWire_.ForParams(*area, *this) : nullptr;
}

void TFIBQuery::ExecuteByKind() {
    IIBClientLibrary& lib = *Library();
    XSQLDA* sent = BoundArea();
    const auto dialect = static_cast<unsigned short>(SQLDialect());
    switch (sqlType_) {
        case SQLSelect:
        case SQLSelectForUpdate:
            // A previous cursor is closed and the reopen allowance is reset, so each execution may
            // reopen once.
            Close();
            cursorReopened_ = false;
            OpenCursor(sent);
            if (GoToFirstRecordOnExecute)
                Next();
            break;
        case SQLExecProcedure: {
            RecordStatistics(true);
            // The row a procedure returns comes with the execution, so the handle starts afresh.
            FreeHandle();
            Prepare();
            sent = BoundArea();
            const ISC_STATUS status =
                lib.isc_dsql_execute2(StatusVector(), link_.GetTRHandle(), handle_.Address(), dialect, sent,
                                      fields_.Count() > 0 ? columnWire_.ForColumns(fields_) : nullptr);
            RecordStatistics(false);
            if (status != 0)
                RaiseError();
            // The returned row is read at once; no fetch follows for a procedure.
            columnWire_.ReadColumns(fields_, *this);
            fields_.DecodeFetchedTexts();
            procExecuted_ = true;
            break;
        }
        default:
            RecordStatistics(true);
            RaiseIfFailedInTransaction(ResetFpuAndMarkUsed(
                lib.isc_dsql_execute(StatusVector(), link_.GetTRHandle(), handle_.Address(), dialect, sent)));
            RecordStatistics(false);
            break;
    }
}

void TFIBQuery::OpenCursor(XSQLDA* sent) {
    RecordStatistics(true);
    const ISC_STATUS status = ResetFpuAndMarkUsed(
        Library()->isc_dsql_execute(StatusVector(), link_.GetTRHandle(), handle_.Address(),
                                    static_cast<unsigned short>(SQLDialect()), sent));
    // The only failure tried a second time is a cursor the server still holds open; on that path
    // the nested OpenCursor has already set the state below, so this call returns without touching
    // it.
    if (FailedInTransaction(status) && ReopenIfServerKeptCursor())
        return;
    RaiseIfFailedInTransaction(status);
    RecordStatistics(false);
    open_ = true;
    bof_ = true;
    eof_ = false;
    fetched_ = 0;
    fields_.ClearValues();
}

// The client sends a cursor's close with the statement's next request; when the server could not
// close it (the connection being shut, say), that close's error is dropped and the next open is
// refused as "Attempt to reopen an open cursor". Prepared afresh, once, the statement meets the
// server as it is now, and the server's answer to that is the real one.
bool TFIBQuery::ReopenIfServerKeptCursor() {
    // Only once per execution: cursorReopened_ stops a second reopen, and so any endless retry.
    if (cursorReopened_ || !StatusHasCode({isc_dsql_cursor_open_err}))
        return false;
    cursorReopened_ = true;
    // Cleared first so the Close inside Prepare does not try to close the cursor the server
    // reported.
    open_ = false;
    try {
        FreeHandle();
    } catch (const Exception&) {
        // The handle is gone on this side whatever the server answers.
    }
    Prepare();
    OpenCursor(BoundArea());
    return true;
}

TFIBXSQLDA* TFIBQuery::Next() {
    // After the end no server call is made; each further call returns nullptr.
    if (eof_)
        return nullptr;
    CheckOpen("fetch next record");
    if (FetchNotify) {
        bool stop = false;
        FetchNotify(fetched_, stop);
        // A stop request aborts the fetch, except while the component is being loaded.
        if (stop && !ComponentState().Contains(csLoading))
            Abort();
    }
    // The fetch's own status decides, also for a statement without a transaction. An open cursor
    // has its database: asked once, not through the statement's virtual accessors.
    TFIBDatabase& database = *Database();
    const ISC_STATUS status = ResetFpuAndMarkUsed(database.GetClientLibrary().isc_dsql_fetch(
        StatusVector(), handle_.Address(), static_cast<unsigned short>(database.SQLDialect()),
        columnWire_.ForColumns(fields_)));
    // Zero and negative statuses both deliver a row.
    if (status <= 0) {
        if (!columnWire_.Empty())
            columnWire_.ReadColumns(fields_, *this);
        fields_.DecodeFetchedTexts();
        ++fetched_;
        bof_ = false;
        TraceQuery(*this, TQueryTraceStep::Fetch);
        return &fields_;
    }
    // Any positive status ends the fetching, failed or not.
    eof_ = true;
    // The end of the rows, or a cursor the server reports as not open, is reported as end of data,
    // not raised.
    if (status == kNoMoreRows || StatusHasCode({isc_dsql_cursor_err})) {
        TraceQuery(*this, TQueryTraceStep::Fetch);
        return nullptr;
    }
    // The open is sent with the first fetch: so is its refusal.
    if (fetched_ == 0 && ReopenIfServerKeptCursor())
        return Next();
    // Close may overwrite the status vector, so the fetch's status is saved and restored before it
    // is raised.
    const TStatusSnapshot fetchFailure = TStatusSnapshot::Take();
    try {
        Close();
    } catch (const Exception&) {
        // The fetch's failure is the one to report.
    }
    fetchFailure.Restore();
    RaiseError();
    // Reached only when RaiseError returns without throwing; the caller then sees end of data.
    return nullptr;
}

void TFIBQuery::Close() {
    // Decided before the flags are cleared, since they are what it is decided from.
    const bool closeCursor = handle_.Held() && open_ && IsCursorKind(sqlType_);
    // The flags are cleared before the server call, so even a failed close leaves the query closed
    // on this side.
    open_ = bof_ = eof_ = procExecuted_ = false;
    if (!closeCursor)
        return;
    const ISC_STATUS status = ResetFpuAndMarkUsed(handle_.CloseCursor());
    // A handle the server no longer knows or a cursor it cannot close is ignored; other failures
    // are raised only when a transaction is linked.
    if (FailedInTransaction(status) && StatusVector()[0] == isc_arg_gds &&
        !StatusHasCode({isc_bad_stmt_handle, isc_dsql_cursor_close_err}))
        RaiseError();
}

void TFIBQuery::DropColumns() {
    // No columns, and the column buffers follow that empty area.
    fields_.SetCount(0);
    columnWire_.Note(fields_);
}

void TFIBQuery::FreeHandle() {
    // The columns and prepared_ go first, so the query counts as unprepared even if the drop
    // fails.
    DropColumns();
    prepared_ = false;
    if (!handle_.Held())
        return;
    // Without a client library no call can be made; the handle is only forgotten on this side.
    if (Library() == nullptr) {
        handle_.Forget();
        return;
    }
    const ISC_STATUS status = ResetFpuAndMarkUsed(handle_.Drop());
    // A handle the server already dropped (isc_bad_stmt_handle) is not an error.
    if (FailedInTransaction(status) && StatusVector()[0] == isc_arg_gds &&
        StatusVector()[1] != isc_bad_stmt_handle)
        RaiseError();
}

void TFIBQuery::CloseAndFree() {
    // Nothing is held, so there is nothing to close or free.
    if (!handle_.Held())
        return;
    // Set before Close so the handle is freed even when Close throws.
    TScopeExit freeHandle([this] { FreeHandle(); });
    Close();
    freeHandle.UndoNow();
}
