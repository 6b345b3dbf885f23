#pragma once
// A desk's connection to a database on the Firebird server: a read-only read transaction and an
// update transaction of its own that AutoCommit ends with a plain commit, as a desk sharing its
// database opens them.
#include <string>

#include "firebird/database.h"
#include "firebird/transaction.h"
#include "tests/firebird/local_server.h"

namespace fbtest {

struct TServerConnection {
    // target: the connection string of a database made by TLocalServer (or a way to it).
    explicit TServerConnection(const std::string& target, bool connect = true) {
        db->SetDBName(target);
        db->DBParams().SetText("user_name=SYSDBA\npassword=" + TLocalServer::Get().Password() +
                               "\nlc_ctype=UTF8");
        db->SetSQLDialect(3);
        read->SetDefaultDatabase(db.get());
        read->TRParams().SetText("read\nread_committed\nrec_version\nnowait");
        update->SetDefaultDatabase(db.get());
        update->TRParams().SetText("write\nread_committed\nrec_version\nnowait");
        update->TimeoutAction = TACommit;
        if (connect)
            db->SetConnected(true);
    }
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> read = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TFIBTransaction> update = MakeComponent<TFIBTransaction>(nullptr);
};

}  // namespace fbtest
