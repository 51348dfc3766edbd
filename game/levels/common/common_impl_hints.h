// The hint records' map nodes, kept for the run: a level start writes its
// records into the nodes that the last level's left behind instead of
// making them anew.
#pragma once

#include <map>
#include <string>

#include "game/levels/common/common_impl.h"

namespace game {

// The event's record, empty: one there was is replaced whole.
HintRecord& FreshHint(std::map<std::string, HintRecord>& hint, const std::string& event);
// Empties the records; their nodes wait for the next start.
void DropHints(std::map<std::string, HintRecord>& hint);

}  // namespace game
