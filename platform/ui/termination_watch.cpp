#include "platform/ui/termination_watch.h"

#include "platform/os/termination_signals.h"
#include "platform/rtl/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/focus_state.h"
#include "platform/ui/form.h"
#include "platform/ui/pending_edits.h"

namespace {
// A signal waits at most this long; the loop's own waits are not woken by it.
constexpr unsigned kCheckInterval = 100;  // ms

// What the user typed and has not left yet is kept, as leaving it would keep it; the main form
// keeps its own as it closes.
void PostEdits() {
    // Handlers may show forms: go over a copy of the list.
    const std::vector<TCustomForm*> forms = platform::ui::LiveForms();
    for (TCustomForm* form : forms)
        if (form != Application->MainForm())
            KeepPendingEdits(*form);
}

// The main form closes as its user would close it; the program ends all the same when its close
// events decline or fail, so what the form still holds is posted then too.
void CloseMainForm(TCustomForm& form) {
    PostEdits();
    try {
        form.Close();
    } catch (...) {
        // Nobody is there to answer a message box.
    }
    if (!Application->Terminated())
        KeepPendingEdits(form);
}

}  // namespace

TTerminationWatch::TTerminationWatch(TComponent* AOwner)
    : TComponent(AOwner), timer_(MakeComponent<TTimer>(nullptr)) {
    platform::CatchTerminationSignals();
    timer_->SetInterval(kCheckInterval);
    timer_->OnTimer = [this](TObject*) { Check(); };
}

TTerminationWatch::~TTerminationWatch() = default;

void TTerminationWatch::Check() {
    const int signal = platform::TakeTerminationRequest();
    if (signal == 0)
        return;
    try {
        if (OnSignal)
            OnSignal(signal);
        else if (TCustomForm* form = Application->MainForm())
            CloseMainForm(*form);
    } catch (...) {
        // Nobody is there to answer a message box: the program ends all the same.
    }
    Application->Terminate();
}
