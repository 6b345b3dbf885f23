// The kiosk window's creation: logger, settings, splash picture.
#include "app/main_form.h"

#include "api_client/api_client.h"
#include "app/settings_text.h"
#include "logging/logger.h"
#include "platform/os/paths.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"
#include "platform/ui/cursors.h"

TMainForm* MainForm = nullptr;

namespace {
void ShowHourglass(bool busy) {
    SetScreenCursor(busy ? crHourGlass : crDefault);
}
}  // namespace

TMainForm::TMainForm(TComponent* AOwner, std::string settingsFileName, TApiClient& apiClient)
    : TForm(AOwner), FSettingsFileName(std::move(settingsFileName)), FApiClient(apiClient) {
    CreateControls();
    FApiClient.SetBusyHook(ShowHourglass);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(TObject*) {
    FClockBitmap = std::make_unique<TBitmap>();
    FLogger = TLogLogger::GetLogger(ClassName());
    FLogger->Info("Start application");
    ReadSettings();
    LoadSplash(FSettings.Splash);
    FormResize(this);
}

void TMainForm::ReadSettings() {
    const TIniFile ini(FSettingsFileName, SettingsTextAsUtf8);
    if (!ini.Problem().empty())
        FLogger->Error(ini.Problem() + "; the kiosk starts with the default settings");
    // What was read before a failure is in force all the same.
    TScopeExit apply([this] { ApplySettings(); });
    ReadKioskSettings(ini, FSettings, [this](const std::string& warning) { FLogger->Warn(warning); });
    apply.UndoNow();
}

void TMainForm::ApplySettings() {
    FApiClient.SetHost(FSettings.Host);
    ReturnTimer->SetInterval(FSettings.ReturnInterval);
}

// A picture that is not there, or cannot be read, leaves the built-in one, and says so in the log.
void TMainForm::LoadSplash(const std::string& fileName) {
    if (Trim(fileName).empty())
        return;
    const std::string setting = "Setting splash=\"" + fileName + "\" ";
    if (!FileExists(fileName)) {
        FLogger->Warn(setting + "names no file; the built-in picture is used instead");
        return;
    }
    try {
        Image1->Picture()->LoadFromFile(fileName);
    } catch (const std::exception& e) {
        // The failure is reported as the window's creation reports any.
        FLogger->Warn(setting + "cannot be read (" + e.what() + "); the built-in picture is used instead");
        throw;
    }
}

void TMainForm::FormDestroy(TObject*) {
    FClockBitmap.reset();
}
