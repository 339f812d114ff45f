#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brelo::mcp::testing {

// A stand-in for the editor's bridge: listens on 127.0.0.1, announces itself in the
// discovery file under `home` (as the editor does) and answers each connection's
// request line with the line `answer` returns for the parsed request.
class FakeEditor {
public:
    using Answer = std::function<std::string(const nlohmann::json& request)>;

    FakeEditor(const std::filesystem::path& home, Answer answer);
    ~FakeEditor();
    FakeEditor(const FakeEditor&) = delete;
    FakeEditor& operator=(const FakeEditor&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& token() const { return token_; }
    std::vector<nlohmann::json> requests() const;

    // An answer with `result` for the request's id, as the editor writes it.
    static Answer answering(nlohmann::json result);

private:
    void serve();

    Answer answer_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::string token_ = "fake-editor-token";
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> requests_;
    std::thread thread_;
};

// Writes the discovery file under `home` the way the editor does.
void writeDiscoveryFile(const std::filesystem::path& home, const nlohmann::json& content);

// A loopback port where nothing listens (just released by a socket bound to it).
std::uint16_t unusedPort();

} // namespace brelo::mcp::testing
