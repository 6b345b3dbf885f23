/*
 * Draws and runs a one-month calendar. Measure derives the cell sizes from the font, and
 * MinReqRect, TitleButton, DayCell and CalendarHitTest build the same layout from them. That
 * layout is a title bar with previous and next buttons, a row of day names, six week rows starting
 * on Mondays, an optional today line, and an optional week-number column on the left. Clicks and
 * keys pick new dates through Pick and TurnMonths, which both end in SetDate; SetDate updates
 * year_ and month_ and fires OnChange only when the date actually changes. Clicking the title's
 * year sets yearSpin_, any other click or leaving the control clears it, and while it is set the
 * spin buttons beside the year step whole years.
 */
#include "platform/ui/month_calendar.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/datetime.h"
#include "platform/ui/calendar_texts.h"
#include "platform/ui/draw_text.h"
#include "platform/ui/edge_drawing.h"
#include "platform/ui/frame_controls.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Margin in pixels left and right of the grid, also added once to the height.
constexpr int kMargin = 4;
// Six rows are enough for any month: a 31-day month starting on a Sunday takes 1 + 4 + 1 Monday
// weeks.
constexpr int kWeeks = 6;

int MondayIndex(TDateTime date) {
    // Turns DayOfWeek's 1..7 into 0 for Monday up to 6 for Sunday: Sunday gives (1+5)%7 = 6 and
    // Monday (2+5)%7 = 0.
    return (DayOfWeek(date) + 5) % 7;  // DayOfWeek: 1 Sunday
}

int DayNumber(TDateTime date) {
    // Whole days only; floor also drops the time of day for negative values.
    return static_cast<int>(std::floor(date));
}

}  // namespace

int IsoWeekOf(TDateTime date) {
    // The Thursday of the date's week decides the year the week belongs to.
    TDateTime thursday = DayNumber(date) - MondayIndex(date) + 3;
    int y = 0, m = 0, d = 0;
    DecodeDate(thursday, y, m, d);
    // Week 1 is the week holding the year's first Thursday, so the Thursday's distance from 1
    // January in whole weeks, plus 1, gives the week number: a Thursday 7 days after 1 January is
    // in week 7/7 + 1 = 2.
    return (DayNumber(thursday) - DayNumber(EncodeDate(y, 1, 1))) / 7 + 1;
}

UINT MonthCal_HitTest(HWND wnd, MCHITTESTINFO* info) {
    // Sends MCM_HITTEST to the window; for a TMonthCalendar, Dispatch answers it with
    // CalendarHitTest.
    return static_cast<UINT>(SendMessage(wnd, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetDate(::Date());
    AdjustSize();
}

void TMonthCalendar::SetDate(TDateTime value) {
    // The date is cut to whole days and passed through ClampToRange before it is decoded and
    // stored.
    value = ClampToRange(DayNumber(value));
    int d = 0;
    DecodeDate(value, year_, month_, d);
    // The repaint always happens, but OnChange fires only for a new date.
    bool changed = value != date_;
    date_ = value;
    Invalidate();
    if (changed && OnChange)
        OnChange(this);
}

void TMonthCalendar::SetWeekNumbers(bool value) {
    weekNumbers_ = value;
    AdjustSize();
    Invalidate();
}

void TMonthCalendar::SetShowToday(bool value) {
    showToday_ = value;
    AdjustSize();
    Invalidate();
}

void TMonthCalendar::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TMonthCalendar::AdjustSize() {
    if (!autoSize_)
        return;
    // An autosized calendar takes the minimum rectangle at its current position.
    TRect r = MinReqRect();
    SetBounds(Left(), Top(), r.Width(), r.Height());
}

TMonthCalendar::Metrics TMonthCalendar::Measure() const {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    // A day's cell is wide enough for its number and for its column's name, with room between names.
    int cellW = canvas.TextWidth("00");
    for (const std::string& name : FormatSettings().ShortDayNames)
        cellW = std::max(cellW, canvas.TextWidth(name));
    cellW += 8;
    int cellH = canvas.TextHeight("0") + 4;
    return {cellW, cellH, weekNumbers_ ? cellW : 0, cellH + 6};
}

TRect TMonthCalendar::MinReqRect() const {
    Metrics m = Measure();
    // Below the title come the day-name row, the six weeks and, when shown, the today line. With
    // 28x17 cells, TitleH 23, no week numbers and the today line on, the size is 2*4 + 7*28 = 204
    // wide and 4 + 23 + 8*17 = 163 high.
    int rows = 1 + kWeeks + (showToday_ ? 1 : 0);
    return {0, 0, 2 * kMargin + m.WeekW + 7 * m.CellW, kMargin + m.TitleH + rows * m.CellH};
}

TRect TMonthCalendar::TitleButton(bool next) const {
    Metrics m = Measure();
    // The buttons are square, 6 px less than the title's height, and placed 3 px from its top,
    // which leaves 3 px below them as well.
    int size = m.TitleH - 6;
    int left = next ? ClientWidth() - kMargin - size : kMargin;
    return Bounds(left, 3, size, size);
}

TRect TMonthCalendar::DayCell(int row, int column) const {
    Metrics m = Measure();
    // Row -1 is the day names.
    int top = m.TitleH + (row + 1) * m.CellH;
    // Row 0 starts one cell below the title, under the day names.
    return Bounds(kMargin + m.WeekW + column * m.CellW, top, m.CellW, m.CellH);
}

TDateTime TMonthCalendar::FirstShownDay() const {
    TDateTime first = ShownMonth();
    // Goes back MondayIndex days from ShownMonth() to the Monday on or before it.
    return first - MondayIndex(first);
}

TDateTime TMonthCalendar::CellDate(int row, int column) const {
    // Row 0, column 0 is that Monday, and each row adds 7 days.
    return FirstShownDay() + row * 7 + column;
}

UINT TMonthCalendar::CalendarHitTest(TPoint pos, SYSTEMTIME* day) const {
    if (!ClientRect().Contains(pos))
        return MCHT_NOWHERE;
    Metrics m = Measure();
    if (pos.Y < m.TitleH) {
        if (TitleButton(false).Contains(pos))
            return MCHT_TITLEBTNPREV;
        if (TitleButton(true).Contains(pos))
            return MCHT_TITLEBTNNEXT;
        // A click on the spin buttons counts as a year hit, which keeps yearSpin_ set.
        if (yearSpin_ && (YearSpinButton(true).Contains(pos) || YearSpinButton(false).Contains(pos)))
            return MCHT_TITLEYEAR;
        // Where no button is hit, the title splits into quarters: the second quarter is the month,
        // the third the year, and the rest background.
        int middle = ClientWidth() / 2;
        int quarter = ClientWidth() / 4;
        if (pos.X >= quarter && pos.X < middle)
            return MCHT_TITLEMONTH;
        if (pos.X >= middle && pos.X < middle + quarter)
            return MCHT_TITLEYEAR;
        return MCHT_TITLEBK;
    }
    // Integer division puts the day names at row -1 and the weeks at 0..5; with TitleH 23 and
    // CellH 17, y = 45 gives 22/17 - 1 = 0. Row 6 is the today line.
    int row = (pos.Y - m.TitleH) / m.CellH - 1;
    if (row >= kWeeks)
        return showToday_ && row == kWeeks ? MCHT_TODAYLINK : MCHT_CALENDARBK;
    int x = pos.X - kMargin;
    // In the week-number column, week rows hit a week number and the day-name row hits background.
    if (x < m.WeekW)
        return row >= 0 ? MCHT_CALENDARWEEKNUM : MCHT_CALENDARBK;
    int column = (x - m.WeekW) / m.CellW;
    if (x < 0 || column >= 7)
        return MCHT_CALENDARBK;
    // Row -1 inside the seven columns is the day-name row.
    if (row < 0)
        return MCHT_CALENDARDAY;
    TDateTime date = CellDate(row, column);
    if (day != nullptr)
        *day = DateToSystemTime(date);
    int y = 0, mo = 0, d = 0;
    DecodeDate(date, y, mo, d);
    if (mo == month_)
        return MCHT_CALENDARDATE;
    // Days outside the shown month report whether they lie before it or after it.
    return date < ShownMonth() ? MCHT_CALENDARDATEPREV : MCHT_CALENDARDATENEXT;
}

void TMonthCalendar::Dispatch(TMessage& Message) {
    // The MCHITTESTINFO's pt is read and its uHit and st are filled; the result is the hit code as
    // well.
    if (Message.Msg == MCM_HITTEST) {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(Message.LParam);
        info->uHit = CalendarHitTest(info->pt, &info->st);
        Message.Result = static_cast<LRESULT>(info->uHit);
        return;
    }
    if (Message.Msg == MCM_SETRANGE) {
        SetRangeMessage(Message);
        return;
    }
    if (Message.Msg == MCM_GETRANGE) {
        GetRangeMessage(Message);
        return;
    }
    // LParam points to the TRect that receives the minimum size; Result 1 reports success.
    if (Message.Msg == MCM_GETMINREQRECT) {
        *reinterpret_cast<TRect*>(Message.LParam) = MinReqRect();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TMonthCalendar::TurnMonths(int months) {
    // Counting months from year 0 carries across years: year 10, month 12 plus 1 gives 10*12 + 11
    // + 1 = 132, which is year 11, month 1.
    int index = year_ * 12 + (month_ - 1) + months;
    int year = index / 12;
    int month = index % 12 + 1;
    // A turn past year 1 or year 9999 is ignored.
    if (year < 1 || year > 9999)
        return;
    TDateTime first = EncodeDate(year, month, 1);
    TDateTime last = EncodeDate(year, month, DaysInMonth(year, month));
    // A bound of 0 means no bound. A month is refused only when it lies wholly beyond a bound, so
    // a month that a bound cuts into can still be shown.
    bool beyondMax = maxDate_ != 0 && first > maxDate_;
    bool beforeMin = minDate_ != 0 && last < minDate_;
    if (beyondMax || beforeMin)
        return;
    int y = 0, m = 0, d = 0;
    DecodeDate(date_, y, m, d);
    // The day of the month is kept, cut to the new month's length: the 31st turned into a 30-day
    // month becomes the 30th.
    Pick(EncodeDate(year, month, std::min(d, DaysInMonth(year, month))));
}

TRect TMonthCalendar::TitleYearRect() const {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    int titleWidth = canvas.TextWidth(CalendarTitle(ShownMonth()));
    int yearWidth = canvas.TextWidth(FormatDateTime("yyyy", ShownMonth()));
    // The title is drawn centred, so it ends at (width + title width)/2, and the year is taken to
    // be its last part.
    int right = (ClientWidth() + titleWidth) / 2;
    return {right - yearWidth, 3, right, Measure().TitleH - 3};
}

TRect TMonthCalendar::YearSpinButton(bool up) const {
    TRect year = TitleYearRect();
    constexpr int kSpinWidth = 11;
    // The spin buttons go just right of the year but move left when needed, so they stay clear of
    // the next-month button.
    int left = std::min(year.Right + 2, TitleButton(true).Left - kSpinWidth - 1);
    int middle = (year.Top + year.Bottom) / 2;
    return up ? TRect{left, year.Top, left + kSpinWidth, middle}
              : TRect{left, middle, left + kSpinWidth, year.Bottom};
}

void TMonthCalendar::DoExit() {
    // Leaving the control closes the year spin.
    if (yearSpin_) {
        yearSpin_ = false;
        Invalidate();
    }
    TCustomControl::DoExit();
}

void TMonthCalendar::Pick(TDateTime value) {
    SetDate(value);
}

void TMonthCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The click focuses the calendar first, so later keys go to it.
        if (CanFocus())
            SetFocus();
        SYSTEMTIME st;
        TPoint pos{X, Y};
        UINT hit = CalendarHitTest(pos, &st);
        bool onSpin = yearSpin_ && hit == MCHT_TITLEYEAR;
        if (onSpin && YearSpinButton(true).Contains(pos))
            TurnMonths(12);
        else if (onSpin && YearSpinButton(false).Contains(pos))
            TurnMonths(-12);
        else if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT)
            TurnMonths(hit == MCHT_TITLEBTNNEXT ? 1 : -1);
        else if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && hit != MCHT_CALENDARWEEKNUM &&
                 hit != MCHT_CALENDARDAY) {
            // A day outside the bounds cannot be chosen.
            if (InRange(SystemTimeToDate(st)))
                Pick(SystemTimeToDate(st));
        } else if (hit == MCHT_TODAYLINK && InRange(DayNumber(::Date())))
            Pick(::Date());
        // A click on the year or its spin buttons opens the spin or keeps it open; any other click
        // closes it.
        bool spin = hit == MCHT_TITLEYEAR;
        if (spin != yearSpin_) {
            yearSpin_ = spin;
            Invalidate();
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMonthCalendar::KeyDown(WORD& Key, TShiftState Shift) {
    // The base handler runs first; only the keys below are then consumed (Key 0), and all others
    // pass on.
    TCustomControl::KeyDown(Key, Shift);
    bool ctrl = Shift.Contains(ssCtrl);
    int y = 0, m = 0, d = 0;
    DecodeDate(date_, y, m, d);
    switch (Key) {
        case VK_LEFT:
            // Arrows move by a day or a week, and a date in another month brings that month into
            // view.
            Pick(date_ - 1);
            break;
        case VK_RIGHT:
            Pick(date_ + 1);
            break;
        case VK_UP:
            Pick(date_ - 7);
            break;
        case VK_DOWN:
            Pick(date_ + 7);
            break;
        case VK_PRIOR:
            // Page keys turn one month, or a year with Ctrl.
            TurnMonths(ctrl ? -12 : -1);
            break;
        case VK_NEXT:
            TurnMonths(ctrl ? 12 : 1);
            break;
        case VK_HOME:
            // Home and End go to the first and last day of the selected date's month.
            Pick(EncodeDate(y, m, 1));
            break;
        case VK_END:
            Pick(EncodeDate(y, m, DaysInMonth(y, m)));
            break;
        default:
            return;
    }
    Key = 0;
}

void TMonthCalendar::Paint() {
    TCanvas& canvas = *Canvas();
    Metrics m = Measure();
    platform::ui::PaintSolid(canvas, ClientRect(), Color());
    // The background is filled first, then the title bar in the caption colour.
    platform::ui::PaintSolid(canvas, {0, 0, ClientWidth(), m.TitleH}, clActiveCaption);
    for (bool next : {false, true}) {
        TRect button = TitleButton(next);
        DrawFrameControl(&canvas, &button, DFC_SCROLL, next ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT);
    }
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(clCaptionText);
    TRect title{0, 0, ClientWidth(), m.TitleH};
    DrawText(&canvas, CalendarTitle(ShownMonth()), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (yearSpin_)
        PaintYearSpin(canvas);
    canvas.Font()->SetColor(Font()->Color());
    for (int column = 0; column < 7; ++column) {
        TRect r = DayCell(-1, column);
        // The day names come from row 0's dates, so they start at Monday.
        DrawText(&canvas, FormatDateTime("ddd", CellDate(0, column)), -1, &r, DT_CENTER | DT_SINGLELINE);
    }
    for (int row = 0; row < kWeeks; ++row) {
        if (weekNumbers_) {
            TRect r = Bounds(kMargin, DayCell(row, 0).Top, m.WeekW, m.CellH);
            // Each row shows the ISO week of its Monday.
            DrawText(&canvas, std::to_string(IsoWeekOf(CellDate(row, 0))), -1, &r, DT_CENTER | DT_SINGLELINE);
        }
        for (int column = 0; column < 7; ++column) {
            TDateTime date = CellDate(row, column);
            int y = 0, mo = 0, d = 0;
            DecodeDate(date, y, mo, d);
            TRect r = DayCell(row, column);
            bool selected = date == date_;
            if (selected)
                platform::ui::PaintSolid(canvas, r, clHighlight);
            // Days of other months and days out of range are drawn grey; the selected day is
            // highlighted in either case.
            bool plain = mo == month_ && InRange(date);
            canvas.Font()->SetColor(selected ? clHighlightText : plain ? Font()->Color() : clGrayText);
            DrawText(&canvas, std::to_string(d), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (showToday_) {
        canvas.Font()->SetColor(Font()->Color());
        TRect r = DayCell(kWeeks, 0);
        // The today line runs from the first day column to the right edge.
        r.Right = ClientWidth();
        DrawText(&canvas, CalendarTodayText(::Date()), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The brush style is set back to solid after the clear-brush text.
    canvas.Brush()->SetStyle(bsSolid);
}

void TMonthCalendar::PaintYearSpin(TCanvas& canvas) {
    for (bool up : {true, false}) {
        TRect button = YearSpinButton(up);
        DrawFrameControl(&canvas, &button, DFC_SCROLL, up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    }
}
