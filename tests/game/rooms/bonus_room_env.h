// The real bonus chapter on stand-ins, entered at one room with every event
// before a given one done, as a save at that point of the chapter holds them.
#pragma once

#include "tests/game/rooms/story_room_env.h"

namespace rmtest {

struct BonusRoom : StoryRoom {
  BonusRoom() : StoryRoom("levelext", "ext") {}
  // A fresh profile's first start of the chapter, the clock at its entry.
  void Fresh() {
    StartLevel();
    game::Common::Get()->LevelSwitch(level, {});
  }
};

}  // namespace rmtest
