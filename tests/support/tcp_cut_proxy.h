#pragma once
// A TCP forwarder of the test's own on the loopback, between a client and a server, that cuts the
// network under the client on demand: Cut() resets every connection it carries, both ends at
// once, as a dropped network or a restarted router does. Connections made after a cut are carried
// again. One thread forwards; it ends with the proxy, or by itself after a bound, so a test that
// forgets it leaves nothing running.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

class TcpCutProxy {
  public:
    // Listens on 127.0.0.1 at a port the system picks and forwards to 127.0.0.1:targetPort.
    explicit TcpCutProxy(int targetPort, std::chrono::seconds lifetime = std::chrono::minutes(10));
    ~TcpCutProxy();
    TcpCutProxy(const TcpCutProxy&) = delete;
    TcpCutProxy& operator=(const TcpCutProxy&) = delete;

    int Port() const { return port_; }
    // Resets every connection carried now; returns once they are gone (false when the forwarding
    // thread did not answer, or has ended).
    bool Cut();
    // How many connections have been reset by cuts so far.
    int ConnectionsCut() const;

  private:
    void Run();

    int targetPort_;
    int port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::chrono::steady_clock::time_point end_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    int cutsAsked_ = 0;
    int cutsDone_ = 0;
    int connectionsCut_ = 0;
    bool stop_ = false;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace testsupport
