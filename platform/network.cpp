#include "platform/network.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Waits for `events` on the socket; false on a time-out or a failure.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

std::optional<NetAddress> ParseNetAddress(std::string_view text, bool hostRequired) {
    NetAddress address;
    std::string_view port = text;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
    } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        // A bare IPv6 address has colons of its own and needs the brackets.
        if (text.find(':') != colon) return std::nullopt;
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    }
    if ((hostRequired || text.find(':') != std::string_view::npos) && address.host.empty())
        return std::nullopt;
    if (port.empty() || port.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    address.port = std::string(port);
    return address;
}

Connection::~Connection() { Close(); }

Connection::Connection(Connection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Connection::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Connection::Send(std::string_view bytes) {
    while (!bytes.empty() && fd_ >= 0) {
        // No SIGPIPE for a peer that is gone: the failure is the answer.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

Connection::Status Connection::Receive(std::string& into, int timeoutMs) {
    if (fd_ < 0) return Status::Failed;
    if (!WaitFor(fd_, POLLIN, timeoutMs)) return Status::TimedOut;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return Status::Data;
        }
        if (n == 0) return Status::Closed;
        if (errno == EINTR) continue;
        return errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
}

Connection Connect(const NetAddress& address, int timeoutMs, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
    if (status != 0) {
        Fail(error, address.host + ": " + ::gai_strerror(status));
        return {};
    }
    std::string why = "no address";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Connection made;
    for (addrinfo* a = found; a != nullptr && !made.IsOpen(); a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            why = SystemError("socket");
            continue;
        }
        Connection candidate(fd);
        // Non-blocking while it connects, so that the wait has a bound.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int result = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (!WaitFor(fd, POLLOUT, static_cast<int>(left > 0 ? left : 0))) {
                why = "connect: timed out";
                continue;
            }
            int soError = 0;
            socklen_t length = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
            errno = soError;
            result = soError == 0 ? 0 : -1;
        }
        if (result != 0) {
            why = SystemError("connect");
            continue;
        }
        ::fcntl(fd, F_SETFL, flags);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        made = std::move(candidate);
    }
    ::freeaddrinfo(found);
    if (!made.IsOpen()) Fail(error, why);
    return made;
}

Listener::~Listener() {
    if (fd_ >= 0) ::close(fd_);
}

Listener::Listener(Listener&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Listener& Listener::operator=(Listener&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int Listener::Port() const {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

Connection Listener::Accept(int timeoutMs, std::string* error) {
    if (fd_ < 0) {
        Fail(error, "not listening");
        return {};
    }
    if (!WaitFor(fd_, POLLIN, timeoutMs)) {
        Fail(error, "no connection came");
        return {};
    }
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return Connection(fd);
        }
        if (errno != EINTR) {
            Fail(error, SystemError("accept"));
            return {};
        }
    }
}

Listener Listen(const NetAddress& address, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(address.host.empty() ? nullptr : address.host.c_str(),
                                     address.port.c_str(), &hints, &found);
    if (status != 0) {
        Fail(error,
             (address.host.empty() ? address.port : address.host) + ": " + ::gai_strerror(status));
        return {};
    }
    // Without a host, the IPv6 wildcard first: it takes IPv4 as well.
    addrinfo* order[2] = {nullptr, nullptr};
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET6 && !order[0]) order[0] = a;
        else if (a->ai_family == AF_INET && !order[1]) order[1] = a;
    }
    std::string why = "no address";
    Listener made;
    for (addrinfo* a : order) {
        if (a == nullptr || made.IsOpen()) continue;
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            why = SystemError("socket");
            continue;
        }
        Listener candidate(fd);
        const int one = 1, zero = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (a->ai_family == AF_INET6 && address.host.empty())
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0) {
            why = SystemError("bind");
            continue;
        }
        if (::listen(fd, 4) != 0) {
            why = SystemError("listen");
            continue;
        }
        made = std::move(candidate);
    }
    ::freeaddrinfo(found);
    if (!made.IsOpen()) Fail(error, why);
    return made;
}

}  // namespace platform
