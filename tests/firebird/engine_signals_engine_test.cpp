// A program that catches SIGTERM keeps its connections when the signal comes: the engine neither
// detaches them nor has its threads broken off, and the signal is the program's request to end.
// Run in a child of its own (a death test), where the signal and the engine's handlers stay.
// A program that left the signals alone ends on them once the engine has closed its databases,
// killed by the signal; one with a handler of its own hears it and goes on (the test kills it).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/termination_signals.h"
#include "tests/firebird/engine_database.h"

namespace {

using namespace std::chrono_literals;

bool RequestArrives() {
    for (int i = 0; i < 100; ++i) {
        if (platform::TakeTerminationRequest() == SIGTERM)
            return true;
        std::this_thread::sleep_for(30ms);
    }
    return false;
}

// Exits 0 when the request arrived and the connection still commits work afterwards.
[[noreturn]] void SignalWhileConnected() {
    platform::CatchTerminationSignals();
    fbtest::TConnection connection(fbtest::TEngineFolder::Get().CreateDatabase("signals"));
    connection.db->SetConnected(true);
    ::kill(::getpid(), SIGTERM);
    const bool requested = RequestArrives();
    bool working = false;
    try {
        connection.tr->StartTransaction();
        fbtest::ExecSQL(*connection.tr, "CREATE TABLE AFTER_SIGNAL (ID INTEGER)");
        connection.tr->Commit();
        connection.db->SetConnected(false);
        working = true;
    } catch (const std::exception&) {
    }
    std::_Exit(requested && working ? 0 : 1);
}

TEST(EngineSignals, ACaughtSignalLeavesTheConnectionsToTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalWhileConnected(), ::testing::ExitedWithCode(0), "");
}

// The peer program on a database of its own with the table it writes to; the database's path.
std::string PeerDatabase(const std::string& name) {
    const std::string file = fbtest::TEngineFolder::Get().CreateDatabase(name);
    fbtest::TConnection connection(file);
    connection.db->SetConnected(true);
    connection.tr->StartTransaction();
    fbtest::ExecSQL(*connection.tr, "CREATE TABLE SEEN (ID INTEGER)");
    connection.tr->Commit();
    return file;
}

// How long the peer gets for each step: attaching, and ending or saying it heard the signal.
constexpr auto kPeerStep = 40s;

struct PeerEnd {
    bool ended = false;  // within the time given
    int status = -1;     // the wait status
    std::string said;
};

// The running peer, killed and reaped on every way out of the test so that none is left behind.
class TPeer {
  public:
    TPeer(pid_t pid, int out) : pid_(pid), out_(out) {}
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    ~TPeer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // Reads what the peer says until it said the word, closed its output or the step's time ran out.
    bool ReadUntil(const std::string& word, std::string& said) const {
        const auto until = std::chrono::steady_clock::now() + kPeerStep;
        char c = 0;
        while (said.find(word) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
                read(out_, &c, 1) != 1)
                return false;
            said += c;
        }
        return true;
    }

    void Send(int signal) const { kill(pid_, signal); }

    // The wait status once the peer ended within the step's time; none when it did not.
    std::optional<int> End() {
        const auto until = std::chrono::steady_clock::now() + kPeerStep;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until)
                return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_;
    int out_;
};

// Runs the peer and sends the signal once it has attached and written its row. A peer that says it
// heard the signal is then killed; one that does not end in time too.
PeerEnd SignalPeer(const std::string& file, const char* mode, int signal) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(ENGINE_SIGNAL_PEER), const_cast<char*>(file.c_str()),
                            const_cast<char*>(mode), nullptr};
    // The peer starts with both signals at their default action and unblocked, whatever the test
    // inherited (a shell's background job ignores SIGINT).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ENGINE_SIGNAL_PEER, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    TPeer peer(pid, out[0]);
    PeerEnd end;
    if (peer.ReadUntil("attached", end.said))
        peer.Send(signal);
    if (peer.ReadUntil("heard", end.said))
        peer.Send(SIGKILL);
    if (const std::optional<int> status = peer.End()) {
        end.ended = true;
        end.status = *status;
    }
    return end;
}

// Exit code and output of gfix's full validation of the database.
std::pair<int, std::string> Validate(const std::string& file) {
    const std::string command = "gfix -v -full -user SYSDBA '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {status, text};
}

int RowsSeen(const std::string& file) {
    fbtest::TConnection connection(file);
    connection.db->SetConnected(true);
    Variant count;
    connection.db->SelectValue("SELECT COUNT(*) FROM SEEN", 0, count, connection.tr.get(), {});
    return count.AsInteger();
}

struct PeerCase {
    const char* name;
    const char* mode;
    int signal;
    bool ownHandler;  // it hears the signal and goes on; the test kills it
};

TEST(EngineSignals, AProgramEndsOnTheSignalsItLeftAloneAfterTheEngineClosedItsDatabases) {
    for (const PeerCase& c :
         {PeerCase{"term", "default", SIGTERM, false}, PeerCase{"int", "default", SIGINT, false},
          PeerCase{"own_handler", "own-handler", SIGTERM, true}}) {
        SCOPED_TRACE(c.name);
        const std::string file = PeerDatabase(std::string("signal_peer_") + c.name);
        const PeerEnd end = SignalPeer(file, c.mode, c.signal);
        ASSERT_TRUE(end.ended) << "no end within " << kPeerStep.count() << " s, said: " << end.said;
        ASSERT_TRUE(WIFSIGNALED(end.status)) << "wait status " << end.status << ", said: " << end.said;
        EXPECT_EQ(WTERMSIG(end.status), c.ownHandler ? SIGKILL : c.signal);
        EXPECT_EQ(end.said.find("heard") != std::string::npos, c.ownHandler) << end.said;
        if (c.ownHandler)
            continue;  // killed while the engine may still be shutting down
        const auto [validated, report] = Validate(file);
        EXPECT_EQ(validated, 0) << report;
        EXPECT_EQ(report, "");
        EXPECT_EQ(RowsSeen(file), 1);
    }
}

}  // namespace
