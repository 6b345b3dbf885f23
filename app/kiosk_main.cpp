// The kiosk program: logging first, then the client of the server, then the one window and the
// message loop until it closes.
// SIGINT and SIGTERM close the window as its hidden exit taps do, with exit code 0.
#include "api_client/api_client.h"
#include "app/kiosk_settings.h"
#include "app/main_form.h"
#include "logging/log_setup.h"
#include "platform/os/termination_signals.h"
#include "platform/ui/application.h"
#include "platform/ui/qt/qt_host.h"
#include "platform/ui/termination_watch.h"

int main(int argc, char** argv) {
    // Before any thread is made, so that none of them is broken off by the signals.
    platform::CatchTerminationSignals();
    TLogSetup logSetup;
    logSetup.ConfigureLogging();
    // Made before the host, so that it outlives the window the host frees.
    TApiClient apiClient;
    platform::ui::QtHost host(argc, argv);
    Application->Initialize();
    TObjectPtr<TTerminationWatch> watch = MakeComponent<TTerminationWatch>(nullptr);
    Application->CreateForm(&MainForm, KioskSettingsFileName(), apiClient);
    Application->Run();
    return 0;
}
