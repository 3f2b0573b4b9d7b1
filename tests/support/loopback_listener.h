#pragma once
#include <atomic>
#include <functional>
#include <thread>

namespace korva::test {

// A listening TCP socket on 127.0.0.1 for the fake servers of the tests, with the thread that
// accepts its connections and hands each one (one at a time) to the server.
class LoopbackListener {
public:
    explicit LoopbackListener(int port = 0);   // 0: any free port; throws when it cannot listen
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    // Starts accepting; serve gets each connection and the listener closes it afterwards.
    void start(std::function<void(int fd)> serve);
    // Stops accepting and waits for the connection being served; idempotent.
    void stop();
    bool stopping() const { return stop_; }
    // Becomes readable when stopping (to wait for a time or the stop, whichever comes first).
    int wakeFd() const { return wakeFds_[0]; }

private:
    int listenFd_ = -1;
    int port_ = 0;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace korva::test
