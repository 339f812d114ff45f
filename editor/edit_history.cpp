/*
 * Records an undo entry, dropping any redo branch past `index` and trimming the oldest entry.
 */
#include "edit_history.h"

namespace brelo {

bool EditHistory::commit(const EditState& state, std::size_t limit)
{
    if (deepEqual(state, current())) return false;
    entries.resize(index + 1);
    entries.push_back(state);
    if (entries.size() > limit) entries.erase(entries.begin());
    index = entries.size() - 1;
    return true;
}

} // namespace brelo
