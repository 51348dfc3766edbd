// The smart hint: which open progress event the player can do now, nearest
// to where the player is. The tables are built once per level load from the
// story order and the hint records, so that a query walks only the lists of
// one place and its inner places.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/value.h"
#include "game/shared/common/name_order.h"

namespace game {

// A name of the hint records and tables: the engine's object text, whose
// copies share a text kept for the run (HintText) instead of copying it;
// it goes into a call's arguments as the plain text does.
class HintStr : public eng::Str {
 public:
  using Str::Str;
  HintStr() = default;
  operator eng::Value() const { return eng::Value(str()); }
};

class CommonImpl;
struct HintRecord;

class SmartHint {
 public:
  explicit SmartHint(CommonImpl& impl) : impl_(impl) {}

  void Reset();
  void Init();
  void Refresh();

  // Nothing means no event.
  std::optional<std::string> GetNearestPrg();
  std::optional<std::string> GetNearestPrg_InRoom(const std::string& room);
  std::optional<std::string> GetNearestPrg_InMgHo(const std::string& place);
  // The wider search of the secret game: the room, then the rooms around it.
  std::optional<std::string> GetNearestPrg_Full(const std::string& room, const std::string& from);
  std::optional<std::string> GetRoomParent(const std::string& room) const;
  static std::vector<std::string> GetObjGates(const std::string& place);
  bool IsInvItemUsable(const std::string& item) const;
  std::vector<std::string> GetConnectedRooms(const std::string& room, const std::string& rm_except) const;
  std::vector<std::string> GetConnectedActiveRooms(const std::string& room, const std::string& rm_except) const;

  // The names are texts kept for the run (HintText) where the records'
  // are: a copy of the tables, kept past the level, stays whole.
  // Per place: its events not done at level load, pruned from the front.
  std::map<HintStr, std::vector<HintStr>, std::less<>> smart_hint;
  // Per place: all its events; never pruned.
  std::map<HintStr, std::vector<HintStr>, std::less<>> smart_hint_full;
  // The two halves of the connections table: an inner place's room, and a
  // room's inner places in the story order of their first events.
  std::map<HintStr, HintStr, std::less<>> room_of;
  std::map<HintStr, std::vector<HintStr>, std::less<>> inner_places;
  // Per place, the places its gates lead to forward in the story; `places`
  // keeps the order in which places got their entries.
  struct Links {
    std::vector<std::string> places;
    std::map<std::string, std::vector<std::string>> targets;
    bool Has(const std::string& place) const { return targets.count(place) > 0; }
  } connections_full;

  // The tables as the other modules read them by name.
  eng::Json SmartHintJson() const;
  eng::Json SmartHintFullJson() const;
  eng::Json ConnectionsJson() const;
  eng::Json ConnectionsFullJson() const;
  eng::Json PrgIdJson() const;

 private:
  bool IsActivePrg(const std::string& event) const;
  std::optional<std::string> FirstDoable(const std::string& place) const;
  bool GateOpen(const std::string& place) const;
  std::optional<std::string> InComplexInv(const std::string& view) const;
  std::optional<std::string> InSubRoom(const std::string& zz) const;
  std::optional<std::string> InMgHo(const std::string& place) const;
  std::optional<std::string> InRoom(const std::string& room) const;
  // An event's first place in the story order from 1.
  int Position(const std::string& event) const;

  CommonImpl& impl_;
  // The story's events at the last Init, with their order by name: the
  // event ids (`smart_hint_prg_id`) are read from it.
  std::shared_ptr<const OrderedNames> events_;
};

}  // namespace game
