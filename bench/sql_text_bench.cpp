// The SQL text routines over statements of growing length: the record-count statement and the
// parameter scan a statement runs, each expected to grow in step with the text (Complexity below).
// The texts hold what costs the scanners most: nested brackets, sub-selects, aggregates,
// alternative string literals and numbers with signed exponents beside parameters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "firebird/sql_normalize.h"
#include "firebird/sql_param_scanner.h"
#include "firebird/sql_text_routines.h"

namespace {

// A select of n list items and n union parts.
std::string LongSelect(int n) {
    std::string sql = "select distinct a";
    for (int i = 0; i < n; ++i)
        sql += ", coalesce((select max(b) from u where u.id = :p" + std::to_string(i) +
               "), 1e-3) + sign(count(*)) || q'{it's :x}'";
    sql += " from t where a is distinct from :q group by 1";
    for (int i = 0; i < n; ++i) sql += " union all select a from t where b = 1.5E+2 and c = :r";
    return sql + " order by 1";
}

void BM_CountStatement(benchmark::State& state) {
    const std::string sql = LongSelect(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GetCountSQL(sql, 1));
    state.SetComplexityN(static_cast<std::int64_t>(sql.size()));
}

void BM_ParamScan(benchmark::State& state) {
    const std::string sql = LongSelect(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string normalized = NormalizeSQL(sql, '@');
        benchmark::DoNotOptimize(ScanSQLParams(normalized, TParamScanPass::Server, '@', "Bench.Query"));
    }
    state.SetComplexityN(static_cast<std::int64_t>(sql.size()));
}

BENCHMARK(BM_CountStatement)->RangeMultiplier(8)->Range(8, 8 << 9)->Complexity(benchmark::oN);
BENCHMARK(BM_ParamScan)->RangeMultiplier(8)->Range(8, 8 << 9)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
