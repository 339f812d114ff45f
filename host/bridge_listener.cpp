#include "bridge_listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace brelo::host {

std::variant<std::unique_ptr<BridgeListener>, std::string> BridgeListener::bind()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::string(std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0; // the system picks a free port
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 128) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string error = std::strerror(errno);
        ::close(fd);
        return error;
    }
    return std::unique_ptr<BridgeListener>(new BridgeListener(fd, ntohs(address.sin_port)));
}

BridgeListener::~BridgeListener()
{
    stopping_ = true;
    ::shutdown(socket_, SHUT_RDWR); // wakes the blocked accept
    if (acceptThread_.joinable())
        acceptThread_.join();
    ::close(socket_);
}

void BridgeListener::startAccepting(Serve serve)
{
    acceptThread_ = std::thread([this, serve = std::move(serve)] { acceptLoop(serve); });
}

void BridgeListener::acceptLoop(const Serve& serve)
{
    while (!stopping_) {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // Ignored, but not in a tight loop: errors such as running out of file
            // descriptors repeat until some connection closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        try {
            std::thread(serve, connection).detach();
        } catch (const std::system_error&) {
            // Out of threads: this one request goes unanswered; the editor and its
            // user's work carry on, and later connections are served again.
            ::close(connection);
        }
    }
}

} // namespace brelo::host
