#pragma once
// A benchmark's database on the embedded engine, made once and kept in the build tree
// (FETCH_BENCH_DATA_DIR) so that later runs start at once. A new one is filled in the engine's
// scratch folder and copied in whole, so an interrupted run never leaves a partial file kept.
#include <filesystem>
#include <string>

#include "tests/firebird/engine_database.h"

namespace benchdata {

// The kept file of that name, or a new database filled by `fill` (given its path) and kept.
template <typename Fill>
std::string KeptDatabase(const std::string& name, Fill fill) {
    namespace fs = std::filesystem;
    fbtest::TEngineFolder& engine = fbtest::TEngineFolder::Get();  // sets the engine up first
    const fs::path kept = fs::path(FETCH_BENCH_DATA_DIR) / (name + ".fdb");
    if (fs::exists(kept))
        return kept.string();
    const std::string made = engine.CreateDatabase(name);
    fill(made);
    fs::create_directories(kept.parent_path());
    const fs::path partial = kept.string() + ".partial";
    fs::copy_file(made, partial, fs::copy_options::overwrite_existing);
    fs::rename(partial, kept);
    return kept.string();
}

}  // namespace benchdata
