#pragma once
// The text of the date part, formatted once per second and thread: within the second only the
// milliseconds change, written into the kept text where the format prints them as "zzz".
#include <string_view>

#include "platform/rtl/datetime.h"

std::string_view PatternDateText(std::string_view format, TDateTime time);
