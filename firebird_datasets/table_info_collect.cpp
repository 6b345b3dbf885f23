/*
 * Caches table infos keyed by unquoted table name, with entries under the same name told apart by
 * database name. GetTableInfo returns a cached info or builds one through
 * TpFIBTableInfo::InitForTable, and loads repository info into an existing entry when it is first
 * asked for. Once SetRevalidate has marked the entries, each marked entry is checked with
 * IsCurrent on its next request and dropped when stale, so it is rebuilt. Shared reads go through
 * one transaction, moved to whichever database is asked about. Databases are registered for free
 * notification, and removing one drops its entries.
 */
#include "firebird_datasets/table_info_collect.h"

#include "firebird/database.h"
#include "firebird/pfib_transaction.h"
#include "firebird_datasets/metadata_queries.h"
#include "platform/rtl/scope_exit.h"

namespace {

void CommitWhenActive(TFIBTransaction& transaction) {
    if (transaction.Active())
        transaction.Commit();
}

}  // namespace

TpFIBTableInfoCollect::TpFIBTableInfoCollect(TpFIBRepository& repository)
    : TComponent(nullptr), repository_(repository), transaction_(MakeInfoTransaction()) {}

TpFIBTableInfoCollect::~TpFIBTableInfoCollect() {
    Clear();
    try {
        // Destruction swallows a failing commit.
        CommitWhenActive(*transaction_);
    } catch (const Exception&) {
    }
}

TpFIBTableInfo* TpFIBTableInfoCollect::GetTableInfo(TFIBDatabase& database, const std::string& table,
                                                    bool withRepository) {
    const std::lock_guard guard(lock_);
    const std::string name = UnquotedName(table);
    auto found = Find(database.DBName(), name);
    // Only marked entries are checked, and StillCurrent clears the mark whatever the result, so
    // each entry is checked once per SetRevalidate(true).
    if (found != entries_.end() && revalidate_ && found->second->NotValidated &&
        !StillCurrent(database, *found->second)) {
        // This erases every entry under the name, those of other databases too, and they are
        // rebuilt on their next request.
        RemoveTable(name);
        found = entries_.end();
    }
    if (found == entries_.end())
        return Add(database, name, withRepository);
    TpFIBTableInfo& info = *found->second;
    // Repository info asked for after the entry was built is loaded into it now.
    if (withRepository && !info.WithRepositoryInfo()) {
        TFIBTransaction& transaction = TransactionFor(database);
        TScopeExit commit([&transaction] { CommitWhenActive(transaction); });
        info.LoadRepositoryInfo(transaction);
        commit.UndoNow();
    }
    return &info;
}

TpFIBTableInfo* TpFIBTableInfoCollect::Add(TFIBDatabase& database, const std::string& table,
                                           bool withRepository) {
    // InitForTable reads before the entry is stored, so a failing read adds nothing.
    auto info = std::make_unique<TpFIBTableInfo>(repository_, withRepository);
    info->InitForTable(database, table);
    database.FreeNotification(this);
    return entries_.emplace(table, std::move(info))->second.get();
}

bool TpFIBTableInfoCollect::StillCurrent(TFIBDatabase& database, TpFIBTableInfo& info) {
    // Checking uses the shared transaction, moved to this database.
    TFIBTransaction& transaction = TransactionFor(database);
    bool current = false;
    {
        TScopeExit commit([&transaction] { CommitWhenActive(transaction); });
        current = info.IsCurrent(transaction);
        commit.UndoNow();
    }
    info.NotValidated = false;
    return current;
}

TFIBTransaction& TpFIBTableInfoCollect::TransactionFor(TFIBDatabase& database) {
    // Moving the transaction to another database first commits whatever is still open on the
    // current one.
    if (transaction_->DefaultDatabase() != &database) {
        CommitWhenActive(*transaction_);
        transaction_->SetDefaultDatabase(&database);
    }
    return *transaction_;
}

TpFIBFieldInfo* TpFIBTableInfoCollect::FindFieldInfo(TFIBDatabase& database, const std::string& table,
                                                     bool withRepository, const std::string& field) {
    const std::lock_guard guard(lock_);
    TpFIBTableInfo* info = GetTableInfo(database, table, withRepository);
    return info != nullptr ? info->FieldInfo(field) : nullptr;
}

auto TpFIBTableInfoCollect::Find(const std::string& dbName, const std::string& table) const
    -> TEntries::const_iterator {
    // Entries are found by name, and among those the first with the same database name is taken.
    const auto [first, last] = entries_.equal_range(table);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second->DBName() == dbName)
            return entry;
    return entries_.end();
}

TpFIBTableInfo* TpFIBTableInfoCollect::FindTableInfo(const std::string& dbName,
                                                     const std::string& table) const {
    const std::lock_guard guard(lock_);
    const auto found = Find(dbName, UnquotedName(table));
    return found == entries_.end() ? nullptr : found->second.get();
}

void TpFIBTableInfoCollect::RemoveDatabase(const std::string& dbName) {
    const std::lock_guard guard(lock_);
    // Entries are matched by DBName, so two databases with the same name share their removal.
    std::erase_if(entries_, [&dbName](const auto& entry) { return entry.second->DBName() == dbName; });
}

void TpFIBTableInfoCollect::RemoveTable(const std::string& table) {
    const std::lock_guard guard(lock_);
    entries_.erase(UnquotedName(table));
}

void TpFIBTableInfoCollect::Clear() {
    const std::lock_guard guard(lock_);
    entries_.clear();
}

int TpFIBTableInfoCollect::Count() const {
    const std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

void TpFIBTableInfoCollect::SetRevalidate(bool value) {
    const std::lock_guard guard(lock_);
    revalidate_ = value;
    // Setting the value to false only stops the checks and leaves the marks in place.
    if (value)
        for (auto& [name, info] : entries_) info->NotValidated = true;
}

void TpFIBTableInfoCollect::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Only a removed database matters here; its entries are dropped by its DBName.
    if (auto* database = dynamic_cast<TFIBDatabase*>(AComponent))
        RemoveDatabase(database->DBName());
}
