#include "platform/ui/calendar_texts.h"

#include <string_view>

#include "platform/rtl/strings.h"

namespace {

struct TodayWord {
    std::string_view Language;
    std::string_view Word;
};

// No locale database names the day, so the calendar keeps the word itself.
constexpr TodayWord kTodayWords[] = {
    {"ru", "Сегодня"}, {"uk", "Сьогодні"}, {"be", "Сёння"}, {"de", "Heute"}, {"fr", "Aujourd'hui"},
};

std::string_view TodayWordOf(const std::string& language) {
    for (const TodayWord& entry : kTodayWords)
        if (entry.Language == language)
            return entry.Word;
    return "Today";
}

// Locales give stand-alone month names in lower case where their language writes them so in a
// sentence; a title begins with a capital.
std::string Capitalised(const std::string& name) {
    const std::string_view first = Utf8Left(name, 1);
    return AnsiUpperCase(first) + name.substr(first.size());
}

}  // namespace

std::string CalendarTitle(TDateTime month) {
    int year = 0, monthOfYear = 0, day = 0;
    DecodeDate(month, year, monthOfYear, day);
    return Capitalised(FormatSettings().StandAloneMonthNames[monthOfYear - 1]) + " " + std::to_string(year);
}

std::string CalendarTodayText(TDateTime today) {
    return std::string(TodayWordOf(FormatSettings().Language)) + ": " + DateToStr(today);
}
