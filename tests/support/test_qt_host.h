#pragma once
// A Qt host for a test or benchmark program. Qt keeps the argc and argv it was made with for the
// host's life, so they are kept here; a program has one host at a time.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/qt/qt_host.h"

namespace testsupport {

// On the platform plugin QT_QPA_PLATFORM names, or on the offscreen one where it names none.
inline std::unique_ptr<platform::ui::QtHost> MakeQtHost(const char* programName) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static std::string name;
    static char* argv[2] = {};
    static int argc = 1;
    name = programName;
    argv[0] = name.data();
    argc = 1;
    return std::make_unique<platform::ui::QtHost>(argc, argv);
}

}  // namespace testsupport
