/*
 * Keeps one client-library attachment to a database, together with the links and transactions that
 * use it. OpenConnection finds the library binding, rebuilds the DPB only after a parameter
 * change, attaches, then tells the links, the monitor and the listeners. CloseConnection runs
 * disconnect events, ends active transactions and notifies links before detaching. A call that
 * fails with a lost connection keeps the loss and drops the client's side, so the next close goes
 * on as forced and reports the loss instead of raising. ShutDown does its work once, whether
 * reached from BeforeDestruction or the destructor.
 */
#include "firebird/database.h"

#include <functional>

#include "firebird/component_path.h"
#include "firebird/db_param_lines.h"
#include "firebird/fib_base.h"
#include "firebird/fib_errors.h"
#include "firebird/fp_environment.h"
#include "firebird/library_texts.h"
#include "firebird/param_blocks.h"
#include "firebird/pooled_query.h"
#include "firebird/sql_monitor_module.h"
#include "firebird/status_vector.h"
#include "firebird/text_charsets.h"
#include "firebird/transaction.h"
#include "platform/rtl/format.h"
#include "platform/rtl/runtime.h"

TFIBDatabase::TFIBDatabase(TComponent* AOwner)
    : TComponent(AOwner),
      libraryName_(DefaultClientLibraryName),
      connectListeners_(MakeComponent<TNotifyEventList>()),
      beforeDisconnectListeners_(MakeComponent<TNotifyEventList>()),
      destroyListeners_(MakeComponent<TNotifyEventList>()) {
    // Parameters cannot change while attached. Any change that is allowed marks the cached DPB for
    // rebuilding at the next OpenConnection.
    dbParams_.OnChanging = [this] {
        if (Connected())
            RaiseClientError(fceDatabaseOpen);
    };
    dbParams_.OnChange = [this] { rebuildDPB_ = true; };
    internalWrite_ = MakeInternalTransaction("write");
    internalRead_ = MakeInternalTransaction("read");
    DatabaseList().Add(this);
}

TObjectPtr<TFIBTransaction> TFIBDatabase::MakeInternalTransaction(const char* accessLine) {
    auto transaction = MakeComponent<TFIBTransaction>(nullptr);
    // For "read" the text is read, nowait, rec_version and read_committed, one per line.
    transaction->TRParams().SetText(std::string(accessLine) +
                                    "\r\nnowait\r\nrec_version\r\nread_committed\r\n");
    transaction->SetDefaultDatabase(this);
    return transaction;
}

TFIBDatabase::~TFIBDatabase() {
    ShutDown();
}

void TFIBDatabase::BeforeDestruction() {
    // Running ShutDown here frees links and transactions before the component's own teardown. The
    // destructor's later call then returns at once.
    ShutDown();
    TComponent::BeforeDestruction();
}

// Nothing escapes: a failure on the way out goes to the program's exception report.
void TFIBDatabase::ShutDown() {
    // std::exchange gives the old flag, so only the first call goes past this line.
    if (std::exchange(shutDown_, true))
        return;
    DatabaseList().Remove(this);
    // The services' statements and transactions are links of this database: they go while it is whole.
    metadataRepository_.reset();
    queryPool_.reset();
    // Each active internal transaction is committed. A failed commit is reported rather than
    // thrown, and the transaction is freed either way.
    for (TObjectPtr<TFIBTransaction>* internal : {&internalWrite_, &internalRead_}) {
        try {
            if ((*internal)->Active())
                (*internal)->Commit();
        } catch (...) {
            platform::Runtime().Exceptions.HandleException(this);
        }
        internal->reset();
    }
    if (GlobalDefaultDatabase() == this)
        SetGlobalDefaultDatabase(nullptr);
    timer_.reset();
    try {
        // Forced, so failing disconnect steps do not stop the rest of the close.
        if (Connected())
            CloseConnection(true);
    } catch (...) {
        platform::Runtime().Exceptions.HandleException(this);
    }
    // A disconnect event that failed kept the attachment; it must not outlive the database.
    if (Connected() && library_)
        library_->isc_detach_database(StatusVector(), &handle_);
    handle_ = 0;
    destroyListeners_->CallAll(true, this);
    // Removing a link moves the last one into its slot. Walking backwards, that moved link has
    // already been visited. DoDatabaseFree may shrink the list, so an index past the current count
    // is skipped.
    for (int i = FIBBaseCount() - 1; i >= 0; --i) {
        if (i >= FIBBaseCount())
            continue;
        TFIBBase* link = links_[static_cast<std::size_t>(i)];
        link->DoDatabaseFree();
        if (link->Database() == this) {
            link->SetTransaction(nullptr);
            RemoveFIBBase(link->indexInDatabase_);
        }
    }
    while (!links_.empty()) RemoveFIBBase(FIBBaseCount() - 1);
    while (!transactions_.empty()) RemoveTransactionAt(TransactionCount() - 1);
    library_.reset();
}

void TFIBDatabase::SetConnected(bool value) {
    // While streaming, the wanted state is only stored. Loaded or CheckActive opens the connection
    // once all properties are read.
    if (ComponentState().Contains(csLoading)) {
        streamedConnected_ = value;
        return;
    }
    if (value == Connected())
        return;
    if (value)
        OpenConnection();
    else
        Close();
}

void TFIBDatabase::Close() {
    if (Connected())
        CloseConnection(false);
}

void TFIBDatabase::SetDBName(const std::string& name) {
    CheckInactive();
    dbName_ = name;
}

void TFIBDatabase::SetLibraryName(const std::string& name) {
    CheckInactive();
    if (name == libraryName_)
        return;
    libraryName_ = name;
    // Dropping the binding makes the next GetClientLibrary look up the new name in the cache, or
    // load it.
    library_.reset();
}

IIBClientLibrary& TFIBDatabase::GetClientLibrary() {
    if (!library_)
        library_ = ::GetClientLibrary(libraryName_);
    return *library_;
}

// Wraps each client call's status so that the floating-point environment is reset and the use is
// recorded, whatever the outcome.
ISC_STATUS TFIBDatabase::ResetFpuAndMarkUsed(ISC_STATUS status) {
    ResetFloatingPointEnvironment();
    MarkUsed();
    return status;
}

void TFIBDatabase::RaiseIfFailed(ISC_STATUS status) {
    // Only a positive status raises. Zero and negative values pass through.
    if (status > 0)
        RaiseCallError(this);
}

void TFIBDatabase::RaiseCallError(TObject* sender) {
    try {
        RaiseServerError(GetClientLibrary(), sender);
    } catch (const EFIBInterBaseError& e) {
        // Only the first loss on an open connection is kept. The error is rethrown in every case.
        if (IsConnectionLost(e) && Connected() && !connectionLoss_)
            KeepConnectionLoss(e);
        throw;
    }
}

// A server that shut an attachment may never read another request on it (once the database is
// online again): every later call would wait for ever. Dropped now, the connection fails each later
// call at once as lost, and its close releases it without the server.
void TFIBDatabase::KeepConnectionLoss(const EFIBInterBaseError& error) {
    EFIBInterBaseError kept = error;
    // The copy is raised later by CloseConnection, not by the statement that failed.
    kept.Sender = this;  // the failing statement may be gone by the time the loss is reported
    connectionLoss_ = std::make_exception_ptr(kept);
    AbandonConnection();
}

void TFIBDatabase::AbandonConnection() {
    if (handle_ == 0 || !library_)
        return;
    ISC_STATUS_ARRAY status = {};
    try {
        // The status is not checked. The binding raises when the client has no
        // fb_cancel_operation, and that is ignored here.
        library_->fb_cancel_operation(status, &handle_, fb_cancel_abort);
    } catch (const Exception&) {
        // A client before Firebird 2.5: its calls wait as long as the system's network does.
    }
}

void TFIBDatabase::CheckActive() {
    // A connection that streaming asked for but that is not open yet is opened on first use.
    if (streamedConnected_ && !Connected()) {
        streamedConnected_ = false;
        OpenConnection();
    }
    if (!Connected())
        RaiseClientError(fceDatabaseClosed, {ComponentPath(this)});
}

void TFIBDatabase::CheckInactive() {
    if (Connected())
        RaiseClientError(fceDatabaseOpen);
}

void TFIBDatabase::CheckDatabaseName() {
    if (dbName_.empty())
        RaiseClientError(fceDatabaseNameMissing);
}

void TFIBDatabase::FireLinks(void (TFIBBase::*fire)(), bool lastFirst) {
    // Handlers may add or remove links, so the walk runs over a copy.
    const std::vector<TFIBBase*> links = links_;
    if (lastFirst) {
        for (auto it = links.rbegin(); it != links.rend(); ++it) ((*it)->*fire)();
    } else {
        for (TFIBBase* link : links) (link->*fire)();
    }
}

void TFIBDatabase::OpenConnection() {
    CheckInactive();
    CheckDatabaseName();
    IIBClientLibrary& library = GetClientLibrary();
    FireLinks(&TFIBBase::DoBeforeConnect);
    if (UseLoginPrompt && !Login())
        RaiseClientError(fceOperationCancelled);
    textConverters_.SetConnectionCharSet(DBParamValue(dbParams_, isc_dpb_lc_ctype));
    // BuildDPB runs only after dbParams_ changed, since OnChange sets the flag. Otherwise the
    // previous block is reused.
    if (rebuildDPB_) {
        dpb_ = BuildDPB(dbParams_);
        rebuildDPB_ = false;
    }
    const ISC_STATUS status =
        library.isc_attach_database(StatusVector(), static_cast<short>(dbName_.size()), dbName_.c_str(),
                                    &handle_, static_cast<short>(dpb_.size()), dpb_.data());
    if (status > 0) {
        // The handle is cleared before raising, so a failed attach leaves the database closed.
        handle_ = 0;
        RaiseIfFailed(ResetFpuAndMarkUsed(status));
        return;
    }
    MarkUsed();
    // A loss kept from an earlier connection must not force this one's close.
    connectionLoss_ = nullptr;
    FireLinks(&TFIBBase::DoAfterConnect);
    if (TFIBSQLMonitorHook* hook = GetMonitorHook())
        hook->TraceConnect(*this);
    ReadServerState();
    if (OnConnect)
        OnConnect(this);
    connectListeners_->CallAll(false, this);
}

void TFIBDatabase::ReadServerState() {
    serverTimeOffset_ = 0;
    const int serverDialect = GetServerDialect();
    // The dialect is only ever lowered. For example, 3 against a server at 1 becomes 1, while 1
    // against a server at 3 stays 1.
    if (serverDialect < sqlDialect_)
        sqlDialect_ = serverDialect;
    if (SynchronizeTime)
        serverTimeOffset_ = Now() - GetServerTime();
}

// A disconnect event's failure, told with the database's path; while the database is being freed
// the likely cause is a handler that reaches components already gone.
void TFIBDatabase::FireDisconnectEvent(const TNotifyEvent& event, const char* normalText,
                                       const char* destroyedText) {
    if (!event)
        return;
    try {
        event(this);
    } catch (const Exception& e) {
        // Both texts take the component path and the handler's message. Which one is used depends
        // on whether ShutDown has started.
        throw Exception(Format(shutDown_ ? destroyedText : normalText, {ComponentPath(this), e.Message}));
    }
}

namespace {

// One step of a disconnect. With force its failure is ignored; without, it is raised, unless it
// shows the connection already lost: then the rest of the disconnect goes on as forced, and the
// loss is kept to be reported once the database is closed.
void RunDisconnectStep(bool& force, std::exception_ptr& lost, const std::function<void()>& step) {
    // For example, an unforced step that fails with a lost connection switches force on, so later
    // steps' failures are ignored, and the first such loss is kept in lost.
    try {
        step();
    } catch (const EFIBInterBaseError& e) {
        if (force)
            return;
        if (!IsConnectionLost(e))
            throw;
        force = true;
        lost = std::current_exception();
    } catch (...) {
        if (!force)
            throw;
    }
}

}  // namespace

void TFIBDatabase::FireLinksGuarded(void (TFIBBase::*fire)(), bool& force, std::exception_ptr& lost) {
    // Iterates over a copy, since a link's handler may detach it from this database.
    for (TFIBBase* link : std::vector<TFIBBase*>(links_))
        RunDisconnectStep(force, lost, [&] { (link->*fire)(); });
}

void TFIBDatabase::EndActiveTransactions(bool& force, std::exception_ptr& lost) {
    for (TFIBTransaction* transaction : std::vector<TFIBTransaction*>(transactions_)) {
        if (transaction != nullptr && transaction->Active())
            RunDisconnectStep(force, lost, [&] { transaction->EndByTimeoutAction(); });
    }
}

void TFIBDatabase::CloseConnection(bool Force) {
    // CheckActive raises on a closed database, and may first open one that streaming asked for.
    CheckActive();
    // A connection already lost is closed on the client's side alone.
    std::exception_ptr lost;
    if (connectionLoss_) {
        // A forced close drops the kept loss without reporting it. An unforced one reports it at
        // the end instead of raising.
        if (!Force)
            lost = connectionLoss_;
        Force = true;
    }
    FireDisconnectEvent(BeforeDisconnect, SBeforeDisconnectError, SBeforeDisconnectDestroyed);
    // Listeners run after the event, and outside the guarded steps, so their failures stop the
    // close even when it is forced.
    beforeDisconnectListeners_->CallAll(false, this);
    EndActiveTransactions(Force, lost);
    FireLinksGuarded(&TFIBBase::DoBeforeDisconnect, Force, lost);
    try {
        IIBClientLibrary& library = GetClientLibrary();
        // The detach's failure is swallowed, and the handle is cleared below regardless.
        RaiseIfFailed(ResetFpuAndMarkUsed(library.isc_detach_database(StatusVector(), &handle_)));
    } catch (...) {
        // The server may already be gone; the handle is of no further use either way.
    }
    handle_ = 0;
    connectionLoss_ = nullptr;
    if (TFIBSQLMonitorHook* hook = GetMonitorHook())
        hook->TraceDisconnect(*this);
    FireLinks(&TFIBBase::DoAfterDisconnect);
    FireDisconnectEvent(AfterDisconnect, SAfterDisconnectError, SAfterDisconnectDestroyed);
    // Closing over a lost connection succeeds: its caller could do nothing more about the loss,
    // which the program's exception report tells.
    if (lost)
        platform::Runtime().Exceptions.Report(this, lost);
}

void TFIBDatabase::SetSQLDialect(int dialect) {
    // The dialect must be at least 1. While connected, it may also not exceed the server's.
    if (dialect < 1 || (Connected() && dialect > GetServerDialect()))
        RaiseClientError(fceSQLDialectInvalid);
    sqlDialect_ = dialect;
}

void TFIBDatabase::SetTimeout(int ms) {
    if (ms < 0)
        RaiseClientError(fceTimeoutNegative);
    timeout_ = ms;
    // A timeout of zero frees the timer, which turns idle closing off.
    if (ms == 0) {
        timer_.reset();
        return;
    }
    if (!timer_) {
        timer_ = MakeComponent<TTimer>(nullptr);
        // The timer is built disabled, so it cannot fire before its interval is set below.
        timer_->SetEnabled(false);
        timer_->SetInterval(0);
        timer_->OnTimer = [this](TObject*) { TimeoutExpired(); };
    }
    timer_->SetInterval(static_cast<unsigned>(ms));
    timer_->SetEnabled(true);
}

void TFIBDatabase::TimeoutExpired() {
    if (!Connected())
        return;
    // A tick that finds idle_ clear only sets it. A later tick that still finds it set closes the
    // connection by force.
    if (!idle_) {
        idle_ = true;
        return;
    }
    CloseConnection(true);
    if (OnTimeout)
        OnTimeout(this);
}

void TFIBDatabase::SetDesignDBOptions(TDesignDBOptions options) {
    designDBOptions_ = options;
    // Only one database holds the default flag. Setting it here clears it on the previous default.
    if (options.Contains(ddoIsDefaultDatabase)) {
        TFIBDatabase* previous = GlobalDefaultDatabase();
        if (previous != nullptr && previous != this)
            previous->designDBOptions_.Exclude(ddoIsDefaultDatabase);
        SetGlobalDefaultDatabase(this);
    } else if (GlobalDefaultDatabase() == this) {
        SetGlobalDefaultDatabase(nullptr);
    }
}

void TFIBDatabase::Loaded() {
    TComponent::Loaded();
    if (designDBOptions_.Contains(ddoIsDefaultDatabase))
        SetGlobalDefaultDatabase(this);
    // Loaded consumes the streamed state, so CheckActive will not open the connection a second
    // time.
    if (!std::exchange(streamedConnected_, false))
        return;
    OpenConnection();
    // A default transaction that was streamed as active starts once the connection is open.
    if (defaultTransaction_ != nullptr && defaultTransaction_->streamedActive_ &&
        !defaultTransaction_->Active())
        defaultTransaction_->StartTransaction();
}

void TFIBDatabase::SetDefault(TFIBTransaction*& slot, TFIBTransaction* transaction) {
    if (slot == transaction)
        return;
    if (transaction != nullptr) {
        // A transaction that cannot take this database does not become its default.
        transaction->AddDatabase(this);
        AddTransaction(transaction);
    }
    slot = transaction;
    if (transaction == nullptr)
        return;
    // The transaction takes this database as its own default only when it has none.
    if (transaction->DefaultDatabase() == nullptr)
        transaction->defaultDatabase_ = this;
}

void TFIBDatabase::SetDefaultTransaction(TFIBTransaction* transaction) {
    SetDefault(defaultTransaction_, transaction);
}

void TFIBDatabase::SetDefaultUpdateTransaction(TFIBTransaction* transaction) {
    SetDefault(defaultUpdateTransaction_, transaction);
}

void TFIBDatabase::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Clears the default slots when their transaction is removed, so they never point at a freed
    // component.
    if (AComponent == defaultTransaction_)
        defaultTransaction_ = nullptr;
    if (AComponent == defaultUpdateTransaction_)
        defaultUpdateTransaction_ = nullptr;
}

int TFIBDatabase::AddFIBBase(TFIBBase* link) {
    links_.push_back(link);
    return FIBBaseCount() - 1;
}

void TFIBDatabase::RemoveFIBBase(int index) {
    if (index < 0 || index >= FIBBaseCount())
        return;
    const auto at = static_cast<std::size_t>(index);
    // The removed link's slot takes the last one, which does not keep the order. For example,
    // removing index 1 of a, b, c gives a, c, with c's index updated to 1.
    links_[at]->database_ = nullptr;
    links_[at] = links_.back();
    links_[at]->indexInDatabase_ = index;
    links_.pop_back();
}

TFIBBase* TFIBDatabase::GetFIBBase(int index) const {
    return index >= 0 && index < FIBBaseCount() ? links_[static_cast<std::size_t>(index)] : nullptr;
}

int TFIBDatabase::AddTransaction(TFIBTransaction* transaction) {
    // Adding a transaction twice returns its first index and adds nothing.
    const int found = FindTransaction(transaction);
    if (found >= 0)
        return found;
    transactions_.push_back(transaction);
    return TransactionCount() - 1;
}

void TFIBDatabase::RemoveTransactionAt(int index) {
    if (index < 0 || index >= TransactionCount())
        return;
    TFIBTransaction* transaction = transactions_[static_cast<std::size_t>(index)];
    // Erasing, rather than swapping, keeps the other transactions' order and indexes.
    transactions_.erase(transactions_.begin() + index);
    if (defaultTransaction_ == transaction)
        defaultTransaction_ = nullptr;
    if (defaultUpdateTransaction_ == transaction)
        defaultUpdateTransaction_ = nullptr;
    if (transaction->defaultDatabase_ == this)
        transaction->defaultDatabase_ = nullptr;
    // Removal is mutual: the transaction also forgets this database.
    transaction->RemoveDatabase(this);
}

void TFIBDatabase::RemoveTransaction(TFIBTransaction* transaction) {
    // An unknown transaction gives -1, which RemoveTransactionAt ignores.
    RemoveTransactionAt(FindTransaction(transaction));
}

int TFIBDatabase::FindTransaction(const TFIBTransaction* transaction) const {
    for (int i = 0; i < TransactionCount(); ++i)
        if (transactions_[static_cast<std::size_t>(i)] == transaction)
            return i;
    return -1;
}

TFIBTransaction* TFIBDatabase::GetTransaction(int index) const {
    return index >= 0 && index < TransactionCount() ? transactions_[static_cast<std::size_t>(index)]
                                                    : nullptr;
}

TFIBTransaction* TFIBDatabase::FirstActiveTransaction() const {
    // Returns the first active transaction in the order they were added, or null when none is
    // active.
    for (TFIBTransaction* transaction : transactions_)
        if (transaction->Active())
            return transaction;
    return nullptr;
}
