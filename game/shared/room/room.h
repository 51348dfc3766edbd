// The room switcher `room`: one place on screen at a time, switched behind a
// black screen, with the lifecycle calls of the place modules.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

inline constexpr const char* kRoomPath = "assets/shared/mod_room";
inline constexpr const char* kRoomImplPath = "assets/levels/common/mod_room_impl";

class Room : public eng::Module {
 public:
  Room();
  static Room* Get();

  void Init();
  void Switch(const std::string& place);
  void Define(const std::string& name);
  void EventAnimEnd(const std::string& event_id);
  const std::string& GetCurrent() const { return shown_; }
  void SetAutosave(bool on) { autosave_ = on; }
  bool autosave() const { return autosave_; }
  void SetCurrentRoomActive(bool on);
  void SetCurrentRoomInput(bool on);
  // From a switch's request to the end of its fade-out.
  bool switching() const { return switching_; }
  // From a switch's request until the place it leaves has closed: what is
  // shown is on its way out.
  bool leaving() const { return leaving_; }

  // A lifecycle call wrapped by the place's "Before" and "After" hooks.
  static void Execute(const std::string& op, const std::string& place);

 private:
  struct Transition {
    std::string old_place;
    std::string new_place;
  };
  void PlaceBlack();

  std::string shown_;
  std::map<std::string, Transition> records_;
  bool autosave_ = false;
  bool switching_ = false;
  bool leaving_ = false;
};

// `room_impl`: the transition's constants and its two black-screen fades.
class RoomImpl : public eng::Module {
 public:
  RoomImpl();
  static RoomImpl* Get();

  void Init();
  void ShowBlack(const std::string& event_id);
  void HideBlack(const std::string& event_id);

  bool VIA_BLACK_SCREEN = true;
  std::string BLACK_NAME = "spr_room_black_screen";
  double FADE_TIME = 1;

 private:
  bool MiniGameUnwon(const std::string& place) const;
  void HideInventoryForMiniGame(bool fade);
  std::string last_mg_;
};

}  // namespace game
