#include "bridge_connection.h"

#include "bridge_token.h"

#include <QString>
#include <QStringDecoder>

#include <cerrno>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace brelo::host {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr auto readyPollInterval = 100ms;
constexpr int readyPolls = 100; // 10 seconds for the interface to come up
constexpr auto interfaceTimeout = 120s;

// Bytes up to the first line feed (or the end of the stream); nothing when the
// read fails or the client sent nothing at all.
std::optional<std::string> readRequestLine(int socket)
{
    std::string line;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return line.empty() ? std::nullopt : std::optional(line);
        const std::string_view chunk(buffer, static_cast<std::size_t>(got));
        const auto feed = chunk.find('\n');
        line.append(chunk.substr(0, feed));
        if (feed != std::string_view::npos)
            return line;
    }
}

// The request line's JSON text without surrounding white space; nothing unless UTF-8.
std::optional<std::string> trimmedText(const std::string& line)
{
    // Stateless: a sequence cut short at the end is an error, not a remainder to keep.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text.trimmed().toStdString();
}

std::string stringMember(const nlohmann::ordered_json& request, const char* name, const char* fallback)
{
    const auto member = request.is_object() ? request.find(name) : request.end();
    return member != request.end() && member->is_string() ? member->get<std::string>() : fallback;
}

json success(const std::string& id, json result) { return {{"id", id}, {"result", std::move(result)}}; }

json failure(const std::string& id, const std::string& message)
{
    return {{"id", id}, {"error", {{"code", -32000}, {"message", message}}}};
}

bool waitUntilReady(const McpBridgeState& state)
{
    for (int poll = 0; poll < readyPolls && !state.isReady(); ++poll)
        std::this_thread::sleep_for(readyPollInterval);
    return state.isReady();
}

// The response to a parsed request: the interface's answer, or why there is none.
json answer(const nlohmann::ordered_json& parsed, BridgeContext& context)
{
    McpRequest request{stringMember(parsed, "id", "0"), stringMember(parsed, "method", ""), nlohmann::ordered_json::object()};
    if (parsed.is_object() && parsed.contains("params"))
        request.params = parsed["params"];

    // Checked before anything else, so that a stranger neither reaches the editor
    // nor learns whether it is ready.
    const bool hasToken = parsed.is_object() && parsed.contains("token") && parsed["token"].is_string();
    if (!hasToken || !tokenMatches(parsed["token"].get<std::string_view>(), context.token))
        return failure(request.id, "Unauthorized");

    if (!waitUntilReady(context.state)) {
        if (request.method == "ping")
            return success(request.id, {{"status", "starting"}, {"hasImage", false}});
        return failure(request.id, "Brelo UI is still starting");
    }

    auto& state = context.state;
    const auto slot = state.addPending(request.id);
    if (const auto raiseFailure = context.raise(request)) {
        state.removePending(request.id);
        return failure(request.id, "Failed to emit event: " + *raiseFailure);
    }
    auto reply = slot->waitFor(interfaceTimeout);
    if (!reply) {
        state.removePending(request.id);
        return failure(request.id, "Timed out waiting for Brelo UI");
    }
    return reply->ok ? success(request.id, std::move(reply->result)) : failure(request.id, reply->error);
}

void writeResponse(int socket, const json& response)
{
    std::string line;
    try {
        line = response.dump();
    } catch (const json::exception&) {
        line = "{}";
    }
    line.push_back('\n');
    for (std::string_view rest = line; !rest.empty();) {
        const ssize_t sent = ::send(socket, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return; // the client is gone; nobody is left to tell
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

void serveConnection(int socket, const std::shared_ptr<BridgeContext>& context)
{
    // Malformed input is answered by closing: the client gets nothing to act on.
    if (const auto line = readRequestLine(socket)) {
        if (const auto text = trimmedText(*line)) {
            const auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
            if (!parsed.is_discarded())
                writeResponse(socket, answer(parsed, *context));
        }
    }
    ::close(socket);
}

} // namespace brelo::host
