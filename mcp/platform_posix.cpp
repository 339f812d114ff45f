/*
 * POSIX implementations of the platform interface: a move-only socket wrapper, a loopback connect
 * with a time limit, a detached launch through posix_spawn, the executable's folder read from
 * /proc/self/exe, and signal settings. Connection owns its descriptor, and a move leaves -1 in the
 * source so that only one destructor closes it. Interrupted send and recv calls are retried; other
 * errors become the strerror text returned as a Failure.
 */
#include "platform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

// Passed to posix_spawn, so the editor inherits this process's environment, including the HOME
// under which it writes the discovery file.
extern char** environ;

namespace brelo::mcp::platform {
namespace {

// For example, EACCES gives "Permission denied", which the launch test expects.
std::string systemText(int error) { return std::strerror(error); }

int fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A connect that gives up after `timeout`: non-blocking connect, then wait for writability.
bool connectWithin(int socketFd, const sockaddr_in& address, std::chrono::milliseconds timeout)
{
    // The original flags are kept so the socket goes back to blocking mode, which sendAll and
    // readLine rely on.
    const int flags = ::fcntl(socketFd, F_GETFL);
    ::fcntl(socketFd, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // The connect may finish or fail at once; only EINPROGRESS means waiting for the outcome.
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{socketFd, POLLOUT, 0};
        // A result of 0 means the time ran out and -1 means an error; both count as failure.
        if (::poll(&waiting, 1, static_cast<int>(timeout.count())) != 1)
            return false;
        // Writability alone is not success: SO_ERROR holds the connect's result, nonzero when the
        // port refused.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length);
        result = error == 0 ? 0 : -1;
    }
    ::fcntl(socketFd, F_SETFL, flags);
    return result == 0;
}

} // namespace

Connection::Connection(Connection&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

Connection::~Connection()
{
    if (handle_ >= 0)
        ::close(fd(handle_));
}

Failure Connection::setReceiveTimeout(std::chrono::seconds timeout)
{
    // Whole seconds only. Once set, a recv that waits longer fails, and readLine reports that
    // failure.
    const timeval limit{static_cast<time_t>(timeout.count()), 0};
    if (::setsockopt(fd(handle_), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return systemText(errno);
    return {};
}

Failure Connection::sendAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the loop advances past what was sent.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal.
        const ssize_t sent = ::send(fd(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return systemText(errno);
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return {};
}

Connection::Line Connection::readLine()
{
    Line line;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::recv(fd(handle_), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            line.failure = systemText(errno);
            return line;
        }
        // When the peer closes, whatever was read so far comes back with no failure; before any
        // byte arrives, that is empty text.
        if (got == 0)
            return line;
        const std::string_view chunk(buffer, static_cast<std::size_t>(got));
        const auto feed = chunk.find('\n');
        // Bytes after the first line feed in the same chunk are dropped: a chunk "{}\nmore" yields
        // "{}".
        line.text.append(chunk.substr(0, feed));
        if (feed != std::string_view::npos)
            return line;
    }
}

std::optional<Connection> connectLoopback(std::uint16_t port, std::chrono::milliseconds timeout)
{
    // SOCK_CLOEXEC keeps the socket from being inherited by a launched editor.
    const int socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return std::nullopt;
    // Wrapped at once, so the early return below closes the descriptor.
    Connection connection(socketFd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!connectWithin(socketFd, address, timeout))
        return std::nullopt;
    return connection;
}

Failure launchDetached(const std::filesystem::path& executable)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input opens read-only and the two output streams write-only; the launch test checks
    // that the editor's input leads to /dev/null.
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    // A session of its own: the agent host's terminal signals and process-group
    // kills aimed at brelo_mcp leave the editor running.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    const std::string path = executable.string();
    // Only the program path and the closing null, so the editor gets no arguments.
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error rather than setting errno; a file without execute permission
    // gives "Permission denied" in the tests.
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return systemText(error);
    return {};
}

std::filesystem::path ownExecutableFolder()
{
    std::error_code error;
    // Read through the /proc link; where it cannot be read, the empty path is returned.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// findEditorExecutable tries these names in this order.
std::vector<std::string> editorExecutableNames() { return {"Brelo", "brelo"}; }

std::optional<std::string> environmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void prepareProcess()
{
    // A vanished agent host must not kill the server with SIGPIPE: writes just fail.
    std::signal(SIGPIPE, SIG_IGN);
    // Started editors are never waited for; this lets the system reap them.
    std::signal(SIGCHLD, SIG_IGN);
}

} // namespace brelo::mcp::platform
