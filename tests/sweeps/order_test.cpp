// The cover check over order runs' files: every pair seen open together
// must be taken both ways by the runs together, with no pair let off; and
// what the order sweep counts open where a game holds the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"
#include "tests/sweeps/order.h"

namespace {

struct RunFile {
  std::vector<std::string> pairs, done;
};

class CoverTest : public testing::Test {
 protected:
  std::string Write(const RunFile& r) {
    const std::string f = (dir_ / ("run" + std::to_string(files_.size()) + ".txt")).string();
    std::ofstream out(f);
    for (const std::string& p : r.pairs) out << "pair " << p << "\n";
    for (const std::string& d : r.done) out << "done " << d << "\n";
    files_.push_back(f);
    return f;
  }
  // The check's exit and what it printed.
  std::pair<int, std::string> Check(const std::vector<std::string>& files) {
    testing::internal::CaptureStdout();
    const int code = sweep::Cover(files);
    return {code, testing::internal::GetCapturedStdout()};
  }
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-cover-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::vector<std::string> files_;
};

TEST_F(CoverTest, NamesEachPairTakenOneWayOnly) {
  // The first run saw both pairs; the second turned only a/b.
  Write({{"get_a/get_b", "get_c/use_d"}, {"get_a", "get_b", "get_c", "use_d"}});
  Write({{}, {"get_b", "get_a", "get_c", "use_d"}});
  const auto [code, out] = Check(files_);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("no run took use_d first of get_c/use_d"), std::string::npos) << out;
  EXPECT_EQ(out.find("get_a/get_b,"), std::string::npos) << out;
  EXPECT_NE(out.find("1 of 2 pairs"), std::string::npos) << out;
}

TEST_F(CoverTest, PassesWhenEveryPairIsTakenBothWays) {
  Write({{"get_a/get_b"}, {"get_a", "get_b"}});
  Write({{"get_a/get_b"}, {"get_b", "get_a"}});
  EXPECT_EQ(Check(files_).first, 0);
}

TEST_F(CoverTest, FailsOnAFileNoRunWrote) {
  Write({{"get_a/get_b"}, {"get_a", "get_b"}});
  Write({{}, {"get_b", "get_a"}});
  std::vector<std::string> files = files_;
  files.push_back((dir_ / "missing.txt").string());
  const auto [code, out] = Check(files);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("no order run wrote"), std::string::npos) << out;
}

// The old castle's flute game hides the bar until it is won, in the mirror's
// zoom-in too, which a player still opens by the corner of its gate the
// game leaves free: the glue's use is open only where a player's hand can
// take the glue out of the bar.
TEST(OpenNow, AnItemsUseWaitsForTheGameThatHoldsTheBarOverItsRoom) {
  struct Case {
    const char* name;
    std::vector<std::string> done;
    bool open;
  } cases[] = {
      {"the flute's game running", {"use_fluteandnotes"}, false},
      {"the flute's game won",
       {"use_fluteandnotes", "win_onnotes", "dlg_oldcastle_princwithprincess", "get_chip3"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rmtest::StoryRoom r;
    r.Enter("rm_oldcastle", "use_glue_mirror", c.done, {}, false);
    rmtest::StoryRoom::Give("inv_glue");
    r->Advance(3);
    auto open = [] {
      const std::vector<std::string> now = sweep::OpenNow({"use_glue_mirror"}, 1);
      return std::find(now.begin(), now.end(), "use_glue_mirror") != now.end();
    };
    EXPECT_EQ(open(), c.open) << "in the room";
    ASSERT_TRUE(qvtest::PressWhereReached(r.engine(), "gzz_oldcastle_mirror", 0));
    r->Advance(2);
    ASSERT_EQ(r.Zoom(), "zz_mirror");
    EXPECT_EQ(open(), c.open) << "in the mirror";
    EXPECT_EQ(r.ShowInBar("inv_glue"), c.open) << "a player's hand reaches the glue";
  }
}

}  // namespace
