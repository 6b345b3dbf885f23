#pragma once
// LibreOffice run headless by the export tests to open an export as a user's office program does,
// with a profile of its own in the test's folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace soffice_test {

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program))
            return true;
    return false;
}

// Converts the file into dir/out with --convert-to and the options given before it (an input
// filter); the converted file is dir/out/<stem>.<extension of the target>.
inline void Convert(const testsupport::TempDir& dir, const std::vector<std::string>& options,
                    const std::string& target, const std::filesystem::path& file) {
    std::vector<std::string> argv{"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                  "--headless"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"--convert-to", target, "--outdir", (dir / "out").string(), file.string()});
    testsupport::ChildProcess soffice;
    soffice.Start(argv);
    EXPECT_EQ(soffice.WaitExit(std::chrono::seconds(90)), 0);
}

}  // namespace soffice_test
