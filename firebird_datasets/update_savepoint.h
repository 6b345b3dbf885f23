#pragma once
// A savepoint around a batch of changes in one transaction: undone when the batch fails, so that the
// transaction holds only what it held before the batch, and released when it succeeds.
#include <cstdint>
#include <string>

class TFIBDatabase;
class TFIBTransaction;

class TUpdateSavepoint {
  public:
    // Set at once when the transaction is running; without one there is nothing to take back.
    TUpdateSavepoint(TFIBDatabase* database, TFIBTransaction* transaction, std::string name);
    TUpdateSavepoint(const TUpdateSavepoint&) = delete;
    TUpdateSavepoint& operator=(const TUpdateSavepoint&) = delete;

    // The batch succeeded: its changes stay in the transaction.
    void Release();
    // The batch failed: its changes are taken back.
    void Undo();

  private:
    // False when the transaction ended (or ended retaining) since the savepoint was set: the
    // savepoint went with it.
    bool StillSet();
    void Run(const std::string& sql);

    TFIBDatabase* database_;
    TFIBTransaction* transaction_;
    std::string name_;
    std::int64_t transactionId_ = 0;  // 0 when no savepoint was set
};
