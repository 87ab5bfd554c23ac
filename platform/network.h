// TCP streams over plain POSIX sockets: a connection made to a host and
// port, or taken on a port listened on, IPv4 or IPv6, and bytes sent and
// received with a bound on every wait.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "HOST:PORT", "[IPV6]:PORT" or, where a host may be left out, "PORT".
struct NetAddress {
    std::string host;  // empty: every address of the machine
    std::string port;
};
// Nullopt when the text has no port of digits, 1 to 65535, or an empty host
// where one is needed.
std::optional<NetAddress> ParseNetAddress(std::string_view text, bool hostRequired);

class Connection {
  public:
    Connection() = default;
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The whole of `bytes`, or false when the peer is gone.
    bool Send(std::string_view bytes);

    enum class Status { Data, Closed, TimedOut, Failed };
    // Waits at most `timeoutMs` for bytes and appends what came to `into`.
    Status Receive(std::string& into, int timeoutMs);
    void Close();

  private:
    int fd_ = -1;
};

// The first address of `host` that takes the connection, within `timeoutMs`.
// On a failure the connection is closed and `error` says why in a few words.
Connection Connect(const NetAddress& address, int timeoutMs, std::string* error);

class Listener {
  public:
    Listener() = default;
    explicit Listener(int fd) : fd_(fd) {}
    ~Listener();
    Listener(Listener&& other) noexcept;
    Listener& operator=(Listener&& other) noexcept;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The port bound, useful when port 0 let the system choose one.
    int Port() const;
    // The next connection, waiting at most `timeoutMs` (a negative value
    // waits as long as it takes).
    Connection Accept(int timeoutMs, std::string* error);

  private:
    int fd_ = -1;
};

// Listens on the port, on every address when the host is empty (both IPv6
// and IPv4 where the system lets one socket take both).
Listener Listen(const NetAddress& address, std::string* error);

}  // namespace platform
