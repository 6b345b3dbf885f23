/*
 * Checks the proxy end to end against a real loopback server: bytes pass both ways, a cut leaves
 * both the client and the accepted server socket reading nothing, and a connection made afterwards
 * is carried again. TSocket owns one descriptor and closes it; TServer listens on a port the
 * system picks.
 */
#include "tests/support/tcp_cut_proxy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket of this test, closed at the end.
struct TSocket {
    // The default makes a fresh socket; the explicit constructor adopts an accepted descriptor
    // instead.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    TSocket() = default;
    explicit TSocket(int accepted) : fd(accepted) {}
    ~TSocket() {
        if (fd >= 0)
            close(fd);
    }
    bool Send(const std::string& text) const {
        // True only when a single write took the whole text.
        return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // What one read gives; empty at the end or on an error.
    std::string Receive() const {
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // End and error both give an empty string, so a reset connection reads the same as a
        // closed one.
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }
};

// A server on the loopback that takes connections one at a time.
struct TServer {
    TSocket listener;
    int port = 0;
    TServer() {
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener.fd, 4);
        getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    int Accept() const { return accept(listener.fd, nullptr, nullptr); }
};

bool Connect(const TSocket& client, int port) {
    const sockaddr_in address = Loopback(port);
    return connect(client.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST(TcpCutProxy, ForwardsBothWaysAndACutEndsEveryConnectionItCarries) {
    TServer server;
    testsupport::TcpCutProxy proxy(server.port);
    TSocket client;
    ASSERT_TRUE(Connect(client, proxy.Port()));
    // Blocks until the proxy thread, having accepted the client, connects onward to the server.
    TSocket served(server.Accept());
    ASSERT_TRUE(client.Send("ping"));
    EXPECT_EQ(served.Receive(), "ping");
    ASSERT_TRUE(served.Send("pong"));
    EXPECT_EQ(client.Receive(), "pong");

    ASSERT_TRUE(proxy.Cut());
    EXPECT_EQ(proxy.ConnectionsCut(), 1);
    // The proxy reset both of its sockets, so both outer ends see their connection gone.
    EXPECT_EQ(client.Receive(), "");
    EXPECT_EQ(served.Receive(), "");

    // A connection made after the cut is carried again.
    TSocket again;
    ASSERT_TRUE(Connect(again, proxy.Port()));
    // A second Accept on the same listener receives the proxy's new onward connection.
    TSocket servedAgain(server.Accept());
    ASSERT_TRUE(again.Send("again"));
    EXPECT_EQ(servedAgain.Receive(), "again");
}

}  // namespace
