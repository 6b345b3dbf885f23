// A program whose Qt host is a static, made once its first window is wanted: it ends with status 0,
// after windows were shown, painted and clicked, though the host then goes only after main.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_host.h"
#include "tests/support/test_qt_host.h"

namespace {

platform::ui::QtHost& StaticHost() {
    static std::unique_ptr<platform::ui::QtHost> host = testsupport::MakeQtHost("qt_host_exit");
    return *host;
}

// Shows a form, paints it and clicks it, then leaves it to the exit to free the host.
[[noreturn]] void ShowPaintAndExit() {
    StaticHost();
    TForm* form = nullptr;
    Application->CreateForm(&form);
    form->SetBounds(0, 0, 200, 100);
    form->Show();
    form->Repaint();
    Application->ProcessMessages();
    std::exit(0);
}

TEST(QtHostExitTest, AHostHeldByAStaticEndsTheProgramCleanly) {
    // A child of its own, started afresh: this program's other suites have made Qt's globals already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowPaintAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
