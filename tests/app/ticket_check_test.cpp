/*
 * Drives the whole kiosk through the fixture: a simulated keyboard types a scan, a fake clock
 * advances the check timer, and a scripted server answers the login and the Tickets.Check call in
 * the order the replies were queued. Each test then reads back the info panel's labels, the
 * timers, the log of drawn texts, or the requests the server recorded. Replies must be queued
 * before the scan. A login is asked for only while no token is kept, so tests that clear the token
 * store or restart the server queue a new login.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kiosk_fixture.h"
#include "platform/rtl/strings.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input.h"

namespace {

using json = nlohmann::ordered_json;
using testpeer::ErrorReply;
using testpeer::ResultReply;

// The complete result shared by most tests: its room 214 is what turns up in the message "Пройдите
// в кабинет 214", and its date and time give "Tuesday 05.03.2024    09:30".
const char* kTicketReply = R"({"ticketNumber":"A-17","visitDate":"2024-03-05","visitTime":"09:30:00",
    "room":"214","workerName":"Терапевт","doctorName":"Иванова А. П."})";

TEST_F(TicketCheckTest, ScanIsCheckedEndToEnd) {
    // Settings are read as lines: the list "4, 5" becomes the array [4, 5] despite the space, and
    // both "1" and "true" turn a check on; every check not named is sent as false.
    TMainForm* form = StartKiosk("checkUserGroupIds=4, 5\r\ncheckLab=1\r\ncheckAreaMo=true\r\n");
    ExpectLogin("tok-1");
    ExpectCheck(ResultReply(kTicketReply));

    ui().TypeText("123456");
    EXPECT_FALSE(form->pnInfo->Visible());  // armed: the check waits for the rest of the scan
    EXPECT_EQ(server_.RequestCount(), 0u);
    // One second after the last key the check starts; the scan 123456 is sent as ticketId 12345,
    // without its last character.
    ui().Advance(1000);

    EXPECT_TRUE(form->pnInfo->Visible());
    EXPECT_TRUE(form->btReturn->Visible());
    EXPECT_TRUE(form->ReturnTimer->Enabled());
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
    EXPECT_EQ(form->lbVisitDateTime->Caption(), "Tuesday 05.03.2024    09:30");
    EXPECT_EQ(form->lbRoom->Caption(), "214");
    EXPECT_EQ(form->lbSpec->Caption(), "Терапевт");
    EXPECT_EQ(form->lbFactDoctor->Caption(), "Иванова А. П.");
    EXPECT_EQ(form->lbMessage->Caption(), "Пройдите в кабинет 214");
    EXPECT_EQ(form->lbNote->Caption(), "");
    // lbCount counts the checks shown since start, and edTicket is emptied once the scan is taken.
    EXPECT_EQ(form->lbCount->Caption(), "1");
    EXPECT_EQ(form->edTicket->Text(), "");

    // The first check makes two requests: the login, then the check carrying the token that the
    // login returned.
    auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/rest/v2/auth");
    EXPECT_EQ(requests[0].Json()["params"], json({{"user", "7"}, {"password", "secret"}}));
    EXPECT_EQ(requests[1].target, "/rest/v2/infomat");
    const json params = requests[1].Json()["params"];
    const json expected = {{"token", "tok-1"},          {"clinicId", 3},
                           {"ticketId", 12345},         {"checkUserGroupIds", {4, 5}},
                           {"checkTime", false},        {"checkLab", true},
                           {"checkDocument", false},    {"checkSocialStatus", false},
                           {"checkBirthplaces", false}, {"checkRoom", false},
                           {"checkOkato", false},       {"checkSmo", false},
                           {"checkEnp", false},         {"checkOmsNumber", false},
                           {"checkAreaMo", true}};
    EXPECT_EQ(params, expected);
    EXPECT_EQ(requests[1].Json()["method"], "Tickets.Check");
}

// The waiting text is painted before the server is asked, then replaced by the result.
TEST_F(TicketCheckTest, WaitingTextIsPaintedBeforeTheResult) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    // Drawn records painted texts in paint order, so comparing positions in it compares when they
    // were painted.
    auto& drawn = ui().System().TextLog().Drawn;
    drawn.clear();
    Scan("123456");
    auto at = [&](const std::string& text) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.Text == text; });
    };
    const auto waiting = at("Поиск талона в базе...");
    ASSERT_NE(waiting, drawn.end());
    ASSERT_NE(at("A-17"), drawn.end());
    // Iterators into the same vector compare by position, so the waiting text must come first.
    EXPECT_LT(waiting, at("A-17"));
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
}

// Values longer than the value area end in an ellipsis inside it at the kiosk's screen sizes; the
// labels keep their places, and a value that fits shows whole.
TEST_F(TicketCheckTest, LongValuesEndInAnEllipsisInsideTheValueArea) {
    const std::string longName = "Константинопольская-Рождественская Александра Владиславовна";
    const std::string longSpec = "Врач-оториноларинголог детского консультативно-диагностического отделения";
    ExpectLogin();  // once: the token is kept
    // The same reply is checked at three screen sizes; each pass builds a new form and destroys it
    // at the end, and the kept token serves every check.
    for (const TRect screen : {Rect(0, 0, 1920, 1080), Rect(0, 0, 1280, 1024), Rect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()));
        ui().System().SetWorkAreas({screen});
        TMainForm* form = StartKiosk();
        ExpectCheck(ResultReply(R"({"ticketNumber":"A-17","visitDate":"2024-03-05","visitTime":"09:30:00",)"
                                R"("room":"214","workerName":")" +
                                longSpec + R"(","doctorName":")" + longName + R"("})"));
        auto& drawn = ui().System().TextLog().Drawn;
        drawn.clear();
        Scan("123456");
        ui().ProcessMessages();
        // The right edge of pnData's client area, mapped through screen coordinates into the
        // form's client coordinates, the same coordinates as the At of the drawn texts compared
        // below.
        const int areaRight =
            form->ScreenToClient(form->pnData->ClientToScreen(TPoint{form->pnData->ClientWidth(), 0})).X;
        // Finds the latest drawn text that begins with the given start by searching from the end,
        // so paints made before the layout settled are skipped; returns null when there is none.
        const auto shown = [&](const std::string& start) {
            const auto it = std::find_if(drawn.rbegin(), drawn.rend(),
                                         [&](const auto& d) { return d.Text.rfind(start, 0) == 0; });
            return it == drawn.rend() ? nullptr : &*it;
        };
        for (const std::string& value : {longName, longSpec}) {
            // 20 bytes of this Cyrillic UTF-8 text are its first 10 letters.
            const auto* text = shown(value.substr(0, 20));
            ASSERT_NE(text, nullptr) << value;
            EXPECT_TRUE(text->Text.ends_with("...")) << text->Text;
            // More than half the bytes are kept, so the cut goes only as far as needed.
            EXPECT_GT(text->Text.size(), value.size() / 2) << "shortened no more than needed: " << text->Text;
            // Measured in its own font, the drawn text must end at or before the value area's
            // right edge.
            EXPECT_LE(text->At.X + ui().System().Text().Measure(text->Font, text->Text).cx, areaRight)
                << text->Text;
        }
        const auto* message = shown("Пройдите в кабинет");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Text, "Пройдите в кабинет 214");
        // One line each: the name stays above the message.
        EXPECT_EQ(form->lbFactDoctor->Height(), form->lbRoom->Height());
        EXPECT_LE(form->lbFactDoctor->Top() + form->lbFactDoctor->Height(), form->lbMessage->Top());
        // Destroying the forms lets the next screen size start a new kiosk.
        Application->DestroyForms();
    }
}

// A reply whose texts are far longer than the panel can show, a ticket number of 20,000 digits and
// a room and a name of 4 MB, shows on each label what it has room for, the head of the text, and
// the name still ends in its ellipsis; OK returns to idle and the next scan is checked as usual.
TEST_F(TicketCheckTest, TextsFarTooLongToShowAreCutToWhatTheLabelsHold) {
    const std::string number(20'000, '7');
    std::string name = "Ж";
    while (name.size() < (4u << 20)) name += name;
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(R"({"ticketNumber":")" + number + R"(","room":")" + name + R"(","workerName":")" +
                            name + R"("})"));
    // Queued second, for the scan after OK, which must show normally again.
    ExpectCheck(ResultReply(kTicketReply));
    auto& drawn = ui().System().TextLog().Drawn;
    drawn.clear();
    Scan("123456");
    ui().ProcessMessages();

    const struct {
        TLabel* label;
        std::string whole;
    } shown[] = {{form->lbTicket, number},
                 {form->lbRoom, name},
                 {form->lbSpec, name},
                 {form->lbMessage, "Пройдите в кабинет " + name}};
    // Each caption holds over 100 characters, no more than its label's TextRoom allows, and is the
    // head of the whole text.
    for (const auto& [label, whole] : shown) {
        SCOPED_TRACE(whole.substr(0, 20));
        const std::string caption = label->Caption();
        EXPECT_GT(Utf8Length(caption), 100u);
        EXPECT_LE(Utf8Length(caption), label->TextRoom().MostCharacters());
        EXPECT_TRUE(whole.starts_with(caption));
    }
    // The latest painted text starting with the repeated letter must end in an ellipsis, while the
    // captions checked above are plain heads of the text.
    const auto spec =
        std::find_if(drawn.rbegin(), drawn.rend(), [](const auto& d) { return d.Text.starts_with("ЖЖЖЖ"); });
    ASSERT_NE(spec, drawn.rend());
    EXPECT_TRUE(spec->Text.ends_with("...")) << spec->Text.size();

    // OK returns to idle, and the next scan must be checked and shown as usual.
    ui().Click(form->btReturn);
    EXPECT_FALSE(form->pnInfo->Visible());
    Scan("123456");
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
    EXPECT_EQ(form->lbSpec->Caption(), "Терапевт");
    EXPECT_EQ(form->lbMessage->Caption(), "Пройдите в кабинет 214");
}

// The hourglass shows while the server is asked: for the login, then for the check.
TEST_F(TicketCheckTest, HourglassShowsWhileTheServerIsAsked) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    std::vector<TCursor> shown;
    // Records every screen cursor change during the scan; the listener is removed before the
    // checks.
    SetScreenCursorListener([&](TCursor c) { shown.push_back(c); });
    Scan("123456");
    SetScreenCursorListener(nullptr);
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
    // Hourglass then default once around the login, and once again around the check.
    EXPECT_EQ(shown, (std::vector<TCursor>{crHourGlass, crDefault, crHourGlass, crDefault}));
    EXPECT_EQ(GetScreenCursor(), crDefault);
}

// Each boolean setting reaches its own member of the request, and only that one.
TEST_F(TicketCheckTest, EachCheckSettingReachesItsOwnMember) {
    const char* keys[] = {"checkTime",        "checkLab",       "checkDocument", "checkSocialStatus",
                          "checkBirthplaces", "checkRoom",      "checkOkato",    "checkSmo",
                          "checkEnp",         "checkOmsNumber", "checkAreaMo"};
    ExpectLogin();
    // One form per key, each turning on just that key; ExpectLogin is queued once because the
    // token outlives the form.
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        ExpectCheck(ResultReply(kTicketReply));
        StartKiosk(std::string(key) + "=1\r\n");
        Scan("12345");
        const json params = server_.Requests().back().Json()["params"];
        // member == key compares pointers into keys, which is true only for the same array
        // element.
        for (const char* member : keys) EXPECT_EQ(params.at(member), member == key) << member;
        Application->DestroyForms();
    }
}

TEST_F(TicketCheckTest, NumberFormatErrorsSendNothing) {
    // Each error shows the text that was read as the number, without its last character: "1"
    // leaves an empty text, "-12" leaves "-1", "21474836489" leaves 2147483648, one above the
    // largest 32-bit int, and "12a4" leaves "12a".
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Ошибка числового формата ()"},       {"-2", "Ошибка числового формата (-)"},
        {"-12", "Ошибка числового формата (-1)"},   {"21474836489", "Ошибка числового формата (2147483648)"},
        {"12a4", "Ошибка числового формата (12a)"},
    };
    // messageTimeout=1 lets Advance(1000) return each case to idle.
    TMainForm* form = StartKiosk("messageTimeout=1\r\n");
    int checks = 0;
    for (const auto& [scan, shown] : cases) {
        Scan(scan);
        EXPECT_EQ(form->lbTicket->Caption(), shown) << scan;
        EXPECT_EQ(form->lbMessage->Caption(), "") << scan;
        // Failed conversions still count as checks.
        EXPECT_EQ(form->lbCount->Caption(), std::to_string(++checks));
        EXPECT_TRUE(form->btReturn->Visible());
        ui().Advance(1000);  // back to idle
        EXPECT_FALSE(form->pnInfo->Visible());
    }
    // None of these scans asks the server anything, not even for a login.
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(TicketCheckTest, HexadecimalScanIsANumber) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    Scan("x1F0");  // "x1F" is 31
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
    EXPECT_EQ(server_.Requests().at(1).Json()["params"]["ticketId"], 31);
}

TEST_F(TicketCheckTest, ServerErrorShowsTheServersMessage) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    // The server's error message becomes the ticket caption, and lbMessage gets the fixed referral
    // text.
    ExpectCheck(ErrorReply(404, "Талон не найден", R"({"ticketId":1234})"));
    Scan("12345");
    EXPECT_EQ(form->lbTicket->Caption(), "Талон не найден");
    EXPECT_EQ(form->lbMessage->Caption(), "Обратитесь в регистратуру");
    EXPECT_TRUE(form->btReturn->Visible());
    // OK and the return timer work for errors as they do for results.
    EXPECT_TRUE(form->ReturnTimer->Enabled());
}

struct FailureCase {
    const char* name;
    std::function<void(TicketCheckTest&)> script;
};

TEST_F(TicketCheckTest, OtherFailuresShowTheGenericText) {
    // A reply with the full ticket result but a failing HTTP status.
    auto withStatus = [](int status) {
        testpeer::TScriptedReply r = ResultReply(kTicketReply);
        r.status = status;
        return r;
    };
    testpeer::TScriptedReply noResult;
    // Valid JSON-RPC with neither a result nor an error.
    noResult.body = R"({"jsonrpc":"2.0","id":"1"})";
    testpeer::TScriptedReply notJson;
    notJson.body = "<html>Bad gateway</html>";
    notJson.contentType = "text/html";

    // Every case ends in the same generic text, whether the transport, the JSON or the conversion
    // fails; month 13 and day 45 cannot be converted.
    const std::pair<const char*, std::vector<testpeer::TScriptedReply>> cases[] = {
        {"status 503", {withStatus(503)}},
        {"reply without result", {noResult}},
        {"reply that is not JSON", {notJson}},
        {"visit date that cannot be converted",
         {ResultReply(
             R"({"ticketNumber":"A-1","room":"5","visitDate":"2024-13-45","visitTime":"10:00:00"})")}},
        {"result that is an array", {ResultReply(R"(["A-1","214"])")}},
        {"result that is null", {ResultReply("null")}},
    };
    TMainForm* form = StartKiosk("messageTimeout=1\r\n");
    for (const auto& [name, replies] : cases) {
        SCOPED_TRACE(name);
        // Clearing the kept tokens makes each case log in again, matching the ExpectLogin below.
        apiClient().Tokens().Entries().clear();
        ExpectLogin();
        for (auto reply : replies) ExpectCheck(reply);
        Scan("12345");
        EXPECT_EQ(form->lbTicket->Caption(), "Произошла непредвиденная ошибка");
        EXPECT_EQ(form->lbMessage->Caption(), "Обратитесь в регистратуру");
        // Back to idle before the next case.
        ui().Advance(1000);
    }
}

// Replies nested deep enough to exhaust the stack, were they walked level by level, are refused as
// not JSON: the kiosk shows its generic text and the next check goes through.
TEST_F(TicketCheckTest, DeepRepliesShowTheGenericTextAndTheKioskGoesOn) {
    // depth opening brackets, then as many closing ones; nested(2) is "[[]]".
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    testpeer::TScriptedReply deepError;
    // The deep value sits in error.data, so the refusal happens on the error path too.
    deepError.body =
        R"({"jsonrpc":"2.0","id":"1","error":{"code":1,"message":"x","data":)" + nested(20000) + "}}";
    const std::pair<const char*, testpeer::TScriptedReply> cases[] = {
        {"result 50000 deep", ResultReply(nested(50000))},
        {"error data 20000 deep", deepError},
    };
    TMainForm* form = StartKiosk("messageTimeout=1\r\n");
    ExpectLogin();
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        ExpectCheck(reply);
        Scan("12345");
        EXPECT_EQ(form->lbTicket->Caption(), "Произошла непредвиденная ошибка");
        EXPECT_EQ(form->lbMessage->Caption(), "Обратитесь в регистратуру");
        ui().Advance(1000);
        EXPECT_FALSE(form->pnInfo->Visible());
    }
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    EXPECT_EQ(form->lbTicket->Caption(), "A-17");
    // The two failed checks count as well, which gives 3.
    EXPECT_EQ(form->lbCount->Caption(), "3");
}

TEST_F(TicketCheckTest, LabelsSetBeforeAFailedDateConversionKeepTheirTexts) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(R"({"ticketNumber":"A-1","room":"5","visitDate":"2024-13-45"})"));
    Scan("12345");
    EXPECT_EQ(form->lbTicket->Caption(), "Произошла непредвиденная ошибка");
    EXPECT_EQ(form->lbMessage->Caption(), "Обратитесь в регистратуру");
    EXPECT_EQ(form->lbRoom->Caption(), "");  // set only after the date
}

TEST_F(KioskTest, UnreachableServerShowsTheGenericText) {
    // KioskTest writes its own settings and scripts no server replies, so the check must fail
    // while connecting.
    WriteSettings("host=127.0.0.1:1\r\nuser=1\r\n");
    TMainForm* form = CreateAndShow();
    ui().TypeText("12345");
    ui().Advance(1000);
    EXPECT_EQ(form->lbTicket->Caption(), "Произошла непредвиденная ошибка");
    EXPECT_EQ(form->lbMessage->Caption(), "Обратитесь в регистратуру");
}

TEST_F(TicketCheckTest, MissingReplyMembersReadAsEmptyAndTheZeroDate) {
    // Both {ROOM} and {room} are replaced, so the placeholder match ignores case.
    TMainForm* form = StartKiosk("messageTemplate={ROOM} и {room}!\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(R"({"ticketNumber":17,"room":"3б"})"));
    Scan("12345");
    EXPECT_EQ(form->lbTicket->Caption(), "17");  // a number reads as its JSON text
    // With no visitDate or visitTime the date-time is zero, the day 30.12.1899.
    EXPECT_EQ(form->lbVisitDateTime->Caption(), "Saturday 30.12.1899    00:00");
    EXPECT_EQ(form->lbMessage->Caption(), "3б и 3б!");
    // Missing text members read as empty.
    EXPECT_EQ(form->lbSpec->Caption(), "");
}

TEST_F(TicketCheckTest, OptionalChecksAreSentOnlyAboveZero) {
    struct Case {
        const char* settings;
        json visitAfter;  // null: left out
        json region;
    };
    // Zero and negative values leave both members out; 3 days before 1 March 2024 is 27 February,
    // counting back through the leap year's 29 and 28.
    const Case cases[] = {
        {"checkVisitAfter=0\r\ncheckRegion=0\r\n", nullptr, nullptr},
        {"checkVisitAfter=-1\r\ncheckRegion=-5\r\n", nullptr, nullptr},
        {"checkVisitAfter=3\r\ncheckRegion=77\r\n", "2024-02-27", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // 1 March 2024, noon local time.
        ui().Clock().SetUnixMillis(DateTimeToUnixMillis(LocalToUtc(EncodeDate(2024, 3, 1) + 0.5)));
        // A restarted server and cleared tokens give each case its own request list and a fresh
        // login.
        server_.Stop();
        server_.Start();
        apiClient().Tokens().Entries().clear();
        StartKiosk(c.settings);
        ExpectLogin();
        ExpectCheck(ResultReply(kTicketReply));
        Scan("12345");
        const json params = server_.Requests().back().Json()["params"];
        EXPECT_EQ(params.contains("checkVisitAfter"), !c.visitAfter.is_null());
        EXPECT_EQ(params.contains("checkRegion"), !c.region.is_null());
        if (!c.visitAfter.is_null()) {
            EXPECT_EQ(params["checkVisitAfter"], c.visitAfter);
            EXPECT_EQ(params["checkRegion"], c.region);
        }
        Application->DestroyForms();
    }
}

TEST_F(TicketCheckTest, OneLoginServesTwoChecks) {
    TMainForm* form = StartKiosk("messageTimeout=2\r\n");
    // The token from the single login is sent with the second check too.
    ExpectLogin("tok-9");
    ExpectCheck(ResultReply(kTicketReply));
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    // With messageTimeout=2, two seconds return the panel to idle.
    ui().Advance(2000);
    Scan("12345");
    EXPECT_EQ(form->lbCount->Caption(), "2");
    auto requests = server_.Requests();
    // One login and two checks.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].Json()["params"]["token"], "tok-9");
}

TEST_F(TicketCheckTest, ReturnToIdleByTimeoutAndByOk) {
    TMainForm* form = StartKiosk("messageTimeout=5\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    ExpectCheck(ResultReply(kTicketReply));

    Scan("12345");
    // At 4.9 s of a 5 s timeout the result still shows; at 5 s it is gone.
    ui().Advance(4900);
    EXPECT_TRUE(form->pnInfo->Visible());
    ui().Advance(100);
    EXPECT_FALSE(form->pnInfo->Visible());
    EXPECT_FALSE(form->ReturnTimer->Enabled());
    for (TLabel* l : {form->lbTicket, form->lbVisitDateTime, form->lbRoom, form->lbSpec, form->lbFactDoctor,
                      form->lbMessage, form->lbNote})
        EXPECT_EQ(l->Caption(), "");
    EXPECT_EQ(form->lbCount->Caption(), "1");  // the count stays
    EXPECT_FALSE(form->edClear->Visible());

    Scan("12345");
    ASSERT_TRUE(form->pnInfo->Visible());
    ui().Click(form->btReturn);
    EXPECT_FALSE(form->pnInfo->Visible());
    EXPECT_FALSE(form->ReturnTimer->Enabled());
}

TEST_F(TicketCheckTest, ZeroTimeoutReturnsOnlyOnOk) {
    TMainForm* form = StartKiosk("messageTimeout=0\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    // Ten minutes pass without a return when the timeout is 0.
    ui().Advance(600000);
    EXPECT_TRUE(form->pnInfo->Visible());
    ui().Click(form->btReturn);
    EXPECT_FALSE(form->pnInfo->Visible());
}

TEST_F(TicketCheckTest, OkWhileIdleOnlyStopsTheReturnTimer) {
    TMainForm* form = StartKiosk();
    // Called directly while idle, the handler stops the timer and leaves the panel hidden.
    form->ReturnTimer->SetEnabled(true);
    form->btReturnClick(form->btReturn);
    EXPECT_FALSE(form->ReturnTimer->Enabled());
    EXPECT_FALSE(form->pnInfo->Visible());
}

TEST_F(TicketCheckTest, ScanWhileTheResultShowsIsDiscarded) {
    TMainForm* form = StartKiosk("messageTimeout=3\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    // Keys typed while the result shows re-arm the check timer, but its firing starts nothing.
    ui().TypeText("999");
    EXPECT_TRUE(form->InfoTimer->Enabled());  // re-armed, and does nothing when it fires
    ui().Advance(1000);
    EXPECT_EQ(form->lbCount->Caption(), "1");
    ui().Advance(2000);  // back to idle
    EXPECT_EQ(form->edTicket->Text(), "");
    // Still only the login and the first check.
    ui().Advance(5000);
    EXPECT_EQ(server_.RequestCount(), 2u);
    EXPECT_EQ(form->lbCount->Caption(), "1");
}

// A scan begun just before the time-out: the return comes before the check timer would fire, and the
// discarded scan must not start a check of an empty text afterwards.
TEST_F(TicketCheckTest, ScanJustBeforeTheReturnStartsNoCheckAfterIt) {
    TMainForm* form = StartKiosk("messageTimeout=3\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    // At 2.5 s of a 3 s timeout a new scan begins; its check timer would fire at 3.5 s, after the
    // return at 3 s.
    ui().Advance(2500);
    ui().TypeText("777");
    ui().Advance(600);  // the return to idle
    ASSERT_FALSE(form->pnInfo->Visible());
    ui().Advance(2000);
    EXPECT_FALSE(form->pnInfo->Visible());
    EXPECT_EQ(form->lbCount->Caption(), "1");
    EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(TicketCheckTest, KeysArrivingDuringTheReturnToIdleAreDiscarded) {
    TMainForm* form = StartKiosk();
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    Scan("12345");
    ASSERT_TRUE(form->pnInfo->Visible());
    // OK pressed, and the tail of a scan queued behind it while the return holds the thread.
    const TPoint origin = form->btReturn->FormOrigin();
    const TPoint okCentre{origin.X + form->btReturn->Width() / 2, origin.Y + form->btReturn->Height() / 2};
    platform::ui::PostMouseDown(*form, mbLeft, {}, okCentre);
    platform::ui::PostMouseUp(*form, mbLeft, {}, okCentre);
    for (char c : std::string("987")) {
        ui().KeyDown(static_cast<WORD>(c), {}, std::string(1, c));
        ui().KeyUp(static_cast<WORD>(c));
    }
    // Delivers the click first; the keys behind it arrive during or after the return and must
    // leave neither text nor an armed timer.
    ui().ProcessMessages();
    EXPECT_FALSE(form->pnInfo->Visible());
    EXPECT_EQ(form->edTicket->Text(), "");
    EXPECT_FALSE(form->InfoTimer->Enabled());
    // No later check fires.
    ui().Advance(5000);
    EXPECT_EQ(server_.RequestCount(), 2u);
}

// A scan still arriving when the panel goes back: its head typed while the result showed, its rest
// after the return, then the next scan at once. The cut scan is dropped up to its Enter; the next
// one is checked whole.
TEST_F(TicketCheckTest, ScanCutByTheReturnIsDroppedUpToItsEnter) {
    TMainForm* form = StartKiosk("messageTimeout=3\r\n");
    ExpectLogin();
    ExpectCheck(ResultReply(kTicketReply));
    ExpectCheck(ResultReply(kTicketReply));
    // Enter ends the scan, and "12345\r" is sent as 1234, again without the last character before
    // the end.
    Scan("12345\r");
    ui().Advance(2900);
    ui().TypeText("98");
    ui().Advance(100);  // the return to idle
    ASSERT_FALSE(form->pnInfo->Visible());
    // "76\r" finishes the cut scan and is dropped; "5550001\r" is checked as 555000.
    ui().TypeText("76\r5550001\r");
    ui().Advance(1000);
    ui().Advance(5000);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].Json()["params"]["ticketId"], 1234);
    EXPECT_EQ(requests[2].Json()["params"]["ticketId"], 555000);
}

TEST_F(TicketCheckTest, PanelIsPlacedByInfoPosition) {
    // info_position 1 gives half the difference of 984 and 425, 2 gives the whole difference, and
    // an unknown value such as 7 gives 0.
    const std::pair<const char*, int> cases[] = {{"info_position=1\r\n", (984 - 425) / 2},
                                                 {"info_position=2\r\n", 984 - 425},
                                                 {"info_position=7\r\n", 0}};
    for (const auto& [settings, top] : cases) {
        SCOPED_TRACE(settings);
        TMainForm* form = StartKiosk(settings);
        Scan("1");  // a number-format error still shows the panel
        EXPECT_EQ(form->pnInfo->Top(), top);
        Application->DestroyForms();
    }
}

}  // namespace
