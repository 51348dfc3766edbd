// Shared set-up of the interface tests: a fresh engine with the game's
// modules, and stand-ins for the widgets and services that the interface
// reaches by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/register.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/widget.h"
#include "tests/support/test_engine.h"

namespace qvtest {

// Every call a stand-in receives, as "module.Op(arg; arg)".
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

inline std::string Describe(const eng::Args& a) {
  std::string s;
  for (size_t i = 0; i < a.size(); ++i) s += (i ? "; " : "") + a[i].debug();
  return s;
}

inline size_t CountCalls(const std::string& prefix) {
  size_t n = 0;
  for (const auto& c : Calls())
    if (c.rfind(prefix, 0) == 0) ++n;
  return n;
}

// A stand-in widget: records its z and every call of the listed operations,
// and answers what the test sets. It brings its own object when no scene
// does, so that it counts as present.
class FakeWidget : public game::WidgetCore {
 public:
  FakeWidget(std::string name, std::vector<std::string> ops) : WidgetCore(std::move(name)) {
    if (!eng::Exists(this->name())) eng::Create(eng::Kind::Node, this->name());
    for (const std::string& op : ops)
      Def(op, eng::Fn([this, op](const eng::Args& a) -> eng::Value {
            Calls().push_back(this->name() + "." + op + "(" + Describe(a) + ")");
            auto it = answers.find(op);
            return it == answers.end() ? eng::Value() : it->second;
          }));
  }
  std::map<std::string, eng::Value> answers;
  double z = -12345;

 protected:
  void Init(const eng::Value& zv) override {
    z = zv.num(-1);
    Calls().push_back(name() + ".Init(" + zv.debug() + ")");
    AttachToInterface(z);
  }
};

// A plain stand-in module (services reached by name).
class FakeModule : public eng::Module {
 public:
  FakeModule(std::string name, std::vector<std::string> ops) : eng::Module(std::move(name)) {
    for (const std::string& op : ops)
      Def(op, eng::Fn([this, op](const eng::Args& a) -> eng::Value {
            Calls().push_back(this->name() + "." + op + "(" + Describe(a) + ")");
            if (auto h = hooks.find(op); h != hooks.end()) h->second(a);
            auto it = answers.find(op);
            return it == answers.end() ? eng::Value() : it->second;
          }));
  }
  std::map<std::string, eng::Value> answers;
  std::map<std::string, std::function<void(const eng::Args&)>> hooks;
};

class InterfaceTest : public ::testing::Test {
 protected:
  explicit InterfaceTest(eng::EngineOptions opt = Options("")) : engine_(std::move(opt)) {
    Calls().clear();
    game::RegisterModules(engine_->modules());
  }

  eng::Engine& e() { return engine_.get(); }

  // A stand-in widget loaded from `path` whenever the interface adds it.
  void RegisterFake(const std::string& path, const std::string& name, std::vector<std::string> ops = {}) {
    e().modules().Register(path, [name, ops] { return std::make_unique<FakeWidget>(name, ops); });
  }
  void RegisterSharedFake(const std::string& name, std::vector<std::string> ops = {}) {
    RegisterFake("assets/shared/interface/" + name, name, std::move(ops));
  }
  FakeWidget* Fake(const std::string& name) { return e().modules().Find<FakeWidget>(name); }

  FakeModule& PutModule(const std::string& name, std::vector<std::string> ops) {
    return *static_cast<FakeModule*>(e().modules().Put(std::make_unique<FakeModule>(name, std::move(ops))));
  }

  game::Interface& StartInterface() {
    eng::Load(game::kInterfaceModulePath);
    eng::Call("interface", "Init");
    return *game::Interface::Get();
  }

  eng::Object* ClickAt(double x, double y) { return e().input().Down({x, y}); }
  bool TraceHas(const std::string& s) { return e().trace().Contains(s); }

 private:
  TestEngine engine_;
};

}  // namespace qvtest
