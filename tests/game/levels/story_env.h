// The real story levels on their stand-in places, with a recording tutorial
// bubble.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace lvtest {

// The bubble as the interface sees it: present, never busy, and every show
// written down as "text x y" with the arrows' x.
class Bubble : public eng::Module {
 public:
  Bubble() : eng::Module("int_tutorial") {
    Def("IsActive", [](const eng::Args&) -> eng::Value { return false; });
    Def("Show", [this](const eng::Args& a) -> eng::Value {
      const eng::Json pos = eng::Arg(a, 2).json();
      std::string line = eng::Arg(a, 0).str() + " " + eng::Value(pos.value("x", 0.0)).str() + " " +
                         eng::Value(pos.value("y", 0.0)).str();
      const eng::Json arrows = eng::Arg(a, 3).json();
      if (arrows.is_array())
        for (const eng::Json& ar : arrows) line += " " + eng::Value(ar.value("pos_x", 0.0)).str();
      shows.push_back(line);
      return {};
    });
    Def("Hide", [this](const eng::Args&) -> eng::Value { return ++hides, eng::Value(); });
  }
  std::vector<std::string> shows;
  int hides = 0;
};

struct StoryEnv : qvtest::GameEnv {
  explicit StoryEnv(eng::EngineOptions opt = qvtest::Options(""))
      : qvtest::GameEnv(std::move(opt), true, qvtest::kStoryLevels) {}
  void Switch(const char* level, const eng::Value& param = {}) {
    game::Common::Get()->LevelSwitch(level, param);
    Settle();
  }
  // Puts the recording bubble in place of the tutorial widget.
  Bubble& AddBubble() {
    auto* b = static_cast<Bubble*>(engine().modules().Put(std::make_unique<Bubble>()));
    if (!eng::Exists("int_tutorial")) eng::Create(eng::Kind::Node, "int_tutorial", eng::InterfaceRoot());
    return *b;
  }
};

inline int Done(const std::string& event, const std::string& type = "std") {
  return static_cast<int>(game::Num(game::ProgressRecord(type, event), "done", -1));
}
inline void SetDone(const std::string& event) { game::cmn().SetEventDone(event); }
inline void First(const std::string& tip, const char* level = "level") { eng::Call(level, tip + ".first"); }
inline void Answer(const std::string& button) { eng::Send(game::Event_Tutorial_Click, {{"button_id", button}}); }
inline std::string Current(const char* level = "level") { return eng::Call(level, "tutorial_current").str(); }

}  // namespace lvtest
