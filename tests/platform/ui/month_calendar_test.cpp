// Month calendar: the parts a point hits, title buttons, day clicks, keys, week numbers and the size
// the month needs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/input.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/virtual_keys.h"
#include "tests/support/locale_scope.h"

namespace {

// Headless metrics at the default font: cells of 29 x 17 (a day name of three characters and room
// beside it), a title 23 high, 4 pixels of margin.
// March 2026 begins on a Sunday: its first row runs from Monday 23 February.
class MonthCalendarTest : public ::testing::Test {
  protected:
    // ProcessMessages lets the calendar lay itself out and paint before any hit test. SetFocus
    // sends the simulated keys to the calendar.
    void SetUp() override {
        Application->CreateForm(&form);
        form->SetBounds(0, 0, 400, 300);
        calendar = NewComponent<TMonthCalendar>(form);
        calendar->SetParent(form);
        calendar->SetDate(EncodeDate(2026, 3, 15));
        form->Show();
        ui.ProcessMessages();
        calendar->SetFocus();
    }
    // Centre of a day cell: x is the 4 margin plus column·29 plus 14, and y is the title 23 plus
    // (row + 1)·17 plus 8. The +1 skips the day-name row, so row -1 hits the names and row 6 the
    // today line. Example: Cell(2, 6) = {4+174+14, 23+51+8} = {192, 82}.
    static TPoint Cell(int row, int column) { return {4 + column * 29 + 14, 23 + (row + 1) * 17 + 8}; }
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TMonthCalendar* calendar = nullptr;
};

// With the first row starting at 23 February: Cell(0, 0) is 23 February, a previous-month day.
// Cell(2, 6), the third row's Sunday, is 15 March. Cell(5, 6), the last row's Sunday, is 5 April.
// x = 500 lies past the 211-wide calendar.
TEST_F(MonthCalendarTest, HitTestNamesThePartUnderThePoint) {
    struct Case {
        TPoint at;
        UINT hit;
        int day;
    } cases[] = {
        {{8, 8}, MCHT_TITLEBTNPREV, 0},          {{200, 8}, MCHT_TITLEBTNNEXT, 0},
        {{85, 10}, MCHT_TITLEMONTH, 0},          {{125, 10}, MCHT_TITLEYEAR, 0},
        {Cell(-1, 3), MCHT_CALENDARDAY, 0},      {Cell(2, 6), MCHT_CALENDARDATE, 15},
        {Cell(0, 0), MCHT_CALENDARDATEPREV, 23}, {Cell(5, 6), MCHT_CALENDARDATENEXT, 5},
        {Cell(6, 2), MCHT_TODAYLINK, 0},         {{500, 10}, MCHT_NOWHERE, 0},
    };
    for (const auto& c : cases) {
        MCHITTESTINFO info;
        info.pt = c.at;
        EXPECT_EQ(MonthCal_HitTest(calendar->Handle(), &info), c.hit) << c.at.X << "," << c.at.Y;
        // Only day hits fill wDay, so only those cases give a nonzero day to check.
        if (c.day != 0) {
            EXPECT_EQ(info.st.wDay, c.day) << c.at.X << "," << c.at.Y;
        }
    }
}

// Clicks run in sequence, each from the state the last one left. The previous and next buttons
// keep day 15. Cell(1, 2), the second row's Wednesday, is 4 March. The next-month day turns the
// page to April. The today link, row 6, picks the clock's date.
TEST_F(MonthCalendarTest, TitleButtonsAndDaysAreClickedThrough) {
    struct Case {
        TPoint at;
        TDateTime want;
    } cases[] = {
        {{8, 8}, EncodeDate(2026, 2, 15)},
        {{200, 8}, EncodeDate(2026, 3, 15)},
        {Cell(1, 2), EncodeDate(2026, 3, 4)},
        {Cell(5, 6), EncodeDate(2026, 4, 5)},   // a day of the next month turns the page
        {Cell(-1, 1), EncodeDate(2026, 4, 5)},  // the day names pick nothing
        {Cell(6, 0), ::Date()},
    };
    for (const auto& c : cases) {
        ui.ClickAt(calendar, c.at);
        EXPECT_EQ(calendar->Date(), c.want) << c.at.X << "," << c.at.Y;
    }
}

// Each key starts from the last result. Right adds one day and Down adds seven. End goes to the
// month's last day. PageDown keeps the day but clamps 31 to April's 30. Ctrl+PageUp goes back a
// year. Home goes to the 1st. Left and Up step back one day and one week.
TEST_F(MonthCalendarTest, KeysMoveTheDate) {
    struct Case {
        WORD key;
        TShiftState shift;
        TDateTime want;
    } cases[] = {
        {VK_RIGHT, {}, EncodeDate(2026, 3, 16)},       {VK_DOWN, {}, EncodeDate(2026, 3, 23)},
        {VK_END, {}, EncodeDate(2026, 3, 31)},         {VK_NEXT, {}, EncodeDate(2026, 4, 30)},
        {VK_PRIOR, {ssCtrl}, EncodeDate(2025, 4, 30)}, {VK_HOME, {}, EncodeDate(2025, 4, 1)},
        {VK_LEFT, {}, EncodeDate(2025, 3, 31)},        {VK_UP, {}, EncodeDate(2025, 3, 24)},
    };
    for (const auto& c : cases) {
        ui.PressKey(c.key, c.shift);
        EXPECT_EQ(calendar->Date(), c.want) << c.key;
    }
    // The shown month follows the date, to March 2025.
    EXPECT_EQ(calendar->ShownMonth(), EncodeDate(2025, 3, 1));
}

TEST_F(MonthCalendarTest, WeekNumbersWidenTheMinimalSize) {
    // Width 211 = 4 + 7·29 + 4. Height 163 = title 23 + 8 rows of 17 (day names, six weeks, today
    // line) + 4.
    EXPECT_EQ(calendar->MinReqRect(), (TRect{0, 0, 211, 163}));
    EXPECT_EQ(calendar->Width(), 211) << "sized to the month";
    calendar->SetWeekNumbers(true);
    // Week numbers add one cell column: 211 + 29 = 240. x = 10 then falls in that column, beside
    // the second week row.
    EXPECT_EQ(calendar->Width(), 240);
    MCHITTESTINFO info;
    info.pt = {10, Cell(1, 0).Y};
    EXPECT_EQ(MonthCal_HitTest(calendar->Handle(), &info), MCHT_CALENDARWEEKNUM);
    calendar->SetShowToday(false);
    EXPECT_EQ(calendar->Height(), 163 - 17);
    struct Case {
        TDateTime date;
        int week;
    } weeks[] = {
        {EncodeDate(2026, 1, 1), 1},
        {EncodeDate(2021, 1, 3), 53},
        {EncodeDate(2024, 12, 30), 1},
        {EncodeDate(2026, 3, 15), 11},
    };
    // ISO weeks: a 3 January can still be week 53 of the year before, and a 30 December can be
    // week 1 of the next year.
    for (const auto& w : weeks) EXPECT_EQ(IsoWeekOf(w.date), w.week) << w.date;
}

}  // namespace

TEST_F(MonthCalendarTest, TheYearsArrowsShowAfterAClickOnTheYearAndStepIt) {
    // Integer halves, so the centre rounds toward the rectangle's top-left.
    auto centre = [](const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
    EXPECT_FALSE(calendar->YearSpinShown());
    ui.ClickAt(calendar, {125, 10});
    ASSERT_TRUE(calendar->YearSpinShown());
    TPoint up = centre(calendar->YearSpinButton(true));
    TPoint down = centre(calendar->YearSpinButton(false));
    // The two arrows must not overlap, or a click at one arrow's centre could be taken by the
    // other.
    EXPECT_TRUE(IntersectRect(calendar->YearSpinButton(true), calendar->YearSpinButton(false)).IsEmpty());
    MCHITTESTINFO info;
    info.pt = up;
    // The arrows lie over the year, so a hit test there still reports MCHT_TITLEYEAR.
    EXPECT_EQ(MonthCal_HitTest(calendar->Handle(), &info), MCHT_TITLEYEAR);
    struct Case {
        TPoint at;
        TDateTime want;
        bool spinAfter;
    } cases[] = {
        {up, EncodeDate(2027, 3, 15), true},
        {down, EncodeDate(2026, 3, 15), true},
        {down, EncodeDate(2025, 3, 15), true},
        {Cell(1, 2), EncodeDate(2025, 3, 5), false},  // a click elsewhere puts them away
    };
    // Up adds a year and Down takes one off, keeping 15 March. In March 2025 the second row runs
    // from 3 March, so Cell(1, 2) is 5 March, and that click hides the arrows.
    for (const auto& c : cases) {
        ui.ClickAt(calendar, c.at);
        EXPECT_EQ(calendar->Date(), c.want) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(calendar->YearSpinShown(), c.spinAfter) << c.at.X << "," << c.at.Y;
    }
}

TEST_F(MonthCalendarTest, TheRangeBoundsClicksKeysAndPages) {
    SYSTEMTIME range[2] = {DateToSystemTime(EncodeDate(2026, 3, 10)),
                           DateToSystemTime(EncodeDate(2026, 3, 20))};
    // A range of 10 to 20 March 2026, with both bounds given. GetRange must report both flags and
    // the same dates.
    ASSERT_TRUE(MonthCal_SetRange(calendar->Handle(), GDTR_MIN | GDTR_MAX, range));
    SYSTEMTIME read[2];
    EXPECT_EQ(MonthCal_GetRange(calendar->Handle(), read), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(SystemTimeToDate(read[0]), EncodeDate(2026, 3, 10));
    EXPECT_EQ(SystemTimeToDate(read[1]), EncodeDate(2026, 3, 20));

    // In March 2026 the second row runs 2–8 and the fourth 16–22. So Cell(1, 3) is 5 March,
    // Cell(3, 5) is 21 and Cell(3, 4) is 20.
    ui.ClickAt(calendar, Cell(1, 3));  // 5 March
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15)) << "a day before the minimum is refused";
    ui.ClickAt(calendar, Cell(3, 5));  // 21 March
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15)) << "a day after the maximum is refused";
    ui.ClickAt(calendar, Cell(3, 4));  // 20 March
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 20));

    struct Case {
        WORD key;
        TShiftState shift;
        TDateTime want;
    } cases[] = {
        {VK_RIGHT, {}, EncodeDate(2026, 3, 20)},  // stops at the maximum
        {VK_DOWN, {}, EncodeDate(2026, 3, 20)},
        {VK_NEXT, {}, EncodeDate(2026, 3, 20)},  // April lies wholly beyond it
        {VK_UP, {}, EncodeDate(2026, 3, 13)},
        {VK_UP, {}, EncodeDate(2026, 3, 10)},  // a week back would pass the minimum: stops at it
        {VK_LEFT, {}, EncodeDate(2026, 3, 10)},
        {VK_PRIOR, {ssCtrl}, EncodeDate(2026, 3, 10)},
        {VK_END, {}, EncodeDate(2026, 3, 20)},
        {VK_HOME, {}, EncodeDate(2026, 3, 10)},
    };
    // Each key is clamped into the range rather than refused. Up from 13 would reach 6 and stops
    // at 10. End and Home give 31 and 1, clamped to 20 and 10.
    for (const auto& c : cases) {
        ui.PressKey(c.key, c.shift);
        EXPECT_EQ(calendar->Date(), c.want) << c.key;
    }
    // The next button, then the year, then its up arrow, clicked two pixels inside its corner.
    // Every later month lies past the maximum, so the shown month stays March.
    ui.ClickAt(calendar, {200, 8});
    ui.ClickAt(calendar, {125, 10});
    TRect up = calendar->YearSpinButton(true);
    ui.ClickAt(calendar, {up.Left + 2, up.Top + 2});
    EXPECT_EQ(calendar->ShownMonth(), EncodeDate(2026, 3, 1)) << "neither the page nor the year turns";

    calendar->SetMinDate(EncodeDate(2026, 3, 12));
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 12)) << "a new bound moves the date inside";
    calendar->SetDate(EncodeDate(2030, 1, 1));
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 20));
    // The same two dates swapped: SetRange must refuse a minimum after the maximum.
    SYSTEMTIME crossed[2] = {range[1], range[0]};
    EXPECT_FALSE(MonthCal_SetRange(calendar->Handle(), GDTR_MIN | GDTR_MAX, crossed))
        << "a minimum after the maximum";
    range[1] = {};
    // Setting with GDTR_MIN alone drops the maximum: GetRange then reports only GDTR_MIN and
    // MaxDate reads 0.
    ASSERT_TRUE(MonthCal_SetRange(calendar->Handle(), GDTR_MIN, range));
    EXPECT_EQ(MonthCal_GetRange(calendar->Handle(), read), GDTR_MIN);
    EXPECT_EQ(calendar->MaxDate(), 0);
}

TEST_F(MonthCalendarTest, DaysOutsideTheRangeAreGreyed) {
    calendar->SetMinDate(EncodeDate(2026, 3, 10));
    auto& log = ui.System().TextLog();
    log.Drawn.clear();
    calendar->Repaint();
    // Returns the colour of the first drawing of that text. "9" and "10" each show once in March
    // 2026's six rows, which end on 5 April.
    auto colourOf = [&](const std::string& day) {
        for (const auto& d : log.Drawn)
            if (d.Text == day)
                return d.Argb;
        ADD_FAILURE() << "not drawn: " << day;
        return 0u;
    };
    EXPECT_EQ(colourOf("9"), ColorToArgb(clGrayText));
    EXPECT_EQ(colourOf("10"), ColorToArgb(clWindowText));
}

// The title names the month alone (not the "декабря" of a date) and the today line speaks the
// locale's language with the short date the program writes elsewhere (DateToStr).
TEST_F(MonthCalendarTest, TitleAndTodayLineFollowTheLocale) {
    // The clock is fixed to 5 December and the shown date is 20 December, so the title and the
    // today line come from different dates.
    struct Case {
        const char* locale;
        const char* title;
        const char* today;
    } cases[] = {
        {"C", "December 2026", "Today: 05/12/2026"},
        {"en_US.UTF-8", "December 2026", "Today: 05/12/2026"},
        {"ru_RU.UTF-8", "Декабрь 2026", "Сегодня: 05.12.2026"},
        {"de_DE.UTF-8", "Dezember 2026", "Heute: 05.12.2026"},
        {"fr_FR.UTF-8", "Décembre 2026", "Aujourd'hui: 05/12/2026"},
    };
    ui.Clock().SetUnixMillis(1796472000000);  // noon UTC on 5 December 2026: that day in every zone
    calendar->SetDate(EncodeDate(2026, 12, 20));
    auto& log = ui.System().TextLog();
    for (const auto& c : cases) {
        // The scope covers one iteration, so each locale is undone before the next case and after
        // the test.
        testsupport::LocaleScope locale(c.locale);
        log.Drawn.clear();
        calendar->Repaint();
        const auto drawn = [&](const std::string& text) {
            return std::ranges::any_of(log.Drawn, [&](const auto& d) { return d.Text == text; });
        };
        EXPECT_TRUE(drawn(c.title)) << c.locale;
        EXPECT_TRUE(drawn(c.today)) << c.locale;
        // Takes the expected today text after ": ", e.g. "05.12.2026" for ru_RU, and checks that
        // DateToStr writes the same date.
        EXPECT_EQ(DateToStr(::Date()), std::string(c.today).substr(std::string(c.today).find(": ") + 2))
            << c.locale << ": the short date the program writes";
    }
}
