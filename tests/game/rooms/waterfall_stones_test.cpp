// The waterfall's stones game on the real main story: the order shown at
// every load, the saved count of lit stones, the wrong click, the win by the
// sixth stone or by a skip, and the game's calls that must not outlive it.
#include <gtest/gtest.h>

#include <optional>

#include "game/levels/level/rm_neartower/rm_neartower.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using game::stones::Light;
using rmtest::StoryRoom;

// The waterfall opened by its gate with the stone set, the game's record
// holding `saved` when given.
struct Waterfall : StoryRoom {
  explicit Waterfall(std::optional<eng::Json> saved = std::nullopt, bool settle = true, const std::string& platform = "")
      : StoryRoom("level", "std", platform) {
    before_load = [this, saved] {
      Progress()["win_waterfall"] = {{"done", 0}, {"start", 1}};
      if (saved) Progress()["win_waterfall"]["state"] = *saved;
    };
    Enter("rm_neartower", "win_waterfall", {"use_magiclantern"});
    EXPECT_EQ(qvtest::PressOn(engine(), "gzz_neartower_waterfall"), "gzz_neartower_waterfall");
    if (settle) Settle();
  }
  game::WaterfallStones* Game() {
    auto* room = dynamic_cast<game::RmNeartower*>(eng::Mod("rm_neartower"));
    return room ? room->stones() : nullptr;
  }
  eng::Json Saved() {
    const eng::Json& rec = Progress()["win_waterfall"];
    return rec.contains("state") ? rec["state"] : eng::Json();
  }
  // The stones lit now, by their numbers.
  std::vector<int> Lit() {
    std::vector<int> out;
    for (int n = 1; n <= 6; ++n)
      if (eng::O(Light(n)).alpha() > 0.99) out.push_back(n);
    return out;
  }
  void Click(int n) { Press(Light(n)); }
};

std::vector<int> Upto(int n) {
  std::vector<int> v;
  for (int k = 1; k <= n; ++k) v.push_back(k);
  return v;
}

TEST(WaterfallStones, RightClicksAreSavedOneByOneAndAWrongOneDarkensAllAndSavesNothingLit) {
  const struct {
    std::vector<int> clicks;
    int lit;
  } cases[] = {{{1}, 1}, {{1, 2}, 2}, {{1, 2, 3}, 3}, {{2}, 0}, {{1, 3}, 0}, {{1, 2, 2}, 0}, {{1, 1}, 0}};
  for (const auto& c : cases) {
    std::string name;
    for (int n : c.clicks) name += std::to_string(n) + " ";
    SCOPED_TRACE(name);
    Waterfall w;
    ASSERT_NE(w.Game(), nullptr);
    EXPECT_TRUE(w.Lit().empty());
    EXPECT_FALSE(w.Locked());
    for (int n : c.clicks) w.Click(n);
    EXPECT_EQ(w.Saved(), c.lit);
    EXPECT_EQ(w.Lit(), Upto(c.lit));
    EXPECT_FALSE(w.Locked());
    EXPECT_FALSE(w.Done("win_waterfall"));
  }
}

TEST(WaterfallStones, ARightStoneSavesAtTheEndOfItsLightAndAWrongOneAtTheEndOfItsFlash) {
  Waterfall w;
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  w.Tap(Light(1));
  EXPECT_TRUE(w.Locked());
  w->Advance(0.2);
  EXPECT_TRUE(w.Saved().is_null());
  w->Advance(0.15);
  EXPECT_EQ(w.Saved(), 1);
  EXPECT_FALSE(w.Locked());
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_menter3)"), 1u);
  // A wrong stone: its flash, the order shown again, each dark stone with its
  // sound, and the input held until the run is over.
  w.Tap(Light(4));
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_wrong_apply)"), 1u);
  w->Advance(0.3);
  EXPECT_NEAR(eng::O("spr_waterfall_4").alpha(), 1, 0.05);
  EXPECT_EQ(w.Saved(), 1);
  w->Advance(0.35);
  EXPECT_EQ(w.Saved(), 0);
  EXPECT_EQ(w.Game()->state, 0);
  w->Advance(3.3);
  EXPECT_TRUE(w.Locked()) << "held to 4.1 s";
  w->Advance(0.2);
  EXPECT_FALSE(w.Locked());
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_menter3)"), 7u) << "stone 1 was lit at the start of the run: no sound";
  EXPECT_TRUE(w.Lit().empty());
}

TEST(WaterfallStones, AReopenedGameShowsTheOrderAndKeepsTheLitStonesAndTakesAClickAtOneSecond) {
  Waterfall w(3);
  EXPECT_EQ(w.Lit(), Upto(3));
  w.CloseZoom();
  EXPECT_EQ(w.Saved(), 3);
  svtest::Spy show("common_impl", {"MiniGameShow"});
  w.OpenZoom("gzz_neartower_waterfall");
  EXPECT_EQ(show.count("MiniGameShow(waterfall)"), 1u);
  w.CloseZoom();
  // A load's own unlock comes at 1 s, while its run still plays.
  ASSERT_EQ(qvtest::PressOn(w.engine(), "gzz_neartower_waterfall", 0), "gzz_neartower_waterfall");
  w->Advance(1.05);
  EXPECT_FALSE(w.Locked());
  EXPECT_TRUE(w.Game()->pending()) << "the run still plays";
  w.Tap(Light(4));
  w->Advance(0.35);
  EXPECT_EQ(w.Saved(), 4);
  w.Settle();
  EXPECT_EQ(w.Lit(), Upto(4));
}

TEST(WaterfallStones, TheSixthStoneWinsUnsavedOpensTheDenAndTheClosedWaterfallLeavesTheRoom) {
  Waterfall w(5);
  svtest::Spy hide("common_impl", {"MiniGameHide"});
  w.Click(6);
  EXPECT_TRUE(w.Done("win_waterfall"));
  EXPECT_EQ(w.Saved(), 5) << "the win saves nothing";
  EXPECT_EQ(hide.count("MiniGameHide(waterfall, true)"), 1u);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "reloaded" : "live");
    EXPECT_EQ(w.Zoom(), "");
    EXPECT_TRUE(w.Done("clk_firstclick4"));
    EXPECT_TRUE(w.On("gho_neartower_den"));
    EXPECT_FALSE(eng::O("gzz_neartower_waterfall").visible());
    EXPECT_FALSE(eng::Exists("gfx_waterfall_win_waterfall_zone"));
    EXPECT_FALSE(eng::Exists("spr_neartower_waterfall") || eng::Exists("anm_neartower_anm_waterfall"));
    EXPECT_FALSE(w.Locked());
    w.Reload();
  }
}

// A skip wins at 1.1 s while the run still lights the stones; the run's own
// unlock must not free a lock taken after the win.
TEST(WaterfallStones, ASkipWinsOnceAndItsRunFreesNoLaterLock) {
  for (int skips : {1, 2}) {
    SCOPED_TRACE(skips);
    Waterfall w(2);
    svtest::Spy marks("common_impl", {"SetEventDone"});
    eng::Call("rm_neartower", "Skip");
    w->Advance(0.5);
    if (skips == 2) eng::Call("rm_neartower", "Skip");
    w->Advance(0.5);
    EXPECT_FALSE(w.Done("win_waterfall"));
    w->Advance(0.2);
    EXPECT_TRUE(w.Done("win_waterfall"));
    EXPECT_FALSE(w.Locked()) << "the win unlocks";
    EXPECT_EQ(marks.count("SetEventDone(win_waterfall)"), 1u);
    w->Advance(1.8);
    game::CommonImpl::Get()->Lock(1);
    w->Advance(1.2);
    EXPECT_TRUE(w.Locked()) << "a lock taken at 3 s holds past 4.1 s";
    game::CommonImpl::Get()->Lock(0);
    w.Settle();
    EXPECT_EQ(w.Saved(), 2) << "a skip saves nothing";
    EXPECT_TRUE(w.Done("clk_firstclick4"));
  }
}

// The phone's back key or a quit at any frame of the skip's wait or of the
// sixth stone's light: a win that began completes with the close, and the
// game stays winnable after a quit.
TEST(WaterfallStones, TheBackKeyOrAQuitInsideATimedStepLeavesTheGameWinnable) {
  const struct {
    const char* step;
    double at;
    bool back;
  } cases[] = {{"skip", 0.05, true}, {"skip", 0.6, true}, {"skip", 1.05, true}, {"sixth", 0.1, true},
               {"skip", 0.5, false}, {"sixth", 0.1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.at) + (c.back ? " back" : " quit"));
    Waterfall w(5, true, "android");
    if (std::string(c.step) == "skip") {
      w->Advance(120);
      ASSERT_TRUE(w.PressHud("skip"));
    } else {
      w.Tap(Light(6));
    }
    w->Advance(c.at);
    if (c.back) {
      w->input().Back();
      w.Settle();
      EXPECT_EQ(w.Zoom(), "");
      if (std::string(c.step) == "skip") {
        EXPECT_TRUE(w.Done("win_waterfall")) << "the skip's win completes";
        EXPECT_TRUE(w.Done("clk_firstclick4"));
        EXPECT_TRUE(w.On("gho_neartower_den"));
        EXPECT_FALSE(w.Game()->pending());
        EXPECT_FALSE(w.Locked());
        continue;
      }
      EXPECT_FALSE(w.Locked());
      if (!w.Done("win_waterfall")) {
        w.OpenZoom("gzz_neartower_waterfall");
        w.Click(6);
      }
      EXPECT_TRUE(w.Done("win_waterfall"));
      EXPECT_FALSE(w.Locked());
      continue;
    }
    ASSERT_EQ(w.QuitAndRestart(), "");
    ASSERT_EQ(w.Shown(), "rm_neartower");
    w.OpenZoom("gzz_neartower_waterfall");
    EXPECT_EQ(eng::O(Light(5)).alpha(), 1);
    EXPECT_EQ(eng::O(Light(6)).alpha(), 0);
    w.Press(Light(6));
    EXPECT_TRUE(w.Done("win_waterfall"));
    EXPECT_FALSE(w.Locked());
  }
}

TEST(WaterfallStones, AResetSavesNoneLitAndNeitherButtonActsOutsideTheLoadedGame) {
  {
    Waterfall w(4);
    eng::Call("rm_neartower", "Reset");
    EXPECT_EQ(w.Saved(), 0) << "at once";
    w.Settle();
    EXPECT_TRUE(w.Lit().empty());
    EXPECT_FALSE(w.Locked());
    w.CloseZoom();
    // In the room both buttons leave the game as it is.
    eng::Call("rm_neartower", "Skip");
    eng::Call("rm_neartower", "Reset");
    w->Advance(1.5);
    EXPECT_FALSE(w.Done("win_waterfall"));
  }
  // Before the stone is set the waterfall holds no game to reach.
  StoryRoom r;
  r.Enter("rm_neartower", "use_stone", {"use_magiclantern"});
  r.OpenZoom("gzz_neartower_waterfall");
  ASSERT_EQ(r.Zoom(), "zz_waterfall");
  svtest::Spy show("common_impl", {"MiniGameShow", "SetEventDone"});
  eng::Call("rm_neartower", "Skip");
  eng::Call("rm_neartower", "Reset");
  r->Advance(1.5);
  EXPECT_TRUE(show.calls().empty());
  EXPECT_FALSE(r.Progress()["win_waterfall"].contains("state"));
}

TEST(WaterfallStones, ASavedStateIsTakenOnlyAsAWholeCountOfStones) {
  const struct {
    eng::Json saved;
    int lit;
    bool refused;
  } cases[] = {{3, 3, false}, {0, 0, false}, {6, 6, false}, {"3", 0, true}, {2.5, 0, true},
               {7, 0, true},  {-1, 0, true}, {true, 0, true}, {eng::Json::array({3}), 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.dump());
    Waterfall w(c.saved);
    ASSERT_NE(w.Game(), nullptr);
    EXPECT_EQ(w.Game()->state, c.lit);
    EXPECT_EQ(w.Lit(), Upto(c.lit));
    EXPECT_EQ(w.Lines("waterfall (win_waterfall) is damaged"), c.refused);
  }
}

}  // namespace
