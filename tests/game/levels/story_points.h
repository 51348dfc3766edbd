// The places of both story levels and the moment of the story at which a
// player first stands in each, as a save holds it.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_places.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"

namespace storytest {

struct StoryPlace {
  const char* level;
  const char* type;  // the record's progress type
  std::string place;
};

inline std::vector<StoryPlace> StoryPlaces() {
  std::vector<StoryPlace> out;
  for (const std::string& p : game::MainPlaces()) out.push_back({"level", "std", p});
  for (const std::string& p : game::BonusPlaces()) out.push_back({"levelext", "ext", p});
  return out;
}

// The place's first event in the running level's story: its opening, its
// game's win or the first step of its kit tables, whichever the story list
// holds first.
inline std::string FirstEvent(const std::string& place) {
  const std::string word = game::ShortName(place);
  std::set<std::string> own = {"opn_" + word, "win_" + word};
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All()) {
    if (kit->owner().name() != place) continue;
    for (const std::string& ev : kit->Events()) own.insert(ev);
  }
  for (const std::string& ev : game::G().progress_names)
    if (own.count(ev)) return ev;
  return "";
}

// The first event of a table's steps that the story list holds.
inline std::string FirstOf(const game::kit::Table& t) {
  for (const std::string& ev : game::G().progress_names)
    if (std::any_of(t.steps.begin(), t.steps.end(), [&](const auto& s) { return s.event == ev; })) return ev;
  return "";
}

// A zoom-in or a view by its table, copied: a level load makes the kits anew.
struct Opened {
  std::string zz, gate, first;
};

// The tables of that kind, of one place's kits or ("") of every kit.
inline std::vector<Opened> TablesOf(game::kit::Place kind, const std::string& owner) {
  std::vector<Opened> out;
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    if (owner.empty() || kit->owner().name() == owner)
      for (const auto& t : kit->tables())
        if (t.place == kind) out.push_back({t.zz, t.zz_gate, FirstOf(t)});
  return out;
}

}  // namespace storytest
