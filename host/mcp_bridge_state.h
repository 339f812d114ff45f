#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace brelo::host {

// The interface's answer to one agent request: a result value, or a failure message.
struct McpReply {
    bool ok = true;
    nlohmann::json result;
    std::string error;
};

// Where one waiting request receives its answer. Filled at most once, or closed
// without an answer; thread-safe.
class ReplySlot {
public:
    void deliver(McpReply reply);
    void close();
    // The delivered answer; nothing when the slot was closed or `timeout` passed first.
    std::optional<McpReply> waitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<McpReply> reply_;
    bool closed_ = false;
};

// The state the bridge's threads share with the editor: the ready flag and the table
// of requests waiting for the interface. All members are thread-safe; the table's lock
// is held only to add or remove an entry, never while anyone waits.
class McpBridgeState {
public:
    void setReady();
    bool isReady() const;

    // Registers request `id` as waiting. A request still waiting under the same id
    // loses its slot, which closes.
    std::shared_ptr<ReplySlot> addPending(const std::string& id);
    // Removes the entry of `id`, whichever slot it holds now, and closes that slot.
    void removePending(const std::string& id);
    // Hands `reply` to the request waiting under `id`; nothing happens for an unknown id.
    void respond(const std::string& id, McpReply reply);
    // Closes every waiting request's slot (the bridge is going away).
    void closeAll();

private:
    std::atomic<bool> ready_{false};
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ReplySlot>> pending_;
};

} // namespace brelo::host
