/*
 * Carries loopback connections to the target port on one thread that polls the listener, a wake
 * pipe and both sockets of each carried link, moving bytes through one pending buffer per
 * direction. Cut() and the destructor reach that thread only through the mutex-guarded counters
 * and flags, plus a byte on the wake pipe that ends its wait in poll at once rather than after up
 * to kPollMillis. When the thread ends, by stop or by its lifetime, it resets what it still
 * carries and sets ended_, so waiting callers return.
 */
#include "tests/support/tcp_cut_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/patience.h"

namespace testsupport {

namespace {

constexpr int kPollMillis = 100;  // how often the thread looks at its stop flag and its bound

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Closed with a reset instead of an orderly end: the peer's next read or write fails.
void Reset(int fd) {
    // A linger turned on with zero seconds makes close send a reset instead of a FIN, dropping any
    // unsent bytes.
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}

// One carried connection: the client's socket, the server's, and what each still has to get.
struct TLink {
    int client;
    int server;
    // Bytes read from the server not yet written to the client; while any remain, the server is
    // not read again.
    std::string toClient;
    std::string toServer;
    // Set in each pump pass; a broken link is closed and dropped in the same iteration.
    bool broken = false;
};

// Moves what `from` has to `pending` (only when pending is empty, so a slow reader holds the
// writer back), and what pending holds to `to`. False when either end is gone.
bool Pump(int from, short fromEvents, int to, short toEvents, std::string& pending) {
    // Reading only into an empty buffer keeps at most 64 KiB in flight per direction; POLLHUP and
    // POLLERR also lead to a read so the end shows as 0 or -1.
    if ((fromEvents & (POLLIN | POLLHUP | POLLERR)) && pending.empty()) {
        std::array<char, 65536> buffer;
        const ssize_t got = read(from, buffer.data(), buffer.size());
        // A read of 0 is the peer's orderly end; EAGAIN and EINTR only mean nothing is there now.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            pending.assign(buffer.data(), static_cast<std::size_t>(got));
    }
    if (!pending.empty() && (toEvents & POLLOUT)) {
        const ssize_t sent = write(to, pending.data(), pending.size());
        // A short write leaves the rest in pending for the next POLLOUT.
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (sent > 0)
            pending.erase(0, static_cast<std::size_t>(sent));
    }
    // An error on the destination ends the link even when nothing was to be written.
    return !(toEvents & (POLLERR | POLLNVAL));
}

short Wanted(bool readable, const std::string& toWrite) {
    // For a link's client socket, readable is toServer.empty(): with 10 bytes still owed to the
    // server, the client is not polled for input, only for output when toClient holds bytes.
    return static_cast<short>((readable ? POLLIN : 0) | (toWrite.empty() ? 0 : POLLOUT));
}

}  // namespace

TcpCutProxy::TcpCutProxy(int targetPort, std::chrono::seconds lifetime)
    : targetPort_(targetPort), end_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    // Port 0 lets the system pick; getsockname reads the chosen port back into address.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The destructor does not run after a throw, so every descriptor made so far is closed
        // here; the -1 defaults are skipped.
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0)
                close(fd);
        throw std::runtime_error("the proxy could not listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, once every member it reads is set.
    thread_ = std::thread([this] { Run(); });
}

TcpCutProxy::~TcpCutProxy() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    (void)!write(wake_[1], "s", 1);
    thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]}) close(fd);
}

bool TcpCutProxy::Cut() {
    std::unique_lock lock(mutex_);
    if (ended_)
        return false;
    // Tickets let callers share one pass: two callers holding tickets 1 and 2 are both answered
    // when the thread raises cutsDone_ to 2.
    const int ticket = ++cutsAsked_;
    (void)!write(wake_[1], "c", 1);
    // False after kPatience with neither condition; the second test tells a real answer from a
    // wake caused by ended_.
    return answered_.wait_for(lock, kPatience, [&] { return cutsDone_ >= ticket || ended_; }) &&
           cutsDone_ >= ticket;
}

int TcpCutProxy::ConnectionsCut() const {
    const std::lock_guard lock(mutex_);
    return connectionsCut_;
}

void TcpCutProxy::Run() {
    std::list<TLink> links;
    // Returns how many links it reset, so connectionsCut_ counts connections, not cuts.
    const auto resetAll = [&links] {
        const int count = static_cast<int>(links.size());
        for (TLink& link : links) {
            Reset(link.client);
            Reset(link.server);
        }
        links.clear();
        return count;
    };
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_ || std::chrono::steady_clock::now() > end_)
                break;
            // Cuts are served before poll, so the links reset are those carried when the thread
            // saw the request.
            if (cutsDone_ < cutsAsked_) {
                connectionsCut_ += resetAll();
                cutsDone_ = cutsAsked_;
                answered_.notify_all();
            }
        }
        // Index 0 is the listener, 1 the wake pipe, then client and server of each link in list
        // order, the order the pump loop below reads them back.
        std::vector<pollfd> fds = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const TLink& link : links) {
            fds.push_back({link.client, Wanted(link.toServer.empty(), link.toClient), 0});
            fds.push_back({link.server, Wanted(link.toClient.empty(), link.toServer), 0});
        }
        if (poll(fds.data(), fds.size(), kPollMillis) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            std::array<char, 64> drain;
            // The pipe is non-blocking, so this drains it fully and leftover bytes do not keep
            // waking poll.
            while (read(wake_[0], drain.data(), drain.size()) > 0) {
            }
        }
        std::size_t i = 2;
        for (TLink& link : links) {
            const short client = fds[i++].revents;
            const short server = fds[i++].revents;
            // Client-to-server is pumped first; if it fails, the other direction is skipped for
            // this pass.
            link.broken = !Pump(link.client, client, link.server, server, link.toServer) ||
                          !Pump(link.server, server, link.client, client, link.toClient);
        }
        links.remove_if([](const TLink& link) {
            if (link.broken) {
                close(link.client);
                close(link.server);
            }
            return link.broken;
        });
        if (fds[0].revents & POLLIN) {
            // One connection is accepted per iteration; a failed accept just waits for the next
            // round.
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0)
                continue;
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in target = Loopback(targetPort_);
            // When the target cannot be reached, the client is reset so it sees a failure rather
            // than a connection that carries nothing.
            if (server < 0 ||
                connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
                Reset(client);
                if (server >= 0)
                    close(server);
                continue;
            }
            // The connect above ran blocking; only afterwards does the server socket stop
            // blocking.
            SetNonBlocking(server);
            links.push_back({client, server, {}, {}});
        }
    }
    // Connections still carried at the end are reset as a cut would, and ended_ wakes any Cut()
    // waiting.
    resetAll();
    const std::lock_guard lock(mutex_);
    ended_ = true;
    answered_.notify_all();
}

}  // namespace testsupport
