// The game's own menu on the fixture: the fixture's stand-ins of the menu
// level, the intro and the main menu are left out.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "tests/support/game_env.h"

namespace menutest {

inline const std::vector<std::string> kMenuUnits = {"menu", "rm_intro", "rm_menu"};

inline eng::EngineOptions Platform(const std::string& name, int screen_w = 1024, int screen_h = 768) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = name;
  opt.screen_w = screen_w;
  opt.screen_h = screen_h;
  return opt;
}

// The current profile's record as the disk has it (null when none).
inline eng::Json OnDisk(eng::Engine& e) {
  for (const auto& f : std::filesystem::directory_iterator(e.options().data_dir)) {
    std::string name = f.path().filename().string();
    if (name.rfind('p', 0) == 0 && f.path().extension() == ".json") {
      std::ifstream in(f.path());
      return eng::Json::parse(in, nullptr, false)["record"];
    }
  }
  return eng::Json();
}

// Records the calls of an operation of a loaded unit, which still runs.
class Calls {
 public:
  Calls(const std::string& module, const std::string& op) {
    eng::Module* m = eng::Mod(module);
    if (!m) {
      ADD_FAILURE() << "no unit " << module;
      return;
    }
    eng::Fn own = m->Op(op);
    auto log = log_;
    m->Def(op, [log, own](const eng::Args& a) -> eng::Value {
      std::string line;
      for (const eng::Value& v : a) line += (line.empty() ? "" : " ") + v.debug();
      log->push_back(line);
      return own ? own(a) : eng::Value();
    });
  }
  const std::vector<std::string>& lines() const { return *log_; }
  size_t size() const { return log_->size(); }

 private:
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

class MenuEnv : public qvtest::GameEnv {
 public:
  explicit MenuEnv(eng::EngineOptions opt = qvtest::Options(""), bool profile = true)
      : qvtest::GameEnv(std::move(opt), profile, kMenuUnits) {}

  eng::Engine& e() { return engine(); }
  void Advance(double s) { engine().Advance(s); }
  // Frames until `done` holds: the time that took, or -1 after `max` seconds.
  double Until(const std::function<bool()>& done, double max = 60) {
    double t = 0;
    while (!done()) {
      if (t > max) return -1;
      engine().Frame();
      t += engine().step();
    }
    return t;
  }
  // A press on the middle of the object's hit area.
  void Click(const std::string& name) {
    eng::Obj o(name);
    if (!o.exists()) {
      ADD_FAILURE() << "no object " << name;
      return;
    }
    eng::Rect r = o.rect();
    engine().input().Down(engine().scene().LocalToWorld(*o.get(), {r.x + r.w / 2, r.y + r.h / 2}));
    engine().input().Up(engine().scene().LocalToWorld(*o.get(), {r.x + r.w / 2, r.y + r.h / 2}));
  }
  std::string Shown() { return eng::CallIf("room", "GetCurrent").str(); }
  // The platform's analytics events 2 and 3 so far, as "code" or "code text".
  std::vector<std::string> Analytics() {
    std::vector<std::string> out;
    for (const auto& [name, args] : engine().platform().log()) {
      int code = args.value("code", 0);
      if (name == "analytics" && (code == 2 || code == 3))
        out.push_back(std::to_string(code) + (args.contains("text1") ? " " + args["text1"].get<std::string>() : ""));
    }
    return out;
  }
};

}  // namespace menutest
