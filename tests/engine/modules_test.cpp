#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "engine/engine.h"
#include "engine/kept_text.h"
#include "engine/op_table.h"
#include "engine/spare.h"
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

// An alias may come before its target's unit; each engine's units are its own
// although their names are kept once for the run.
TEST(Modules, AnAliasFindsItsTargetLoadedLaterAndEachEngineItsOwnUnits) {
  qvtest::TestEngine e;
  eng::Modules& m = e->modules();
  m.Register("a/bonus", [] { return std::make_unique<Named>("bonus"); });
  m.Alias("inv", "bonus");
  EXPECT_EQ(m.Get("inv"), nullptr);
  eng::Module* bonus = m.Load("a/bonus");
  EXPECT_EQ(m.Get("inv"), bonus);
  EXPECT_EQ(m.Get(std::string("in") + "v"), bonus) << "a name built at run time finds the same unit";
  EXPECT_EQ(m.Get("never_named_anywhere"), nullptr);
  eng::Modules other(e->trace());
  other.Register("a/bonus", [] { return std::make_unique<Named>("bonus"); });
  EXPECT_EQ(other.Get("bonus"), nullptr);
  eng::Module* own = other.Load("a/bonus");
  EXPECT_NE(own, bonus);
  EXPECT_EQ(other.Get("bonus"), own);
  EXPECT_EQ(m.Get("bonus"), bonus);
  EXPECT_EQ(other.Get("inv"), nullptr) << "the alias is the first engine's";
}

// A look-up made while a unit is being replaced (from the destroy hook)
// finds the unit going; every look-up after finds the new one.
TEST(Modules, AUnitLookedUpWhileItIsReplacedIsFoundAnewAfterwards) {
  qvtest::TestEngine e;
  eng::Modules& m = e->modules();
  m.Register("a/inv", [] { return std::make_unique<Named>("inv"); });
  eng::Module* first = m.Load("a/inv");
  std::vector<const eng::Module*> seen;
  m.SetOnDestroy([&](const eng::Module*) { seen.push_back(m.Get("inv")); });
  eng::Module* second = m.Load("a/inv");
  ASSERT_NE(first, second);
  EXPECT_EQ(seen, std::vector<const eng::Module*>{first});
  EXPECT_EQ(m.Get("inv"), second);
  m.Unload("inv");
  EXPECT_EQ(m.Get("inv"), nullptr);
  EXPECT_EQ(m.Get("inv"), nullptr);
  eng::Module* third = m.Load("a/inv");
  EXPECT_EQ(m.Get("inv"), third);
  m.SetOnDestroy({});
}

// A kept text is one record whatever buffer asks for it; a buffer that held
// another text before is not taken for it.
TEST(KeptTexts, OneRecordPerTextFromAnyBuffer) {
  std::string buffer = "kept_text_probe_first";
  const eng::KeptText& first = eng::Keep(buffer);
  EXPECT_EQ(&eng::Keep(std::string("kept_text_probe_") + "first"), &first);
  EXPECT_EQ(eng::FindKept(buffer), &first);
  buffer.replace(16, 5, "other");  // the same bytes' address, another text
  EXPECT_EQ(eng::FindKept(buffer), nullptr);
  const eng::KeptText& other = eng::Keep(buffer);
  EXPECT_NE(&other, &first);
  EXPECT_NE(other.id, first.id);
  EXPECT_EQ(first.text, "kept_text_probe_first");
  EXPECT_EQ(other.text, "kept_text_probe_other");
  EXPECT_EQ(eng::FindKept(""), nullptr);
  EXPECT_EQ(eng::Keep("").text, "");
  EXPECT_EQ(eng::FindKept(std::string_view()), &eng::Keep(""));
  // Enough texts to grow the store: every one is still found.
  std::vector<const eng::KeptText*> many;
  for (int i = 0; i < 5000; ++i) many.push_back(&eng::Keep("kept_text_probe_" + std::to_string(i)));
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(eng::FindKept("kept_text_probe_" + std::to_string(i)), many[i]) << i;
  EXPECT_EQ(eng::FindKept(buffer), &other);
}

// Tables made one after another (as a level's modules are at every start)
// take over the buffers of those gone: each starts empty and holds its own.
TEST(Modules, ATableMadeAfterOthersHoldsOnlyItsOwnOperations) {
  std::unique_ptr<eng::OpTable> before;
  int round = 0;
  for (size_t n : {3, 40, 3, 300, 40, 1, 0, 300}) {
    SCOPED_TRACE(n);
    auto made = std::make_unique<eng::OpTable>();
    eng::OpTable& table = *made;
    table.Reserve(n);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.Find("r" + std::to_string(round - 1) + "_0"), nullptr);
    for (size_t k = 0; k < n; ++k)
      table.Set("r" + std::to_string(round) + "_" + std::to_string(k),
                [k](const eng::Args&) { return eng::Value(static_cast<int>(k)); });
    ASSERT_EQ(table.size(), n);
    for (size_t k = 0; k < n; ++k) {
      const eng::Fn* f = table.Find("r" + std::to_string(round) + "_" + std::to_string(k));
      ASSERT_NE(f, nullptr);
      EXPECT_EQ((*f)({}).json(), static_cast<int>(k));
    }
    before = std::move(made);  // the one before goes now, while this one lives
    ++round;
  }
  EXPECT_EQ(before->size(), 300u);
}

// A buffer given back is taken again by the next request of its own size,
// whether or not that is a power of two, and never by a larger one.
TEST(SpareBuffers, ABufferGoesBackToARequestOfItsOwnSize) {
  struct Probe {
    int v;
  };
  using Spare = eng::Spare<Probe>;
  for (size_t n : {size_t{10000}, size_t{4096}, size_t{3}}) {
    SCOPED_TRACE(n);
    std::vector<Probe> given;
    given.reserve(n);
    given.push_back({1});
    const Probe* block = given.data();
    Spare::Give(given);
    EXPECT_EQ(given.capacity(), 0u);
    std::vector<Probe> larger;
    EXPECT_FALSE(Spare::Take(larger, 2 * n + 1));
    std::vector<Probe> taken;
    ASSERT_TRUE(Spare::Take(taken, n));
    EXPECT_EQ(taken.data(), block);
    EXPECT_TRUE(taken.empty());
    EXPECT_GE(taken.capacity(), n);
    EXPECT_FALSE(Spare::Take(larger, n));
  }
  // Growing into a kept buffer takes the elements along and gives the old
  // buffer back.
  std::vector<Probe> kept;
  kept.reserve(64);
  const Probe* spare_block = kept.data();
  Spare::Give(kept);
  std::vector<Probe> grown{{7}, {8}};
  const Probe* old_block = grown.data();
  Spare::Reserve(grown, 50);
  EXPECT_EQ(grown.data(), spare_block);
  ASSERT_EQ(grown.size(), 2u);
  EXPECT_EQ(grown[0].v, 7);
  EXPECT_EQ(grown[1].v, 8);
  std::vector<Probe> back;
  ASSERT_TRUE(Spare::Take(back, 2));
  EXPECT_EQ(back.data(), old_block);
}

// The operations' table against a map, over enough names to wrap the slots
// around and shift runs back after erasures in every position.
TEST(Modules, TheOperationsTableFindsEveryNameThroughSetsAndErasures) {
  eng::OpTable table;
  std::map<std::string, int> want;
  std::mt19937 rng(7);
  auto fn = [](int v) { return eng::Fn([v](const eng::Args&) { return eng::Value(v); }); };
  for (int step = 0; step < 20000; ++step) {
    const std::string key = "op_" + std::to_string(rng() % 300);
    const int action = static_cast<int>(rng() % 3);
    if (action < 2) {
      table.Set(key, fn(step));
      want[key] = step;
    } else {
      table.Erase(key);
      want.erase(key);
    }
    if (step % 97 != 0) continue;
    ASSERT_EQ(table.size(), want.size()) << "at step " << step;
    for (int k = 0; k < 300; ++k) {
      const std::string probe = "op_" + std::to_string(k);
      const eng::Fn* f = table.Find(probe);
      auto it = want.find(probe);
      ASSERT_EQ(f != nullptr, it != want.end()) << probe << " at step " << step;
      if (f) {
        ASSERT_EQ((*f)({}).json(), it->second) << probe;
      }
    }
  }
  std::vector<std::string> keys;
  for (const auto& [k, v] : want) keys.push_back(k);
  EXPECT_EQ(table.Keys(), keys);
  for (const auto& k : keys) table.Erase(k);
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find("op_1"), nullptr);
  table.Erase("op_1");
}
