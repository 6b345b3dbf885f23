// Fetching a million rows of INTEGER, VARCHAR(40), NUMERIC(18,4) and TIMESTAMP, on the embedded
// engine and through the server on 127.0.0.1:3050: through TFIBQuery, through a bare isc_dsql_fetch
// loop (the limit of the client API), through Qt's QIBASE driver and through SOCI, in bulk into
// vectors of 1000 rows and row by row through a rowset. Every peer reads each value into a native
// form: its library's own form of a timestamp, SOCI's double for a scaled number (it reads no
// scaled integer). Then 100,000 rows of Russian text through TFIBQuery and a bare loop (taking the
// engine's bytes as they are, and converting them to UTF-8 through iconv as the library does), from a
// WIN1251 database, a KOI8R one and a NONE one, under each lc_ctype (bench/cyrillic_fetch_rows.h).
#include <benchmark/benchmark.h>

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <ctime>
#include <string>
#include <vector>

#include "bench/cyrillic_fetch_rows.h"
#include "bench/fetch_bench_rows.h"

namespace {

using namespace fetchbench;

void FetchThroughQt(benchmark::State& state, const TFetchTarget& target) {
    if (!target.unavailable.empty()) {
        state.SkipWithError(("Firebird server unavailable: " + target.unavailable).c_str());
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench");
        db.setDatabaseName(QString::fromStdString(target.database));
        db.setUserName(QString::fromStdString(target.user));
        db.setPassword(QString::fromStdString(target.password));
        if (!db.open()) {
            state.SkipWithError(db.lastError().text().toStdString().c_str());
            return;
        }
        TRowSum sum;
        std::int64_t rows = 0;
        for (auto _ : state) {
            rows = 0;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(kSelect);
            while (q.next()) {
                ++rows;
                sum.integers += q.value(0).toInt();
                sum.textBytes += q.value(1).toString().size();
                sum.numerics += q.value(2).toLongLong();
                // Qt's own form of a timestamp, as ours is TDateTime: no further conversion.
                const QDateTime stamp = q.value(3).toDateTime();
                benchmark::DoNotOptimize(stamp);
                sum.stamps += 1;
            }
        }
        Report(state, sum, rows);
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

// A SOCI session on the target as its users open one: the Firebird backend and its connect string.
bool OpenSoci(benchmark::State& state, const TFetchTarget& target, soci::session& sql) {
    if (!target.unavailable.empty()) {
        state.SkipWithError(("Firebird server unavailable: " + target.unavailable).c_str());
        return false;
    }
    std::string connect = "service=" + target.database + " user=" + target.user;
    if (!target.password.empty())
        connect += " password=" + target.password;
    try {
        sql.open(*soci::factory_firebird(), connect);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

// SOCI's bulk fetch: one prepared statement with vectors of 1000 rows bound as its into elements.
void FetchThroughSociBulk(benchmark::State& state, const TFetchTarget& target) {
    constexpr std::size_t kBatch = 1000;
    soci::session sql;
    if (!OpenSoci(state, target, sql))
        return;
    std::vector<int> integers(kBatch);
    std::vector<std::string> texts(kBatch);
    std::vector<double> numerics(kBatch);
    std::vector<std::tm> stamps(kBatch);
    soci::statement st = (sql.prepare << kSelect, soci::into(integers), soci::into(texts),
                          soci::into(numerics), soci::into(stamps));
    // A fetch leaves the vectors as long as the rows it read; the next one reads as many as they hold.
    const auto refill = [&] {
        integers.resize(kBatch);
        texts.resize(kBatch);
        numerics.resize(kBatch);
        stamps.resize(kBatch);
    };
    TRowSum sum;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        refill();
        st.execute();
        while (st.fetch()) {
            const std::size_t n = integers.size();
            rows += static_cast<std::int64_t>(n);
            for (std::size_t i = 0; i < n; ++i) {
                sum.integers += integers[i];
                sum.textBytes += texts[i].size();
                sum.numerics += static_cast<std::int64_t>(numerics[i]);
                sum.stamps += stamps[i].tm_sec;
            }
            refill();
        }
    }
    Report(state, sum, rows);
}

// SOCI row by row: a rowset of dynamic rows, each value read by its type.
void FetchThroughSociRowset(benchmark::State& state, const TFetchTarget& target) {
    soci::session sql;
    if (!OpenSoci(state, target, sql))
        return;
    TRowSum sum;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        const soci::rowset<soci::row> rowset = (sql.prepare << kSelect);
        for (const soci::row& row : rowset) {
            ++rows;
            sum.integers += row.get<int>(0);
            sum.textBytes += row.get<std::string>(1).size();
            sum.numerics += static_cast<std::int64_t>(row.get<double>(2));
            sum.stamps += row.get<std::tm>(3).tm_sec;
        }
    }
    Report(state, sum, rows);
}

using TPeer = void (*)(benchmark::State&, const TFetchTarget&);

// Each peer on the embedded engine, then each through the server.
void RegisterPeers() {
    const struct {
        const char* name;
        TPeer peer;
    } peers[] = {{"TFIBQuery", FetchThroughTFIBQuery},
                 {"BareFetch", FetchBare},
                 {"SociBulk", FetchThroughSociBulk},
                 {"SociRowset", FetchThroughSociRowset},
                 {"QtIBase", FetchThroughQt}};
    const struct {
        const char* name;
        const TFetchTarget& (*target)();
    } targets[] = {{"Embedded", EmbeddedTarget}, {"Server", ServerTarget}};
    for (const auto& target : targets)
        for (const auto& peer : peers)
            benchmark::RegisterBenchmark((std::string("BM_") + peer.name + "/" + target.name).c_str(),
                                         [peer = peer.peer, target = target.target](benchmark::State& state) {
                                             peer(state, target());
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegisterPeers();
    cyrillicbench::RegisterForEachSource("CyrillicTFIBQuery", cyrillicbench::FetchThroughTFIBQuery);
    cyrillicbench::RegisterForEachSource("CyrillicBareFetch", cyrillicbench::FetchBare);
    cyrillicbench::RegisterForEachSource("CyrillicBareFetchConverting", cyrillicbench::FetchBareConverting);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
