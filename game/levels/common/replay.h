// The scenes a player may replay on their own (progress type "scr"), and the
// one way a replay ends: shared by the extras screen, the gates and the
// replay level.
#pragma once

#include <array>
#include <string>

namespace game {

struct ReplayScene {
  const char* name;
  bool bonus;  // the scene lives in the bonus chapter's folder
};

inline constexpr int kReplayCount = 13;

// In the order the extras' lists show them (position = index + 1).
const std::array<ReplayScene, kReplayCount>& ReplayMiniGames();
const std::array<ReplayScene, kReplayCount>& ReplayHoScenes();

// The folder suffix of a replayed scene's module: "ext" for a bonus-chapter
// scene of the lists, "" for every other name.
std::string ReplayFolderSuffix(const std::string& scene);
// One of the 26 scenes of the two lists.
bool IsReplayScene(const std::string& scene);
// The replay level's own room, entered when no scene is replayed.
inline constexpr const char* kReplayHub = "rm_secretroomscr";
// The place a replay level enters: the scene named where it is one of the
// lists', else the hub. The name comes from the save record and becomes a
// module path: another is refused with a trace line under `who`.
std::string ReplayStartPlace(const std::string& place, const std::string& who);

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
