/*
 * Starts the server executable as a child process whose standard input and output are pipes, with
 * HOME replaced and USERPROFILE dropped from its environment, and exchanges newline-framed
 * JSON-RPC text with it. sendLine writes whole lines. readLine collects output in pending_ and
 * hands it back split at newlines, within a deadline. request and callTool pair one sent line with
 * the next line received. The destructor calls closeInput and then waitForExit, so the child sees
 * end of input before it is reaped. copyOfServer puts a lone copy of the built server into a
 * folder.
 */
#include "mcp_process.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace brelo::mcp::testing {
namespace {

// Copies each inherited entry except those beginning "HOME=" or "USERPROFILE=", then appends a
// single HOME, so the child sees exactly one home, e.g. "HOME=" followed by a test's temporary
// folder.
std::vector<std::string> environmentWithHome(const std::filesystem::path& home)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("HOME=", 0) != 0 && variable.rfind("USERPROFILE=", 0) != 0)
            variables.push_back(variable);
    }
    variables.push_back("HOME=" + home.string());
    return variables;
}

} // namespace

McpProcess::McpProcess(const std::filesystem::path& executable, const std::filesystem::path& home)
{
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps every pipe end out of the child after exec; only the two ends installed by
    // the dup2 actions below survive, because dup2 clears close-on-exec on its target.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

    auto variables = environmentWithHome(home);
    // envp holds pointers into the strings of `variables`, so that vector must outlive the
    // posix_spawn call.
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string path = executable.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // posix_spawn reports failure through its return value rather than errno, which is why
    // strerror is given `error`.
    const int error = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent has just closed the child's ends, so when the child exits, reads on output_ see
    // end of file instead of blocking, and closing input_ later is the child's only end-of-input
    // signal.
    input_ = toChild[1];
    output_ = fromChild[0];
    if (error != 0)
        throw std::runtime_error(std::string("could not start brelo_mcp: ") + std::strerror(error));
}

McpProcess::~McpProcess()
{
    // Input is closed first so that a child reading until end of input can finish; waiting first
    // could block forever.
    closeInput();
    waitForExit();
    ::close(output_);
}

void McpProcess::sendLine(const std::string& bytes)
{
    const std::string line = bytes + "\n";
    // Loops because write may take only part of the line; a result of zero or less is reported as
    // closed input.
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(input_, line.data() + written, line.size() - written);
        if (n <= 0)
            throw std::runtime_error("brelo_mcp's input is closed");
        written += static_cast<std::size_t>(n);
    }
}

std::optional<std::string> McpProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lines already buffered are served before polling, so one read that brought in several
        // lines yields them over successive calls; the '\n' is dropped, but a preceding '\r' would
        // stay.
        if (const auto feed = pending_.find('\n'); feed != std::string::npos) {
            std::string line = pending_.substr(0, feed);
            pending_.erase(0, feed + 1);
            return line;
        }
        // The remaining time is recomputed on each pass; e.g. a 10 s timeout with 4 s spent on a
        // partial line leaves a 6000 ms poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{output_, POLLIN, 0};
        // Anything but exactly one ready descriptor (a timeout or a poll error) gives nullopt;
        // bytes without a closing newline stay in pending_.
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) != 1)
            return std::nullopt;
        char buffer[65536];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        // A read of 0 means the child closed its standard output.
        if (n <= 0)
            return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

nlohmann::json McpProcess::request(const nlohmann::json& message, std::chrono::milliseconds timeout)
{
    // The next output line is taken as the reply; ids are not matched.
    sendLine(message.dump());
    const auto line = readLine(timeout);
    if (!line)
        throw std::runtime_error("no reply to " + message.dump());
    return nlohmann::json::parse(*line);
}

nlohmann::json McpProcess::callTool(const std::string& tool, const nlohmann::json& arguments)
{
    // Long enough for the editor start-up wait of brelo_mcp itself.
    const auto reply = request({{"jsonrpc", "2.0"}, {"id", nextId_++}, {"method", "tools/call"},
                                   {"params", {{"name", tool}, {"arguments", arguments}}}},
        std::chrono::seconds(30));
    // at throws when the reply has no "result", as with a JSON-RPC error reply.
    return reply.at("result");
}

void McpProcess::closeInput()
{
    // Resetting to -1 makes the destructor's call harmless after a test has already closed the
    // input.
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

int McpProcess::waitForExit()
{
    // pid_ is cleared after the first wait, so later calls, such as the destructor's, return -1 at
    // once; a child ended by a signal also gives -1.
    if (pid_ < 0)
        return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path copyOfServer(const std::filesystem::path& folder)
{
    const auto copy = folder / "brelo_mcp";
    std::filesystem::copy_file(BRELO_MCP_PATH, copy, std::filesystem::copy_options::overwrite_existing);
    // owner_all replaces the copied permission bits with read, write and execute for the owner, so
    // the copy can be spawned.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
}

} // namespace brelo::mcp::testing
