// The replay level and the secret game on the shipped scenes, with a player
// who has won both chapters; presses go through the hit test.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace replaytest {

class ReplayEnv : public qvtest::GameEnv {
 public:
  explicit ReplayEnv(eng::EngineOptions opt = qvtest::Options(""))
      : qvtest::GameEnv(std::move(opt), true, {"menu", "rm_intro", "rm_menu"}) {
    Start();
    Settle();
    eng::Json& rec = game::Save();
    for (const char* t : {"std", "ext"}) game::Ensure(rec, {"progress", t, "common"})["gamewin"] = true;
  }
  // Switches to a level and lets it settle on its first place.
  void Switch(const std::string& level, const eng::Value& param = {}) {
    game::Common::Get()->LevelSwitch(level, param);
    Settle();
  }
  std::string Shown() { return eng::CallIf("room", "GetCurrent").str(); }
  std::string Press(const std::string& name) { return qvtest::PressOn(engine(), name); }
  // A press without settling: what the press hit.
  std::string Tap(const std::string& name) {
    eng::Point2 p = qvtest::MiddleOf(engine(), name);
    engine().input().MoveTo(p);
    const eng::Object* hit = engine().input().Down(p);
    std::string taken = hit ? hit->name : "";
    engine().input().Up(p);
    return taken;
  }
  eng::Json Rec(const std::string& type, const std::string& event) {
    const eng::Json* r = game::ProgressRecord(type, event);
    return r ? *r : eng::Json();
  }
};

}  // namespace replaytest
