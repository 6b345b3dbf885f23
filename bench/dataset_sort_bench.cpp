// A local sort of 100,000 cached records (DoSort: each record's value read once into sort keys, the
// quicksort over those, the order laid into the record map), beside std::stable_sort of the same
// keys held in a vector: the text column V and the NUMERIC column N of the fetch benchmarks' rows.
// The peer builds its text keys once per sort as DoSort does (upper-cased for the case-blind pass,
// the original deciding a tie as AnsiCompareStr does), timed with the sort; it is timed once with
// its reading of the values from the records (as DoSort's time holds its reading) and once without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/fetch_bench_rows.h"
#include "firebird_datasets/fib_custom_dataset.h"
#include "platform/rtl/string_compare.h"
#include "platform/rtl/strings.h"

namespace {

using namespace fetchbench;

// A text as the sort compares it: the upper-cased text first, byte by byte (UTF-8 orders as code
// points do), then the original as AnsiCompareStr when they tie.
struct TTextKey {
    std::string Folded;
    const std::string* Original;
};

void SortTexts(const std::vector<std::string>& texts) {
    std::vector<TTextKey> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts) keys.push_back({AnsiUpperCase(text), &text});
    std::stable_sort(keys.begin(), keys.end(), [](const TTextKey& a, const TTextKey& b) {
        if (const int order = a.Folded.compare(b.Folded); order != 0)
            return order < 0;
        return AnsiCompareStr(*a.Original, *b.Original) < 0;
    });
    benchmark::DoNotOptimize(keys.data());
}

constexpr int kSorted = 100'000;

struct TOpenRows {
    TOpenRows() : connection(BenchDatabase()) {
        connection.db->SetConnected(true);
        connection.tr->StartTransaction();
        dataSet = MakeComponent<TFIBDataSet>(nullptr);
        dataSet->SetDatabase(connection.db.get());
        dataSet->SetTransaction(connection.tr.get());
        dataSet->SelectSQL().SetText("select first " + std::to_string(kSorted) +
                                     " I, V, N, TS from R order by I");
    }
    void Reopen() {
        dataSet->Close();
        dataSet->Open();
        dataSet->FetchAll();
    }
    fbtest::TConnection connection;
    TObjectPtr<TFIBDataSet> dataSet;
};

// Arg: 0 sorts by V, 1 by N.
void BM_DoSort(benchmark::State& state) {
    TOpenRows rows;
    const char* field = state.range(0) == 0 ? "V" : "N";
    for (auto _ : state) {
        state.PauseTiming();
        rows.Reopen();
        state.ResumeTiming();
        rows.dataSet->DoSort({field}, {true});
    }
    if (rows.dataSet->FetchedCount() != kSorted || !rows.dataSet->IsSorted())
        state.SkipWithError("not sorted");
    state.SetItemsProcessed(state.iterations() * kSorted);
}

// The peer's keys: each record's value of the sort column, read by walking the dataset.
struct TReadKeys {
    std::vector<std::string> texts;
    std::vector<std::int64_t> numbers;
};

TReadKeys ReadKeys(TFIBDataSet& dataSet, bool byText) {
    TReadKeys keys;
    TField* key = dataSet.FieldByName(byText ? "V" : "N");
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        if (byText)
            keys.texts.push_back(key->AsString());
        else
            keys.numbers.push_back(key->Value().AsCurrency());
    }
    return keys;
}

void SortKeys(TReadKeys& keys) {
    if (!keys.texts.empty())
        SortTexts(keys.texts);
    else
        std::stable_sort(keys.numbers.begin(), keys.numbers.end());
    benchmark::DoNotOptimize(keys.texts.data());
    benchmark::DoNotOptimize(keys.numbers.data());
}

// The same keys sorted with the same comparisons by std::stable_sort. Arg 0: the column (0 V, 1 N);
// arg 1: 1 times the reading of every record's value too, as a user sorting a dataset's values this
// way would (DoSort reads them inside its own time); 0 times the sort alone of keys read before.
void BM_StdStableSort(benchmark::State& state) {
    TOpenRows rows;
    rows.Reopen();
    const bool byText = state.range(0) == 0;
    const bool readsTimed = state.range(1) != 0;
    const TReadKeys read = ReadKeys(*rows.dataSet, byText);
    for (auto _ : state) {
        if (readsTimed) {
            TReadKeys keys = ReadKeys(*rows.dataSet, byText);
            SortKeys(keys);
        } else {
            state.PauseTiming();
            TReadKeys keys = read;
            state.ResumeTiming();
            SortKeys(keys);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSorted);
}

}  // namespace

BENCHMARK(BM_DoSort)->ArgName("byN")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort)
    ->ArgNames({"byN", "readsTimed"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
