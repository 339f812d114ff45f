/*
 * Test helper that plays the editor's side of the bridge on a background thread. The constructor
 * listens on a system-chosen loopback port, writes the discovery file with that port and the fixed
 * token, then starts serve. serve handles one request line per connection, records the parsed
 * request under mutex_ for requests(), and sends answer_'s line. The destructor sets stopping_ and
 * shuts the listener down, which releases the blocked accept before the join.
 */
#include "fake_editor.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace brelo::mcp::testing {
namespace {

// A listening socket on 127.0.0.1 at a port the system picks, and that port.
std::pair<int, std::uint16_t> listenOnLoopback()
{
    // The zeroed address leaves port 0, so bind picks a free port, which getsockname reads back.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("fake editor: cannot listen");
    return {fd, ntohs(address.sin_port)};
}

std::string readLine(int fd)
{
    std::string line;
    char c;
    // Reads one byte at a time and stops at a line feed, the peer closing or an error.
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

} // namespace

FakeEditor::FakeEditor(const std::filesystem::path& home, Answer answer) : answer_(std::move(answer))
{
    // The listener and the discovery file must exist before the thread starts serving.
    std::tie(listener_, port_) = listenOnLoopback();
    writeDiscoveryFile(home, {{"pid", ::getpid()}, {"port", port_}, {"token", token_}});
    thread_ = std::thread([this] { serve(); });
}

FakeEditor::~FakeEditor()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR); // wakes the blocked accept
    thread_.join();
    ::close(listener_);
}

std::vector<nlohmann::json> FakeEditor::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

FakeEditor::Answer FakeEditor::answering(nlohmann::json result)
{
    return [result](const nlohmann::json& request) {
        return nlohmann::json{{"id", request.value("id", "0")}, {"result", result}}.dump();
    };
}

void FakeEditor::serve()
{
    while (!stopping_) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // After the shutdown, accept fails; the loop then sees stopping_ and ends.
        if (connection < 0)
            continue;
        // An unparsable line is recorded as a discarded value rather than skipped.
        const auto request = nlohmann::json::parse(readLine(connection), nullptr, false);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        const std::string reply = answer_(request) + "\n";
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
    }
}

void writeDiscoveryFile(const std::filesystem::path& home, const nlohmann::json& content)
{
    std::filesystem::create_directories(home / ".brelo");
    std::ofstream(home / ".brelo" / "brelo-win-ipc.json", std::ios::binary) << content.dump();
}

std::uint16_t unusedPort()
{
    // Closing the socket frees the port, so nothing listens on it afterwards.
    const auto [fd, port] = listenOnLoopback();
    ::close(fd);
    return port;
}

} // namespace brelo::mcp::testing
