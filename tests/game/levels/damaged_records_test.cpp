// A save may hold anything where the game keeps a number, a flag, a text or
// a table. Every place of both story levels starts on its first moment's
// save with a damaged value of each kind in the event records, in the saved
// states it and the scenes and zoom-ins it leads to write, and in those
// states' members: no script error, and input as free as on the sound save.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "tests/game/levels/story_points.h"
#include "tests/support/game_env.h"

namespace {

using storytest::StoryPlace;

const std::vector<eng::Json>& Kinds() {
  static const std::vector<eng::Json> kinds = {nullptr, true, "x", eng::Json::array(), eng::Json::object(), -1, 2.5,
                                               2147483648LL, 9223372036854775800LL, 1e308};
  return kinds;
}

struct Env : qvtest::GameEnv {
  Env() : qvtest::GameEnv(qvtest::Options(""), true, qvtest::kStoryLevels) {}
};

bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }

// Level starts at a moment of one chapter's story: every event before `upto`
// done, the saved states given in their records.
class Loader {
 public:
  Loader(Env& env, const StoryPlace& p) : env_(env), level_(p.level), type_(p.type) {
    env_.StartLevel();
    if (level_ != "level") {
      game::Common::Get()->LevelSwitch(level_, {});
      env_.Settle();
    }
    fresh_ = env_.save()["progress"][type_];
    names_ = game::G().progress_names.list();
  }

  // The first script error of the start, "" for none. With `bad`, the
  // records after `upto` are that value, those before it hold it as their
  // start, and each state is that value or holds it in place of every value
  // it holds, by turns.
  std::string Load(const std::string& place, const std::string& upto, const std::map<std::string, eng::Json>& states,
                   const eng::Json* bad = nullptr, size_t turn = 0) {
    eng::Json progress = fresh_;
    bool before = true;
    for (size_t i = 0; i < names_.size(); ++i) {
      const std::string& ev = names_[i];
      if (ev == upto) before = false;
      eng::Json& rec = progress[ev] = {{"done", before ? 1 : 0}, {"start", before ? 1 : 0}};
      auto st = states.find(ev);
      if (st != states.end()) rec["state"] = st->second;
      if (!bad) continue;
      if (st == states.end()) {
        if (before)
          rec["start"] = *bad;
        else
          rec = *bad;
      } else if ((i + turn) % 2 == 0) {
        rec["state"] = *bad;
      } else {
        DamageLeaves(rec["state"], *bad);
      }
    }
    progress["common"]["currentroom"] = place;
    env_.save()["progress"][type_] = std::move(progress);
    const size_t mark = env_->trace().lines().size();
    game::Common::Get()->LevelSwitch(level_, {});
    env_.Settle();
    const auto& lines = env_->trace().lines();
    for (size_t i = mark; i < lines.size(); ++i)
      if (lines[i].find("script error") != std::string::npos) return lines[i];
    return "";
  }

  // Every value at every depth that holds no other, an empty table too.
  static void DamageLeaves(eng::Json& v, const eng::Json& bad) {
    if (!v.is_structured() || v.empty()) {
      v = bad;
      return;
    }
    for (eng::Json& m : v) DamageLeaves(m, bad);
  }

  // The saved states of the type's records, by event.
  void TakeStates(std::map<std::string, eng::Json>& out) {
    const eng::Json& p = env_.save()["progress"][type_];
    for (auto it = p.begin(); it != p.end(); ++it)
      if (it->is_object() && it->contains("state")) out.emplace(it.key(), (*it)["state"]);
  }

 private:
  Env& env_;
  std::string level_, type_;
  eng::Json fresh_;
  std::vector<std::string> names_;
};

class DamagedSave : public ::testing::TestWithParam<StoryPlace> {};

TEST_P(DamagedSave, ThePlaceStartsWithNoScriptErrorAndItsInputFree) {
  const StoryPlace& p = GetParam();
  if (game::IsStandIn(p.place)) GTEST_SKIP() << p.place << " has no module of its own yet";
  Env env;
  Loader loader(env, p);
  const std::string upto = storytest::FirstEvent(p.place);
  ASSERT_EQ(loader.Load(p.place, upto, {}), "") << "the sound save";
  const bool locked_sound = Locked();

  // The states written at the first moments of the place, of its zoom-ins
  // and of the scenes it leads to (a game's reset writes its start).
  std::map<std::string, eng::Json> states;
  auto take = [&] {
    eng::Send(game::Event_ButtonReset_Click);
    env.Settle();
    loader.TakeStates(states);
  };
  take();
  for (const storytest::Opened& z : storytest::TablesOf(game::kit::Place::ZoomIn, p.place)) {
    loader.Load(p.place, z.first, {});
    eng::Call("common_impl", "Gate_MDown", {z.gate});
    env.Settle();
    take();
  }
  std::vector<std::string> scenes;
  for (const auto& [scene, rel] : game::G().relations)
    if (game::Text(&rel, "exitroom") == p.place) scenes.push_back(scene);
  for (const std::string& scene : scenes) {
    loader.Load(scene, storytest::FirstEvent(scene), {});
    take();
  }

  std::string faults;
  for (size_t k = 0; k < Kinds().size(); ++k) {
    const eng::Json& bad = Kinds()[k];
    const std::string error = loader.Load(p.place, upto, states, &bad, k);
    const std::string at = bad.dump() + ": ";
    if (!error.empty()) faults += at + error + "\n";
    if (Locked() && !locked_sound) faults += at + "the input stays locked\n";
  }
  EXPECT_EQ(faults, "") << states.size() << " states";
}

// The chapter's own record of where the player stands, damaged: the level
// starts at its first place with every event as it was.
TEST(DamagedChapterRecord, TheLevelStartsAtItsFirstPlaceWithItsEventsKept) {
  for (const eng::Json& bad : Kinds()) {
    if (bad.is_object()) continue;
    SCOPED_TRACE(bad.dump());
    Env env;
    Loader loader(env, {"level", "std", ""});
    eng::Json& progress = env.save()["progress"]["std"];
    progress["get_helper"] = {{"done", 1}, {"start", 1}};
    progress["common"] = bad;
    const size_t mark = env->trace().lines().size();
    game::Common::Get()->LevelSwitch("level", {});
    env.Settle();
    for (size_t i = mark; i < env->trace().lines().size(); ++i)
      EXPECT_EQ(env->trace().lines()[i].find("script error"), std::string::npos) << env->trace().lines()[i];
    EXPECT_NE(game::Common::Get()->GetCurrentRoom(), "");
    EXPECT_FALSE(Locked());
    EXPECT_EQ(env.save()["progress"]["std"]["get_helper"], (eng::Json{{"done", 1}, {"start", 1}}));
  }
}

std::string PlaceName(const ::testing::TestParamInfo<StoryPlace>& info) { return info.param.place; }

INSTANTIATE_TEST_SUITE_P(Places, DamagedSave, ::testing::ValuesIn(storytest::StoryPlaces()), PlaceName);

}  // namespace
