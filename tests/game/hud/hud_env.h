// The heads-up buttons on the fixture level: the real buttons at the story
// z orders, the hall with a gate to the mini-game "mg_fxpuzzle" (and, for
// tests that list it, "mg_fxlock"), and helpers to read the buttons back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace hudenv {

// The menu first (it makes the profile's record), then the level. `prepare`
// shapes the save record before the level loads (advanced mode otherwise).
inline void Load(qvtest::GameEnv& env, std::function<void(eng::Json&)> prepare = {},
                 std::function<void(fx::Hooks&)> shape = {}) {
  fx::HudLevel(env.hooks());
  env.hooks().before_load = [prepare] {
    fx::AddHudButtons();
    eng::Json& rec = game::Save();
    rec["gamemode"] = 1;
    if (prepare) prepare(rec);
    eng::E().profiles().Save();
  };
  if (shape) shape(env.hooks());
  env.Start();
  env.Settle();
  game::Common::Get()->LevelSwitch("level", {});
  // The idle videos never let the game settle.
  env->Advance(1.5);
}

inline eng::Json Mode(int mode, eng::Json custom = eng::Json::object()) {
  return {{"gamemode", mode}, {"gamemode_custom", std::move(custom)}};
}

inline double Remaining(const std::string& button) { return eng::O("tmr_" + button + "_reload").timer_remaining(); }
inline bool Charging(const std::string& button) { return eng::Call(button, "charging").truthy(); }
inline double Span(const std::string& button) { return eng::Call(button, "GetTimeFull").num(-1); }
inline double GetTime(const std::string& button) { return eng::Call(button, "GetTime").num(-1); }
inline int HintFrame() { return eng::O("vid_int_button_hint_loader").video_frame(); }
inline int SkipFrame() { return eng::O("vid_int_button_skip_reload").video_frame(); }

// Mouse down and up at the object's place.
inline void Click(qvtest::GameEnv& env, const std::string& name) { env.Click(name); }

inline void Enter(qvtest::GameEnv& env, const std::string& place) {
  game::Common::Get()->GotoRoom(place);
  env->Advance(1);
}

// Every message of that name from now on, with its payload.
struct Heard {
  explicit Heard(const std::string& message)
      : id(eng::Subscribe(message, [this](eng::Json& p) { payloads.push_back(p); })) {}
  ~Heard() { eng::Unsubscribe(id); }
  uint64_t id;
  std::vector<eng::Json> payloads;
};

}  // namespace hudenv
