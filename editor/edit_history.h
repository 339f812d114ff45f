#pragma once

#include "model/edit_state.h"

#include <vector>

namespace brelo {

inline constexpr std::size_t kHistoryLimit = 120;

// The undo history of one photo: committed EditStates and the position of the last
// committed one. Stepping back and committing something new drops the redo branch.
struct EditHistory {
    std::vector<EditState> entries{EditState{}};
    std::size_t index = 0;

    const EditState& current() const { return entries[index]; }
    bool canStepBack() const { return index > 0; }
    bool canStepForward() const { return index + 1 < entries.size(); }

    // Appends `state` after the current entry unless it equals it; keeps at most
    // `limit` entries by dropping the oldest. Returns whether an entry was added.
    bool commit(const EditState& state, std::size_t limit = kHistoryLimit);
};

} // namespace brelo
