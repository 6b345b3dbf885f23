/*
 * Runs one server transaction that spans the databases in databases_, and keeps two-way links with
 * those databases and with the TFIBBase objects in links_. StartTransaction rebuilds the TPB from
 * trParams_ when it has changed, starts a single transaction across all the databases with
 * isc_start_multiple, and then tells links and listeners. EndTransaction sends full ends to
 * EndFully and retaining ends to EndRetaining; each of them notifies the links last-first before
 * and after the client call. state_ tracks an end in progress, and EndTransaction settles it back
 * to active or inactive, on failure too. A timer ends an idle transaction, and ShutDown, which
 * runs once, ends the transaction and unlinks everything.
 */
#include "firebird/transaction.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "firebird/bounded_call.h"
#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/fib_base.h"
#include "firebird/fib_errors.h"
#include "firebird/fp_environment.h"
#include "firebird/library_texts.h"
#include "firebird/param_blocks.h"
#include "firebird/sql_monitor_module.h"
#include "firebird/status_vector.h"
#include "platform/rtl/format.h"
#include "platform/rtl/runtime.h"
#include "platform/rtl/scope_exit.h"

namespace {

// One database of isc_start_multiple's list.
struct TransactionExistenceBlock {
    // These fields follow the layout isc_start_multiple reads from its array of blocks, so their
    // order and types must stay as they are.
    isc_db_handle* Database;
    int TPBLength;
    const char* TPB;
};

}  // namespace

TFIBTransaction::TFIBTransaction(TComponent* AOwner)
    : TComponent(AOwner),
      beforeStartListeners_(MakeComponent<TNotifyEventList>()),
      afterStartListeners_(MakeComponent<TNotifyEventList>()),
      endingListeners_(MakeComponent<TEndTrListeners>()),
      endedListeners_(MakeComponent<TEndTrListeners>()),
      destroyListeners_(MakeComponent<TNotifyEventList>()) {
    // Changing the parameters of a running transaction raises. A change only marks the TPB for
    // rebuilding at the next start, so it is not rebuilt on every edit.
    trParams_.OnChanging = [this] { CheckInactive(); };
    trParams_.OnChange = [this] { rebuildTPB_ = true; };
}

TFIBTransaction::~TFIBTransaction() {
    // ShutDown runs at most once, so this does nothing when BeforeDestruction has already run it.
    ShutDown();
}

void TFIBTransaction::BeforeDestruction() {
    ShutDown();
    TComponent::BeforeDestruction();
}

void TFIBTransaction::ShutDown() {
    // The flag is set before anything else, so a second call, from the destructor after
    // BeforeDestruction or from a listener, returns at once.
    if (std::exchange(shutDown_, true))
        return;
    try {
        // Ends an active transaction with a forced end. An exception goes to the runtime's
        // handler, so the unlinking below still runs.
        EndByTimeoutAction();
    } catch (...) {
        platform::Runtime().Exceptions.HandleException(this);
    }
    // An end notification that failed kept the server transaction; it must not outlive this one.
    if (Active())
        Library().isc_rollback_transaction(StatusVector(), &handle_);
    // The handle is zeroed whatever the rollback returned.
    handle_ = 0;
    destroyListeners_->CallAll(true, this);
    // Walks from the end, because RemoveFIBBaseAt moves the last link into the freed slot; going
    // backwards, any moved link has already been visited.
    for (int i = FIBBaseCount() - 1; i >= 0; --i) {
        TFIBBase* link = GetFIBBase(i);
        if (link == nullptr)
            continue;
        link->DoTransactionFree();
        // A link whose transaction changed during DoTransactionFree stays in the list; the next
        // loop drops every link that remains.
        if (link->Transaction() == this)
            RemoveFIBBaseAt(link->indexInTransaction_);
    }
    for (int i = FIBBaseCount() - 1; i >= 0; --i) RemoveFIBBaseAt(i);
    RemoveDatabases();
    timer_.reset();
}

void TFIBTransaction::SetActive(bool value) {
    // While the component is loading from a stream, the value is only remembered, and Loaded
    // starts the transaction once every property is read. Setting false on an active transaction
    // rolls it back and never commits.
    if (ComponentState().Contains(csLoading)) {
        streamedActive_ = value;
        return;
    }
    if (value && !Active())
        StartTransaction();
    else if (!value && Active())
        Rollback();
}

void TFIBTransaction::SQLExecuted(TObject* /*Query*/, int /*Kind*/) {}

IIBClientLibrary& TFIBTransaction::Library() {
    // Uses the first database's client library, or else the main database's, or else the default
    // library. AddDatabase keeps every listed database on one library, so the first one speaks for
    // all of them.
    TFIBDatabase* database = DatabaseCount() > 0 ? databases_.front() : MainDatabase();
    if (database == nullptr)
        return *::GetClientLibrary(DefaultClientLibraryName);
    return database->GetClientLibrary();
}

// Each client call's status passes through here. It restores the floating-point environment and
// marks every database and this transaction as used, also on failure, and returns the status
// unchanged.
ISC_STATUS TFIBTransaction::ResetFpuAndMarkUsed(ISC_STATUS status) {
    ResetFloatingPointEnvironment();
    for (TFIBDatabase* database : databases_) database->MarkUsed();
    MarkUsed();
    return status;
}

void TFIBTransaction::RaiseIfFailed(ISC_STATUS status) {
    if (status > 0)
        RaiseError();
}

void TFIBTransaction::RaiseError() {
    // Over one connection a loss is that connection's; over several it can't be told whose.
    if (DatabaseCount() == 1)
        databases_.front()->RaiseCallError(this);
    else
        RaiseServerError(Library(), this);
}

void TFIBTransaction::CheckActive() {
    // A transaction that was set active during loading but not yet started is started on its first
    // use.
    if (streamedActive_ && !Active())
        StartTransaction();
    if (!Active())
        RaiseClientError(fceNotInTransaction, {ComponentPath(this)});
}

void TFIBTransaction::CheckInactive() {
    if (Active())
        RaiseClientError(fceInTransaction, {ComponentPath(this)});
}

void TFIBTransaction::CheckDatabasesInList() {
    if (databases_.empty())
        RaiseClientError(fceNoDatabasesInTransaction, {ComponentPath(this)});
}

void TFIBTransaction::RebuildTPBIfNeeded() {
    if (!rebuildTPB_)
        return;
    tpb_ = BuildTPB(trParams_);
    rebuildTPB_ = false;
}

void TFIBTransaction::FireLinks(void (TFIBBase::*fire)(), bool lastFirst) {
    // Iterates over a copy, so a handler that adds or removes links doesn't disturb the walk. Null
    // entries are skipped.
    const std::vector<TFIBBase*> links = links_;
    if (lastFirst) {
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            if (*it != nullptr)
                ((*it)->*fire)();
    } else {
        for (TFIBBase* link : links)
            if (link != nullptr)
                (link->*fire)();
    }
}

void TFIBTransaction::StartTransaction() {
    CheckInactive();
    CheckDatabasesInList();
    RebuildTPBIfNeeded();
    std::vector<TransactionExistenceBlock> blocks;
    // Iterated over a copy of the list. Every database must be connected before anything is sent,
    // and each block points at the same TPB, which stays alive in tpb_ through the call.
    for (TFIBDatabase* database : std::vector<TFIBDatabase*>(databases_)) {
        database->CheckActive();
        blocks.push_back({database->HandleAddress(), static_cast<int>(tpb_.size()), tpb_.data()});
    }
    FireLinks(&TFIBBase::DoBeforeTransactionStart, false);
    // A DoBeforeTransactionStart handler may already have started the transaction. In that case
    // the server call and the start listeners are skipped, but the links still hear of the start.
    if (!Active()) {
        beforeStartListeners_->CallAll(true, this);
        const ISC_STATUS status = Library().isc_start_multiple(
            StatusVector(), &handle_, static_cast<short>(blocks.size()), blocks.data());
        if (status > 0) {
            // On failure the handle is cleared and the status is raised, so state_ stays as it was
            // and no link hears of a start.
            handle_ = 0;
            RaiseIfFailed(ResetFpuAndMarkUsed(status));
            return;
        }
        MarkUsed();
        afterStartListeners_->CallAll(true, this);
    }
    FireLinks(&TFIBBase::DoAfterTransactionStart, false);
    if (TFIBSQLMonitorHook* hook = GetMonitorHook())
        hook->TraceStartTransaction(*this);
    // state_ becomes active only after the links, the listeners and the monitor have all heard of
    // the start.
    state_ = tsActive;
}

TTransactionAction TFIBTransaction::FullAction(TTransactionAction action) {
    // Example: TACommitRetaining gives TACommit and TARollbackRetaining gives TARollback;
    // TARollback and TACommit come back unchanged.
    switch (action) {
        case TARollbackRetaining:
            return TARollback;
        case TACommitRetaining:
            return TACommit;
        default:
            return action;
    }
}

void TFIBTransaction::NotifyEnding(TTransactionAction action, bool force) {
    FireLinks(&TFIBBase::DoTransactionEnding, true);
    endingListeners_->CallAll(false, this, action, force);
}

void TFIBTransaction::NotifyEnded(TTransactionAction action, bool force) {
    FireLinks(&TFIBBase::DoTransactionEnded, true);
    endedListeners_->CallAll(false, this, action, force);
}

void TFIBTransaction::EndFully(TTransactionAction action, bool force) {
    IIBClientLibrary& library = Library();
    // Any action other than TARollback is treated as a commit here. EndTransaction puts state_
    // back afterwards.
    state_ = action == TARollback ? tsDoRollback : tsDoCommit;
    // A forced end ends the transaction even when a link fails to hear of it (over a lost
    // connection, say); that failure is raised once the transaction is ended.
    std::exception_ptr linkFailure;
    try {
        NotifyEnding(action, force);
    } catch (...) {
        if (!force)
            throw;
        linkFailure = std::current_exception();
    }
    const auto end = [&library, this](TTransactionAction how) {
        return how == TARollback ? library.isc_rollback_transaction(StatusVector(), &handle_)
                                 : library.isc_commit_transaction(StatusVector(), &handle_);
    };
    // A forced end is a connection closing (or the transaction timing out, or going away): it ends
    // whatever the server does.
    const auto endNow = [&](TTransactionAction how) {
        return force ? CallWithinBound(databases_, [&] { return end(how); }) : end(how);
    };
    // Example: a forced commit that fails (status > 0) is tried again as a rollback. If that fails
    // too, the handle is still zeroed and neither failure is raised.
    ISC_STATUS status = ResetFpuAndMarkUsed(endNow(action));
    if (force && status > 0)
        status = ResetFpuAndMarkUsed(endNow(TARollback));
    if (force)
        handle_ = 0;
    else if (status > 0)
        RaiseError();
    NotifyEnded(action, force);
    // A link failure saved during a forced end is rethrown only after the ended notifications,
    // once the transaction is fully ended.
    if (linkFailure)
        std::rethrow_exception(linkFailure);
}

void TFIBTransaction::EndRetaining(TTransactionAction action) {
    IIBClientLibrary& library = Library();
    const bool commit = action == TACommitRetaining;
    state_ = commit ? tsDoCommitRetaining : tsDoRollbackRetaining;
    // Retaining ends are never forced, so a link that fails to hear of the end stops it before the
    // server call.
    NotifyEnding(action, false);
    RaiseIfFailed(ResetFpuAndMarkUsed(commit ? library.isc_commit_retaining(StatusVector(), &handle_)
                                             : library.isc_rollback_retaining(StatusVector(), &handle_)));
    NotifyEnded(action, false);
}

void TFIBTransaction::EndTransaction(TTransactionAction Action, bool Force) {
    // A transaction that was set active during loading is started here before it is ended.
    CheckActive();
    // A monitor tool's text names the ending transaction by its id, which is gone after the end.
    if (TFIBSQLMonitorHook* hook = GetMonitorHook(); hook != nullptr && hook->MonitorCount() > 0) {
        try {
            // Fetching the id now caches it in transactionId_, where TraceEnd can still read it
            // after the end.
            TransactionID();
        } catch (const EFIBError&) {
            // The text goes without the id; the end itself decides what fails.
        }
    }
    {
        // A failed end leaves the transaction active as it found it, not ending; or ended, when a
        // forced end went through though a link failed.
        const TScopeFail settle([this] {
            state_ = Active() ? tsActive : tsInactive;
            if (!Active())
                transactionId_ = 0;
        });
        if (Action == TARollback || Action == TACommit)
            EndFully(Action, Force);
        else
            EndRetaining(Action);
    }
    // Tracing comes only after the end succeeded, so a failed end leaves no trace entry. The id is
    // cleared only after TraceEnd has read it.
    TraceEnd(Action);
    state_ = Active() ? tsActive : tsInactive;
    transactionId_ = 0;
}

void TFIBTransaction::TraceEnd(TTransactionAction action) {
    TFIBSQLMonitorHook* hook = GetMonitorHook();
    if (hook == nullptr)
        return;
    switch (action) {
        case TARollback:
            hook->TraceRollback(*this);
            break;
        case TARollbackRetaining:
            hook->TraceRollbackRetaining(*this);
            break;
        case TACommit:
            hook->TraceCommit(*this);
            break;
        case TACommitRetaining:
            hook->TraceCommitRetaining(*this);
            break;
    }
}

std::int64_t TFIBTransaction::TransactionID() const {
    // Returns the cached id, or 0 when the transaction is inactive. Otherwise it defers to the
    // non-const overload, which asks the server and caches the answer.
    if (transactionId_ != 0 || !Active())
        return transactionId_;
    return const_cast<TFIBTransaction*>(this)->TransactionID();
}

void TFIBTransaction::EndByTimeoutAction() {
    // A forced end here always ends fully, because FullAction turns a retaining TimeoutAction into
    // its full counterpart.
    if (Active())
        EndTransaction(FullAction(TimeoutAction), true);
}

std::int64_t TFIBTransaction::TransactionID() {
    if (!Active())
        return 0;
    if (transactionId_ != 0)
        return transactionId_;
    // The info reply holds the item code, then a two-byte length, then the value. Example: the
    // 4-byte id is read from bytes 3 to 6 of the reply.
    const char items[] = {isc_info_tra_id};
    char reply[32] = {};
    RaiseIfFailed(ResetFpuAndMarkUsed(
        Library().isc_transaction_info(StatusVector(), &handle_, 1, items, sizeof reply, reply)));
    std::int32_t id = 0;
    std::memcpy(&id, reply + 3, sizeof id);
    transactionId_ = id;
    return transactionId_;
}

void TFIBTransaction::SetTimeout(int ms) {
    // A negative value raises before anything changes. Zero switches the timeout off and frees the
    // timer.
    if (ms < 0)
        RaiseClientError(fceTimeoutNegative);
    timeout_ = ms;
    if (ms == 0) {
        timer_.reset();
        return;
    }
    if (!timer_) {
        // The timer is made once and kept disabled while it is set up. It calls TimeoutExpired at
        // each interval.
        timer_ = MakeComponent<TTimer>(nullptr);
        timer_->SetEnabled(false);
        timer_->OnTimer = [this](TObject*) { TimeoutExpired(); };
    }
    timer_->SetInterval(static_cast<unsigned>(ms));
    timer_->SetEnabled(true);
}

void TFIBTransaction::TimeoutExpired() {
    if (!Active())
        return;
    // A tick that finds idle_ clear only sets it; a tick that finds idle_ already set ends the
    // transaction. So the transaction gets at least one full interval before it ends.
    if (!idle_) {
        idle_ = true;
        return;
    }
    // TimeoutAction is passed as it is, so a retaining action keeps the server transaction running
    // after the end.
    EndTransaction(TimeoutAction, true);
    if (OnTimeout)
        OnTimeout(this);
}

void TFIBTransaction::Loaded() {
    TComponent::Loaded();
    if (streamedActive_ && !Active())
        StartTransaction();
}

void TFIBTransaction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only the default pointer is cleared here; databases_ is left as it is.
    if (Operation == opRemove && AComponent == defaultDatabase_)
        defaultDatabase_ = nullptr;
}

void TFIBTransaction::SetDefaultDatabase(TFIBDatabase* database) {
    // Allowed only while the transaction is inactive. The old default leaves the list and the new
    // one joins it.
    CheckInactive();
    if (database == defaultDatabase_)
        return;
    if (defaultDatabase_ != nullptr)
        RemoveDatabase(defaultDatabase_);
    if (database != nullptr)
        AddDatabase(database);
    defaultDatabase_ = database;
}

int TFIBTransaction::AddDatabase(TFIBDatabase* database) {
    if (database == nullptr)
        return -1;
    const int found = FindDatabase(database);
    if (found >= 0)
        return found;
    // All databases of one transaction must use the same client library, because one
    // isc_start_multiple call spans them.
    if (!databases_.empty() && database->LibraryName() != databases_.front()->LibraryName())
        throw Exception(Format(SDifferentClientLibrary, {ComponentPath(this)}));
    databases_.push_back(database);
    // The link is two-way: the database records this transaction too.
    database->AddTransaction(this);
    return DatabaseCount() - 1;
}

void TFIBTransaction::RemoveDatabaseAt(int index) {
    if (index < 0 || index >= DatabaseCount())
        return;
    TFIBDatabase* database = databases_[static_cast<std::size_t>(index)];
    databases_.erase(databases_.begin() + index);
    // Clears any default pointer either side holds to the other, then removes the link on the
    // database's side.
    if (defaultDatabase_ == database)
        defaultDatabase_ = nullptr;
    if (database->defaultTransaction_ == this)
        database->defaultTransaction_ = nullptr;
    if (database->defaultUpdateTransaction_ == this)
        database->defaultUpdateTransaction_ = nullptr;
    database->RemoveTransaction(this);
}

void TFIBTransaction::RemoveDatabase(TFIBDatabase* database) {
    RemoveDatabaseAt(FindDatabase(database));
}

void TFIBTransaction::RemoveDatabases() {
    while (!databases_.empty()) RemoveDatabaseAt(DatabaseCount() - 1);
}

void TFIBTransaction::ReplaceDatabase(TFIBDatabase* oldDatabase, TFIBDatabase* newDatabase) {
    const int index = FindDatabase(oldDatabase);
    // Nothing happens when the old database isn't listed, or the new one is null or already
    // listed.
    if (index < 0 || newDatabase == nullptr || FindDatabase(newDatabase) >= 0)
        return;
    RemoveDatabaseAt(index);
    AddDatabase(newDatabase);
    const int added = DatabaseCount() - 1;
    // AddDatabase appends, so a rotate puts the new entry back at the old one's position. Example:
    // in [A,B,C], replacing B with D gives [A,C,D] after the append and [A,D,C] after the rotate.
    std::rotate(databases_.begin() + index, databases_.begin() + added, databases_.end());
}

int TFIBTransaction::FindDatabase(const TFIBDatabase* database) const {
    for (int i = 0; i < DatabaseCount(); ++i)
        if (databases_[static_cast<std::size_t>(i)] == database)
            return i;
    return -1;
}

TFIBDatabase* TFIBTransaction::GetDatabase(int index) const {
    return index >= 0 && index < DatabaseCount() ? databases_[static_cast<std::size_t>(index)] : nullptr;
}

TFIBDatabase* TFIBTransaction::MainDatabase() const {
    if (defaultDatabase_ != nullptr)
        return defaultDatabase_;
    return databases_.empty() ? nullptr : databases_.front();
}

int TFIBTransaction::AddFIBBase(TFIBBase* link) {
    // A null slot is reused before the list grows, and the index returned is the slot the link
    // takes.
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (links_[i] == nullptr) {
            links_[i] = link;
            return static_cast<int>(i);
        }
    }
    links_.push_back(link);
    return FIBBaseCount() - 1;
}

void TFIBTransaction::RemoveFIBBaseAt(int index) {
    if (index < 0 || index >= FIBBaseCount())
        return;
    const auto at = static_cast<std::size_t>(index);
    // The last link moves into the freed slot and gets its indexInTransaction_ updated, so stored
    // indexes stay right. Example: removing index 1 of [A,B,C] gives [A,C], with C now at index 1.
    if (links_[at] != nullptr)
        links_[at]->transaction_ = nullptr;
    links_[at] = links_.back();
    if (links_[at] != nullptr)
        links_[at]->indexInTransaction_ = index;
    links_.pop_back();
}

TFIBBase* TFIBTransaction::GetFIBBase(int index) const {
    return index >= 0 && index < FIBBaseCount() ? links_[static_cast<std::size_t>(index)] : nullptr;
}

void TFIBTransaction::AddEventHandler(int kind, const TNotifyMethod& handler) {
    // Any other kind is ignored, here and in the three methods below.
    if (kind == tlBeforeStart)
        beforeStartListeners_->Add(handler);
    else if (kind == tlAfterStart)
        afterStartListeners_->Add(handler);
    else if (kind == tlDestroy)
        destroyListeners_->Add(handler);
}

void TFIBTransaction::RemoveEventHandler(int kind, const TNotifyMethod& handler) {
    if (kind == tlBeforeStart)
        beforeStartListeners_->Remove(handler);
    else if (kind == tlAfterStart)
        afterStartListeners_->Remove(handler);
    else if (kind == tlDestroy)
        destroyListeners_->Remove(handler);
}

void TFIBTransaction::AddEndingHandler(int kind, const TEndTrMethod& handler) {
    if (kind == tlEnding)
        endingListeners_->AddEntry(handler);
    else if (kind == tlEnded)
        endedListeners_->AddEntry(handler);
}

void TFIBTransaction::RemoveEndingHandler(int kind, const TEndTrMethod& handler) {
    if (kind == tlEnding)
        endingListeners_->RemoveEntry(handler);
    else if (kind == tlEnded)
        endedListeners_->RemoveEntry(handler);
}
