#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>

namespace brelo::host {

// The bridge's TCP listener on 127.0.0.1 at a port the system picks, with its accept
// thread. Each accepted connection is handed to `serve` on a new detached thread of
// its own, which owns (and must close) the socket.
class BridgeListener {
public:
    using Serve = std::function<void(int socket)>;

    // A bound listener, or the system's text for why binding failed.
    static std::variant<std::unique_ptr<BridgeListener>, std::string> bind();
    ~BridgeListener(); // stops accepting; connections already being served run on

    std::uint16_t port() const { return port_; }
    // Starts the accept thread. Throws std::system_error if it cannot be started.
    void startAccepting(Serve serve);

private:
    BridgeListener(int socket, std::uint16_t port) : socket_(socket), port_(port) {}
    void acceptLoop(const Serve& serve);

    int socket_;
    std::uint16_t port_;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
};

} // namespace brelo::host
