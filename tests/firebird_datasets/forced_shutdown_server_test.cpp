// A desk over the Firebird server when the administrator shuts its database with force (gfix
// -shut -force 0) and brings it online again: the desk's next call is told of the shutdown, closing
// the desk ends at once whatever the server does, and the desk connects again once the database is
// online, its data whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/firebird_datasets/server_desk.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_tool.h"
#include "tests/support/patience.h"
#include "tests/support/temp_dir.h"

namespace {

using fbtest::TDesk;
using fbtest::TDeskClose;
using fbtest::TLocalServer;

struct TShutdownCase {
    TDeskClose close;
    bool onlineBeforeClose;  // the administrator's nightly job: shut, then online again 20 s later
};

void PrintTo(const TShutdownCase& c, std::ostream* out) {
    *out << c.close.name << (c.onlineBeforeClose ? " after gfix -online" : " while shut");
}

class ForcedShutdown : public ::testing::TestWithParam<TShutdownCase> {
  protected:
    void SetUp() override {
        TLocalServer& server = TLocalServer::Get();
        if (!server.Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << server.Unavailable();
        target_ = server.CreateDatabase("forced_shutdown");
        desk_ = std::make_unique<TDesk>(target_);
        desk_->db->SetConnected(true);
        desk_->MakeVisits();
        desk_->Open();
    }

    // The database is left online whatever the test did.
    void TearDown() override {
        if (target_.empty())
            return;
        testsupport::ChildProcess gfix;
        gfix.Start({"/bin/sh", "-c",
                    "exec gfix -online -user SYSDBA -password '" + TLocalServer::Get().Password() + "' '" +
                        target_ + "' > /dev/null 2>&1"});
        gfix.WaitExit(testsupport::kPatience);
    }

    void Gfix(const std::string& options) {
        testsupport::RunEngineTool("gfix " + options + " -password '" + TLocalServer::Get().Password() + "'",
                                   target_, tools_.Path() / "gfix.txt", {});
    }

    std::string target_;
    testsupport::TempDir tools_{"gfix"};
    std::unique_ptr<TDesk> desk_;
};

TEST_P(ForcedShutdown, ClosingAfterASecondProtectedEditMetTheShutdownEndsAndTheDeskConnectsAgain) {
    const TShutdownCase& c = GetParam();
    TpFIBDataSet& visits = *desk_->visits;
    // An edit begun and given up: the record lock has run once.
    visits.Edit();
    visits.Cancel();
    visits.Next();
    Gfix("-shut -force 0");
    try {
        visits.Edit();
        FAIL() << "the edit went through a shut database";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("shutdown"), std::string::npos) << e.Message;
    }
    if (c.onlineBeforeClose) {
        Gfix("-online");
        // Tried again once the database is online: told as lost at once, not left waiting on a
        // server that no longer reads this connection.
        bool toldLost = false;
        ASSERT_TRUE(desk_->ReturnsInTime([&] {
            try {
                visits.Refresh();
            } catch (const EFIBInterBaseError& e) {
                toldLost = IsConnectionLost(e);
            }
        })) << "a call after the shutdown hangs";
        EXPECT_TRUE(toldLost);
    }

    fbtest::TReportedLosses reported;
    ASSERT_TRUE(desk_->ReturnsInTime([&] { c.close.close(*desk_->db); })) << "closing the desk hangs";
    desk_->ExpectClosed();
    EXPECT_EQ(reported.lost, std::vector<bool>(c.close.reportsTheLoss ? 1 : 0, true));

    // The shutdown (gfix's default mode) lets SYSDBA in: the desk connects before it ends too.
    desk_->Open();
    if (!c.onlineBeforeClose)
        Gfix("-online");
    EXPECT_EQ(desk_->Notes(), (std::vector<std::string>{"one", "two", "three"}));
    visits.Locate("ID", {Variant(2)}, {});
    visits.Edit();
    visits.FieldByName("NOTE")->SetAsString("again");
    visits.Post();
    EXPECT_EQ(desk_->Notes(), (std::vector<std::string>{"one", "again", "three"}));
}

std::vector<TShutdownCase> ShutdownCases() {
    std::vector<TShutdownCase> cases;
    for (const TDeskClose& close : fbtest::kDeskCloses)
        for (bool online : {true, false}) cases.push_back({close, online});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Closes, ForcedShutdown, ::testing::ValuesIn(ShutdownCases()),
                         [](const ::testing::TestParamInfo<TShutdownCase>& info) {
                             return std::string(info.param.close.name) +
                                    (info.param.onlineBeforeClose ? "AfterOnline" : "WhileShut");
                         });

}  // namespace
