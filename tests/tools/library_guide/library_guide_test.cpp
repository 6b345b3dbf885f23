// The guide's program over a database it makes itself: it ends well and every step prints what
// README's "Using the libraries" says it does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/firebird/engine_database.h"
#include "tests/support/child_process.h"

namespace {

TEST(LibraryGuide, EveryStepDoesWhatTheGuideSays) {
    const std::filesystem::path folder = fbtest::TEngineFolder::Get().Path();
    const std::filesystem::path database = folder / "library_guide.fdb";
    const std::filesystem::path output = folder / "library_guide.out";
    std::filesystem::remove(database);
    testsupport::ChildProcess guide;
    guide.Start({"/bin/sh", "-c", "exec \"$0\" \"$1\" >\"$2\" 2>&1", LIBRARY_GUIDE_PROGRAM, database.string(),
                 output.string()},
                {"QT_QPA_PLATFORM=offscreen"});
    const auto status = guide.WaitExit(std::chrono::seconds(60));
    std::ostringstream printed;
    printed << std::ifstream(output).rdbuf();
    const std::string text = printed.str();
    ASSERT_EQ(status, 0) << text;
    for (const char* line : {
             // The desk's lock refuses another desk the visit being edited, and the post writes
             // only the column changed.
             "another desk: Error of record updating:\r\nDeadlock detected\n",
             "update statement:\nUpdate VISITS Set\r\n     NOTE=?NEW_NOTE\r\nwhere VISITS.ID=?OLD_ID\r\n",
             "all visits: 7 visits, amount 7,390.7400",
             "sorted by a click on AMOUNT: first 99.9900, last 3,000.0000",
             "amount > 500: 5 visits, amount 7,040.5000",
             "saved note: checked by the guide",
             "new visit's key from the generator: yes, edited: edited after its insert",
             "refused: ",
             "after the edits: 7 visits, amount 7,390.7400",
             // Master-detail: the detail's new visit takes its patient's key from MAS_ID, and the
             // lookup column "Врач" shows the doctor's name.
             "master-detail: patient Petrov Boris, 2 visits",
             "new visit of patient 2: PATIENT_ID 2 in the record, 2 in the database\n",
             "Врач: Кузнецов И. А.",
             "after CommitRetaining: visits open",
             "after Commit: visits closed",
             "after ForceClose: connected no, transaction ended",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
    EXPECT_NE(text.find("PATIENT_ID"), std::string::npos) << text;
}

}  // namespace
