/*
 * Accepts loopback connections on a thread of its own and serves them one after another. The
 * constructor binds the socket and creates a pipe; start() runs a loop that polls both, and stop()
 * sets the flag, writes to the pipe and joins the thread.
 */
#include "tests/support/loopback_listener.h"
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::test {

LoopbackListener::LoopbackListener(int port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("fake server: socket failed");
    // Lets a fixed port be bound again while connections of an earlier run are still in TIME_WAIT.
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("fake server: bind/listen failed");
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks the port, so the real number has to be read back from the
    // socket.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("fake server: pipe failed");
    }
}

LoopbackListener::~LoopbackListener()
{
    // The thread polls these descriptors, so it must have ended before they are closed.
    stop();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void LoopbackListener::start(std::function<void(int fd)> serve)
{
    thread_ = std::thread([this, serve = std::move(serve)] {
        while (!stop_) {
            pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
            // A timeout (0) and an interrupted call (-1) both go back to the loop condition, which
            // rechecks the flag at least every 200 ms while idle.
            if (::poll(fds, 2, 200) <= 0 || stop_)
                continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    // Runs on this thread, so later connections wait in the backlog; an exception
                    // escaping it would end the process.
                    serve(fd);
                    ::close(fd);
                }
            }
        }
    });
}

void LoopbackListener::stop()
{
    stop_ = true;
    // The byte is never read, so the pipe stays readable and also wakes a serve function waiting
    // on wakeFd().
    char b = 1;
    (void)!::write(wakeFds_[1], &b, 1);
    if (thread_.joinable())
        thread_.join();
}

} // namespace korva::test
