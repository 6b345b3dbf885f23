// The registry store's file: read as the root HKEY_CURRENT_USER. A file that reads is written back
// with one more value and must read again, with that value.
#include <cstdlib>

#include "fuzz/fuzz_file.h"
#include "platform/os/registry_store.h"

namespace {

// The keys and values below a key, to a bounded depth.
void Walk(const RegistryStore& store, const std::string& path, int depth) {
    for (const std::string& name : store.ValueNames(HKEY_CURRENT_USER, path))
        (void)store.ReadValue(HKEY_CURRENT_USER, path, name);
    if (depth == 0)
        return;
    for (const std::string& key : store.SubKeyNames(HKEY_CURRENT_USER, path))
        Walk(store, path.empty() ? key : path + "\\" + key, depth - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TFuzzScratchFolder& folder = TFuzzScratchFolder::Get();
    folder.Empty();
    const std::string file = folder.Path() + "/HKEY_CURRENT_USER.reg";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    RegistryStore store(folder.Path());
    try {
        Walk(store, "", 3);
    } catch (const ERegistryException&) {
        return 0;  // damaged or cut short: refused
    }
    const RegistryValue added{TRegDataType::rdString, "fuzz \"value\"\n%", 0};
    store.WriteValue(HKEY_CURRENT_USER, "Fuzz\\Added", "Value", added);
    const auto back = store.ReadValue(HKEY_CURRENT_USER, "Fuzz\\Added", "Value");
    if (!back || back->text != added.text)
        std::abort();
    Walk(store, "", 3);
    return 0;
}
