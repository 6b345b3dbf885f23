// A program on the embedded engine that attaches to the database of its first argument, commits a
// row to its table SEEN, says "attached" and waits for a signal. With "own-handler" after the file
// it has its own SIGINT and SIGTERM handler before attaching, says "heard" once that handler ran
// and goes on waiting.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "firebird/database.h"
#include "firebird/fib_query.h"
#include "firebird/transaction.h"

namespace {

std::atomic<int> heard{0};

void Hear(int signal) {
    heard = signal;
}

void InstallOwnHandler() {
    struct sigaction action {};
    action.sa_handler = Hear;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const bool ownHandler = argc > 2 && std::string_view(argv[2]) == "own-handler";
    if (ownHandler)
        InstallOwnHandler();
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    db->SetDBName(argv[1]);
    db->DBParams().SetText("user_name=SYSDBA");
    db->SetSQLDialect(3);
    tr->SetDefaultDatabase(db.get());
    db->SetConnected(true);
    tr->StartTransaction();
    TObjectPtr<TFIBQuery> insert = MakeComponent<TFIBQuery>(nullptr);
    insert->SetDatabase(db.get());
    insert->SetTransaction(tr.get());
    insert->SQL().SetText("INSERT INTO SEEN (ID) VALUES (1)");
    insert->Execute();
    tr->Commit();
    std::puts("attached");
    std::fflush(stdout);
    // Without a handler of its own the signal ends the program inside this wait.
    for (int i = 0; i < 100 && heard == 0; ++i) usleep(100'000);
    if (heard == 0)
        return 1;
    std::puts("heard");
    std::fflush(stdout);
    for (int i = 0; i < 100; ++i) usleep(100'000);
    // The engine has detached the connection already; a detach racing its shut-down can hang.
    std::_Exit(3);
}
