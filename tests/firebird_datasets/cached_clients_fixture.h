#pragma once
// The CLIENTS table of the generated-SQL fixture through a dataset with cached updates: opened with
// generated statements, changed record by record, and its records' statuses read back.
#include <string>

#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace gentest {

class CachedClientsEngine : public GeneratedSQLEngine {
  protected:
    // A cached dataset with generated statements, opened; with a name check on the server when
    // `checked`, which refuses the name "bad".
    TpFIBDataSet& OpenCachedClients(bool checked = false) {
        if (checked)
            Exec({"ALTER TABLE CLIENTS ADD CONSTRAINT NAME_NOT_BAD CHECK (NAME <> 'bad')"});
        auto& ds = Clients();
        ds.SetAutoCommit(false);
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        ds.SetCachedUpdates(true);
        ds.Open();
        ds.AutoGenerateSQLs();
        return ds;
    }

  public:
    static void Rename(TDataSet& ds, const char* name) {
        ds.Edit();
        ds.FieldByName("NAME")->SetAsString(name);
        ds.Post();
    }

    // The status of each fetched record, in fetch order, as the letters U M I D.
    static std::string Statuses(TpFIBDataSet& ds) {
        const TFIBUpdateRecordTypes all{cusUnmodified, cusModified, cusInserted, cusDeleted};
        ds.SetUpdateRecordTypes(all);
        std::string letters;
        for (ds.First(); !ds.Eof(); ds.Next()) letters += "UMID"[ds.CachedUpdateStatus()];
        ds.SetUpdateRecordTypes({cusUnmodified, cusModified, cusInserted});
        return letters;
    }
};

}  // namespace gentest
