// A story room on the fixture level, alone, with the moves its tests share
// (named apart from the real story's StoryRoom: one binary holds both).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace rmtest {

struct FixtureRoom {
  // `settle`: let the room's entry run until it waits; else the level is
  // only switched to, and the clock stands at the entry's start.
  FixtureRoom(const std::string& room, const std::vector<std::string>& events, bool settle = true) {
    env.hooks().rooms = {room};
    env.hooks().events = events;
    env.hooks().start_room = room;
    if (settle) {
      env.StartLevel();
      return;
    }
    env.Start();
    env.Settle();
    game::Common::Get()->LevelSwitch("level", {});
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
    EXPECT_EQ(qvtest::PressOn(env.engine(), gate), gate) << "the click on the gate";
    env.Settle();
  }
  std::string Zoom() { return game::Common::Get()->GetCurrentSubRoom(); }
  qvtest::GameEnv env;
};

}  // namespace rmtest
