#pragma once
// LibreOffice run headless by the export tests to open an export as a user's office program does,
// with a profile of its own in the test's folder.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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
// filter); the converted file is dir/out/<stem>.<extension of the target>. extraEnv ("LC_ALL=...")
// sets the locale Calc runs under, which its text export writes dates and numbers in.
inline void Convert(const testsupport::TempDir& dir, const std::vector<std::string>& options,
                    const std::string& target, const std::filesystem::path& file,
                    const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> argv{"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                  "--headless"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"--convert-to", target, "--outdir", (dir / "out").string(), file.string()});
    testsupport::ChildProcess soffice;
    soffice.Start(argv, extraEnv);
    EXPECT_EQ(soffice.WaitExit(std::chrono::seconds(90)), 0);
}

struct SheetCell {
    SheetCell() = default;
    SheetCell(std::string type, double value = 0) : type(std::move(type)), value(value) {}

    std::string type;  // "float", "date", "string", or empty for an empty cell
    double value = 0;  // of a number
    std::string date;  // of a date, yyyy-mm-dd
};
using Sheet = std::vector<std::vector<SheetCell>>;

// The cells of a flat OpenDocument spreadsheet, row by row, repeated cells spelled out.
inline Sheet ReadSheet(const std::filesystem::path& fods) {
    std::ifstream in(fods, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex row("<table:table-row[^>]*>([\\s\\S]*?)</table:table-row>");
    static const std::regex cell("<table:table-cell([^>]*?)/?>");
    static const std::regex type("office:value-type=\"([a-z]+)\"");
    static const std::regex value("office:value=\"([^\"]+)\"");
    static const std::regex date("office:date-value=\"([0-9-]+)");
    static const std::regex repeated("table:number-columns-repeated=\"([0-9]+)\"");
    Sheet sheet;
    for (std::sregex_iterator r(xml.begin(), xml.end(), row), end; r != end; ++r) {
        std::vector<SheetCell> cells;
        const std::string body = (*r)[1];
        for (std::sregex_iterator c(body.begin(), body.end(), cell); c != end; ++c) {
            const std::string attributes = (*c)[1];
            std::smatch m;
            SheetCell read;
            if (std::regex_search(attributes, m, type))
                read.type = m[1];
            // The file's numbers are in its own notation, whatever the test's locale.
            if (std::regex_search(attributes, m, value))
                std::from_chars(&*m[1].first, &*m[1].second, read.value);
            if (std::regex_search(attributes, m, date))
                read.date = m[1];
            const int times = std::regex_search(attributes, m, repeated) ? std::stoi(m[1]) : 1;
            // A run of empty cells pads the row to the sheet's width; it is no cell of the export.
            if (read.type.empty() && times > 1)
                continue;
            cells.insert(cells.end(), static_cast<std::size_t>(times), read);
        }
        sheet.push_back(cells);
    }
    return sheet;
}

}  // namespace soffice_test
