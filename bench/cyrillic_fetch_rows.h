#pragma once
// What the Cyrillic fetch benchmarks share: 100,000 rows of an INTEGER, a Russian name of 0 to 40
// letters and a code of 1 to 10 Russian letters, the same text in two databases on the embedded
// engine:
// - one of DEFAULT CHARACTER SET WIN1251 (VARCHAR(40), CHAR(10)), read through lc_ctype=UTF8 (the
//   engine gives UTF-8) or lc_ctype=WIN1251 (the library converts the code page's bytes);
//   or with no lc_ctype (the library converts the column's own set);
// - one of DEFAULT CHARACTER SET KOI8R, as older Unix programs made them, read the same three ways;
// - one of DEFAULT CHARACTER SET UTF8, read through lc_ctype=UTF8, none and WIN1251;
// - one of character set NONE holding the text's UTF-8 bytes (VARCHAR(80), CHAR(20): the same
//   letters counted in bytes), read with no lc_ctype, so the bytes pass as they are.
// All are filled through lc_ctype=UTF8 and kept in the build tree like the other fetch rows.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "bench/fetch_bench_rows.h"

namespace cyrillicbench {

constexpr int kRows = 100'000;
constexpr const char* kSelect = "select I, V, C from CYR";

// The rows in a new database, its text columns declared as given; the database's own character
// set made `charSet` first.
inline void FillRows(const std::string& file, const std::string& charSet, const std::string& name,
                     const std::string& code) {
    fbtest::TConnection c(file, "user_name=SYSDBA\nlc_ctype=UTF8");
    c.db->SetConnected(true);
    c.tr->StartTransaction();
    fbtest::ExecSQL(*c.tr, "ALTER DATABASE SET DEFAULT CHARACTER SET " + charSet);
    c.tr->Commit();
    c.tr->StartTransaction();
    fbtest::ExecSQL(*c.tr, "CREATE TABLE CYR (I INTEGER, V " + name + ", C " + code + ")");
    c.tr->Commit();
    c.tr->StartTransaction();
    fbtest::ExecSQL(*c.tr,
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kRows) +
                        ") DO BEGIN INSERT INTO CYR VALUES (:I, "
                        "LEFT('Иванова Анна Сергеевна ' || :I || ' Петрова-Водкина Ёлкина', MOD(:I, 41)), "
                        "SUBSTRING('АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ' FROM 1 + MOD(:I, 23) "
                        "FOR 1 + MOD(:I, 10))); I = I + 1; END END");
    c.tr->Commit();
}

inline const std::string& Win1251Database() {
    static const std::string file = benchdata::KeptDatabase(
        "cyrillic_rows_win1251_v1",
        [](const std::string& f) { FillRows(f, "WIN1251", "VARCHAR(40)", "CHAR(10)"); });
    return file;
}

inline const std::string& Koi8rDatabase() {
    static const std::string file = benchdata::KeptDatabase(
        "cyrillic_rows_koi8r_v1",
        [](const std::string& f) { FillRows(f, "KOI8R", "VARCHAR(40)", "CHAR(10)"); });
    return file;
}

inline const std::string& Utf8Database() {
    static const std::string file =
        benchdata::KeptDatabase("cyrillic_rows_utf8_v1",
                                [](const std::string& f) { FillRows(f, "UTF8", "VARCHAR(40)", "CHAR(10)"); });
    return file;
}

inline const std::string& NoneDatabase() {
    static const std::string file =
        benchdata::KeptDatabase("cyrillic_rows_none_v1",
                                [](const std::string& f) { FillRows(f, "NONE", "VARCHAR(80)", "CHAR(20)"); });
    return file;
}

// A database and the connection's lines to read it with.
struct TCyrillicSource {
    const char* name;
    const std::string& (*database)();
    const char* lines;
};

inline constexpr TCyrillicSource kSources[] = {
    {"Win1251AsUtf8", Win1251Database, "user_name=SYSDBA\nlc_ctype=UTF8"},
    {"NoneAsBytes", NoneDatabase, "user_name=SYSDBA"},
    {"Win1251AsWin1251", Win1251Database, "user_name=SYSDBA\nlc_ctype=WIN1251"},
    {"Win1251AsNone", Win1251Database, "user_name=SYSDBA"},
    {"Koi8rAsUtf8", Koi8rDatabase, "user_name=SYSDBA\nlc_ctype=UTF8"},
    {"Koi8rAsKoi8r", Koi8rDatabase, "user_name=SYSDBA\nlc_ctype=KOI8R"},
    {"Koi8rAsNone", Koi8rDatabase, "user_name=SYSDBA"},
    {"Utf8AsUtf8", Utf8Database, "user_name=SYSDBA\nlc_ctype=UTF8"},
    {"Utf8AsNone", Utf8Database, "user_name=SYSDBA"},
    {"Utf8AsWin1251", Utf8Database, "user_name=SYSDBA\nlc_ctype=WIN1251"},
};

inline void Connect(fbtest::TConnection& c) {
    c.db->SetConnected(true);
    c.tr->StartTransaction();
}

// Every value read into its native form: the id as a number, both texts as the program's UTF-8.
inline void FetchThroughTFIBQuery(benchmark::State& state, const TCyrillicSource& source) {
    fbtest::TConnection c(source.database(), source.lines);
    Connect(c);
    TObjectPtr<TFIBQuery> q = MakeComponent<TFIBQuery>(nullptr);
    q->SetDatabase(c.db.get());
    q->SetTransaction(c.tr.get());
    q->SQL().SetText(kSelect);
    std::int64_t integers = 0;
    std::size_t textBytes = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        q->Execute();
        TFIBXSQLDA& fields = q->GetFields();
        for (; !q->Eof(); q->Next(), ++rows) {
            integers += fields[0].ReadAsInteger();
            textBytes += fields[1].ReadAsString().size() + fields[2].ReadAsString().size();
        }
        q->Close();
    }
    benchmark::DoNotOptimize(integers + static_cast<std::int64_t>(textBytes));
    if (rows != kRows)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The client API alone, the engine's bytes read in place as the program's string of each text:
// the least a fetch of these rows costs on the connection.
inline void FetchBare(benchmark::State& state, const TCyrillicSource& source) {
    fbtest::TConnection c(source.database(), source.lines);
    Connect(c);
    fetchbench::TBareSelect select(c.db->GetClientLibrary(), c.db->HandleAddress(), c.tr->HandleAddress(),
                                   kSelect);
    std::int64_t integers = 0;
    std::size_t textBytes = 0;
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = select.Fetch([&](const XSQLVAR* vars) {
            integers += *reinterpret_cast<const ISC_LONG*>(vars[0].sqldata);
            std::int16_t length = 0;
            std::memcpy(&length, vars[1].sqldata, 2);
            textBytes += std::string(vars[1].sqldata + 2, static_cast<std::size_t>(length)).size() +
                         std::string(vars[2].sqldata, static_cast<std::size_t>(vars[2].sqllen)).size();
        });
    benchmark::DoNotOptimize(integers + static_cast<std::int64_t>(textBytes));
    if (rows != kRows)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The bytes of a code page as UTF-8 through iconv, as a program on the bare client API makes its
// text; UTF-8 and NONE bytes are taken as they are.
class TBareConverter {
  public:
    explicit TBareConverter(int charSet)
        : cd_(iconv_open("UTF-8", charSet == 52   ? "CP1251"
                                  : charSet == 63 ? "KOI8-R"
                                                  : "UTF-8")),
          converts_(charSet == 52 || charSet == 63) {}
    ~TBareConverter() { iconv_close(cd_); }
    TBareConverter(const TBareConverter&) = delete;
    TBareConverter& operator=(const TBareConverter&) = delete;
    std::string operator()(const char* bytes, std::size_t length) {
        if (!converts_)
            return std::string(bytes, length);
        std::array<char, 512> out{};
        char* in = const_cast<char*>(bytes);
        char* to = out.data();
        std::size_t outLeft = out.size();
        iconv(cd_, &in, &length, &to, &outLeft);
        return std::string(out.data(), out.size() - outLeft);
    }

  private:
    iconv_t cd_;
    bool converts_;
};

// The bare loop that also gives the program's UTF-8 of each text, converted by iconv where the
// engine gave a code page: the same work the library does for the connection.
inline void FetchBareConverting(benchmark::State& state, const TCyrillicSource& source) {
    fbtest::TConnection c(source.database(), source.lines);
    Connect(c);
    fetchbench::TBareSelect select(c.db->GetClientLibrary(), c.db->HandleAddress(), c.tr->HandleAddress(),
                                   kSelect);
    std::unique_ptr<TBareConverter> convert;
    std::int64_t integers = 0;
    std::size_t textBytes = 0;
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = select.Fetch([&](const XSQLVAR* vars) {
            if (!convert)
                convert = std::make_unique<TBareConverter>(vars[1].sqlsubtype & 0xFF);
            integers += *reinterpret_cast<const ISC_LONG*>(vars[0].sqldata);
            std::int16_t length = 0;
            std::memcpy(&length, vars[1].sqldata, 2);
            textBytes += (*convert)(vars[1].sqldata + 2, static_cast<std::size_t>(length)).size() +
                         (*convert)(vars[2].sqldata, static_cast<std::size_t>(vars[2].sqllen)).size();
        });
    benchmark::DoNotOptimize(integers + static_cast<std::int64_t>(textBytes));
    if (rows != kRows)
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * rows);
}

// Registers the peer once for each source, as BM_<peer>/<source>.
template <typename Peer>
void RegisterForEachSource(const std::string& peerName, Peer peer) {
    for (const TCyrillicSource& source : kSources)
        benchmark::RegisterBenchmark(("BM_" + peerName + "/" + source.name).c_str(),
                                     [peer, &source](benchmark::State& state) { peer(state, source); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1);
}

}  // namespace cyrillicbench
