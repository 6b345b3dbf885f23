// The demo's calendar and calculator edits on the headless host: a clicked day and a typed sum land in
// the record printed on closing.
#include <gtest/gtest.h>

#include <sstream>

#include "data_controls/edit_button_control.h"
#include "data_controls/popup_calculator.h"
#include "data_controls/popup_calendar.h"
#include "platform/ui/application.h"
#include "platform/ui/headless.h"
#include "platform/ui/virtual_keys.h"
#include "tools/popup_edits_demo/popup_edits_form.h"

namespace {

TEST(PopupEditsDemo, ClickedDayAndTypedSumLandInTheRecord) {
    platform::ui::HeadlessSession ui;
    std::ostringstream out;
    auto* form = NewComponent<TPopupEditsDemoForm>(Application, out);
    form->Show();
    ui.ProcessMessages();

    form->VisitEdit->SetFocus();
    // Clicks the visit edit's first button, which drops its calendar down; the test stops here if
    // it stays closed.
    ui.Click(form->VisitEdit->ButtonControls().front().EditButtonControl);
    ASSERT_TRUE(form->VisitEdit->DroppedDown());
    TPopupMonthCalendarEh* calendar = form->VisitEdit->Calendar();
    // The day to pick is nine days after the shown month's start.
    const TDateTime day = calendar->ShownMonth() + 9;
    TPoint at{};
    // Scans the calendar pixel by pixel until one hit-tests as that date; TPoint{} marks "not
    // found yet" and stops the outer loop once set.
    for (int y = 0; y < calendar->ClientHeight() && at == TPoint{}; ++y)
        for (int x = 0; x < calendar->ClientWidth(); ++x) {
            SYSTEMTIME st;
            if (calendar->CalendarHitTest({x, y}, &st) == MCHT_CALENDARDATE && SystemTimeToDate(st) == day) {
                // Steps 3 pixels inward so the click lands inside the day's cell, not on its edge.
                at = {x + 3, y + 3};
                break;
            }
        }
    ui.ClickAt(calendar, at);
    EXPECT_FALSE(form->VisitEdit->DroppedDown());

    form->TotalEdit->SetFocus();
    ui.Click(form->TotalEdit->ButtonControls().front().EditButtonControl);
    ASSERT_TRUE(form->TotalEdit->DroppedDown());
    ui.TypeText("120+130");
    // The first Return evaluates 120+130 while the calculator stays open; the second closes it.
    ui.PressKey(VK_RETURN);
    EXPECT_EQ(form->TotalEdit->Calculator()->DisplayText(), "250");
    ui.PressKey(VK_RETURN);
    EXPECT_FALSE(form->TotalEdit->DroppedDown());

    // Closing prints the record to out, once the messages are processed.
    form->Close();
    ui.ProcessMessages();
    std::ostringstream expected;
    expected << "VISIT=" << DateToStr(day) << "; TOTAL=250\n";
    // Searched for rather than compared, so other printed lines do not matter.
    EXPECT_NE(out.str().find(expected.str()), std::string::npos) << out.str();
}

}  // namespace
