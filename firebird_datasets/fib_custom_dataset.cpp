// The dataset's construction, its links to database and transactions, its setters and checks.
#include "firebird_datasets/fib_custom_dataset_p.h"

#include "firebird/blob_stream.h"
#include "firebird/component_path.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "platform/db/data_source.h"

namespace {

// The four handlers a dataset keeps on a transaction.
struct TTransactionHandlers {
    // Starting goes on tlBeforeStart, Started on tlAfterStart, Ending on tlEnding and Ended on
    // tlEnded.
    TNotifyMethod Starting;
    TNotifyMethod Started;
    TEndTrMethod Ending;
    TEndTrMethod Ended;
};

void MoveHandlers(const TTransactionHandlers& handlers, TFIBTransaction* from, TFIBTransaction* to) {
    // Moving to the same transaction does nothing, so the handlers are not removed and added
    // again.
    if (from == to)
        return;
    // A null from only adds the handlers and a null to only removes them; DetachTransactions
    // relies on the latter.
    if (from != nullptr) {
        from->RemoveEventHandler(tlBeforeStart, handlers.Starting);
        from->RemoveEventHandler(tlAfterStart, handlers.Started);
        from->RemoveEndingHandler(tlEnding, handlers.Ending);
        from->RemoveEndingHandler(tlEnded, handlers.Ended);
    }
    if (to != nullptr) {
        to->AddEventHandler(tlBeforeStart, handlers.Starting);
        to->AddEventHandler(tlAfterStart, handlers.Started);
        to->AddEndingHandler(tlEnding, handlers.Ending);
        to->AddEndingHandler(tlEnded, handlers.Ended);
    }
}

// A handler of the dataset's on a transaction that raises one of its events, told apart from the
// dataset's other handlers by that event.
TNotifyMethod Raising(TFIBCustomDataSet& dataSet, TNotifyEvent& event) {
    // The lambda reads the event each time it runs, so assigning or clearing the event later needs
    // no new registration. Keying the method on the dataset and the event's address lets a removal
    // match a method built anew by a later call.
    return MakeMethod<void(TObject*)>(&dataSet, &event, [&event](TObject* sender) {
        if (event)
            event(sender);
    });
}

TEndTrMethod Raising(TFIBCustomDataSet& dataSet, TEndTrEvent& event) {
    return MakeMethod<void(TFIBTransaction*, TTransactionAction, bool)>(
        &dataSet, &event, [&event](TFIBTransaction* transaction, TTransactionAction action, bool force) {
            if (event)
                event(transaction, action, force);
        });
}

}  // namespace

TDataSet* TFIBDataLink::GetDetailDataSet() const {
    // The link's detail dataset is the dataset that owns it.
    return &dataSet_;
}

TFIBCustomDataSet::TFIBCustomDataSet(TComponent* AOwner)
    : TDataSet(AOwner), d_(std::make_unique<TPrivate>()) {
    // ConnectLinkHandlers needs link_ to exist, and every statement is created before TSQLs is
    // built over the dataset.
    d_->link_ = std::make_unique<TFIBBase>(this);
    TSteps::ConnectLinkHandlers(*this);
    d_->dataLink_ = std::make_unique<TFIBDataLink>(*this);
    TSteps::CreateStatements(*this);
    d_->sqls_ = std::make_unique<TSQLs>(*this);
    // Sorted with dupIgnore, so a table name added twice is kept once.
    d_->tableNames_.SetSorted(true);
    d_->tableNames_.SetDuplicates(TDuplicates::dupIgnore);
    // An owner that is a database or a transaction is connected at once; any other owner leaves
    // the dataset unconnected.
    if (auto* database = dynamic_cast<TFIBDatabase*>(AOwner))
        SetDatabase(database);
    else if (auto* transaction = dynamic_cast<TFIBTransaction*>(AOwner))
        SetTransaction(transaction);
}

TFIBCustomDataSet::~TFIBCustomDataSet() {
    // When Destroying() is set, BeforeDestruction has already detached the transactions, and the
    // statements it cleared no longer exist.
    if (!Destroying()) {
        ReleaseWithoutEvents();
        TSteps::DetachTransactions(*this);
    }
    // The timer goes first, because its OnTimer captures this and must not fire on a dataset being
    // torn down.
    d_->endScrollTimer_.reset();
    d_->dataLink_.reset();
    d_->link_.reset();
    TSteps::FreeBlobStreams(*this);
    d_->cache_.reset();
}

void TFIBCustomDataSet::BeforeDestruction() {
    // DetachTransactions reads both transactions from selectQuery_ and updateQuery_, so it has to
    // run before the base call frees them.
    TSteps::DetachTransactions(*this);
    TDataSet::BeforeDestruction();
    // The owned statements are gone now.
    d_->deleteQuery_ = d_->insertQuery_ = d_->refreshQuery_ = d_->updateQuery_ = d_->selectQuery_ = nullptr;
}

void TFIBCustomDataSet::TSteps::DetachTransactions(TFIBCustomDataSet& dataSet) {
    // The pointers are null once BeforeDestruction has run, so this returns without touching the
    // freed statements.
    if (dataSet.d_->selectQuery_ == nullptr)
        return;
    // Moving to nullptr only removes the handlers.
    TSteps::MoveReadHandlers(dataSet, dataSet.d_->selectQuery_->Transaction(), nullptr);
    TSteps::MoveUpdateHandlers(dataSet, dataSet.d_->updateQuery_->Transaction(), nullptr);
}

void TFIBCustomDataSet::TSteps::ConnectLinkHandlers(TFIBCustomDataSet& dataSet) {
    // Each link notice calls back into the dataset; the captured reference holds because link_
    // belongs to the dataset and is reset in its destructor.
    dataSet.d_->link_->OnBeforeDisconnect = [&dataSet](TFIBBase*) {
        TSteps::DoDatabaseDisconnecting(dataSet);
    };
    dataSet.d_->link_->OnAfterDisconnect = [&dataSet](TFIBBase*) { TSteps::DoDatabaseDisconnected(dataSet); };
    dataSet.d_->link_->OnDatabaseFreeing = [&dataSet](TFIBBase*) { dataSet.DoDatabaseFree(); };
    dataSet.d_->link_->OnTransactionEnding = [&dataSet](TFIBBase*) { dataSet.DoTransactionEnding(); };
    dataSet.d_->link_->OnTransactionFinished = [&dataSet](TFIBBase*) { dataSet.DoTransactionEnded(); };
    dataSet.d_->link_->OnTransactionFreeing = [&dataSet](TFIBBase*) { dataSet.DoTransactionFree(); };
}

TFIBQuery* TFIBCustomDataSet::TSteps::CreateStatement(TFIBCustomDataSet& dataSet, const char* name) {
    // The dataset owns each statement, and BeforeDestruction clears the pointers to them.
    auto* statement = NewComponent<TFIBQuery>(&dataSet);
    statement->SetName(name);
    statement->GoToFirstRecordOnExecute = false;
    statement->ParamCheck = true;
    statement->Options = {};
    return statement;
}

void TFIBCustomDataSet::TSteps::CreateStatements(TFIBCustomDataSet& dataSet) {
    dataSet.d_->deleteQuery_ = TSteps::CreateStatement(dataSet, "DeleteQuery");
    dataSet.d_->insertQuery_ = TSteps::CreateStatement(dataSet, "InsertQuery");
    dataSet.d_->refreshQuery_ = TSteps::CreateStatement(dataSet, "RefreshQuery");
    dataSet.d_->updateQuery_ = TSteps::CreateStatement(dataSet, "UpdateQuery");
    dataSet.d_->selectQuery_ = TSteps::CreateStatement(dataSet, "SelectQuery");
    // Any change of the select text must find the dataset closed, and it drops the sort order, the
    // field definitions and the prepared state.
    dataSet.d_->selectQuery_->OnSQLChanging = [&dataSet](TObject*) { TSteps::SelectSQLChanging(dataSet); };
    // A BeforeFetchRecord handler can set stop to end the fetch early.
    dataSet.d_->selectQuery_->FetchNotify = [&dataSet](int fetched, bool& stop) {
        if (dataSet.BeforeFetchRecord)
            dataSet.BeforeFetchRecord(dataSet.d_->selectQuery_, fetched, stop);
    };
    // The transaction tells its statements before the dataset; the dataset closes the cursor
    // itself, after fetching what cached updates keep.
    dataSet.d_->selectQuery_->CloseOnTransactionEnd = false;
}

void TFIBCustomDataSet::CheckDatasetClosed(const std::string& operation) const {
    if (Active())
        RaiseClientError(fceDatasetOpen, {operation, ComponentPath(this)});
}

void TFIBCustomDataSet::CheckDatasetOpen(const std::string& operation) const {
    if (!Active())
        RaiseClientError(fceDatasetClosed, {operation, ComponentPath(this)});
}

void TFIBCustomDataSet::SetDatabase(TFIBDatabase* value) {
    // Setting the same database is allowed even while the dataset is open.
    if (value == Database())
        return;
    CheckDatasetClosed(" change database ");
    // The old transactions are read before the link and statements change, so their handlers can
    // be moved off them.
    TFIBTransaction* oldRead = d_->selectQuery_->Transaction();
    TFIBTransaction* oldUpdate = d_->updateQuery_->Transaction();
    d_->link_->SetDatabase(value);
    for (TFIBQuery* statement :
         {d_->deleteQuery_, d_->insertQuery_, d_->refreshQuery_, d_->updateQuery_, d_->selectQuery_})
        statement->SetDatabase(value);
    // Links without a transaction took the database's default one: the handlers go with them.
    TSteps::MoveReadHandlers(*this, oldRead, d_->selectQuery_->Transaction());
    TSteps::MoveUpdateHandlers(*this, oldUpdate, d_->updateQuery_->Transaction());
    // Nothing is loaded yet when either side is still loading, so the default update transaction
    // is not applied then.
    const bool loading = ComponentState().Contains(csLoading) ||
                         (value != nullptr && value->ComponentState().Contains(csLoading));
    // The default update transaction replaces only a missing update transaction or one shared with
    // the read transaction; a separate update transaction the user chose is kept.
    if (value != nullptr && value->DefaultUpdateTransaction() != nullptr && !loading &&
        (UpdateTransaction() == nullptr || UpdateTransaction() == Transaction()))
        SetUpdateTransaction(value->DefaultUpdateTransaction());
}

void TFIBCustomDataSet::SetTransaction(TFIBTransaction* value) {
    TFIBTransaction* old = d_->selectQuery_->Transaction();
    // Setting the same transaction again is allowed while the dataset is open.
    if (value != old)
        CheckDatasetClosed(" change transaction ");
    // While loading without a database, the link's SetTransaction may bring one in; that is undone
    // so the dataset still has no database.
    const bool keepNoDatabase = ComponentState().Contains(csLoading) && Database() == nullptr;
    d_->link_->SetTransaction(value);
    if (keepNoDatabase && Database() != nullptr)
        d_->link_->SetDatabase(nullptr);
    TSteps::MoveReadHandlers(*this, old, value);
    d_->selectQuery_->SetTransaction(value);
    // When the update work shared the old read transaction, every modify statement and the refresh
    // follow the new one; otherwise only the refresh follows, and only if its kind is the read
    // transaction.
    if (old != nullptr && old == UpdateTransaction()) {
        TSteps::MoveUpdateHandlers(*this, old, value);
        for (TFIBQuery* statement : {d_->refreshQuery_, d_->deleteQuery_, d_->insertQuery_, d_->updateQuery_})
            statement->SetTransaction(value);
    } else if (d_->refreshTransactionKind_ == tkReadTransaction) {
        d_->refreshQuery_->SetTransaction(value);
    }
}

void TFIBCustomDataSet::SetUpdateTransaction(TFIBTransaction* value) {
    // The refresh statement follows the update transaction only when its kind says so.
    if (d_->refreshTransactionKind_ == tkUpdateTransaction)
        d_->refreshQuery_->SetTransaction(value);
    // The handlers move from the current update transaction before the statements switch to the
    // new one.
    TSteps::MoveUpdateHandlers(*this, UpdateTransaction(), value);
    for (TFIBQuery* statement : {d_->deleteQuery_, d_->insertQuery_, d_->updateQuery_})
        statement->SetTransaction(value);
}

void TFIBCustomDataSet::SetRefreshTransactionKind(TTransactionKind value) {
    d_->refreshTransactionKind_ = value;
    // The refresh statement takes the chosen transaction at once, not at the next open.
    d_->refreshQuery_->SetTransaction(value == tkReadTransaction ? Transaction() : UpdateTransaction());
}

void TFIBCustomDataSet::TSteps::MoveReadHandlers(TFIBCustomDataSet& dataSet, TFIBTransaction* from,
                                                 TFIBTransaction* to) {
    // Each call builds the four methods anew; removal still matches earlier ones because they are
    // keyed on the same events.
    MoveHandlers(
        {Raising(dataSet, dataSet.BeforeStartTransaction), Raising(dataSet, dataSet.AfterStartTransaction),
         Raising(dataSet, dataSet.BeforeEndTransaction), Raising(dataSet, dataSet.AfterEndTransaction)},
        from, to);
}

void TFIBCustomDataSet::TSteps::MoveUpdateHandlers(TFIBCustomDataSet& dataSet, TFIBTransaction* from,
                                                   TFIBTransaction* to) {
    // After the update transaction ends the dataset has its own work before the event.
    TEndTrMethod ended = MakeMethod<void(TFIBTransaction*, TTransactionAction, bool)>(
        &dataSet, &dataSet.AfterEndUpdateTransaction,
        [&dataSet](TFIBTransaction* transaction, TTransactionAction action, bool force) {
            // The dataset's own bookkeeping for the ended update transaction runs before
            // DoAfterEndUpdateTransaction.
            TSteps::NoteUpdateTransactionEnded(dataSet, action);
            dataSet.DoAfterEndUpdateTransaction(transaction, action, force);
        });
    MoveHandlers({Raising(dataSet, dataSet.BeforeStartUpdateTransaction),
                  Raising(dataSet, dataSet.AfterStartUpdateTransaction),
                  Raising(dataSet, dataSet.BeforeEndUpdateTransaction), ended},
                 from, to);
}

void TFIBCustomDataSet::SetSelectSQL(const TStrings& value) {
    // The check raises before the text is touched.
    CheckDatasetClosed(" change SelectSQL ");
    d_->selectQuery_->SQL().Assign(value);
}

void TFIBCustomDataSet::TSteps::SelectSQLChanging(TFIBCustomDataSet& dataSet) {
    // This runs too when the text is edited through SelectSQL() directly, so that path also needs
    // a closed dataset.
    dataSet.CheckDatasetClosed(" change SelectSQL ");
    TSteps::ClearSortInfo(dataSet);
    dataSet.FieldDefs().Clear();
    dataSet.FieldDefs().SetUpdated(false);
    // With prepared_ false, SetPrepareOptions stops rebuilding field definitions until the dataset
    // is prepared again.
    dataSet.d_->prepared_ = false;
}

TStrings& TFIBCustomDataSet::GetSQLText(TSQLKind kind) {
    switch (kind) {
        case TSQLKind::Select:
            return SelectSQL();
        case TSQLKind::Update:
            return UpdateSQL();
        case TSQLKind::Delete:
            return DeleteSQL();
        case TSQLKind::Insert:
            return InsertSQL();
        case TSQLKind::Refresh:
            // Refresh, and any value not listed, gives RefreshSQL.
            break;
    }
    return RefreshSQL();
}

void TFIBCustomDataSet::SetSQLText(TSQLKind kind, const TStrings& text) {
    // The select text goes through SetSelectSQL, so changing it needs a closed dataset.
    if (kind == TSQLKind::Select)
        SetSelectSQL(text);
    else
        GetSQLText(kind).Assign(text);
}

void TFIBCustomDataSet::SetUniDirectional(bool value) {
    CheckDatasetClosed(" change Unidirectional property ");
    d_->uniDirectional_ = value;
}

void TFIBCustomDataSet::SetCachedUpdates(bool value) {
    if (value == d_->cachedUpdates_)
        return;
    // While reading from the stored form, cached updates may be turned on even when the dataset is
    // open.
    const bool reading = ComponentState().Contains(csReading);
    // Turning cached updates off while open first discards the changes not yet applied.
    if (!value && Active())
        CancelUpdates();
    if (value && !reading)
        CheckDatasetClosed(" change CachedUpdates mode ");
    d_->cachedUpdates_ = value;
    // Without a cache yet, only the flag is kept.
    if (d_->cache_)
        d_->cache_->SetLogging(value);
}

void TFIBCustomDataSet::SetPrepareOptions(TpPrepareOptions value) {
    const TpPrepareOptions typeOptions{psUseBooleanField, psSQLINT64ToBCD};
    // Only psUseBooleanField and psSQLINT64ToBCD change field types; the comparison looks at those
    // two alone through set intersection.
    const bool typesChange = (value * typeOptions) != (d_->prepareOptions_ * typeOptions);
    if (typesChange && !ComponentState().Contains(csReading)) {
        CheckDatasetClosed("change psUseBooleanField or psSQLINT64ToBCD\n");
        d_->prepareOptions_ = value;
        // A prepared dataset rebuilds its field definitions at once for the new types.
        if (d_->prepared_) {
            FieldDefs().SetUpdated(false);
            InitFieldDefs();
        }
        return;
    }
    d_->prepareOptions_ = value;
}

void TFIBCustomDataSet::SetUpdateRecordTypes(TFIBUpdateRecordTypes value) {
    d_->updateRecordTypes_ = value;
    // The set of visible records may change, so an open dataset goes to its first record.
    if (Active())
        First();
}

void TFIBCustomDataSet::SetBufferChunks(int value) {
    // Zero or a negative value gives 32.
    d_->bufferChunks_ = value <= 0 ? 32 : value;
}

TDataSource* TFIBCustomDataSet::GetDataSource() const {
    return d_->dataLink_->DataSource();
}

void TFIBCustomDataSet::SetDataSource(TDataSource* value) {
    // A source that leads back to this dataset raises client error 50 before anything is linked.
    if (IsLinkedTo(value))
        RaiseClientError(fceCircularReference, {ComponentPath(this)});
    d_->dataLink_->SetDataSource(value);
}

void TFIBCustomDataSet::EndInternalUpdate() {
    // The counter never goes below zero, so an extra EndInternalUpdate is ignored.
    if (d_->internalUpdateCount_ > 0)
        --d_->internalUpdateCount_;
}

void TFIBCustomDataSet::SetOnEndScroll(TDataSetNotifyEvent value) {
    d_->onEndScroll_ = std::move(value);
    // Clearing the handler frees the timer, so DoAfterScroll no longer starts it.
    if (!d_->onEndScroll_) {
        d_->endScrollTimer_.reset();
        return;
    }
    if (!d_->endScrollTimer_) {
        // The timer has no owner; endScrollTimer_ alone frees it.
        d_->endScrollTimer_.reset(new TTimer(nullptr));
        d_->endScrollTimer_->SetEnabled(false);
        d_->endScrollTimer_->SetInterval(300);
        d_->endScrollTimer_->OnTimer = [this](TObject* sender) {
            TSteps::EndScrollTimerFired(*this, sender);
        };
    }
}

void TFIBCustomDataSet::TSteps::EndScrollTimerFired(TFIBCustomDataSet& dataSet, TObject* /*sender*/) {
    // Disabled first, so each pause in scrolling fires OnEndScroll once.
    dataSet.d_->endScrollTimer_->SetEnabled(false);
    if (dataSet.d_->onEndScroll_)
        dataSet.d_->onEndScroll_(&dataSet);
}

void TFIBCustomDataSet::DoBeforeScroll() {
    // Internal updates raise neither scroll event and leave placeBeforeScroll_ as it is.
    if (InInternalUpdate())
        return;
    TSteps::NotePlaceBeforeScroll(*this);
    TDataSet::DoBeforeScroll();
}

void TFIBCustomDataSet::DoAfterScroll() {
    if (InInternalUpdate())
        return;
    if (!ControlsDisabled())
        d_->placeBeforeScroll_.clear();
    TDataSet::DoAfterScroll();
    if (d_->endScrollTimer_) {
        // Disabling then enabling restarts the countdown, so OnEndScroll fires 300 ms after the
        // last scroll, not after the first.
        d_->endScrollTimer_->SetEnabled(false);
        d_->endScrollTimer_->SetEnabled(true);
    }
}

void TFIBCustomDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
    // OnFieldChange sees the changed field before the base class spreads the event.
    if (event == deFieldChange && OnFieldChange)
        OnFieldChange(reinterpret_cast<TField*>(info));
    TDataSet::DataEvent(event, info);
    // OnDisableControls and OnEnableControls fire only when the disabled state differs from the
    // one seen at the last data event.
    if (ControlsDisabled() == d_->controlsWereDisabled_)
        return;
    d_->controlsWereDisabled_ = ControlsDisabled();
    const TDataSetNotifyEvent& handler = d_->controlsWereDisabled_ ? OnDisableControls : OnEnableControls;
    if (handler)
        handler(this);
}

void TFIBCustomDataSet::InternalHandleException() {
    TDataSet::InternalHandleException();
}
