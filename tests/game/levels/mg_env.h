// A story mini-game on the real main story's stand-ins, entered with every
// earlier event done, from a record that starts at the game's screen.
#pragma once

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"

namespace mgtest {

struct MgEnv : qvtest::GameEnv {
  // `name`: the game's short name ("creatures").
  explicit MgEnv(std::string name)
      : qvtest::GameEnv(qvtest::Options(""), true, qvtest::kStoryLevels), name_(std::move(name)) {}

  eng::Json& Progress() { return save()["progress"]["std"]; }
  eng::Json& Win() { return Progress()["win_" + name_]; }
  std::string Module() const { return "mg_" + name_; }

  // Enters the game after a level load; a `state` given is its record's.
  void Enter(const eng::Json& state = nullptr) {
    StartLevel();
    for (const std::string& ev : game::G().progress_names) {
      if (ev == "win_" + name_) break;
      Progress()[ev] = {{"done", 1}, {"start", 1}};
    }
    Progress()["common"]["currentroom"] = Module();
    if (!state.is_null()) Win() = {{"done", 0}, {"start", 1}, {"skiptimer", 1}, {"state", state}};
    Reload();
  }
  void Reload() {
    game::Common::Get()->LevelSwitch("level", {});
    Settle();
  }
  void Goto(const std::string& place) {
    game::Common::Get()->GotoRoom(place);
    Settle();
  }
  std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }
  bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }
  void Press(const std::string& obj) {
    eng::Point2 at = eng::O(obj).world();
    engine().input().MoveTo(at);
    engine().input().Down(at);
    engine().input().Up(at);
  }
  void Advance(double t) { engine().Advance(t); }
  size_t Traced(const std::string& part) { return engine().trace().Count(part); }

 private:
  std::string name_;
};

}  // namespace mgtest
