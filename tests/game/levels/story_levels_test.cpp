#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/story_places.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"

namespace {

using game::G;

std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }

int Done(const std::string& type, const std::string& event) {
  return static_cast<int>(game::Num(game::ProgressRecord(type, event), "done", -1));
}

size_t IndexOf(const std::string& event) {
  const auto& names = G().progress_names;
  return static_cast<size_t>(std::find(names.begin(), names.end(), event) - names.begin());
}

// The real story levels, their places on stand-ins.
struct StoryEnv : qvtest::GameEnv {
  explicit StoryEnv(eng::EngineOptions opt = qvtest::Options(""))
      : qvtest::GameEnv(std::move(opt), true, qvtest::kStoryLevels) {}
  void Switch(const char* level, const eng::Value& param = {}) {
    game::Common::Get()->LevelSwitch(level, param);
    Settle();
  }
};

}  // namespace

TEST(StoryLevel, NewProfileEntersTheFirstRoomWithEveryModuleRelated) {
  StoryEnv env;
  env.StartLevel();
  EXPECT_EQ(Shown(), "rm_entrypoint");
  EXPECT_EQ(G().relations.size(), game::MainPlaces().size());
  for (const std::string& place : game::MainPlaces()) {
    ASSERT_TRUE(G().relations.count(place)) << place;
    EXPECT_EQ(G().relations[place], eng::Json::object()) << place;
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
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Done("std", names[i]), i < key ? 1 : 0) << names[i];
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
