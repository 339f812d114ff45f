/*
 * Carries one tool call from this server to the editor over a loopback TCP bridge. callEditor
 * first reaches an editor: it reads the discovery file under the user's home for a port and a
 * token, connects, and when nothing answers it starts the editor and polls until the bridge
 * accepts. It then sends one JSON request line carrying the token and a fresh id, reads one reply
 * line and turns that line into an Outcome. Each step reports its trouble as a failure message,
 * which callEditor returns as an Outcome failure.
 */
#include "editor_link.h"

#include "editor_executable.h"
#include "platform.h"
#include "utf8.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <variant>

namespace brelo::mcp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The limit on one connect attempt, so a discovery file naming a dead port costs at most this
// before the editor is started.
constexpr auto connectTimeout = 400ms;
// With a 250ms sleep plus up to 400ms per failed connect in each round, the editor gets roughly
// this long; the timeout test expects between 14 and 25 seconds.
constexpr auto startupTimeout = 15s;
constexpr auto startupPollInterval = 250ms;
// Set as each connection's receive timeout, so a reply slower than this surfaces as an IPC read
// failure.
constexpr auto replyTimeout = 120s;

// Where the running editor listens, and the per-launch token it serves.
struct Endpoint {
    std::uint16_t port;
    std::string token;
};

// USERPROFILE is tried before HOME. With neither set, every connect attempt fails, so a started
// editor is waited for until the startup timeout.
std::optional<fs::path> discoveryFilePath()
{
    auto home = platform::environmentVariable("USERPROFILE");
    if (!home)
        home = platform::environmentVariable("HOME");
    if (!home)
        return std::nullopt;
    return fs::path(*home) / ".brelo" / "brelo-win-ipc.json";
}

// Anything unusable (no file, not JSON, no port or token) means no editor is known.
std::optional<Endpoint> readDiscoveryFile()
{
    const auto path = discoveryFilePath();
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is not an object and is
    // rejected below.
    const auto file = nlohmann::json::parse(text.str(), nullptr, false);
    if (!file.is_object())
        return std::nullopt;
    const auto port = file.find("port");
    const auto token = file.find("token");
    // Both members must be present with the right JSON types; a port written as "5000" or as
    // 5000.0 is refused.
    if (port == file.end() || !port->is_number_integer() || token == file.end() || !token->is_string())
        return std::nullopt;
    // A port beyond the TCP range would otherwise wrap to some other listener's port.
    const auto number = port->get<std::int64_t>();
    if (number < 0 || number > 65535)
        return std::nullopt;
    return Endpoint{static_cast<std::uint16_t>(number), token->get<std::string>()};
}

struct EditorConnection {
    platform::Connection connection;
    std::string token;
};

// One attempt: a fresh read of the discovery file, then a connect bounded by connectTimeout. Any
// failure becomes nothing, so callers cannot tell a missing file from a dead port.
std::optional<EditorConnection> connectToEditor()
{
    const auto endpoint = readDiscoveryFile();
    if (!endpoint)
        return std::nullopt;
    auto connection = platform::connectLoopback(endpoint->port, connectTimeout);
    if (!connection)
        return std::nullopt;
    return EditorConnection{std::move(*connection), endpoint->token};
}

// Starts the editor and waits for its bridge; a failure message when that fails.
std::variant<EditorConnection, std::string> startEditor()
{
    // The executable is looked for before any launch, so a missing one fails at once, without the
    // wait.
    const auto executable = findEditorExecutable();
    if (!executable)
        return "Could not find Brelo executable. Please launch Brelo first.";
    if (const auto failure = platform::launchDetached(*executable))
        return "Failed to launch Brelo (" + executable->string() + "): " + *failure;
    // The deadline is checked before each sleep, so the loop can overrun it by one poll interval
    // plus one connect timeout, about 650ms.
    const auto deadline = std::chrono::steady_clock::now() + startupTimeout;
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline)
            return "Timed out waiting for Brelo IPC server";
        // Sleeping before the first attempt gives the new process time to write its discovery
        // file; a stale file read meanwhile just fails to connect.
        std::this_thread::sleep_for(startupPollInterval);
        if (auto connected = connectToEditor())
            return std::move(*connected);
    }
}

// The running editor, or the one just started; a failure message when neither answers.
std::variant<EditorConnection, std::string> reachEditor()
{
    // A running editor is tried first, so one that answers is never started again.
    if (auto connected = connectToEditor())
        return std::move(*connected);
    return startEditor();
}

// The outcome carried by one reply line.
Outcome readReply(std::string_view line)
{
    const auto text = trimWhiteSpace(line);
    // This also covers the editor closing without replying, since readLine then gives empty text
    // and no failure.
    if (text.empty())
        return Outcome::failure("Empty response from Brelo");
    nlohmann::json reply;
    try {
        // Unlike readDiscoveryFile, this parse throws, so the parser's own description ends up in
        // the message.
        reply = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return Outcome::failure(std::string("Invalid IPC JSON: ") + e.what());
    }
    // A reply that is not an object, such as a bare array or number, counts as success with an
    // empty object.
    if (!reply.is_object())
        return Outcome::success(nlohmann::json::object());
    // error is checked before result, so it wins when both are present. Its message is used only
    // when it is a string: {"code":-32000} alone yields "Unknown Brelo error".
    if (const auto error = reply.find("error"); error != reply.end()) {
        const bool hasMessage = error->is_object() && error->contains("message") && (*error)["message"].is_string();
        return Outcome::failure(hasMessage ? (*error)["message"].get<std::string>() : "Unknown Brelo error");
    }
    const auto result = reply.find("result");
    // A reply without result, like {"id":"mcp-1"}, succeeds with {}; the reply's id is never
    // compared with the request's.
    return Outcome::success(result == reply.end() ? nlohmann::json::object() : *result);
}

} // namespace

Outcome EditorLink::callEditor(const std::string& method, const nlohmann::json& params)
{
    // Blocks up to about 15 seconds when the editor has to be started.
    auto reached = reachEditor();
    if (auto* message = std::get_if<std::string>(&reached))
        return Outcome::failure(*message);
    auto& [connection, token] = std::get<EditorConnection>(reached);
    connection.setReceiveTimeout(replyTimeout); // without it the wait is only longer

    // Ids count up per EditorLink, so a process's first two calls send mcp-1 and mcp-2; the atomic
    // increment keeps them distinct if calls overlap.
    const nlohmann::json request = {
        {"id", "mcp-" + std::to_string(nextRequest_++)},
        {"method", method},
        {"params", params},
        {"token", token},
    };
    // dump() without indent keeps the JSON on one line; the appended line feed ends the request.
    if (const auto failure = connection.sendAll(request.dump() + "\n"))
        return Outcome::failure("IPC write failed: " + *failure);
    // Only text up to the first line feed is kept; each connection carries exactly one exchange.
    const auto line = connection.readLine();
    if (line.failure)
        return Outcome::failure("IPC read failed: " + *line.failure);
    // Checked before parsing, so broken UTF-8 is reported as a read failure rather than a JSON
    // error.
    if (!isValidUtf8(line.text))
        return Outcome::failure("IPC read failed: the reply is not valid UTF-8");
    return readReply(line.text);
}

} // namespace brelo::mcp
