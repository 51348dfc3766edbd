#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_engine.h"

namespace {

struct Named : eng::Module {
  explicit Named(const std::string& n) : eng::Module(n) {}
};

}  // namespace

// A second name leads to its target's unit until a unit, a later alias or
// an unload takes the name.
TEST(Modules, AliasLeadsToItsTargetUntilReplaced) {
  qvtest::TestEngine e;
  eng::Modules& m = e->modules();
  m.Register("a/inv", [] { return std::make_unique<Named>("inv"); });
  m.Register("a/bonus", [] { return std::make_unique<Named>("bonus"); });
  m.Load("a/inv");
  m.Load("a/bonus");
  m.Alias("inv", "bonus");
  ASSERT_NE(m.Get("inv"), nullptr);
  EXPECT_EQ(m.Get("inv")->name(), "bonus") << "the alias replaces the unit of that name";
  m.Load("a/bonus");
  EXPECT_EQ(m.Get("inv"), m.Get("bonus")) << "a reloaded target is still reached";
  m.Unload("bonus");
  EXPECT_EQ(m.Get("inv"), nullptr);
  m.Load("a/inv");
  EXPECT_EQ(m.Get("inv")->name(), "inv") << "a unit loaded under the name replaces the alias";
  m.Load("a/bonus");
  m.Alias("inv", "bonus");
  m.Alias("inv", "inv");
  EXPECT_EQ(m.Get("inv"), nullptr) << "an alias to itself drops the alias";
  m.Alias("inv", "bonus");
  m.Unload("inv");
  EXPECT_EQ(m.Get("inv"), nullptr);
  EXPECT_NE(m.Get("bonus"), nullptr) << "unloading an alias leaves its target";
}
