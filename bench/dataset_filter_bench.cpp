// The local filter of a TpFIBDataSet over cached patients, as a browser with a count and a sum
// footer uses it: NAME LIKE 'Иванов%' and BALANCE > 4000 (1,515 of 100,000 rows) applied to the
// records in the cache with the sum list counting again, beside the same conditions asked of the
// engine (WHERE with COUNT and SUM through TFIBQuery) on the same rows; applied after a local sort
// as well. Then a walk over the 1,515 records the filter shows beside a walk over a dataset of
// 1,515 unfiltered rows, and the filter over 10,000 and 100,000 rows for its growth.
//
// The rows are made once by one EXECUTE BLOCK and kept in the build tree (FETCH_BENCH_DATA_DIR).
// Every tenth patient is an Иванов; BALANCE exceeds 4000 for five in every 33 of each ten.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/kept_database.h"
#include "data_grid/sum_list.h"
#include "firebird/fib_query.h"
#include "firebird_datasets/pfib_dataset.h"
#include "tests/firebird/engine_database.h"

namespace {

constexpr int kPatients = 100'000;
constexpr int kShownOfAll = 1'515;
constexpr const char* kConditions = "NAME LIKE 'Иванов%' and BALANCE > 4000";
constexpr const char* kConnection = "user_name=SYSDBA\nlc_ctype=UTF8";

void FillPatients(const std::string& file) {
    fbtest::TConnection c(file, kConnection);
    c.db->SetConnected(true);
    c.tr->StartTransaction();
    fbtest::ExecSQL(*c.tr,
                    "CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60) CHARACTER SET "
                    "UTF8, BORN DATE, PHONE VARCHAR(20), BALANCE NUMERIC(18,2))");
    c.tr->Commit();
    c.tr->StartTransaction();
    fbtest::ExecSQL(
        *c.tr,
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; BEGIN WHILE (I < " +
            std::to_string(kPatients) +
            ") DO BEGIN K = I / 10; INSERT INTO PATIENTS VALUES (:I, "
            "DECODE(MOD(:I, 10), 0, 'Иванов', 1, 'Петров', 2, 'Сидоров', 3, 'Смирнов', 4, 'Кузнецов', "
            "5, 'Попов', 6, 'Васильев', 7, 'Соколов', 8, 'Михайлов', 'Новиков') || ' ' || "
            "DECODE(MOD(:I / 7, 5), 0, 'Иван', 1, 'Пётр', 2, 'Сергей', 3, 'Анна', 'Мария') || ' ' || :I, "
            "DATEADD(MOD(:I, 25000) DAY TO DATE '1940-01-01'), '+7 900 ' || LPAD(:I, 7, '0'), "
            "IIF(MOD(:K, 33) BETWEEN 1 AND 5, 4000.50 + MOD(:I, 997), MOD(:I * 7919, 400000) / 100.00)); "
            "I = I + 1; END END");
    c.tr->Commit();
}

const std::string& PatientsDatabase() {
    static const std::string file = benchdata::KeptDatabase("filter_bench_patients_v1", FillPatients);
    return file;
}

// The patients of IDs below `rows`; all of them read as a plain scan, as a user would ask for them.
std::string PatientsWhere(int rows) {
    return rows < kPatients ? " where ID < " + std::to_string(rows) : " where 1 = 1";
}

// The patients of IDs below `rows`, all fetched, with a sum list counting the records and summing
// BALANCE as a grid's footers would.
struct TPatients {
    explicit TPatients(int rows) : connection(PatientsDatabase(), kConnection) {
        connection.db->SetConnected(true);
        connection.tr->StartTransaction();
        dataSet = MakeComponent<TpFIBDataSet>(nullptr);
        dataSet->SetDatabase(connection.db.get());
        dataSet->SetTransaction(connection.tr.get());
        dataSet->SelectSQL().SetText("select ID, NAME, BORN, PHONE, BALANCE from PATIENTS" +
                                     PatientsWhere(rows) + " order by ID");
        dataSet->Open();
        dataSet->FetchAll();
        count = AddSum(goCount, "");
        sum = AddSum(goSum, "BALANCE");
        sums.SetDataSet(dataSet.get());
    }
    TDBSum* AddSum(TGroupOperation operation, const std::string& field) {
        TDBSum* item = sums.SumCollection().Add();
        item->SetGroupOperation(operation);
        item->SetFieldName(field);
        return item;
    }
    // As a grid's filter row applies its conditions: the filter, then the footers counted again.
    void Unfilter() {
        dataSet->SetFiltered(false);
        dataSet->SetFilterText("");
        sums.RecalcSums();
    }
    void Filter() {
        dataSet->SetFilterText(kConditions);
        dataSet->SetFiltered(true);
        sums.RecalcSums();
    }

    fbtest::TConnection connection;
    TObjectPtr<TpFIBDataSet> dataSet;
    TDBSumListProducer sums{nullptr};
    TDBSum* count = nullptr;
    TDBSum* sum = nullptr;
};

// The count and sum (in 1/10000ths) the engine gives for the conditions over the same rows.
struct TServerTotals {
    std::int64_t count = 0;
    std::int64_t sum = 0;
};

TServerTotals AskServer(TFIBQuery& query) {
    query.Execute();
    TFIBXSQLDA& fields = query.GetFields();
    const TServerTotals totals{fields[0].ReadAsInt64(), fields[1].ReadAsCurrency()};
    query.Close();
    return totals;
}

TObjectPtr<TFIBQuery> ServerQuery(fbtest::TConnection& connection, int rows) {
    TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
    query->SetDatabase(connection.db.get());
    query->SetTransaction(connection.tr.get());
    query->SQL().SetText("select count(*), sum(BALANCE) from PATIENTS" + PatientsWhere(rows) + " and " +
                         kConditions);
    return query;
}

// The local filter and the engine must agree, or the figures mean nothing.
void CheckAgainstServer(benchmark::State& state, TPatients& patients, int rows) {
    const TServerTotals server = AskServer(*ServerQuery(patients.connection, rows));
    if (patients.count->AggregateValue != server.count * 10000 || patients.sum->AggregateValue != server.sum)
        state.SkipWithError("the filtered totals differ from the engine's");
    if (rows == kPatients && server.count != kShownOfAll)
        state.SkipWithError("the rows are not those the benchmark expects");
    state.counters["shown"] = static_cast<double>(server.count);
}

// Arg 0: the rows; arg 1: 1 sorts the records by NAME before filtering.
void BM_LocalFilterWithSums(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TPatients patients(rows);
    if (state.range(1) != 0)
        patients.dataSet->DoSort({"NAME"}, {true});
    for (auto _ : state) {
        state.PauseTiming();
        patients.Unfilter();
        state.ResumeTiming();
        patients.Filter();
    }
    CheckAgainstServer(state, patients, rows);
    state.SetItemsProcessed(state.iterations() * rows);
}

// The engine's count and sum under the same conditions, prepared once as a program would keep it.
void BM_ServerWhereCountSum(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    fbtest::TConnection connection(PatientsDatabase(), kConnection);
    connection.db->SetConnected(true);
    connection.tr->StartTransaction();
    TObjectPtr<TFIBQuery> query = ServerQuery(connection, rows);
    TServerTotals totals;
    for (auto _ : state) totals = AskServer(*query);
    state.counters["shown"] = static_cast<double>(totals.count);
    state.SetItemsProcessed(state.iterations() * rows);
}

// Reads each record's NAME and BALANCE, as an export or a footer would; returns the records seen.
int Walk(TDataSet& dataSet) {
    TField* name = dataSet.FieldByName("NAME");
    TField* balance = dataSet.FieldByName("BALANCE");
    int walked = 0;
    std::int64_t read = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++walked)
        read += static_cast<std::int64_t>(name->AsString().size()) + balance->Value().AsCurrency();
    benchmark::DoNotOptimize(read);
    return walked;
}

// Arg 0: 1 walks the 1,515 records the filter shows of 100,000; 0 walks a dataset of 1,515 rows.
void BM_WalkShownRecords(benchmark::State& state) {
    const bool filtered = state.range(0) != 0;
    TPatients patients(filtered ? kPatients : kShownOfAll);
    if (filtered)
        patients.Filter();
    int walked = 0;
    for (auto _ : state) walked = Walk(*patients.dataSet);
    if (walked != kShownOfAll)
        state.SkipWithError("the walk did not see 1,515 records");
    state.SetItemsProcessed(state.iterations() * walked);
}

}  // namespace

BENCHMARK(BM_LocalFilterWithSums)
    ->ArgNames({"rows", "sorted"})
    ->ArgsProduct({{10'000, kPatients}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerWhereCountSum)
    ->ArgName("rows")
    ->Arg(10'000)
    ->Arg(kPatients)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkShownRecords)->ArgName("filtered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
