#pragma once
// Running one of the engine's command-line tools (isql-fb, gfix ...) on a database file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/patience.h"
#include "tests/support/wait_for.h"

namespace testsupport {

// What the tool (its path and options, then -user SYSDBA and the database) printed, its output and
// errors together in `output`; a failure of the test when its exit code is not 0.
inline std::string RunEngineTool(const std::string& options, const std::filesystem::path& database,
                                 const std::filesystem::path& output, const std::vector<std::string>& env) {
    ChildProcess tool;
    tool.Start(
        {"/bin/sh", "-c",
         "exec " + options + " -user SYSDBA '" + database.string() + "' > '" + output.string() + "' 2>&1"},
        env);
    EXPECT_EQ(tool.WaitExit(kPatience), 0) << options << '\n' << FileText(output);
    return FileText(output);
}

}  // namespace testsupport
