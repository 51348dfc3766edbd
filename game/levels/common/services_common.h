// Small helpers shared by the gameplay services' sources.
#pragma once

#include <functional>
#include <string>

#include "engine/api.h"
#include "engine/module.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game::svc {

// The place on screen, "" before the first.
inline std::string Shown() {
  Room* r = Room::Get();
  return r ? r->GetCurrent() : std::string();
}

// Sound operations through the module, where tests may watch them.
inline void Sound(const char* op, const eng::Args& args) { eng::CallIf("common_impl", op, args); }
inline void Sfx(const std::string& name) { Sound("SoundSfx", {name}); }

// The compound-item view that is fully shown, "" when none.
inline std::string ComplexView() { return eng::CallIf("interface", "GetCurrentComplexInv").str(); }

// On screen: in the application's tree with it and every ancestor visible
// and active. The drop test alone also measures places not shown.
inline bool OnScreen(const std::string& name) {
  for (eng::Obj o(name); o.exists(); o = o.parent()) {
    if (!o.visible() || !o.active()) return false;
    if (o.name() == eng::kAppRoot) return true;
  }
  return false;
}

// Hints and skips work in casual and advanced, and in custom with its switch.
inline bool ModeAllows(const char* custom_switch) {
  const Json& rec = Save();
  int mode = GameModeOf(rec);
  if (mode == 0 || mode == 1) return true;
  return mode == 3 && Truthy(Find(rec, {"gamemode_custom", custom_switch}));
}

}  // namespace game::svc
