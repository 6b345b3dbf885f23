#pragma once
// The month calendar's texts in the language of the date locale (platform/rtl FormatSettings):
// the title names the month on its own, and the today line gives the locale's word with the short
// date the rest of the program writes.
#include <string>

#include "platform/rtl/datetime.h"

// "Декабрь 2026" under ru_RU, "December 2026" under C: the stand-alone month name, capitalised as a
// title, and the year.
std::string CalendarTitle(TDateTime month);
// "Сегодня: 12.12.2026" under ru_RU; English for a language the calendar does not know.
std::string CalendarTodayText(TDateTime today);
