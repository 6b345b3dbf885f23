// The result panel showing a check's result, from the reply's parsed "result" to the painted panel
// (the transfer and the parse aside), under the Qt host offscreen with real fonts: a short reply
// beside replies whose texts are far longer than the panel can show, a ticket number of 20,000
// digits and a specialist's name of 4 MB and of 40 MB. A text that cannot show whole is cut to what
// can before it is measured or laid out, so the long ones should cost about what the short one does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "api_client/api_client.h"
#include "app/main_form.h"
#include "platform/ui/application.h"
#include "platform/ui/qt/qt_host.h"
#include "tests/support/test_qt_host.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

platform::ui::QtHost& Host() {
    static std::unique_ptr<platform::ui::QtHost> host = testsupport::MakeQtHost("bench_result_panel");
    return *host;
}

json ShortReply() {
    return json::parse(R"({"ticketNumber":"A-17","visitDate":"2024-03-05","visitTime":"09:30:00",)"
                       R"("room":"214","workerName":"Терапевт","doctorName":"Иванова А. П."})");
}

enum class Reply { Short, LongNumber, Name4MB, Name40MB };

// A name of that many bytes of "Ж" (two bytes each).
std::string LongName(std::size_t bytes) {
    std::string name;
    name.reserve(bytes);
    while (name.size() < bytes) name += "Ж";
    return name;
}

json ReplyOf(Reply kind) {
    constexpr std::size_t kMegabyte = 1 << 20;
    json reply = ShortReply();
    if (kind == Reply::LongNumber)
        reply["ticketNumber"] = std::string(20000, '7');
    if (kind == Reply::Name4MB)
        reply["workerName"] = LongName(4 * kMegabyte);
    if (kind == Reply::Name40MB)
        reply["workerName"] = LongName(40 * kMegabyte);
    return reply;
}

// The kiosk's window, shown, with its result panel up as during a check.
struct KioskScreen {
    fs::path dir = fs::temp_directory_path() / ("kiosk_result_bench_" + std::to_string(::getpid()));
    TApiClient client;
    TMainForm* form = nullptr;

    KioskScreen() {
        Host();
        fs::create_directories(dir);
        std::ofstream(dir / "kiosk.ini") << "[options]\nhost=\n";
        Application->CreateForm(&form, (dir / "kiosk.ini").string(), client);
        form->Show();
        form->pnInfo->SetVisible(true);
        Application->ProcessMessages();
    }
    ~KioskScreen() {
        Application->DestroyForms();
        fs::remove_all(dir);
    }
    void ClearLabels() {
        for (TLabel* label : {form->lbTicket, form->lbVisitDateTime, form->lbRoom, form->lbSpec,
                              form->lbFactDoctor, form->lbMessage, form->lbNote})
            label->SetCaption("");
    }
};

void BM_ResultPanelShows(benchmark::State& state, Reply kind) {
    const json reply = ReplyOf(kind);
    KioskScreen screen;
    for (auto _ : state) {
        screen.form->ShowTicket(reply);
        screen.form->pnInfo->Repaint();
        state.PauseTiming();
        screen.ClearLabels();
        state.ResumeTiming();
    }
    screen.form->ShowTicket(reply);
    state.SetLabel("ticket line " + std::to_string(screen.form->lbTicket->Caption().size()) +
                   " bytes, name " + std::to_string(screen.form->lbSpec->Caption().size()) + " bytes");
}
BENCHMARK_CAPTURE(BM_ResultPanelShows, short_reply, Reply::Short)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResultPanelShows, number_of_20000_digits, Reply::LongNumber)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResultPanelShows, name_of_4MB, Reply::Name4MB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResultPanelShows, name_of_40MB, Reply::Name40MB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
