#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/story_places.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/services/services_env.h"
#include "tests/game/levels/story_env.h"
#include "tests/support/game_env.h"

namespace {

using game::G;
using lvtest::StoryEnv;

std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }

size_t IndexOf(const std::string& event) {
  const auto& names = G().progress_names;
  return static_cast<size_t>(std::find(names.begin(), names.end(), event) - names.begin());
}

}  // namespace

TEST(StoryLevel, NewProfileEntersTheFirstRoomWithEveryModuleRelated) {
  StoryEnv env;
  env.StartLevel();
  EXPECT_EQ(Shown(), "rm_entrypoint");
  EXPECT_EQ(G().relations.size(), game::MainPlaces().size());
  // Only a hidden-object scene writes its entry: its exit room.
  for (const std::string& place : game::MainPlaces()) {
    ASSERT_TRUE(G().relations.count(place)) << place;
    const game::ho::Row* ho = place.rfind("ho_", 0) == 0 ? game::ho::SceneRow(place.substr(3)) : nullptr;
    const bool built = ho && dynamic_cast<game::ho::Frame*>(eng::Mod(place));
    const eng::Json want = built ? eng::Json{{"exitroom", ho->exit}} : eng::Json::object();
    EXPECT_EQ(G().relations[place], want) << place;
  }
  // The 18 tips follow the story's last event, each once.
  const auto& names = G().progress_names;
  const size_t outro = IndexOf("clk_outro3");
  ASSERT_LT(outro, names.size());
  EXPECT_EQ(names.size() - outro - 1, 18u);
  EXPECT_EQ(names[outro + 1], "tutorial_question");
  EXPECT_EQ(env.save()["progress"]["std"]["tutorial_helper"], (eng::Json{{"done", 0}, {"start", 0}}));
  for (const auto& line : env->trace().lines()) EXPECT_EQ(line.find("no module"), std::string::npos) << line;
}

TEST(StoryLevel, DebugKeyTwoStartsChapterTwoAtTheTower) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  StoryEnv env(std::move(opt));
  env.StartLevel(eng::Value("2"));
  EXPECT_EQ(Shown(), "rm_tower");
  const size_t key = IndexOf("get_bagprincess");
  const auto names = G().progress_names;
  ASSERT_LT(key, names.size());
  // Every earlier event is done and started; the key and all after it are
  // untouched.
  for (size_t i = 0; i < names.size(); ++i) {
    const eng::Json* rec = game::ProgressRecord("std", names[i]);
    ASSERT_NE(rec, nullptr) << names[i];
    EXPECT_EQ(game::Num(rec, "done", -1), i < key ? 1 : 0) << names[i];
    EXPECT_EQ(game::Num(rec, "start", -1), i < key ? 1 : 0) << names[i];
  }
  // The story's landmarks on either side of the key, whatever the list holds.
  for (const char* before : {"opn_entrypoint", "opn_square", "opn_cave", "opn_tower"})
    EXPECT_EQ(lvtest::Done(before), 1) << before;
  for (const char* after : {"get_bagprincess", "use_bookofmagic", "opn_oldcastle", "clk_outro3"})
    EXPECT_EQ(lvtest::Done(after), 0) << after;
}

TEST(StoryLevel, DebugKeyThreeStartsChapterThreeInTheOldCastle) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  StoryEnv env(std::move(opt));
  env.StartLevel(eng::Value("3"));
  EXPECT_EQ(Shown(), "rm_oldcastle");
  EXPECT_EQ(lvtest::Done("get_protectionamulet"), 1);
  EXPECT_EQ(lvtest::Done("opn_oldcastle"), 1) << "its first entry ran";
  EXPECT_EQ(lvtest::Done("clk_firstclickcastle"), 0);
  ASSERT_TRUE(eng::Exists("gfx_oldcastle_clk_firstclickcastle_zone"));
  EXPECT_TRUE(eng::O("gfx_oldcastle_clk_firstclickcastle_zone").input()) << "the princess waits for the first click";
}

TEST(StoryLevel, BonusChapterTakesTheInventoryNameUntilTheMainStoryReturns) {
  StoryEnv env;
  env.Start();
  env.Settle();
  env.Switch("levelext");
  EXPECT_EQ(Shown(), "rm_entrypointext");
  EXPECT_EQ(G().relations.size(), game::BonusPlaces().size());
  ASSERT_NE(env->modules().Get("level_inv"), nullptr);
  EXPECT_EQ(env->modules().Get("level_inv")->name(), "levelext_inv");
  env.Switch("level");
  ASSERT_NE(env->modules().Get("level_inv"), nullptr);
  EXPECT_EQ(env->modules().Get("level_inv")->name(), "level_inv");
  // A second bonus start lists each tip once.
  env.Switch("levelext");
  const auto& names = G().progress_names;
  for (const char* tip : {"tutorial_question", "tutorial_newho3_1", "tutorial_newho3_2", "tutorial_newho3_3"})
    EXPECT_EQ(std::count(names.begin(), names.end(), tip), 1) << tip;
  EXPECT_EQ(names.back().rfind("tutorial_", 0), 0u);
}

// Every event that a hint record names or that has subscribers (its "_inv",
// "_beg", "_end" and "_med" sets counted as the event) has its record: it stands in
// the level's list, once. A place that sets such an event done would
// otherwise fail silently.
TEST(StoryLevel, EveryRegisteredEventIsListedOnce) {
  for (const char* level : {"level", "levelext"}) {
    SCOPED_TRACE(level);
    StoryEnv env;
    env.Start();
    env.Settle();
    env.Switch(level);
    std::vector<std::string> events = game::cmn().queue.SubscribedEvents();
    for (const auto& [event, record] : game::CommonImpl::Get()->hint) events.push_back(event);
    const auto& names = G().progress_names;
    // The scenes' step events have subscribers and no record.
    std::vector<std::string> steps;
    for (const game::ho::Row& r : game::ho::Scenes())
      if (auto* f = dynamic_cast<game::ho::Frame*>(eng::Mod(r.module())))
        for (const std::string& s : f->StepEvents()) steps.push_back(s);
    for (std::string e : events) {
      if (std::count(steps.begin(), steps.end(), e)) continue;
      for (const char* suffix : {"_inv", "_beg", "_end", "_med"})
        if (e.size() > 4 && e.compare(e.size() - 4, 4, suffix) == 0) e.resize(e.size() - 4);
      EXPECT_EQ(std::count(names.begin(), names.end(), e), 1) << e;
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an event listed twice";
  }
}

// The drop dispatch reaches the inventory module of the level that runs:
// the bonus chapter's rows, then, back in the main story, the main story's.
TEST(StoryLevel, DropsReachTheInventoryOfTheRunningLevel) {
  StoryEnv env;
  env.Start();
  env.Settle();
  auto drop = [](const std::string& room, const std::string& item, const std::string& zone) {
    // A room of its own already has the zone, inside a zoom-in: it is brought out.
    if (eng::Exists(zone))
      eng::O(zone).attach(eng::O(room));
    else
      eng::Create(eng::Kind::Sprite, zone, eng::O(room));
    eng::O(zone).pos(0, 0).size(100, 100).enable(true);
    // So is an item of the level's inventory.
    if (eng::Exists(item))
      eng::O(item).attach(eng::O(room));
    else
      eng::Create(eng::Kind::Sprite, item, eng::O(room));
    eng::O(item).pos(0, 0).size(20, 20);
    eng::Call("common_impl", "UseItem", {item});
  };
  env.Switch("levelext");
  svtest::Spy floor("rm_firstfloorext", {"use_knobext"});
  drop("rm_entrypointext", "inv_knobext", "gfx_skullszzext_knobext_zone_dop");
  EXPECT_EQ(floor.calls(), std::vector<std::string>{"use_knobext(inv_knobext)"});
  env.Switch("level");
  svtest::Spy entry("rm_entrypoint", {"use_cup2"});
  drop("rm_entrypoint", "inv_cup2", "gfx_basrelief_cup1_zone");
  EXPECT_EQ(entry.calls(), std::vector<std::string>{"use_cup2(inv_cup2)"});
}
