// The `game` record that the started level builds and the framework reads,
// and the framework's state that lives for the whole run of the application.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/value.h"

namespace game {

// A pair-matching scene's entry: its pair list, which the reset reads, and
// what a match runs with the number of pairs matched so far.
struct PairSceneEntry {
  eng::Json ho_tasks = eng::Json::array();
  std::function<void(int)> open_casket;
};

// The story's events in order. Read as a list; changed only by assigning
// it or through `Edit`, each of which gives it a version no list had
// before, so that what was worked out from it can tell it is still the same
// list without comparing every name.
class EventList {
 public:
  using List = std::vector<std::string>;
  EventList() : version_(Next()) {}
  explicit EventList(List names) : names_(std::move(names)), version_(Next()) {}
  EventList(const EventList& o) : names_(o.names_), version_(Next()) {}
  EventList(EventList&& o) noexcept : names_(std::move(o.names_)), version_(Next()) { o.version_ = Next(); }
  EventList& operator=(const EventList& o) { return *this = o.names_; }
  EventList& operator=(EventList&& o) noexcept {
    names_ = std::move(o.names_);
    version_ = Next();
    o.version_ = Next();
    return *this;
  }
  EventList& operator=(List names) {
    names_ = std::move(names);
    version_ = Next();
    return *this;
  }
  EventList& operator=(std::initializer_list<std::string> names) { return *this = List(names); }

  // The list to change in place, for the statement at hand only.
  List& Edit() {
    version_ = Next();
    return names_;
  }
  const List& list() const { return names_; }
  operator const List&() const { return names_; }
  List::const_iterator begin() const { return names_.begin(); }
  List::const_iterator end() const { return names_.end(); }
  size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  const std::string& operator[](size_t i) const { return names_[i]; }
  const std::string& front() const { return names_.front(); }
  const std::string& back() const { return names_.back(); }
  uint64_t version() const { return version_; }

 private:
  static uint64_t Next();
  List names_;
  uint64_t version_;
};

struct GameTable {
  bool built = false;  // a playable level has built it
  std::vector<std::string> room_names;
  EventList progress_names;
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
