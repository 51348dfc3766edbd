// The `game` record that the started level builds and the framework reads,
// and the framework's state that lives for the whole run of the application.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/value.h"

namespace game {

// A pair-matching scene's entry: its pair list, which the reset reads, and
// what a match runs with the number of pairs matched so far.
struct PairSceneEntry {
  eng::Json ho_tasks = eng::Json::array();
  std::function<void(int)> open_casket;
};

struct GameTable {
  bool built = false;  // a playable level has built it
  std::vector<std::string> room_names;
  std::vector<std::string> progress_names;
  bool has_relations = false;
  std::map<std::string, eng::Json> relations;
  eng::Json level_tasks = eng::Json::array();
  eng::Json tutorial_progress = eng::Json::object();
  // By scene short name.
  std::map<std::string, PairSceneEntry> pair_scenes;
};

// What the first start sets up once per run: the message subscriptions
// outlive every level switch.
struct RunState {
  bool subscribed = false;
  bool back_subscribed = false;
  std::vector<uint64_t> subscriptions;
  uint64_t back_subscription = 0;
  // The place tables already checked against the story and the scenes:
  // built from the same constants at every start, they are checked once.
  std::unordered_set<std::string> checked_tables;
};

// The global `game` record (kept in a unit named "game", so that it belongs
// to the engine it runs on).
GameTable& G();
RunState& Run();

}  // namespace game
