#pragma once
// A local TCP port that certainly refuses connections for as long as the object lives:
// the port is bound here (so nobody else can take it) but never listened on. With
// silent = true it is listened on but never answered: connections are accepted by the
// system and then nothing is ever said (a server that hangs).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::test {

class ClosedPort {
public:
    explicit ClosedPort(bool silent = false)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot reserve a local port");
        if (silent && ::listen(fd_, 16) != 0)
            throw std::runtime_error("cannot listen on a local port");
        port_ = ntohs(addr.sin_port);
    }
    ~ClosedPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace korva::test
