// The scenes a player may replay on their own (progress type "scr"): the
// framework enters them at a replay level's start, the extras screen lists
// them.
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

}  // namespace game
