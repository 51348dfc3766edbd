// The hidden-object panels on the fixture level: the hall with its gates to
// the word-list scene "ho_fxwords" and the picture-list scene "ho_fxpics",
// the task list and the item panel at the story's z order, and helpers to
// read the panels back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace hoenv {

// The menu first (it makes the profile's record), then the level. `before`
// runs in the level's start before its widgets are added.
inline void Load(qvtest::GameEnv& env, std::function<void()> before = {}) {
  fx::HoLevel(env.hooks());
  auto widgets = env.hooks().before_load;
  env.hooks().before_load = [before, widgets] {
    if (before) before();
    widgets();
  };
  env.Start();
  env.Settle();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
}

// Mouse down and up at the object's place.
inline void Click(qvtest::GameEnv& env, const std::string& name) {
  eng::Point2 p = eng::O(name).world();
  env->input().Down(p);
  env->input().Up(p);
}

// Through the hall's gate; the panel has slid in when this returns.
inline void Enter(qvtest::GameEnv& env, const std::string& scene) {
  Click(env, "gho_fxhall_" + scene.substr(3));
  env.Settle(10);
  ASSERT_EQ(eng::CallIf("room", "GetCurrent").str(), scene);
}

inline void Leave(qvtest::GameEnv& env, const std::string& scene) {
  Click(env, "grm_" + scene.substr(3) + "_fxhall");
  env.Settle(10);
}

// Every message of that name from now on, with its payload.
struct Heard {
  explicit Heard(const std::string& message)
      : id(eng::Subscribe(message, [this](eng::Json& p) { payloads.push_back(p); })) {}
  ~Heard() { eng::Unsubscribe(id); }
  size_t size() const { return payloads.size(); }
  uint64_t id;
  std::vector<eng::Json> payloads;
};

inline const std::array<std::string, 5>& Params(const std::string& text) { return eng::O(text).get()->params.get(); }
inline std::string Line(int n) { return "txt_int_taskpanel_task_" + std::to_string(n); }
inline bool Locked(const std::string& name) {
  return eng::Exists("obj_int_lock_custom_" + name) && eng::O("obj_int_lock_custom_" + name).input();
}

}  // namespace hoenv
