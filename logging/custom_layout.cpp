/*
 * Holds the layout's date format, starting from the locale's short date format, and stamps each
 * new setting with a number that is unique in the process.
 */
#include "logging/custom_layout.h"

#include <atomic>

#include "platform/rtl/datetime.h"

namespace {
const char* const DateFormatOption = "dateFormat";
}

TLogCustomLayout::TLogCustomLayout() {
    TLogCustomLayout::SetOption(DateFormatOption, FormatSettings().ShortDateFormat);
}

void TLogCustomLayout::SetOption(std::string_view name, std::string_view value) {
    TLogOptionHandler::SetOption(name, value);
    // An empty value keeps both the current format and its stamp.
    if (name == DateFormatOption && !value.empty()) {
        static std::atomic<std::uint64_t> lastStamp{0};
        dateFormat_ = value;
        dateFormatStamp_ = ++lastStamp;
    }
}
