/*
 * Holds the two fixed lists of replayable scenes and answers questions about a scene name by
 * searching both. ReplayStartPlace builds on that search, so a scene has to be in a list before a
 * replay level can start in it.
 */
#include "game/shared/common/replay_scenes.h"

#include "engine/engine.h"

namespace game {

const std::array<ReplayScene, kReplayCount>& ReplayMiniGames() {
  // The count is fixed by kReplayCount: a row too many does not compile, but a row too few leaves
  // a null name at the end, which the searches must not compare with a string.
  static const std::array<ReplayScene, kReplayCount> kList = {{
      {"mg_gatemg", false},
      {"mg_creatures", false},
      {"mg_totower", false},
      {"mg_spherevisions", false},
      {"mg_aboutbook", false},
      {"mg_sorcery", false},
      {"mg_blazon", false},
      {"mg_subwater", false},
      {"mg_shieldmg", false},
      {"mg_stormext", true},
      {"mg_magicext", true},
      {"mg_detailsext", true},
      {"mg_duelext", true},
  }};
  return kList;
}

const std::array<ReplayScene, kReplayCount>& ReplayHoScenes() {
  static const std::array<ReplayScene, kReplayCount> kList = {{
      {"ho_secrets", false},
      {"ho_guardroom", false},
      {"ho_den", false},
      {"ho_shine", false},
      {"ho_gryphonho", false},
      {"ho_reaperho", false},
      {"ho_treasuryho", false},
      {"ho_mirrorho", false},
      {"ho_regaleho", false},
      {"ho_floormosaic", false},
      {"ho_onstoneext", true},
      {"ho_magicskullsext", true},
      {"ho_onpanelhoext", true},
  }};
  return kList;
}

std::string ReplayFolderSuffix(const std::string& scene) {
  // One loop can take both lists because they share an array type; lists of different lengths
  // would not compile here.
  for (const auto* list : {&ReplayMiniGames(), &ReplayHoScenes()})
    for (const ReplayScene& s : *list)
      if (scene == s.name) return s.bonus ? "ext" : "";
  return "";
}

bool IsReplayScene(const std::string& scene) {
  for (const auto* list : {&ReplayMiniGames(), &ReplayHoScenes()})
    for (const ReplayScene& s : *list)
      if (scene == s.name) return true;
  return false;
}

std::string ReplayStartPlace(const std::string& place, const std::string& who) {
  // An empty name or the hub's own is an ordinary start and leaves no trace line.
  if (place.empty() || place == kReplayHub) return kReplayHub;
  if (IsReplayScene(place)) return place;
  eng::Log(who + ": no replay scene " + place + ", entering the hub");
  return kReplayHub;
}

}  // namespace game
