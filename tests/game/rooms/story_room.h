// A story room on the fixture level, alone, with the moves its tests share.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/support/game_env.h"

namespace rmtest {

struct StoryRoom {
  StoryRoom(const std::string& room, const std::vector<std::string>& events) {
    env.hooks().rooms = {room};
    env.hooks().events = events;
    env.hooks().start_room = room;
    env.StartLevel();
  }
  bool Done(const std::string& ev) { return game::cmn().IsEventDone(ev); }
  // Marks events as the story would have, with their handlers.
  void Mark(std::initializer_list<const char*> events) {
    for (const char* e : events) {
      game::cmn().SetEventDone(e);
      game::cmn().CallEventHandler(e);
    }
  }
  void Reload() {
    env->profiles().Save();
    game::Common::Get()->LevelSwitch("level", {});
    env.Settle();
  }
  void OpenZoom(const std::string& gate) {
    eng::O(gate).enable(true);
    eng::Call("common_impl", "Gate_MDown", {gate});
    env.Settle();
  }
  std::string Zoom() { return game::Common::Get()->GetCurrentSubRoom(); }
  qvtest::GameEnv env;
};

}  // namespace rmtest
