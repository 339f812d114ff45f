#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace brelo::mcp::testing {

// A running brelo_mcp, talked to over its standard input and output as an agent host
// would. `home` becomes its HOME (USERPROFILE is removed), which is where it looks for
// the editor's discovery file; the editor it may start is looked for beside `executable`.
class McpProcess {
public:
    McpProcess(const std::filesystem::path& executable, const std::filesystem::path& home);
    ~McpProcess(); // closes its input and waits for it
    McpProcess(const McpProcess&) = delete;
    McpProcess& operator=(const McpProcess&) = delete;

    void sendLine(const std::string& bytes);
    // The next output line, or nothing when the output ends or `timeout` passes first.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Sends one request and parses the next output line as its reply.
    nlohmann::json request(const nlohmann::json& message, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The "result" of a "tools/call" request for `tool`.
    nlohmann::json callTool(const std::string& tool, const nlohmann::json& arguments = nlohmann::json::object());

    void closeInput();
    int waitForExit(); // the exit status

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    int nextId_ = 1;
};

// A copy of brelo_mcp alone in `folder`, so that what lies beside it is up to the test.
std::filesystem::path copyOfServer(const std::filesystem::path& folder);

} // namespace brelo::mcp::testing
