// The debug console on the fixture level: a debug and editor build, ten
// events (three of them tutorials) whose handlers record that they ran.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace cheatertest {

inline const std::vector<std::string> kEvents = {
    "tutorial_fxa", "opn_fxhall", "get_fxkey", "tutorial_fxb", "use_fxkey",
    "get_fxcoin",   "tutorial_fxc", "use_fxcoin", "get_fxgem", "use_fxgem"};

inline eng::EngineOptions Build(bool debug = true, bool editor = true) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = debug;
  opt.platform.editor = editor;
  return opt;
}

// A hint record with the fields the console reads.
inline game::HintRecord Hint(const std::string& type, const std::string& room, const std::string& inv = "",
                             const std::string& zz = "") {
  game::HintRecord h;
  h.type = type;
  h.room = room;
  h.inv_obj = inv;
  h.zz = zz;
  return h;
}

class ConsoleEnv : public qvtest::GameEnv {
 public:
  explicit ConsoleEnv(eng::EngineOptions opt = Build(), std::vector<std::string> events = kEvents)
      : GameEnv(std::move(opt)) {
    hooks().events = events;
    hooks().init["rm_fxhall"] = [events] {
      for (const std::string& e : events)
        game::cmn().AddSubscriber(e, [e] { eng::Log("ran " + e); }, "rm_fxhall");
    };
  }

  game::Cheater* console() { return dynamic_cast<game::Cheater*>(eng::Mod("cheater")); }
  void Key(int code) { engine().input().ConsoleKey(code); }
  void AltF1() { engine().input().AltF1(); }

  // The done flags of the events, in story order ("1" done, "0" not).
  std::string Flags() {
    std::string s;
    for (const std::string& e : game::G().progress_names) {
      const eng::Json* r = game::ProgressRecord(game::CurrentProgress(), e);
      s += r && game::Num(r, "done") == 1 ? '1' : '0';
    }
    return s;
  }
  void SetFlags(const std::string& flags) {
    const auto& names = game::G().progress_names;
    for (size_t i = 0; i < names.size() && i < flags.size(); ++i) {
      eng::Json& r = save()["progress"][game::CurrentProgress()][names[i]];
      r["done"] = flags[i] == '1' ? 1 : 0;
      r["start"] = flags[i] == '1' ? 1 : 0;
    }
  }
  // The handlers that ran since the last call, in order.
  std::vector<std::string> Ran() {
    std::vector<std::string> out;
    for (const std::string& l : TraceSince(ran_mark_))
      if (l.rfind("ran ", 0) == 0) out.push_back(l.substr(4));
    return out;
  }
  bool Traced(const std::string& line) {
    const auto& lines = engine().trace().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  size_t ran_mark_ = 0;
};

}  // namespace cheatertest
