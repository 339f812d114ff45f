#include "message_loop.h"

#include "methods.h"
#include "utf8.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace brelo::mcp {
namespace {

using nlohmann::json;

// The reply to one message, or nothing for a notification or a line that is no request.
std::optional<json> replyTo(std::string_view text, EditorLink& editor)
{
    const json message = json::parse(text, nullptr, false);
    if (!message.is_object())
        return std::nullopt;
    const auto method = message.find("method");
    const auto id = message.find("id");
    if (method == message.end() || !method->is_string() || id == message.end() || id->is_null())
        return std::nullopt;
    const auto params = message.find("params");
    const Outcome outcome = handleMethod(method->get<std::string>(), params == message.end() ? json::object() : *params, editor);
    json reply = {{"jsonrpc", "2.0"}, {"id", *id}};
    if (outcome.ok())
        reply["result"] = outcome.value();
    else
        reply["error"] = {{"code", -32000}, {"message", outcome.message()}};
    return reply;
}

} // namespace

void runMessageLoop(std::istream& in, std::ostream& out, EditorLink& editor)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!isValidUtf8(line))
            return;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto text = trimWhiteSpace(line);
        if (text.empty())
            continue;
        const auto reply = replyTo(text, editor);
        if (!reply)
            continue;
        out << reply->dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
        out.clear(); // a failed write (the client went away) is not the server's end
    }
}

} // namespace brelo::mcp
