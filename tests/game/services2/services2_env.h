// Helpers for the tests of conversations, inventory use, mini-games and
// hidden-object scenes: stand-ins for the widgets that do not exist yet.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "tests/game/services/services_env.h"

namespace sv2 {

using Log = std::shared_ptr<std::vector<std::string>>;

inline Log NewLog() { return std::make_shared<std::vector<std::string>>(); }

inline size_t Count(const Log& log, const std::string& line) {
  size_t n = 0;
  for (const auto& l : *log) n += l == line;
  return n;
}

// A widget of a later part: it writes every call of its operations to the
// log as "module.Op(arg, arg)" and answers with what the test puts in
// `answers` (a function of the arguments). Its object under the interface
// root makes the interface count it as present.
class StandIn : public eng::Module {
 public:
  using Answer = std::function<eng::Value(const eng::Args&)>;
  StandIn(std::string name, const std::vector<std::string>& ops, Log log) : eng::Module(std::move(name)), log_(log) {
    for (const std::string& op : ops)
      Def(op, [this, op](const eng::Args& a) -> eng::Value {
        std::string line = this->name() + "." + op + "(";
        for (size_t i = 0; i < a.size(); ++i) line += (i ? ", " : "") + a[i].debug();
        log_->push_back(line + ")");
        auto it = answers.find(op);
        return it == answers.end() ? eng::Value() : it->second(a);
      });
  }
  std::map<std::string, Answer> answers;

 private:
  Log log_;
};

// Installs a stand-in after the level has started (a level switch drops its object).
inline StandIn& AddStandIn(const std::string& name, const std::vector<std::string>& ops, Log log) {
  auto* s = static_cast<StandIn*>(eng::E().modules().Put(std::make_unique<StandIn>(name, ops, log)));
  if (!eng::Exists(name)) eng::Create(eng::Kind::Node, name, eng::InterfaceRoot());
  return *s;
}

// A public field of a stand-in, read without and written with an argument.
inline void Field(StandIn& s, const std::string& op, std::shared_ptr<eng::Value> slot) {
  s.Def(op, [slot](const eng::Args& a) -> eng::Value {
    if (!a.empty()) *slot = a[0];
    return *slot;
  });
}

// The lines of the trace that begin with `prefix`, without it.
inline std::vector<std::string> TraceLines(qvtest::GameEnv& env, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : env.engine().trace().lines())
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

// An operation of a place module that writes "<prefix>module.op(args)" to the trace.
inline void Traced(const std::string& module, const std::string& op, std::function<void(const eng::Args&)> then = {},
                   const std::string& prefix = "called: ") {
  eng::Module* m = eng::Mod(module);
  if (!m) return;
  m->Def(op, [module, op, then, prefix](const eng::Args& a) -> eng::Value {
    std::string line = prefix + module + "." + op + "(";
    for (size_t i = 0; i < a.size(); ++i) line += (i ? ", " : "") + a[i].debug();
    eng::Log(line + ")");
    if (then) then(a);
    return {};
  });
}

}  // namespace sv2
