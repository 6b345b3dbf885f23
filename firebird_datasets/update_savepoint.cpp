/*
 * Sets a savepoint in a running transaction and later releases it or rolls back to it. The
 * constructor records the transaction's ID only after the SAVEPOINT statement ran. Release and
 * Undo act only while that same transaction is still active. Each SQL text runs through Run as a
 * fresh query on the stored database and transaction.
 */
#include "firebird_datasets/update_savepoint.h"

#include <utility>

#include "firebird/fib_query.h"
#include "firebird/transaction.h"

TUpdateSavepoint::TUpdateSavepoint(TFIBDatabase* database, TFIBTransaction* transaction, std::string name)
    : database_(database), transaction_(transaction), name_(std::move(name)) {
    if (database_ == nullptr || transaction_ == nullptr || !transaction_->Active())
        return;
    Run("SAVEPOINT " + name_);
    transactionId_ = transaction_->TransactionID();
}

void TUpdateSavepoint::Release() {
    if (!StillSet())
        return;
    // The ID is cleared before the statement runs, so a statement that raises leaves later Release
    // or Undo calls doing nothing.
    transactionId_ = 0;
    Run("RELEASE SAVEPOINT " + name_ + " ONLY");
}

void TUpdateSavepoint::Undo() {
    if (!StillSet())
        return;
    transactionId_ = 0;
    Run("ROLLBACK TO SAVEPOINT " + name_);
    Run("RELEASE SAVEPOINT " + name_ + " ONLY");
}

bool TUpdateSavepoint::StillSet() {
    // The zero test comes first, so transaction_ is never dereferenced when the constructor set no
    // savepoint, including when it was null.
    return transactionId_ != 0 && transaction_->Active() && transaction_->TransactionID() == transactionId_;
}

void TUpdateSavepoint::Run(const std::string& sql) {
    TObjectPtr<TFIBQuery> statement = MakeComponent<TFIBQuery>(nullptr);
    statement->SetDatabase(database_);
    statement->SetTransaction(transaction_);
    statement->SQL().SetText(sql);
    statement->Execute();
}
