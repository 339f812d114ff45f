// brelo_mcp's link to the editor: tool calls over the bridge, and starting the editor.
#include "fake_editor.h"
#include "mcp_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace brelo::mcp::testing;
using nlohmann::json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The tool result expected from the server: a single text item plus the isError flag.
json textResult(const std::string& text, bool isError)
{
    return {{"content", json::array({{{"type", "text"}, {"text", text}}})}, {"isError", isError}};
}

// A file that cannot be opened reads as empty text.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A brelo_mcp in a folder of its own, beside a stand-in editor that never opens a
// bridge: when started, it only notes where its standard input leads.
class EditorLink : public ::testing::Test {
protected:
    TempFolder bin;
    // Used as the server's HOME, so the discovery file, the fake editor's announcement and the
    // start marker all live here.
    TempFolder home;
    // The copy sits in bin, so the executable search finds the script named Brelo beside it.
    fs::path server = copyOfServer(bin.path());
    fs::path editor = bin.path() / "Brelo";
    fs::path startedMarker = home.path() / "editor-started";

    EditorLink()
    {
        // The script writes where its own standard input leads into the marker under HOME, which
        // it inherits from the server.
        std::ofstream(editor) << "#!/bin/sh\nreadlink /proc/$$/fd/0 > \"$HOME/editor-started\"\n";
        // owner_all includes execute; the permission test later removes execute to make the launch
        // fail.
        fs::permissions(editor, fs::perms::owner_all);
    }

    bool waitForEditorStart(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The loop also waits for content, because the shell creates the marker before readlink
        // writes into it.
        while (!fs::exists(startedMarker) || slurp(startedMarker).empty()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
};

TEST_F(EditorLink, AToolCallIsOneRequestToTheRunningEditor)
{
    const json sessions = {{"active_id", nullptr}, {"sessions", json::array()}};
    FakeEditor fake(home.path(), FakeEditor::answering(sessions));
    McpProcess mcp(server, home.path());

    // The editor's result comes back as its two-space pretty print in a single text item.
    EXPECT_EQ(mcp.callTool("list_sessions"), textResult(sessions.dump(2), false));
    // Names outside the catalogue go to the editor unchanged; it decides.
    mcp.callTool("no_such_tool", {{"x", 1}});

    const auto requests = fake.requests();
    // Each tool call is one connection and one request, so exactly two are recorded.
    ASSERT_EQ(requests.size(), 2u);
    // Ids count from mcp-1 within this server process, and each request carries the token from the
    // discovery file.
    EXPECT_EQ(requests[0], json({{"id", "mcp-1"}, {"method", "list_sessions"}, {"params", json::object()}, {"token", fake.token()}}));
    EXPECT_EQ(requests[1], json({{"id", "mcp-2"}, {"method", "no_such_tool"}, {"params", {{"x", 1}}}, {"token", fake.token()}}));
    EXPECT_FALSE(fs::exists(startedMarker)) << "an editor was started although one was running";
}

TEST_F(EditorLink, APreviewBecomesAnImageAndItsDescription)
{
    const json preview = {{"base64", "/9j/AA=="}, {"height", 8}, {"mime_type", "image/jpeg"}, {"width", 12}};
    FakeEditor fake(home.path(), FakeEditor::answering(preview));
    McpProcess mcp(server, home.path());

    const json result = mcp.callTool("render_preview", {{"max_side", 12}});
    EXPECT_EQ(result["isError"], false);
    // Two items: the image built from base64 and mime_type, then the other members as text.
    ASSERT_EQ(result["content"].size(), 2u);
    EXPECT_EQ(result["content"][0], json({{"type", "image"}, {"data", "/9j/AA=="}, {"mimeType", "image/jpeg"}}));
    EXPECT_EQ(result["content"][1]["text"], "{\n  \"height\": 8,\n  \"mime_type\": \"image/jpeg\",\n  \"width\": 12\n}");

    // Another tool's result with the same members stays text.
    EXPECT_EQ(mcp.callTool("get_edit_state"), textResult(preview.dump(2), false));
}

TEST_F(EditorLink, EveryKindOfReplyBecomesAToolResult)
{
    const struct {
        std::string reply;
        json expected; // a whole tool result, or the text's beginning for system texts
        bool prefix = false;
    } cases[] = {
        {R"({"error":{"code":-32000,"message":"Layer not found"},"id":"mcp-1"})", textResult("Error: Layer not found", true)},
        {R"({"error":{"code":-32000},"id":"mcp-1"})", textResult("Error: Unknown Brelo error", true)},
        {R"({"id":"mcp-1"})", textResult("{}", false)},
        {R"(  {"id":"mcp-1","result":[1,"two"]}  )", textResult("[\n  1,\n  \"two\"\n]", false)},
        {"", textResult("Error: Empty response from Brelo", true)},
        {"{not json", "Error: Invalid IPC JSON: ", true},
        {"{\"result\":\"\xC3\x28\"}", "Error: IPC read failed: ", true},
    };
    // Each case gets a fresh editor and server, so ids restart at mcp-1 and no reply carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The raw string is sent as written, so malformed replies reach the server unchanged.
        FakeEditor fake(home.path(), [&](const json&) { return c.reply; });
        McpProcess mcp(server, home.path());
        const json result = mcp.callTool("undo");
        // These cases end in text from the JSON parser or the system, so only their start is
        // compared.
        if (c.prefix) {
            EXPECT_EQ(result["isError"], true);
            EXPECT_TRUE(result["content"][0]["text"].get<std::string>().starts_with(c.expected.get<std::string>()))
                << result;
        } else {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST_F(EditorLink, AStaleDiscoveryFileStartsTheEditorDetachedAndWaitsForItsBridge)
{
    // The port has no listener, so connecting fails and the server starts the editor.
    writeDiscoveryFile(home.path(), {{"pid", 1}, {"port", unusedPort()}, {"token", "stale"}});
    McpProcess mcp(server, home.path());
    // Sent raw because the reply only comes once a bridge is up.
    mcp.sendLine(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"ping"}})");

    // The editor's bridge comes up a moment after the editor starts.
    ASSERT_TRUE(waitForEditorStart(10s));
    // readlink prints the target followed by a line feed.
    EXPECT_EQ(slurp(startedMarker), "/dev/null\n");
    // The fake bridge comes up only now and rewrites the discovery file; the server's polling
    // finds it within its deadline.
    FakeEditor fake(home.path(), FakeEditor::answering({{"status", "ok"}}));

    const auto reply = mcp.readLine(10s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(*reply)["result"], textResult("{\n  \"status\": \"ok\"\n}", false));
    // The fresh token is used, not "stale", which shows the file is read again on each poll.
    EXPECT_EQ(fake.requests().at(0)["token"], fake.token());
}

TEST_F(EditorLink, AnEditorThatCannotBeStartedIsReportedWithItsPath)
{
    // Without execute permission, posix_spawn fails.
    fs::permissions(editor, fs::perms::owner_read | fs::perms::owner_write);
    McpProcess mcp(server, home.path());
    EXPECT_EQ(mcp.callTool("undo"),
        textResult("Error: Failed to launch Brelo (" + editor.string() + "): Permission denied", true));
}

TEST_F(EditorLink, AnEditorWhoseBridgeNeverComesUpTimesOutAfterFifteenSeconds)
{
    // There is no fake editor and no discovery file, so every poll fails until the 15-second
    // deadline.
    McpProcess mcp(server, home.path());
    const auto start = std::chrono::steady_clock::now();
    const json result = mcp.callTool("undo");
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, textResult("Error: Timed out waiting for Brelo IPC server", true));
    EXPECT_TRUE(fs::exists(startedMarker));
    // Allows for the polling overrun and the process startup.
    EXPECT_GT(waited, 14s);
    EXPECT_LT(waited, 25s);
}

} // namespace
