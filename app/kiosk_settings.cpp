#include "app/kiosk_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/settings_values.h"
#include "platform/os/paths.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace {

// The keys of section "options", each value read by its key's rule; a value that the rule cannot
// read gives what the rule gives, and a warning.
class TOptions {
  public:
    TOptions(const TIniFile& ini, const TSettingsWarning& warn) : ini_(ini), warn_(warn) {}

    std::string Text(const char* key, std::string_view def) const {
        return ini_.ReadString(kSection, key, def);
    }

    // A missing key or an empty value gives the default without a word.
    std::int32_t Integer(const char* key, std::int32_t def) const {
        const std::string text = Text(key, "");
        std::int32_t value;
        if (TryStrToInt(text, value))
            return value;
        if (!text.empty())
            Warn(key, text, "is not an integer", IntToStr(def) + " is used instead");
        return def;
    }

    // Every boolean key is false unless set.
    bool Boolean(const char* key) const {
        const std::string text = Text(key, "False");
        const std::optional<bool> value = BoolText(text);
        if (!value && !text.empty())
            Warn(key, text, "is neither a number nor True or False", "false is used instead");
        return value.value_or(false);
    }

    // "checkUserGroupIds" as JSON text for the lenient parser; a text that does not parse is sent as null.
    std::string UserGroupIds(const char* key) const {
        const std::string text = Text(key, "");
        std::string ids = UserGroupIdsText(text);
        if (ParseUserGroupIds(ids).is_null())
            Warn(key, text, "is not a list of numbers", "null is sent instead");
        return ids;
    }

    // "messageTimeout" (seconds) as the return timer's interval: a negative time counts as 0 (never
    // fires: only OK returns to idle), one past the timer's range is capped.
    std::uint32_t ReturnInterval(const char* key, std::int32_t def) const {
        const std::int32_t seconds = Integer(key, def);
        const auto interval = std::clamp<std::int64_t>(std::int64_t{seconds} * 1000, 0, UINT32_MAX);
        if (interval != std::int64_t{seconds} * 1000)
            Warn(key, Text(key, ""), "is out of the timer's range",
                 IntToStr(interval / 1000) + " is used instead" +
                     (interval == 0 ? ": only OK returns to idle" : ""));
        return static_cast<std::uint32_t>(interval);
    }

    // A colour text of any length but six gives the caption-text colour; six characters that are not
    // all hexadecimal digits raise EConvertError.
    std::uint32_t Colour(const char* key, std::string_view def) const {
        const std::string text = Text(key, def);
        const std::uint32_t colour = ParseHtmlColor(text);
        if (colour == kCaptionTextColor)
            Warn(key, text, "is not a colour RRGGBB or #RRGGBB", "the caption-text colour is used instead");
        return colour;
    }

  private:
    static constexpr const char* kSection = "options";

    void Warn(const char* key, const std::string& value, const char* problem,
              const std::string& instead) const {
        if (warn_)
            warn_("Setting " + std::string(key) + "=\"" + value + "\" " + problem + "; " + instead);
    }

    const TIniFile& ini_;
    const TSettingsWarning& warn_;
};

void ReadLogin(const TOptions& o, TKioskSettings& s) {
    s.UserId = o.Integer("user", -1);
    s.Password = o.Text("password", "");
    s.Host = o.Text("host", "");
    s.ClinicId = o.Integer("clinic_id", 0);
    s.InfoPosition = o.Integer("info_position", 0);
}

void ReadChecks(const TOptions& o, TKioskSettings& s) {
    s.CheckUserGroupIds = o.UserGroupIds("checkUserGroupIds");
    s.CheckTime = o.Boolean("checkTime");
    s.CheckLab = o.Boolean("checkLab");
    s.CheckVisitAfter = o.Integer("checkVisitAfter", 0);
    s.CheckDocument = o.Boolean("checkDocument");
    s.CheckSocialStatus = o.Boolean("checkSocialStatus");
    s.CheckBirthplaces = o.Boolean("checkBirthplaces");
    s.CheckRegion = o.Integer("checkRegion", 0);
    s.CheckRoom = o.Boolean("checkRoom");
    s.CheckOkato = o.Boolean("checkOkato");
    s.CheckSmo = o.Boolean("checkSmo");
    s.CheckEnp = o.Boolean("checkEnp");
    s.CheckOmsNumber = o.Boolean("checkOmsNumber");
    s.CheckAreaMo = o.Boolean("checkAreaMo");
}

void ReadScreen(const TOptions& o, TKioskSettings& s) {
    s.MessageTemplate = o.Text("messageTemplate", "Пройдите в кабинет {room}");
    s.TimeTemplate = o.Text("timeTemplate", "dddd dd.mm.yyyy hh:mm");
    s.TimeX = o.Integer("timeX", 10);
    s.TimeY = o.Integer("timeY", 180);
    s.ReturnInterval = o.ReturnInterval("messageTimeout", 10);
    s.TimeFontName = o.Text("timeFontName", "Verdana");
    s.TimeFontSize = o.Integer("timeFontSize", 16);
    s.TimeFontColor = o.Colour("timeFontColor", "#FF0000");
}

}  // namespace

std::string KioskSettingsFileName() {
    return ChangeFileExt(ExecutablePath(), ".ini");
}

void ReadKioskSettings(const TIniFile& ini, TKioskSettings& settings, const TSettingsWarning& warn) {
    const TOptions options(ini, warn);
    settings.Splash = options.Text("splash", "");
    ReadLogin(options, settings);
    ReadChecks(options, settings);
    ReadScreen(options, settings);
}

TKioskSettings ReadKioskSettings(const TIniFile& ini, const TSettingsWarning& warn) {
    TKioskSettings settings;
    ReadKioskSettings(ini, settings, warn);
    return settings;
}
