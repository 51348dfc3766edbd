// The travel map's game half: the room and arrow tables, the room pass that
// draws every room's look and markers, the reveal of new locations, the
// page turn, the control highlight and travel.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/shared/interface/widget.h"

namespace game {

struct MapRoom {
  std::string key;   // the room's name without "rm_"
  int page = 1;      // 1 to 5
  int locked = 0;    // 1: shown locked, no travel
  std::string from;  // the room whose gate leads here, or ""
};

struct MapArrow {
  int screen = 0;      // the page it turns to; 0: no arrow
  std::string opn_rm;  // whose "opn_" event must be done
};

struct MapArrows {
  MapArrow left, right;
};

// The rooms revealed on the map: engine state, so that it outlives level
// switches while the map's modules are made anew. Nothing of it is saved.
class MapRevealed : public eng::Module {
 public:
  MapRevealed() : eng::Module("map_revealed") {}
  std::set<std::string> pictures;
};

class IntMapImpl : public WidgetImpl {
 public:
  IntMapImpl();

  static constexpr double SHOW_ANIM_TIME = 0.3;
  static constexpr double HIDE_ANIM_TIME = 0.3;
  static constexpr double kPressTime = 2;
  static constexpr double kRevealTime = 0.8;
  static constexpr double kTurnTime = 0.2;
  static constexpr double kTurnStep = 0.025;

  static std::vector<MapRoom> DefaultRooms();
  static std::vector<MapArrows> DefaultArrows();

  const std::vector<MapRoom>& map_rooms() const { return rooms_; }
  std::vector<MapRoom>& map_rooms() { return rooms_; }
  const MapRoom* Row(const std::string& key) const;
  std::optional<int> shown_page() const { return screen_now_; }
  std::optional<int> attached_page() const { return last_screen_; }

  bool MapScreenArrowsIsActive(int page, const std::string& way) const;
  void UpdateMap(int page);
  void MapPuzzleInit(std::set<std::string>& marked);
  void ShowNewLocations();
  void ShowNewLocation(const std::string& key);
  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void MapLockAll(int lock, int close = 0);
  void MapScreenChange(int from, int to);
  void MapButtonEnter(const std::string& obj, const std::string& room);
  void MapButtonLeave(const std::string& obj, const std::string& room);
  void MapButtonJump(const std::string& room);
  void MapButtonClose();
  void AnimReverse(const std::string& anim, const std::string& seq, int frames);
  void map_gate_event(const std::string& anim, const std::string& seq, int frames);
  // The page of the place the player is in; nothing without a row.
  std::optional<int> ChoosePage() const;

 protected:
  void Init() override;

 private:
  void MapScreenChangeEnd(int from, int to);
  void MapScreenArrowsActivate(int page, bool at_once);
  void BindArrows(int page);
  void ArrowHover(const std::string& way, int page, bool enter);
  // Staggered fades of a page's room pictures; answers the count.
  int Stagger(int page, bool incoming);
  eng::Json RoomsJson() const;
  void SetRooms(const eng::Value& v);

  std::vector<MapRoom> rooms_;
  std::vector<MapArrows> arrows_;
  std::optional<int> screen_now_;
  std::optional<int> last_screen_;
  std::set<std::string>* revealed_ = nullptr;
  // The leave that the press timer holds.
  std::string pending_obj_, pending_room_;
};

}  // namespace game
