// SIGINT and SIGTERM sent to the test's own process, each case in a child of its own (a death
// test), so the signals and the request they leave never reach the other tests.
#include "platform/ui/termination_watch.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/messages.h"
#include "platform/ui/win_control.h"

namespace {

// A control that notes, in a log, when it is told to write or to post its typed text.
class TPostRecorder : public TWinControl {
  public:
    using TWinControl::TWinControl;
    std::string* log = nullptr;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_WRITEEDITS)
            *log += "write ";
        if (Message.Msg == CM_POSTEDITS)
            *log += "post ";
        TWinControl::Dispatch(Message);
    }
};

struct SignalCase {
    int signal;
    bool throwingHandler;
    bool closeDeclined = false;
};

// Exits 0 when the signal left the process running and the loop ended through the form's close
// events, a control inside a panel of the form told to write its typed text before them and to post
// it after them, or at once when they decline, the program ending all the same (or through the
// handler, failing or not, and nothing told); 1 when not.
[[noreturn]] void AnswerOneSignal(const SignalCase& c) {
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    Application->CreateForm(&form);
    std::string log;
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !c.closeDeclined; };
    form->OnClose = [&](TObject*, TCloseAction&) { log += "close "; };
    auto* panel = NewComponent<TWinControl>(form);
    panel->SetParent(form);
    auto* control = NewComponent<TPostRecorder>(form);
    control->SetParent(panel);
    control->log = &log;
    TObjectPtr<TTerminationWatch> watch = MakeComponent<TTerminationWatch>(nullptr);
    int handled = 0;
    if (c.throwingHandler)
        watch->OnSignal = [&](int signal) {
            handled = signal;
            throw std::runtime_error("cannot post");
        };
    ::kill(::getpid(), c.signal);
    const bool early = Application->Terminated();
    // The catching thread notes the signal a moment later; the loop looks every 100 ms.
    for (int i = 0; i < 200 && !Application->Terminated(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ui.Advance(100);
    }
    const std::string told = c.closeDeclined ? "write post " : "write close post ";
    const bool answered = c.throwingHandler ? handled == c.signal && log.empty() : log == told;
    std::_Exit(!early && answered && Application->Terminated() ? 0 : 1);
}

TEST(TerminationWatch, ASignalClosesTheMainFormOnTheLoopAndEndsTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const SignalCase& c : {SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
                                SignalCase{SIGTERM, true}, SignalCase{SIGTERM, false, true}})
        EXPECT_EXIT(AnswerOneSignal(c), ::testing::ExitedWithCode(0), "")
            << "signal " << c.signal << (c.throwingHandler ? " with a failing handler" : "")
            << (c.closeDeclined ? " with the close declined" : "");
}

}  // namespace
