// The profile's `achievements` record: what the runs of the scenes, the
// collectibles and the menu screens read and write, and what outlives a
// level load.
#pragma once

#include <string>

#include "engine/value.h"

namespace game {

// The record's defaults: what a new profile gets and what a missing or
// mistyped key of an older save reads as.
eng::Json AchievementDefaults();

// One key of the current profile's `achievements` record, put back to its
// default first when it is missing or of another type.
eng::Json& AchievementKey(const std::string& key);

}  // namespace game
