// brelo_mcp's JSON-RPC side, with no editor to reach.
#include "mcp_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace brelo::mcp::testing;
using nlohmann::json;

namespace {

// getline splits at '\n', so a final newline adds no empty line: "a\nb" and "a\nb\n" both give two
// lines, which is why the tests check the last character separately.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A brelo_mcp alone in a folder (no editor beside it) with an empty home.
class Protocol : public ::testing::Test {
protected:
    // Members are built in declaration order, so both folders exist before the server starts; they
    // are destroyed in reverse, so the server is waited for before its folders are removed.
    TempFolder bin;
    TempFolder home;
    McpProcess server{copyOfServer(bin.path()), home.path()};

    json call(const std::string& method, const json& params = json::object())
    {
        // Each call reuses id 1, which works because each request waits for its reply before the
        // next one is sent.
        return server.request({{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}});
    }
};

TEST_F(Protocol, NotificationsAndMalformedLinesGetNoReplyAndIdsComeBackUnchanged)
{
    // The test expects none of the next six lines to get a reply: a notification, a null id, a
    // non-string method, a blank line, non-JSON text and an array. So the first line read must
    // answer id 7.
    server.sendLine(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    server.sendLine(R"({"jsonrpc":"2.0","id":null,"method":"ping"})");
    server.sendLine(R"({"jsonrpc":"2.0","id":3,"method":17})");
    server.sendLine("   \t ");
    server.sendLine("this is not JSON");
    server.sendLine(R"([1,2,3])");
    // The JSON is wrapped in a two-byte UTF-8 white-space character at the front and '\r' at the
    // end, which the server is expected to trim away before parsing.
    server.sendLine("\xC2\xA0{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"ping\"}\r");
    server.sendLine(R"({"jsonrpc":"2.0","id":"seven","method":"ping"})");
    server.sendLine(R"({"jsonrpc":"2.0","id":{"nested":[1]},"method":"ping"})");

    // Compact, members in alphabetical order: the exact bytes are part of the contract.
    EXPECT_EQ(server.readLine(), R"({"id":7,"jsonrpc":"2.0","result":{}})");
    // Ids come back with their JSON type intact: a string stays a string and an object stays an
    // object.
    EXPECT_EQ(server.readLine(), R"({"id":"seven","jsonrpc":"2.0","result":{}})");
    EXPECT_EQ(server.readLine(), R"({"id":{"nested":[1]},"jsonrpc":"2.0","result":{}})");
}

TEST_F(Protocol, InitializeAnnouncesTheServer)
{
    // The server is expected to echo the protocol version the client asked for.
    const json result = call("initialize", {{"protocolVersion", "2024-11-05"}}).at("result");
    EXPECT_EQ(result["protocolVersion"], "2024-11-05");
    EXPECT_EQ(result["serverInfo"], json({{"name", "BreloMCP"}, {"version", "1.0.0"}}));
    EXPECT_EQ(result["capabilities"], json::parse(R"({"tools":{"listChanged":false},
        "resources":{"subscribe":false,"listChanged":false},"prompts":{"listChanged":false}})"));
    const auto instructions = result["instructions"].get<std::string>();
    const auto lines = linesOf(instructions);
    // The instructions must be exactly four lines, and the check on the last byte rules out a
    // trailing newline that linesOf would hide.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Brelo MCP Editing Protocol:");
    EXPECT_TRUE(lines[3].starts_with("3. VERIFY & PROTECT DETAIL:"));
    EXPECT_NE(instructions.back(), '\n');
}

TEST_F(Protocol, ToolListHoldsTheTwentyThreeToolsInOrderWithCompleteSchemas)
{
    const json tools = call("tools/list").at("result").at("tools");
    const std::vector<std::string> expected = {"open_photos", "list_sessions", "switch_session", "close_session",
        "get_edit_state", "set_basic_adjustments", "reset_adjustments", "add_layer", "update_layer", "layer_action",
        "apply_preset", "sync_adjustments", "undo", "redo", "set_view", "get_image_analysis", "sample_color",
        "auto_white_balance", "render_preview", "export_photo", "set_crop", "batch_export", "export_lut"};
    std::vector<std::string> names;
    // Each schema property must use one of six JSON Schema type names and carry no "default", and
    // each required name must be a declared property.
    for (const auto& tool : tools) {
        names.push_back(tool.at("name"));
        SCOPED_TRACE(names.back());
        EXPECT_FALSE(tool.at("description").get<std::string>().empty());
        const json& schema = tool.at("inputSchema");
        EXPECT_EQ(schema.at("type"), "object");
        ASSERT_TRUE(schema.at("properties").is_object());
        ASSERT_TRUE(schema.at("required").is_array());
        for (const auto& required : schema["required"])
            EXPECT_TRUE(schema["properties"].contains(required)) << required;
        for (const auto& [name, property] : schema["properties"].items()) {
            static const std::set<std::string> types = {"string", "number", "integer", "boolean", "array", "object"};
            EXPECT_TRUE(types.contains(property.at("type"))) << name;
            EXPECT_FALSE(property.contains("default")) << name;
        }
    }
    EXPECT_EQ(names, expected);

    // byName dereferences the match directly, so it relies on the name existing, which the order
    // check above already requires.
    const auto byName = [&](const std::string& name) {
        return *std::find_if(tools.begin(), tools.end(), [&](const json& t) { return t["name"] == name; });
    };
    EXPECT_EQ(byName("undo")["inputSchema"], json::parse(R"({"type":"object","properties":{},"required":[]})"));
    EXPECT_EQ(byName("layer_action")["inputSchema"]["required"], json({"layer_id", "action"}));
    const json addLayer = byName("add_layer")["inputSchema"]["properties"];
    // add_layer offers 24 kinds, and its blend_mode enum must be identical to update_layer's.
    EXPECT_EQ(addLayer["kind"]["enum"].size(), 24u);
    EXPECT_EQ(addLayer["blend_mode"]["enum"], byName("update_layer")["inputSchema"]["properties"]["blend_mode"]["enum"]);
    EXPECT_EQ(byName("open_photos")["inputSchema"]["properties"]["paths"]["items"], json({{"type", "string"}}));
}

TEST_F(Protocol, ResourcesAreListedAndReadWithTheirMimeTypes)
{
    const json resources = call("resources/list").at("result").at("resources");
    // Exactly two resources are expected; reading each back yields one content item that repeats
    // the listed uri and mimeType.
    ASSERT_EQ(resources.size(), 2u);
    for (const auto& resource : resources) {
        const json read = call("resources/read", {{"uri", resource["uri"]}}).at("result").at("contents");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]["uri"], resource["uri"]);
        EXPECT_EQ(read[0]["mimeType"], resource["mimeType"]);
    }
    EXPECT_EQ(resources[0]["mimeType"], "text/markdown");
    EXPECT_EQ(resources[1]["mimeType"], "application/json");

    const std::string schema = call("resources/read", {{"uri", "brelo://schema/edit-state"}})["result"]["contents"][0]["text"];
    const auto schemaLines = linesOf(schema);
    EXPECT_EQ(schemaLines.size(), 31u);
    EXPECT_EQ(schemaLines[0], "# Brelo EditState Schema");
    EXPECT_EQ(schemaLines[9], "## 2. AdjustmentLayer `params` by `kind`");
    EXPECT_EQ(schemaLines[30], "- `invert`, `desaturate`, `equalize`: no required params.");
    // The schema text must not mention matchColor.
    EXPECT_EQ(schema.find("matchColor"), std::string::npos);

    const std::string looks = call("resources/read", {{"uri", "brelo://presets/builtin"}})["result"]["contents"][0]["text"];
    const auto lookLines = linesOf(looks);
    // The presets are a JSON array printed one object per line: a bracket line, six object lines
    // and a closing bracket, giving 8 lines and 6 elements.
    ASSERT_EQ(lookLines.size(), 8u);
    EXPECT_EQ(lookLines[1], R"(  {"key": "warmFilm", "name": "Warm Film", "description": "Faded blacks, warm highlights, light grain"},)");
    EXPECT_EQ(lookLines[6], R"(  {"key": "moodyNight", "name": "City Night", "description": "Cool shadows, warm lights"})");
    EXPECT_EQ(json::parse(looks).size(), 6u);
    EXPECT_NE(looks.back(), '\n');
}

TEST_F(Protocol, TheGradingPromptNamesTheGoalOrABalancedDefault)
{
    const json prompts = call("prompts/list").at("result").at("prompts");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0]["name"], "auto-color-grade");
    // The prompt's only argument, the goal, is optional.
    EXPECT_EQ(prompts[0]["arguments"][0]["required"], false);

    const json warm = call("prompts/get", {{"name", "auto-color-grade"}, {"arguments", {{"goal", "warm film"}}}})["result"];
    EXPECT_EQ(warm["description"], "Closed-loop color grading workflow in Brelo");
    ASSERT_EQ(warm["messages"].size(), 1u);
    EXPECT_EQ(warm["messages"][0]["role"], "user");
    EXPECT_EQ(warm["messages"][0]["content"]["type"], "text");
    const std::string text = warm["messages"][0]["content"]["text"];
    const auto lines = linesOf(text);
    // Eight lines: the goal line, the introduction, then six numbered steps, the last at index 7.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Edit the photo in Brelo with goal: warm film.");
    EXPECT_EQ(lines[1], "Follow these steps so the user can watch every adjustment live in Brelo:");
    EXPECT_EQ(lines[7], R"(6. Optionally call `set_view(compare_mode: "split")` so the user can compare before & after.)");
    EXPECT_NE(text.back(), '\n');

    // Both an absent goal and a non-string goal such as 42 fall back to the default goal text.
    for (const json& arguments : {json::object(), json{{"goal", 42}}}) {
        const std::string fallback = call("prompts/get", {{"name", "auto-color-grade"}, {"arguments", arguments}})
                                         ["result"]["messages"][0]["content"]["text"];
        EXPECT_TRUE(fallback.starts_with("Edit the photo in Brelo with goal: balanced, natural color grade.\n")) << arguments;
    }
}

TEST_F(Protocol, FailuresAreErrorsWithTheOneCode)
{
    // Every failure uses code -32000 and differs only in its message, and an error reply carries
    // no "result".
    const struct {
        std::string method;
        json params;
        std::string message;
    } cases[] = {
        {"sampling/createMessage", json::object(), "Method not supported: sampling/createMessage"},
        {"tools/call", {{"arguments", json::object()}}, "Missing tool name"},
        {"tools/call", {{"name", 5}}, "Missing tool name"},
        {"resources/read", json::object(), "Missing uri"},
        {"resources/read", {{"uri", "brelo://schema/other"}}, "Resource not found"},
        {"prompts/get", {{"name", "auto-color"}}, "Unknown prompt"},
        {"prompts/get", json::object(), "Unknown prompt"},
    };
    for (const auto& c : cases) {
        const json reply = call(c.method, c.params);
        EXPECT_EQ(reply["error"], json({{"code", -32000}, {"message", c.message}})) << c.method << " " << c.params;
        EXPECT_FALSE(reply.contains("result"));
    }
}

TEST_F(Protocol, InvalidUtf8EndsTheServer)
{
    // 0xFF can never occur in UTF-8; the test expects the server to stop without answering even
    // the valid id 2 line after it, and to exit with status 0.
    server.sendLine("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\",\"x\":\"\xFF\"}");
    server.sendLine(R"({"jsonrpc":"2.0","id":2,"method":"ping"})");
    EXPECT_EQ(server.readLine(), std::nullopt);
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST_F(Protocol, TheEndOfInputEndsTheServerCleanly)
{
    // Closing standard input is the end of input; a clean exit means status 0.
    server.closeInput();
    EXPECT_EQ(server.waitForExit(), 0);
}

TEST_F(Protocol, AToolCallWithNoEditorToFindIsAToolError)
{
    // With no editor beside the copied server and an empty home, the failure comes back as a
    // successful JSON-RPC result with isError true, not as an error reply.
    const json result = server.callTool("list_sessions");
    EXPECT_EQ(result, json::parse(R"({"content":[{"type":"text",
        "text":"Error: Could not find Brelo executable. Please launch Brelo first."}],"isError":true})"));
}

} // namespace
