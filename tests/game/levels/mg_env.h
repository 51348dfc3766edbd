// A mini-game of the real main story on stand-ins, entered with every
// earlier event done.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/interface/int_inventory.h"
#include "game/levels/common/mg_frame.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace lvtest {

// Two points within half a pixel.
inline bool Same(eng::Point2 a, eng::Point2 b) { return std::abs(a.x - b.x) < 0.5 && std::abs(a.y - b.y) < 0.5; }

struct MgEnv : qvtest::GameEnv {
  // `game` is the short name: "totower"; `level` the story level it is in.
  explicit MgEnv(std::string game, eng::EngineOptions opt = qvtest::Options(""), std::string level = "level")
      : qvtest::GameEnv(std::move(opt), true, qvtest::kStoryLevels), game_(std::move(game)), level_(std::move(level)) {}

  std::string module() const { return "mg_" + game_; }
  std::string win() const { return "win_" + game_; }
  // The level's own progress type unless another is named.
  eng::Json& Progress(const std::string& type = "") {
    return save()["progress"][type.empty() ? (level_ == "level" ? "std" : "ext") : type];
  }
  eng::Json& Record() { return Progress()[win()]; }
  eng::Json Saved() { return Record()["state"]; }

  // Every event before the game's win done, the player in the parent room;
  // with a state, the game started and left at it. The game is entered by a
  // click on its gate, where the hit test finds it; `settle` is the time
  // given to the entry (0: the game only just shows).
  void Enter(const eng::Json& state = nullptr, double settle = 30) {
    StartLevel();
    if (level_ != "level") Reload();
    for (const std::string& ev : game::G().progress_names) {
      if (ev == win()) break;
      Progress()[ev] = {{"done", 1}, {"start", 1}};
    }
    const auto* frame = engine().modules().Find<game::MgFrame>(module());
    ASSERT_NE(frame, nullptr) << module();
    const std::string parent = frame->row().parent;
    Progress()["common"]["currentroom"] = parent;
    if (!state.is_null()) Record() = {{"done", 0}, {"start", 1}, {"skiptimer", 1}, {"state", state}};
    Reload();
    ASSERT_EQ(Shown(), parent);
    // A parent room still without its own scene gets the gate its scene will hold.
    const std::string gate = "gmg_" + parent.substr(parent.find('_') + 1) + "_" + game_;
    fx::Gate(gate, parent, 512, 300);
    ASSERT_EQ(qvtest::PressOn(engine(), gate, settle), gate);
    for (double t = 0; t < 5 && game::cmn().current_mg != game_; t += 0.02) engine().Advance(0.02);
    ASSERT_EQ(Shown(), module());
  }
  // A level load from the save as it stands.
  void Reload() {
    game::Common::Get()->LevelSwitch(level_, {});
    Settle();
  }
  void Goto(const std::string& place) {
    game::Common::Get()->GotoRoom(place);
    Settle();
  }
  std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }
  // Whether the real bar holds the item (a reward's pick-up has given it).
  bool InBar(const std::string& item) {
    auto* bar = engine().modules().Find<game::IntInventory>("int_inventory");
    if (!bar) return false;
    for (const auto& e : bar->objects())
      if (e.name == item) return true;
    return false;
  }

  // A drag of `obj` from where it stands through `steps` (relative moves),
  // dropped at the last point.
  void Drag(const std::string& obj, std::initializer_list<eng::Point2> steps) {
    eng::Point2 at = eng::O(obj).world();
    engine().input().MoveTo(at);
    ASSERT_TRUE(engine().input().DragStart(*eng::O(obj).get())) << obj;
    for (eng::Point2 d : steps) {
      at = {at.x + d.x, at.y + d.y};
      engine().input().DragMove(at);
    }
    engine().input().Drop(at);
    Settle();
  }
  // A drag of `obj` dropped at the world point `to`.
  void DragTo(const std::string& obj, eng::Point2 to) {
    const eng::Point2 from = eng::O(obj).world();
    Drag(obj, {{(to.x - from.x) / 2, (to.y - from.y) / 2}, {(to.x - from.x) / 2, (to.y - from.y) / 2}});
  }

 private:
  std::string game_;
  std::string level_;
};

}  // namespace lvtest
