/*
 * Converts TDateTime values (days since 1899-12-30 as a double) to and from calendar fields, Unix
 * milliseconds and local or UTC time, and loads the locale's day and month names and separators.
 * Encoding checks each field's range, turns the date into a day number with DaysFromCivil and
 * shifts it by UnixDateDelta. Every decoder first rounds the value once, to milliseconds or
 * 1/10000 s, then splits off the date with CivilFromDays. Zone changes go through whole-second
 * time_t and the C library's localtime_r and mktime. FormatSettings loads the locale on first use
 * and publishes it through an atomic pointer; ReloadFormatSettings publishes a new set and keeps
 * every older one alive.
 */
#include "platform/rtl/datetime.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting the year from March 1 puts the leap day last, so Jan and Feb belong to the year
    // before; the era division floors for negative years.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1: March 1 gives (0+2)/5+0 = 0, and January 1 gives
    // (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1970-01-01: y=1969, era 4, yoe 369, doy 306, doe 135080, and
    // 4*146097+135080-719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. The final year adds one for January and February, which undoes the
// March-based year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Whole days since 1899-12-30 and milliseconds of the day, rounded to the millisecond.
void SplitDateTime(TDateTime dt, std::int64_t& days, std::int64_t& msOfDay) {
    // Days truncate toward zero and the time of day uses the absolute value. For -1.25, total is
    // -108000000, days is -1 and msOfDay is 21600000 (06:00), so a negative date keeps a positive
    // time.
    const std::int64_t total = std::llround(dt * MSecsPerDay);
    days = total / kMsPerDay;
    msOfDay = std::llabs(total) % kMsPerDay;
}

// struct tm counts years from 1900 and months from 0. EncodeDate throws when the year falls
// outside 1..9999.
TDateTime FromTm(const struct tm& t, int ms) {
    return EncodeDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) +
           EncodeTime(t.tm_hour, t.tm_min, t.tm_sec, ms);
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // EncodeDate(1970, 1, 1) gives 0 + 25569 = 25569.0.
    result = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
        return false;
    // 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    result = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError("Invalid argument to time encode");
    return r;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    std::int64_t days, ms;
    SplitDateTime(dt, days, ms);
    // CivilFromDays counts from 1970-01-01, hence the shift by UnixDateDelta.
    CivilFromDays(days - UnixDateDelta, year, month, day);
}

namespace {

void TimeOfDay(std::int64_t ms, int& hour, int& min, int& sec, int& msec) {
    // ms always lies in 0..86399999, so hour stays within 0..23.
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

}  // namespace

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    std::int64_t days, ms;
    SplitDateTime(dt, days, ms);
    TimeOfDay(ms, hour, min, sec, msec);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
    std::int64_t days, ms;
    SplitDateTime(dt, days, ms);
    CivilFromDays(days - UnixDateDelta, year, month, day);
    TimeOfDay(ms, hour, min, sec, msec);
}

void DecodeDateTimeFine(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec,
                        int& tenThousandths) {
    constexpr std::int64_t kUnitsPerDay = TenThousandthsPerDay;
    const std::int64_t total = std::llround(dt * static_cast<double>(kUnitsPerDay));
    const std::int64_t units = std::llabs(total) % kUnitsPerDay;
    CivilFromDays(total / kUnitsPerDay - UnixDateDelta, year, month, day);
    // 36000000 is 3600 * 10000, the units in one hour.
    hour = static_cast<int>(units / 36000000);
    min = static_cast<int>(units / 600000 % 60);
    sec = static_cast<int>(units / 10000 % 60);
    tenThousandths = static_cast<int>(units % 10000);
}

std::int32_t TimeOfDayTenThousandths(TDateTime dt) {
    const double fraction = std::fabs(dt - std::trunc(dt));
    const std::int64_t units = std::llround(fraction * static_cast<double>(TenThousandthsPerDay));
    // The clamp keeps a fraction just under 1 from rounding to a full day: 864000000 becomes
    // 863999999.
    return static_cast<std::int32_t>(std::min<std::int64_t>(units, TenThousandthsPerDay - 1));
}

int DayOfWeek(TDateTime dt) {
    std::int64_t days, ms;
    SplitDateTime(dt, days, ms);
    // 1899-12-30 was a Saturday (7).
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime IncDay(TDateTime dt, int days) {
    return dt + days;
}

TDateTime UnixMillisToDateTime(std::int64_t ms) {
    // Split first so that the fraction keeps its millisecond precision.
    std::int64_t days = ms / kMsPerDay, rest = ms % kMsPerDay;
    // Floors toward minus infinity: ms = -1 gives days -1 and rest 86399999, which is just before
    // 1970-01-01.
    if (rest < 0)
        rest += kMsPerDay, --days;
    return static_cast<double>(days + UnixDateDelta) + static_cast<double>(rest) / MSecsPerDay;
}

std::int64_t DateTimeToUnixMillis(TDateTime dt) {
    // No zone shift: 25569.5 gives 43200000.
    return std::llround((dt - UnixDateDelta) * MSecsPerDay);
}

TDateTime UtcToLocal(TDateTime utc) {
    const std::int64_t ms = DateTimeToUnixMillis(utc);
    // Floors to whole seconds for time_t and carries the rest as milliseconds: -1500 gives secs -2
    // and rest 500.
    std::int64_t secs = ms / 1000, rest = ms % 1000;
    if (rest < 0)
        rest += 1000, --secs;
    time_t t = static_cast<time_t>(secs);
    struct tm local {};
    localtime_r(&t, &local);
    return FromTm(local, static_cast<int>(rest));
}

TDateTime LocalToUtc(TDateTime local) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(local, y, mo, d);
    DecodeTime(local, h, mi, s, ms);
    struct tm t {};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    // -1 lets mktime decide whether daylight saving applies at that local time. The milliseconds
    // are added back after it, since struct tm has none.
    t.tm_isdst = -1;
    time_t secs = mktime(&t);
    return UnixMillisToDateTime(static_cast<std::int64_t>(secs) * 1000 + ms);
}

TDateTime Now() {
    return UtcToLocal(UnixMillisToDateTime(platform::CurrentClock().UnixMillis()));
}

TDateTime Date() {
    return std::trunc(Now());
}

TDateTime Time() {
    TDateTime n = Now();
    return n - std::trunc(n);
}

// ---- locale ----

namespace {

// Every set loaded is kept, since callers hold references to it; a reload is rare. Read without
// the lock: every traced or shown date asks.
std::mutex g_settingsMutex;
// Owns every set ever loaded; g_settings points at the newest.
std::vector<std::unique_ptr<TFormatSettings>> g_settingsLoaded;
std::atomic<const TFormatSettings*> g_settings{nullptr};

const char* kEnglishShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kEnglishLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* kEnglishShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kEnglishLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Falls back when there is no locale or the locale's text is empty.
std::string LangInfo(locale_t loc, nl_item item, const char* fallback) {
    const char* v = loc ? nl_langinfo_l(item, loc) : nullptr;
    return v && *v ? std::string(v) : std::string(fallback);
}

// The first character of a strftime date format that is neither a conversion nor a letter.
char SeparatorOf(const std::string& fmt, char fallback) {
    // The character after each '%' is skipped as the conversion letter: "%d.%m.%Y" gives '.'.
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%') {
            ++i;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(fmt[i])))
            return fmt[i];
    }
    return fallback;
}

// "ru" of "ru_RU.UTF-8"; nothing for the C and POSIX locales.
std::string LanguageOf(const char* localeName) {
    const std::string name = localeName != nullptr ? localeName : "";
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
}

std::unique_ptr<TFormatSettings> LoadSettings() {
    auto fs = std::make_unique<TFormatSettings>();
    // Looks in LC_ALL, then LC_TIME, then LANG, taking the first one that is set and not empty.
    const char* name = std::getenv("LC_ALL");
    if (!name || !*name)
        name = std::getenv("LC_TIME");
    if (!name || !*name)
        name = std::getenv("LANG");
    locale_t loc = newlocale(LC_TIME_MASK, name && *name ? name : "C", static_cast<locale_t>(0));
    // Language comes from the name only when newlocale accepted it; otherwise it is empty and the
    // "C" locale is used.
    fs->Language = LanguageOf(loc ? name : nullptr);
    if (!loc)
        loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    for (int i = 0; i < 7; ++i) {
        fs->ShortDayNames[i] = LangInfo(loc, ABDAY_1 + i, kEnglishShortDays[i]);
        fs->LongDayNames[i] = LangInfo(loc, DAY_1 + i, kEnglishLongDays[i]);
    }
    for (int i = 0; i < 12; ++i) {
        fs->ShortMonthNames[i] = LangInfo(loc, ABMON_1 + i, kEnglishShortMonths[i]);
        fs->LongMonthNames[i] = LangInfo(loc, MON_1 + i, kEnglishLongMonths[i]);
        // ALTMON falls back to the long name just loaded when the locale gives none.
        fs->StandAloneMonthNames[i] = LangInfo(loc, ALTMON_1 + i, fs->LongMonthNames[i].c_str());
    }
    fs->DateSeparator = SeparatorOf(LangInfo(loc, D_FMT, "%m/%d/%y"), '/');
    fs->TimeSeparator = SeparatorOf(LangInfo(loc, T_FMT, "%H:%M:%S"), ':');
    const std::string ds(1, fs->DateSeparator);
    // The order is always day, month, year, whatever D_FMT orders; only the separator comes from
    // the locale.
    fs->ShortDateFormat = "dd" + ds + "mm" + ds + "yyyy";
    if (loc) {
        // Empty where the locale keeps a 24-hour clock (ru_RU, de_DE): there "ampm" writes nothing.
        fs->TimeAMString = nl_langinfo_l(AM_STR, loc);
        fs->TimePMString = nl_langinfo_l(PM_STR, loc);
        freelocale(loc);
    }
    return fs;
}

}  // namespace

namespace {

// Under the lock.
const TFormatSettings& KeepSettings(std::unique_ptr<TFormatSettings> settings) {
    g_settingsLoaded.push_back(std::move(settings));
    // Stored only after the set is owned, so a reader that gets the pointer through the acquire
    // load sees the whole set. Older sets stay in the vector, so references to them stay valid.
    g_settings.store(g_settingsLoaded.back().get(), std::memory_order_release);
    return *g_settingsLoaded.back();
}

}  // namespace

const TFormatSettings& FormatSettings() {
    if (const TFormatSettings* settings = g_settings.load(std::memory_order_acquire))
        return *settings;
    std::lock_guard lock(g_settingsMutex);
    // Checked again under the lock, so threads that race past the first check load the locale only
    // once.
    if (const TFormatSettings* settings = g_settings.load(std::memory_order_acquire))
        return *settings;
    return KeepSettings(LoadSettings());
}

void ReloadFormatSettings() {
    std::lock_guard lock(g_settingsMutex);
    // Always loads and publishes a new set; references from earlier calls still refer to the old
    // one.
    KeepSettings(LoadSettings());
}
