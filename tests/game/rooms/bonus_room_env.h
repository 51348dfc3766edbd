// The real bonus chapter on stand-ins, entered at one room with every event
// before a given one done, as a save at that point of the chapter holds them.
#pragma once

#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace rmtest {

struct BonusRoom : StoryRoom {
  BonusRoom() : StoryRoom("levelext", "ext") {}
  // A fresh profile's first start of the chapter, the clock at its entry.
  void Fresh() {
    StartLevel();
    game::Common::Get()->LevelSwitch(level, {});
  }
  // A compound item opened from the bar by a press; the view shown after.
  std::string OpenView(const std::string& item) {
    eng::Call("int_inventory", "SetAutohide", {false, true});
    eng::CallIf("interface", "InventoryShowObject", {item});
    Settle(3);
    Press(item);
    return eng::CallIf("interface", "GetCurrentComplexInv").str();
  }
};

// The remark's shows since the spy was installed.
inline size_t Remarks(const svtest::Spy& spy, const std::string& id) {
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind("BBTShow(" + id + ",", 0) == 0;
  return n;
}

inline bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }

}  // namespace rmtest
