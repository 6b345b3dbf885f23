// The kiosk's settings file: its bytes in any encoding, TIniFile and the kiosk's reading of every key,
// user group ids and the warnings of unreadable values included.
#include <nlohmann/json.hpp>

#include "app/kiosk_settings.h"
#include "app/settings_text.h"
#include "app/settings_values.h"
#include "fuzz/fuzz_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TIniFile ini(FuzzScratchFile(data, size), SettingsTextAsUtf8);
    TKioskSettings settings;
    try {
        ReadKioskSettings(ini, settings, [](const std::string& warning) {
            if (warning.empty())
                __builtin_trap();  // a warning always names the key and its value
        });
    } catch (const EConvertError&) {
        // a clock colour that is not hexadecimal: reported at window creation
    }
    (void)ParseUserGroupIds(settings.CheckUserGroupIds);
    for (const std::string& key : ini.ReadSection("options")) StripHash(ini.ReadString("options", key, ""));
    return 0;
}
