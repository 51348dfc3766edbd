// Numbers in a save record reach the game only through the checked conversion.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

TEST(RecordNumbers, AGameModeOutOfRangeReadsAsTheFirst) {
  qvtest::GameEnv env;
  env.StartLevel();
  struct Case {
    game::Json stored;
    int mode;
  };
  const Case cases[] = {{1e300, 0}, {-1e300, 0}, {-1, 0}, {4, 0}, {"2", 0}, {game::Json::array({2}), 0},
                        {2.5, 2},  {3, 3},      {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    env.save()["gamemode"] = c.stored;
    EXPECT_EQ(game::Common::Get()->GetGameMode(), c.mode);
    EXPECT_EQ(game::GameModeOf(env.save()), c.mode);
  }
}

// Each damaged kind against each reader: the reader's default, and a trace
// line that names the key, while the record stays as it was.
TEST(RecordNumbers, EveryReaderGivesItsDefaultForADamagedValueAndSaysSo) {
  qvtest::GameEnv env;
  env.StartLevel();
  const game::Json kinds[] = {nullptr,      true, "x", game::Json::array(), game::Json::object(), -1, 2.5,
                              2147483648LL, 9223372036854775800LL, 18446744073709551615ULL, 1e308};
  for (const game::Json& bad : kinds) {
    SCOPED_TRACE(bad.dump());
    const game::Json rec = {{"n", bad}};
    env->trace().Clear();
    // A count of 0 to 12; 2.5 is cut to 2 by the lenient reader alone.
    EXPECT_EQ(game::Int(&rec, "n", 0, 12, 7), bad.is_boolean() ? 1 : bad == 2.5 ? 2 : 7);
    EXPECT_EQ(game::Whole(&rec, "n", 0, 12), std::nullopt);
    // (The JSON library's own == would take the unsigned 2^64-1 for -1.)
    const std::string text = bad.dump();
    EXPECT_EQ(game::Whole(&rec, "n", -1, 2147483648LL),
              text == "-1" ? std::optional<long long>(-1)
                           : text == "2147483648" ? std::optional<long long>(2147483648LL) : std::nullopt);
    EXPECT_EQ(game::Real(&rec, "n", 0, 2), std::nullopt);
    EXPECT_EQ(game::Boolean(&rec, "n"), bad.is_boolean() ? std::optional<bool>(true) : std::nullopt);
    EXPECT_EQ(game::Flag(&rec, "n"), bad == true);
    EXPECT_EQ(game::FindObject(&rec, {"n"}) != nullptr, bad.is_object());
    EXPECT_EQ(game::FindList(&rec, {"n"}) != nullptr, bad.is_array());
    EXPECT_TRUE(game::Texts(&rec, "n").empty());
    EXPECT_TRUE(env->trace().Contains("save: \"n\" holds ")) << "a refusal is told";
    EXPECT_EQ(rec, (game::Json{{"n", bad}}));
  }
  // What is missing is no damage: the default, and nothing to tell.
  env->trace().Clear();
  const game::Json empty = game::Json::object();
  EXPECT_EQ(game::Int(&empty, "n", 0, 12, 7), 7);
  EXPECT_EQ(game::Whole(&empty, "n", 0, 12), std::nullopt);
  EXPECT_FALSE(game::Flag(nullptr, "n"));
  EXPECT_FALSE(env->trace().Contains("save: "));
}

// Whole numbers are compared as stored, never after a conversion that wraps
// or rounds: the unsigned 2^64-1 is no -1, 2^32+12 is no 12.
TEST(RecordNumbers, AWholeNumberIsRangedBeforeItIsConverted) {
  struct Case {
    game::Json stored;
    std::optional<long long> read;
  };
  const Case cases[] = {{12, 12},
                        {12.0, 12},
                        {4294967308LL, std::nullopt},
                        {18446744073709551615ULL, std::nullopt},
                        {-4294967284LL, std::nullopt},
                        {12.5, std::nullopt},
                        {9.3e18, std::nullopt},
                        {-1e308, std::nullopt},
                        {"12", std::nullopt},
                        {game::Json::array({12}), std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    EXPECT_EQ(game::Whole(c.stored, -12, 12), c.read);
    EXPECT_EQ(game::Int(c.stored, -12, 12, 0), c.read ? int(*c.read) : c.stored == 12.5 ? 12 : 0);
  }
  EXPECT_EQ(game::Whole(game::Json(9223372036854775807LL), 0, LLONG_MAX), LLONG_MAX);
  EXPECT_EQ(game::Whole(game::Json(-9.2233720368547758e18), LLONG_MIN, 0), LLONG_MIN);
}

// A write into a damaged table makes the table anew at that one place: the
// rest of the record stays.
TEST(RecordNumbers, AWriteIntoADamagedTableKeepsTheRestOfTheRecord) {
  game::Json rec = {{"progress", {{"std", {{"common", 5}, {"get_lasso", {{"done", 1}}}}}}}};
  game::EnsureObject(rec, {"progress", "std", "common"})["currentroom"] = "rm_cave";
  EXPECT_EQ(rec, (game::Json{{"progress",
                              {{"std", {{"common", {{"currentroom", "rm_cave"}}}, {"get_lasso", {{"done", 1}}}}}}}}));
}

}  // namespace
