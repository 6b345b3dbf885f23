// A desk whose network to the Firebird server goes silent: nothing is lost or refused, nothing comes
// back (a cable pulled halfway, a router that drops everything). A call waits until the network
// carries again; closing the desk ends within its bound; another thread can end a waiting call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/firebird_datasets/server_desk.h"
#include "tests/support/wait_for.h"

namespace {

using fbtest::TDesk;
using fbtest::TDeskClose;
using fbtest::TLocalServer;

// A TCP proxy on the loopback to the server on port 3050. While held it takes every byte from
// both sides and passes none on, as a silent network does; released, it passes on what it kept, in
// order, as TCP does once the network carries again. A side that closes closes the other.
class THoldingProxy {
  public:
    THoldingProxy() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~THoldingProxy() {
        stop_ = true;
        thread_.join();
        for (const Link& link : links_) close(link.from);
        close(listener_);
    }
    // A server database's connection string ("127.0.0.1:<path>") through the proxy.
    std::string Through(const std::string& target) const {
        return "127.0.0.1/" + std::to_string(port_) + target.substr(target.find(':'));
    }
    void Hold(bool hold) { held_ = hold; }
    // Bytes taken and not passed on.
    std::size_t Kept() {
        const std::lock_guard guard(lock_);
        std::size_t kept = 0;
        for (const Link& link : links_) kept += link.kept.size();
        return kept;
    }

  private:
    // One direction of one connection.
    struct Link {
        int from;
        int to;
        std::string kept;
    };

    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void Accept() {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(3050);
        if (connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(client);
            close(server);
            return;
        }
        const std::lock_guard guard(lock_);
        links_.push_back({client, server, {}});
        links_.push_back({server, client, {}});
    }

    // Reads what the link's source sent; false when it closed.
    bool Take(Link& link) {
        char buffer[65536];
        const ssize_t n = recv(link.from, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        const std::lock_guard guard(lock_);
        link.kept.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void PassOn() {
        const std::lock_guard guard(lock_);
        for (Link& link : links_) {
            for (std::size_t sent = 0; sent < link.kept.size();) {
                const ssize_t n =
                    send(link.to, link.kept.data() + sent, link.kept.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            link.kept.clear();
        }
    }

    // Both directions of the connection whose source closed.
    void Drop(int fd) {
        const std::lock_guard guard(lock_);
        int peer = -1;
        for (const Link& link : links_)
            if (link.from == fd)
                peer = link.to;
        std::erase_if(links_, [&](const Link& link) { return link.from == fd || link.from == peer; });
        close(fd);
        close(peer);
    }

    void Run() {
        while (!stop_) {
            std::vector<pollfd> fds = {{listener_, POLLIN, 0}};
            {
                const std::lock_guard guard(lock_);
                for (const Link& link : links_) fds.push_back({link.from, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), 20) > 0) {
                if (fds[0].revents & POLLIN)
                    Accept();
                for (std::size_t i = 1; i < fds.size(); ++i) {
                    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    Link* link = Find(fds[i].fd);
                    if (link != nullptr && !Take(*link))
                        Drop(fds[i].fd);
                }
            }
            if (!held_)
                PassOn();
        }
    }

    Link* Find(int fd) {
        for (Link& link : links_)
            if (link.from == fd)
                return &link;
        return nullptr;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> held_{false};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<Link> links_;
    std::thread thread_;
};

class SilentNetwork : public ::testing::Test {
  protected:
    void SetUp() override {
        TLocalServer& server = TLocalServer::Get();
        if (!server.Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << server.Unavailable();
        desk_ = std::make_unique<TDesk>(proxy_.Through(server.CreateDatabase("silent_network")));
        desk_->db->SetConnected(true);
        desk_->MakeVisits();
        desk_->Open();
    }

    // The second visit's note typed, the record locked by its edit, not posted yet.
    void EditSecondVisit(const std::string& note) {
        desk_->visits->Locate("ID", {Variant(2)}, {});
        desk_->visits->Edit();
        desk_->visits->FieldByName("NOTE")->SetAsString(note);
    }

    // Once the network has swallowed the step's request, runs then; joined on destruction.
    std::thread WhenHeld(std::function<void()> then) {
        return std::thread([this, then] {
            if (testsupport::WaitFor([this] { return proxy_.Kept() > 0; }))
                then();
        });
    }

    THoldingProxy proxy_;
    std::unique_ptr<TDesk> desk_;
};

TEST_F(SilentNetwork, APostWaitsWhileTheNetworkIsSilentAndIsStoredOnceWhenItCarriesAgain) {
    EditSecondVisit("held");
    proxy_.Hold(true);
    std::atomic<bool> posted{false};
    bool waitedWhileHeld = false;
    std::thread network = WhenHeld([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        waitedWhileHeld = !posted;
        proxy_.Hold(false);
    });
    desk_->visits->Post();
    posted = true;
    network.join();
    EXPECT_TRUE(waitedWhileHeld) << "the post returned while the network carried nothing";
    EXPECT_EQ(desk_->Notes(), (std::vector<std::string>{"one", "held", "three"}));
}

TEST_F(SilentNetwork, AnotherThreadAbandoningTheConnectionEndsAWaitingCallAsALoss) {
    EditSecondVisit("cut");
    proxy_.Hold(true);
    std::thread network = WhenHeld([&] { desk_->db->AbandonConnection(); });
    try {
        desk_->visits->Post();
        ADD_FAILURE() << "the post went through an abandoned connection";
    } catch (const EFIBInterBaseError& e) {
        EXPECT_TRUE(IsConnectionLost(e)) << e.Message;
    }
    network.join();
    proxy_.Hold(false);

    fbtest::TReportedLosses reported;
    ASSERT_TRUE(desk_->ReturnsInTime([&] { desk_->db->SetConnected(false); }));
    desk_->ExpectClosed();
    EXPECT_EQ(reported.lost, std::vector<bool>{true});
    desk_->Open();
    EXPECT_EQ(desk_->Notes().size(), 3u);
}

class SilentNetworkClose : public SilentNetwork, public ::testing::WithParamInterface<TDeskClose> {};

TEST_P(SilentNetworkClose, EndsWithinTheBoundAndTheDeskConnectsAgain) {
    EditSecondVisit("unsent");
    proxy_.Hold(true);
    fbtest::TReportedLosses reported;
    ASSERT_TRUE(desk_->ReturnsInTime([&] { GetParam().close(*desk_->db); })) << "closing the desk hangs";
    desk_->ExpectClosed();
    EXPECT_EQ(reported.lost, std::vector<bool>(GetParam().reportsTheLoss ? 1 : 0, true));
    proxy_.Hold(false);
    desk_->Open();
    EXPECT_EQ(desk_->Notes().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Closes, SilentNetworkClose, ::testing::ValuesIn(fbtest::kDeskCloses),
                         [](const ::testing::TestParamInfo<TDeskClose>& info) { return info.param.name; });

}  // namespace
