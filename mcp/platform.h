#pragma once

// The operating-system services brelo_mcp needs, behind one small interface; this
// header is the seam where each platform's implementation sits (platform_posix.cpp).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelo::mcp::platform {

// The system's text for a failed operation, or nothing when it succeeded.
using Failure = std::optional<std::string>;

// One open TCP connection; closed when destroyed.
class Connection {
public:
    explicit Connection(std::intptr_t handle) : handle_(handle) {}
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&&) = delete;
    ~Connection();

    Failure setReceiveTimeout(std::chrono::seconds timeout);
    Failure sendAll(std::string_view bytes);

    struct Line {
        std::string text; // up to and without the first line feed
        Failure failure;
    };
    // Reads up to and including the first line feed, or to the end of the stream.
    Line readLine();

private:
    std::intptr_t handle_;
};

// Connects to 127.0.0.1:`port`, giving up after `timeout`.
std::optional<Connection> connectLoopback(std::uint16_t port, std::chrono::milliseconds timeout);

// Starts `executable` with no arguments as a process of its own, its standard streams
// connected to nothing; it is not waited for and outlives this program.
Failure launchDetached(const std::filesystem::path& executable);

// The folder holding this program's executable (empty if the system cannot say).
std::filesystem::path ownExecutableFolder();

// The editor's executable names on this platform, in the order they are looked for.
std::vector<std::string> editorExecutableNames();

std::optional<std::string> environmentVariable(const char* name);

// Process-wide settings that keep a closed pipe or socket, and finished children,
// from harming the server.
void prepareProcess();

} // namespace brelo::mcp::platform
