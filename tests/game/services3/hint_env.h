// The hint fixture: the porch with its drawer zoom-in, the attic behind a
// room gate, the lock mini-game and the shelf scene, and a compound item,
// with one story action of each kind. Events given as done are written before the level loads, so
// that the smart hint builds its lists from them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/services/services_env.h"

namespace hintenv {

inline const std::vector<std::string> kEvents = {"opn_fxporch", "get_fxlamp",  "get_fxring",
                                                 "opn_fxattic", "use_fxring",  "win_fxlock",
                                                 "win_fxshelf", "clk_fxpouch", "tutorial_map1"};

inline game::HintRecord Record(std::string type, std::string room, std::string zz = "", std::string zz_gate = "") {
  game::HintRecord r;
  r.type = std::move(type);
  r.room = std::move(room);
  r.zz = std::move(zz);
  r.zz_gate = std::move(zz_gate);
  return r;
}

inline void RegisterRecords() {
  auto& hint = game::CommonImpl::Get()->hint;
  game::HintRecord lamp = Record("get", "rm_fxporch");
  lamp.get_obj = "spr_fxporch_lamp";
  hint["get_fxlamp"] = lamp;
  game::HintRecord ring = Record("get", "rm_fxporch", "zz_fxdrawer", "gzz_fxporch_fxdrawer");
  ring.get_obj = "spr_fxdrawer_ring";
  hint["get_fxring"] = ring;
  game::HintRecord use = Record("use", "rm_fxattic");
  use.inv_obj = "inv_fxring";
  use.use_place = "gfx_fxattic_chest";
  hint["use_fxring"] = use;
  game::HintRecord lock = Record("win", "rm_fxporch", "mg_fxlock", "gmg_fxporch_fxlock");
  lock.use_place = "mg_fxlock";
  hint["win_fxlock"] = lock;
  hint["win_fxshelf"] = Record("win", "rm_fxporch", "ho_fxshelf", "gho_fxporch_fxshelf");
  // Inside the compound item "fxpouch", whose view has its own clasp.
  game::HintRecord clasp = Record("click", "inv_complex_inv", "inv_complex_fxpouch", "inv_fxpouch");
  clasp.use_place = "gfx_fxpouch_clasp";
  hint["clk_fxpouch"] = clasp;
}

// The hint level's places, events and records; a test may change them
// before it loads the level.
inline void Prepare(qvtest::GameEnv& env, const std::string& start = "rm_fxporch") {
  env.hooks().rooms = {"rm_fxporch", "rm_fxattic", "mg_fxlock", "ho_fxshelf"};
  env.hooks().events = kEvents;
  env.hooks().start_room = start;
  env.hooks().init["rm_fxporch"] = [] { RegisterRecords(); };
}

// The menu first (it makes the profile's record), then the level.
inline void Load(qvtest::GameEnv& env, std::initializer_list<const char*> done = {}) {
  env.Start();
  env.Settle();
  for (const char* e : done) env.save()["progress"]["std"][e] = {{"done", 1}, {"start", 1}};
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
}

inline void ToHintLevel(qvtest::GameEnv& env, std::initializer_list<const char*> done = {}) {
  Prepare(env);
  Load(env, done);
}

inline void SetDone(const std::string& event) {
  if (eng::Json* r = game::ProgressRecord("std", event)) (*r)["done"] = 1;
}

// An item in the inventory bar, draggable.
inline void GiveItem(const std::string& item) {
  if (!eng::Exists("obj_int_inventory")) eng::Create(eng::Kind::Node, "obj_int_inventory", eng::InterfaceRoot());
  eng::Obj hub = eng::Create(eng::Kind::Node, "hub_int_inventory_" + item.substr(4), eng::O("obj_int_inventory"));
  eng::Create(eng::Kind::Sprite, item, hub).size(60, 60).drag(true);
}

inline std::string Shown() { return game::Room::Get()->GetCurrent(); }

inline void Click(bool charged = true) { eng::Send(game::Event_ButtonHint_Click, {{"hint_state", charged}}); }

inline const eng::Json& ShowHint() { return game::CommonImpl::Get()->hint_pointer.show_hint; }

// The calls that tell what a hint did: the recharge, its look, the jump
// dialog and the text dialogs. Install after the level has loaded.
struct HintSpies {
  svtest::Spy itf{"interface",
                  {"ButtonHintReload", "DialogHintShow", "DialogShow", "TaskPanelHoHintShow", "ItemPanelHoHintShow",
                   "InventoryOpen", "InventoryShowObject", "InventoryItemAdd"}};
  svtest::Spy look{"int_button_hint_impl", {"StartAnimReloadBegin"}};
  svtest::Spy sound{"common_impl", {"SoundSfx"}};
  size_t reloads() const { return itf.count("ButtonHintReload(1)"); }
  void clear() {
    itf.clear();
    look.clear();
    sound.clear();
  }
};

}  // namespace hintenv
