// A hidden-object scene of a real story level on stand-ins: a record
// prepared up to the scene's first entry, the level loaded in its exit room,
// an entry gate put there when the room has none, and helpers to play.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/ho_frame.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"

namespace hoscenes {

// A drag by the player from the object's place onto another object's.
inline void DragOnto(qvtest::GameEnv& env, const std::string& obj, const std::string& onto, double wait) {
  eng::Point2 from = eng::O(obj).world(), to = eng::O(onto).world();
  eng::Object* hit = env.engine().input().Down(from);
  ASSERT_NE(hit, nullptr) << obj;
  ASSERT_EQ(hit->name, obj);
  ASSERT_TRUE(env.engine().input().DragStart(*hit));
  env.engine().input().Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
  env.engine().input().Move(to);
  env.engine().input().Release(to);
  env.Settle(wait);
}

struct HoEnv : qvtest::GameEnv {
  explicit HoEnv(const std::string& scene, eng::EngineOptions opt = qvtest::Options(""))
      : qvtest::GameEnv(std::move(opt), true, qvtest::kStoryLevels), row(*game::ho::SceneRow(scene)) {}

  const game::ho::Row& row;
  // Scenes with a looping timer never settle: they wait this long instead.
  double wait = 30;

  eng::Json& Progress() { return save()["progress"][row.type]; }
  eng::Json& Win() { return Progress()[row.win()]; }
  eng::Json& State() { return Win()["state"]; }

  // Every event before the scene's first entry done, the player in the
  // exit room; `win` replaces the scene's record.
  void Prepare(const eng::Json& win = nullptr) {
    StartLevel();
    if (row.level != "level") Reload();
    for (const std::string& ev : game::G().progress_names) {
      if (ev == row.opn()) break;
      Progress()[ev] = {{"done", 1}, {"start", 1}};
    }
    Progress()["common"]["currentroom"] = row.exit;
    if (!win.is_null()) {
      Progress()[row.opn()] = {{"done", 1}, {"start", 1}};
      Win() = win;
    }
    Reload();
  }
  void Reload() {
    game::Common::Get()->LevelSwitch(row.level, {});
    Settle(wait);
    // A won scene's gate went with its reward.
    if (Win()["done"] != 1 && !eng::Exists(row.entry_gate())) {
      gate_put = true;
      fx::Gate(row.entry_gate(), row.exit, 512, 300);
    }
  }
  // Whether a load found no entry gate in the exit room and put one there.
  bool gate_put = false;
  std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }
  void Enter() {
    Click(row.entry_gate());
    Settle(wait);
    ASSERT_EQ(Shown(), row.module());
  }
  void Leave() {
    Click(row.back_gate());
    Settle(wait);
  }
  // A click at the object; what the press hit.
  std::string Tap(const std::string& obj) {
    std::string hit = Click(obj);
    Settle(wait);
    return hit;
  }
  void Drag(const std::string& obj, const std::string& onto) { DragOnto(*this, obj, onto, wait); }
  std::vector<std::string> FoundKeys() {
    std::vector<std::string> out;
    for (const eng::Json& f : Win()["found"]) {
      if (f.contains("task")) out.push_back(f["task"]);
      else if (f.contains("item")) out.push_back(f["item"].get<std::string>().substr(f["item"].get<std::string>().size() - 3));
    }
    return out;
  }
  std::vector<std::string> Bar() {
    std::vector<std::string> out;
    if (auto* bar = engine().modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& e : bar->objects()) out.push_back(e.name);
    return out;
  }
  bool InBar(const std::string& item) {
    for (const std::string& i : Bar())
      if (i == item) return true;
    return false;
  }
  // The black-bar remarks shown from now on, in order.
  void WatchRemarks() {
    eng::Module* m = eng::Mod("interface");
    ASSERT_NE(m, nullptr);
    eng::Fn own = m->Op("BBTShow");
    m->Def("BBTShow", [this, own](const eng::Args& a) -> eng::Value {
      remarks.push_back(eng::Arg(a, 0).str());
      return own ? own(a) : eng::Value();
    });
  }
  std::vector<std::string> remarks;
  size_t Count(const std::string& line) { return engine().trace().Count(line); }
  bool Input(const std::string& obj) { return eng::Exists(obj) && eng::O(obj).input(); }
  void CloseDialog() {
    Click("obj_int_dialog_ho_exit");
    Settle(wait);
  }
};

// The panel scene's state with these keys done, in that stage.
inline eng::Json PanelState(const std::vector<std::string>& done, int stage, bool finish = false) {
  eng::Json out = eng::Json::array();
  for (int s = 0; s < 3; ++s) {
    eng::Json flags = eng::Json::object();
    int count = 0;
    for (int i = 0; i < 4; ++i) {
      const std::string key = game::ho::Key(4 * s + i);
      const bool on = std::find(done.begin(), done.end(), key) != done.end();
      flags[key] = on;
      count += on;
    }
    out.push_back({{"isTaskComplete", flags}, {"count", count}});
  }
  out.push_back({{"stage", stage}, {"finish", finish}});
  return out;
}
// Its record with those keys found.
inline eng::Json PanelRecord(const std::vector<std::string>& done, int stage, bool finish = false) {
  eng::Json found = eng::Json::array();
  for (const std::string& k : done) found.push_back({{"task", k}, {"object", "spr_onpanelhoext_" + k}});
  return {{"done", 0}, {"start", 1}, {"state", PanelState(done, stage, finish)}, {"found", found},
          {"unmark", eng::Json::object()}};
}

// Every message of that name from now on, with its payload.
struct Heard {
  explicit Heard(const std::string& message)
      : id(eng::Subscribe(message, [this](eng::Json& p) { payloads.push_back(p); })) {}
  ~Heard() { eng::Unsubscribe(id); }
  uint64_t id;
  std::vector<eng::Json> payloads;
};

}  // namespace hoscenes
