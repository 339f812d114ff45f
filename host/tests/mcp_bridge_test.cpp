// The agent bridge over a real loopback socket, with HOME in a temporary folder.
#include "host/mcp_bridge.h"
#include "event_loop.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <arpa/inet.h>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brelo::host;
using nlohmann::json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using brelo::host::testing::app;

// Polls done, serving Qt events between checks, because the bridge reaches the request handler
// through the event loop. Returns false once the limit passes.
template <class Done>
bool serveEventsUntil(Done done, std::chrono::milliseconds limit = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

template <class T>
bool isReady(const std::future<T>& future) { return future.wait_for(0s) == std::future_status::ready; }

// HOME pointing at a fresh folder while the test runs.
class TemporaryHome {
public:
    // Saves HOME and USERPROFILE, points HOME at the temporary folder and removes USERPROFILE so
    // that only HOME gives the location.
    TemporaryHome()
    {
        for (const char* name : {"HOME", "USERPROFILE"}) {
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
        }
        ::setenv("HOME", dir_.path().c_str(), 1);
        ::unsetenv("USERPROFILE");
    }
    // Variables that were absent before the test stay unset afterwards.
    ~TemporaryHome()
    {
        ::unsetenv("HOME");
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path discoveryFile() const { return dir_.path() / ".brelo" / "brelo-win-ipc.json"; }

private:
    brelo::host::testing::TempDir dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends `bytes` on a connection of its own, ends its side of the stream and reads until
// the bridge closes the connection: the whole response, or "" for none.
std::string exchange(std::uint16_t port, const std::string& bytes)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Throws when nothing listens on the port.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the bridge");
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string response;
    char buffer[4096];
    // Reads until recv returns 0, which is the bridge closing the connection, or a negative error.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        response.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return response;
}

// A started bridge whose interface records what reaches it.
class Bridge : public ::testing::Test {
protected:
    // Members initialise in declaration order. HOME is redirected before the bridge starts and
    // writes its discovery file, and announced is read after that.
    TemporaryHome home;
    std::vector<McpRequest> received;
    // Lets a test check that "front" comes before the request it precedes.
    std::vector<std::string> interfaceEvents; // "front" and method names, in order
    bool allOnInterfaceThread = true;
    std::unique_ptr<McpBridge> bridge = startBridge();
    json announced = json::parse(slurp(home.discoveryFile()));

    std::unique_ptr<McpBridge> startBridge()
    {
        app();
        // The constructor's callback records "front" each time the bridge calls it.
        auto started = std::make_unique<McpBridge>([this] { interfaceEvents.push_back("front"); });
        EXPECT_TRUE(started->start());
        started->setRequestHandler([this](McpRequest request) {
            // Stays true only if every request arrives on the application's thread.
            allOnInterfaceThread = allOnInterfaceThread && QThread::currentThread() == app().thread();
            interfaceEvents.push_back(request.method);
            received.push_back(std::move(request));
        });
        return started;
    }

    std::future<std::string> sendBytes(const std::string& bytes)
    {
        // Runs exchange on its own thread so the test thread stays free to serve events. The port
        // comes from the discovery file.
        return std::async(std::launch::async, exchange, announced["port"].get<std::uint16_t>(), bytes);
    }

    // A request line carrying this editor's token, members in the order given.
    std::future<std::string> send(nlohmann::ordered_json request)
    {
        // The token is added last, so ordered_json keeps the caller's member order with the token
        // at the end.
        request["token"] = announced["token"];
        return sendBytes(request.dump() + "\n");
    }
};

std::string errorLine(const std::string& id, const std::string& message)
{
    // A default json sorts keys, so "error" precedes "id". The code is always -32000 and the line
    // ends with a line feed.
    return json({{"id", id}, {"error", {{"code", -32000}, {"message", message}}}}).dump() + "\n";
}

TEST_F(Bridge, TheDiscoveryFileTellsOnlyItsOwnerThePortAndTokenAndBelongsToTheLatestEditor)
{
    const auto mode = [](const fs::path& path) {
        struct stat status{};
        ::stat(path.c_str(), &status);
        // Keeps only the permission bits.
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode(home.discoveryFile().parent_path()), 0700u);
    EXPECT_EQ(mode(home.discoveryFile()), 0600u);
    // Exactly pid, port and token.
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced["pid"], ::getpid());
    EXPECT_TRUE(announced["port"].is_number_unsigned());
    const std::string token = announced["token"];
    EXPECT_EQ(token.size(), 64u);
    // 64 lowercase hexadecimal characters.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(slurp(home.discoveryFile()), announced.dump()); // compact, no line feed

    // A second editor takes over the file; the first one's exit must leave it alone.
    auto second = startBridge();
    const json secondAnnounced = json::parse(slurp(home.discoveryFile()));
    EXPECT_NE(secondAnnounced["token"], token);
    EXPECT_NE(secondAnnounced["port"], announced["port"]);
    // The first editor's exit must not remove or rewrite the second editor's file.
    bridge.reset();
    EXPECT_EQ(json::parse(slurp(home.discoveryFile())), secondAnnounced);
    second.reset();
    // When the last bridge goes, the file goes with it.
    EXPECT_FALSE(fs::exists(home.discoveryFile()));
}

TEST_F(Bridge, RequestsWaitTogetherForTheInterfaceAndGetItsAnswers)
{
    // Without mcpReady nothing is delivered to the handler, as the last test shows.
    bridge->mcpReady();
    const struct {
        std::string request;
        std::string id;     // as delivered
        std::string method; // as delivered
        std::string params; // as delivered, members in their order
        bool ok;
        std::optional<json> result;
        std::optional<std::string> error;
        std::string response;
    } cases[] = {
        {R"({"id":"a","method":"set_basic_adjustments","params":{"temperature":10,"exposure":1}})", "a",
            "set_basic_adjustments", R"({"temperature":10,"exposure":1})", true, json{{"active_basic_tab", 1}}, {},
            R"({"id":"a","result":{"active_basic_tab":1}})"},
        {R"({"id":7,"method":"undo"})", "0", "undo", "{}", false, {}, "Nothing to undo",
            R"({"error":{"code":-32000,"message":"Nothing to undo"},"id":"0"})"},
        {R"({"id":"c","method":"redo","params":null})", "c", "redo", "null", true, {}, {}, R"({"id":"c","result":{}})"},
        {R"({"id":"d","method":12})", "d", "", "{}", false, {}, {},
            R"({"error":{"code":-32000,"message":"Unknown frontend error"},"id":"d"})"},
    };
    std::vector<std::future<std::string>> responses;
    for (const auto& c : cases)
        responses.push_back(send(nlohmann::ordered_json::parse(c.request)));
    // All four must be waiting at the same time before any is answered.
    ASSERT_TRUE(serveEventsUntil([&] { return received.size() == std::size(cases); }));
    EXPECT_TRUE(allOnInterfaceThread);

    // Answered in reverse order of arrival: each waits for its own answer.
    std::sort(received.begin(), received.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    for (const auto& request : received) {
        const auto& c = *std::find_if(std::begin(cases), std::end(cases), [&](const auto& c) { return c.id == request.id; });
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.params.dump(), c.params) << request.id;
        bridge->mcpRespond(request.id, c.ok, c.result, c.error);
    }
    // Futures are indexed in send order, each matched to its own case.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(responses[i].get(), cases[i].response + "\n");
}

TEST_F(Bridge, OpeningPhotosBringsTheWindowToTheFrontFirst)
{
    bridge->mcpReady();
    // A request naming open_photos with one path.
    auto response = send({{"id", "o"}, {"method", "open_photos"}, {"params", {{"paths", {"/a.jpg"}}}}});
    ASSERT_TRUE(serveEventsUntil([&] { return !received.empty(); }));
    // The window callback ran before the request reached the handler.
    EXPECT_EQ(interfaceEvents, std::vector<std::string>({"front", "open_photos"}));
    bridge->mcpRespond("o", true, json{{"opened_ids", json::array()}});
    EXPECT_EQ(response.get(), R"({"id":"o","result":{"opened_ids":[]}})"
                              "\n");
}

TEST_F(Bridge, MalformedRequestsAreAnsweredBySilence)
{
    bridge->mcpReady();
    // Each would be served, token and all, were it not malformed.
    const std::string authorised = "\"method\":\"undo\",\"token\":\"" + announced["token"].get<std::string>() + "\"";
    // Empty or blank input, non-JSON, an unclosed object and invalid UTF-8 ids (a stray byte, an
    // overlong form, a surrogate, a truncated sequence).
    const std::string cases[] = {
        "",
        "\n",
        " \t \n",
        "not json\n",
        "{" + authorised + "\n",
        "{" + authorised + ",\"id\":\"\xFF\"}\n",
        "{" + authorised + ",\"id\":\"\xC0\xAF\"}\n", // overlong
        "{" + authorised + ",\"id\":\"\xED\xA0\x80\"}\n", // a surrogate
        "{" + authorised + ",\"id\":\"\xC3", // cut short
    };
    for (const auto& bytes : cases) {
        auto response = sendBytes(bytes);
        ASSERT_TRUE(serveEventsUntil([&] { return isReady(response); })) << bytes;
        EXPECT_EQ(response.get(), "") << bytes;
    }
    // Waits 50 ms more so that a late delivery would still show up in received.
    serveEventsUntil([] { return false; }, 50ms);
    EXPECT_TRUE(received.empty());
}

TEST_F(Bridge, OnlyTheFirstLineOfAConnectionIsServed)
{
    bridge->mcpReady();
    const std::string token = announced["token"];
    const std::string first = json({{"id", "1"}, {"method", "undo"}, {"token", token}}).dump();
    const std::string second = json({{"id", "2"}, {"method", "redo"}, {"token", token}}).dump();
    // Surrounding spaces and a carriage return do not stop the first line from being served. The
    // second line is ignored.
    auto response = sendBytes("  " + first + " \r\n" + second + "\n");
    ASSERT_TRUE(serveEventsUntil([&] { return !received.empty(); }));
    bridge->mcpRespond("1", true, json{{"can_undo", false}});
    EXPECT_EQ(response.get(), R"({"id":"1","result":{"can_undo":false}})"
                              "\n");
    // Gives a second delivery time to appear before counting.
    serveEventsUntil([] { return false; }, 50ms);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "undo");
}

TEST_F(Bridge, RequestsWithoutThisEditorsTokenAreRefusedAtOnce)
{
    // Not ready on purpose: a refusal must not wait for the interface either.
    const std::string token = announced["token"];
    std::string wrong = token;
    // Differs from the real token in the last character only.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    // Missing, one character wrong, one short, one long, empty, and the right token wrapped in an
    // array.
    const json tokens[] = {nullptr, wrong, token.substr(1), token + "0", "", json::array({token})};
    for (const auto& offered : tokens) {
        json request = {{"id", "x"}, {"method", "ping"}};
        if (!offered.is_null())
            request["token"] = offered;
        auto response = sendBytes(request.dump() + "\n");
        ASSERT_TRUE(serveEventsUntil([&] { return isReady(response); })) << offered;
        EXPECT_EQ(response.get(), errorLine("x", "Unauthorized")) << offered;
    }
    // Once ready, a wrong token is still refused and never reaches the handler.
    bridge->mcpReady();
    auto response = sendBytes(json({{"id", "y"}, {"method", "undo"}, {"token", wrong}}).dump() + "\n");
    ASSERT_TRUE(serveEventsUntil([&] { return isReady(response); }));
    EXPECT_EQ(response.get(), errorLine("y", "Unauthorized"));
    EXPECT_TRUE(received.empty());
}

TEST_F(Bridge, AnswersForUnknownIdsAreIgnoredAndADuplicateIdFailsBothRequests)
{
    bridge->mcpReady();
    // An answer nobody is waiting for is dropped without harm.
    bridge->mcpRespond("nobody-asked", true, json{{"x", 1}});

    auto first = send({{"id", "dup"}, {"method", "undo"}});
    // The first request must be waiting before the second arrives with the same id.
    ASSERT_TRUE(serveEventsUntil([&] { return received.size() == 1; }));
    auto second = send({{"id", "dup"}, {"method", "redo"}});
    ASSERT_TRUE(serveEventsUntil([&] { return isReady(first) && isReady(second); }));
    // Both requests end with the timeout message instead of one taking the other's answer.
    EXPECT_EQ(first.get(), errorLine("dup", "Timed out waiting for Brelo UI"));
    EXPECT_EQ(second.get(), errorLine("dup", "Timed out waiting for Brelo UI"));
    bridge->mcpRespond("dup", true, json{{"late", true}}); // nobody waits any more

    auto fresh = send({{"id", "fresh"}, {"method", "undo"}});
    // The count of 3 includes both dup requests, so the second one also reached the handler.
    ASSERT_TRUE(serveEventsUntil([&] { return received.size() == 3; }));
    bridge->mcpRespond("fresh", true, json{{"ok", 1}});
    EXPECT_EQ(fresh.get(), R"({"id":"fresh","result":{"ok":1}})"
                           "\n");
}

TEST_F(Bridge, ClosingTheEditorReleasesWaitingRequests)
{
    bridge->mcpReady();
    auto response = send({{"id", "w"}, {"method", "export_photo"}});
    ASSERT_TRUE(serveEventsUntil([&] { return !received.empty(); }));
    // Destroying the bridge answers the waiting request with the timeout error and removes the
    // discovery file.
    bridge.reset();
    EXPECT_EQ(response.get(), errorLine("w", "Timed out waiting for Brelo UI"));
    EXPECT_FALSE(fs::exists(home.discoveryFile()));
}

TEST_F(Bridge, BeforeTheInterfaceIsReadyPingSaysStartingAfterTenSeconds)
{
    // mcpReady is never called in this test.
    const auto start = std::chrono::steady_clock::now();
    auto ping = send({{"id", "p"}, {"method", "ping"}});
    auto undo = send({{"id", "u"}, {"method", "undo"}});
    // Allows 30 s because both answers come only after roughly ten seconds.
    ASSERT_TRUE(serveEventsUntil([&] { return isReady(ping) && isReady(undo); }, 30s));
    EXPECT_GT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_EQ(ping.get(), R"({"id":"p","result":{"hasImage":false,"status":"starting"}})"
                          "\n");
    EXPECT_EQ(undo.get(), errorLine("u", "Brelo UI is still starting"));
    EXPECT_TRUE(received.empty());
}

} // namespace
