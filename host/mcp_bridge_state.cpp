/*
 * Keeps a table from request id to a shared ReplySlot. A connection thread adds a slot and waits
 * on it, while respond moves the slot out and fills it from any thread. Every removal takes the
 * slot out under the table's lock and closes or fills it only after releasing that lock.
 */
#include "mcp_bridge_state.h"

namespace brelo::host {

void ReplySlot::deliver(McpReply reply)
{
    {
        std::lock_guard lock(mutex_);
        // A second delivery, or one after close, is dropped: the first answer wins and a closed
        // slot stays empty.
        if (reply_ || closed_)
            return;
        reply_ = std::move(reply);
    }
    changed_.notify_all();
}

void ReplySlot::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::optional<McpReply> ReplySlot::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and returns at once if the answer or the close came
    // before the wait.
    changed_.wait_for(lock, timeout, [this] { return reply_ || closed_; });
    // An answer delivered before a later close is still returned.
    return reply_;
}

void McpBridgeState::setReady() { ready_.store(true); }

bool McpBridgeState::isReady() const { return ready_.load(); }

std::shared_ptr<ReplySlot> McpBridgeState::addPending(const std::string& id)
{
    auto slot = std::make_shared<ReplySlot>();
    std::shared_ptr<ReplySlot> displaced;
    {
        std::lock_guard lock(mutex_);
        // exchange installs the new slot and yields the old one for that id, or null; closing it
        // outside the lock wakes its waiter with nothing.
        displaced = std::exchange(pending_[id], slot);
    }
    if (displaced)
        displaced->close();
    return slot;
}

void McpBridgeState::removePending(const std::string& id)
{
    std::shared_ptr<ReplySlot> removed;
    {
        std::lock_guard lock(mutex_);
        if (auto found = pending_.find(id); found != pending_.end()) {
            removed = std::move(found->second);
            pending_.erase(found);
        }
    }
    if (removed)
        removed->close();
}

void McpBridgeState::respond(const std::string& id, McpReply reply)
{
    std::shared_ptr<ReplySlot> slot;
    {
        std::lock_guard lock(mutex_);
        auto found = pending_.find(id);
        if (found == pending_.end())
            return; // unknown, or its waiter already gave up
        slot = std::move(found->second);
        pending_.erase(found);
    }
    // The shared pointer keeps the slot alive even if its waiter has already given up and gone.
    slot->deliver(std::move(reply));
}

void McpBridgeState::closeAll()
{
    std::map<std::string, std::shared_ptr<ReplySlot>> all;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the table in one step, so a later respond finds no entry.
        all.swap(pending_);
    }
    for (auto& [id, slot] : all)
        slot->close();
}

} // namespace brelo::host
