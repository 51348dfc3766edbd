// The hubs `cmn` and `prg` that `common` makes anew at every level start.
// Members keep the names the game calls them by; operations forward to the
// modules that own them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"
#include "game/shared/common/event_queue.h"

namespace game {

struct Size {
  double w = 0, h = 0;
};

class CmnHub {
 public:
  std::vector<std::string> progress_types;
  std::vector<std::string> gamemode_types;

  // State members that other parts of the game write.
  std::optional<bool> is_inmenunow;  // unset until the menu loads
  std::string current_zz;            // the open zoom-in, "" when none
  std::string current_mg;            // the mini-game in play, "" when none
  int bError = 0;

  // The subscriber tables and the event queue (exist from InitSubscribers).
  EventQueue queue;
  void AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room = kInstant);
  void AddSubscriber(EventQueue::Name event, std::function<void()> func, EventQueue::Name room);
  void AddSubscribersToQueue(const std::string& event);
  void ExecuteQueue(const std::string& place);
  void CallEventHandler(const std::string& event, const std::string& place = "");

  // Progress events and navigation.
  void SetEventDone(const std::string& event);
  bool IsEventDone(const std::string& event);
  void SetEventStart(const std::string& event);
  bool IsEventStart(const std::string& event);
  void GotoRoom(const std::string& room, bool need_fade = false, bool dontsave = false);
  void GotoSubRoom(const std::string& zz, const eng::Value& pos_beg = {}, const eng::Value& pos_end = {});
  bool IsSubscribersIncluded();

  // Hidden-object and mini-game services.
  eng::Value HoTaskFind(const eng::Args& args);
  eng::Value HoItemFind(const eng::Args& args);
  eng::Value MiniGameShow(const eng::Args& args);
  eng::Value MiniGameHide(const eng::Args& args);
  eng::Value SetMarkedTask(const eng::Args& args);
  eng::Value UnmarkTask(const eng::Args& args);
  eng::Value IsUnmarkedTask(const eng::Args& args);
  eng::Value InitHo(const eng::Args& args);

  // Screen operations (exist from the last step of Init).
  Size screen;
  double interface_scale = 1;
  Size GetScreenSize() const { return screen; }
  Size GetGameFieldSize() const { return {1024, 768}; }
  double GetInterfaceScale() const { return interface_scale; }
  // A record {pos_x, pos_y} is changed in place and returned; a list {x, y}
  // gives a new list and stays as it is; anything else gives nothing.
  eng::Json CorrectCoords(eng::Json& v) const;
  eng::Json CorrectCoordsTutorial(const eng::Json& xy) const;
  eng::Json& CorrectInterfaceScale(eng::Json& rec) const;
};

class PrgHub {
 public:
  std::string current;  // the loaded level's progress type; "" in the menu
};

// The hubs of the running level. Without a running framework they are
// empty stand-ins, so that nothing crashes.
CmnHub& cmn();
PrgHub& prg();

}  // namespace game
