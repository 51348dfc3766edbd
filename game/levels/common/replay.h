// The one way a replay ends, beside the scenes a player may replay: shared by
// the extras screen, the gates and the replay level.
#pragma once

#include "game/shared/common/replay_scenes.h"

namespace game {

// Ends the replay under way: unless `keep_records`, a won scene's replay
// records go back to their start (its "win_" record anew, the "done" of its
// "opn_" record 0); then the menu level is started on the extras. A key that
// names no scene changes no record.
void EndReplay(bool keep_records = false);
// A replayed scene's records back to their start under the progress type:
// its "win_" record anew, the "done" of its "opn_" record 0.
void ClearReplayRecords(const std::string& short_name, const std::string& type = "scr");
// A focus glow of the hub, the extras or the secret game's gates rises to
// full or falls away from where it stands; a glow the scene lacks is none.
void FocusGlow(const std::string& glow, bool on);

}  // namespace game
