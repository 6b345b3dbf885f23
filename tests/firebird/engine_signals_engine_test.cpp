// A program that catches SIGTERM keeps its connections when the signal comes: the engine neither
// detaches them nor has its threads broken off, and the signal is the program's request to end.
// Run in a child of its own (a death test), where the signal and the engine's handlers stay.
// A program that left the signals alone ends on them once the engine has closed its databases,
// killed by the signal; one with a handler of its own hears it and goes on (the test kills it).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

std::string ReadUntil(int fd, const std::string& word, std::string said = {}) {
    char c = 0;
    while (said.find(word) == std::string::npos && read(fd, &c, 1) == 1) said += c;
    return said;
}

struct PeerEnd {
    int status = -1;  // the wait status
    std::string said;
};

// Runs the peer and sends the signal once it has attached and written its row. A peer that says it
// heard the signal is then killed.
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
    PeerEnd end;
    if (spawned != 0)
        return end;
    end.said = ReadUntil(out[0], "attached");
    if (end.said.find("attached") != std::string::npos)
        kill(pid, signal);
    end.said = ReadUntil(out[0], "heard", end.said);
    if (end.said.find("heard") != std::string::npos)
        kill(pid, SIGKILL);
    close(out[0]);
    waitpid(pid, &end.status, 0);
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
