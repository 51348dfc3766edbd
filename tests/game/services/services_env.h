// Helpers for the gameplay-service tests: the fixture level entered, and
// spies on the operations that the services call in other modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "game/shared/common/common.h"
#include "tests/support/game_env.h"

namespace svtest {

// Records the calls of some operations of a module, as "Op(arg, arg)". The
// module is made when it is not loaded; an operation it has still runs.
// Install again after a level switch, which may load the module anew.
class Spy {
 public:
  Spy(std::string module, std::vector<std::string> ops)
      : module_(std::move(module)), ops_(std::move(ops)), calls_(std::make_shared<std::vector<std::string>>()) {
    Install();
  }

  // Records into the same list as `other`: the calls of two modules in the
  // order they came.
  Spy(std::string module, std::vector<std::string> ops, const Spy& other)
      : module_(std::move(module)), ops_(std::move(ops)), calls_(other.calls_) {
    Install();
  }

  // The calls that begin with one of `starts`, in their order.
  std::vector<std::string> Among(const std::vector<std::string>& starts) const {
    std::vector<std::string> out;
    for (const std::string& c : *calls_)
      for (const std::string& s : starts)
        if (c.rfind(s, 0) == 0) {
          out.push_back(c);
          break;
        }
    return out;
  }

  void Install() {
    eng::Module* m = eng::Mod(module_);
    if (!m) m = eng::E().modules().Put(std::make_unique<eng::Module>(module_));
    for (const std::string& op : ops_) {
      eng::Fn own = m->Op(op);
      auto calls = calls_;
      m->Def(op, [calls, op, own](const eng::Args& a) -> eng::Value {
        std::string line = op + "(";
        for (size_t i = 0; i < a.size(); ++i) line += (i ? ", " : "") + a[i].debug();
        calls->push_back(line + ")");
        return own ? own(a) : eng::Value();
      });
    }
  }

  const std::vector<std::string>& calls() const { return *calls_; }
  void clear() { calls_->clear(); }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const auto& c : *calls_) n += c == call;
    return n;
  }

 private:
  std::string module_;
  std::vector<std::string> ops_;
  std::shared_ptr<std::vector<std::string>> calls_;
};

inline bool Traced(const qvtest::GameEnv& env, const std::string& line) {
  for (const auto& l : const_cast<qvtest::GameEnv&>(env).engine().trace().lines())
    if (l == line) return true;
  return false;
}

inline size_t TracedCount(const qvtest::GameEnv& env, const std::string& needle) {
  size_t n = 0;
  for (const auto& l : const_cast<qvtest::GameEnv&>(env).engine().trace().lines())
    n += l.find(needle) != std::string::npos;
  return n;
}

}  // namespace svtest
